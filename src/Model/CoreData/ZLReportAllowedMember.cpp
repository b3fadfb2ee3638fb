/*
 * Makes up a picture address and a background colour for a member. Both are drawn anew on each
 * call, so repeated calls on one member can differ.
 */
#include "Model/CoreData/ZLReportAllowedMember.h"

#include "Model/CoreData/ZLCoreData.h"

#include <QRandomGenerator>

QString ZLReportAllowedMember::pictureURL() const
{
    // The sample pictures live on the publisher.
    QString server = ZLCoreData::organizationUrl();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    // The upper bound is exclusive: 1 to 6.
    const int number = QRandomGenerator::global()->bounded(1, 7);
    return server + QStringLiteral("/beta/SampleImages/r") + QString::number(number) + QStringLiteral(".png");
}

QColor ZLReportAllowedMember::backgroundColor() const
{
    // The remainder is 0 to 254, so a channel stays just below 1.0; 51 gives 0.2.
    auto channel = [] { return double(QRandomGenerator::global()->generate() % 255) / 255.0; };
    const double red = channel();
    const double green = channel();
    const double blue = channel();
    return QColor::fromRgbF(float(red), float(green), float(blue), 1.0f);
}
