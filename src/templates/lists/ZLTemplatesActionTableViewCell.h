#pragma once

#include "templates/lists/StatusGlyphLabel.h"
#include "templates/lists/ZLGroupedRowTableViewCell.h"

#include "platform/kit/ImageView.h"

#include <QPointer>

// The list row of a column that runs an action: the column's name over the row's formatted
// value, the write-back status glyph of the data cell and an arrow in the skin's action colour.
// A tap takes the owner's cell action, anchored at the right end of the value. Loaded from the
// interface file of its name.
class ZLTemplatesActionTableViewCell : public ZLGroupedRowTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesActionTableViewCell");

    explicit ZLTemplatesActionTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // Outlets, connected by the interface file; their connection applies the skin's styling.
    kit::Label *subTitleLabel() const { return m_subTitleLabel; }
    // The skin's subtitle font and general text colour.
    void setSubTitleLabel(kit::Label *label);
    StatusGlyphLabel *statusLabel() const { return m_statusLabel; }
    // Empty, on a clear ground.
    void setStatusLabel(StatusGlyphLabel *label);
    kit::ImageView *arrowIcon() const { return m_arrowIcon; }
    // "arrow_icon" in the skin's action colour.
    void setArrowIcon(kit::ImageView *view);

    void draw() override;
    // The 20-point strip at the right end of the value, in the cell's coordinates.
    QRect popUpSourceRect() const override;
    void prepareForReuse() override;

    int heightForWidth(int width) const override;

    static constexpr int TextInset = 16;
    static constexpr int ArrowSize = 14;
    static constexpr int StatusWidth = 28;

protected:
    ZLGroupedRowFrame::ListLook listLook() const override { return {.clipsMasterContainer = false, .rasterizesMasterContainer = false}; }
    void layOutContainer(const QSize &size) override;

private:
    QPointer<kit::Label> m_subTitleLabel;
    QPointer<StatusGlyphLabel> m_statusLabel;
    QPointer<kit::ImageView> m_arrowIcon;
};
