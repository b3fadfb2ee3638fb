/*
 * Makes up a sample picture address and a tile colour for a list choice, drawn anew on each call,
 * so a caller that needs a stable look must keep the result.
 */
#include "Model/CoreData/ZLActionAllowedMember.h"

#include "Model/CoreData/ZLCoreData.h"

#include <QRandomGenerator>

QString ZLActionAllowedMember::pictureURL() const
{
    // The sample pictures live on the publisher.
    QString server = ZLCoreData::organizationUrl();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    // A draw of 13 leaves remainder 1 and gives r2.png.
    const int number = int(QRandomGenerator::global()->generate() % 6) + 1;
    return server + QStringLiteral("/beta/SampleImages/r") + QString::number(number) + QStringLiteral(".png");
}

QColor ZLActionAllowedMember::backgroundColor() const
{
    auto channel = [] { return float(QRandomGenerator::global()->generate() % 255) / 255.0f; };
    const float red = channel();
    const float green = channel();
    const float blue = channel();
    return QColor::fromRgbF(red, green, blue, 1.0f);
}
