// Addresses of pages in a help file.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The address of a page in a compiled help file: the file, "::/" and the topic when there is one,
// then ">" and the window type when there is one.
inline std::string MakeHtmlHelpUrl(std::string_view file, std::string_view topic, std::string_view window) {
    std::string url(file);
    if (!topic.empty()) url.append("::/").append(topic);
    if (!window.empty()) url.append(">").append(window);
    return url;
}

}  // namespace velmora
