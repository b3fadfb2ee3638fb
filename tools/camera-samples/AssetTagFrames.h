#pragma once

// Camera frames showing asset tags: a white label with a QR code or barcode and its text on a
// workshop wall, as a phone held in front of it would see them. The sample generator draws
// samples/camera/ with these, and the tests draw their frames the same way.

#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <string>

namespace assettags {

// The code alone, black on white, `size` pixels wide and high at most (linear codes are as
// high as asked); a quiet zone of `margin` modules. A null image when the text cannot be
// written in that format.
inline QImage codeImage(ZXing::BarcodeFormat format, const std::string &text, QSize size, int margin = 2,
                        ZXing::CharacterSet encoding = ZXing::CharacterSet::Unknown)
{
    try {
        ZXing::MultiFormatWriter writer(format);
        writer.setMargin(margin);
        if (encoding != ZXing::CharacterSet::Unknown)
            writer.setEncoding(encoding);
        const ZXing::BitMatrix matrix = writer.encode(text, size.width(), size.height());
        QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
        for (int y = 0; y < matrix.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < matrix.width(); ++x)
                line[x] = matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
        return image;
    } catch (const std::exception &) {
        return {};
    }
}

struct Tag
{
    QImage code;
    // The label's text under the code; none when empty.
    QString caption;
    // Where the label's centre stands in the frame, and its turn in degrees.
    QPointF centre;
    double degrees = 0;
};

// The wall: a warm grey with a soft light from the top left, and a few screws and seams.
inline void drawWall(QPainter &painter, const QSize &size)
{
    QLinearGradient light(0, 0, size.width(), size.height());
    light.setColorAt(0, QColor(164, 156, 146));
    light.setColorAt(1, QColor(96, 90, 84));
    painter.fillRect(QRect(QPoint(), size), light);
    painter.setPen(QPen(QColor(70, 66, 62), 3));
    for (int x = size.width() / 5; x < size.width(); x += size.width() / 3)
        painter.drawLine(x, 0, x, size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 58, 56));
    for (int x = size.width() / 5 - 30; x < size.width(); x += size.width() / 3)
        for (int y = 60; y < size.height(); y += 300)
            painter.drawEllipse(QPointF(x, y), 6, 6);
}

inline void drawTag(QPainter &painter, const Tag &tag)
{
    const QSizeF code = tag.code.size();
    const double pad = 24;
    const double captionHeight = tag.caption.isEmpty() ? 0 : 48;
    const QRectF label(-code.width() / 2 - pad, -code.height() / 2 - pad, code.width() + 2 * pad, code.height() + 2 * pad + captionHeight);
    painter.save();
    painter.translate(tag.centre);
    painter.rotate(tag.degrees);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawRoundedRect(label.translated(6, 8), 14, 14);
    painter.setBrush(QColor(250, 250, 246));
    painter.drawRoundedRect(label, 14, 14);
    painter.drawImage(QPointF(-code.width() / 2, -code.height() / 2), tag.code);
    if (!tag.caption.isEmpty()) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(30);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(30, 30, 30));
        painter.drawText(QRectF(label.left(), code.height() / 2 + 6, label.width(), captionHeight), Qt::AlignCenter, tag.caption);
    }
    painter.restore();
}

// A frame of `size` with the tags on the wall.
inline QImage frame(const QList<Tag> &tags, QSize size = QSize(1280, 720))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawWall(painter, size);
    for (const Tag &tag : tags)
        drawTag(painter, tag);
    painter.end();
    return image;
}

// The usual asset tag: a QR code of `text` with the text beneath, at the frame's centre.
inline QImage assetTagFrame(const QString &text, QSize size = QSize(1280, 720), double degrees = 0)
{
    const QImage code = codeImage(ZXing::BarcodeFormat::QRCode, text.toStdString(), QSize(300, 300));
    return frame({{code, text, QPointF(size.width() / 2.0, size.height() / 2.0 - 20), degrees}}, size);
}

} // namespace assettags
