/*
 * Fills the default dashboard tile from its cell model: the column's friendly name goes to the
 * title, and the row's value to the value label, either counted up through a number formatter or
 * set as text. Both views are styled as they are handed in. draw() needs the model in place and
 * leaves the tile as it is when the column or cell is missing. Before reuse the value is blanked,
 * so a recycled tile does not carry old text along.
 */
#include "templates/dashboard/tiles/DashboardTextCollectionViewCell.h"

#include "templates/dashboard/tiles/DashboardTileGeometry.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLNumberFormatter.h"

#include "platform/kit/TextBounds.h"

#include <QPalette>

#include <cmath>

namespace {

// A tab is a control character in Unicode, not a space separator, so it is tested by itself. Line
// feeds match neither test and stay.
bool isTrimmedBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

DashboardTextCollectionViewCell::DashboardTextCollectionViewCell(QWidget *parent) : DashboardBaseCollectionViewCell(parent) {}

void DashboardTextCollectionViewCell::setSubTitleLabel(AdjustableFontLabel *label)
{
    m_subTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // A skin without a value font leaves the label with the font it already has.
    if (const std::optional<QFont> font = skin.fonts().dashboardCellValue())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
    label->setMinimumScaleFactor(MinimumScaleFactor);
}

void DashboardTextCollectionViewCell::setSeperatorView(QWidget *view)
{
    m_seperatorView = view;
    if (!view)
        return;
    // A child widget paints its palette's Window colour only with auto fill on; without this the
    // separator colour would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, SkinManager::defaultManager().colors().dashboardSeparatorColor());
    view->setPalette(palette);
}


QString DashboardTextCollectionViewCell::trimmedBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmedBlank(text.at(start)))
        ++start;
    // Stops at start, so text of blanks alone gives an empty string: for three spaces both indexes
    // end at 3 and mid(3, 0) is returned.
    while (end > start && isTrimmedBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void DashboardTextCollectionViewCell::draw()
{
    const CellViewModelRef &model = cellModel();
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    if (!column || !cell)
        return;
    QString value = cell->value();
    if (titleLabel())
        titleLabel()->setText(column->columnFriendlyName());
    // Counted on the stored value, before the trimming below: two spaces and nine digits make 11
    // and mark the model, though nine characters are shown.
    if (kit::characterCount(value) > LongTextThreshold)
        model->setColumnType(LongTextColumnType);
    // A leading space is what triggers the trimming: " 5 " becomes "5", while "5 " keeps its
    // trailing blank.
    if (value.startsWith(QLatin1Char(' ')))
        value = trimmedBlanks(value);
    std::shared_ptr<ZLNumberFormatter> formatter;
    if (shouldAnimate() && !value.isEmpty())
        formatter = numberFormatterForText(value, column, false);
    bool counted = false;
    if (formatter && m_subTitleLabel) {
        // Read in full precision: a nine-digit value ends its count on the digits it shows once
        // recycled.
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok) {
            m_subTitleLabel->setNumberFormatter(formatter);
            m_subTitleLabel->setFrameInterval(1);
            m_subTitleLabel->animateWithDurationToValue(CountDuration, number);
            counted = true;
        }
    }
    // Also when the device locale read the value but the number reading did not ("1,5" in a
    // German locale): the value is shown rather than left out.
    if (!counted && m_subTitleLabel)
        m_subTitleLabel->setText(column->format() ? NSStringFormats::formatForGridColumn(value, column) : value);
    navigationConfigurations(column, cell);
}

void DashboardTextCollectionViewCell::prepareForReuse()
{
    DashboardBaseCollectionViewCell::prepareForReuse();
    if (m_subTitleLabel)
        m_subTitleLabel->setText(QStringLiteral(""));
}

void DashboardTextCollectionViewCell::layoutTile()
{
    DashboardBaseCollectionViewCell::layoutTile();
    const QRect content = contentView()->rect();
    if (m_subTitleLabel)
        m_subTitleLabel->setGeometry(dashboardtile::bodyRect(content));
    if (m_seperatorView)
        m_seperatorView->setGeometry(dashboardtile::separatorRect(content));
}
