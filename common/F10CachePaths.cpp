// Paths of the fundamentals cache and the server addresses of its files.
#include "common/F10CachePaths.h"

#include <algorithm>

#include "platform/Paths.h"

namespace common {
namespace {

// Builds relative cache paths, turns them into disk files or server addresses, and names the text
// viewer's files. Relative paths and disk files are joined by AppendPart, which tidies the
// separators, while server addresses are plain concatenation. The text viewer's names all come
// from one helper, which returns an empty string for an unsupported market or a refused code text.
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Separators at either end of a part are dropped, so "/Stock\GLGS/" added to "Data/F10" gives
// "Data/F10/Stock/GLGS".
void AppendPart(std::string& path, std::string_view part) {
    while (!part.empty() && (part.front() == '/' || part.front() == '\\')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == '/' || part.back() == '\\')) part.remove_suffix(1);
    if (part.empty()) return;
    if (!path.empty()) path += '/';
    for (char c : part) path += c == '\\' ? '/' : c;
}

std::string_view TextViewerSourceFolder(int market) {
    switch (market) {
        case 1: return "sourceSHa";
        case 2: return "sourceSZa";
        default: return {};
    }
}

std::string TextViewerFile(int market, std::string_view code, std::string_view extension) {
    const std::string_view folder = TextViewerSourceFolder(market);
    if (folder.empty() || !IsSafeCodeText(code)) return {};
    return std::string(folder) + "/" + std::string(code) + std::string(extension);
}

}  // namespace

bool IsSafeCodeText(std::string_view code) {
    return !code.empty() && code.size() <= 9 && std::all_of(code.begin(), code.end(), IsAsciiAlnum);
}

std::string F10RelativePath(std::string_view folder, std::string_view code, std::string_view name) {
    std::string path;
    AppendPart(path, folder);
    // An empty code adds no folder level. The text is joined unchecked, so callers must apply
    // IsSafeCodeText first.
    AppendPart(path, code);
    AppendPart(path, name);
    return path;
}

std::filesystem::path F10CacheFile(std::string_view relative) {
    std::string path(kF10CacheFolder);
    AppendPart(path, relative);
    return platform::LocalPath(path);
}

std::string F10RemoteAddress(std::string_view base, std::string_view relative) {
    std::string address(base);
    // Nothing is trimmed or inserted here, so the base must end with its own slash.
    for (char c : relative) address += c == '\\' ? '/' : c;
    return address;
}

std::string TextViewerTitleFile(int market, std::string_view code) { return TextViewerFile(market, code, ".F10"); }
std::string TextViewerTextFile(int market, std::string_view code) { return TextViewerFile(market, code, ".txt"); }
std::string TextViewerRemoteTextFile(int market, std::string_view code) {
    return TextViewerFile(market, code, ".TXT");
}

}  // namespace common
