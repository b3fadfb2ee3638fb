/*
 * Lists the open dispatch records and lets the user resend, delete or inspect them. resetData
 * reads the records and their actions into two members, and the table methods draw from those. A
 * change notice passes through scheduleReload to reloadData, while loading and deleting call
 * resetData directly. Row taps arrive with an index into the current list, which is checked before
 * use. Resending first asks whether the server can be reached; that answer, like the other delayed
 * callbacks, holds the screen weakly and does nothing once it is gone.
 */
#include "actions/log/ActionsDispatchViewController.h"

#include "actions/log/ActionDispatchDetailedViewController.h"
#include "actions/log/ActionDispatchTableViewCell.h"

#include "actions/ZLActionsDispatchCenter.h"
#include "actions/form/ActionViewController.h"
#include "actions/form/ZLTemplateHelper.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "config/Coffer.h"
#include "server/ServerManager.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"
#include "platform/store/FetchRequest.h"

#include <QGridLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <chrono>

namespace {

using Record = ActionsDispatchViewController::Record;

QString textOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    // Just real strings are shown. A missing key gives an empty text, and so does a value of
    // another type: a stored number 5 comes out empty, not as "5".
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("");
}

// Seconds since 1970 with their fraction, as the shortest text that reads back the same.
QString visitTimeText()
{
    // Counting in whole microseconds and then dividing keeps six decimals at most: 1500000
    // microseconds become "1.5".
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return QString::number(double(micros) / 1e6, 'f', QLocale::FloatingPointShortest);
}

bool isInProgress(const ZLActionDispatch &record)
{
    return record.status() == int(rawValue(DispatchStatus::inProgress));
}

} // namespace

ActionsDispatchViewController::ActionsDispatchViewController() : m_dateFormatter(std::make_unique<ZLDateFormatter>())
{
    // The fixed locale keeps month names and AM or PM in English whatever the system language,
    // while the time is given in the system's zone. An afternoon time reads like "03:04:05 PM".
    m_dateFormatter->setLocale(QStringLiteral("en"));
    m_dateFormatter->setDateFormat(QStringLiteral("MMM dd, yyyy  hh:mm:ss a"));
    m_dateFormatter->setTimeZone(QTimeZone::systemTimeZone());
}

ActionsDispatchViewController::~ActionsDispatchViewController()
{
    // The cast yields the address of the ViewController base, the same one viewDidLoad registers
    // under; with several base classes, another base can have a different address. A plain pointer
    // is used because weak_from_this has already expired when the destructor runs.
    ZLActionsDispatchCenter::defaultCenter().unRegisterDispatchUpdateObserver(static_cast<const kit::ViewController *>(this));
}

void ActionsDispatchViewController::setDoneBarButton(const kit::Ref<kit::BarButtonItem> &item)
{
    m_doneBarButton = item;
    if (item)
        item->setTitleFont(SkinManager::defaultManager().fonts().navigationBarButton());
}

void ActionsDispatchViewController::setResendBarButton(const kit::Ref<kit::BarButtonItem> &item)
{
    m_resendBarButton = item;
    if (!item)
        return;
    item->setTitleFont(SkinManager::defaultManager().fonts().navigationBarButton());
    // This colour shows while resetData or a running resend keeps the button disabled.
    item->setDisabledTitleColor(SkinManager::defaultManager().colors().cellDisabledColor());
}

void ActionsDispatchViewController::setNoActionsToDisplay(QLabel *label)
{
    m_noActionsToDisplay = label;
    if (label)
        if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().actionDispatchGeneralText())
            label->setFont(*font);
}

void ActionsDispatchViewController::setActionsTableView(kit::TableView *table)
{
    m_actionsTableView = table;
    if (!table)
        return;
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().containerBackgroundColor());
    // The casts pick the matching base of this class. The screen serves as both data source and
    // delegate, so the table calls back into the row methods below.
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setRowHeight(kit::TableView::AutomaticDimension);
    table->setEstimatedRowHeight(EstimatedRowHeight);
    table->registerNib(ActionDispatchTableViewCell::NibName, CellIdentifier);
}

kit::Ref<ZLActivityIndicatorViewController> ActionsDispatchViewController::indicationViewController()
{
    // Created on first use and kept, so later calls return the same controller. If creation fails
    // the result is null and the next call tries again. Cancelling stops all the server manager's
    // tasks, not just the one being waited for.
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController)
            m_indicationViewController->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
    }
    return m_indicationViewController;
}

void ActionsDispatchViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    kit::view::setBackgroundColor(view(), SkinManager::defaultManager().colors().containerBackgroundColor());
    // The observer holds the screen weakly, so being registered does not keep it alive. A notice
    // just schedules a reload and does no work on the spot.
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ZLActionsDispatchCenter::defaultCenter().registerDispatchUpdateObserver(
        std::weak_ptr<const void>(weak), [weak](const platform::Notification &) {
            if (const auto screen = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock()))
                screen->scheduleReload();
        });
    resetData();
    // A failed write is logged and the screen carries on, since the list does not depend on the
    // visit time.
    if (!Coffer::setString(visitTimeText(), LastVisitKey))
        ZLOG_WARNING(QStringLiteral("The visit of the activity center could not be recorded"));
    // The button that goes when the list starts empty is the right-hand one; it does not come
    // back. While a record is in progress it stays off: resetData saw to that, also for a list
    // of that one record, which must not be sent a second time while its resend runs.
    if (m_dispatchesDataSource.isEmpty())
        navigationItem().setRightBarButtonItem(nullptr);
    if (m_actionsTableView)
        m_actionsTableView->reloadData();
}

bool ActionsDispatchViewController::hasResendButton()
{
    // Looks for the very same item on both sides of the navigation bar. Once viewDidLoad has taken
    // the right-hand item away this returns false, and resetData then leaves the button's state
    // alone.
    if (!m_resendBarButton)
        return false;
    for (const kit::Ref<kit::BarButtonItem> &item : navigationItem().rightBarButtonItems())
        if (item == m_resendBarButton)
            return true;
    for (const kit::Ref<kit::BarButtonItem> &item : navigationItem().leftBarButtonItems())
        if (item == m_resendBarButton)
            return true;
    return false;
}

void ActionsDispatchViewController::resetData()
{
    // The old actions go first, so if the read below fails, rows fall back to their stored names
    // instead of showing outdated actions.
    m_actionsDict.clear();
    ZLActionsDispatchCenter &center = ZLActionsDispatchCenter::defaultCenter();
    QList<Record> listed;
    QStringList actionIDs;
    QSet<QString> seenIDs;
    bool anyInProgress = false;
    for (const Record &record : center.openDispatchActions()) {
        const QString actionID = record->actionID();
        // Rows and identifiers are gathered separately. Records with the identifiers A, none, A
        // and B give four rows but just A and B for the query, in the order they first appear.
        if (!actionID.isEmpty() && !seenIDs.contains(actionID)) {
            seenIDs.insert(actionID);
            actionIDs.append(actionID);
        }
        anyInProgress = anyInProgress || isInProgress(*record);
        listed.append(record);
    }
    // The actions of all the rows in one read. A lookup that finds no action (none, several, or
    // a failed read) is no proof that the action is gone: the record stays, shown under the name
    // its body was sent with.
    if (const ZLCoreData::ContextRef main = ZLCoreData::mainContext(); main && !actionIDs.isEmpty()) {
        // This read affects nothing but the names and the actions that can be opened. On an error
        // it is logged, and the records gathered above are still listed.
        platform::Error error;
        const QList<platform::store::Ref<ZLAction>> actions = main->fetch<ZLAction>(
            platform::store::FetchRequest(ZLAction::entityName()).where(platform::store::Key(ZLAction::Keys::actionID).in(actionIDs)),
            &error);
        if (error) {
            ZLOG_ERROR(error.localizedDescription());
        } else {
            // An identifier shared by several actions is ambiguous, so none of them is used:
            // results A, A and B leave just B. The removal waits until the loop is over, because
            // removing A at its second match would let a third one be inserted again.
            QSet<QString> several;
            for (const platform::store::Ref<ZLAction> &action : actions) {
                const QString actionID = action->actionID();
                if (m_actionsDict.contains(actionID))
                    several.insert(actionID);
                else
                    m_actionsDict.insert(actionID, action);
            }
            for (const QString &actionID : several)
                m_actionsDict.remove(actionID);
        }
    }
    // The new list replaces the old one in one step, after the lookups, and the empty view follows
    // it.
    m_dispatchesDataSource = listed;
    if (m_noActivityView)
        m_noActivityView->setVisible(listed.isEmpty());
    // One record in progress is enough to keep the button off for the whole list; an empty list
    // keeps it off too.
    if (hasResendButton())
        m_resendBarButton->setEnabled(!listed.isEmpty() && !anyInProgress);
}

void ActionsDispatchViewController::reloadData()
{
    // Counts the rebuilds that come this way. The first load and a deletion call resetData
    // directly and are not counted.
    ++m_rebuildCount;
    resetData();
    if (m_actionsTableView)
        m_actionsTableView->reloadData();
}

void ActionsDispatchViewController::scheduleReload()
{
    // Several notices before the queued call runs lead to one rebuild: the first sets the flag and
    // queues the call, and the others return here.
    if (m_reloadScheduled)
        return;
    m_reloadScheduled = true;
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::runLater([weak] {
        const auto screen = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock());
        if (!screen)
            return;
        // The flag is cleared before the rebuild, so a change announced while it runs can queue
        // another one.
        screen->m_reloadScheduled = false;
        screen->reloadData();
    });
}

int ActionsDispatchViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_dispatchesDataSource.size());
}

QString ActionsDispatchViewController::actionNameForRecord(const ZLActionDispatch &record) const
{
    // An action that was not found, was ambiguous or is no longer valid gives way to the name
    // stored with the record.
    const platform::store::Ref<ZLAction> action = m_actionsDict.value(record.actionID());
    if (action && action->isValid())
        return action->name();
    return ZLActionsDispatchCenter::storedActionName(record);
}

kit::TableViewCell *ActionsDispatchViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *dequeued = table->dequeueReusableCell(CellIdentifier, indexPath);
    auto *cell = dynamic_cast<ActionDispatchTableViewCell *>(dequeued);
    // With a cell of another type or a row outside the list, the dequeued cell is returned without
    // being filled.
    if (!cell || indexPath.row < 0 || indexPath.row >= m_dispatchesDataSource.size())
        return dequeued;
    const Record &record = m_dispatchesDataSource.at(indexPath.row);
    if (cell->dispatchDateLabel())
        cell->dispatchDateLabel()->setText(m_dateFormatter->stringFromDate(record->dispatchDate()));
    if (cell->actionNameLabel())
        cell->actionNameLabel()->setText(actionNameForRecord(*record));
    // A raw status that matches no known value is shown as failed, which leaves the row's buttons
    // usable.
    const DispatchStatus status = dispatchStatusWithRawValue(record->status()).value_or(DispatchStatus::failed);
    const DispatchStatusVariables look = statusVariablesForDispatchStatus(status);
    // Sets the look for every filled row, enabled ones included, because a reused row may still
    // ignore clicks from the record it showed before.
    cell->setActionsEnabled(look.isEnabled);
    if (QLabel *label = cell->statusLabel()) {
        label->setText(look.description);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, look.color);
        label->setPalette(palette);
    }
    // The tag is the link between the row and its record: a tap returns it, and the handlers use
    // it as an index into the list.
    cell->setTag(indexPath.row);
    cell->setDelegate(static_cast<ActionDispatchTableViewCellDelegate *>(this));
    return cell;
}

int ActionsDispatchViewController::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return EstimatedRowHeight;
}

int ActionsDispatchViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return kit::TableView::AutomaticDimension;
}

double ActionsDispatchViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return 0.1;
}

double ActionsDispatchViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.1;
}

DispatchStatusVariables ActionsDispatchViewController::statusVariablesForDispatchStatus(DispatchStatus status)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    // In progress is the one status that switches a row's buttons off. Failed and waiting records
    // can be resent, deleted or opened.
    switch (status) {
    case DispatchStatus::inProgress:
        return {QStringLiteral("In Progress..."), colors.disabledColor(), false};
    case DispatchStatus::failed:
        return {QStringLiteral("Failed"), ZLFormats::colorWithHexString(QStringLiteral("FF4747")), true};
    case DispatchStatus::waiting:
        return {QStringLiteral("Waiting"), ZLFormats::colorWithHexString(QStringLiteral("#FFAC3B")), true};
    case DispatchStatus::none:
    case DispatchStatus::submitted:
    case DispatchStatus::completed:
        break;
    }
    // The remaining statuses show no text and leave the buttons on.
    return {QStringLiteral(""), colors.cellGeneralTextColor(), true};
}

void ActionsDispatchViewController::showOfflineAlert()
{
    auto alert = kit::AlertController::create(OfflineMessage, QString(), kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    present(alert, true);
}

void ActionsDispatchViewController::actionCellDidSelectReSubmit(ActionDispatchTableViewCell *cell, int index)
{
    // The index comes from the row's tag and may be older than the current list, so one out of
    // range is ignored.
    if (index < 0 || index >= m_dispatchesDataSource.size())
        return;
    // The record and the row are kept for the answer, which may come after the list has been
    // rebuilt. The index alone could point to another record by then. The row is held through a
    // QPointer, which turns null if the widget is deleted.
    const Record record = m_dispatchesDataSource.at(index);
    const QPointer<ActionDispatchTableViewCell> row = cell;
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Nothing on the screen changes before the probe answers.
    ServerManager::defaultManager().isConnectedToPublisher([weak, row, index, record](bool online) {
        const auto screen = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock());
        if (!screen)
            return;
        // Offline, the row and the resend button keep their state, so the user can try again after
        // closing the alert.
        if (!online) {
            screen->showOfflineAlert();
            return;
        }
        // The record may have been removed while the probe ran, in which case there is nothing
        // left to send.
        if (!record || !record->isValid() || record->isDeleted())
            return;
        // The cell may have been reused in the meantime. If the tap was on row 2 and the cell now
        // carries tag 5, it is left alone, so another record is not shown as busy.
        if (row && row->tag() == index)
            row->setActionsEnabled(false);
        if (screen->m_resendBarButton)
            screen->m_resendBarButton->setEnabled(false);
        const QStringList ids = record->writeBackIDs();
        if (ids.isEmpty()) {
            ZLOG_WARNING(QStringLiteral("The action %1 has no write-back identifier to send it under").arg(record->dispatchID()));
            return;
        }
        // Of several write-back identifiers, the last in the list is the one sent again, the same
        // choice resendAll makes.
        ZLActionsDispatchCenter::defaultCenter().resubmitWriteBackID(ids.last());
    });
}

void ActionsDispatchViewController::resendAll()
{
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    ServerManager::defaultManager().isConnectedToPublisher([weak](bool online) {
        const auto screen = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock());
        if (!screen)
            return;
        if (!online) {
            screen->showOfflineAlert();
            return;
        }
        // Switched off before the hand-over, so a second tap can't start the same batch again. The
        // next resetData decides whether it comes back on.
        if (screen->m_resendBarButton)
            screen->m_resendBarButton->setEnabled(false);
        // The walk goes over a copy: the hand-over announces its change, and the list is rebuilt
        // from the store after it.
        const QList<Record> records = screen->m_dispatchesDataSource;
        QStringList writeBackIDs;
        for (const Record &record : records) {
            // Records already being sent are left out so that they do not go twice, and so are
            // those that have disappeared since the list was read.
            if (!record || !record->isValid() || record->isDeleted() || isInProgress(*record))
                continue;
            // Each record adds at most one identifier. If one has a and b, the second is in
            // progress and the third has none, just b is handed over.
            const QStringList ids = record->writeBackIDs();
            if (!ids.isEmpty())
                writeBackIDs.append(ids.last());
        }
        // Handed over together: one read of the store and one save for them all.
        ZLActionsDispatchCenter::defaultCenter().resubmitWriteBackIDs(writeBackIDs);
    });
}

void ActionsDispatchViewController::actionCellDidSelectDelete(ActionDispatchTableViewCell *, int index)
{
    if (index < 0 || index >= m_dispatchesDataSource.size())
        return;
    // Held by value, because the record is still needed for the log text after the center has been
    // asked to delete it.
    const Record record = m_dispatchesDataSource.at(index);
    // The returned error counts as true when the deletion failed. The user then sees its text, and
    // the method goes on to refresh the list.
    if (const platform::Error error = ZLActionsDispatchCenter::defaultCenter().deleteActionDispatch(record->dispatchID())) {
        ZLOG_WARNING(QStringLiteral("The action %1 could not be deleted: %2").arg(record->dispatchID(), error.localizedDescription()));
        auto alert = kit::AlertController::create(QString(), error.localizedDescription(), kit::AlertController::Style::Alert);
        alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
        present(alert, true);
    }
    // Read again whether or not the deletion worked, so the rows match the center's open records.
    // This must come before the section reload, which asks for the new row count.
    resetData();
    if (m_actionsTableView)
        m_actionsTableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
}

TextPairs ActionsDispatchViewController::generalDetails(const ZLActionDispatch &record)
{
    const QVariantMap info = record.userInfo();
    // Without any info the result is empty, and the details screen shows its first section without
    // rows. Otherwise there are three rows in fixed order, and a name that is missing has an empty
    // value.
    if (info.isEmpty())
        return {};
    return {{QStringLiteral("Application"), textOf(info, "AppName")},
            {QStringLiteral("Report"), textOf(info, "ReportName")},
            {QStringLiteral("Tab"), textOf(info, "TabName")}};
}

TextPairs ActionsDispatchViewController::parameterDetails(const ZLActionDispatch &record)
{
    TextPairs pairs;
    // One row per parameter, in the stored order. An entry that is not a map becomes an empty one
    // and still gives a row, with both texts empty.
    for (const QVariant &entry : record.paramsArray()) {
        const QVariantMap parameter = entry.toMap();
        pairs.append({textOf(parameter, "ParameterName"), textOf(parameter, "ParameterValue")});
    }
    return pairs;
}

void ActionsDispatchViewController::actionCellDidSelectMoreDetails(ActionDispatchTableViewCell *, int index)
{
    if (index < 0 || index >= m_dispatchesDataSource.size())
        return;
    // A reference is enough here, since the texts are drawn from the record at once and no
    // callback keeps it.
    const Record &record = m_dispatchesDataSource.at(index);
    openDetailedWithData(generalDetails(*record), parameterDetails(*record), QStringLiteral("Action Details"));
}

void ActionsDispatchViewController::openDetailedWithData(const TextPairs &general, const TextPairs &parameters, const QString &title)
{
    // A screen that did not come from a storyboard looks the board up by name. If the board or the
    // scene is missing, or the scene has another type, the method ends without opening anything.
    kit::Ref<kit::Storyboard> board = storyboard();
    if (!board)
        board = kit::Storyboard::storyboardWithName(StoryboardName);
    const auto details = std::dynamic_pointer_cast<ActionDispatchDetailedViewController>(
        board ? board->instantiateViewControllerWithIdentifier(ActionDispatchDetailedViewController::Identifier) : nullptr);
    if (!details)
        return;
    // The texts are set before the push, because the details screen does not reload its table when
    // they change.
    details->setDetailsArray(general);
    details->setParametersArray(parameters);
    details->setTitle(title);
    // Outside a navigation controller there is nothing to push onto, and the new screen is simply
    // released.
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController(details, true);
}

void ActionsDispatchViewController::done()
{
    dismiss(true);
}

void ActionsDispatchViewController::openActionVCForDispatch(const Record &record)
{
    if (!record)
        return;
    // Works just for records whose action was found without ambiguity by resetData; for others
    // there is no action to build a form from.
    const platform::store::Ref<ZLAction> action = m_actionsDict.value(record->actionID());
    if (!action)
        return;
    const kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    if (!wait)
        return;
    wait->setIsCancelable(true);
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The steps run one after another: the wait screen appears, then the form is prepared, then
    // the wait screen closes, then the form appears. The completion callbacks keep that order, and
    // the screen is checked again at each stage because it may have gone in between.
    present(wait, true, [weak, action] {
        if (!weak.lock())
            return;
        ZLTemplateHelper::actionsViewControllerForAction(
            action, {}, [weak, action](const kit::Ref<ActionViewController> &form, const platform::Error &) {
                const auto screen = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock());
                if (!screen)
                    return;
                // Returns the kept controller that is already on screen, so this closes the wait
                // screen shown above.
                const kit::Ref<ZLActivityIndicatorViewController> wait = screen->indicationViewController();
                // No form means that preparing it failed; the wait screen closes and the user is
                // back at the list.
                if (!form) {
                    wait->dismiss(true);
                    return;
                }
                // The form is shown from the completion of the dismissal, so its presentation does
                // not start while the wait screen is still closing.
                wait->dismiss(true, [weak, form, action] {
                    const auto screen = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock());
                    if (!screen)
                        return;
                    // The action is set before the form is presented, so the form has it by the
                    // time it appears.
                    form->setAction(action);
                    auto navigation = std::make_shared<kit::NavigationController>(form);
                    navigation->navigationBar()->setTranslucent(false);
                    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
                    screen->present(navigation, true);
                });
            });
    });
}

void ActionsDispatchViewController::registerInterfaceFile()
{
    // The row and the details screen are registered before the check below, so they are covered
    // even when this scene is already known.
    ActionDispatchTableViewCell::registerInterfaceFile();
    ActionDispatchDetailedViewController::registerInterfaceFile();
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        return;
    kit::SceneSpec scene;
    scene.identifier = Identifier;
    scene.create = [] { return std::make_shared<ActionsDispatchViewController>(); };
    scene.buildView = [](kit::ViewController &controller) {
        auto &screen = static_cast<ActionsDispatchViewController &>(controller);
        auto *root = new QWidget();
        root->resize(375, 600);
        // The empty state lies over the table, both filling the screen.
        auto *layout = new QGridLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *table = new kit::TableView(kit::TableView::Style::Plain, root);
        kit::view::setAccessibilityIdentifier(table, QStringLiteral("activityLog.table"));
        table->setTableFooterView(new QWidget());
        layout->addWidget(table, 0, 0);
        screen.setActionsTableView(table);
        // Made after the table in the same parent and put in the same grid cell, so Qt stacks it
        // on top. Its filled background hides the table while it is visible; resetData shows or
        // hides it.
        auto *empty = new QWidget(root);
        kit::view::setAccessibilityIdentifier(empty, QStringLiteral("activityLog.noActivity"));
        kit::view::setBackgroundColor(empty, SkinManager::defaultManager().colors().containerBackgroundColor());
        layout->addWidget(empty, 0, 0);
        auto *emptyLayout = new QVBoxLayout(empty);
        emptyLayout->setContentsMargins(24, 0, 24, 0);
        auto *label = new QLabel(QStringLiteral("There are no actions to display."), empty);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        // A long text or a large font breaks onto more lines within the side margins of 24.
        label->setWordWrap(true);
        emptyLayout->addWidget(label);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().cellSubTitleColor());
        label->setPalette(palette);
        screen.setNoActionsToDisplay(label);
        screen.setNoActivityView(empty);
        controller.setView(root);

        // The controller holds its bar buttons, so a strong reference in their handlers would form
        // a cycle and keep the screen alive.
        const std::weak_ptr<kit::ViewController> weak = controller.weak_from_this();
        auto done = kit::BarButtonItem::withTitle(QStringLiteral("Done"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &) {
            if (const auto self = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock()))
                self->done();
        });
        done->setAccessibilityIdentifier(QStringLiteral("activityLog.done"));
        auto resend = kit::BarButtonItem::withTitle(QStringLiteral("Resend All"), kit::BarButtonItem::Style::Plain,
                                                    [weak](kit::BarButtonItem &) {
                                                        if (const auto self = std::static_pointer_cast<ActionsDispatchViewController>(weak.lock()))
                                                            self->resendAll();
                                                    });
        resend->setAccessibilityIdentifier(QStringLiteral("activityLog.resendAll"));
        screen.setDoneBarButton(done);
        // Stored as well as placed in the bar: hasResendButton compares the two to tell whether
        // the button is still shown.
        screen.setResendBarButton(resend);
        controller.navigationItem().setLeftBarButtonItem(done);
        controller.navigationItem().setRightBarButtonItem(resend);
        controller.setTitle(QStringLiteral("Activity Center"));
        screen.actionsLogBarItem().setTitle(QStringLiteral("Actions"));
    };
    kit::Storyboard::registerScene(StoryboardName, std::move(scene));
}
