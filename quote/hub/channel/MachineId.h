// The machine id sent with a login.
#pragma once

#include <filesystem>
#include <string>

namespace velmora {

// The machine id sent with a login: the system's machine id (32 hexadecimal digits, the same on
// every run), or, where the system has none, an id generated once and kept in "System\MachineId"
// under the root folder. At most 32 characters. `systemFile` is the system's machine-id file.
std::string GetMachineId(const std::filesystem::path& systemFile = "/etc/machine-id");

}  // namespace velmora
