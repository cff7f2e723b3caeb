// The machine id sent with a login.
#include "quote/hub/channel/MachineId.h"

#include <cctype>
#include <mutex>
#include <random>

#include "platform/Paths.h"

namespace velmora {
namespace {

constexpr std::size_t kIdLength = 32;

// The first line of the file when it is an id: 1 to 32 letters and digits.
std::string ReadId(const std::filesystem::path& file) {
    std::string text;
    if (!platform::ReadWholeFile(file, text)) return {};
    text = text.substr(0, text.find_first_of("\r\n"));
    if (text.empty() || text.size() > kIdLength) return {};
    for (unsigned char c : text)
        if (!std::isalnum(c)) return {};
    return text;
}

std::string NewId() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(kIdLength, '0');
    for (auto& c : id) c = kHex[random() % 16];
    return id;
}

}  // namespace

std::string GetMachineId(const std::filesystem::path& systemFile) {
    if (std::string id = ReadId(systemFile); !id.empty()) return id;
    static std::mutex lock;  // two logins at once must not generate two ids
    std::lock_guard guard(lock);
    const auto file = platform::LocalPath("System\\MachineId");
    if (std::string id = ReadId(file); !id.empty()) return id;
    std::string id = NewId();
    std::string line = id + "\n";
    platform::EnsureParentFolder(file);
    platform::WriteFileAtomic(file, line.data(), line.size());
    return id;
}

}  // namespace velmora
