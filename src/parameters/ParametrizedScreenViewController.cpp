/*
 * Builds the form from a report's parameters, feeds it to a table and guards the way to the
 * request. viewDidLoad turns the report ID into the report, its parameters and their row models,
 * so the ID must be set before the view loads. On the first showing, and only if clearing was
 * asked for, viewWillAppear empties old values and viewDidAppear then fills the defaults. A
 * section number is an index into the parameter list, for the table methods and the mandatory
 * checks alike. List choices and model changes both go on to fillParametersforSourceParameter,
 * while submitButtonPressed runs its checks in turn and stops at the first that fails.
 */
#include "parameters/ParametrizedScreenViewController.h"

#include "parameters/ParameterTable.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLCrashContext.h"
#include "Model/ZLLocationHandler.h"
#include "server/ServerManager.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLMainDelegate.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/store/Context.h"

#include <QLabel>
#include <QObject>
#include <QSet>

#include <algorithm>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

bool isInlineList(const ZLReportParameter &parameter)
{
    return ParameterTable::isInlineList(parameter);
}

} // namespace

// Looks for the scene on the shared board first and falls back to the parameters board. The result
// is null if the scene's controller is of another class, since the dynamic cast then fails.
kit::Ref<ParametrizedScreenViewController> ParametrizedScreenViewController::createFromStoryboard()
{
    const QString board = kit::Storyboard::hasScene(StoryboardName, Identifier) ? StoryboardName : ParametersStoryboardName;
    kit::Ref<kit::ViewController> made = kit::Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(Identifier);
    return std::dynamic_pointer_cast<ParametrizedScreenViewController>(made);
}

ParametrizedScreenViewController::ParametrizedScreenViewController()
    : m_observer(std::make_unique<QObject>())
{
    // Registered from creation until the screen goes; the handler holds nothing of the screen
    // but its own address, which the observer's lifetime bounds.
    ServerManager::registerForParametersUpdates(m_observer.get(), [this](const platform::Notification &notification) {
        updateOperations(notification.userInfo);
    });
}

ParametrizedScreenViewController::~ParametrizedScreenViewController()
{
    // A screen that submitted keeps the values its report was opened with: "Edit Parameters"
    // fills nothing and shows what the parameters hold.
    if (m_clearParametersValues && !m_didSubmit && m_report && m_report->isValid())
        for (const Ref<ZLReportParameter> &parameter : m_report->fullParametersArray())
            clearSelectedValuesForParameter(parameter);
    // Must run here in the body: m_observer is a member, destroyed only after the body ends, so
    // its address is still valid for the call.
    ServerManager::unRegisterForParametersUpdates(m_observer.get());
}

// Works only while a shared pointer owns the screen. Called from the constructor or the
// destructor, shared_from_this would have no owner to share with and would throw.
std::weak_ptr<ParametrizedScreenViewController> ParametrizedScreenViewController::weakSelf()
{
    return std::static_pointer_cast<ParametrizedScreenViewController>(shared_from_this());
}

// The lock is dropped on return, so the raw pointer lasts only as long as someone else owns the
// delegate. It is null once the delegate has gone.
ZLMainDelegate *ParametrizedScreenViewController::mainDelegate() const
{
    return m_mainDelegate.lock().get();
}

// Made on first use and then kept, so later calls share one wait screen. If waitScreen gives
// nothing the result is null, which submitButtonPressed allows for, and the next call tries again.
kit::Ref<ZLActivityIndicatorViewController> ParametrizedScreenViewController::indicationViewController()
{
    if (!m_indicationViewController)
        m_indicationViewController = ParameterTable::waitScreen();
    return m_indicationViewController;
}

// --- Life cycle ---

void ParametrizedScreenViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    m_startBuildDate = QDateTime::currentDateTime();
    m_isFirstLoad = true;
    m_report = ZLCoreData::reportWithID(m_reportID);
    if (m_report)
        if (const auto context = ZLCoreData::mainContext())
            context->refreshObject(m_report.get(), true);
    // An ID that finds no report leaves an empty form with an empty title rather than failing;
    // later methods test m_report before using it.
    m_parameters = m_report ? m_report->parametersArray() : QList<Ref<ZLReportParameter>>();
    m_displayViewModels.clear();
    for (const Ref<ZLReportParameter> &parameter : m_parameters) {
        if (const auto context = ZLCoreData::mainContext())
            context->refreshObject(parameter.get(), true);
        if (kit::Ref<DataCellModel> model = ParameterTable::rowModel(parameter, hasParameterforSourceParameter(parameter),
                                                                     static_cast<DataCellModelDelegate *>(this)))
            m_displayViewModels.push_back(model);
    }
    if (kit::TableView *table = m_tableView) {
        ParameterTable::configure(table, static_cast<kit::TableViewDataSource *>(this), static_cast<kit::TableViewDelegate *>(this));
        table->reloadData();
    }
    setTitle(m_report ? m_report->name() : QString());
}

void ParametrizedScreenViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Runs before viewDidAppear lowers the first-load flag, so defaults filled there are not wiped
    // here, nor are the user's entries when the screen reappears. It goes through the full array,
    // which also reaches parameters without a section in the table.
    if (m_isFirstLoad && m_clearParametersValues && m_report)
        for (const Ref<ZLReportParameter> &parameter : m_report->fullParametersArray())
            clearSelectedValuesForParameter(parameter);
}

void ParametrizedScreenViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    ZLCrashContext::setScreen(ScreenName);
    if (!m_isFirstLoad)
        return;
    // Lowered before the work below, so that coming back from a picker or an alert does not fill
    // the defaults a second time over what the user entered.
    m_isFirstLoad = false;
    auto record = [this] {
        ZLCoreData::createPerformance(m_startBuildDate, QStringLiteral("Parameterized Screen Build"), 1,
                                      m_report ? m_report->name() : QString(), m_report ? m_report->reportID() : QString(), false,
                                      0.0f, false, QString(), QStringLiteral("Report"),
                                      QVariantMap{{QStringLiteral("Lines"), int(m_parameters.size())}});
    };
    if (!m_parameters.isEmpty()) {
        // Without the clear flag the parameters keep the values they already hold, and neither
        // defaults nor carried-over values are applied.
        if (m_clearParametersValues) {
            fillDefaultsValuesForAllParameters();
            applySourcePrefill();
        }
        record();
        return;
    }
    record();
    // Every parameter is one the device supplies: nothing to ask, so the request goes at once.
    if (m_report && !m_report->fullParametersArray().isEmpty())
        submitButtonPressed();
}

// --- Table ---

kit::Ref<DataCellModel> ParametrizedScreenViewController::dataCellModelForIndex(unsigned index) const
{
    // Callers cast signed sections to unsigned, so this one test also catches negatives: -1
    // becomes 4294967295 with a 32-bit unsigned, beyond the size, and gives null.
    if (index >= m_displayViewModels.size())
        return nullptr;
    return m_displayViewModels[index];
}

int ParametrizedScreenViewController::sectionOfParameter(const ZLReportParameter *parameter) const
{
    return ParameterTable::sectionOf(m_parameters, parameter);
}

void ParametrizedScreenViewController::updateParameterValuesChangedForIndex(unsigned index)
{
    ParameterTable::refreshSection(m_tableView, int(index), dataCellModelForIndex(index));
}

void ParametrizedScreenViewController::reloadTableSection(int section)
{
    ParameterTable::reloadSection(m_tableView, section);
}

// The pointer is borrowed from m_parameters, which keeps the parameter alive; a section outside
// the list gives null.
ZLParameter *ParametrizedScreenViewController::tableParameter(int section) const
{
    return section >= 0 && section < m_parameters.size() ? m_parameters[section].get() : nullptr;
}

int ParametrizedScreenViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    if (section < 0 || section >= m_parameters.size())
        return 0;
    const Ref<ZLReportParameter> &parameter = m_parameters[section];
    // The table asks for the count whenever it reloads the section: its texts are read anew.
    m_inlineValues.remove(section);
    const kit::Ref<DataCellModel> model = dataCellModelForIndex(unsigned(section));
    // Models that show their values ahead of the store decide the count themselves, with at least
    // one row: 0 values give 1 row, 7 give 7.
    if (model && model->showsValuesAhead())
        return std::max(1, int(model->rowsCount()));
    // A list with no stored values still gets one row, so that cellForRowAtIndexPath is asked for
    // a cell and can pass on the "Loading..." or "Choose ..." placeholder.
    if (isInlineList(*parameter) && ZLParametersHelper::allValuesCountForParameter(parameter) == 0)
        return 1;
    return model ? int(model->rowsCount()) : 0;
}

// What counts as filled depends on the type: an image parameter needs at least one photo, a
// signature its photo, anything else a non-empty selected value. Text is not trimmed, so a single
// blank counts. A null parameter is unfilled.
bool ParametrizedScreenViewController::isFilled(const Ref<ZLReportParameter> &parameter)
{
    if (!parameter)
        return false;
    if (parameter->type() == QLatin1String("Image"))
        return parameter->photosCount() > 0;
    if (parameter->type() == QLatin1String("Signature"))
        return bool(parameter->signaturePhoto());
    return !parameter->selectedValue().isEmpty();
}

kit::TableViewCell *ParametrizedScreenViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int section = indexPath.section;
    if (section < 0 || section >= m_parameters.size())
        return table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
    const Ref<ZLReportParameter> &parameter = m_parameters[section];
    const kit::Ref<DataCellModel> model = dataCellModelForIndex(unsigned(section));
    if (isInlineList(*parameter)) {
        // The first row drawn reads the texts and the others reuse them: 40 rows cost one read.
        // The entry lasts until numberOfRowsInSection drops it, so changed values show only after
        // the section's count is asked for again.
        auto cached = m_inlineValues.find(section);
        if (cached == m_inlineValues.end())
            cached = m_inlineValues.insert(section, model ? model->allParameterStringsValues() : QStringList());
        const QString placeholder = parameter->isWaiting()
                                        ? QStringLiteral("Loading...")
                                        : QStringLiteral("Choose %1").arg(ZLParametersHelper::sourceParametersNamesForParameter(parameter));
        return ParameterTable::listCell(table, indexPath, cached.value(), model.get(), placeholder);
    }
    return ParameterTable::entryCell(table, indexPath, *parameter, model);
}

void ParametrizedScreenViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int section = indexPath.section;
    const Ref<ZLReportParameter> parameter = section >= 0 && section < m_parameters.size() ? m_parameters[section] : Ref<ZLReportParameter>();
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    // Both the screen and the table may be gone by the time the callback runs. The weak pointer
    // and the QPointer then read as null, and the repeated tap is dropped.
    QPointer<kit::TableView> shown = table;
    switch (m_table.tap(table, indexPath, parameter, m_displayViewModels, [weak, shown, indexPath] {
        if (auto screen = weak.lock(); screen && shown)
            screen->didSelectRowAtIndexPath(shown, indexPath);
    })) {
    case ParameterTable::Tap::Picker:
        openPickerForRow(parameter, section, table->cellForRowAtIndexPath(indexPath));
        break;
    case ParameterTable::Tap::ListValue:
        // The choice may have filled a mandatory parameter, so its header is brought up to date
        // before the parameters depending on it are handled.
        updateMandatoryHeaderForSection(section);
        fillParametersforSourceParameter(parameter);
        break;
    case ParameterTable::Tap::Nothing:
        break;
    }
}

void ParametrizedScreenViewController::dataCellModel(DataCellModel *, const Ref<ZLParameter> &didChangeWithParameter)
{
    fillParametersforSourceParameter(ref_cast<ZLReportParameter>(didChangeWithParameter));
}

// --- Submit and checks ---

QString ParametrizedScreenViewController::mandatoryMissingText() const
{
    // Gathers one line per unfilled mandatory parameter, such as "\nSite is required.\nDate is
    // required." for two of them. An empty text means none is missing, and submitButtonPressed
    // relies on that.
    QString text;
    for (const Ref<ZLReportParameter> &parameter : m_parameters)
        if (parameter->isMandatory() && !isFilled(parameter))
            text += QStringLiteral("\n%1 is required.").arg(parameter->name());
    return text;
}

// Uses the same test as mandatoryMissingText, so the sections marked match the names listed. The
// indexes come out in ascending order.
QList<int> ParametrizedScreenViewController::mandatoryMissingIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i]->isMandatory() && !isFilled(m_parameters[i]))
            indexes.append(i);
    return indexes;
}

// True as soon as one parameter in the table is filled, false when none is or the list is empty.
// The caller therefore negates it to find the failing case.
bool ParametrizedScreenViewController::missingAtLeasteOne() const
{
    return std::any_of(m_parameters.begin(), m_parameters.end(), [](const Ref<ZLReportParameter> &parameter) { return isFilled(parameter); });
}

void ParametrizedScreenViewController::alert(const QString &title, const QString &message, std::function<void()> onOK)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(title, message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default,
                                              [onOK](kit::AlertAction &) {
                                                  if (onOK)
                                                      onOK();
                                              }));
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    // Presented on a later turn of the main queue, not inside the caller. The queued block holds
    // the alert itself but the screen only weakly, so a waiting alert does not keep a closed
    // screen alive.
    platform::dispatch::Queue::main()->async([weak, alert] {
        // No alert from a screen that has gone.
        if (auto screen = weak.lock())
            screen->present(alert, true);
    });
}

void ParametrizedScreenViewController::markMissingParameters()
{
    // Worked out afresh when the alert is answered, so a parameter filled in the meantime is not
    // marked.
    const QList<int> indexes = mandatoryMissingIndexes();
    if (indexes.isEmpty())
        return;
    std::vector<int> sections;
    for (int index : indexes) {
        if (kit::Ref<DataCellModel> model = dataCellModelForIndex(unsigned(index))) {
            // The models are flagged before the sections reload, so the cells are rebuilt from the
            // new state. A section without a model is still reloaded.
            model->setDemandRequired(true);
            model->parameterValuesChanged();
        }
        sections.push_back(index);
    }
    if (kit::TableView *table = m_tableView) {
        table->reloadSections(sections, kit::TableView::RowAnimation::None);
        for (int section : sections)
            updateMandatoryHeaderForSection(section);
        // The indexes ascend, so the front one is topmost: with sections 1 and 4 missing, the
        // table scrolls to section 1.
        table->scrollToRow({sections.front(), 0}, kit::TableView::ScrollPosition::Top, true);
    }
}

void ParametrizedScreenViewController::submitButtonPressed()
{
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    // Once the values are stored the whole method runs again from the top, so the checks below
    // judge the stored values and not those of the first press.
    if (m_table.anyAhead()) {
        // A list shown ahead of the store: the values sent are those stored.
        m_table.whenStored([weak] {
            if (auto screen = weak.lock())
                screen->submitButtonPressed();
        });
        return;
    }
    auto mark = [weak] {
        if (auto screen = weak.lock())
            screen->markMissingParameters();
    };
    if (m_report && m_report->needsGPS()) {
        if (!ZLLocationHandler::hasPerrmition()) {
            alert(QString(), NoLocationAccess);
            return;
        }
        if (!ZLLocationHandler::defaultHandler().getCurrentLocation()) {
            alert(QString(), NoLocation);
            return;
        }
    }
    const QString missing = mandatoryMissingText();
    if (!missing.isEmpty()) {
        alert(MandatoryTitle, missing, mark);
        return;
    }
    // A report with a mandatory parameter gets here only with that one filled, which already
    // satisfies this rule. The check can thus stop only reports whose parameters in the table are
    // all optional.
    if (m_report && m_report->requireAnyParamFilled() && !missingAtLeasteOne()) {
        alert(QString(), AtLeastOneMessage, mark);
        return;
    }
    kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController();
    // Having no wait screen does not block the submit: the request goes out directly. Otherwise it
    // is sent from the callback handed to presentFrom.
    if (!wait) {
        sendReportRequest();
        return;
    }
    wait->setIsCancelable(true);
    wait->presentFrom(this, true, [weak] {
        if (auto screen = weak.lock())
            screen->sendReportRequest();
    });
}

void ParametrizedScreenViewController::endEditing()
{
    // Asks whether the view is loaded first, so that closing a screen not yet shown does not reach
    // for its view.
    if (QWidget *shown = isViewLoaded() ? view() : nullptr)
        if (QWidget *focus = shown->focusWidget())
            focus->clearFocus();
}

void ParametrizedScreenViewController::dismissScreen()
{
    endEditing();
    // Inside a navigation controller the dismissal is asked of that controller, so the screen goes
    // together with its container instead of alone.
    kit::ViewController *shownFrom = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
    shownFrom->dismiss(true);
}

void ParametrizedScreenViewController::cancelButtonPressed()
{
    endEditing();
    ServerManager::defaultManager().cancelAllTasks();
    // Unlike the destructor, this clears without looking at m_didSubmit: cancelling empties the
    // values even after a successful request.
    if (m_clearParametersValues && m_report)
        for (const Ref<ZLReportParameter> &parameter : m_report->fullParametersArray())
            clearSelectedValuesForParameter(parameter);
    dismissScreen();
}

void ParametrizedScreenViewController::updateOperations(const QVariantMap &userInfo)
{
    // Reached from the notification registered in the constructor, so it can run before the view
    // loads. The submit button is touched only when noteListActivity answers true.
    if (m_table.noteListActivity(userInfo))
        updateSubmitForLists();
}

void ParametrizedScreenViewController::updateSubmitForLists()
{
    // Ties the submit button to the state of the lists, disabling it until they have settled. A
    // navigation item without a right button is left as it is.
    if (kit::Ref<kit::BarButtonItem> submit = navigationItem().rightBarButtonItem())
        submit->setEnabled(m_table.listsSettled());
}
