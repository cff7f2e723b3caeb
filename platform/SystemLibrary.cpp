// System libraries opened by their soname on first use.
#include "platform/SystemLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform {

void* TLibrarySymbols::Find(const char* name) {
    void* fn = dlsym(handle_, name);
    if (!fn && error_.empty()) error_ = std::string(soname_) + ": no " + name;
    return fn;
}

std::string OpenSystemLibrary(const char* soname, void (*bind)(TLibrarySymbols&, void*), void* api) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);  // kept once complete: the table points into it
    if (!handle) {
        const char* why = dlerror();
        return why ? why : std::string("cannot load ") + soname;
    }
    TLibrarySymbols symbols(handle, soname);
    bind(symbols, api);
    if (!symbols.Error().empty()) dlclose(handle);  // a table with a gap is never used
    return symbols.Error();
}

void ReportUnavailable(const char* feature, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", feature, why.c_str());
}

}  // namespace platform
