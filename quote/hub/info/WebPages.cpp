// Readers of the web services' pages and the credit call's address.
#include "quote/hub/info/WebPages.h"

#include "platform/GbText.h"

namespace velmora {

// Returns a view into the caller's text, so it lives no longer than that text. A text of blanks
// alone gives an empty view.
std::string_view TrimPageText(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string ParseAddOnList(std::string_view page) {
    // Only the text through each "exe" (and the character after it) is read.
    std::string kept;
    // Each round takes up to and including the next "exe" plus one character, and the pieces join
    // without gaps. A "</a>" split between two rounds is therefore whole again in kept; only what
    // follows the last "exe" is lost.
    for (std::size_t at = page.find("exe"); at != std::string_view::npos; at = page.find("exe")) {
        // The cap covers a page that ends right after "exe", where no further character exists.
        const std::size_t take = std::min(at + 4, page.size());
        kept.append(page.substr(0, take));
        page.remove_prefix(take);
    }
    kept = platform::Utf8ToGb(kept);
    std::string list;
    std::string_view rest(kept);
    constexpr std::string_view kOpen = "<a href=";
    for (std::size_t d = rest.find(kOpen); d != std::string_view::npos; d = rest.find(kOpen)) {
        // The link's text runs to its "</a>"; the last link, cut after its "exe", to the end.
        const std::size_t close = rest.find("</a>", d);
        const std::string_view link = rest.substr(d + kOpen.size(), close == std::string_view::npos
                                                                        ? std::string_view::npos
                                                                        : close - d - kOpen.size());
        // The link is removed before its address is examined, so each continue below moves on to
        // the next link instead of finding this one again.
        rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 4);
        const std::size_t http = link.find("http:");
        if (http == std::string_view::npos) continue;
        std::string_view address = link.substr(http);
        // Cuts off the visible text behind the tag. An address ending in "/dir/a.exe" then yields
        // "a.exe"; one ending in "/" yields no name and is left out.
        address = address.substr(0, address.find('>'));
        const std::size_t slash = address.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? address : address.substr(slash + 1);
        if (name.empty()) continue;
        // The comma goes before every name but the first, so skipped links leave no empty places
        // in the list.
        if (!TrimPageText(list).empty()) list += ',';
        list += name;
    }
    return list;
}

std::string ParseWebToken(std::string_view page) {
    constexpr std::string_view kOpen = "<token>", kClose = "</token>";
    const std::size_t open = page.find(kOpen);
    if (open == std::string_view::npos) return {};
    // The search starts behind the opening tag. A closing tag earlier on the page would otherwise
    // make the length below wrap around.
    const std::size_t close = page.find(kClose, open + kOpen.size());
    if (close == std::string_view::npos) return {};
    return std::string(page.substr(open + kOpen.size(), close - open - kOpen.size()));
}

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned, so those above 127 index kHex correctly: 0xD6 gives 13 and
    // 6, thus "%D6". Text is encoded byte by byte, whatever its character set.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string WebCreditAddress(std::string_view productServer, std::string_view token, std::string_view user,
                             int count) {
    return std::string(productServer) + "/Quenlo/tool/addcent.aspx?t=" + PercentEncode(token) +
           "&u=" + PercentEncode(user) + "&c=" + PercentEncode(std::to_string(count));
}

// The whole trimmed reply must match, so "10" or a page containing "1" is no success.
bool IsWebCreditSuccess(std::string_view reply) { return TrimPageText(reply) == "1"; }

}  // namespace velmora
