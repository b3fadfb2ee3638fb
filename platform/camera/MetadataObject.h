#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace platform::camera {

// The code types a code detector can be asked for, by the platform's names.
namespace MetadataObjectType {
inline const QString UPCECode = QStringLiteral("org.gs1.UPC-E");
inline const QString Code39Code = QStringLiteral("org.iso.Code39");
inline const QString Code39Mod43Code = QStringLiteral("org.iso.Code39Mod43");
inline const QString EAN13Code = QStringLiteral("org.gs1.EAN-13");
inline const QString EAN8Code = QStringLiteral("org.gs1.EAN-8");
inline const QString Code93Code = QStringLiteral("com.intermec.Code93");
inline const QString Code128Code = QStringLiteral("org.iso.Code128");
inline const QString PDF417Code = QStringLiteral("org.iso.PDF417");
inline const QString QRCode = QStringLiteral("org.iso.QRCode");
inline const QString AztecCode = QStringLiteral("org.iso.Aztec");
inline const QString Interleaved2of5Code = QStringLiteral("org.ansi.Interleaved2of5");
inline const QString ITF14Code = QStringLiteral("org.gs1.ITF14");
inline const QString DataMatrixCode = QStringLiteral("org.iso.DataMatrix");
inline const QString Face = QStringLiteral("face");
// The 13 machine-readable code types, in the platform's order.
QStringList machineReadableCodeTypes();
} // namespace MetadataObjectType

// Something a detector found in a frame. Reported in the capture output's coordinates, which run
// from 0 to 1 across the frame; a preview layer maps it into its own points.
class MetadataObject
{
public:
    virtual ~MetadataObject() = default;
    QString type;
    QRectF bounds;
    // The size of the frame it was found in, in pixels (output coordinates only).
    QSizeF frameSize;
};

// A detected code: its corners as records {"X": number, "Y": number} around the code, and its
// text when the detector could read it.
class MetadataMachineReadableCodeObject : public MetadataObject
{
public:
    std::optional<QString> stringValue;
    QVariantList corners;
};

// Whether `value`, a corner record's entry, holds a number (of any width) rather than text or
// another kind, as the readers of corner records require.
bool isCornerNumber(const QVariant &value);

using MetadataObjectRef = std::shared_ptr<const MetadataObject>;

} // namespace platform::camera
