/*
 * Fills and lays out a two-line row with a status glyph and an arrow. Styling is applied once,
 * when each outlet is connected, while draw writes only the texts and the glyph from the current
 * cell model. Reuse empties those texts first, which draw relies on, since it leaves the glyph
 * alone for a column without an action. The outlets are guarded pointers and may be null, so each
 * use tests them.
 */
#include "templates/lists/ZLTemplatesActionTableViewCell.h"

#include "templates/lists/ActionFontImage.h"
#include "templates/lists/ActionStatus.h"

#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <QFontMetrics>

#include <algorithm>

ZLTemplatesActionTableViewCell::ZLTemplatesActionTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedRowTableViewCell(reuseIdentifier, parent)
{
}

void ZLTemplatesActionTableViewCell::setSubTitleLabel(kit::Label *label)
{
    m_subTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().templatesCellSubtitle())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
}

void ZLTemplatesActionTableViewCell::setStatusLabel(StatusGlyphLabel *label)
{
    m_statusLabel = label;
    if (!label)
        return;
    label->setText(QLatin1String(""));
    kit::view::setBackgroundColor(label, Qt::transparent);
}

void ZLTemplatesActionTableViewCell::setArrowIcon(kit::ImageView *view)
{
    // The colour becomes part of the image here and draw does not touch the arrow, so a changed
    // skin colour shows only after this setter runs again.
    m_arrowIcon = view;
    if (view)
        view->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("arrow_icon")),
                                             SkinManager::defaultManager().colors().cellGeneralActionColor()));
}

void ZLTemplatesActionTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef &model = cellModel();
    // Without a model only the separator is adjusted; the labels keep what they held.
    if (!model)
        return;
    const ZLGridColumn *column = model->metaDataColumn().get();
    const ZLDICell *cell = model->diCell().get();
    // A missing data cell or a null value becomes empty text, which still goes through the
    // column's format when there is one.
    QString value = cell && !cell->value().isNull() ? cell->value() : QString(QLatin1String(""));
    if (column && column->format())
        value = NSStringFormats::formatForGridColumn(value, column);
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    if (m_subTitleLabel)
        m_subTitleLabel->setText(value);
    if (column && !column->actionID().isEmpty()) {
        // This changes the shared model, not just the view: its column type stays "Action" after
        // the draw.
        model->setColumnType(QStringLiteral("Action"));
        // A missing data cell counts as raw status 0. A number that maps to no status falls back
        // to `none`, which leaves the glyph empty.
        const std::optional<ActionStatus> status = actionStatusFromRawValue(cell ? cell->status() : 0);
        GlyphString glyph;
        switch (status.value_or(ActionStatus::none)) {
        case ActionStatus::none: break;
        case ActionStatus::waiting: glyph = ActionFontImage::grayCheck(); break;
        case ActionStatus::success: glyph = ActionFontImage::greenDoubleCheck(); break;
        case ActionStatus::fail: glyph = ActionFontImage::redTimes(); break;
        case ActionStatus::sent: glyph = ActionFontImage::grayClock(); break;
        }
        // A number that is no status shows no glyph: keeping the last one would show a
        // write-back state the data cell does not hold.
        if (m_statusLabel)
            m_statusLabel->setAttributedText(glyph);
    }
    setNeedsContentLayout();
}

QRect ZLTemplatesActionTableViewCell::popUpSourceRect() const
{
    if (!m_subTitleLabel)
        return {};
    // The owner anchors at this rectangle with the cell as the origin view, so it is given in
    // the cell's coordinates, not in the label's parent's.
    const QRect frame(m_subTitleLabel->mapTo(this, QPoint(0, 0)), m_subTitleLabel->size());
    // A value label at x 16 in the cell and 200 wide gives a strip from x 196 to 216, as high as
    // the label.
    return QRect(frame.x() + frame.width() - 20, frame.y(), 20, frame.height());
}

void ZLTemplatesActionTableViewCell::prepareForReuse()
{
    ZLGroupedRowTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    if (m_subTitleLabel)
        m_subTitleLabel->setText(QLatin1String(""));
    // Needed because draw sets the glyph only for columns with an action ID; otherwise a reused
    // row could show the status of an earlier one.
    if (m_statusLabel)
        m_statusLabel->setText(QLatin1String(""));
}

// The height comes from the skin alone, whatever the width or the length of the texts.
int ZLTemplatesActionTableViewCell::heightForWidth(int) const
{
    return int(SkinManager::defaultManager().dimensions().generalRowHeight());
}

// Places the parts from right to left, so the texts get what is left over. A container of 320 by
// 44 puts the arrow at x 290, the status at 258 and leaves 238 for the texts. Measures come from
// the container itself, not from the argument.
void ZLTemplatesActionTableViewCell::layOutContainer(const QSize &)
{
    QWidget *container = containerView();
    if (!container)
        return;
    const int w = container->width();
    const int h = container->height();
    const int arrowX = w - TextInset - ArrowSize;
    if (m_arrowIcon)
        kit::view::setFrame(m_arrowIcon, QRect(arrowX, (h - ArrowSize) / 2, ArrowSize, ArrowSize));
    const int statusX = arrowX - 4 - StatusWidth;
    if (m_statusLabel)
        kit::view::setFrame(m_statusLabel, QRect(statusX, 0, StatusWidth, h));
    // Below a container width of 83 the remainder would drop under 1, so it is held there.
    const int textWidth = std::max(1, statusX - 4 - TextInset);
    const int titleHeight = titleLabel() ? QFontMetrics(titleLabel()->font()).lineSpacing() : 0;
    const int valueHeight = m_subTitleLabel ? QFontMetrics(m_subTitleLabel->font()).lineSpacing() : 0;
    // Centres both lines as one block with 2 between them. At height 44 with lines of 17 and 15,
    // the title starts at 5 and the value at 24. If the block is taller than the row, it starts at
    // 0 and runs over the bottom.
    const int top = std::max(0, (h - titleHeight - 2 - valueHeight) / 2);
    if (kit::Label *title = titleLabel())
        kit::view::setFrame(title, QRect(TextInset, top, textWidth, titleHeight));
    if (m_subTitleLabel)
        kit::view::setFrame(m_subTitleLabel, QRect(TextInset, top + titleHeight + 2, textWidth, valueHeight));
}
