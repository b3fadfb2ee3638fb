#pragma once

#include "templates/lists/AttributedLabel.h"
#include "templates/lists/ZLGroupedRowFrame.h"
#include "templates/lists/ZLTemplatesBaseTableViewCell.h"

#include <QPointer>

#include <memory>

// The list row of a "Text" column without navigation: the column's name over the row's value,
// formatted for the column, in a label that ends a value too long for its lines with "...More"
// and an arrow. A tap on a row whose value is cut opens the full text instead of the cell
// action; the row answers whether it is cut. Loaded from the interface file of its name.
class ZLTemplatesPlainTableViewCell : public ZLTemplatesBaseTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesPlainTableViewCell");
    // The token's words; the arrow follows them.
    static inline const QString TruncationText = QStringLiteral("...More  ");

    explicit ZLTemplatesPlainTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~ZLTemplatesPlainTableViewCell() override;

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
    AttributedLabel *subTitleLabel() const { return m_subTitleLabel; }
    // Installs the "...More" token.
    void setSubTitleLabel(AttributedLabel *label);
    kit::LayoutConstraint *textSpacingConstraint() const { return m_textSpacingConstraint.lock().get(); }
    // 0 in the second appearance.
    void setTextSpacingConstraint(const kit::Ref<kit::LayoutConstraint> &c);
    kit::LayoutConstraint *helperViewTop() const { return m_helperViewTop.lock().get(); }
    // 11.5 in the second appearance.
    void setHelperViewTop(const kit::Ref<kit::LayoutConstraint> &c);
    // Made with the row, never shown: the truncation test measures with it.
    kit::Label *testLabel() const { return m_testLabel.get(); }
    // The root of the card inside the content view, holding the named constraints.
    RowFrameRootView *frameRoot() const { return m_frameRoot; }
    void setFrameRoot(RowFrameRootView *root);

    // The value's attributes, built anew at each read.
    TextAttributes subTitleAttrs() const;

    // Whether the value is cut at the subtitle's lines: the test label takes the subtitle's
    // bounds, line count, plain text and the font it draws with, and is asked isTruncated().
    bool runTruncationTest();

    void draw() override;
    void configureForList() override;
    void configureFirst() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::First); }
    void configureMiddle() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Middle); }
    void configureLast() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Last); }
    void configureSingle() override { m_frame.configurePosition(ZLGroupedRowFrame::Position::Single); }
    void prepareForReuse() override;

    int heightForWidth(int width) const override;

    // Space under the value and either side of the texts in the card.
    static constexpr int BottomPadding = 10;
    static constexpr int TextInset = 16;

protected:
    void layoutSubviews() override;

private:
    void layOutContent(const QSize &size);
    int titleHeight() const;

    ZLGroupedRowFrame m_frame;
    QPointer<AttributedLabel> m_subTitleLabel;
    std::weak_ptr<kit::LayoutConstraint> m_textSpacingConstraint;
    std::weak_ptr<kit::LayoutConstraint> m_helperViewTop;
    QPointer<RowFrameRootView> m_frameRoot;
    std::unique_ptr<kit::Label> m_testLabel;
};
