// The home page's link rules, add-on names, the web token's decryption and UrlEncode.
#include "quote/shell/web/WebLinkRules.h"

#include <QList>
#include <QString>
#include <array>
#include <charconv>

#include "common/Base64.h"
#include "common/Des.h"
#include "common/InnerCode.h"

namespace velmora {

namespace {

// Turns an address the home page wants to open into an action and supplies the helpers for it.
// HomeLinkRule decodes the address until it stops changing, then tests three keywords in a fixed
// order; the first one found decides. An "EnterVLM" number is looked up in the index table, a
// login address is extended through UrlEncode, and an add-on name is handed out only after
// IsSafeAddOnName accepts it. DecryptWebToken stands apart from the link rules.
constexpr std::string_view kEnterVlm = "EnterVLM";
constexpr std::string_view kLogin = "denglu";
constexpr std::string_view kAddOn = "朗峰";
constexpr std::string_view kChannelQuery = "?a=";

struct TIndexLink {
    const char* code;
    std::uint8_t market;
};
// EnterVLM 1..9.
constexpr std::array<TIndexLink, 9> kIndexLinks = {{
    {"000001", common::kMarketShanghai}, {"000010", common::kMarketShanghai},
    {"000002", common::kMarketShanghai}, {"000003", common::kMarketShanghai},
    {"000011", common::kMarketShanghai}, {"399002", common::kMarketShenzhen},
    {"399003", common::kMarketShenzhen}, {"399106", common::kMarketShenzhen},
    {"399004", common::kMarketShenzhen},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoded until nothing changes, so "%252e" cannot hide a "." either.
std::string FullyDecoded(std::string_view text) {
    // "%252e" becomes "%2e" in the first pass and "." in the second; the third changes nothing and
    // ends the loop. At most eight passes run, which bounds the work. A '%' without two hex digits
    // behind it is copied as it is.
    std::string current(text);
    for (int round = 0; round < 8; ++round) {
        std::string next;
        for (std::size_t i = 0; i < current.size(); ++i) {
            if (current[i] == '%' && i + 2 < current.size() && HexDigit(current[i + 1]) >= 0 && HexDigit(current[i + 2]) >= 0) {
                next += static_cast<char>(HexDigit(current[i + 1]) * 16 + HexDigit(current[i + 2]));
                i += 2;
            } else {
                next += current[i];
            }
        }
        if (next == current) break;
        current = std::move(next);
    }
    return current;
}

// The number after "EnterVLM": 1 when the rest is not a number.
int EnterVlmNumber(std::string_view rest) {
    // The number must use up the whole rest: "7" gives 7, while "7/" or a value too large for int
    // gives 1. A minus sign is accepted, so "-2" stays -2 and EnterVlmIndex answers 0 for it.
    int number = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || end != rest.data() + rest.size() || rest.empty()) return 1;
    return number;
}

}  // namespace

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, so that the shift below stays within 0 to 15: byte 0xE6 picks entries 14 and 6
        // and gives "%E6".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::int64_t EnterVlmIndex(int number) {
    if (number < 1 || number > static_cast<int>(kIndexLinks.size())) return 0;
    // Link numbers count from 1, the table from 0: number 6 reads entry 5, which is 399002 of
    // Shenzhen.
    const TIndexLink& link = kIndexLinks[static_cast<std::size_t>(number - 1)];
    return common::InnerCodeOf(link.code, link.market, common::kKindIndex);
}

THomeLinkAction HomeLinkRule(std::string_view url, std::string_view channelId) {
    THomeLinkAction action;
    // The page may hand over the add-on keyword percent-encoded; the rules read the text.
    const std::string text = FullyDecoded(url);
    if (const auto at = text.find(kEnterVlm); at != std::string::npos) {
        action.cancel = true;
        const int number = EnterVlmNumber(std::string_view(text).substr(at + kEnterVlm.size()));
        if (number == 10) {
            action.kind = THomeLinkAction::Kind::OwnStocks;
        } else if (const std::int64_t index = EnterVlmIndex(number); index != 0) {
            action.kind = THomeLinkAction::Kind::IndexChart;
            action.security = index;
        } else {
            action.kind = THomeLinkAction::Kind::Nothing;
        }
        return action;
    }
    if (url.find(kLogin) != std::string_view::npos) {
        // The address built below contains "?a=", so navigating to it ends here and it is not
        // extended a second time. It is built from the address as received, which keeps the page's
        // own escapes.
        if (url.find(kChannelQuery) != std::string_view::npos) return action;
        action.cancel = true;
        action.kind = THomeLinkAction::Kind::Login;
        action.address = std::string(url) + std::string(kChannelQuery) + UrlEncode(channelId);
        return action;
    }
    if (const auto at = text.find(kAddOn); at != std::string::npos) {
        action.cancel = true;
        action.kind = THomeLinkAction::Kind::Nothing;
        // The name starts with the keyword itself and runs to the end of the decoded text. A query
        // behind it becomes part of the name, is refused for its '?', and leaves the navigation
        // cancelled with nothing to open.
        std::string name = text.substr(at);
        if (IsSafeAddOnName(name)) {
            action.kind = THomeLinkAction::Kind::AddOn;
            action.addOn = std::move(name);
        }
        return action;
    }
    return action;
}

bool IsSafeAddOnName(std::string_view name) {
    // The name goes into the address it is fetched from and the file it is saved as: '?', '#', '%',
    // blanks or separators would change what either means.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    // Bytes that are no UTF-8 become U+FFFD, which is no letter.
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // Whole code points are tested, because a letter outside the basic plane would otherwise
    // arrive as two surrogates, neither of them a letter.
    for (const char32_t c : text.toUcs4())
        if (!QChar::isLetter(c) && !QChar::isDigit(c) && c != U'-' && c != U'_' && c != U'.') return false;
    return true;
}

std::string DecryptWebToken(std::string_view base64Token, std::string_view key) {
    if (base64Token.empty() || key.size() != 8) return {};
    const std::string cipher = common::DecodeBase64(base64Token);
    std::string plain;
    // Text that decodes to nothing and a failed decryption give the same empty result as a missing
    // token.
    if (cipher.empty() || !common::DesCrypt(key, cipher, false, plain, key, common::DesMode::Cbc)) return {};
    while (!plain.empty() && (plain.back() == ' ' || plain.back() == '\0')) plain.pop_back();
    return plain;
}

}  // namespace velmora
