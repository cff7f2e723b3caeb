// Where the fundamentals deliverables keep their files, and where the server has them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Export.h"

// The fundamentals viewer, the text viewer and the offline downloader share one cache tree below
// the root folder, "Data/F10/". A file's place is given relative to that folder with "/" (a "\"
// is taken as "/"), for example "Stock/GLGS/600000/600000_DateList.F10"; the server keeps the
// same tree below its base address. Every deliverable spells its paths with these functions, so
// that on a file system that tells case apart they all reach the same files: a folder or file
// that exists in any case is used in the spelling it has on disk (a cache the offline downloader
// filled as "DEBT/GZ/FXZL" serves the viewer's "Debt/GZ/FXZL"), and a new folder gets the
// program's spelling of it ("Data", "F10", "Stock", "Fund", "Debt", "Index").
namespace common {

inline constexpr std::string_view kF10CacheFolder = "Data/F10";

// A code text that may become part of a path or an address: 1 to 9 ASCII letters and digits.
// Anything else ("..", "/", a blank, a GB byte) is refused by the callers before it gets there.
COMMON_API bool IsSafeCodeText(std::string_view code);

// Joins the parts of a path below the cache root with "/": a module folder ("Stock/GLGS" or
// "Stock\\GLGS"), then, when not empty, the code text's folder, then the file name.
COMMON_API std::string F10RelativePath(std::string_view folder, std::string_view code, std::string_view name);

// The file on disk of a path below the cache root (see above for the spelling).
COMMON_API std::filesystem::path F10CacheFile(std::string_view relative);

// The address of a path below the cache root on the fundamentals server: the base address
// followed by the path with "/" ("http://host/" + "Debt/QZ/XJQX/123456/123456_Interest.F10").
COMMON_API std::string F10RemoteAddress(std::string_view base, std::string_view relative);

// The text viewer's two files of a security below the cache root: the title file
// "sourceSHa/<code>.F10" (Shanghai, market 1) or "sourceSZa/<code>.F10" (Shenzhen, market 2), and
// the text file beside it, always spelled ".txt". Empty for another market or an unsafe code text.
COMMON_API std::string TextViewerTitleFile(int market, std::string_view code);
COMMON_API std::string TextViewerTextFile(int market, std::string_view code);
// The text file's name on the text-fundamentals server, which spells it ".TXT"
// ("sourceSHa/600000.TXT"); empty as above.
COMMON_API std::string TextViewerRemoteTextFile(int market, std::string_view code);

}  // namespace common
