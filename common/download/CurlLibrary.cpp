// libcurl loaded at run time by its soname.
#include "common/download/CurlLibrary.h"

#include <string>

#include "platform/SystemLibrary.h"

namespace common::download {
namespace {

// Binds the libcurl functions into one table and initialises the library through it. LoadCurl
// gives both steps to a single static loader: this binder, and Start, which needs global_init
// already bound and reports a failure as text.
void CurlLibraryBind(platform::TLibrarySymbols& s, CurlApi& a) {
    s.Bind(a.global_init, "curl_global_init");
    s.Bind(a.easy_init, "curl_easy_init");
    s.Bind(a.easy_cleanup, "curl_easy_cleanup");
    // The function is variadic, so arguments are not converted: numeric options need the exact
    // type libcurl reads, 1L rather than 1.
    s.Bind(a.easy_setopt, "curl_easy_setopt");
    s.Bind(a.slist_append, "curl_slist_append");
    s.Bind(a.slist_free_all, "curl_slist_free_all");
    s.Bind(a.multi_init, "curl_multi_init");
    s.Bind(a.multi_cleanup, "curl_multi_cleanup");
    s.Bind(a.multi_add_handle, "curl_multi_add_handle");
    s.Bind(a.multi_remove_handle, "curl_multi_remove_handle");
    s.Bind(a.multi_perform, "curl_multi_perform");
    s.Bind(a.multi_poll, "curl_multi_poll");
    s.Bind(a.multi_info_read, "curl_multi_info_read");
    s.Bind(a.multi_wakeup, "curl_multi_wakeup");
}

// Once, before the first handle, as libcurl asks.
std::string Start(const CurlApi& a) {
    const CURLcode rc = a.global_init(CURL_GLOBAL_DEFAULT);
    // An empty string means success; otherwise the text carries the CURLcode as a number.
    if (rc == CURLE_OK) return {};
    return "libcurl.so.4: curl_global_init failed (" + std::to_string(static_cast<int>(rc)) + ")";
}

}  // namespace

const CurlApi* LoadCurl() {
    static platform::TSystemLibrary<CurlApi> curl("libcurl.so.4", "HTTP downloads are unavailable", &CurlLibraryBind, &Start);
    return curl.Get();
}

}  // namespace common::download
