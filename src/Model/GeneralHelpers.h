#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// Image and text helpers shared by the request encodings and the screens.
class GeneralHelpers
{
public:
    // The image redrawn at `newSize` points into a transparent bitmap at the screen's scale.
    static QImage resizeImage(const QImage &image, const QSizeF &newSize);
    // The image scaled (up or down) to the largest size of its own aspect ratio that fits
    // `boundingSize`, as JPEG of quality 90 written in lower-case hex digits; the empty text
    // when no JPEG can be made.
    static QString dataStringForImage(const QImage &image, const QSizeF &boundingSize);
    // "#" and six upper-case hex digits, each drawn uniformly from the system's random source.
    static QString randomHexString();
};
