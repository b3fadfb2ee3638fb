/*
 * Lets the user pick from rows that a server search delivers. The search key presents a wait
 * screen, sends the parameter's stored request with the typed text put in, imports the reply as a
 * data item and fills the table from it. Choices are kept by table row, as flags in m_chosen and
 * in order of choice in m_selectedIndexes; m_rowPositions turns them back into the parameter's own
 * positions when the picker ends. setDataItem rebuilds these lists and clears the choice, so a
 * stored choice must be applied after it. A message bar slides in and alternates two texts on a
 * timer.
 */
#include "pickers/SearchPickerViewController.h"

#include "pickers/PickerTableHeaderView.h"

#include "import/ZLCoreDataImport.h"
#include "server/ServerManager.h"
#include "ui/SearchTableViewCell.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLSearchSource.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLBlockTimer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

constexpr double kSearchNoHeaderHeight = 0.01;
// The one error code for which requestDataItemForSearchText closes the wait screen without an
// alert.
constexpr int kSearchCancelledCode = -999;

int searchRowHeight()
{
    return int(SkinManager::defaultManager().dimensions().standardRowHeight());
}

// The search source of either parameterized-list kind, action tested first.
Ref<ZLSearchSource> searchSourceOf(const Ref<ZLParameter> &parameter)
{
    if (const auto action = ref_cast<ZLActionParameterizedParameter>(parameter))
        return action->searchSource();
    if (const auto report = ref_cast<ZLReportParameterizedParameter>(parameter))
        return report->searchSource();
    return {};
}

} // namespace

SearchPickerViewController::SearchPickerViewController() = default;

SearchPickerViewController::~SearchPickerViewController()
{
    // The timer is removed here and not left to fire: its closure could no longer lock a picker
    // that is being destroyed.
    stopMessageBarAnimation();
    // No parameter search outlives its picker.
    ServerManager::defaultManager().cancelParametersSearchTask();
}

kit::Ref<kit::NavigationController> SearchPickerViewController::createFormNib()
{
    return PickerBaseViewController::createFormNib(PickerViewType::search);
}

// --- Outlets ---

void SearchPickerViewController::setResultTableView(kit::TableView *table)
{
    m_resultTableView = table;
    if (!table)
        return;
    table->setEstimatedRowHeight(searchRowHeight());
    table->setRowHeight(kit::TableView::AutomaticDimension);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    // The mode may have been set before there was a table, so it is applied here as well;
    // setIsSingleSelect covers the other order.
    table->setAllowsMultipleSelection(!m_isSingleSelect);
    // The rows of the picker's interface file: loading it awakes them in the skin's look.
    table->registerNib(SearchTableViewCell::NibName, SearchTableViewCell::CellIdentifier);
}

void SearchPickerViewController::setSearchBar(kit::SearchBar *bar)
{
    m_searchBar = bar;
    if (!bar)
        return;
    bar->setShowsCancelButton(false);
    bar->setDelegate(static_cast<kit::SearchBarDelegate *>(this));
}

void SearchPickerViewController::setBarLabel(QLabel *label)
{
    m_barLabel = label;
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    // Its flip between the two messages is seen in depth.
    kit::view::setPerspective(label, BarLabelPerspective);
}

void SearchPickerViewController::setBarCloseLabel(QLabel *label)
{
    m_barCloseLabel = label;
    if (!label)
        return;
    // Without the symbol font the label keeps the font it has, and the mark's text is set either
    // way.
    if (const std::optional<QFont> font = SkinFonts::fontWithName(ZLSymbolsFont::kFontName, CloseMarkPointSize))
        label->setFont(*font);
    label->setText(SkinManager::defaultManager().fonts().ZLSymbols().closeX());
}

// --- State ---

ZLActivityIndicatorViewController *SearchPickerViewController::indicationViewController()
{
    // Made on first use and then kept for later searches. It can still be null when the storyboard
    // yields none, so callers test the result. To ask without creating one, call
    // hasIndicationViewController first.
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController) {
            // Holds nothing of the picker: the wait screen may outlive it in a presentation.
            m_indicationViewController->setCancelActionClosure([] { ServerManager::defaultManager().cancelParametersSearchTask(); });
            m_indicationViewController->setIsCancelable(true);
        }
    }
    return m_indicationViewController.get();
}

void SearchPickerViewController::setDynamicMsg(const QString &message)
{
    m_dynamicMsg = message;
    // m_barTop doubles as the sign that the scene has been built. Before that the message is only
    // remembered: the parameter is not written, the show and hide calls find no bar to move, and
    // viewDidLoad shows the message later.
    const bool loaded = bool(m_barTop);
    if (loaded)
        if (const Ref<ZLParameter> parameter = dataSourceParameter())
            parameter->setAlertMsg(message);
    if (!message.isEmpty())
        showBarMessage(message, loaded);
    else
        hideMessagesBarAnimated(loaded);
}

void SearchPickerViewController::setIsSingleSelect(bool single)
{
    m_isSingleSelect = single;
    if (m_resultTableView)
        m_resultTableView->setAllowsMultipleSelection(!single);
}

void SearchPickerViewController::setDataItem(const Ref<ZLDataItemSL> &item)
{
    // Replaces the rows and forgets the choice; a null item empties the table. m_resultValues,
    // m_rowPositions and m_chosen must end up equally long, because the same row number indexes
    // all three.
    m_dataItem = item;
    m_resultValues.clear();
    m_rowPositions.clear();
    m_selectedIndexes.clear();
    if (item) {
        const QList<Ref<ZLDIRow>> rows = item->rowsArray();
        m_resultValues.reserve(rows.size());
        m_rowPositions.reserve(size_t(rows.size()));
        // Positions count the choice rows as the parameter does; a row without a name gets no
        // table row but keeps its place.
        qint64 position = 0;
        for (const Ref<ZLDIRow> &row : rows) {
            const Ref<ZLDIRowSL> choice = ref_cast<ZLDIRowSL>(row);
            if (!choice)
                continue;
            const QString name = choice->itemName();
            if (!name.isNull()) {
                m_resultValues.append(name);
                // For the choice rows "A", one without a name, and "B", the table gets "A" and "B"
                // while m_rowPositions gets 0 and 2. The positions only ever grow, which the
                // binary search in dataSourceParameterDidSet depends on.
                m_rowPositions.push_back(position);
            }
            ++position;
        }
    }
    // The flags are resized before the reload: cellForRowAtIndexPath checks a row against
    // m_resultValues alone and then reads m_chosen.
    m_chosen.assign(size_t(m_resultValues.size()), 0);
    if (m_resultTableView)
        m_resultTableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
}

void SearchPickerViewController::setSelectedIndexes(const QList<qint64> &indexes)
{
    // Replaces the choice with the given table rows, not parameter positions. Duplicates and rows
    // out of range are dropped by chooseRow, and the table itself is not refreshed here.
    m_selectedIndexes.clear();
    std::fill(m_chosen.begin(), m_chosen.end(), 0);
    // Clamping comes before the narrowing to int, which could turn a huge index into a valid row:
    // 4294967296 would become 0. Clamped, it equals the row count, which chooseRow rejects, as it
    // does -1.
    for (qint64 index : indexes)
        chooseRow(int(std::clamp<qint64>(index, -1, qint64(m_chosen.size()))), true);
}

void SearchPickerViewController::chooseRow(int row, bool chosen)
{
    // Keeps the flags and the list in step: a row is in m_selectedIndexes exactly once when its
    // flag is 1, and absent when it is 0. That is why removing one occurrence is enough below.
    if (row < 0 || row >= int(m_chosen.size()))
        return;
    if (chosen) {
        if (m_chosen[size_t(row)])
            return;
        m_chosen[size_t(row)] = 1;
        m_selectedIndexes.append(row);
        return;
    }
    if (!m_chosen[size_t(row)])
        return;
    m_chosen[size_t(row)] = 0;
    m_selectedIndexes.removeOne(qint64(row));
}

QList<qint64> SearchPickerViewController::selectedRowPositions() const
{
    // The result follows the order of choosing, not the order of the table. With m_rowPositions 0,
    // 2, 3 and rows chosen as 2 then 0, it is 3, 0.
    QList<qint64> positions;
    positions.reserve(m_selectedIndexes.size());
    for (qint64 index : m_selectedIndexes)
        if (index >= 0 && index < qint64(m_rowPositions.size()))
            positions.append(m_rowPositions[size_t(index)]);
    return positions;
}

bool SearchPickerViewController::isMessageBarShown() const
{
    // The constant changes before the slide starts, so this is already true while the bar moves in
    // and already false while it moves out.
    return m_barTop && m_barTop->constant() == 0;
}

// --- Picker ---

void SearchPickerViewController::dataSourceParameterDidSet()
{
    // Takes over the parameter's message, list, choice and search text. A parameter of neither
    // parameterized kind contributes only its message and its selection mode.
    const Ref<ZLParameter> parameter = dataSourceParameter();
    if (!parameter)
        return;
    setDynamicMsg(parameter->alertMsg());
    // A single choice finishes by itself shortly after the tap, so no button is needed to confirm
    // it.
    if (!parameter->isMultiSelect())
        navigationItem().setRightBarButtonItem(nullptr);
    const Ref<ZLActionParameterizedParameter> action = ref_cast<ZLActionParameterizedParameter>(parameter);
    Ref<ZLReportParameterizedParameter> report;
    if (!action)
        report = ref_cast<ZLReportParameterizedParameter>(parameter);
    if (!action && !report)
        return;
    Ref<ZLDataItemSL> item;
    QList<qint64> stored;
    if (action) {
        item = ref_cast<ZLDataItemSL>(action->parameterizedDataItem());
        stored = action->selectedRowsIndexesArray();
    } else {
        item = ref_cast<ZLDataItemSL>(report->parameterizedDataItem());
        stored = report->selectedRowsIndexesArray();
    }
    setDataItem(item);
    // The parameter counts every row of its list; the table shows the named ones.
    QList<qint64> indexes;
    for (qint64 position : stored) {
        // Translates a stored position into a table row, and drops one whose row has no name. With
        // m_rowPositions 0 and 2, the stored 2 becomes row 1, while the stored 1 lands on the
        // entry 2, does not match and is skipped.
        const auto found = std::lower_bound(m_rowPositions.begin(), m_rowPositions.end(), position);
        if (found != m_rowPositions.end() && *found == position)
            indexes.append(qint64(found - m_rowPositions.begin()));
    }
    setSelectedIndexes(indexes);
    const Ref<ZLSearchSource> source = searchSourceOf(parameter);
    m_searchString = source ? source->parameterValue() : QString();
    // A missing source or value gives a null string; the rest of the picker works with an empty
    // one instead.
    if (m_searchString.isNull())
        m_searchString = QStringLiteral("");
}

void SearchPickerViewController::didEndSelecting()
{
    const Ref<ZLParameter> parameter = dataSourceParameter();
    // m_searchString is the text of the last search that was imported, or else the one read from
    // the parameter. Text typed but not searched for is not stored.
    if (const Ref<ZLSearchSource> source = searchSourceOf(parameter))
        source->setParameterValue(m_searchString);
    if (auto receiver = delegate())
        receiver->pickerViewControllerDidSelectResultArrayWithDataItem(this, selectedRowPositions(), m_dataItem,
                                                                     PickerCallbackObject(parameter));
}

void SearchPickerViewController::didCancel()
{
    // Leaving without a choice clears the alert text only if the parameter has no data item; one
    // that has a list keeps the message along with it.
    const Ref<ZLParameter> parameter = dataSourceParameter();
    bool stored = true;
    if (const auto action = ref_cast<ZLActionParameterizedParameter>(parameter))
        stored = bool(action->parameterizedDataItem());
    else if (const auto report = ref_cast<ZLReportParameterizedParameter>(parameter))
        stored = bool(report->parameterizedDataItem());
    // The flag can only be false after one of the casts has succeeded, so the parameter is not
    // null here.
    if (!stored)
        parameter->setAlertMsg(QStringLiteral(""));
}

// --- Request ---

std::optional<QJsonObject> SearchPickerViewController::requestDictForSearchText(const QString &text) const
{
    // Builds the search request from a copy of the parameter's stored one, with the search
    // source's record replaced by the typed text. The result is nullopt when there is no stored
    // request or its "Parameters" is not an array of objects holding only strings.
    const Ref<ZLParameter> parameter = dataSourceParameter();
    if (!parameter)
        return std::nullopt;
    const QVariantMap stored = parameter->requestDict();
    if (stored.isEmpty())
        return std::nullopt;
    QJsonObject body = QJsonObject::fromVariantMap(stored);
    const Ref<ZLSearchSource> source = searchSourceOf(parameter);
    QString name = source ? source->parameterName() : QString();
    if (name.isNull())
        name = QStringLiteral("");
    const QJsonValue records = body.value(QLatin1String("Parameters"));
    if (!records.isArray())
        return std::nullopt;
    QJsonArray kept;
    for (const QJsonValue &record : records.toArray()) {
        // One malformed record refuses the whole request; it is not skipped, so a search never
        // goes out with part of its parameters missing.
        if (!record.isObject())
            return std::nullopt;
        const QJsonObject fields = record.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (!it.value().isString())
                return std::nullopt;
        const QJsonValue recordName = fields.value(QLatin1String("ParameterName"));
        // Case matters: "customer" leaves a record named "Customer" in place.
        if (recordName.isString() && recordName.toString() != name)
            kept.append(fields);
    }
    // The new record goes last, whatever place the old one had. Searching "Smith" for the source
    // "Customer" in the records "Customer", "Region" gives "Region", then "Customer" with "Smith"
    // as both value and label.
    kept.append(QJsonObject{{QStringLiteral("ParameterName"), name},
                            {QStringLiteral("ValueID"), text},
                            {QStringLiteral("ValueLabel"), text}});
    body.insert(QStringLiteral("Parameters"), kept);
    return body;
}

void SearchPickerViewController::requestDataItemForSearchText(const QString &text)
{
    const std::optional<QJsonObject> body = requestDictForSearchText(text);
    if (!body) {
        // The wait screen is normally up by now, so it has to be closed even though nothing was
        // sent.
        dismissIndication({});
        return;
    }
    // The reply may come after the picker has gone. The closures therefore hold it weakly and lock
    // it again at each later step, since it can also go while the wait screen is closing.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::ParameterizedParameterSearch, *body,
        [weak, text](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                     const platform::Error &error) {
            auto self = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock());
            if (!self)
                return;
            if (error) {
                const bool cancelled = error.code() == kSearchCancelledCode;
                const QString message = error.localizedDescription();
                // The alert waits until the wait screen is dismissed, because the picker presents
                // both. A cancelled search still has to close the wait screen.
                self->dismissIndication([weak, cancelled, message] {
                    auto picker = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock());
                    if (picker && !cancelled)
                        picker->presentAlert(message);
                });
                return;
            }
            // The shared way out for replies that cannot be used: close the wait screen first,
            // then show the message.
            const auto alertAfterDismissal = [weak](const QString &message) {
                if (auto picker = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
                    picker->dismissIndication([weak, message] {
                        if (auto again = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
                            again->presentAlert(message);
                    });
            };
            if (!reply) {
                alertAfterDismissal(ReceiveError);
                return;
            }
            const QJsonValue statusValue = reply->value(QLatin1String("Status"));
            const double statusNumber = statusValue.toDouble(0);
            // Only a whole JSON number counts as a status: 2 and 2.0 give 2, while 2.5, the string
            // "2" and a missing value give 0.
            const qint64 status = statusValue.isDouble() && statusNumber == double(qint64(statusNumber)) ? qint64(statusNumber) : 0;
            const QJsonValue msgValue = reply->value(QLatin1String("Msg"));
            if (!ServerManager::isStatusSuccess(status)) {
                alertAfterDismissal(msgValue.isString() ? msgValue.toString() : ReceiveError);
                return;
            }
            ZLActivityIndicatorViewController *indicator = self->indicationViewController();
            if (indicator) {
                // The reply has arrived, and the screen's cancel action only cancels the search
                // task, so it is switched off for the import.
                indicator->setIsCancelable(false);
                indicator->setProgress(0, false);
            }
            const QJsonValue dataValue = reply->value(QLatin1String("Data"));
            const QJsonObject data = dataValue.isObject() ? dataValue.toObject() : QJsonObject();
            // Status 2 is a success that carries a message for the bar, with ReceiveError standing
            // in if "Msg" is no string. Other successes pass an empty text, which later hides the
            // bar.
            const QString message = status == 2 ? (msgValue.isString() ? msgValue.toString() : ReceiveError) : QStringLiteral("");
            const Ref<ZLParameter> parameter = self->dataSourceParameter();
            // The progress step keeps the picker until the import ends: the bar moves on it.
            auto strong = self;
            ZLCoreDataImport::createDataItem(
                data, parameter ? parameter->objectID() : platform::store::ObjectID(),
                [strong](float progress) {
                    // Capped at 0.99, so that the bar does not look finished before the completion
                    // step has run.
                    if (ZLActivityIndicatorViewController *wait = strong->hasIndicationViewController() ? strong->indicationViewController() : nullptr)
                        wait->setProgress(std::min(progress, 0.99f), true);
                },
                [weak, text, message](const QString &listID) {
                    auto picker = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock());
                    if (!picker)
                        return;
                    if (ZLActivityIndicatorViewController *wait = picker->indicationViewController())
                        wait->setProgress(0.99f, true);
                    // A null identifier means that the import produced no list; the rows shown so
                    // far then stay as they are.
                    if (listID.isNull()) {
                        picker->dismissIndication([weak] {
                            if (auto again = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
                                again->presentAlert(ReceiveError);
                        });
                        return;
                    }
                    // The new rows are in place before the wait screen leaves. The search text is
                    // recorded only here, after success, so that a failed search can be repeated
                    // with the same text.
                    picker->setDataItem(ref_cast<ZLDataItemSL>(ZLCoreData::dataItemByID(listID)));
                    picker->m_didUseSearch = true;
                    picker->m_searchString = text;
                    // The message is set after the dismissal, so that the bar's slide is not
                    // hidden behind the wait screen.
                    picker->dismissIndication([weak, message] {
                        if (auto again = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
                            again->setDynamicMsg(message);
                    });
                });
        });
}

void SearchPickerViewController::dismissIndication(std::function<void()> then)
{
    // Asks whether the wait screen exists before fetching it, since the getter would otherwise
    // create one just to close it.
    ZLActivityIndicatorViewController *wait = hasIndicationViewController() ? indicationViewController() : nullptr;
    if (wait && wait->presentingViewController()) {
        wait->dismiss(true, std::move(then));
        return;
    }
    // With no wait screen up the follow-up runs at once, so callers can put their next step in it
    // without checking which case applies.
    if (then)
        then();
}

void SearchPickerViewController::presentAlert(const QString &message)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString(), message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    present(alert, true);
}

// --- Search bar ---

void SearchPickerViewController::searchBarTextDidChange(kit::SearchBar *, const QString &)
{
    // Typing never searches: only the search key does.
}

void SearchPickerViewController::searchBarSearchButtonClicked(kit::SearchBar *bar)
{
    const QString text = bar ? bar->text() : QString();
    if (text.isEmpty())
        return;
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root, true);
    // The same text as the last imported search is not sent again; the table only scrolls. The
    // flag matters because m_searchString may come from the parameter, and the first search for
    // that text in this picker must still go out.
    if (m_didUseSearch && text == m_searchString) {
        if (m_resultTableView)
            m_resultTableView->setContentOffset(QPoint(0, SearchBarHeight), true);
        return;
    }
    ZLActivityIndicatorViewController *wait = indicationViewController();
    // Without a wait screen the search still runs, only with nothing shown meanwhile.
    if (!wait) {
        requestDataItemForSearchText(text);
        return;
    }
    // Set anew for each search: the controller is reused, and an earlier import has switched
    // cancelling off.
    wait->setIsCancelable(true);
    wait->setDismissesOnCancel(true);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The request is sent from the presentation's closure, so that even an early failure finds a
    // presented screen to dismiss.
    wait->presentFrom(this, true, [weak, text] {
        if (auto self = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
            self->requestDataItemForSearchText(text);
    });
}

// --- Table ---

int SearchPickerViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_resultValues.size());
}

kit::TableViewCell *SearchPickerViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    auto *cell = dynamic_cast<SearchTableViewCell *>(table->dequeueReusableCell(SearchTableViewCell::CellIdentifier, indexPath));
    const int row = indexPath.row;
    if (!cell || row < 0 || row >= int(m_resultValues.size()))
        return cell;
    if (QLabel *label = cell->valueLabel())
        label->setText(m_resultValues.at(row));
    // A reused cell may carry the mark of another row, so both branches set it explicitly. The
    // table's own selection is matched as well: it decides whether the next tap arrives as a
    // selection or a deselection.
    if (m_chosen[size_t(row)]) {
        cell->selectCellAnimated(false);
        table->selectRow(indexPath, false, kit::TableView::ScrollPosition::None);
    } else {
        cell->deSelectCellAnimated(false);
        table->deselectRow(indexPath, false);
    }
    return cell;
}

void SearchPickerViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row >= int(m_resultValues.size()))
        return;
    if (auto *cell = dynamic_cast<SearchTableViewCell *>(table->cellForRowAtIndexPath(indexPath)))
        cell->selectCellAnimated(true);
    // Tapping the row that is already chosen leaves the choice alone, but in single mode it still
    // finishes the picker. A different row first clears the old one, so that at most one stays
    // chosen.
    if (!m_chosen[size_t(row)]) {
        if (m_isSingleSelect)
            setSelectedIndexes({});
        chooseRow(row, true);
    }
    if (!m_isSingleSelect)
        return;
    // The mark shows for a moment; the table takes no more taps until the picker finishes.
    table->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    table->setAllowsSelection(false);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The picker may be closed during the delay; the weak pointer then turns the finish into
    // nothing.
    platform::dispatch::Queue::main()->after(SingleSelectFinishDelay, [weak] {
        if (auto self = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
            self->finishSelection();
    });
}

void SearchPickerViewController::didDeselectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (auto *cell = dynamic_cast<SearchTableViewCell *>(table->cellForRowAtIndexPath(indexPath)))
        cell->deSelectCellAnimated(true);
    chooseRow(indexPath.row, false);
}

int SearchPickerViewController::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return searchRowHeight();
}

double SearchPickerViewController::heightForHeaderInSection(kit::TableView *, int)
{
    // The header with its select-all button exists only for multiple choice with at least one row.
    // viewForHeaderInSection makes the same test, and the two must agree, or the table would
    // reserve space for no view.
    if (m_isSingleSelect || m_resultValues.isEmpty())
        return kSearchNoHeaderHeight;
    return searchRowHeight();
}

QWidget *SearchPickerViewController::viewForHeaderInSection(kit::TableView *, int)
{
    if (m_isSingleSelect || m_resultValues.isEmpty())
        return nullptr;
    auto *header = kit::Nib::loadFirst<PickerTableHeaderView>(PickerTableHeaderView::NibName);
    if (!header)
        return nullptr;
    if (QPushButton *button = header->selectAllButton()) {
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        // The button is also the context object, so the connection goes with the header when the
        // table discards it.
        QObject::connect(button, &QPushButton::clicked, button, [weak] {
            if (auto self = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
                self->selectAllAction();
        });
        button->setText(m_allSelected ? PickerTableHeaderView::DeselectAllTitle : PickerTableHeaderView::SelectAllTitle);
    }
    return header;
}

double SearchPickerViewController::heightForFooterInSection(kit::TableView *, int)
{
    return kSearchNoHeaderHeight;
}

void SearchPickerViewController::scrollViewWillBeginDragging(kit::ScrollView *)
{
    if (QWidget *root = viewIfLoaded())
        kit::keyboard::endEditing(root, true);
}

void SearchPickerViewController::selectAllAction()
{
    if (m_allSelected)
        deSelectAllValues();
    else
        selectAllValues();
    // The flag turns before the reload, because the reload asks for the header again, whose title
    // depends on it, and redraws the marks from m_chosen.
    m_allSelected = !m_allSelected;
    if (m_resultTableView)
        m_resultTableView->reloadData();
}

void SearchPickerViewController::selectAllValues()
{
    const qsizetype count = m_resultValues.size();
    // Any earlier order of choice is replaced by table order: for three rows the list becomes 0,
    // 1, 2 and the flags 1, 1, 1.
    m_selectedIndexes.clear();
    m_selectedIndexes.reserve(count);
    for (qsizetype row = 0; row < count; ++row)
        m_selectedIndexes.append(qint64(row));
    m_chosen.assign(size_t(count), 1);
}

void SearchPickerViewController::deSelectAllValues()
{
    m_selectedIndexes.clear();
    std::fill(m_chosen.begin(), m_chosen.end(), 0);
}

// --- Message bar ---

void SearchPickerViewController::closeBarView()
{
    hideMessagesBarAnimated(true);
}

void SearchPickerViewController::showBarMessage(const QString &message, bool animated)
{
    const double duration = animated ? BarSlideDuration : 0;
    if (!m_barTop)
        return;
    // The text changes even when the bar is already out; only the slide and the start of the
    // alternation are skipped then.
    if (m_barLabel)
        m_barLabel->setText(message);
    if (m_barTop->constant() >= 0)
        return;
    // Setting the constant does not move anything by itself. The layout pass inside the animation
    // block applies it, which is what makes the bar and the table glide.
    m_barTop->setConstant(0);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QPointer<QWidget> root = viewIfLoaded();
    kit::animate(
        duration, 0, kit::AnimationOptionNone,
        [root] {
            if (root)
                kit::layoutIfNeeded(root);
        },
        [weak](bool) {
            // The alternation begins from the completion step, so the label does not flip while
            // the bar is still sliding in.
            if (auto self = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
                self->animateMessageBar();
        });
}

void SearchPickerViewController::hideMessagesBarAnimated(bool animated)
{
    // The timer stops first, since a later flip would put a message back into the label that is
    // cleared below.
    stopMessageBarAnimation();
    const double duration = animated ? BarSlideDuration : 0;
    if (!m_barTop)
        return;
    if (m_barLabel)
        m_barLabel->setText(QStringLiteral(""));
    // Anything but 0 means that the bar is hidden or already on its way out, so a second call
    // starts no second slide.
    if (m_barTop->constant() != 0)
        return;
    // Moves the bar up by its own height: with a height of 44 the constant becomes -44, the value
    // the scene starts with.
    m_barTop->setConstant(-(m_barView ? m_barView->height() : 0));
    QPointer<QWidget> root = viewIfLoaded();
    kit::animate(duration, 0, kit::AnimationOptionNone, [root] {
        if (root)
            kit::layoutIfNeeded(root);
    });
}

void SearchPickerViewController::animateMessageBar()
{
    // An earlier timer is removed first, so that at most one flips the label.
    stopMessageBarAnimation();
    // The picker's own: deleted when the alternation stops and with the picker.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The timer takes seconds. Dividing by a floating-point number keeps fractions: an interval of
    // 2500 would give 2.5 and not 2.
    m_alertTimer = ZLBlockTimer::scheduledTimerWithTimeInterval(
        BarAlternationInterval / 1000.0,
        [weak] {
            if (auto self = std::dynamic_pointer_cast<SearchPickerViewController>(weak.lock()))
                self->flipBarLabel();
        },
        true);
}

void SearchPickerViewController::stopMessageBarAnimation()
{
    if (m_alertTimer) {
        QTimer *timer = m_alertTimer.data();
        ZLBlockTimer::invalidate(timer);
        // Gone at once, not at the next turn of the loop: the picker may be going too.
        delete timer;
    }
    m_alertTimer = nullptr;
}

void SearchPickerViewController::flipBarLabel()
{
    QLabel *label = m_barLabel;
    if (!label)
        return;
    // The label's present text decides the turn, so no separate state is needed: if it shows the
    // dynamic message the static one follows, and anything else leads back to the dynamic one.
    const QString next = label->text() == m_dynamicMsg ? StaticMessage : m_dynamicMsg;
    // The block may run when the label has already been deleted with its view; the guard is null
    // then.
    QPointer<QLabel> guard = label;
    kit::transition(label, BarFlipDuration, kit::AnimationOptionTransitionFlipFromBottom, [guard, next] {
        if (guard)
            guard->setText(next);
    });
}

// --- View ---

void SearchPickerViewController::viewDidLoad()
{
    PickerBaseViewController::viewDidLoad();
    if (m_searchBar) {
        // Shows the text of the parameter's last search, so that the user can repeat or edit it.
        m_searchBar->setText(m_searchString);
        kit::keyboard::becomeFirstResponder(m_searchBar->field());
    }
    if (const Ref<ZLParameter> parameter = dataSourceParameter())
        setIsSingleSelect(!parameter->isMultiSelect());
    // A message set before the view existed was only stored, so it is shown now, without a slide
    // because the view is not on screen yet.
    if (!m_dynamicMsg.isEmpty())
        showBarMessage(m_dynamicMsg, false);
}

void SearchPickerViewController::viewDidAppear(bool animated)
{
    PickerBaseViewController::viewDidAppear(animated);
    // A sheet takes the view into its own container, and the focus does not go along.
    if (std::exchange(m_appearedOnce, true) || !m_searchBar)
        return;
    // Reached on the first appearance only. Later ones leave the focus where it is, so that the
    // keyboard does not come back over the results.
    if (!m_searchBar->field()->hasFocus())
        kit::keyboard::becomeFirstResponder(m_searchBar->field());
}
