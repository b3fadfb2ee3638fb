#pragma once

#include <QString>

// Names of the skin's images.
class SkinImages
{
public:
    static SkinImages &defaultHandler();

    QString galleryPlaceHolderImageName() const { return QStringLiteral("picker_camera"); }
};
