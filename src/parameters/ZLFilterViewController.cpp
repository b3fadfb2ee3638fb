/*
 * Lists slicers in up to two sections and keeps the values chosen for each, starting from what
 * setFilterHandOff brings in. Table callbacks don't cache rows: each call rebuilds the section map
 * and sorts the keys again, so cells, taps and the segue agree on a row. A tap runs the segue,
 * prepareForSegue fills the values screen, and its callback returns through takeSelection, which
 * updates the selection map, tells the delegate and redraws. Report and column selections live in
 * two separate maps, and filterKeysMatch decides when two keys mean the same slicer in either.
 */
#include "parameters/ZLFilterViewController.h"

#include "parameters/ZLFilterDetailedViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QCollator>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Section footers: a sliver, not 0, which the table would read as "use the default".
constexpr double kSlicerListFooterHeight = 0.1;

// On phones, and only when the information list holds the flag as a Boolean false.
bool slicerListTurnsStatusBar(kit::UserInterfaceIdiom idiom)
{
    // The phone test comes first, so other devices never read the flag.
    if (idiom != kit::UserInterfaceIdiom::Phone)
        return false;
    const QVariant flag = platform::Bundle::main().objectForInfoDictionaryKey(ZLFilterViewController::StatusBarFlag);
    if (!flag.isValid())
        return false;
    if (flag.typeId() == QMetaType::Bool)
        return !flag.toBool();
    // Text and numbers count as well: " No " is trimmed and lowercased to "no" and gives true, and
    // the number 0 becomes "0" and also gives true. toBool() would not do here, since QVariant
    // reads the text "no" as true.
    if (flag.canConvert<bool>()) {
        const QString text = flag.toString().trimmed().toLower();
        return text == QLatin1String("no") || text == QLatin1String("false") || text == QLatin1String("0");
    }
    return false;
}

// Built on the first call and then kept, because the sort that uses it runs for each row lookup. A
// default locale changed later doesn't reach it.
QCollator &slicerNameCollator()
{
    static QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Accepts a null label, which cellForRowAtIndexPath relies on when it highlights a row. Working on
// a copy of the label's own palette leaves its other colours as they were.
void setSlicerLabelColor(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

bool filterKeysMatch(const FilterKey &a, const FilterKey &b, const QString &dataSource)
{
    // Report slicers are told apart by their IDs: two of them may share a column, or have none
    // in the current tab.
    if (dataSource == ZLFilterViewController::DataSourceKeys::reportKey)
        return a.slicerID() == b.slicerID();
    // The null test has to be separate because QString treats a null and an empty string as equal.
    // A missing ID therefore matches only another missing ID, never an empty one.
    if (a.filterID().isNull() || b.filterID().isNull())
        return a.filterID().isNull() && b.filterID().isNull();
    return a.filterID() == b.filterID();
}

// Replaces all five maps, so nothing of an earlier hand-off stays. A missing tab selection becomes
// an empty map, while the value lists and counts may stay unset. The title isn't touched here;
// viewWillAppear brings it up to date.
void ZLFilterViewController::setFilterHandOff(const ZLFilterHandOff &handOff)
{
    m_reportFilterValues = handOff.reportFilterValues;
    m_reportSelectedFilterValues = handOff.reportSelectedFilterValues;
    m_tabFilterValues = handOff.tabFilterValues;
    m_tabSelectedFilterValues = handOff.tabSelectedFilterValues.value_or(FilterValues());
    m_dataItemCountsDict = handOff.dataItemCountsDict;
    if (m_filterTableView)
        m_filterTableView->reloadData();
}

void ZLFilterViewController::setFilterDelegate(const std::weak_ptr<kit::ViewController> &delegate)
{
    // A screen that is gone, or that doesn't implement the delegate interface, clears the old
    // delegate instead of leaving it in place.
    if (const auto screen = std::dynamic_pointer_cast<ZLFilterViewControllerDelegate>(delegate.lock()))
        m_delegate.set(screen);
    else
        m_delegate.reset();
}

// Covers a list that goes away without close(), such as a dismissal that doesn't come from Done.
// After close() it merely sets the same style again. The idiom comes from the main screen here,
// not from this controller's own traits.
ZLFilterViewController::~ZLFilterViewController()
{
    if (slicerListTurnsStatusBar(kit::Screen::main().traitCollection().userInterfaceIdiom))
        ZLService::setStatusBarStyle(false, false);
}

void ZLFilterViewController::setFilterTableView(kit::TableView *table)
{
    m_filterTableView = table;
    if (!table)
        return;
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
}

// An unset map and an empty one are treated alike: neither gets an entry, so no section appears
// for it. The size of this result is the number of sections, from 0 to 2.
QHash<QString, ZLFilterViewController::FilterValues> ZLFilterViewController::dataSourceDict() const
{
    QHash<QString, FilterValues> dict;
    if (m_tabFilterValues && !m_tabFilterValues->isEmpty())
        dict.insert(DataSourceKeys::tabKey, *m_tabFilterValues);
    if (m_reportFilterValues && !m_reportFilterValues->isEmpty())
        dict.insert(DataSourceKeys::reportKey, *m_reportFilterValues);
    return dict;
}

// Unlike dataSourceDict(), this has both keys even when a selection is empty.
QHash<QString, ZLFilterViewController::FilterValues> ZLFilterViewController::selectedDataSourceDict() const
{
    return {{DataSourceKeys::tabKey, m_tabSelectedFilterValues}, {DataSourceKeys::reportKey, m_reportSelectedFilterValues}};
}

// Turns a section number into its key, which also serves as the header text. With both sources,
// section 0 is "Report slicers" and section 1 is "Tab slicers"; with column filters alone, section
// 0 is "Tab slicers". With no source the key is null, and looking it up gives an empty map.
QString ZLFilterViewController::dataSourceKey(int section) const
{
    const QHash<QString, FilterValues> sources = dataSourceDict();
    if (sources.size() >= 2)
        return section == 0 ? DataSourceKeys::reportKey : DataSourceKeys::tabKey;
    if (sources.size() == 1)
        return sources.cbegin().key();
    return {};
}

ZLFilterViewController::FilterValues ZLFilterViewController::filterDictForSection(int section) const
{
    return dataSourceDict().value(dataSourceKey(section));
}

// Finds the slicer shown in a row. A QHash has no order to rely on, so the keys are collected and
// sorted on each call; the order must come out the same each time, or a tap would open another
// slicer than the one drawn.
FilterKeyRef ZLFilterViewController::filterKeyForIndexPath(const kit::IndexPath &indexPath) const
{
    const FilterValues values = filterDictForSection(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= values.size())
        return nullptr;
    std::vector<FilterKeyRef> keys;
    keys.reserve(size_t(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key())
            keys.push_back(it.key());
    // Keys without a name go last; equal names keep one order for every call on one map.
    const QCollator &collator = slicerNameCollator();
    std::sort(keys.begin(), keys.end(), [&collator](const FilterKeyRef &a, const FilterKeyRef &b) {
        const bool aNamed = !a->filterName().isNull(), bNamed = !b->filterName().isNull();
        if (aNamed != bNamed)
            return aNamed;
        // The collator ignores case, so "Region" and "region" tie here. The exact comparison that
        // follows then puts "Region" first, because "R" has the lower character code.
        if (const int order = collator.compare(a->filterName(), b->filterName()); order != 0)
            return order < 0;
        if (const int order = QString::compare(a->filterName(), b->filterName()); order != 0)
            return order < 0;
        if (a->slicerID() != b->slicerID())
            return a->slicerID() < b->slicerID();
        if (a->filterID() != b->filterID())
            return a->filterID() < b->filterID();
        // Last resort for keys alike in name and both IDs. std::less gives a total order even for
        // pointers to unrelated objects, which a plain < doesn't promise.
        return std::less<const FilterKey *>()(a.get(), b.get());
    });
    // Null keys were left out above, so the sorted list can be shorter than the map and the row
    // has to be checked again.
    return size_t(indexPath.row) < keys.size() ? keys[size_t(indexPath.row)] : nullptr;
}

QStringList ZLFilterViewController::valuesArrayForIndexPath(const kit::IndexPath &indexPath) const
{
    return filterDictForSection(indexPath.section).value(filterKeyForIndexPath(indexPath));
}

// Tries the direct hash lookup first, then scans for a key that filterKeysMatch accepts, so a
// selection stored under another key object of the same slicer is still found. An empty result
// means that nothing is selected.
QStringList ZLFilterViewController::selectedValuesFor(const FilterKeyRef &key, const QString &dataSource) const
{
    if (!key)
        return {};
    const FilterValues selection = selectedDataSourceDict().value(dataSource);
    if (const auto same = selection.constFind(key); same != selection.cend())
        return same.value();
    for (auto it = selection.cbegin(); it != selection.cend(); ++it)
        if (it.key() && filterKeysMatch(*it.key(), *key, dataSource))
            return it.value();
    return {};
}

// Counts slicers that have a selection, not selected values: two report slicers and one column
// filter give "3 Slicers", however many values each holds. This works because takeSelection keeps
// no entry for an empty choice.
void ZLFilterViewController::updateNumberOfFilters()
{
    const qsizetype count = m_reportSelectedFilterValues.size() + m_tabSelectedFilterValues.size();
    setTitle(count > 0 ? QString::number(count) + QStringLiteral(" Slicers") : QStringLiteral("Slicers"));
}

void ZLFilterViewController::setBarAppearance()
{
    kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const SkinManager &skin = SkinManager::defaultManager();
    kit::NavigationBar *bar = navigation->navigationBar();
    bar->setBarTintColor(Qt::white);
    bar->setTintColor(skin.colors().navigationBarButtonColor());
    bar->setTitleColor(skin.colors().navigationBarTitleColor());
    if (const std::optional<QFont> font = skin.fonts().navigationBarTitle())
        bar->setTitleFont(*font);
    // One blank image, masked in two colours, serves as both the bar's background and its bottom
    // line.
    const QImage blank = ZLFormats::imageNamed(QStringLiteral("blank_solid"));
    bar->setBackgroundImage(ZLFormats::maskedIcon(blank, skin.colors().navigationBarBackgroundColor()));
    bar->setShadowImage(ZLFormats::maskedIcon(blank, skin.colors().cellSeparatorColor()));
    // The recognizer belongs to the navigation controller, so the swipe back is turned off for its
    // whole stack and not just for this screen.
    if (kit::GestureRecognizer *pop = navigation->interactivePopGestureRecognizer())
        pop->setEnabled(false);
}

// The status bar change made here is undone in close() and in the destructor, both under the same
// flag. A change to the condition has to be made for all three.
void ZLFilterViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (slicerListTurnsStatusBar(traitCollection().userInterfaceIdiom))
        ZLService::setStatusBarStyle(true, true);
    setBarAppearance();
    kit::view::setBackgroundColor(view(), SkinManager::defaultManager().colors().containerBackgroundColor());
}

void ZLFilterViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The kit's popovers have no pass-through views: a tap anywhere outside closes them.
    updateNumberOfFilters();
}

int ZLFilterViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return int(dataSourceDict().size());
}

int ZLFilterViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    return int(filterDictForSection(section).size());
}

QString ZLFilterViewController::titleForHeaderInSection(kit::TableView *, int section)
{
    return dataSourceKey(section);
}

// The skin's height is rounded to the nearest whole number because the table takes an int here.
int ZLFilterViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return int(std::lround(SkinManager::defaultManager().dimensions().listPickerRowHeight()));
}

double ZLFilterViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return SkinManager::defaultManager().dimensions().standardHeaderHeight();
}

double ZLFilterViewController::heightForFooterInSection(kit::TableView *, int)
{
    return kSlicerListFooterHeight;
}

// Fills a reused cell, so the texts and the normal colours are set each time before a selected row
// is highlighted. Without that reset, a cell last used for a selected slicer would keep its
// highlight.
kit::TableViewCell *ZLFilterViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *cell = table->dequeueReusableCell(CellIdentifier, indexPath);
    const FilterKeyRef key = filterKeyForIndexPath(indexPath);
    const QString source = dataSourceKey(indexPath.section);
    const SkinManager &skin = SkinManager::defaultManager();
    QLabel *text = cell->textLabel();
    QLabel *detail = cell->detailTextLabel();
    if (text) {
        // Plain text keeps QLabel from reading a name that looks like markup as rich text.
        text->setTextFormat(Qt::PlainText);
        text->setText(key ? key->filterName() : QString());
        setSlicerLabelColor(text, skin.colors().generalTextColor());
        if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
            text->setFont(*font);
    }
    kit::view::setBackgroundColor(cell->contentView(), skin.colors().cellBackgroundColor());
    // Report slicers count their listed values; column filters count the distinct values in the
    // counts map. With counts of East 4 and West 2 and only East selected, the row shows "1/2",
    // not "1/6". A column without counts shows a total of 0.
    qsizetype total = 0;
    if (source == DataSourceKeys::reportKey) {
        total = valuesArrayForIndexPath(indexPath).size();
    } else if (key && !key->filterID().isNull() && m_dataItemCountsDict) {
        const auto counts = m_dataItemCountsDict->constFind(key->filterID());
        total = counts != m_dataItemCountsDict->cend() ? counts->size() : 0;
    }
    const qsizetype selected = selectedValuesFor(key, source).size();
    if (detail) {
        detail->setTextFormat(Qt::PlainText);
        detail->setText(QString::number(selected) + QLatin1Char('/') + QString::number(total));
        setSlicerLabelColor(detail, skin.colors().cellGeneralTitleColor());
        if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
            detail->setFont(*font);
    }
    if (selected > 0) {
        setSlicerLabelColor(text, skin.colors().cellSelectedValueColor());
        setSlicerLabelColor(detail, skin.colors().cellSelectedValueColor());
    }
    return cell;
}

// The row opens its values as the interface file's cell segue would, the cell as its sender.
void ZLFilterViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // Without a cell no segue starts, because prepareForSegue finds the row through its cell.
    kit::TableViewCell *cell = table ? table->cellForRowAtIndexPath(indexPath) : nullptr;
    if (table)
        table->deselectRow(indexPath, true);
    // Wrapped as a QWidget pointer, the type that prepareForSegue reads from the variant before
    // casting down to a cell.
    if (cell)
        performSegue(DetailSegue, QVariant::fromValue(static_cast<QWidget *>(cell)));
}

// Fills the values screen for the tapped row before it opens. Each early return leaves that screen
// without values and without a callback.
void ZLFilterViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender)
{
    if (segue.identifier() != DetailSegue)
        return;
    auto *cell = dynamic_cast<kit::TableViewCell *>(sender.value<QWidget *>());
    if (!cell || !m_filterTableView)
        return;
    const std::optional<kit::IndexPath> indexPath = m_filterTableView->indexPathForCell(cell);
    if (!indexPath)
        return;
    auto *values = dynamic_cast<ZLFilterDetailedViewController *>(segue.destination());
    const FilterKeyRef key = filterKeyForIndexPath(*indexPath);
    if (!values || !key)
        return;
    const QString source = dataSourceKey(indexPath->section);
    values->setValuesArray(
        ZLService::sortArray(valuesArrayForIndexPath(*indexPath), ZLService::dataTypeUnit(key->dataType())));
    // With no column ID or no counts, the screen gets an empty map instead of an unset one.
    QHash<QString, int> counts;
    if (!key->filterID().isNull() && m_dataItemCountsDict)
        counts = m_dataItemCountsDict->value(key->filterID());
    values->setValuesCountDict(counts);
    values->setIsSingleSelect(key->isSingleSelect());
    values->setTitle(key->filterName());
    // Uses the same match as takeSelection, so the selection shown ticked is the entry that a new
    // choice replaces. With no match the screen keeps its default of nothing selected.
    const FilterValues &selection = selectionFor(source);
    for (auto it = selection.cbegin(); it != selection.cend(); ++it)
        if (it.key() && filterKeysMatch(*it.key(), *key, source)) {
            values->setSelectedValuesArray(it.value());
            break;
        }
    // The callback holds the list weakly, so an open values screen doesn't keep it alive. The
    // section key and slicer key are copied instead of the index path, so a choice still reaches
    // the right slicer if rows have moved meanwhile. shared_from_this() requires this controller
    // to be owned by a shared_ptr.
    std::weak_ptr<ZLFilterViewController> weak = std::static_pointer_cast<ZLFilterViewController>(shared_from_this());
    values->setSelectionCompletion([weak, source, key](const QStringList &chosen) {
        if (auto list = weak.lock())
            list->takeSelection(source, key, chosen);
    });
}

// Returns the member itself, so callers change the stored selection. Any key other than the report
// one means the tab map.
ZLFilterViewController::FilterValues &ZLFilterViewController::selectionFor(const QString &dataSource)
{
    return dataSource == DataSourceKeys::reportKey ? m_reportSelectedFilterValues : m_tabSelectedFilterValues;
}

// Stores the whole new choice for one slicer in place of its old one. The old entry is removed by
// match, not by plain overwriting: it may sit under another key object, and two entries would
// count the slicer twice in the title.
void ZLFilterViewController::takeSelection(const QString &dataSource, const FilterKeyRef &key, const QStringList &values)
{
    FilterValues &selection = selectionFor(dataSource);
    for (auto it = selection.begin(); it != selection.end(); ++it)
        if (it.key() && filterKeysMatch(*it.key(), *key, dataSource)) {
            selection.erase(it);
            // Leaving the loop at once is required, since erase() invalidates the iterator.
            break;
        }
    // An empty choice leaves no entry, so deselecting the last value takes the slicer out of the
    // title count and out of what the delegate gets.
    if (!values.isEmpty())
        selection.insert(key, values);
    reportToDelegate();
    if (m_filterTableView)
        m_filterTableView->reloadData();
    updateNumberOfFilters();
}

// Sends both selections in full, whichever one changed. An empty map goes out as nullopt. Report
// selections are rekeyed by slicer ID text, while column selections keep their key objects.
void ZLFilterViewController::reportToDelegate()
{
    std::optional<QHash<QString, QStringList>> report;
    if (!m_reportSelectedFilterValues.isEmpty()) {
        report.emplace();
        for (auto it = m_reportSelectedFilterValues.cbegin(); it != m_reportSelectedFilterValues.cend(); ++it)
            if (it.key())
                report->insert(it.key()->slicerID(), it.value());
    }
    std::optional<FilterValues> tab;
    if (!m_tabSelectedFilterValues.isEmpty())
        tab = m_tabSelectedFilterValues;
    if (auto delegate = m_delegate.lock())
        delegate->ZLFilterViewController(this, report, tab);
}

void ZLFilterViewController::Clear(kit::BarButtonItem *)
{
    // With nothing selected the delegate isn't called, so repeated taps cause no further work
    // there.
    if (m_reportSelectedFilterValues.isEmpty() && m_tabSelectedFilterValues.isEmpty())
        return;
    m_reportSelectedFilterValues.clear();
    m_tabSelectedFilterValues.clear();
    // The maps are already empty at this point, and the two nullopt values are what
    // reportToDelegate() would send for them.
    if (auto delegate = m_delegate.lock())
        delegate->ZLFilterViewController(this, std::nullopt, std::nullopt);
    if (m_filterTableView)
        m_filterTableView->reloadData();
    updateNumberOfFilters();
}

void ZLFilterViewController::done(kit::BarButtonItem *)
{
    close();
}

// Ends editing and restores the status bar before the dismissal starts. Without a navigation
// controller those two steps still run, but nothing is dismissed.
void ZLFilterViewController::close()
{
    if (isViewLoaded())
        kit::keyboard::endEditing(view(), true);
    if (slicerListTurnsStatusBar(traitCollection().userInterfaceIdiom))
        ZLService::setStatusBarStyle(false, true);
    if (kit::NavigationController *navigation = navigationController())
        navigation->dismiss(true);
}

// Closing can be allowed at any time, since each change has already gone to the delegate and
// nothing is pending.
bool ZLFilterViewController::popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *)
{
    return true;
}

std::optional<kit::ModalPresentationStyle> ZLFilterViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                             const kit::TraitCollection &traits)
{
    if (traits.horizontalSizeClass == kit::SizeClass::Compact)
        return kit::ModalPresentationStyle::FullScreen;
    return std::nullopt;
}

void ZLFilterViewController::presentationControllerWillPresentWithAdaptiveStyle(kit::PresentationController *,
                                                                                kit::ModalPresentationStyle style,
                                                                                kit::TransitionCoordinator *)
{
    // A popover closes by a tap outside, so it needs no button, and one left from a full screen
    // presentation is removed.
    if (style != kit::ModalPresentationStyle::FullScreen) {
        navigationItem().setRightBarButtonItem(nullptr);
        return;
    }
    // The button is held by this controller's own navigation item, so a strong reference in its
    // handler would form a cycle and keep the list alive.
    std::weak_ptr<ZLFilterViewController> weak = std::static_pointer_cast<ZLFilterViewController>(shared_from_this());
    navigationItem().setRightBarButtonItem(kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done,
                                                                              [weak](kit::BarButtonItem &item) {
                                                                                  if (auto list = weak.lock())
                                                                                      list->done(&item);
                                                                              }));
}
