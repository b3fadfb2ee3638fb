#pragma once

#include "ZLReportAllowedMemberBase.h"

#include <QColor>
#include <QString>

// One choice of a report list parameter. Its parameter sides (`reportListParameter`, other side
// `allowedMembers`; `reportListParameterSEL`, other side `selectedMembers`) arrive with the list
// parameters.
class ZLReportAllowedMember : public ZLReportAllowedMemberBase
{
public:
    // The address of one of six sample pictures, picked at random.
    QString pictureURL() const;
    // A random opaque colour.
    QColor backgroundColor() const;
};
