/*
 * Shows parameter view models as table rows, lets pickers change them and hands the whole list to
 * the delegate on submit. The models are given at creation or, if there are none by then, asked of
 * the data source once the view loads. Setting them indexes them by ID, selects the visible ones
 * as rows and starts filling the dependent lists. A picker's result goes into the model first;
 * after the picker is dismissed, the row is reloaded and the model's destinations are filled. The
 * deferred steps hold the form weakly and do nothing once it has gone.
 */
#include "parameters/form/screen/ParametersFormViewController.h"

#include "parameters/form/views/FormBaseTableViewCell.h"

#include "server/ServerManager.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLCrashContext.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

// ---- Cell names ----

QStringList ParametersFormViewController::CellNames::allCells()
{
    // These names serve both as nib names and as reuse identifiers, so a name that
    // cellNameForViewModel can return must be listed here, or the table has no cell for it.
    return {text, dateOpen, dateClosed, qr, list, signature, photos, compose};
}

QString ParametersFormViewController::CellNames::cellNameForViewModel(const ParameterViewModel &model)
{
    switch (model.pickerType()) {
    case ParameterPickerType::date:
        // Open and closed dates are different cells, so toggling isExpanded takes effect only when
        // the row is reloaded.
        return model.isExpanded() ? dateOpen : dateClosed;
    case ParameterPickerType::parametersCompose:
        return compose;
    case ParameterPickerType::tableViewList:
    case ParameterPickerType::parameterizedSearch:
        return list;
    case ParameterPickerType::qr:
        return qr;
    case ParameterPickerType::text:
        return text;
    case ParameterPickerType::signature:
        return signature;
    case ParameterPickerType::photos:
        return photos;
    // Types without a cell of their own fall back to the text cell. Listing them instead of using
    // a default lets the compiler warn when a new type is not handled.
    case ParameterPickerType::none:
    case ParameterPickerType::time:
    case ParameterPickerType::collectionViewList:
        break;
    }
    return text;
}

// ---- Creation and lifetime ----

ParametersFormViewController::ParametersFormViewController() : m_observer(std::make_unique<QObject>()) {}

ParametersFormViewController::~ParametersFormViewController()
{
    // Only this form's own list requests: the report screen that a submit opened has its
    // first requests running on the same client by now.
    ServerManager &client = ServerManager::defaultManager();
    // One cancel call is made per running request, so an ID with a count of 2 is cancelled twice.
    // Callbacks can no longer lock the form at this point, so none of them changes the map during
    // the loop.
    for (auto it = m_runningRequests.cbegin(); it != m_runningRequests.cend(); ++it)
        for (int i = 0; i < it.value(); ++i)
            client.cancelParameterTaskWithID(it.key(), {});
    ServerManager::unRegisterForParametersUpdates(m_observer.get());
}

// Builds the navigation controller with the form as its root and passes everything in before the
// view models. If the form can't be found, the result is returned as it is, possibly null and
// without data source or delegate.
kit::Ref<kit::NavigationController> ParametersFormViewController::createWithDataSource(
    const std::shared_ptr<ParametersFormDataSource> &dataSource, const kit::Ref<ParametersFormDelegate> &delegate,
    const std::optional<QList<ParameterViewModel::Ref>> &viewModels, const QVariant &callBackObject)
{
    const kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<kit::NavigationController> navigation =
        storyboard ? storyboard->instantiate<kit::NavigationController>(NavigationIdentifier) : nullptr;
    const kit::Ref<ParametersFormViewController> form = formIn(navigation);
    if (!form) {
        ZLOG_WARNING(QStringLiteral("The parameters form is not registered"));
        return navigation;
    }
    // The data source has to be set before the models, since setting those starts filling
    // parameterized lists and their request bodies come from it.
    form->setDataSource(dataSource);
    form->setDelegate(delegate);
    form->setCallBackObject(callBackObject);
    if (viewModels)
        form->setParametersViewModels(*viewModels);
    const std::weak_ptr<ParametersFormViewController> weak = form;
    // The registration is tied to the observer object that the form owns, and the destructor
    // removes it by that same object. The handler holds the form weakly, so being registered
    // doesn't keep it alive.
    ServerManager::registerForParametersUpdates(form->m_observer.get(), [weak](const platform::Notification &notification) {
        if (const auto self = weak.lock())
            self->operationsDidUpdate(notification);
    });
    return navigation;
}

kit::Ref<ParametersFormViewController> ParametersFormViewController::formIn(const kit::Ref<kit::NavigationController> &navigation)
{
    if (!navigation || navigation->viewControllers().empty())
        return nullptr;
    return std::dynamic_pointer_cast<ParametersFormViewController>(navigation->viewControllers().front());
}

void ParametersFormViewController::setParamsTableView(kit::TableView *table)
{
    m_paramsTableView = table;
    if (!table)
        return;
    // The table calls back into this form for rows, heights and selection, and the cells have to
    // be registered before it first asks for one.
    table->setDataSource(this);
    table->setTableDelegate(this);
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().cellBackgroundColor());
    table->setEstimatedRowHeight(EstimatedRowHeight);
    table->setRowHeight(kit::TableView::AutomaticDimension);
    registerCells();
}

void ParametersFormViewController::registerCells()
{
    if (!m_paramsTableView)
        return;
    for (const QString &name : CellNames::allCells())
        m_paramsTableView->registerNib(name, name);
}

// Takes over a new set of models. The full list is kept for submitting, while the map and the rows
// skip null entries. Hidden models go into the map as well, because they can be a source or a
// destination of visible ones.
void ParametersFormViewController::setParametersViewModels(const QList<ParameterViewModel::Ref> &models)
{
    m_parametersViewModels = models;
    QList<ParameterViewModel::Ref> visible;
    for (const ParameterViewModel::Ref &model : models) {
        if (!model)
            continue;
        if (model->isVisible())
            visible.append(model);
        // A second parameter with the same ID takes the entry; the first keeps its row.
        if (m_modelsMapDict.contains(model->parameterID()) && m_modelsMapDict.value(model->parameterID()) != model
            && models.contains(m_modelsMapDict.value(model->parameterID())))
            ZLOG_WARNING(QStringLiteral("Two parameters have the ID %1; sources name the later one").arg(model->parameterID()));
        m_modelsMapDict.insert(model->parameterID(), model);
    }
    setVisibleParametersViewModels(visible);
}

void ParametersFormViewController::setVisibleParametersViewModels(const QList<ParameterViewModel::Ref> &models)
{
    m_visibleParametersViewModels = models;
    // The table learns the new rows before the fill starts, because filling reloads single rows by
    // their index in this list.
    if (m_paramsTableView)
        m_paramsTableView->reloadData();
    fillModels(m_visibleParametersViewModels);
}

void ParametersFormViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    loadModels();
    loadTitle();
    ZLCrashContext::setScreen(ScreenName);
}

void ParametersFormViewController::loadModels()
{
    // Models given at creation have already been set and filled, so the table is just refreshed.
    // An empty list given at creation counts as none, and the data source is asked.
    if (!m_parametersViewModels.isEmpty()) {
        if (m_paramsTableView)
            m_paramsTableView->reloadData();
        return;
    }
    if (!m_dataSource)
        return;
    const std::weak_ptr<ParametersFormViewController> weak = ref<ParametersFormViewController>();
    m_dataSource->parametersViewModels([weak](const QList<ParameterViewModel::Ref> &models) {
        // The data source may complete off the main thread, so the models are handed over on the
        // main one, where the table can be reloaded.
        platform::dispatch::Queue::main()->async([weak, models] {
            if (const auto self = weak.lock())
                self->setParametersViewModels(models);
        });
    });
}

void ParametersFormViewController::loadTitle()
{
    const std::optional<QString> title = m_dataSource ? m_dataSource->formTitle() : std::nullopt;
    setTitle(title.value_or(QString()));
}

// ---- Table ----

int ParametersFormViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_visibleParametersViewModels.size());
}

kit::TableViewCell *ParametersFormViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // The index is checked against the current list, but the entry itself is dereferenced without
    // a null test, so the visible list must not hold null models.
    if (indexPath.row < 0 || indexPath.row >= m_visibleParametersViewModels.size())
        return nullptr;
    const ParameterViewModel::Ref &model = m_visibleParametersViewModels.at(indexPath.row);
    auto *cell = dynamic_cast<FormBaseTableViewCell *>(table->dequeueReusableCell(CellNames::cellNameForViewModel(*model), indexPath));
    if (cell)
        cell->setModel(model);
    return cell;
}

int ParametersFormViewController::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_visibleParametersViewModels.size())
        return EstimatedRowHeight;
    return int(m_visibleParametersViewModels.at(indexPath.row)->preferredCellHeight());
}

int ParametersFormViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_visibleParametersViewModels.size())
        return kit::TableView::AutomaticDimension;
    const ParameterViewModel &model = *m_visibleParametersViewModels.at(indexPath.row);
    // Date rows have two fixed heights that follow the same isExpanded flag as the choice of cell;
    // the other rows size themselves.
    if (model.pickerType() == ParameterPickerType::date)
        return model.isExpanded() ? DateOpenHeight : DateClosedHeight;
    return kit::TableView::AutomaticDimension;
}

double ParametersFormViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return SectionSpacing;
}

double ParametersFormViewController::heightForFooterInSection(kit::TableView *, int)
{
    return SectionSpacing;
}

void ParametersFormViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_visibleParametersViewModels.size())
        return;
    // A copy of the reference is taken, so the model stays alive even if the visible list is
    // replaced while the selection is handled.
    const ParameterViewModel::Ref model = m_visibleParametersViewModels.at(indexPath.row);
    // An expandable row is edited in place: a tap toggles it and reloads that row, which swaps its
    // cell and height, and no picker is opened.
    if (model->isExpandable()) {
        model->setIsExpanded(!model->isExpanded());
        if (table)
            table->reloadRows({indexPath}, kit::TableView::RowAnimation::Automatic);
        return;
    }
    openPickerForModel(model);
}

// ---- Pickers ----

bool ParametersFormViewController::canOpenPickerForModel(const ParameterViewModel::Ref &model) const
{
    // A searchable list may open before it has values, because the search supplies them. It stays
    // closed while a mandatory source parameter is empty; an optional empty one, or an ID that
    // isn't in the map, doesn't block it.
    if (model->hasSearchSource()) {
        for (const ParameterSourceType &source : model->sources()) {
            if (source.kind() != ParameterSourceType::Kind::parameter)
                continue;
            const ParameterViewModel::Ref from = m_modelsMapDict.value(source.parameterID());
            if (from && from->isMandatory() && !from->hasValues())
                return false;
        }
        return true;
    }
    // Without a search the picker can offer only what is already loaded, so a list that is still
    // waiting or has no values doesn't open.
    if (model->isWaiting())
        return false;
    return model->hasValues();
}

void ParametersFormViewController::openPickerForModel(const ParameterViewModel::Ref &model)
{
    if (!model || !canOpenPickerForModel(model))
        return;
    const kit::Ref<BaseFormPickerViewController> picker = BaseFormPickerViewController::pickerControllerForParameterModel(model);
    if (!picker)
        return;
    // Delegate and model are set before the picker is shown, so its first result has a receiver.
    picker->setDelegate(this);
    picker->setModel(model);
    const std::weak_ptr<ParametersFormViewController> weak = ref<ParametersFormViewController>();
    // The block holds the picker strongly, which keeps it alive until it is presented on a later
    // turn of the main queue.
    platform::dispatch::Queue::main()->async([weak, picker] {
        if (const auto self = weak.lock())
            self->present(picker, true);
    });
}

bool ParametersFormViewController::isVisibleModel(const ParameterViewModel::Ref &model) const
{
    return model && m_visibleParametersViewModels.contains(model);
}

void ParametersFormViewController::dismissPickerThenRefresh(BaseFormPickerViewController *picker, const ParameterViewModel::Ref &model)
{
    const std::weak_ptr<ParametersFormViewController> weak = ref<ParametersFormViewController>();
    // Runs after the dismissal. The row is reloaded first to show the new value, then the
    // destinations are filled from it. The model must not be null here; both callers check that
    // through isVisibleModel.
    auto refresh = [weak, model] {
        const auto self = weak.lock();
        if (!self)
            return;
        self->reloadTableForModel(model);
        if (!model->destinationParametersIDs().isEmpty())
            self->fillDestForModel(model);
    };
    if (picker)
        picker->dismiss(true, refresh);
    else
        platform::dispatch::Queue::main()->async(refresh);
}

void ParametersFormViewController::formPicker(BaseFormPickerViewController *picker, const QString &didSelectText,
                                              const ParameterViewModel::Ref &formParameterModel)
{
    // A null model or one whose row has gone is refused before its text is read. An unchanged text
    // just closes the picker, which spares the dependent lists a needless new request.
    if (!isVisibleModel(formParameterModel) || formParameterModel->selectedText() == didSelectText) {
        if (picker)
            picker->dismiss(true);
        return;
    }
    formParameterModel->setSelectedText(didSelectText);
    dismissPickerThenRefresh(picker, formParameterModel);
}

void ParametersFormViewController::formPicker(BaseFormPickerViewController *picker, const QList<qint64> &didSelectIndexes,
                                              const ParameterViewModel::Ref &formParameterModel)
{
    if (!isVisibleModel(formParameterModel)) {
        if (picker)
            picker->dismiss(true);
        return;
    }
    // The same indexes in another order count as a change: the order is what the user made.
    const std::optional<QList<qint64>> held = formParameterModel->selectedIndexes();
    // Holding 1, 3 and receiving 1, 3 changes nothing, while 3, 1 is stored and refreshes the
    // destinations. With no selection held, even an empty result is stored.
    if (held && *held == didSelectIndexes) {
        if (picker)
            picker->dismiss(true);
        return;
    }
    formParameterModel->selectIndexes(didSelectIndexes);
    dismissPickerThenRefresh(picker, formParameterModel);
}

void ParametersFormViewController::formPickerDidCancel(BaseFormPickerViewController *picker)
{
    // Nothing was written to the model while picking, so closing the picker is all that a cancel
    // needs.
    if (picker)
        picker->dismiss(true);
}

// ---- Submit, cancel, activity ----

void ParametersFormViewController::submitButtonPressed(kit::BarButtonItem *)
{
    submit();
}

void ParametersFormViewController::cancelButtonPressed(kit::BarButtonItem *)
{
    cancel();
}

void ParametersFormViewController::submit()
{
    // All models go to the delegate, hidden ones included, together with the object given at
    // creation. The delegate is held weakly, and once it has gone the press does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->formViewController(this, m_parametersViewModels, m_callBackObject);
}

void ParametersFormViewController::cancel()
{
    if (auto delegate = m_delegate.lock())
        delegate->formViewControllerDidCancel(this);
}

void ParametersFormViewController::operationsDidUpdate(const platform::Notification &notification)
{
    const kit::Ref<kit::BarButtonItem> button = m_submitButton.lock();
    if (!button)
        return;
    // A missing value or one that isn't a bool counts as not active, so the button is enabled;
    // only an explicit true disables it.
    const QVariant value = notification.userInfo.value(ServerManager::kServerManagerParametersActive);
    const bool active = value.typeId() == QMetaType::Bool && value.toBool();
    button->setEnabled(!active);
}
