#pragma once

#include "templates/lists/StatusGlyphLabel.h"
#include "templates/lists/ZLGroupedRowFrame.h"
#include "templates/lists/ZLTemplatesBaseTableViewCell.h"

#include "platform/kit/ImageView.h"

#include <QPointer>

// The list row of a column that runs an action: the column's name over the row's formatted
// value, the write-back status glyph of the data cell and an arrow in the skin's action colour.
// A tap takes the owner's cell action, anchored at the right end of the value. Loaded from the
// interface file of its name.
class ZLTemplatesActionTableViewCell : public ZLTemplatesBaseTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesActionTableViewCell");

    explicit ZLTemplatesActionTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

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
    kit::Label *subTitleLabel() const { return m_subTitleLabel; }
    // The skin's subtitle font and general text colour.
    void setSubTitleLabel(kit::Label *label);
    StatusGlyphLabel *statusLabel() const { return m_statusLabel; }
    // Empty, on a clear ground.
    void setStatusLabel(StatusGlyphLabel *label);
    kit::ImageView *arrowIcon() const { return m_arrowIcon; }
    // "arrow_icon" in the skin's action colour.
    void setArrowIcon(kit::ImageView *view);
    RowFrameRootView *frameRoot() const { return m_frameRoot; }
    void setFrameRoot(RowFrameRootView *root);

    void draw() override;
    void configureForList() override;
    // The 20-point strip at the right end of the value, in the cell's coordinates.
    QRect popUpSourceRect() const override;
    void configureFirst() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::First); }
    void configureMiddle() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Middle); }
    void configureLast() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Last); }
    void configureSingle() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Single); }
    void prepareForReuse() override;

    int heightForWidth(int width) const override;

    static constexpr int TextInset = 16;
    static constexpr int ArrowSize = 14;
    static constexpr int StatusWidth = 28;

protected:
    void layoutSubviews() override;

private:
    void layOutContent(const QSize &size);

    ZLGroupedRowFrame m_frame;
    QPointer<kit::Label> m_subTitleLabel;
    QPointer<StatusGlyphLabel> m_statusLabel;
    QPointer<kit::ImageView> m_arrowIcon;
    QPointer<RowFrameRootView> m_frameRoot;
};
