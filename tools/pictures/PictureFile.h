#pragma once
// Writes one picture as <folder>/<name>.png and says on the output which file it wrote or could not.
#include <QImage>
#include <QString>
#include <cstdio>

namespace velmora {

inline bool SavePicture(const QImage& image, const QString& folder, const char* name) {
    const QString file = folder + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".png");
    const bool saved = image.save(file);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", file.toLocal8Bit().constData());
    return saved;
}

}  // namespace velmora
