#pragma once

#include "templates/lists/RowFrameViews.h"

#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"

#include <QPointer>
#include <QSize>

#include <memory>

class ZLTemplatesBaseTableViewCell;

// The grouped-card look that list rows share: the row's card is set in from the table's sides by
// the cell's gap, its corners are rounded only at the card's top and bottom, and a hairline
// separates it from the next row of the same card. A row cell holds one and connects its
// outlets from its interface file; the connection hooks apply the skin's styling. The outlets
// are not owned: the views belong to the cell, the constraints to the cell's frame root view.
class ZLGroupedRowFrame
{
public:
    enum class Position { First, Middle, Last, Single };
    struct Geometry
    {
        double upperRound, lowwerRound, innerUper, innerLowwer;
    };
    static Geometry geometryFor(Position position);

    // Connection hooks (set observers), run once as the interface file connects each outlet.
    void setLowwerRound(const kit::Ref<kit::LayoutConstraint> &c) { m_lowwerRound = c; }
    void setUpperRound(const kit::Ref<kit::LayoutConstraint> &c) { m_upperRound = c; }
    void setInnerUper(const kit::Ref<kit::LayoutConstraint> &c) { m_innerUper = c; }
    void setInnerLowwer(const kit::Ref<kit::LayoutConstraint> &c) { m_innerLowwer = c; }
    void setMasterContainer(RowLayerView *view) { m_masterContainer = view; }
    void setBackView(RowLayerView *view) { m_backView = view; }
    void setSeparatorHeight(const kit::Ref<kit::LayoutConstraint> &c) { m_separatorHeight = c; }
    // Skin separator colour, one device pixel high (so separatorHeight is connected first), hidden.
    void setSeperatorView(HairlineView *view);
    void setContainerLeft(const kit::Ref<kit::LayoutConstraint> &c) { m_containerLeft = c; }
    void setContainerRight(const kit::Ref<kit::LayoutConstraint> &c) { m_containerRight = c; }
    // The skin's cell background.
    void setContainerView(QWidget *view);
    // The skin's title font, in the cell's title colour.
    void setTitleLabel(kit::Label *label, const QColor &titleTextColor);

    kit::LayoutConstraint *lowwerRound() const { return m_lowwerRound.lock().get(); }
    kit::LayoutConstraint *upperRound() const { return m_upperRound.lock().get(); }
    kit::LayoutConstraint *innerUper() const { return m_innerUper.lock().get(); }
    kit::LayoutConstraint *innerLowwer() const { return m_innerLowwer.lock().get(); }
    RowLayerView *masterContainer() const { return m_masterContainer; }
    RowLayerView *backView() const { return m_backView; }
    kit::LayoutConstraint *separatorHeight() const { return m_separatorHeight.lock().get(); }
    HairlineView *seperatorView() const { return m_seperatorView; }
    kit::LayoutConstraint *containerLeft() const { return m_containerLeft.lock().get(); }
    kit::LayoutConstraint *containerRight() const { return m_containerRight.lock().get(); }
    QWidget *containerView() const { return m_containerView; }
    kit::Label *titleLabel() const { return m_titleLabel; }

    struct ListLook
    {
        bool clipsMasterContainer = false;     // the image row
        bool rasterizesMasterContainer = false; // the plain text row
    };
    // The list look, once per cell: cell and content view clear, card surface in the cell
    // background, back view rounded, clipped and rasterized, then the side margins.
    void configureForList(ZLTemplatesBaseTableViewCell &cell, ListLook look);
    // Writes each of the four constants only where it differs; forces no layout pass.
    void configurePosition(Position position);
    // Both margins to the cell's gap, laying the row out at once, when either differs.
    void adjustGaps(ZLTemplatesBaseTableViewCell &cell);
    // Shows or hides the separator after the cell's flag, writing only a change.
    void adjustSeparator(const ZLTemplatesBaseTableViewCell &cell);

    // Places the master container, back view, container view and separator in a row of `size`.
    void layOut(const QSize &size) const;
    // The row height that gives the container view `containerHeight`.
    int rowHeightForContainerHeight(int containerHeight) const;
    // The container view's width in a row of `rowWidth`.
    int containerWidthForRowWidth(int rowWidth) const;

    // The separator's inset from the card's left edge.
    static constexpr int SeparatorInset = 16;

private:
    static double constantOf(const std::weak_ptr<kit::LayoutConstraint> &c);
    std::weak_ptr<kit::LayoutConstraint> m_lowwerRound, m_upperRound, m_innerUper, m_innerLowwer;
    QPointer<RowLayerView> m_masterContainer, m_backView;
    std::weak_ptr<kit::LayoutConstraint> m_separatorHeight;
    QPointer<HairlineView> m_seperatorView;
    std::weak_ptr<kit::LayoutConstraint> m_containerLeft, m_containerRight;
    QPointer<QWidget> m_containerView;
    QPointer<kit::Label> m_titleLabel;
};
