// Loading a part of the program on first use.
#include "platform/qt/ProgramPart.h"

#include <dlfcn.h>

#include <QCoreApplication>

namespace platform {

// Resolves a fixed list of symbols from one library and publishes them together or not at all.
// Load() builds the path with File(), opens the library and looks up each name; only when all are
// found does it set loaded_, which Export(), Error() and MissingExport() test first.
TProgramPart::TProgramPart(std::string file, std::initializer_list<const char*> exports) : file_(std::move(file)) {
    for (const char* name : exports) names_.emplace_back(name);
}

std::filesystem::path TProgramPart::File() const {
    if (!QCoreApplication::instance()) return {};
    const std::filesystem::path folder = QCoreApplication::applicationDirPath().toStdString();
    return folder.empty() ? folder : folder / file_;
}

bool TProgramPart::Load() {
    // Failures leave the lambda by a plain return, so they use up the flag too: a library put in
    // place later is not tried again.
    std::call_once(once_, [this] {
        const std::filesystem::path file = File();
        // A bare name would send dlopen through the search path: only the program's own copy counts.
        if (!file.is_absolute()) {
            error_ = QStringLiteral("%1: the program's folder is unknown").arg(QString::fromStdString(file_));
            return;
        }
        void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* reason = dlerror();
            error_ = reason ? QString::fromLocal8Bit(reason) : QString::fromStdString(file.string());
            return;
        }
        // Collected locally, so exports_ stays empty when a later name is missing.
        std::vector<void*> found;
        for (const std::string& name : names_) {
            void* symbol = dlsym(library, name.c_str());
            if (!symbol) {
                missing_ = QString::fromStdString(name);
                error_ = QStringLiteral("%1: no %2").arg(QString::fromStdString(file.string()), missing_);
                dlclose(library);
                return;
            }
            found.push_back(symbol);
        }
        exports_ = std::move(found);
        // Set last: the release pairs with the acquire in Loaded(), so a thread that sees true
        // also sees the filled exports_.
        loaded_.store(true, std::memory_order_release);
    });
    return Loaded();
}

void* TProgramPart::Export(const char* name) const {
    if (!Loaded()) return nullptr;
    // Load() pushed the symbols in the order of names_, so one index serves both.
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return exports_[i];
    return nullptr;
}

QString TProgramPart::Error() const { return Loaded() ? QString() : error_; }
QString TProgramPart::MissingExport() const { return Loaded() ? QString() : missing_; }

}  // namespace platform
