#pragma once

#include "ui/KOVPanContainerItem.h"

#include <QPointer>
#include <QWidget>

namespace kit {
class Label;
}

// A swipe-panel item that shows a glyph alone (the settings rows' info item). Loaded from the
// interface file "IconPanItemView"; its owner fills the label.
class IconPanItemView : public QWidget, public KOVPanContainerItemView
{
public:
    explicit IconPanItemView(QWidget *parent = nullptr);

    kit::Label *iconLabel() const { return m_iconLabel; }
    void setIconLabel(kit::Label *label) { m_iconLabel = label; }

    KOVPanContainerItem panContainerItem() const override { return m_panContainerItem; }
    void setPanContainerItem(const KOVPanContainerItem &item) override { m_panContainerItem = item; }

private:
    QPointer<kit::Label> m_iconLabel;
    KOVPanContainerItem m_panContainerItem;
};
