/*
 * Runs the action form from loading to first appearance and answers its table's questions. Loading
 * pairs each visible parameter with a row model at the same index, so a section number addresses
 * both lists. The first appearance then fills the defaults, or submits at once when only hidden
 * parameters exist. Taps go through the shared table helper, which answers whether a picker must
 * open or a list value changed. Changes made in cells or inline lists end in the refresh of the
 * parameters that depend on them. The action, the row and the item-editing flag have to be set
 * before the view loads, because loading reads them.
 */
#include "actions/form/ActionViewController.h"

#include "parameters/ParameterTable.h"
#include "pickers/ZLParametersHelper.h"
#include "server/ServerManager.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLExternalCredential.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"
#include "Model/ZLCrashContext.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/store/Context.h"

#include <QLabel>
#include <QObject>

#include <algorithm>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

bool isInlineList(const ZLActionParameter &parameter)
{
    return ParameterTable::isInlineList(parameter);
}

} // namespace

kit::Ref<ActionViewController> ActionViewController::createFromStoryboard()
{
    if (!kit::Storyboard::hasScene(StoryboardName, Identifier))
        return nullptr;
    kit::Ref<kit::ViewController> made = kit::Storyboard::storyboardWithName(StoryboardName)->instantiateViewControllerWithIdentifier(Identifier);
    // The cast gives null when the scene holds a controller of another class, so a caller has one
    // null check for both failures.
    return std::dynamic_pointer_cast<ActionViewController>(made);
}

// The observer is a bare object used as the key of the registration; the destructor passes the
// same pointer to end it.
ActionViewController::ActionViewController() : m_observer(std::make_unique<QObject>())
{
    // The handler holds nothing of the form but its address, which the observer's life bounds.
    ServerManager::registerForParametersUpdates(m_observer.get(), [this](const platform::Notification &notification) {
        updateOperations(notification.userInfo);
    });
}

ActionViewController::~ActionViewController()
{
    // Only this form's own list requests stop: the report's refresh that a finished write-back
    // started just before the form went must run on.
    for (const QString &parameterID : std::as_const(m_listParameterIDs))
        ServerManager::defaultManager().cancelParameterTaskWithID(parameterID, [] {});
    // A real action loses its chosen values when the form goes, those of parameters without a
    // section included. In item editing they stay, since they belong to the edited item. The
    // validity check covers an action that left the store while the form was open.
    if (!m_isDummyAction && m_action && m_action->isValid())
        for (const Ref<ZLActionParameter> &parameter : m_action->fullParametersArray())
            clearSelectedValuesForParameter(parameter, true);
    // The destructor's body runs before the members are destroyed, so the registration ends while
    // the observer it is keyed by still exists.
    ServerManager::unRegisterForParametersUpdates(m_observer.get());
}

// Works only while a shared pointer owns the form, so it can't be called from the constructor or
// the destructor. Callbacks that may outlive the form capture this instead of `this`.
std::weak_ptr<ActionViewController> ActionViewController::weakSelf()
{
    return std::static_pointer_cast<ActionViewController>(shared_from_this());
}

void ActionViewController::setAction(const Ref<ZLAction> &action)
{
    m_action = action;
}

void ActionViewController::setRow(const Ref<ZLDIRow> &row)
{
    m_row = row;
}

ZLTemplateDelegate *ActionViewController::templateDelegate() const
{
    return m_templateDelegate.get();
}

void ActionViewController::setTemplateDelegate(const std::shared_ptr<ZLTemplateDelegate> &delegate)
{
    m_templateDelegate.set(delegate);
}

void ActionViewController::setTemplateDelegate(ZLTemplateDelegate *delegate)
{
    m_templateDelegate.set(delegate);
}

// The form holds both buttons weakly and doesn't keep them alive. Their titles are written once,
// while the view loads, so the buttons have to be handed over before that.
void ActionViewController::setBarItems(const kit::Ref<kit::BarButtonItem> &cancel, const kit::Ref<kit::BarButtonItem> &submit)
{
    m_cancelBarItem = cancel;
    m_submitBarItem = submit;
}

kit::Ref<ZLActivityIndicatorViewController> ActionViewController::indicationViewController()
{
    // Made at the first request and then kept, so whoever shows the wait screen and whoever closes
    // it get the same instance.
    if (!m_indicationViewController)
        m_indicationViewController = ParameterTable::waitScreen();
    return m_indicationViewController;
}

// --- Life cycle ---

void ActionViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // A null or invalid action still loads: the title is empty and there are no parameters, and
    // the checks on this flag below keep the action from being read.
    const bool usable = m_action && m_action->isValid();
    setTitle(usable ? m_action->name() : QString());
    m_submitTitle = QStringLiteral("Submit");
    m_cancelTitle = QStringLiteral("Cancel");
    m_startBuildDate = QDateTime::currentDateTime();
    m_isFirstLoad = true;
    platform::store::Context *context = ZLCoreData::mainContext().get();
    if (m_isDummyAction) {
        m_submitTitle = QStringLiteral("Save");
        m_cancelTitle = QStringLiteral("Delete");
    } else if (usable && context) {
        // Refreshed before `parametersArray()` is read below. The item editor's temporary action
        // is left as it is, and so are its parameters in the loop.
        context->refreshObject(m_action.get(), true);
    }
    // The caller's text wins over both "Cancel" and "Delete". The test is for null, not for empty:
    // an empty but non-null text also replaces the title and leaves the button blank.
    if (!m_cancelText.isNull())
        m_cancelTitle = m_cancelText;
    m_parameters = usable ? m_action->parametersArray() : QList<Ref<ZLActionParameter>>();
    m_displayViewModels.clear();
    for (const Ref<ZLActionParameter> &parameter : std::as_const(m_parameters)) {
        if (!m_isDummyAction && context)
            context->refreshObject(parameter.get(), true);
        kit::Ref<DataCellModel> model =
            ParameterTable::rowModel(parameter, hasParameterforSourceParameter(parameter), static_cast<DataCellModelDelegate *>(this));
        // A blank model takes the place of a missing one to keep the two lists aligned. With
        // parameters A, B and C and no model for B, C is still at index 2 in both; skipping B
        // would give section 1 the model of C.
        if (!model) {
            model = std::make_shared<DataCellModel>();
            model->setDelegate(static_cast<DataCellModelDelegate *>(this));
        }
        m_displayViewModels.push_back(model);
    }
    // The identifiers are copied now, so the destructor can cancel the requests even if the action
    // is no longer valid by then.
    if (usable)
        for (const Ref<ZLActionParameter> &parameter : m_action->parametersArrayWithSourceType())
            m_listParameterIDs.append(parameter->parameterID());
    ParameterTable::configure(m_tableView, static_cast<kit::TableViewDataSource *>(this), static_cast<kit::TableViewDelegate *>(this));
    if (!m_isDummyAction && usable) {
        const QString name = m_action->name();
        const QStringList placeholders = ZLFormats::contentsInParenthesis(name);
        // Only an "OutGrid" action whose name has parts in parentheses gets a title built from the
        // row; otherwise the plain name set above stays.
        if (m_action->actionLocation() == QLatin1String("OutGrid") && !placeholders.isEmpty())
            setTitle(NSStringFormats::replaceTextWithArray(name, placeholders, m_row.get()));
        const Ref<ZLTemplate> templ = m_action->template_();
        const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
        const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
        // Any missing link from template to tab to report leaves the flag false, its initial
        // value.
        m_needsExternalCredentials = report && !report->externalCredentials().isEmpty();
    }
    if (kit::Ref<kit::BarButtonItem> cancel = m_cancelBarItem.lock())
        cancel->setTitle(m_cancelTitle);
    if (kit::Ref<kit::BarButtonItem> submit = m_submitBarItem.lock())
        submit->setTitle(m_submitTitle);
    // Comes last, since the table's questions are answered from the parameters and models prepared
    // above.
    if (kit::TableView *table = m_tableView)
        table->reloadData();
}

// Old values are cleared here, before `viewDidAppear` fills the defaults; the other way round the
// defaults would be lost. The first-load test keeps the values when the form reappears, for
// example after a picker closes.
void ActionViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (m_isFirstLoad && !m_isDummyAction && m_action && m_action->isValid())
        for (const Ref<ZLActionParameter> &parameter : m_action->fullParametersArray())
            clearSelectedValuesForParameter(parameter, false);
}

// Reports the build with the start time taken in `viewDidLoad`. "Lines" counts the visible
// parameters: 4 for a form of four sections, 0 for an action that shows none.
void ActionViewController::recordBuild()
{
    ZLCoreData::createPerformance(m_startBuildDate, QStringLiteral("Action Screen Build"), 1, m_action ? m_action->name() : QString(),
                                  m_action ? m_action->actionID() : QString(), false, 0.0f, false, QString(), QStringLiteral("Action"),
                                  QVariantMap{{QStringLiteral("Lines"), int(m_parameters.size())}});
}

void ActionViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    ZLCrashContext::setScreen(ScreenName);
    if (!m_isFirstLoad)
        return;
    if (!m_parameters.isEmpty()) {
        // The defaults are filled before the build is recorded, so that work falls before the
        // record is made.
        fillDefaultsValuesForAllParameters();
        if (!m_isDummyAction)
            recordBuild();
    } else if (!m_isDummyAction) {
        recordBuild();
        // Only parameters the device fills: nothing to ask, so the action goes at once.
        if (m_action && m_action->isValid() && !m_action->fullParametersArray().isEmpty())
            submitAction();
    }
    // Reset only at the end, so `isFirstLoad()` still answers true while the defaults are filled
    // or the action is submitted.
    m_isFirstLoad = false;
}

void ActionViewController::dissmisSelfWithCompletion(std::function<void()> completion)
{
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
    // Inside a navigation controller it is the controller that gets dismissed, not just the form
    // within it.
    kit::ViewController *shownFrom = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
    shownFrom->dismiss(true, [completion = std::move(completion)] {
        if (completion)
            completion();
    });
}

// The button is worked out again only when the table helper reports that the notification
// concerned its lists.
void ActionViewController::updateOperations(const QVariantMap &userInfo)
{
    if (m_table.noteListActivity(userInfo))
        updateSubmitForLists();
}

void ActionViewController::updateSubmitForLists()
{
    // Both conditions must hold: a list that settles during a submission leaves the button off,
    // and so does a finished submission while another list loads.
    if (kit::Ref<kit::BarButtonItem> submit = navigationItem().rightBarButtonItem())
        submit->setEnabled(m_table.listsSettled() && !m_submitting);
}

// Has to be paired with `listImportEnded()`: `listsBeingStored()` reads the count of imports kept
// between the two.
void ActionViewController::listImportStarted()
{
    m_table.listImportStarted();
    updateSubmitForLists();
}

void ActionViewController::listImportEnded()
{
    m_table.listImportEnded();
    updateSubmitForLists();
}

// --- Table ---

kit::Ref<DataCellModel> ActionViewController::modelAt(int section) const
{
    // Out-of-range sections give null, which the table methods below check for before they use the
    // model.
    if (section < 0 || size_t(section) >= m_displayViewModels.size())
        return nullptr;
    return m_displayViewModels[size_t(section)];
}

ZLParameter *ActionViewController::tableParameter(int section) const
{
    // The pointer is borrowed from `m_parameters`, so it is good only as long as the form keeps
    // that parameter.
    return section >= 0 && section < m_parameters.size() ? m_parameters[section].get() : nullptr;
}

// Never asks the store. A section without a parameter or a model has one row, and so has an inline
// list with no values yet, unless its model shows values ahead; other sections take the model's
// own count.
int ActionViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    if (section < 0 || section >= m_parameters.size())
        return 1;
    const Ref<ZLActionParameter> &parameter = m_parameters[section];
    const kit::Ref<DataCellModel> model = modelAt(section);
    // The row model holds the list's values already: counting them again from the store at
    // every question of the table costs a walk over every value.
    if (isInlineList(*parameter) && (!model || model->allParameterStringsValues().isEmpty()) && !(model && model->showsValuesAhead()))
        return 1;
    return model ? int(model->rowsCount()) : 1;
}

kit::TableViewCell *ActionViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int section = indexPath.section;
    // The same range test as in `numberOfRowsInSection`, whose single row for such a section is
    // this placeholder.
    if (section < 0 || section >= m_parameters.size())
        return table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
    const Ref<ZLActionParameter> &parameter = m_parameters[section];
    const kit::Ref<DataCellModel> model = modelAt(section);
    if (isInlineList(*parameter)) {
        // Set before the cell is made, because the same model is passed to `listCell` just below.
        if (model)
            model->setDisplayDataEntryInline(true);
        const QStringList values = model ? model->allParameterStringsValues() : QStringList();
        // The prompt names the parameters this list depends on: a source called Region gives
        // "Choose Region".
        return ParameterTable::listCell(table, indexPath, values, model.get(),
                                        QStringLiteral("Choose %1").arg(ZLParametersHelper::sourceParametersNamesForParameter(parameter)));
    }
    return ParameterTable::entryCell(table, indexPath, *parameter, model);
}

void ActionViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int section = indexPath.section;
    const Ref<ZLActionParameter> parameter = section >= 0 && section < m_parameters.size() ? m_parameters[section] : Ref<ZLActionParameter>();
    // The tap may be repeated later through the callback, when the form or the table could be
    // gone. Both are therefore held weakly, and the repeat is dropped if either no longer exists.
    std::weak_ptr<ActionViewController> weak = weakSelf();
    QPointer<kit::TableView> shown = table;
    switch (m_table.tap(table, indexPath, parameter, m_displayViewModels, [weak, shown, indexPath] {
        if (auto form = weak.lock(); form && shown)
            form->didSelectRowAtIndexPath(shown, indexPath);
    })) {
    case ParameterTable::Tap::Picker:
        openPicker(section, table->cellForRowAtIndexPath(indexPath));
        break;
    // The value was chosen in the list itself with no picker involved, so the header mark and the
    // dependent parameters are brought up to date here.
    case ParameterTable::Tap::ListValue:
        updateMandatoryHeaderForSection(section);
        fillParametersforSourceParameter(parameter);
        break;
    case ParameterTable::Tap::Nothing:
        break;
    }
}

// `section` must be a valid index of `m_parameters`, as it is read without a check. Types 6 and 7
// update the section's header mark before their screen opens; the other branches leave the header
// alone here.
void ActionViewController::openPicker(int section, QWidget *cell)
{
    const Ref<ZLActionParameter> parameter = m_parameters[section];
    switch (parameter->disclosureType()) {
    case 6:
        updateMandatoryHeaderForSection(section);
        presentSignatureScreen(section);
        break;
    case 7:
        updateMandatoryHeaderForSection(section);
        presentGalleryPicker(parameter);
        break;
    case 5:
        launchComposerPickerForParameter(parameter);
        break;
    default:
        // The search picker sends the list's request again with the typed text.
        if (dynamic_cast<ZLActionParameterizedParameter *>(parameter.get()))
            parameter->setRequestDict(requestDictForParameter(parameter));
        presentPickerForParameter(parameter, cell);
        break;
    }
}

void ActionViewController::dataCellModel(DataCellModel *, const Ref<ZLParameter> &didChangeWithParameter)
{
    // An edit inside a cell arrives here through its row model and refreshes the dependent
    // parameters, as a tap on a list value does.
    fillParametersforSourceParameter(ref_cast<ZLActionParameter>(didChangeWithParameter));
}

// --- Values ---

bool ActionViewController::hasParameterforSourceParameter(const Ref<ZLActionParameter> &parameter) const
{
    if (!parameter || !m_action || !m_action->isValid())
        return false;
    const QString id = parameter->parameterID();
    for (const Ref<ZLActionParameter> &other : m_action->parametersArrayWithSourceType()) {
        // A parameter that names itself as its source doesn't count; only another one makes the
        // answer true.
        if (other == parameter)
            continue;
        // The two list classes are tested one after the other because each has its own
        // `isSourceParameter`. For a parameter with the ID "12", the first other list that accepts
        // "12" ends the search.
        if (auto *collection = dynamic_cast<ZLActionDynamicCollectionParameter *>(other.get()); collection && collection->isSourceParameter(id))
            return true;
        if (auto *list = dynamic_cast<ZLActionParameterizedParameter *>(other.get()); list && list->isSourceParameter(id))
            return true;
    }
    return false;
}

