// What the web services' pages say: add-on names, the web token, the credit call and its answer.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The add-on program names of the add-on directory page, comma-separated: the last path part of
// each link's address, in page order. Only the text through the last "exe" is read; the names
// are converted from UTF-8 to GB2312.
std::string ParseAddOnList(std::string_view page);
// The text between the first "<token>" and the first "</token>" after it; empty without them.
std::string ParseWebToken(std::string_view page);
// Every byte but the unreserved ones (A-Z a-z 0-9 - _ . ~) as %XX.
std::string PercentEncode(std::string_view value);
// The credit call: base + "/Quenlo/tool/addcent.aspx?t=...&u=...&c=..." with each value
// percent-encoded.
std::string WebCreditAddress(std::string_view productServer, std::string_view token, std::string_view user,
                             int count);
// True only for the service's success answer: "1", blanks and line ends around it allowed.
bool IsWebCreditSuccess(std::string_view reply);
// The text without blanks, line ends and zero bytes at either end.
std::string_view TrimPageText(std::string_view text);

}  // namespace velmora
