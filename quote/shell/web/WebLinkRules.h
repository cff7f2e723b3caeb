// The home page's link rules, add-on names, the web token's decryption and UrlEncode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Every byte that is not an ASCII letter or digit as "%XX" (upper case); a space as "+".
std::string UrlEncode(std::string_view text);

// What a navigation of the home page asks for.
struct THomeLinkAction {
    enum class Kind { GoOn, Nothing, IndexChart, OwnStocks, Login, AddOn };
    Kind kind = Kind::GoOn;
    bool cancel = false;
    std::int64_t security = 0;  // IndexChart: the index's inner code
    std::string address;        // Login: where to go instead
    std::string addOn;          // AddOn: the program's name (already checked)
};

// The link rules in their order: "EnterVLM" with its number (1 when none), "denglu" rewritten
// once with "?a=" and the channel id, "朗峰" add-ons, otherwise the navigation goes on. `url` is
// the address as the page asks for it (UTF-8, possibly percent-encoded).
THomeLinkAction HomeLinkRule(std::string_view url, std::string_view channelId);

// The index (inner code) that an "EnterVLM" number opens; 0 for 10 (own stocks) and the rest.
std::int64_t EnterVlmIndex(int number);

// An add-on name is letters (of any script), digits, '-', '_' and '.' only, without "..", and not
// empty: a plain file name that means the same inside an address.
bool IsSafeAddOnName(std::string_view name);

// The web token as the hub keeps it (Base64 of DES-CBC with the 8-character key, the key also
// being the vector), decrypted, with the padding spaces and NULs removed.
// Empty for an empty token or a key that is not 8 bytes.
std::string DecryptWebToken(std::string_view base64Token, std::string_view key);

}  // namespace velmora
