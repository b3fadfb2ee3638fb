#pragma once

#include "ui/KOVPanItemType.h"

#include <QColor>

// One item of a swipe item panel: the colour of its strip and its kind.
struct KOVPanContainerItem
{
    QColor color = QColor::fromRgbF(1.0f, 0.5f, 0.0f); // the platform's orange
    KOVPanItemType itemType = KOVPanItemType::none;

    KOVPanContainerItem() = default;
    explicit KOVPanContainerItem(const QColor &color) : color(color) {}
    KOVPanContainerItem(const QColor &color, KOVPanItemType itemType) : color(color), itemType(itemType) {}

    bool operator==(const KOVPanContainerItem &) const = default;
};

// What every item view of a swipe panel is: the panel sets its item once when it places the
// view and reads it back when the view is tapped.
class KOVPanContainerItemView
{
public:
    virtual ~KOVPanContainerItemView() = default;
    virtual KOVPanContainerItem panContainerItem() const = 0;
    virtual void setPanContainerItem(const KOVPanContainerItem &item) = 0;
};
