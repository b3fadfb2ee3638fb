#pragma once

#include "ui/KOVPanContainerItem.h"

#include <QPointer>
#include <QWidget>

namespace kit {
class Label;
}
class QResizeEvent;

// A swipe-panel item that shows a glyph above a title (the list rows' phone, address and
// folder items). Loaded from the interface file "SmartPanItemView"; its owner fills the labels.
class SmartPanItemView : public QWidget, public KOVPanContainerItemView
{
public:
    explicit SmartPanItemView(QWidget *parent = nullptr);

    kit::Label *iconLabel() const { return m_iconLabel; }
    void setIconLabel(kit::Label *label) { m_iconLabel = label; }
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label) { m_titleLabel = label; }

    // Stored only: the view does not restyle itself for a new item.
    KOVPanContainerItem panContainerItem() const override { return m_panContainerItem; }
    void setPanContainerItem(const KOVPanContainerItem &item) override { m_panContainerItem = item; }

protected:
    // The glyph over its title, the two centred as one block in whatever height the row gives:
    // margins that each keep their share would push the title into a short row's glyph.
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_iconLabel;
    QPointer<kit::Label> m_titleLabel;
    KOVPanContainerItem m_panContainerItem;
};
