#pragma once

#include "templates/lists/ZLGroupedRowFrame.h"
#include "templates/lists/ZLTemplatesBaseTableViewCell.h"

#include <QPointer>

// What every value row on the grouped card shares: the card frame's outlets and configure
// operations, and a frame root that lays the card out and then the row's own views inside its
// container view.
class ZLGroupedRowTableViewCell : public ZLTemplatesBaseTableViewCell
{
public:
    explicit ZLGroupedRowTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // Outlets, connected by the interface file; their connection applies the skin's styling.
    kit::LayoutConstraint *lowwerRound() const { return m_frame.lowwerRound(); }
    void setLowwerRound(const kit::Ref<kit::LayoutConstraint> &c) { m_frame.setLowwerRound(c); }
    kit::LayoutConstraint *upperRound() const { return m_frame.upperRound(); }
    void setUpperRound(const kit::Ref<kit::LayoutConstraint> &c) { m_frame.setUpperRound(c); }
    kit::LayoutConstraint *innerUper() const { return m_frame.innerUper(); }
    void setInnerUper(const kit::Ref<kit::LayoutConstraint> &c) { m_frame.setInnerUper(c); }
    kit::LayoutConstraint *innerLowwer() const { return m_frame.innerLowwer(); }
    void setInnerLowwer(const kit::Ref<kit::LayoutConstraint> &c) { m_frame.setInnerLowwer(c); }
    RowLayerView *masterContainer() const { return m_frame.masterContainer(); }
    void setMasterContainer(RowLayerView *view) { m_frame.setMasterContainer(view); }
    RowLayerView *backView() const { return m_frame.backView(); }
    void setBackView(RowLayerView *view) { m_frame.setBackView(view); }
    kit::LayoutConstraint *separatorHeight() const { return m_frame.separatorHeight(); }
    void setSeparatorHeight(const kit::Ref<kit::LayoutConstraint> &c) { m_frame.setSeparatorHeight(c); }
    HairlineView *seperatorView() const { return m_frame.seperatorView(); }
    void setSeperatorView(HairlineView *view) { m_frame.setSeperatorView(view); }
    kit::LayoutConstraint *containerLeft() const { return m_frame.containerLeft(); }
    void setContainerLeft(const kit::Ref<kit::LayoutConstraint> &c) { m_frame.setContainerLeft(c); }
    kit::LayoutConstraint *containerRight() const { return m_frame.containerRight(); }
    void setContainerRight(const kit::Ref<kit::LayoutConstraint> &c) { m_frame.setContainerRight(c); }
    QWidget *containerView() const { return m_frame.containerView(); }
    void setContainerView(QWidget *view) { m_frame.setContainerView(view); }
    kit::Label *titleLabel() const { return m_frame.titleLabel(); }
    void setTitleLabel(kit::Label *label) { m_frame.setTitleLabel(label, titleTextColor()); }
    // The root of the card inside the content view, holding the named constraints.
    RowFrameRootView *frameRoot() const { return m_frameRoot; }
    void setFrameRoot(RowFrameRootView *root);

    void configureForList() override;
    void configureFirst() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::First); }
    void configureMiddle() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Middle); }
    void configureLast() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Last); }
    void configureSingle() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Single); }

    void adjustGaps() { m_frame.adjustGaps(*this); }
    void adjustSeparator() { m_frame.adjustSeparator(*this); }

protected:
    const ZLGroupedRowFrame &frame() const { return m_frame; }
    // The list look's clipping and rasterizing of the card.
    virtual ZLGroupedRowFrame::ListLook listLook() const { return {}; }
    // Places the row's own views inside the container view, once the card is laid out.
    virtual void layOutContainer(const QSize &containerSize) = 0;
    // Asks for a layout pass after the fill changed what the views hold.
    void setNeedsContentLayout();
    // Lays the row out at once at the cell's present size (a fill that measures its views).
    void layOutNow();
    // One line of the title's font.
    int titleHeight() const;

    void layoutSubviews() override;

private:
    void layOutContent(const QSize &size);

    ZLGroupedRowFrame m_frame;
    QPointer<RowFrameRootView> m_frameRoot;
};
