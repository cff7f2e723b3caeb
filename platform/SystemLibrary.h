// System libraries opened by their soname on first use rather than linked: the program starts
// without them and the libraries they bring.
#pragma once

#include <mutex>
#include <string>

#include "platform/Export.h"

namespace platform {

// Looks up the functions of an opened library; the first one missing is the error.
class COMMON_API TLibrarySymbols {
public:
    TLibrarySymbols(void* handle, const char* soname) : handle_(handle), soname_(soname) {}

    template <typename F>
    void Bind(F& fn, const char* name) {
        fn = reinterpret_cast<F>(Find(name));
    }
    const std::string& Error() const { return error_; }

private:
    void* Find(const char* name);

    void* handle_;
    const char* soname_;
    std::string error_;
};

// Opens the library (RTLD_NOW | RTLD_LOCAL) and has `bind` look up its functions. Empty when every
// one was found, and the library is kept for the life of the process; else why not, and it is
// closed again.
COMMON_API std::string OpenSystemLibrary(const char* soname, void (*bind)(TLibrarySymbols&, void*), void* api);

// Writes the one line on standard error that says a feature is missing and why.
COMMON_API void ReportUnavailable(const char* feature, const std::string& why);

// A system library with its table of functions, loaded by the first Get() from any thread; later
// calls return the same. Null when the library or one of its functions could not be loaded, or
// `start` (the library's own initialisation, optional) returned an error; one line on standard
// error then says that `feature` is unavailable, and why.
template <typename Api>
class TSystemLibrary {
public:
    using Binder = void (*)(TLibrarySymbols&, Api&);
    using Starter = std::string (*)(const Api&);

    TSystemLibrary(const char* soname, const char* feature, Binder bind, Starter start = nullptr)
        : soname_(soname), feature_(feature), bind_(bind), start_(start) {}
    TSystemLibrary(const TSystemLibrary&) = delete;
    TSystemLibrary& operator=(const TSystemLibrary&) = delete;

    const Api* Get() {
        std::call_once(once_, [this] {
            std::string error = OpenSystemLibrary(soname_, &BindThrough, this);
            if (error.empty() && start_) error = start_(api_);
            ok_ = error.empty();
            if (!ok_) ReportUnavailable(feature_, error);
        });
        return ok_ ? &api_ : nullptr;
    }

private:
    static void BindThrough(TLibrarySymbols& symbols, void* self) {
        auto* library = static_cast<TSystemLibrary*>(self);
        library->bind_(symbols, library->api_);
    }

    const char* soname_;
    const char* feature_;
    Binder bind_;
    Starter start_;
    std::once_flag once_;
    Api api_{};
    bool ok_ = false;
};

}  // namespace platform
