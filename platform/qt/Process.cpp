// Starting programs without a shell.
#include "platform/qt/Process.h"

#include <QProcess>

#include "platform/Paths.h"
#include "platform/ProcessStart.h"

namespace platform {

// Each launch ends in StartProgram, whose result is reduced to whether it holds a value; the
// clean-up script takes the same route, with /bin/sh as program.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder) {
    return StartProgram(program, arguments, workingFolder).has_value();
}

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    // UTF-8 both ways: `a "b c"` yields two arguments, a and b c.
    for (const QString& argument : QProcess::splitCommand(QString::fromUtf8(text.data(), qsizetype(text.size()))))
        arguments.push_back(argument.toStdString());
    return arguments;
}

bool StartCleanupScript() {
    const fs::path script = LocalPath("Clean.sh");
    std::error_code error;
    // With the error_code overload a failed lookup returns false instead of throwing.
    if (!fs::is_regular_file(script, error)) return false;
    return StartDetached("/bin/sh", {script.string()}, RootFolder());
}

}  // namespace platform
