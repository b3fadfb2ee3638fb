#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Pictures the login screens draw for themselves, kept between starts in the caches folder as the
// pixels they are. Drawing them costs more than reading them back: the logo's fills are large
// enough for the raster engine to spread them over a pool of threads and wait for it, before the
// first frame. An entry belongs to the executable that drew it (its size and time) and to the Qt
// it drew with, so a build or a Qt that draws otherwise never reads an older picture.
namespace drawnimagecache {

// The picture stored under `name`, if it is there, whole, of `pixels` and drawn by this
// executable; otherwise a null image (the caller draws it).
QImage read(const QString &name, QSize pixels);

// Stores `image` (premultiplied ARGB) under `name`, replacing an older entry in one step. A
// failed write is no error: the picture is drawn again at the next start.
void write(const QString &name, const QImage &image);

// The file that keeps the entry of `name`.
QString entryPath(const QString &name);

} // namespace drawnimagecache
