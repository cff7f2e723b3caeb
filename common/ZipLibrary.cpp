// libzip loaded at run time by its soname.
#include "common/ZipLibrary.h"

#include "platform/SystemLibrary.h"

namespace common {
namespace {

// Fills a table of libzip function pointers by exported name and hands it out through one static
// loader, which is given this binder. Each name must match the function its field is declared
// from: the compiler cannot check the string, so a mismatched pair would call one function through
// another's signature.
void ZipLibraryBind(platform::TLibrarySymbols& s, ZipApi& a) {
    s.Bind(a.open, "zip_open");
    s.Bind(a.close, "zip_close");
    s.Bind(a.discard, "zip_discard");
    s.Bind(a.get_num_entries, "zip_get_num_entries");
    s.Bind(a.get_name, "zip_get_name");
    s.Bind(a.name_locate, "zip_name_locate");
    s.Bind(a.stat_init, "zip_stat_init");
    s.Bind(a.stat_index, "zip_stat_index");
    s.Bind(a.file_get_external_attributes, "zip_file_get_external_attributes");
    s.Bind(a.set_default_password, "zip_set_default_password");
    s.Bind(a.fopen_index, "zip_fopen_index");
    s.Bind(a.fread, "zip_fread");
    s.Bind(a.fclose, "zip_fclose");
    s.Bind(a.source_buffer, "zip_source_buffer");
    s.Bind(a.source_file, "zip_source_file");
    s.Bind(a.source_free, "zip_source_free");
    s.Bind(a.file_add, "zip_file_add");
    s.Bind(a.file_replace, "zip_file_replace");
    s.Bind(a.set_file_compression, "zip_set_file_compression");
}

}  // namespace

// The static local is constructed once, even when several threads race to make the first call.
const ZipApi* LoadZip() {
    static platform::TSystemLibrary<ZipApi> zip("libzip.so.4", "Zip archives are unavailable", &ZipLibraryBind);
    return zip.Get();
}

}  // namespace common
