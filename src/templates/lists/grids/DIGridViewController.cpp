/*
 * Shows a data item as a grid of plain text cells, either one handed to it beforehand or the
 * activity log, which it fetches itself. For the log, appearing starts a request behind a wait
 * screen; the reply is saved to the store, read back as the data item and shown by a full reload.
 * Columns, their measured widths and the current rows are kept as members that the grid's
 * callbacks read by index, so they are replaced together in reload(). The filter popover gets its
 * values from the whole data item and answers with a selection that picks the rows to show.
 * Callbacks that may come late hold the controller weakly, except the request's completion, which
 * keeps it alive.
 */
#include "templates/lists/grids/DIGridViewController.h"

#include "templates/lists/grids/OLGridCell.h"
#include "templates/lists/grids/ZLHeaderCell.h"

#include "templates/base/CellViewModel.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "import/ZLCoreDataImport.h"
#include "server/ServerManager.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/FilterKey.h"
#include "Model/ZLDateFormatter.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>

#include <algorithm>
#include <cfloat>
#include <cmath>

using platform::store::Ref;

DIGridViewController::DIGridViewController() = default;

DIGridViewController::~DIGridViewController() = default;

QJsonObject DIGridViewController::historyRequestBody(const QDateTime &now)
{
    // The server reads this date in the Gregorian calendar with Latin digits, so the device's
    // calendar and numbering system must not reach it.
    ZLDateFormatter formatter;
    formatter.setLocale(QStringLiteral("en_US_POSIX@calendar=gregorian;numbers=latn"));
    // The day sent is the device's local day, which near midnight can differ from the UTC one.
    formatter.setTimeZone(QTimeZone::systemTimeZone());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd"));
    return {{QStringLiteral("FromDate"), QStringLiteral("/Date(%1)/").arg(formatter.stringFromDate(now))}};
}

void DIGridViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    // Pushed onto a stack, the bar shows its back button instead of the scene's close button.
    if (kit::NavigationController *navigation = navigationController())
        if (navigation->viewControllers().size() > 1)
            navigationItem().setLeftBarButtonItem(nullptr);
    SkinManager &skin = SkinManager::defaultManager();
    QWidget *root = view();
    auto *grid = new kit::FrozenGridView(root->rect(), root);
    kit::view::setAccessibilityIdentifier(grid, QStringLiteral("diGrid.view"));
    grid->setDataSource(static_cast<kit::FrozenGridViewDataSource *>(this));
    grid->setGridDelegate(static_cast<kit::FrozenGridViewDelegate *>(this));
    // The skin's heights are fractional while the grid takes whole numbers, so they are rounded,
    // not cut: 43.6 gives 44.
    grid->setRowHeight(int(std::lround(skin.dimensions().gridRowViewHeight())));
    grid->setHeaderHeight(int(std::lround(skin.dimensions().gridHeaderViewHeight())));
    grid->setFooterHeight(0);
    grid->setAllowsSelection(false);
    kit::view::setAutoresizingMask(grid, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(root, grid);
    m_gridView = grid;
    kit::view::setBackgroundColor(root, skin.colors().containerBackgroundColor());
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The first fill waits a moment after loading. The closure holds the controller weakly, so a
    // screen closed within the delay is neither kept alive nor reloaded. The glyph update inside
    // does nothing as long as no filter button exists.
    platform::dispatch::Queue::main()->after(FirstReloadDelayMilliseconds, [weak] {
        if (auto self = std::static_pointer_cast<DIGridViewController>(weak.lock())) {
            self->filterButtonFix(false);
            self->reload();
        }
    });
}

// A new width (a rotation, a resized window) measures the columns again; a pass at the same
// width changes nothing.
void DIGridViewController::viewDidLayoutSubviews()
{
    TabContainerViewController::viewDidLayoutSubviews();
    if (view()->width() == m_laidOutWidth)
        return;
    // Recorded before reload(), so a further layout pass at this width returns early. A change of
    // height alone never gets here; the grid follows it through its autoresizing mask.
    m_laidOutWidth = view()->width();
    if (m_gridView)
        m_gridView->setGeometry(view()->rect());
    reload();
}

void DIGridViewController::viewWillAppear(bool animated)
{
    TabContainerViewController::viewWillAppear(animated);
    // The activity log stands at the root of its own presented stack: it brings a button that
    // closes it and one that asks for the history again. A raw data view keeps its back button.
    if (m_dataItem || !title().isNull())
        return;
    kit::NavigationItem &item = navigationItem();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::NavigationController *navigation = navigationController();
    const bool atRoot = !navigation || navigation->viewControllers().size() <= 1;
    // Done appears only where there is no back button to use: at the root of a presented stack.
    // The test for an existing item keeps repeated appearances, or an item set elsewhere, from
    // being overwritten.
    if (atRoot && presentingViewController() && !item.leftBarButtonItem())
        item.setLeftBarButtonItem(kit::BarButtonItem::withTitle(QStringLiteral("Done"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &) {
            if (auto self = std::static_pointer_cast<DIGridViewController>(weak.lock()))
                self->done();
        }));
    // The right-hand items are built once. On later appearances the existing button stays, and
    // with it the glyph that filterButtonFix() last set.
    if (!item.rightBarButtonItem()) {
        kit::Ref<kit::BarButtonItem> refresh =
            kit::BarButtonItem::withTitle(QStringLiteral("Refresh"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &) {
                if (auto self = std::static_pointer_cast<DIGridViewController>(weak.lock()))
                    self->refreshData();
            });
        // The filter's glyph: 35 points of the symbol font in the bar's button colour.
        SkinManager &skin = SkinManager::defaultManager();
        auto *glyph = new kit::Button;
        glyph->setFixedSize(35, 35);
        // If the symbol font can't be made at this size, the button keeps its default font.
        if (const auto font = SkinFonts::fontWithName(skin.fonts().ZLSymbols().fontName(), 35.0))
            glyph->setFont(*font);
        QPalette palette = glyph->palette();
        palette.setColor(QPalette::ButtonText, skin.colors().navigationBarButtonColor());
        glyph->setPalette(palette);
        // Equal and opposite insets move the glyph 11 points to the right without narrowing the
        // title area: the left edge goes in by 11 and the right edge out by 11.
        glyph->setTitleEdgeInsets(QMargins(11, 0, -11, 0));
        // The glyph is also the connection's context object, so the connection ends with the
        // button.
        QObject::connect(glyph, &QPushButton::clicked, glyph, [weak] {
            if (auto self = std::static_pointer_cast<DIGridViewController>(weak.lock()))
                self->showDataFilterPopUp();
        });
        m_filterButton = kit::BarButtonItem::withCustomView(glyph);
        m_filterButton->setAccessibilityIdentifier(QStringLiteral("diGrid.filter"));
        // The button may be created when a filter is already set, so its first glyph is taken from
        // the filter and not assumed empty.
        filterButtonFix(filterDict().has_value());
        item.setRightBarButtonItems({refresh, m_filterButton});
    }
}

void DIGridViewController::viewDidAppear(bool animated)
{
    TabContainerViewController::viewDidAppear(animated);
    // The raw data view comes with its data item and the title " "; the activity log has
    // neither and asks again on every appearance until it has its history.
    if (!m_dataItem && title().isNull()) {
        // showDataFilterPopUp() refuses to open while this identifier is null, so setting it is
        // what makes the filter available for the log.
        m_showDataFilterForColumnID = QStringLiteral("C2");
        loadFromServer();
    }
}

void DIGridViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // Measures with the width the view has at this moment. If a layout pass then brings a
    // different width, viewDidLayoutSubviews() measures again.
    reload();
}

// --- The history ---

void DIGridViewController::loadFromServer()
{
    // The flag is up from before the wait screen is presented until the reply or a cancel, so a
    // tap on Refresh or a new appearance in between doesn't start a second request.
    if (m_historyInFlight)
        return;
    m_historyInFlight = true;
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Without a wait screen the request goes out at once. With one it goes out only after the
    // presentation has finished, so that even a very quick reply finds a presented screen to
    // dismiss.
    if (!wait) {
        getHistoryFromServer();
        return;
    }
    wait->setIsCancelable(true);
    // Cancel ends this request only: other screens' loads go on, and the user's own cancel
    // needs no alert.
    wait->setCancelActionClosure([weak] {
        if (auto self = std::static_pointer_cast<DIGridViewController>(weak.lock()))
            self->cancelHistory();
    });
    wait->presentFrom(this, true, [weak] {
        if (auto self = std::static_pointer_cast<DIGridViewController>(weak.lock()))
            self->getHistoryFromServer();
    });
}

void DIGridViewController::cancelHistory()
{
    // Moving the generation on makes the outstanding reply stale. If request 4 is running, cancel
    // makes the number 5, and reply 4 is dropped when it arrives; a new request then takes 6.
    ++m_historyGeneration;
    m_historyInFlight = false;
    dismissWaitScreen({});
}

void DIGridViewController::getHistoryFromServer()
{
    // The user can cancel while the wait screen is still being presented. The presentation's
    // completion then arrives here with the flag down, and nothing is sent.
    if (!m_historyInFlight)
        return;
    const quint64 generation = ++m_historyGeneration;
    ++m_historyRequests;
    // The completion keeps the grid until it has run.
    auto self = std::static_pointer_cast<DIGridViewController>(shared_from_this());
    // A sender that has been set takes the place of the server call. It gets the same body, and
    // its answer goes through the same historyReplied() with the same generation check.
    if (m_historySender) {
        m_historySender(historyRequestBody(QDateTime::currentDateTime()),
                        [self, generation](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                            self->historyReplied(generation, reply, error);
                        });
        return;
    }
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::WriteBackHistory, historyRequestBody(QDateTime::currentDateTime()),
        [self, generation](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                           const platform::Error &error) { self->historyReplied(generation, reply, error); });
}

// Runs the follow-up once the wait screen is gone, or immediately if none is being presented, so
// callers needn't know whether one was shown. An empty follow-up is allowed.
void DIGridViewController::dismissWaitScreen(std::function<void()> then)
{
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    if (!wait || !wait->presentingViewController()) {
        if (then)
            then();
        return;
    }
    wait->dismiss(true, std::move(then));
}

void DIGridViewController::historyReplied(quint64 generation, const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    // Both tests are needed: the generation rejects the reply of an earlier request, and the flag
    // rejects a second reply to the current one.
    if (generation != m_historyGeneration || !m_historyInFlight)
        return;
    m_historyInFlight = false;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Builds the alert as a follow-up for dismissWaitScreen(), so it is raised after the wait
    // screen has left and not on top of it. The texts are captured by value because the closure
    // runs after this method has returned.
    auto alert = [weak](const QString &title, const QString &message) {
        return [weak, title, message] {
            if (auto self = std::static_pointer_cast<DIGridViewController>(weak.lock()))
                self->showAlert(title, message);
        };
    };
    // Must come before the general error test: a cancelled request also arrives as an error and
    // would otherwise raise an alert.
    if (ServerManager::isCancelled(error)) {
        // Stopped on purpose: the wait ends without a word.
        dismissWaitScreen({});
        return;
    }
    if (error || !reply) {
        dismissWaitScreen(alert(QString(), error ? error.localizedDescription() : QStringLiteral("Error receiving data,\nPlease try again.")));
        return;
    }
    const QJsonValue status = reply->value(QStringLiteral("Status"));
    // The status has to be a JSON number. A missing status, or one sent as a string, counts as a
    // failure just like an unsuccessful code.
    if (!status.isDouble() || !ServerManager::isStatusSuccess(qint64(status.toDouble()))) {
        const QJsonValue message = reply->value(QStringLiteral("Msg"));
        dismissWaitScreen(alert(QStringLiteral("Fail"), message.isString() && !message.toString().isEmpty()
                                                            ? message.toString()
                                                            : QStringLiteral("Error receiving data,\nPlease try again.")));
        return;
    }
    // The reply isn't shown directly. It is stored under the history's identifier and then looked
    // up again as a data item, so the grid reads the log the same way as any other data.
    ZLCoreDataImport::saveData(*reply, HistoryDataItemID, [weak, alert](bool saved) {
        auto self = std::static_pointer_cast<DIGridViewController>(weak.lock());
        if (!self)
            return;
        // A failed save, no current application and no stored history all end as a null item, and
        // so in the same alert.
        const Ref<ZLApplication> application = saved ? ZLCoreData::currentApplication() : nullptr;
        const Ref<ZLDataItem> history = application ? application->dataItemWithID(HistoryDataItemID) : nullptr;
        if (!history) {
            self->dismissWaitScreen(alert(QStringLiteral("Activity log"), QStringLiteral("Activity log is not availible, please try again")));
            return;
        }
        // From here on viewDidAppear() no longer asks by itself, since it only loads while there
        // is no data item; Refresh is then the way to fetch again.
        self->m_dataItem = history;
        self->m_showDataFilterForColumnID = QStringLiteral("C2");
        // The grid is refilled only after the wait screen has gone, and the controller is looked
        // up again because it may have been released during the dismissal.
        self->dismissWaitScreen([weak] {
            if (auto again = std::static_pointer_cast<DIGridViewController>(weak.lock()))
                again->fullReload();
        });
    });
}

void DIGridViewController::refreshData()
{
    // The rows on screen stay until a new history has been stored; a failed or cancelled refresh
    // leaves them as they were.
    loadFromServer();
}

void DIGridViewController::done()
{
    dismiss(true);
}

// --- Rows and widths ---

void DIGridViewController::fullReload()
{
    // A selection made on the previous rows must not carry over to new ones. This method also
    // reads the rows afresh, which reload() doesn't do once it has a list, so a changed data item
    // needs this method.
    setFilterDict(std::nullopt);
    m_dataRows = m_dataItem ? m_dataItem->rowsArray() : Rows();
    filterButtonFix(false);
    reload();
}

void DIGridViewController::reload()
{
    // The order matters: the widths are measured from m_columns, and the grid asks for both during
    // reloadData().
    m_columns = m_dataItem ? m_dataItem->columnsArray() : QList<Ref<ZLDIColumn>>();
    m_columnWidthArray = getTableColumnsWidthArray();
    // An unset list means the rows haven't been read yet, while an empty one may be the result of
    // a filter that matched nothing. Testing for emptiness here would bring all rows back under
    // such a filter.
    if (!m_dataRows)
        m_dataRows = m_dataItem ? m_dataItem->rowsArray() : Rows();
    if (m_gridView)
        m_gridView->reloadData();
    updateNoDataLabel();
}

// Measures each column by the wider of its name and its widest value, then adds the margin: a
// second column with a name of 60 and a value of 90 gets 90 + CellMargin. It also sums the widths
// into m_tableWidth, which widthForColumnAtIndexPath() uses to share out spare room.
QList<double> DIGridViewController::getTableColumnsWidthArray()
{
    m_tableWidth = 0;
    QList<double> widths;
    const QFontMetricsF metrics(SkinManager::defaultManager().fonts().gridText().value_or(QFont()));
    // Before the view is loaded a width of 320 stands in for it, and a loaded view of zero width
    // still gives a box of 1 to wrap in.
    const int boxWidth = isViewLoaded() ? std::max(1, view()->width()) : 320;
    const QRectF box(0, 0, boxWidth, FLT_MAX);
    for (int i = 0; i < m_columns.size(); ++i) {
        const ZLDIColumn *column = m_columns[i].get();
        // A value of any length measures inside the view's width: its first lines are enough.
        const QString value = column ? column->columnWidestValue().left(4096) : QString();
        const QString name = column ? column->name() : QString();
        // A text without a break is measured no wider than the box it wraps in.
        const double valueWidth = value.isEmpty() ? 0 : std::min<double>(boxWidth, metrics.boundingRect(box, Qt::TextWordWrap, value).width());
        const double nameWidth = name.isEmpty() ? 0 : std::min<double>(boxWidth, metrics.boundingRect(box, Qt::TextWordWrap, name).width());
        double width = nameWidth + (i == 0 ? FirstColumnAllowance : 0);
        if (valueWidth > nameWidth)
            width = valueWidth;
        // Every column adds an entry, even a null one, which gets just its allowance and margin.
        // This keeps the widths at the same indexes as m_columns.
        widths.append(width + CellMargin);
        m_tableWidth += width + CellMargin;
    }
    return widths;
}

void DIGridViewController::filterButtonFix(bool full)
{
    // Without a filter button, as in the raw data view, the pointer is null and the call has no
    // effect, so callers needn't check.
    auto *glyph = m_filterButton ? dynamic_cast<kit::Button *>(m_filterButton->customView()) : nullptr;
    if (!glyph)
        return;
    const ZLSymbolsFont &symbols = SkinManager::defaultManager().fonts().ZLSymbols();
    glyph->setTitle(full ? symbols.filterFull() : symbols.filterEmpty());
}

void DIGridViewController::showDataFilterPopUp()
{
    if (m_showDataFilterForColumnID.isNull() || m_columns.isEmpty() || !m_dataItem)
        return;
    const QString board = QStringLiteral("Main");
    const QString container = QStringLiteral("FilterNavID");
    // The scene is looked for first, so an absent one ends in a logged warning instead of an
    // attempt to instantiate it.
    if (!kit::Storyboard::hasScene(board, container)) {
        ZLOG_WARNING(QStringLiteral("the filter list is not available"));
        return;
    }
    const kit::Ref<kit::ViewController> list = kit::Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(container);
    auto *navigation = dynamic_cast<kit::NavigationController *>(list.get());
    if (!navigation || navigation->viewControllers().empty())
        return;
    kit::ViewController *first = navigation->viewControllers().front().get();
    // The list is reached through the interface it implements. A navigation stack whose first
    // controller doesn't implement it can't take the hand-off, and nothing is presented.
    auto *filter = dynamic_cast<ZLFilterDestination *>(first);
    if (!filter)
        return;
    list->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController *popover = list->popoverPresentationController()) {
        if (m_filterButton) {
            popover->setBarButtonItem(m_filterButton);
            popover->setSourceView(m_filterButton->customView());
        }
        popover->setBackgroundColor(Qt::white);
        popover->setPermittedArrowDirections(kit::PopoverArrowDirectionUp);
        if (auto *delegate = dynamic_cast<kit::PopoverPresentationControllerDelegate *>(first))
            popover->setPopoverDelegate(delegate);
    }
    // The delegate and the values are handed over before presenting, so the list already has them
    // when it appears. The delegate is passed as a weak pointer to this controller.
    filter->setFilterDelegate(weak_from_this());
    filter->setFilterHandOff(filterHandOff());
    present(list, true);
}

// Collects what the filter list offers. A column whose values are "Open" three times and "Closed"
// twice gives its key the two values, and its identifier the counts 3 and 2. Columns without an
// identifier or without counted values are left out. The counts come from the whole data item, so
// values hidden by the current filter can still be chosen.
ZLFilterHandOff DIGridViewController::filterHandOff() const
{
    ZLFilterHandOff handOff;
    if (!m_dataItem)
        return handOff;
    for (const Ref<ZLDIColumn> &column : m_dataItem->columnsArray()) {
        if (!column || column->columnID().isEmpty())
            continue;
        const std::optional<QHash<QString, int>> counts = m_dataItem->countsForDistinctValuesInColumnID(column->columnID());
        if (!counts || counts->isEmpty())
            continue;
        const FilterKeyRef key = FilterKey::initWithName(column->name(), column->columnID(), column->dataType(), false, QStringLiteral(""));
        handOff.tabFilterValues.insert(key, counts->keys());
        handOff.dataItemCountsDict.insert(column->columnID(), *counts);
    }
    // The current selection goes along so that the list can start from it.
    if (filterDict())
        handOff.tabSelectedFilterValues = *filterDict();
    return handOff;
}

void DIGridViewController::ZLFilterViewController(::ZLFilterViewController *, const std::optional<QHash<QString, QStringList>> &,
                                                  const std::optional<ZLFilterHandOff::Values> &tabDict)
{
    // No dictionary and an empty one both mean no filter. Storing them as nullopt keeps the glyph,
    // the stored filter and the rows in agreement.
    const bool filtered = tabDict && !tabDict->isEmpty();
    setFilterDict(filtered ? std::optional<FilterDict>(*tabDict) : std::nullopt);
    filterButtonFix(filtered);
    const Rows all = m_dataItem ? m_dataItem->rowsArray() : Rows();
    // Filtering starts from all the rows, not from those on screen, so a new selection replaces
    // the previous one instead of narrowing it further.
    m_dataRows = filtered && m_dataItem ? m_dataItem->filterRows(all, *tabDict) : all;
    reload();
}

void DIGridViewController::updateNoDataLabel()
{
    if (!m_gridView)
        return;
    // Rows that haven't been read count as none, so the label also shows before any history has
    // arrived.
    if (m_dataRows && !m_dataRows->isEmpty())
        removeNoDataLabel();
    else
        showNoDataLabelWithFrame(m_gridView->geometry());
}

void DIGridViewController::showNoDataLabelWithFrame(const QRect &frame)
{
    // Called on every reload without rows, so the old label goes first. Otherwise labels would
    // pile up, and a new width would leave one at the old frame.
    removeNoDataLabel();
    SkinManager &skin = SkinManager::defaultManager();
    auto *label = new QLabel(QStringLiteral("No data available"), view());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(frame);
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        label->setFont(*font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
    label->setPalette(palette);
    // The label lies over the grid, so it lets mouse events through to what is beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("diGrid.noData"));
    label->show();
    label->raise();
    m_noDataLabel = label;
}

void DIGridViewController::removeNoDataLabel()
{
    // Deleting a null pointer does nothing, so this may be called when no label is shown.
    delete m_noDataLabel;
}

// --- Grid answers ---

int DIGridViewController::numberOfSectionsInGridView(kit::FrozenGridView *)
{
    return 1;
}

double DIGridViewController::widthForSection(kit::FrozenGridView *grid, int)
{
    return grid ? grid->width() : 0;
}

int DIGridViewController::numberOfRowsInGridView(kit::FrozenGridView *)
{
    // An empty grid keeps one placeholder row under its headers.
    return m_dataRows && !m_dataRows->isEmpty() ? int(m_dataRows->size()) : 1;
}

int DIGridViewController::numberOfColumnsInSection(kit::FrozenGridView *, int)
{
    return int(m_columns.size());
}

// Spreads room left over in the grid evenly over the columns. With measured widths of 100 and 200
// in a grid 400 wide, the spare 100 adds 50 to each, giving 150 and 250. In a grid no wider than
// the table, the measured widths stand.
double DIGridViewController::widthForColumnAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    if (indexPath.column < 0 || indexPath.column >= m_columnWidthArray.size())
        return 0;
    const double base = float(m_columnWidthArray[indexPath.column]);
    const double frame = grid ? grid->width() : 0;
    if (frame > m_tableWidth && !m_columnWidthArray.isEmpty())
        return base + (frame - m_tableWidth) / m_columnWidthArray.size();
    return base;
}

kit::FrozenGridViewCell *DIGridViewController::cellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    // This also answers the placeholder row of an empty grid: row 0 is already past the end of an
    // empty list, so it gets no cell.
    if (!grid || !m_dataRows || indexPath.row < 0 || indexPath.row >= m_dataRows->size() || indexPath.column < 0
        || indexPath.column >= m_columns.size())
        return nullptr;
    const QString identifier = OLGridCell::reuseIdentifierForSection(indexPath.section);
    auto *cell = dynamic_cast<OLGridCell *>(grid->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new OLGridCell(identifier);
        cell->setCellType(OLGridCell::GridType);
    }
    // Recycled cells bring their earlier state with them, so what can differ is set on every use;
    // the cell type is the same for all and is set only at creation.
    cell->setFrozen(false);
    const Ref<ZLDIRow> &row = (*m_dataRows)[indexPath.row];
    const ZLDIColumn *column = m_columns[indexPath.column].get();
    CellViewModelRef model = CellViewModel::create();
    // The row's own cell: rows that share a row identifier keep their own values.
    model->setDiCell(row && column ? row->DIcellForDIcolumnID(column->columnID()) : nullptr);
    model->setDiRow(row);
    // No column: every value is drawn as plain text, and nothing is added to the store for it.
    model->setRightPadding(indexPath.column == 0 ? 10.0 : 2.0);
    const QColor background = SkinManager::defaultManager().colors().cellBackgroundColor();
    // The colours have to be in place before drawCell(), which is the last step for new and
    // recycled cells alike.
    cell->setNormalBackgroundColor(background);
    cell->setPlainBackgroundColor(background);
    cell->drawCell(model);
    return cell;
}

kit::FrozenGridViewCell *DIGridViewController::headerCellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath)
{
    // Both lists are checked because both are indexed below.
    if (!grid || indexPath.column < 0 || indexPath.column >= m_columns.size() || indexPath.column >= m_columnWidthArray.size())
        return nullptr;
    // The column is part of the identifier, as in "Header2" for column 2, so a recycled header is
    // offered only to the column it was made for.
    const QString identifier = QStringLiteral("Header%1").arg(indexPath.column);
    if (auto *reused = grid->dequeueReusableCellWithIdentifier(identifier))
        return reused;
    const double width = widthForColumnAtIndexPath(grid, indexPath);
    // The header gets two widths: its frame uses the one with spare room added, while the measured
    // one is passed separately.
    auto *header = new ZLHeaderCell(identifier, QRect(0, 0, int(std::lround(width)), grid->headerHeight()),
                                    m_columnWidthArray[indexPath.column], false);
    if (kit::Label *label = header->textLabel()) {
        if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().gridText())
            label->setFont(*font);
        label->setText(m_columns[indexPath.column] ? m_columns[indexPath.column]->name() : QString());
    }
    return header;
}
