// The formats that fall back on, or recolour with, the skin's colours.

#include "Model/SkinColors.h"
#include "Model/ZLFormats.h"
#include "Model/ZLFormats_p.h"

QColor ZLFormats::colorFromHexString(const QVariant &hexString)
{
    // A number, a map or an invalid variant is not read as a colour and gives the skin's container
    // background.
    if (hexString.typeId() != QMetaType::QString)
        return SkinColors::defaultHandler().containerBackgroundColor();
    // Meant for "#RRGGBB": the first character is passed over whatever it is.
    const quint32 value = zlformats::scanHexInt(hexString.toString().mid(1));
    // "#FF8000" scans to 0xFF8000, so red is 255, green 128 and blue 0. Bits above the lowest 24
    // are dropped and the colour is always opaque.
    return QColor::fromRgbF(float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f,
                            float(value & 0xFF) / 255.0f, 1.0f);
}

QImage ZLFormats::maskedEmptyIcon(const QImage &image)
{
    if (image.isNull())
        return {};
    // SourceAtop keeps the picture's own alpha, and a translucent colour lets the picture show
    // through instead of replacing it as SourceIn does.
    return zlformats::recoloured(image, SkinColors::defaultHandler().disabledColor(),
                                 QPainter::CompositionMode_SourceAtop);
}

QColor ZLFormats::imageColorForCollectionType(const QString &templateType, int iconType)
{
    Q_UNUSED(templateType)
    Q_UNUSED(iconType)
    return SkinColors::defaultHandler().cellSelectedColor();
}

QImage ZLFormats::maskedIconForType(int type, const QString &templateType, bool isDisabled)
{
    const QImage icon = iconForType(type, templateType);
    if (isDisabled)
        return maskedIcon(icon, SkinColors::defaultHandler().disabledColor());
    return maskedIcon(icon, imageColorForCollectionType(templateType, type));
}
