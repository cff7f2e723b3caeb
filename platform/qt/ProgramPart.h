// A part of the program: a library beside it, loaded the first time it is needed.
#pragma once

#include <QString>
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A library in the program's folder that is loaded only when first asked for, so that what it links
// enters the process then and not at start. Loaded once per process (from any thread), by its full
// path only (never through the library search path), and kept until the process ends: a part may
// leave threads or engine state behind that cannot be unloaded. A part without one of its exports
// is no part: it is closed again.
class TProgramPart {
public:
    // `file`: the library's file name; `exports`: the C symbols every use of it needs.
    TProgramPart(std::string file, std::initializer_list<const char*> exports);
    TProgramPart(const TProgramPart&) = delete;
    TProgramPart& operator=(const TProgramPart&) = delete;

    // The library's file: in the program's folder (empty while there is no application object).
    std::filesystem::path File() const;
    // Loads the part on the first call; later calls give the first answer.
    bool Load();
    bool Loaded() const { return loaded_.load(std::memory_order_acquire); }
    // An export named at construction, once the part is loaded; null otherwise.
    void* Export(const char* name) const;

    // After a failed Load(): the loader's reason, and the export that was missing (empty when the
    // library itself could not be loaded).
    QString Error() const;
    QString MissingExport() const;

private:
    std::string file_;
    std::vector<std::string> names_;
    std::vector<void*> exports_;
    std::once_flag once_;
    std::atomic<bool> loaded_{false};
    QString error_;
    QString missing_;
};

}  // namespace platform
