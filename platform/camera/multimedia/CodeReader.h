#pragma once

#include "platform/camera/Camera.h"

#include <QImage>
#include <QList>

namespace platform::camera {

// Codes read from a picture with ZXing. An RGB32 (or ARGB32) picture is read in place as BGRX
// with its stride; any other format is converted first. Thread-safe.
QList<ReadCode> readCodesWithZXing(const QImage &image, const CodeReadOptions &options);

} // namespace platform::camera
