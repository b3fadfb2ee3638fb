/*
 * Runs two screens from one class, chosen by m_isPrimary: a grouped list of log records and a list
 * of one record's values. viewDidLoad() reads the mode and fills either m_groups or m_detailNames,
 * and the table callbacks then answer from those. Tapping a record row creates a second
 * controller, gives it the record and the details mode, and pushes it. Tapping a header flips that
 * section's collapsed state and reloads the section. The mode and the record therefore have to be
 * set before the view loads.
 */
#include "settings/PerformanceViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "settings/PerformanceTableViewCell.h"

#include "ui/CollapsableHeaderView.h"
#include "ui/NumberTableViewCell.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QTransform>

#include <cmath>

namespace {

// These strings are both the captions and the keys that detailValue() compares, so a name changed
// here alone would show an empty value. Their order is the row order of the details list.
const QStringList kDetailNames{QStringLiteral("Event Date"), QStringLiteral("Event Name"), QStringLiteral("Element ID"),
                               QStringLiteral("Time"),       QStringLiteral("Lines"),      QStringLiteral("Columns"),
                               QStringLiteral("Cells"),      QStringLiteral("Size"),       QStringLiteral("Transfer Rate"),
                               QStringLiteral("Quality"),    QStringLiteral("isOnline"),   QStringLiteral("Network")};

void paintText(QWidget *label, const QColor &color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A missing font leaves the widget's own font in place, and a missing widget is skipped.
void useFont(QWidget *widget, const std::optional<QFont> &font)
{
    if (widget && font)
        widget->setFont(*font);
}

QString formattedDate(const QDateTime &date, const QString &pattern)
{
    // The formatter is shared, so the locale and pattern are set on each call instead of relying
    // on what the last user left. The English locale keeps month names the same whatever the
    // system language is.
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setLocale(QStringLiteral("en"));
    formatter.setDateFormat(pattern);
    return date.isValid() ? formatter.stringFromDate(date) : QString();
}

// Single precision, as the log's numbers are shown.
QString singlePrecision(const char *format, double value)
{
    // The round trip through float drops digits beyond its 24-bit mantissa: 16777217 comes out as
    // 16777216. The cast back to double matches what %f takes.
    return QString::asprintf(format, double(float(value)));
}

} // namespace

PerformanceViewController::PerformanceViewController() = default;
PerformanceViewController::~PerformanceViewController() = default;

void PerformanceViewController::registerInterfaceFile()
{
    // Rows in both modes load this cell by name, so it is registered along with the scenes.
    PerformanceTableViewCell::registerInterfaceFile();
    const QString board = MainScreenViewController::SettingsStoryboardName;
    // Both identifiers create the same class, and neither sets the mode: whoever instantiates the
    // scene does. Names already on the board are skipped, so a repeated call adds nothing.
    for (const QString &identifier : {Identifier, DetailsIdentifier}) {
        if (kit::Storyboard::hasScene(board, identifier))
            continue;
        kit::SceneSpec scene;
        scene.identifier = identifier;
        scene.create = [] { return std::make_shared<PerformanceViewController>(); };
        kit::Storyboard::registerScene(board, std::move(scene));
    }
}

void PerformanceViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("itemsTableView"));
    setView(table);
    m_itemsTableView = table;
    // The table may ask for its contents once connected. Until viewDidLoad() has run, both data
    // lists are empty, so either mode answers with no rows.
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
}

void PerformanceViewController::viewDidLoad()
{
    m_hidenSectionsArray.clear();
    m_collapsed.clear();
    SkinManager &skin = SkinManager::defaultManager();
    // The mode is read here to pick the title, the data and the button. Changing it later would
    // switch the callbacks to a list that was never filled.
    if (m_isPrimary) {
        setTitle(QStringLiteral("Performance"));
        m_groups = ZLCoreData::performanceItemsGroupedArray();
        // Sections all start collapsed, recorded in both forms: three groups give the indexes 0,
        // 1, 2 and three flags of 1.
        for (int section = 0; section < m_groups.size(); ++section)
            m_hidenSectionsArray.append(section);
        m_collapsed.assign(size_t(m_groups.size()), 1);
        // The controller's own navigation item keeps this handler, so a strong reference in it
        // would make the controller keep itself alive.
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        navigationItem().setLeftBarButtonItem(
            kit::BarButtonItem::withTitle(QStringLiteral("Done"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &) {
                if (const auto self = std::static_pointer_cast<PerformanceViewController>(weak.lock()))
                    self->done();
            }));
    } else {
        m_detailNames = kDetailNames;
        setTitle(m_PerformanceItem ? m_PerformanceItem->elementName() : QString());
    }
    if (kit::TableView *table = m_itemsTableView) {
        kit::view::setBackgroundColor(table, skin.colors().containerBackgroundColor());
        table->setTableFooterView(new QWidget());
        table->reloadData();
    }
    kit::view::setBackgroundColor(view(), skin.colors().navBarBackgrounColor());
    // The table is the view, so the table's colour is the one that shows.
    if (m_itemsTableView)
        kit::view::setBackgroundColor(m_itemsTableView, skin.colors().containerBackgroundColor());
}

void PerformanceViewController::done()
{
    // Inside a navigation controller the whole stack is dismissed, not just this screen.
    if (kit::NavigationController *navigation = navigationController())
        navigation->dismiss(true);
    else
        dismiss(true);
}

const QList<PerformanceViewController::Record> *PerformanceViewController::group(int section) const
{
    // The pointer leads into m_groups and holds only until that list changes. An index out of
    // range gives null, as does any index in details mode, where no groups are loaded.
    return section >= 0 && section < m_groups.size() ? &m_groups.at(section) : nullptr;
}

int PerformanceViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return m_isPrimary ? int(m_groups.size()) : 1;
}

int PerformanceViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    if (!m_isPrimary)
        return int(m_detailNames.size());
    const QList<Record> *records = group(section);
    if (!records || isCollapsed(section))
        return 0;
    // The extra row is the execution row at the top: a group of 5 records has 6 rows when expanded
    // and none when collapsed.
    return int(records->size()) + 1;
}

kit::TableViewCell *PerformanceViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    SkinManager &skin = SkinManager::defaultManager();
    // Colours are set only on a newly loaded cell because they are the same for each row. Texts
    // differ, so the callers below set them on reused cells too.
    const auto performanceCell = [&]() -> PerformanceTableViewCell * {
        if (auto *cell = dynamic_cast<PerformanceTableViewCell *>(table->dequeueReusableCell(PerformanceTableViewCell::CellIdentifier)))
            return cell;
        auto *cell = kit::Nib::loadFirst<PerformanceTableViewCell>(PerformanceTableViewCell::NibName);
        if (!cell)
            return nullptr;
        kit::view::setBackgroundColor(cell, skin.colors().cellBackgroundColor());
        paintText(cell->mainLabel(), skin.colors().cellTitleColor());
        paintText(cell->secondaryLabel(), skin.colors().cellSubTitleColor());
        return cell;
    };
    const int row = indexPath.row;
    if (!m_isPrimary) {
        PerformanceTableViewCell *cell = performanceCell();
        if (!cell)
            return nullptr;
        // The name is kept as written for the look-up in detailValue(), which is case-sensitive,
        // and only the caption is put in upper case.
        const QString name = row >= 0 && row < m_detailNames.size() ? m_detailNames.at(row) : QString();
        if (cell->mainLabel())
            cell->mainLabel()->setText(name.toUpper());
        if (cell->secondaryLabel())
            cell->secondaryLabel()->setText(m_PerformanceItem ? detailValue(*m_PerformanceItem, name) : QString());
        return cell;
    }
    const QList<Record> *records = group(indexPath.section);
    if (!records || records->isEmpty())
        return nullptr;
    // Row 0 describes the group as a whole, with the ID taken from its first record.
    if (row == 0) {
        PerformanceTableViewCell *cell = performanceCell();
        if (!cell)
            return nullptr;
        if (cell->mainLabel())
            cell->mainLabel()->setText(QStringLiteral("Execution ID").toUpper());
        if (cell->secondaryLabel())
            cell->secondaryLabel()->setText(records->first() ? records->first()->executionID() : QString());
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::None);
        return cell;
    }
    auto *cell = dynamic_cast<NumberTableViewCell *>(table->dequeueReusableCell(NumberTableViewCell::CellIdentifier));
    if (!cell) {
        cell = kit::Nib::loadFirst<NumberTableViewCell>(NumberTableViewCell::NibName);
        if (!cell)
            return nullptr;
        kit::view::setBackgroundColor(cell, skin.colors().cellBackgroundColor());
        paintText(cell->numberLabel(), skin.colors().cellTitleColor());
        paintText(cell->mainLabel(), skin.colors().cellTitleColor());
        paintText(cell->secondaryLabel(), skin.colors().cellSubTitleColor());
    }
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    // Row 0 is taken by the execution row, so row 3 shows records[2] and carries the number 3.
    const int index = row - 1;
    // An index past the end gives an empty reference, which shows a blank name and "0.000 Sec".
    const Record record = index < records->size() ? records->at(index) : Record();
    if (cell->mainLabel())
        cell->mainLabel()->setText(record ? record->eventName().toUpper() : QString());
    if (cell->secondaryLabel())
        cell->secondaryLabel()->setText(timeText(record ? record->eventTime() : 0));
    if (cell->numberLabel())
        cell->numberLabel()->setText(QString::number(row));
    return cell;
}

void PerformanceViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    // Detail rows and the execution row open nothing.
    if (!m_isPrimary || indexPath.row < 1)
        return;
    const QList<Record> *records = group(indexPath.section);
    const int index = indexPath.row - 1;
    if (!records || index >= records->size())
        return;
    const kit::Ref<kit::Storyboard> board = storyboard();
    // The scene is looked up on the board this controller came from, and a tap does nothing if the
    // details scene is not registered there.
    if (!board || !kit::Storyboard::hasScene(board->name(), DetailsIdentifier))
        return;
    const auto details = board->instantiate<PerformanceViewController>(DetailsIdentifier);
    if (!details)
        return;
    // The record and the mode go in before the push, since viewDidLoad() takes the title and the
    // row names from them.
    details->setPerformanceItem(records->at(index));
    details->setIsPrimary(false);
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController(details, true);
}

QWidget *PerformanceViewController::viewForHeaderInSection(kit::TableView *, int section)
{
    // Details mode and empty groups get no header view. Past this check the first record can be
    // read, though it may still be a null reference.
    const QList<Record> *records = group(section);
    if (!m_isPrimary || !records || records->isEmpty())
        return nullptr;
    auto *header = kit::Nib::loadFirst<CollapsableHeaderView>(CollapsableHeaderView::NibName);
    if (!header)
        return nullptr;
    SkinManager &skin = SkinManager::defaultManager();
    const bool collapsed = isCollapsed(section);
    // The tag carries the section number to didSelectHeader(), which has only the tapped view to
    // go by.
    kit::view::setTag(header, section);
    useFont(header->mainLabel(), skin.fonts().cellSubTitle());
    useFont(header->secondaryLabel(), skin.fonts().cellSmall());
    useFont(header->dateLabel(), skin.fonts().cellSmall());
    // An expanded section is drawn in white on the selected colour, a collapsed one in the
    // ordinary cell colours.
    const QColor subtitle = collapsed ? skin.colors().cellSubTitleColor() : QColor(Qt::white);
    kit::view::setBackgroundColor(header, collapsed ? skin.colors().cellBackgroundColor() : skin.colors().cellSelectedColor());
    paintText(header->mainLabel(), collapsed ? skin.colors().cellTitleColor() : QColor(Qt::white));
    paintText(header->secondaryLabel(), subtitle);
    paintText(header->dateLabel(), subtitle);
    if (kit::ImageView *arrow = header->image()) {
        // The collapsed arrow is the up icon turned by 90 degrees, while the expanded one is the
        // down icon with the identity transform. The icon is tinted to match the subtitle text in
        // both states.
        if (collapsed) {
            arrow->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("sort_up_icon")), subtitle));
            kit::view::setTransform(arrow, QTransform().rotate(90));
        } else {
            arrow->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("sort_down_icon")), Qt::white));
            kit::view::setTransform(arrow, QTransform());
        }
    }
    // The date and title come from the first record, while the time is the sum over the whole
    // group.
    const Record &first = records->first();
    if (header->dateLabel())
        header->dateLabel()->setText(formattedDate(first ? first->eventStartDate() : QDateTime(), QStringLiteral("MM-dd-yy HH:mm:ss")));
    if (header->mainLabel())
        header->mainLabel()->setText(sectionTitle(*records));
    if (header->secondaryLabel())
        header->secondaryLabel()->setText(timeText(totalTime(*records)));
    // The recognizer stays with the header, so it holds the controller weakly and a tap after the
    // controller is gone does nothing.
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto tap = std::make_shared<kit::TapGestureRecognizer>([weak](kit::GestureRecognizer &recognizer) {
        if (const auto self = std::static_pointer_cast<PerformanceViewController>(weak.lock()))
            self->didSelectHeader(recognizer);
    });
    kit::addGestureRecognizer(header, tap);
    return header;
}

double PerformanceViewController::heightForHeaderInSection(kit::TableView *, int)
{
    // Zero height keeps the details list free of a header band.
    return m_isPrimary ? HeaderHeight : 0;
}

int PerformanceViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return m_isPrimary ? GroupedRowHeight : DetailsRowHeight;
}

void PerformanceViewController::didSelectHeader(kit::GestureRecognizer &recognizer)
{
    QWidget *header = recognizer.view();
    if (!header)
        return;
    // The reload replaces the tapped header, which is still handling its tap: it goes on the
    // next turn of the main queue, once the tap has been delivered.
    const int section = kit::view::tag(header);
    // The section number was read before queuing, so the block does not touch the header, which
    // may be gone by then. The weak reference covers a controller closed in the meantime.
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    platform::dispatch::Queue::main()->async([weak, section] {
        if (const auto self = std::static_pointer_cast<PerformanceViewController>(weak.lock()))
            self->toggleSection(section);
    });
}

void PerformanceViewController::toggleSection(int section)
{
    // An unknown section is refused before its number is used as an index, which also rules out
    // negative values in the casts below.
    if (!group(section))
        return;
    // New flags are 0, meaning expanded, which is what isCollapsed() reports for a section without
    // a flag.
    if (size_t(section) >= m_collapsed.size())
        m_collapsed.resize(size_t(section) + 1, 0);
    // The index list and the flag have to change together, because isCollapsed() reads only the
    // flag while hidenSectionsArray() hands out the list.
    if (m_collapsed[size_t(section)]) {
        m_hidenSectionsArray.removeAll(section);
        m_collapsed[size_t(section)] = 0;
    } else {
        m_hidenSectionsArray.append(section);
        m_collapsed[size_t(section)] = 1;
    }
    // The reload comes after the state change, so the row count and the header are worked out from
    // the new state. Only this section is rebuilt.
    if (m_itemsTableView)
        m_itemsTableView->reloadSections({section}, kit::TableView::RowAnimation::Fade);
}

QString PerformanceViewController::timeText(double seconds)
{
    return singlePrecision("%.3f Sec", seconds);
}

double PerformanceViewController::totalTime(const QList<Record> &group)
{
    double total = 0;
    for (const Record &record : group)
        if (record)
            total += record->eventTime();
    // One event time that is not a number makes the whole sum NaN, and the header then shows
    // "0.000 Sec". Null records add nothing: 1.5, null and 2 total 3.5.
    return std::isnan(total) ? 0 : total;
}

QString PerformanceViewController::sectionTitle(const QList<Record> &group)
{
    if (group.isEmpty() || !group.first())
        return QString();
    const Record &first = group.first();
    const QString category = first->eventCategory();
    const QString element = first->elementName();
    // Only these two categories name their element: "Report" with "Sales" gives "Report : Sales",
    // while "Report" without an element, or any other category, stands alone.
    if ((category == QLatin1String("Report") || category == QLatin1String("Action")) && !element.isEmpty())
        return QStringLiteral("%1 : %2").arg(category, element);
    return category;
}

QString PerformanceViewController::qualityText(std::optional<int> quality)
{
    // A record with no stored quality is treated as 0 and shows "-". Values outside 0 to 3 show an
    // empty text.
    switch (quality.value_or(0)) {
    case 0:
        return QStringLiteral("-");
    case 1:
        return QStringLiteral("Bad");
    case 2:
        return QStringLiteral("Medium");
    case 3:
        return QStringLiteral("Good");
    default:
        return QString();
    }
}

QString PerformanceViewController::detailValue(const ZLPerformance &record, const QString &rowName)
{
    // One test on the size decides both the size and the rate: at 0.00001 or below, zero included,
    // both rows show "-", whatever the rate is. A size of 0.004 passes and reads "0.00 kb".
    const bool sized = float(record.elementSize()) > 0.00001f;
    if (rowName == QLatin1String("Event Date"))
        return formattedDate(record.eventStartDate(), QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    if (rowName == QLatin1String("Event Name"))
        return record.eventName();
    if (rowName == QLatin1String("Element ID"))
        return record.elementID();
    if (rowName == QLatin1String("Time"))
        return timeText(record.eventTime());
    if (rowName == QLatin1String("Lines"))
        return record.lines();
    if (rowName == QLatin1String("Columns"))
        return record.columns();
    if (rowName == QLatin1String("Cells"))
        return record.cells();
    if (rowName == QLatin1String("Size"))
        return sized ? singlePrecision("%.2f kb", record.elementSize()) : QStringLiteral("-");
    if (rowName == QLatin1String("Transfer Rate"))
        return sized ? singlePrecision("%.2f kb/s", record.transferRate()) : QStringLiteral("-");
    if (rowName == QLatin1String("Quality"))
        return qualityText(record.storedQuality());
    if (rowName == QLatin1String("isOnline"))
        return record.isOnline() ? QStringLiteral("YES") : QStringLiteral("NO");
    if (rowName == QLatin1String("Network"))
        return record.network();
    // A name that matches none of the rows, such as one already in upper case, ends here with an
    // empty text.
    return QString();
}
