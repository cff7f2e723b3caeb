// A picture of the installation's image folder, read only when the file is there.
#pragma once

#include <QPixmap>
#include <QString>
#include <filesystem>
#include <system_error>

namespace velmora {

// The picture in `file`, or a null picture when there is no such file: for a missing file Qt
// would load every image-format plugin to look for a reader, before the login dialog comes up.
inline QPixmap PictureFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    return QPixmap(QString::fromStdString(file.string()));
}

}  // namespace velmora
