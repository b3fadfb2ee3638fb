#include "CodeReader.h"

#include "platform/camera/MetadataObject.h"

// text() gives the UTF-8 text (utf8()), not the wide string of older releases.
#define ZX_USE_UTF8 1
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

namespace platform::camera {

namespace {

using ZXing::BarcodeFormat;

// The detector's code types as ZXing formats. ZXing knows no Code 39 mod 43 of its own (it is
// read as Code 39, without the check digit test) and reads Interleaved 2 of 5 and ITF-14 alike.
struct TypeFormat
{
    const QString &type;
    BarcodeFormat format;
};

const std::vector<TypeFormat> &typeFormats()
{
    static const std::vector<TypeFormat> table = {
        {MetadataObjectType::UPCECode, BarcodeFormat::UPCE},
        {MetadataObjectType::Code39Code, BarcodeFormat::Code39},
        {MetadataObjectType::Code39Mod43Code, BarcodeFormat::Code39},
        {MetadataObjectType::EAN13Code, BarcodeFormat::EAN13},
        {MetadataObjectType::EAN8Code, BarcodeFormat::EAN8},
        {MetadataObjectType::Code93Code, BarcodeFormat::Code93},
        {MetadataObjectType::Code128Code, BarcodeFormat::Code128},
        {MetadataObjectType::PDF417Code, BarcodeFormat::PDF417},
        {MetadataObjectType::QRCode, BarcodeFormat::QRCode},
        {MetadataObjectType::AztecCode, BarcodeFormat::Aztec},
        {MetadataObjectType::Interleaved2of5Code, BarcodeFormat::ITF},
        {MetadataObjectType::ITF14Code, BarcodeFormat::ITF},
        {MetadataObjectType::DataMatrixCode, BarcodeFormat::DataMatrix},
    };
    return table;
}

// The first asked type (else the first known one) of a format; the reader's own name for the
// formats outside the 13 (Codabar, DataBar, MaxiCode, UPC-A, Micro QR).
QString typeForFormat(BarcodeFormat format, const QStringList &asked)
{
    QString first;
    for (const TypeFormat &entry : typeFormats()) {
        if (entry.format != format)
            continue;
        if (asked.isEmpty() || asked.contains(entry.type))
            return entry.type;
        if (first.isEmpty())
            first = entry.type;
    }
    return first.isEmpty() ? QString::fromLatin1(ZXing::ToString(format)) : first;
}

} // namespace

QList<ReadCode> readCodesWithZXing(const QImage &image, const CodeReadOptions &options)
{
    QList<ReadCode> codes;
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return codes;
    QImage frame = image;
    switch (frame.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        frame = frame.convertToFormat(QImage::Format_RGB32);
        break;
    }
    ZXing::DecodeHints hints;
    ZXing::BarcodeFormats formats;
    for (const QString &type : options.types)
        for (const TypeFormat &entry : typeFormats())
            if (entry.type == type)
                formats |= entry.format;
    if (!options.types.isEmpty() && formats.empty())
        return codes;
    hints.setFormats(formats);
    hints.setTryHarder(options.tryHarder);
    hints.setTryRotate(options.tryRotate);
    hints.setIsPure(options.isPure);
    hints.setValidateCode39CheckSum(options.validateCode39CheckSum);
    hints.setReturnErrors(options.returnErrors);
    hints.setBinarizer(ZXing::Binarizer::LocalAverage);
    // The downscaled search of this ZXing release aborts (a failed assertion) when it meets a
    // linear code at two scales: a barcode on the wall would end the app.
    hints.setTryDownscale(false);
    // 32-bit pixels, little-endian: blue, green, red, then alpha (or padding).
    const ZXing::ImageView view(frame.constBits(), frame.width(), frame.height(), ZXing::ImageFormat::BGRX, int(frame.bytesPerLine()));
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    for (const ZXing::Result &result : results) {
        if (result.format() == BarcodeFormat::None)
            continue;
        ReadCode code;
        code.type = typeForFormat(result.format(), options.types);
        if (result.isValid()) {
            code.text = QString::fromStdString(result.text());
        }
        const ZXing::Position &position = result.position();
        for (int i = 0; i < 4; ++i)
            code.corners << QPointF(position[i].x, position[i].y);
        codes << code;
    }
    return codes;
}

} // namespace platform::camera
