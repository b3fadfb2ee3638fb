#pragma once

#include "ZLActionAllowedMemberBase.h"

#include <QColor>
#include <QString>

// One fixed choice of an action list parameter.
class ZLActionAllowedMember : public ZLActionAllowedMemberBase
{
public:
    // A random sample picture on the publisher, r1.png to r6.png.
    QString pictureURL() const;
    // A random opaque tile colour.
    QColor backgroundColor() const;
};
