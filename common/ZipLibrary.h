// libzip, loaded by the first zip operation rather than linked: the program starts without it and
// the compression and crypto libraries it brings.
#pragma once

#include <zip.h>

namespace common {

// The libzip functions Zip.cpp calls.
struct ZipApi {
    decltype(&::zip_open) open = nullptr;
    decltype(&::zip_close) close = nullptr;
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_get_num_entries) get_num_entries = nullptr;
    decltype(&::zip_get_name) get_name = nullptr;
    decltype(&::zip_name_locate) name_locate = nullptr;
    decltype(&::zip_stat_init) stat_init = nullptr;
    decltype(&::zip_stat_index) stat_index = nullptr;
    decltype(&::zip_file_get_external_attributes) file_get_external_attributes = nullptr;
    decltype(&::zip_set_default_password) set_default_password = nullptr;
    decltype(&::zip_fopen_index) fopen_index = nullptr;
    decltype(&::zip_fread) fread = nullptr;
    decltype(&::zip_fclose) fclose = nullptr;
    decltype(&::zip_source_buffer) source_buffer = nullptr;
    decltype(&::zip_source_file) source_file = nullptr;
    decltype(&::zip_source_free) source_free = nullptr;
    decltype(&::zip_file_add) file_add = nullptr;
    decltype(&::zip_file_replace) file_replace = nullptr;
    decltype(&::zip_set_file_compression) set_file_compression = nullptr;
};

// Loads libzip on the first call, from any thread; later calls return the same. Null when the
// library or one of its functions could not be loaded (one line on standard error says why).
const ZipApi* LoadZip();

}  // namespace common
