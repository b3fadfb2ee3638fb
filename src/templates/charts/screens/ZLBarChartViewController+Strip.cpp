// The bar chart's header, measure strip, point selection and navigation.
#include "templates/charts/screens/ZLBarChartViewController.h"

#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/MeasuresCollectionViewCell.h"
#include "templates/charts/small/ChartHelper.h"
#include "templates/lists/PopupLongTextViewController.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>

using platform::store::Ref;

// Gives a null string when the index is past the list, which includes index 0 of an empty list.
// Callers test isNull(), so a category whose text is empty still counts as one.
QString ZLBarChartViewController::selectedCategory() const
{
    const QStringList &categories = m_measuresValuesDictionary.uniqueValuesArray;
    return m_selectedIndex < quint64(categories.size()) ? categories.at(qsizetype(m_selectedIndex)) : QString();
}

void ZLBarChartViewController::drawCollectionHeader()
{
    ChartHeaderView *header = m_measuresBarCollectionHeader;
    if (!header)
        return;
    // The arrow image starts hidden on each redraw and comes back only when there is a category
    // and the chart has a navigation, so no earlier state lingers.
    if (header->navigationImageView())
        header->navigationImageView()->setHidden(true);
    ChartHeaderButton *button = header->TextButton();
    const QString category = selectedCategory();
    if (m_rowsArray.isEmpty() || category.isNull()) {
        if (button)
            button->setTitle(NoDataTitle);
    } else {
        if (button)
            button->setTitle(category);
        if (m_chartManagedObject && m_chartManagedObject->navigation() && header->navigationImageView())
            header->navigationImageView()->setHidden(false);
    }
    // Comes last, after the title and the image's visibility have been settled.
    header->layoutViews();
}

// Moves the selection to another category. The rows and sums do not depend on the selection, so
// only the header, strip and chart are refreshed and filter() is not run.
void ZLBarChartViewController::chartDidSelectPoint(ZLVXCahrt *c, const ChartSeries &, int index)
{
    if (index < 0 || quint64(index) == m_selectedIndex)
        return;
    // Must be set before the refreshes below, since the header, the strip's values and the
    // palettes read it.
    m_selectedIndex = quint64(index);
    drawCollectionHeader();
    if (m_measuresBarCollection)
        m_measuresBarCollection->reloadData();
    // The palettes mark the new category.
    c->update();
}

// With a navigation, a tap goes to the row behind the selected category; without one, it opens the
// full title if the button is too narrow for it. A chart with a navigation never reaches the
// popup, even when no row is found.
void ZLBarChartViewController::didTouchOnChartHeaderButton(QPushButton *button)
{
    if (!m_chartManagedObject || !button)
        return;
    if (const Ref<ZLNavigation> navigation = m_chartManagedObject->navigation()) {
        if (m_rowsArray.isEmpty())
            return;
        // The category is read from the selection, not from the button's title, which may be the
        // no-data text.
        const QString value = selectedCategory();
        const Ref<ZLDataItem> item = m_chartManagedObject->dataItem();
        const Ref<ZLChartXAxis> xAxis = m_chartManagedObject->xAxis();
        if (value.isNull() || !item || !xAxis)
            return;
        const QString xColumn = xAxis->dataItemColumnID();
        // The row the user sees under the slicers first; any row of the category only when none
        // of those has it.
        Ref<ZLDIRow> row;
        for (const Ref<ZLDIRow> &candidate : std::as_const(m_rowsArray)) {
            // A row may lack a cell in the category column; it is passed over.
            const Ref<ZLDICell> cell = candidate->DIcellForDIcolumnID(xColumn);
            if (cell && cell->value() == value) {
                row = candidate;
                break;
            }
        }
        // value(0) gives a null reference when the list is empty, and then no navigation takes
        // place.
        if (!row)
            row = item->rowsArrayForCellValue(value, xColumn).value(0);
        if (row)
            navigateWithParameter(navigation, row);
        return;
    }
    auto *header = dynamic_cast<ChartHeaderButton *>(button);
    const QString title = header ? header->title() : button->text();
    // The title is measured in the measure-name font, or in the default font when the skin has
    // none.
    const double width = header ? header->titleWidth(SkinManager::defaultManager().fonts().chartBarMeasureName().value_or(QFont()))
                                : QFontMetricsF(SkinManager::defaultManager().fonts().chartBarMeasureName().value_or(QFont())).horizontalAdvance(title);
    if (width > button->width())
        presentLongTextFromHeader(title, button);
}

void ZLBarChartViewController::presentLongTextFromHeader(const QString &text, QPushButton *button)
{
    auto popup = std::make_shared<PopupLongTextViewController>(text);
    popup->setDelegate(static_cast<PopupViewControllerDelegate *>(this));
    popup->setOriginatingView(button);
    presentPopup(popup);
}

// Gives empty text when there is no category, or no entry for the measure or category. A category
// whose cells were missing has a stored sum of 0, so it shows as a formatted zero and not as
// blank.
QString ZLBarChartViewController::valueTextForMeasure(const ZLChartMeasure &measure) const
{
    const QString category = selectedCategory();
    const auto values = m_measuresValuesDictionary.values.constFind(measure.measureID());
    if (category.isNull() || values == m_measuresValuesDictionary.values.constEnd())
        return QStringLiteral("");
    const auto value = values->constFind(category);
    if (value == values->constEnd())
        return QStringLiteral("");
    return m_valueFormatter.stringFromNumber(*value);
}

// ---- The strip ----

int ZLBarChartViewController::numberOfItemsInSection(kit::CollectionView *, int)
{
    // Without rows the strip is empty, even though the measures are known. The count comes from
    // the sorted list and the cells from the ordinal one; both hold the same measures, so the
    // indexes agree.
    return m_rowsArray.isEmpty() ? 0 : int(m_allMeasuresArray.size());
}

QSize ZLBarChartViewController::sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *, const kit::IndexPath &)
{
    // Up to three measures share the width and further ones keep a third each. In a view 600 wide,
    // two measures get 300 each and five get 200 each, so the last two lie beyond the edge.
    const int n = std::min<int>(3, int(m_allMeasuresArray.size()));
    const int viewWidth = isViewLoaded() ? view()->width() : 0;
    // The test for 0 avoids a division by zero before the measures are loaded.
    const int width = n == 0 ? viewWidth : viewWidth / n;
    return QSize(std::max(1, width), std::max(1, (collection ? collection->height() : 0) - 2));
}

kit::CollectionViewCell *ZLBarChartViewController::cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = collection->dequeueReusableCell(kChartCollectionCellIdentifier, indexPath);
    auto *cell = dynamic_cast<MeasuresCollectionViewCell *>(dequeued);
    // A cell of another class or a row out of range is handed back as dequeued, so the strip still
    // gets what the dequeue returned.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_allMeasuresArrayByOrdinal.size())
        return dequeued;
    const ZLChartMeasure &measure = *m_allMeasuresArrayByOrdinal.at(indexPath.row);
    const SkinManager &skin = SkinManager::defaultManager();
    const QColor text = skin.colors().generalTextColor();
    kit::Label *title = cell->titleLabel();
    kit::Label *subtitle = cell->subtitleLabel();
    if (title) {
        title->setText(measure.name());
        title->setFont(skin.fonts().chartBarMeasureName().value_or(QFont()));
        title->setTextColor(text);
    }
    // Both looks are set in full on each pass, because a reused cell may still carry the colours
    // of another measure.
    const bool shown = m_selectedMeasuresIds.contains(measure.measureID());
    if (subtitle) {
        subtitle->setText(valueTextForMeasure(measure));
        subtitle->setFont(skin.fonts().chartMeasureValue().value_or(QFont()));
        subtitle->setTextColor(shown ? ChartHelper::fixedColorForOldHex(measure.hexColor()) : text);
    }
    kit::view::setBackgroundColor(cell->contentView(), shown ? QColor(Qt::white) : skin.colors().containerBackgroundColor());
    kit::view::setAccessibilityIdentifier(cell, QStringLiteral("chart.measure.%1").arg(indexPath.row));
    return cell;
}

// Toggles a measure on or off. With A and B shown, tapping A leaves only B; tapping B then just
// inserts it again and changes nothing.
void ZLBarChartViewController::didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_allMeasuresArrayByOrdinal.size())
        return;
    const QString measureID = m_allMeasuresArrayByOrdinal.at(indexPath.row)->measureID();
    // The last shown measure stays: a chart never shows nothing by choice.
    if (m_selectedMeasuresIds.contains(measureID) && m_selectedMeasuresIds.size() > 1)
        m_selectedMeasuresIds.remove(measureID);
    else
        m_selectedMeasuresIds.insert(measureID);
    // Goes through loadAllMeasures() and not filter() directly, so the selected category survives
    // the toggle.
    loadAllMeasures();
}
