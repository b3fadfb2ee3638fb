// A page's one handler of cell taps: report navigation, the in-grid edit of a cell through its
// action's last parameter and a picker, and what the column's type offers (full text, a link,
// a Salesforce deep link, a mail, the phone and address sheets, the out-grid actions), with the
// swipe-panel items and the pickers' answers.

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/TabContainerViewController.h"

#include "pickers/DatePickerViewController.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"

using platform::store::Ref;

namespace {

// Shown by the in-grid edit in place of a picker when the row has no value for a column that the
// parameter's list depends on.
const QString kNoSourceValues = QStringLiteral("No Values for source column.\nPlease try again or contact your administrator.");

// Blocks that run later hold the page weakly and come back through here. The result is null both
// when the page is gone and when the controller is of another class, so one test in the caller
// covers both.
std::shared_ptr<TabContainerViewController> tapPageOf(const std::weak_ptr<kit::ViewController> &weak)
{
    return std::dynamic_pointer_cast<TabContainerViewController>(weak.lock());
}

// No model, no cell and an empty value all come out as an empty string, so callers need only one
// isEmpty test before they act on a cell.
QString tapCellValue(const CellViewModelRef &model)
{
    const ZLDICell *cell = model ? model->diCell().get() : nullptr;
    return cell ? cell->value() : QString();
}

QString tapColumnName(const CellViewModelRef &model)
{
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    return column ? column->columnFriendlyName() : QString();
}

// Builds the sheet only. The caller adds the entries and then hands it to presentSheet.
kit::Ref<kit::AlertController> makeSheet(const QString &title, const QString &message)
{
    kit::Ref<kit::AlertController> sheet = kit::AlertController::create(title, message, kit::AlertController::Style::ActionSheet);
    const QColor tint = SkinManager::defaultManager().colors().generalActionSheetColor();
    // A skin without a valid colour for sheets leaves the sheet with its own tint.
    if (tint.isValid())
        sheet->setTintColor(tint);
    return sheet;
}

// Cancel has no handler, so choosing it runs nothing on the page.
void addCancel(kit::AlertController &sheet)
{
    sheet.addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
}

// An entry that reaches the page only while it is there.
void addPageEntry(kit::AlertController &sheet, const QString &title, const std::weak_ptr<kit::ViewController> &weak,
                  std::function<void(TabContainerViewController &)> run)
{
    sheet.addAction(kit::AlertAction::create(title, kit::AlertAction::Style::Default, [weak, run](kit::AlertAction &) {
        // The locked pointer keeps the page alive until the entry's work returns, even if that
        // work closes the page.
        if (auto page = tapPageOf(weak))
            run(*page);
    }));
}

// The popover answers of the pages' sheets: a sheet that would have to move (the window turned
// or resized under it) closes at once, without animation, as its anchor may no longer be where
// the user tapped.
class SheetPopoverDelegate : public kit::PopoverPresentationControllerDelegate
{
public:
    static const std::shared_ptr<SheetPopoverDelegate> &shared()
    {
        // The delegate holds no state, so one object can serve the sheets of all pages at once.
        // The static reference keeps it alive for as long as a popover may ask it.
        static const auto delegate = std::make_shared<SheetPopoverDelegate>();
        return delegate;
    }

    void popoverPresentationControllerWillRepositionPopover(kit::PopoverPresentationController *controller) override
    {
        // The cast limits this to alert sheets; a popover with other content is left where it is.
        if (auto *sheet = dynamic_cast<kit::AlertController *>(controller->presentedViewController()))
            sheet->dismiss(false);
    }
};

// Anchored at the tapped view and presented on the next turn of the main queue.
void presentSheet(TabContainerViewController &page, const kit::Ref<kit::AlertController> &sheet, QWidget *originView,
                  const QRect &sourceRect, unsigned arrows)
{
    // The anchor applies only when the sheet has a popover controller. Without one these settings
    // are skipped and the sheet is still presented below.
    if (kit::PopoverPresentationController *popover = sheet->popoverPresentationController()) {
        popover->setSourceView(originView);
        popover->setSourceRect(sourceRect);
        popover->setPermittedArrowDirections(arrows);
        popover->setPopoverDelegate(SheetPopoverDelegate::shared());
    }
    // The sheet is captured strongly, as nothing else need hold it until the next turn. The page
    // is captured weakly, so a page closed in between is not kept alive and its sheet is dropped
    // unseen.
    std::weak_ptr<kit::ViewController> weak = page.weak_from_this();
    platform::dispatch::Queue::main()->async([weak, sheet] {
        if (auto page = weak.lock())
            page->present(sheet, true);
    });
}

constexpr unsigned kUpOrDown = kit::PopoverArrowDirectionUp | kit::PopoverArrowDirectionDown;

} // namespace

// --- Dispatch ---

void TabContainerViewController::performActionForCellModel(const CellViewModelRef &model, QWidget *originView,
                                                           const QRect &sourceRect)
{
    // Three kinds of tap are tried in a fixed order and the first that applies ends the search:
    // navigation, then the in-grid action, then what the column type offers. A column with both a
    // navigation and an action id therefore only navigates.
    const ZLGridColumn *column = model ? model->metaDataColumn().get() : nullptr;
    if (!column)
        return;
    // Navigation comes first. A column whose content is "true" navigates only from a cell that
    // holds a value: an empty cell has nothing to take the user to.
    if (column->navigation()) {
        // The test ignores case, so "True" counts as well. The return ends the whole tap: an empty
        // cell of such a column does not go on to the action or the column type.
        if (column->content().toLower() == QLatin1String("true") && tapCellValue(model).isEmpty())
            return;
        navigateCellModel(*model);
        return;
    }
    // The column carries only an id here. Whether an action stands behind it is settled in
    // actionForCellModel, and an id that finds none ends the tap without trying the column type.
    if (!column->actionID().isEmpty()) {
        performInGridActionForCellModel(model, originView, sourceRect);
        return;
    }
    if (!column->columnType().isEmpty())
        performSmartActionForCellModel(model, originView, sourceRect);
}

// Turns the column's action id into the action itself. The grid is asked first, and the contact
// template only when there is no grid or the grid does not know the id. The result is null when
// neither has it, so callers must check it.
Ref<ZLAction> TabContainerViewController::actionForCellModel(const CellViewModel &model)
{
    const Ref<ZLGridColumn> column = model.metaDataColumn();
    if (!column || column->actionID().isEmpty())
        return {};
    Ref<ZLAction> action;
    if (const Ref<ZLGrid> grid = column->grid())
        action = grid->actionWithID(column->actionID());
    if (!action) {
        if (const Ref<ZLContacts> cards = column->contactTemplate())
            action = cards->actionWithID(column->actionID());
    }
    return action;
}

// The value being edited is the action's last parameter. A plain parameter opens its picker at
// once. A parameterized one first has its source columns checked, then its data items requested,
// and the picker opens only from the answer to that request.
void TabContainerViewController::performInGridActionForCellModel(const CellViewModelRef &model, QWidget *originView,
                                                                 const QRect &sourceRect)
{
    if (!model)
        return;
    // An id without an action and an action without parameters end the same way: there is nothing
    // to edit and the tap does nothing.
    const Ref<ZLAction> action = actionForCellModel(*model);
    const QList<Ref<ZLActionParameter>> parameters = action ? action->parametersArray() : QList<Ref<ZLActionParameter>>();
    if (parameters.isEmpty())
        return;
    const Ref<ZLActionParameter> parameter = parameters.last();
    // The class of the parameter, not a type string, decides between the two paths; the cast is
    // null for a plain parameter.
    const Ref<ZLActionParameterizedParameter> parameterized(dynamic_cast<ZLActionParameterizedParameter *>(parameter.get()));
    if (!parameterized) {
        showPickerForModel(model, originView, sourceRect);
        return;
    }
    const Ref<ZLDIRow> row = model->diRow();
    // Only sources of type "Column" are checked against the row; others are passed over. With two
    // column sources, the first holding "12" and the second empty, the loop stops at the second
    // with the alert and no request is sent.
    for (const Ref<ZLActionParameterizedSource> &source : parameterized->sources()) {
        if (source->sourceType() != QLatin1String("Column"))
            continue;
        const Ref<ZLDICell> cell = row ? row->DIcellForDIcolumnID(source->sourceID()) : Ref<ZLDICell>();
        // A missing row, a missing cell and an empty value are treated alike: the list cannot be
        // asked for without this value.
        if (!cell || cell->value().isEmpty()) {
            platform::log::write(platform::log::Level::Info, __func__, __LINE__,
                                 QStringLiteral("No dataSource for parameterized list"));
            showAlert(QString(), kNoSourceValues);
            return;
        }
    }
    // The request answers later, when the page or the tapped view may be gone. The page is held
    // weakly, and the QPointer turns null if the widget is destroyed, so the block never keeps a
    // dangling view pointer.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QPointer<QWidget> origin = originView;
    sendRequestDataItemForParameterizedParameter(parameterized, row, action, [weak, model, origin, sourceRect] {
        if (auto page = tapPageOf(weak))
            page->showPickerForModel(model, origin, sourceRect);
    });
}

void TabContainerViewController::pickerForParameter(const Ref<ZLActionParameter> &parameter, const Ref<ZLDIRow> &row,
                                                    const QString &pickerTitle, const QString &initialValue,
                                                    const std::any &callBackObject, PickerCompletion completion)
{
    // The qualified call goes to the base class, which builds the picker. Its answer is wrapped
    // because calling an empty std::function throws, so a caller may leave the completion out.
    PickerBaseViewController::pickerForParameter(parameter, row, pickerTitle, initialValue, callBackObject,
                                                 [completion](kit::Ref<kit::NavigationController> navigation) {
                                                     if (completion)
                                                         completion(navigation);
                                                 });
}

// Reached directly for a plain parameter and from the request's answer for a parameterized one. It
// looks the action up again, so the model is all that either path has to carry.
void TabContainerViewController::showPickerForModel(const CellViewModelRef &model, QWidget *originView, const QRect &sourceRect)
{
    if (!model)
        return;
    const Ref<ZLAction> action = actionForCellModel(*model);
    const QList<Ref<ZLActionParameter>> parameters = action ? action->parametersArray() : QList<Ref<ZLActionParameter>>();
    if (parameters.isEmpty())
        return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QPointer<QWidget> origin = originView;
    // The cell's present value goes in as the initial value, and the model travels inside the
    // std::any as the callback object. The picker's answer brings it back, and pickedCellModel
    // reads it with exactly this type, so the type stored here and the one cast there must change
    // together.
    pickerForParameter(parameters.last(), model->diRow(), action->name(), tapCellValue(model), std::any(model),
                       [weak, origin, sourceRect](const kit::Ref<kit::NavigationController> &navigation) {
                           auto page = tapPageOf(weak);
                           // The page may have gone while the picker was being built, or no picker
                           // may have come of it; either way nothing is shown.
                           if (!page || !navigation)
                               return;
                           // The picker is the first controller on the navigation stack. The stack
                           // is tested before front() is called, which is undefined on an empty
                           // container. A first controller of another class leaves `picker` null:
                           // it is still shown, but without a delegate.
                           auto picker = navigation->viewControllers().empty()
                                             ? nullptr
                                             : std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front());
                           // A compact date or time picker rises on its sheet; every other one
                           // is a popover at the cell.
                           if (!picker || !prepareCompactPickerSheet(*navigation, picker))
                               navigation->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
                           // Only a popover has these settings to take.
                           if (kit::PopoverPresentationController *popover = navigation->popoverPresentationController()) {
                               popover->setBackgroundColor(Qt::white);
                               popover->setSourceView(origin);
                               popover->setSourceRect(sourceRect);
                               popover->setPermittedArrowDirections(kUpOrDown);
                               // The picker answers for its own popover, so it is handed over as
                               // the popover's delegate too.
                               if (picker)
                                   popover->setPopoverDelegate(picker);
                           }
                           // Set before presenting, so the page is in place for the first answer.
                           // The answers arrive in the pickerViewControllerDidSelect methods
                           // below.
                           if (picker)
                               picker->setDelegate(static_cast<PickerBaseViewControllerDelegate *>(page.get()));
                           page->presentLater(navigation, true);
                       });
}

// The order of the checks matters. Out-grid actions belong to the row and work on an empty cell,
// so they come before the test for a value. Everything after that test works on the cell's text
// and needs some.
void TabContainerViewController::performSmartActionForCellModel(const CellViewModelRef &model, QWidget *originView,
                                                                const QRect &sourceRect)
{
    const Ref<ZLGridColumn> column = model ? model->metaDataColumn() : Ref<ZLGridColumn>();
    if (!column)
        return;
    // With exactly one action there is nothing to choose and it is launched at once; two or more
    // are offered on a sheet, and none makes the tap do nothing.
    if (model->columnType() == QLatin1String("OutGridActions")) {
        const Ref<ZLGrid> grid = column->grid();
        const QList<Ref<ZLAction>> actions = grid ? grid->outGridActionsArray() : QList<Ref<ZLAction>>();
        if (actions.size() == 1)
            launchActionViewControllerWithAction(actions.first(), model->diRow());
        else if (actions.size() > 1)
            launchOutGridControllerForModel(model, originView, sourceRect);
        return;
    }
    const QString value = tapCellValue(model);
    if (value.isEmpty())
        return;
    // This is the model's type, not the column's own type read further down. A cell whose model
    // says "Long text" opens the full text even where the column's own type is "URL".
    if (model->columnType() == QLatin1String("Long text")) {
        openMoreTextForCellModel(model);
        return;
    }
    const QString type = column->columnType();
    if (type == QLatin1String("URL")) {
        // What is opened is the result of hrefLinkTitle for the value, not the raw cell text.
        openBrowserForurl(ZLService::hrefLinkTitle(value));
        return;
    }
    // The column type alone does not open anything: a deep link to any app but the one named below
    // ends the tap quietly.
    if (type == QLatin1String("DeepLink")) {
        // The content names the app exactly; another spelling is another app.
        if (column->content() == QLatin1String("Salesforce"))
            launchDeepLinkSF(value);
        return;
    }
    if (type == QLatin1String("Email")) {
        launchEmailForCellModel(model);
        return;
    }
    // Phone and Address are the types left that have a sheet. For any other type
    // controllerForModel gives null and the tap does nothing.
    if (const kit::Ref<kit::AlertController> sheet = controllerForModel(model))
        presentSheet(*this, sheet, originView, sourceRect, kUpOrDown);
}

// --- Sheets ---

kit::Ref<kit::AlertController> TabContainerViewController::controllerForModel(const CellViewModelRef &model)
{
    // Builds the sheet for a Phone or Address column without presenting it; null means the type
    // has none. The title is the column's friendly name and the message is the cell's text.
    const Ref<ZLGridColumn> column = model ? model->metaDataColumn() : Ref<ZLGridColumn>();
    if (!column)
        return nullptr;
    const QString value = tapCellValue(model);
    if (column->columnType() == QLatin1String("Phone")) {
        kit::Ref<kit::AlertController> sheet = makeSheet(column->columnFriendlyName(), value);
        // The model goes along so that the column's phone type can decide whether a text message
        // is offered.
        addActionsForPhone(*sheet, model, value);
        return sheet;
    }
    if (column->columnType() == QLatin1String("Address")) {
        kit::Ref<kit::AlertController> sheet = makeSheet(column->columnFriendlyName(), value);
        addActionsForAddress(*sheet, value);
        return sheet;
    }
    return nullptr;
}

// The same two sheets for a text that has no cell behind it. The type serves as the title, and the
// null model makes addActionsForPhone offer "Text" as well, as there is no phone type to rule it
// out.
void TabContainerViewController::launchAlertControllerForType(const QString &type, const QString &text, QWidget *originView,
                                                              const QRect &sourceRect)
{
    kit::Ref<kit::AlertController> sheet;
    if (type == QLatin1String("Phone")) {
        sheet = makeSheet(QStringLiteral("Phone"), text);
        addActionsForPhone(*sheet, nullptr, text);
    } else if (type == QLatin1String("Address")) {
        sheet = makeSheet(QStringLiteral("Address"), text);
        addActionsForAddress(*sheet, text);
    } else {
        // Leaves before presentSheet, which uses the sheet without testing it for null.
        return;
    }
    presentSheet(*this, sheet, originView, sourceRect, kUpOrDown);
}

// Fills a phone sheet from a number, with or without a cell. The entries run after this method has
// returned, so each keeps its own copy of the number and, where it needs it, of the model
// reference.
void TabContainerViewController::addActionsForPhone(kit::AlertController &sheet, const CellViewModelRef &forModelNumber,
                                                    const QString &forPhone)
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    addCancel(sheet);
    addPageEntry(sheet, QStringLiteral("Call"), weak, [forPhone](TabContainerViewController &page) {
        page.callActionForPhoneNumber(forPhone);
    });
    const ZLGridColumn *column = forModelNumber ? forModelNumber->metaDataColumn().get() : nullptr;
    // Without a model the entry is added. With one, the column must say "mobile" in any case:
    // "Mobile" passes, while "Home", an empty type or a model without a column does not.
    if (!forModelNumber || (column && column->phoneType().toLower() == QLatin1String("mobile"))) {
        addPageEntry(sheet, QStringLiteral("Text"), weak, [forModelNumber, forPhone](TabContainerViewController &page) {
            page.launchSMSForCellModel(forModelNumber, forPhone);
        });
    }
    addPageEntry(sheet, QStringLiteral("Skype"), weak, [forPhone](TabContainerViewController &page) {
        page.openSkypeForPhoneNumber(forPhone);
    });
    addPageEntry(sheet, QStringLiteral("Add contact"), weak, [forModelNumber, forPhone](TabContainerViewController &page) {
        page.launchAddContactViewControllerForCellModel(forModelNumber, forPhone);
    });
}

// The three map entries are listed whether or not the apps are installed. Each launcher checks for
// its app when it is chosen and decides what to do without it.
void TabContainerViewController::addActionsForAddress(kit::AlertController &sheet, const QString &forAddress)
{
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    addCancel(sheet);
    addPageEntry(sheet, QStringLiteral("Apple Maps"), weak, [forAddress](TabContainerViewController &page) {
        page.launchAppleMapForAddress(forAddress);
    });
    addPageEntry(sheet, QStringLiteral("Google Maps"), weak, [forAddress](TabContainerViewController &page) {
        page.launchGoogleMapsForAddress(forAddress);
    });
    addPageEntry(sheet, QStringLiteral("Waze"), weak, [forAddress](TabContainerViewController &page) {
        page.launcWazeForAddress(forAddress);
    });
}

// The sheet behind the swipe panel's "more" item. It leaves out calling and texting, which the
// panel has as items of their own, and keeps the rest of the phone sheet.
void TabContainerViewController::launchPhoneMoreAlertControllerWithModel(const CellViewModelRef &model, QWidget *originView,
                                                                         const QRect &sourceRect)
{
    const QString value = tapCellValue(model);
    kit::Ref<kit::AlertController> sheet = makeSheet(tapColumnName(model), value);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    addCancel(*sheet);
    addPageEntry(*sheet, QStringLiteral("Skype"), weak, [value](TabContainerViewController &page) {
        page.openSkypeForPhoneNumber(value);
    });
    addPageEntry(*sheet, QStringLiteral("Add contact"), weak, [model, value](TabContainerViewController &page) {
        page.launchAddContactViewControllerForCellModel(model, value);
    });
    // Unlike the sheets opened from a tap, this one may also point its arrow to the right.
    presentSheet(*this, sheet, originView, sourceRect, kUpOrDown | kit::PopoverArrowDirectionRight);
}

void TabContainerViewController::launchOutGridControllerForModel(const CellViewModelRef &model, QWidget *fromView,
                                                                 const QRect &sourceRect)
{
    // A missing model, column or grid gives a sheet with Cancel alone. The tap handler comes here
    // only after finding at least two actions.
    const Ref<ZLGridColumn> column = model ? model->metaDataColumn() : Ref<ZLGridColumn>();
    const Ref<ZLGrid> grid = column ? column->grid() : Ref<ZLGrid>();
    kit::Ref<kit::AlertController> sheet = makeSheet(tapColumnName(model), QString());
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    addCancel(*sheet);
    const Ref<ZLDIRow> row = model ? model->diRow() : Ref<ZLDIRow>();
    for (const Ref<ZLAction> &action : grid ? grid->outGridActionsArray() : QList<Ref<ZLAction>>()) {
        // Each entry holds its own action and the row the sheet was opened for, so the choice acts
        // on that row even if the grid has moved on since.
        addPageEntry(*sheet, action->name(), weak, [action, row](TabContainerViewController &page) {
            page.launchActionViewControllerWithAction(action, row);
        });
    }
    presentSheet(*this, sheet, fromView, sourceRect, kit::PopoverArrowDirectionAny);
}

// --- Swipe panel ---

void TabContainerViewController::performActionForPanItemType(KOVPanItemType itemType, const CellViewModelRef &model,
                                                             QWidget *originView, const QRect &sourceRect)
{
    // The text is read once for all items and may be empty. Nothing is tested here; what an empty
    // value means is left to the method each item calls.
    const QString value = tapCellValue(model);
    switch (itemType) {
    // Both kinds of call take the same path, as the number is dialled the same way.
    case KOVPanItemType::callLandline:
    case KOVPanItemType::callCellular:
        callActionForPhoneNumber(value);
        break;
    case KOVPanItemType::text:
        launchSMSForCellModel(model, value);
        break;
    case KOVPanItemType::more:
        launchPhoneMoreAlertControllerWithModel(model, originView, sourceRect);
        break;
    case KOVPanItemType::appleMaps:
        launchAppleMapForAddress(value);
        break;
    case KOVPanItemType::googleMaps:
        launchGoogleMapsForAddress(value);
        break;
    case KOVPanItemType::waze:
        launcWazeForAddress(value);
        break;
    // The three box items work on the cell's model rather than on its text, so they get the model
    // itself.
    case KOVPanItemType::camera:
        openCameraForBoxForModel(model);
        break;
    case KOVPanItemType::photos:
        openGalleryForBoxForModel(model);
        break;
    case KOVPanItemType::folder:
        openBoxBrowserForModel(model);
        break;
    // Item types not listed above are accepted and do nothing.
    default:
        break;
    }
}

// --- Picker answers ---

QString TabContainerViewController::inGridDateValue(const QDateTime &date, bool dateAndTime)
{
    // The formatter is shared and other methods set their own format on it, so the format must be
    // set right before each use and never taken over from an earlier call.
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(dateAndTime ? QStringLiteral("MMM-dd-yyyy HH:mm") : QStringLiteral("MMM-dd-yyyy"));
    // The text has a time part down to the seconds in both cases. With a time, the minutes come
    // from the picker and the seconds are fixed at zero, so 14:07:33 ends as "14:07:00". Without
    // one, the time part is midnight.
    return formatter.stringFromDate(date) + (dateAndTime ? QStringLiteral(":00") : QStringLiteral(" 00:00:00"));
}

// Marks the values at the given positions as selected on the parameter itself, then returns the
// text for that selection. The order matters: the text is read from the state that the first call
// leaves behind.
QString TabContainerViewController::fillValuesForActionParameter(const Ref<ZLActionParameter> &parameter, const QList<int> &indexes)
{
    if (!parameter)
        return {};
    ZLParametersHelper::fillValuesForActionParameter(parameter, ZLParametersHelper::Positions(indexes.begin(), indexes.end()));
    return ZLParametersHelper::presentationStringOfSelectedValuesForActionParameter(parameter);
}

// Shared end of the text, date and time answers. It finds the action's last parameter again from
// the model; `newValue` must both store the pick in that parameter and return the string to send.
// An action that can no longer be found ends it without a request.
void TabContainerViewController::writeBackPickedValue(const CellViewModelRef &model,
                                                      const std::function<QString(ZLActionParameter &)> &newValue)
{
    const Ref<ZLAction> action = model ? actionForCellModel(*model) : Ref<ZLAction>();
    const QList<Ref<ZLActionParameter>> parameters = action ? action->parametersArray() : QList<Ref<ZLActionParameter>>();
    if (parameters.isEmpty())
        return;
    const Ref<ZLActionParameter> parameter = parameters.last();
    // Runs before the request goes out, so the parameter already holds the pick when the action is
    // sent.
    const QString value = newValue(*parameter);
    sendActionWriteBackRequestWithAction(action, model->diCell(), value);
}

namespace {

// The cell model a picker was opened for, or none.
CellViewModelRef pickedCellModel(const std::any &callbackObject)
{
    // The pointer form of any_cast gives null for an empty std::any or another type instead of
    // throwing. A callback object that is no cell model thus makes the answer methods return
    // early.
    if (const CellViewModelRef *model = std::any_cast<CellViewModelRef>(&callbackObject))
        return *model;
    return nullptr;
}

// Dismisses the picker, then runs `then` on the page if it is still there.
void afterPickerGone(TabContainerViewController &page, kit::ViewController *picker,
                     std::function<void(TabContainerViewController &)> then)
{
    // The dismissal finishes later, so the work holds the page weakly and is skipped if the page
    // has gone by then.
    std::weak_ptr<kit::ViewController> weak = page.weak_from_this();
    auto run = [weak, then] {
        if (auto page = tapPageOf(weak))
            then(*page);
    };
    // The picker sits inside a navigation controller, and that container is what was presented.
    // Climbing to the topmost parent finds the controller to dismiss.
    kit::ViewController *shown = picker;
    while (shown && shown->parentViewController())
        shown = shown->parentViewController();
    // Only a presented controller can be dismissed. If nothing presents it any more there is no
    // dismissal to wait for, and the work runs at once so that the pick is not lost.
    if (shown && shown->presentingViewController())
        shown->dismiss(true, run);
    else
        run();
}

} // namespace

// The text is stored and sent exactly as the picker gives it, an empty one included.
void TabContainerViewController::pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                                                   const PickerCallbackObject &callbackObject)
{
    const CellViewModelRef model = pickedCellModel(callbackObject);
    if (!model)
        return;
    afterPickerGone(*this, picker, [model, text](TabContainerViewController &page) {
        page.writeBackPickedValue(model, [text](ZLActionParameter &parameter) {
            parameter.setSelectedValue(text);
            return text;
        });
    });
}

// The parameter's visualization decides the format. Only the exact text "DateAndTime" keeps the
// picked time; any other visualization sends the date at midnight.
void TabContainerViewController::pickerViewControllerDidSelectDate(PickerBaseViewController *picker, const QDateTime &date,
                                                                   const PickerCallbackObject &callbackObject)
{
    const CellViewModelRef model = pickedCellModel(callbackObject);
    if (!model)
        return;
    afterPickerGone(*this, picker, [model, date](TabContainerViewController &page) {
        page.writeBackPickedValue(model, [date](ZLActionParameter &parameter) {
            const QString value = inGridDateValue(date, parameter.visualization() == QLatin1String("DateAndTime"));
            parameter.setSelectedValue(value);
            return value;
        });
    });
}

// Only the time of day is kept, in 24-hour form. Unlike the date answer it keeps the picked
// seconds: 14:07:33 is sent as "14:07:33".
void TabContainerViewController::pickerViewControllerDidSelectTime(PickerBaseViewController *picker, const QDateTime &time,
                                                                   const PickerCallbackObject &callbackObject)
{
    const CellViewModelRef model = pickedCellModel(callbackObject);
    if (!model)
        return;
    afterPickerGone(*this, picker, [model, time](TabContainerViewController &page) {
        page.writeBackPickedValue(model, [time](ZLActionParameter &parameter) {
            ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
            formatter.setDateFormat(QStringLiteral("HH:mm:ss"));
            const QString value = formatter.stringFromDate(time);
            parameter.setSelectedValue(value);
            return value;
        });
    });
}

// Answer of a list picker, given as positions in the list and not as values. It does not go
// through writeBackPickedValue, because fillValuesForActionParameter needs the parameter's Ref
// while that helper passes a plain reference.
void TabContainerViewController::pickerViewControllerDidSelectResultArray(PickerBaseViewController *picker, const QList<qint64> &positions,
                                                                          const PickerCallbackObject &callbackObject)
{
    const CellViewModelRef model = pickedCellModel(callbackObject);
    if (!model)
        return;
    // The positions are narrowed from 64 bits to the int list that fillValuesForActionParameter
    // takes.
    const QList<int> indexes(positions.begin(), positions.end());
    afterPickerGone(*this, picker, [model, indexes](TabContainerViewController &page) {
        const Ref<ZLAction> action = actionForCellModel(*model);
        const QList<Ref<ZLActionParameter>> parameters = action ? action->parametersArray() : QList<Ref<ZLActionParameter>>();
        if (parameters.isEmpty())
            return;
        // An empty list of positions is passed on like any other, and whatever text it yields is
        // sent.
        const QString value = page.fillValuesForActionParameter(parameters.last(), indexes);
        page.sendActionWriteBackRequestWithAction(action, model->diCell(), value);
    });
}
