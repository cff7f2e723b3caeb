// libcurl, loaded on the first transfer rather than linked: the program starts without it and
// the libraries it brings.
#pragma once

#include <curl/curl.h>

namespace common::download {

// The libcurl functions the transfers call.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
};

// Loads libcurl and initialises it (curl_global_init) on the first call, from any thread; later
// calls return the same. Null when the library or one of its functions could not be loaded, or
// its initialisation failed (one line on standard error says why).
const CurlApi* LoadCurl();

}  // namespace common::download
