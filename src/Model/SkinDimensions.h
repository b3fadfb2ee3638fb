/*
 * Answers the table-like screens' measures as constants written into inline getters. No list or
 * configuration can alter them, and the object holds no data, so the getters need no set-up, order
 * or lock.
 */
#pragma once

#include <QtGlobal>

// The fixed row heights, header heights, paddings and corner radius of the table-like screens,
// in points.
class SkinDimensions
{
public:
    static SkinDimensions &defaultHandler();

    qreal standardRowHeight() const { return 45.0; }
    qreal generalRowHeight() const { return 70.0; }
    qreal standardHeaderHeight() const { return 35.0; }
    qreal parameterImageRowHeight() const { return 118.0; }
    qreal applicationsRowHeight() const { return 41.0; }
    qreal listHeaderHeight() const { return 27.0; }
    qreal listCornerRadius() const { return 2.0; }
    qreal listPickerRowHeight() const { return 50.0; }
    qreal dashboardHeaderHeight() const { return 45.0; }
    qreal gridPadding() const { return 6.0; }
    // Rows and headers of the grid are both 56 but stand in separate getters, so changing one
    // leaves the other.
    qreal gridRowViewHeight() const { return 56.0; }
    qreal gridHeaderViewHeight() const { return 56.0; }
    qreal coverflowRowHeight() const { return 67.0; }
    qreal mapRowHeight() const { return 83.0; }
};
