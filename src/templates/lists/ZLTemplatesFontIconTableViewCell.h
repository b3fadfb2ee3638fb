#pragma once

#include "templates/lists/ZLGroupedFrameTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QColor>
#include <QFont>
#include <QPointer>

// The list row of a "FontIcon" column: the column's name, one glyph of the column's icon font
// (the value is the glyph's code in hexadecimal) in the icon record's colour, and the
// navigation arrow of a column that opens another report. Loaded from the interface file of
// its name.
class ZLTemplatesFontIconTableViewCell : public ZLGroupedFrameTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesFontIconTableViewCell");
    static constexpr double GlyphPointSize = 24;

    explicit ZLTemplatesFontIconTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    kit::Label *fontIconLabel() const { return m_fontIconLabel; }
    // Keeps the label's own font and colour: a record without a usable font or colour falls
    // back to them.
    void setFontIconLabel(kit::Label *label);
    kit::ImageView *navImageView() const { return m_navImageView; }
    void setNavImageView(kit::ImageView *view) { m_navImageView = view; }

    void draw() override;
    void prepareForReuse() override;

    static constexpr int GlyphWidth = 40;
    static constexpr int ArrowSize = 14;

protected:
    int rowHeight() const override;
    void layOutContainer(const QSize &size) override;

private:
    QPointer<kit::Label> m_fontIconLabel;
    QPointer<kit::ImageView> m_navImageView;
    QFont m_defaultGlyphFont;
    QColor m_defaultGlyphColor;
};
