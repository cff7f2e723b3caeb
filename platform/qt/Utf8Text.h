#pragma once
// Texts of the program are written in UTF-8 in the sources; U("...") makes the QString.
#include <QString>

namespace platform {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace platform
