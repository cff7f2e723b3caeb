// Starting programs with their arguments, without a shell.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts a program with the arguments as given, without a shell and without waiting for it, as
// platform::StartProgram does; `workingFolder` empty: the current folder. False when it could not
// be started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder = {});

// The arguments of a parameter text as a command line writes them: blanks separate them, double
// quotes group blanks into one argument, and a tripled quote stands for a quote character.
std::vector<std::string> SplitArguments(std::string_view text);

// Starts the clean-up script "Clean.sh" of the root folder with /bin/sh, in that folder, without
// waiting; false, silently, when there is none.
bool StartCleanupScript();

}  // namespace platform
