#pragma once

#include "templates/lists/AttributedLabel.h"
#include "templates/lists/ZLGroupedRowTableViewCell.h"

#include <QPointer>

#include <memory>

// The list row of a "Text" column without navigation: the column's name over the row's value,
// formatted for the column, in a label that ends a value too long for its lines with "...More"
// and an arrow. A tap on a row whose value is cut opens the full text instead of the cell
// action; the row answers whether it is cut. Loaded from the interface file of its name.
class ZLTemplatesPlainTableViewCell : public ZLGroupedRowTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesPlainTableViewCell");
    // The token's words; the arrow follows them.
    static inline const QString TruncationText = QStringLiteral("...More  ");

    explicit ZLTemplatesPlainTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~ZLTemplatesPlainTableViewCell() override;

    // Outlets, connected by the interface file; their connection applies the skin's styling.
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

    // The value's attributes, built anew at each read.
    TextAttributes subTitleAttrs() const;

    // Whether the value is cut at the subtitle's lines: the test label takes the subtitle's
    // bounds, line count, plain text and the font it draws with, and is asked isTruncated().
    bool runTruncationTest();

    void draw() override;
    void prepareForReuse() override;

    int heightForWidth(int width) const override;

    // Space under the value and either side of the texts in the card.
    static constexpr int BottomPadding = 10;
    static constexpr int TextInset = 16;

protected:
    ZLGroupedRowFrame::ListLook listLook() const override { return {.clipsMasterContainer = false, .rasterizesMasterContainer = true}; }
    void layOutContainer(const QSize &size) override;

private:
    QPointer<AttributedLabel> m_subTitleLabel;
    std::weak_ptr<kit::LayoutConstraint> m_textSpacingConstraint;
    std::weak_ptr<kit::LayoutConstraint> m_helperViewTop;
    std::unique_ptr<kit::Label> m_testLabel;
};
