// libcurl loaded at run time by its soname.
#include "common/download/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace common::download {
namespace {

constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
    CurlApi api;
    bool ok = false;
    std::string error;
};

template <typename F>
bool Resolve(void* lib, const char* name, F& fn, std::string& error) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    if (!fn && error.empty()) error = std::string(kSoname) + ": no " + name;
    return fn != nullptr;
}

Loaded Load() {
    Loaded l;
    void* lib = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);  // kept for the life of the process
    if (!lib) {
        const char* why = dlerror();
        l.error = why ? why : std::string("cannot load ") + kSoname;
        return l;
    }
    CurlApi& a = l.api;
    bool all = Resolve(lib, "curl_global_init", a.global_init, l.error);
    all &= Resolve(lib, "curl_easy_init", a.easy_init, l.error);
    all &= Resolve(lib, "curl_easy_cleanup", a.easy_cleanup, l.error);
    all &= Resolve(lib, "curl_easy_setopt", a.easy_setopt, l.error);
    all &= Resolve(lib, "curl_multi_init", a.multi_init, l.error);
    all &= Resolve(lib, "curl_multi_cleanup", a.multi_cleanup, l.error);
    all &= Resolve(lib, "curl_multi_add_handle", a.multi_add_handle, l.error);
    all &= Resolve(lib, "curl_multi_remove_handle", a.multi_remove_handle, l.error);
    all &= Resolve(lib, "curl_multi_perform", a.multi_perform, l.error);
    all &= Resolve(lib, "curl_multi_poll", a.multi_poll, l.error);
    all &= Resolve(lib, "curl_multi_info_read", a.multi_info_read, l.error);
    all &= Resolve(lib, "curl_multi_wakeup", a.multi_wakeup, l.error);
    if (!all) return l;
    // Once, before the first handle, as libcurl asks.
    if (CURLcode rc = a.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
        l.error = std::string(kSoname) + ": curl_global_init failed (" + std::to_string(static_cast<int>(rc)) + ")";
        return l;
    }
    l.ok = true;
    return l;
}

Loaded& Instance() {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] {
        loaded = Load();
        if (!loaded.ok) std::fprintf(stderr, "HTTP downloads are unavailable: %s\n", loaded.error.c_str());
    });
    return loaded;
}

}  // namespace

const CurlApi* LoadCurl() {
    Loaded& l = Instance();
    return l.ok ? &l.api : nullptr;
}

}  // namespace common::download
