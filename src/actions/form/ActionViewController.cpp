#include "actions/form/ActionViewController.h"

#include "parameters/ZLDataEntryHeaderView.h"
#include "parameters/ZLDataEntryTableViewCell.h"
#include "parameters/ZLDataListTableViewCell.h"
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

bool isInline(const ZLActionParameter &parameter)
{
    return parameter.inputType() == 0;
}

bool isInlineList(const ZLActionParameter &parameter)
{
    return isInline(parameter) && parameter.disclosureType() == 2;
}

bool formHasHeader(const ZLActionParameter &parameter)
{
    const int kind = parameter.disclosureType();
    return (isInline(parameter) || kind == 6 || kind == 7) && (kind == 2 || kind == 6 || kind == 7);
}

std::function<void(const QString &)> &screenLogger()
{
    static std::function<void(const QString &)> logger;
    return logger;
}

} // namespace

void ActionViewController::setScreenLogger(std::function<void(const QString &)> logger)
{
    screenLogger() = std::move(logger);
}

kit::Ref<ActionViewController> ActionViewController::createFromStoryboard()
{
    if (!kit::Storyboard::hasScene(StoryboardName, Identifier))
        return nullptr;
    kit::Ref<kit::ViewController> made = kit::Storyboard::storyboardWithName(StoryboardName)->instantiateViewControllerWithIdentifier(Identifier);
    return std::dynamic_pointer_cast<ActionViewController>(made);
}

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
    if (!m_isDummyAction && m_action && m_action->isValid())
        for (const Ref<ZLActionParameter> &parameter : m_action->fullParametersArray())
            clearSelectedValuesForParameter(parameter, true);
    ServerManager::unRegisterForParametersUpdates(m_observer.get());
}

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

void ActionViewController::setBarItems(const kit::Ref<kit::BarButtonItem> &cancel, const kit::Ref<kit::BarButtonItem> &submit)
{
    m_cancelBarItem = cancel;
    m_submitBarItem = submit;
}

kit::Ref<ZLActivityIndicatorViewController> ActionViewController::indicationViewController()
{
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController)
            m_indicationViewController->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
    }
    return m_indicationViewController;
}

// --- Life cycle ---

void ActionViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    SkinColors &colors = SkinManager::defaultManager().colors();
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
        context->refreshObject(m_action.get(), true);
    }
    if (!m_cancelText.isNull())
        m_cancelTitle = m_cancelText;
    m_parameters = usable ? m_action->parametersArray() : QList<Ref<ZLActionParameter>>();
    m_displayViewModels.clear();
    for (const Ref<ZLActionParameter> &parameter : std::as_const(m_parameters)) {
        if (!m_isDummyAction && context)
            context->refreshObject(parameter.get(), true);
        kit::Ref<DataCellModel> model = DataCellModel::initWithParameter(parameter);
        if (!model)
            model = std::make_shared<DataCellModel>();
        // Free text that other values follow is chosen in a picker: a value typed in place would
        // refill its dependents at every key.
        if (parameter->disclosureType() == 3 && hasParameterforSourceParameter(parameter)) {
            model->setDisplayDataEntryInline(false);
            model->setHeightMultiplier(1);
            parameter->setLabelStyle(2);
        }
        model->setDelegate(static_cast<DataCellModelDelegate *>(this));
        m_displayViewModels.push_back(model);
    }
    if (usable)
        for (const Ref<ZLActionParameter> &parameter : m_action->parametersArrayWithSourceType())
            m_listParameterIDs.append(parameter->parameterID());
    if (kit::TableView *table = m_tableView) {
        QPalette palette = table->palette();
        palette.setColor(QPalette::Base, colors.containerBackgroundColor());
        palette.setColor(QPalette::Window, colors.containerBackgroundColor());
        table->setPalette(palette);
        table->setAutoFillBackground(true);
        table->setSeparatorColor(colors.cellSeparatorColor());
        table->setAllowsMultipleSelection(false);
        table->setTableFooterView(new QWidget());
        ZLDataEntryTableViewCell::registerAllCellsForTable(table);
        table->registerNib(ZLDataListTableViewCell::NibName, ListCellIdentifier);
        table->registerCellClass(PlaceHolderCellIdentifier, [] {
            return new kit::TableViewCell(kit::TableViewCell::Style::Default, PlaceHolderCellIdentifier);
        });
        table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
        table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    }
    if (!m_isDummyAction && usable) {
        const QString name = m_action->name();
        const QStringList placeholders = ZLFormats::contentsInParenthesis(name);
        if (m_action->actionLocation() == QLatin1String("OutGrid") && !placeholders.isEmpty())
            setTitle(NSStringFormats::replaceTextWithArray(name, placeholders, m_row.get()));
        const Ref<ZLTemplate> templ = m_action->template_();
        const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
        const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
        m_needsExternalCredentials = report && !report->externalCredentials().isEmpty();
    }
    if (kit::Ref<kit::BarButtonItem> cancel = m_cancelBarItem.lock())
        cancel->setTitle(m_cancelTitle);
    if (kit::Ref<kit::BarButtonItem> submit = m_submitBarItem.lock())
        submit->setTitle(m_submitTitle);
    if (kit::TableView *table = m_tableView)
        table->reloadData();
}

void ActionViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    if (m_isFirstLoad && !m_isDummyAction && m_action && m_action->isValid())
        for (const Ref<ZLActionParameter> &parameter : m_action->fullParametersArray())
            clearSelectedValuesForParameter(parameter, false);
}

void ActionViewController::recordBuild()
{
    ZLCoreData::createPerformance(m_startBuildDate, QStringLiteral("Action Screen Build"), 1, m_action ? m_action->name() : QString(),
                                  m_action ? m_action->actionID() : QString(), false, 0.0f, false, QString(), QStringLiteral("Action"),
                                  QVariantMap{{QStringLiteral("Lines"), int(m_parameters.size())}});
}

void ActionViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    if (const auto &logger = screenLogger())
        logger(ScreenName);
    if (!m_isFirstLoad)
        return;
    if (!m_parameters.isEmpty()) {
        fillDefaultsValuesForAllParameters();
        if (!m_isDummyAction)
            recordBuild();
    } else if (!m_isDummyAction) {
        recordBuild();
        // Only parameters the device fills: nothing to ask, so the action goes at once.
        if (m_action && m_action->isValid() && !m_action->fullParametersArray().isEmpty())
            submitAction();
    }
    m_isFirstLoad = false;
}

void ActionViewController::dissmisSelfWithCompletion(std::function<void()> completion)
{
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
    kit::ViewController *shownFrom = navigationController() ? static_cast<kit::ViewController *>(navigationController()) : this;
    shownFrom->dismiss(true, [completion = std::move(completion)] {
        if (completion)
            completion();
    });
}

void ActionViewController::updateOperations(const QVariantMap &userInfo)
{
    const std::optional<bool> active = ServerManager::parametersActiveIn(userInfo);
    if (!active)
        return;
    m_listRequestsActive = *active;
    updateSubmitForLists();
}

void ActionViewController::updateSubmitForLists()
{
    if (kit::Ref<kit::BarButtonItem> submit = navigationItem().rightBarButtonItem())
        submit->setEnabled(!m_listRequestsActive && m_listImports == 0 && !m_submitting);
}

void ActionViewController::listImportStarted()
{
    ++m_listImports;
    updateSubmitForLists();
}

void ActionViewController::listImportEnded()
{
    if (m_listImports > 0)
        --m_listImports;
    updateSubmitForLists();
}

// --- Table ---

kit::Ref<DataCellModel> ActionViewController::modelAt(int section) const
{
    if (section < 0 || size_t(section) >= m_displayViewModels.size())
        return nullptr;
    return m_displayViewModels[size_t(section)];
}

int ActionViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return int(std::min<size_t>(size_t(m_parameters.size()), m_displayViewModels.size()));
}

int ActionViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    if (section < 0 || section >= m_parameters.size())
        return 1;
    const Ref<ZLActionParameter> &parameter = m_parameters[section];
    const kit::Ref<DataCellModel> model = modelAt(section);
    // The row model holds the list's values already: counting them again from the store at
    // every question of the table costs a walk over every value.
    if (isInlineList(*parameter) && (!model || model->allParameterStringsValues().isEmpty()))
        return 1;
    return model ? int(model->rowsCount()) : 1;
}

int ActionViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const SkinDimensions &dimensions = SkinManager::defaultManager().dimensions();
    if (indexPath.section < 0 || indexPath.section >= m_parameters.size())
        return int(dimensions.generalRowHeight());
    const Ref<ZLActionParameter> &parameter = m_parameters[indexPath.section];
    if (isInlineList(*parameter))
        return int(dimensions.listPickerRowHeight());
    if (parameter->disclosureType() == 7 || parameter->disclosureType() == 6)
        return int(dimensions.parameterImageRowHeight());
    if (isInline(*parameter) && parameter->disclosureType() == 0) {
        const kit::Ref<DataCellModel> model = modelAt(indexPath.section);
        return int(std::max(1u, model ? model->heightMultiplier() : 1u) * dimensions.generalRowHeight());
    }
    return int(dimensions.generalRowHeight());
}

QWidget *ActionViewController::viewForHeaderInSection(kit::TableView *, int section)
{
    if (section < 0 || section >= m_parameters.size() || !formHasHeader(*m_parameters[section]))
        return nullptr;
    const Ref<ZLActionParameter> &parameter = m_parameters[section];
    auto *header = kit::Nib::loadFirst<ZLDataEntryHeaderView>(ZLDataEntryHeaderView::NibName);
    if (!header)
        return nullptr;
    if (header->headerLabel())
        header->headerLabel()->setText(parameter->name());
    if (parameter->isWaiting())
        header->animateWaiting();
    else
        header->endAnimateWaiting();
    m_headers[section] = header;
    SkinColors &colors = SkinManager::defaultManager().colors();
    const kit::Ref<DataCellModel> model = modelAt(section);
    QColor colour = colors.cellGeneralTextColor();
    if (kit::Label *star = header->mandatoryStarLabel())
        star->setHidden(!parameter->isMandatory());
    if (parameter->isMandatory()) {
        const int kind = parameter->disclosureType();
        const bool filled = !parameter->selectedValue().isEmpty() || (kind == 7 && parameter->photosCount() > 0)
                            || (kind == 6 && parameter->signaturePhoto());
        if (filled) {
            if (model)
                model->setDemandRequired(false);
        } else if (model && model->demandRequired()) {
            colour = colors.mandatoryBackground();
        }
    }
    if (kit::Label *label = header->headerLabel())
        label->setTextColor(colour);
    return header;
}

void ActionViewController::updateMandatoryHeaderForSection(int section)
{
    const QPointer<ZLDataEntryHeaderView> header = m_headers.value(section);
    if (!header || section < 0 || section >= m_parameters.size())
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    const Ref<ZLActionParameter> &parameter = m_parameters[section];
    const kit::Ref<DataCellModel> model = modelAt(section);
    QColor colour = colors.cellGeneralTextColor();
    if (kit::Label *star = header->mandatoryStarLabel())
        star->setHidden(!parameter->isMandatory());
    if (parameter->isMandatory()) {
        const bool filled = !parameter->selectedValue().isEmpty() || parameter->photosCount() > 0 || parameter->signaturePhoto();
        if (filled) {
            if (model)
                model->setDemandRequired(false);
        } else if (model && model->demandRequired()) {
            colour = colors.mandatoryBackground();
        }
    }
    if (kit::Label *label = header->headerLabel())
        label->setTextColor(colour);
}

double ActionViewController::heightForHeaderInSection(kit::TableView *, int section)
{
    if (section < 0 || section >= m_parameters.size() || !formHasHeader(*m_parameters[section]))
        return 0.01;
    return SkinManager::defaultManager().dimensions().listPickerRowHeight();
}

double ActionViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.01;
}

kit::TableViewCell *ActionViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const int section = indexPath.section;
    if (section < 0 || section >= m_parameters.size())
        return table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
    const Ref<ZLActionParameter> &parameter = m_parameters[section];
    const kit::Ref<DataCellModel> model = modelAt(section);
    if (isInlineList(*parameter)) {
        if (model)
            model->setDisplayDataEntryInline(true);
        const QStringList values = model ? model->allParameterStringsValues() : QStringList();
        if (values.isEmpty()) {
            kit::TableViewCell *cell = table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
            cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
            if (QLabel *text = cell->textLabel()) {
                text->setTextFormat(Qt::PlainText);
                text->setAutoFillBackground(false);
                QPalette palette = text->palette();
                // The skin's placeholder grey: the row must still read on the white table.
                palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().cellPlaceholderColor());
                text->setPalette(palette);
                text->setText(QStringLiteral("Choose %1").arg(ZLParametersHelper::sourceParametersNamesForParameter(parameter)));
            }
            return cell;
        }
        auto *cell = dynamic_cast<ZLDataListTableViewCell *>(table->dequeueReusableCell(ListCellIdentifier, indexPath));
        if (!cell)
            return table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
        const int row = indexPath.row;
        if (cell->valueLabel())
            cell->valueLabel()->setText(row >= 0 && row < values.size() ? values[row] : QString());
        if (model && model->selectedParameterIndexes().contains(row))
            cell->showSelectedAnimated(false);
        else
            cell->showUnselectedAnimated(false);
        return cell;
    }
    const QString identifier =
        ZLDataEntryTableViewCell::reuseIdentifierForType(parameter->labelStyle()).value_or(QStringLiteral("Default"));
    auto *cell = dynamic_cast<ZLDataEntryTableViewCell *>(table->dequeueReusableCell(identifier, indexPath));
    if (cell && model)
        cell->setModel(model);
    return cell ? static_cast<kit::TableViewCell *>(cell) : table->dequeueReusableCell(PlaceHolderCellIdentifier, indexPath);
}

void ActionViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    table->setSeparatorStyleNone(true);
    table->setSeparatorStyleNone(false);
    const int section = indexPath.section;
    if (section < 0 || section >= m_parameters.size())
        return;
    const Ref<ZLActionParameter> parameter = m_parameters[section];
    if (!parameter->isEnabled() || parameter->isWaiting())
        return;
    const kit::Ref<DataCellModel> model = modelAt(section);
    if (!model)
        return;
    if (model->displayDataEntryInline()) {
        if (isInlineList(*parameter)) {
            if (ZLParametersHelper::allValuesCountForParameter(parameter) > 0)
                toggleInlineValue(section, indexPath.row);
            return;
        }
        if (model->isExpandable())
            toggleExpansion(section);
        return;
    }
    openPicker(section, table->cellForRowAtIndexPath(indexPath));
}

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

void ActionViewController::toggleInlineValue(int section, int row)
{
    const Ref<ZLActionParameter> parameter = m_parameters[section];
    const kit::Ref<DataCellModel> model = modelAt(section);
    kit::TableView *table = m_tableView;
    if (!table || !model || row < 0 || row >= int(ZLParametersHelper::allValuesCountForParameter(parameter)))
        return;
    auto *cell = dynamic_cast<ZLDataListTableViewCell *>(table->cellForRowAtIndexPath({section, row}));
    const bool selected = cell ? cell->showsSelection() : model->selectedParameterIndexes().contains(row);
    if (selected) {
        ZLParametersHelper::removeSelectedIndex(row, parameter);
        if (cell)
            cell->showUnselectedAnimated(true);
    } else {
        if (!parameter->isMultiSelect()) {
            const ZLParametersHelper::Positions chosen = ZLParametersHelper::selectedValuesArrayForParameter(parameter);
            if (!chosen.isEmpty())
                if (auto *last = dynamic_cast<ZLDataListTableViewCell *>(table->cellForRowAtIndexPath({section, int(chosen.last())})))
                    last->showUnselectedAnimated(true);
        }
        ZLParametersHelper::addSelectedIndex(row, parameter);
        if (cell)
            cell->showSelectedAnimated(true);
    }
    model->parameterValuesChanged();
    updateMandatoryHeaderForSection(section);
    fillParametersforSourceParameter(parameter);
}

void ActionViewController::toggleExpansion(int section)
{
    const kit::Ref<DataCellModel> tapped = modelAt(section);
    std::vector<int> sections{section};
    const bool wasExpanded = tapped->expand();
    if (!wasExpanded)
        tapped->setExpand(true);
    for (size_t i = 0; i < m_displayViewModels.size(); ++i) {
        const kit::Ref<DataCellModel> &model = m_displayViewModels[i];
        if (model == tapped && !wasExpanded)
            continue;
        if (model->expand()) {
            model->setExpand(false);
            if (int(i) != section)
                sections.push_back(int(i));
        }
    }
    if (kit::TableView *table = m_tableView)
        table->reloadSections(sections, kit::TableView::RowAnimation::Automatic);
}

void ActionViewController::dataCellModel(DataCellModel *, const Ref<ZLParameter> &didChangeWithParameter)
{
    fillParametersforSourceParameter(ref_cast<ZLActionParameter>(didChangeWithParameter));
}

// --- Values ---

bool ActionViewController::hasParameterforSourceParameter(const Ref<ZLActionParameter> &parameter) const
{
    if (!parameter || !m_action || !m_action->isValid())
        return false;
    const QString id = parameter->parameterID();
    for (const Ref<ZLActionParameter> &other : m_action->parametersArrayWithSourceType()) {
        if (other == parameter)
            continue;
        if (auto *collection = dynamic_cast<ZLActionDynamicCollectionParameter *>(other.get()); collection && collection->isSourceParameter(id))
            return true;
        if (auto *list = dynamic_cast<ZLActionParameterizedParameter *>(other.get()); list && list->isSourceParameter(id))
            return true;
    }
    return false;
}

