// The action form's pickers: what a tap on a row that is not edited in place opens (the value
// pickers, the signature screen, the photo gallery, the items compositor of a table), and how each
// result lands in its parameter.

#include "actions/form/ActionViewController.h"
#include "actions/form/ItemsCompositorViewController.h"

#include "parameters/ParameterTable.h"
#include "parameters/ZLDataEntryTableViewCell.h"
#include "pickers/DatePickerViewController.h"
#include "pickers/SearchPickerViewController.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedDataItem.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionTableParameter.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/PresentationController.h"
#include "platform/store/Context.h"

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

// The action parameter a picker was opened for; nothing for a callback object of another kind.
Ref<ZLActionParameter> actionParameterOf(const PickerCallbackObject &object)
{
    // any_cast matches the exact type stored, not a related one, so both kinds of Ref have to be
    // tried. presentPickerForParameter stores the first kind, which still needs the cast down to
    // an action parameter.
    if (const auto *parameter = std::any_cast<Ref<ZLParameter>>(&object))
        return ref_cast<ZLActionParameter>(*parameter);
    if (const auto *parameter = std::any_cast<Ref<ZLActionParameter>>(&object))
        return *parameter;
    return {};
}

// Climbs from the action through template, tab, report and folder to the application. A missing
// link makes the later steps empty too, so the answer is an empty Ref instead of a crash.
Ref<ZLApplication> applicationOf(const Ref<ZLAction> &action)
{
    const Ref<ZLTemplate> templ = action ? action->template_() : Ref<ZLTemplate>();
    const Ref<ZLTab> tab = templ ? templ->tab() : Ref<ZLTab>();
    const Ref<ZLReport> report = tab ? tab->report() : Ref<ZLReport>();
    const Ref<ZLFolder> folder = report ? report->folder() : Ref<ZLFolder>();
    return folder ? folder->application() : Ref<ZLApplication>();
}

} // namespace

// The position in m_parameters is also the section in the table. Callers take a negative answer to
// mean that the parameter is not in this form.
int ActionViewController::sectionOfParameter(const ZLParameter *parameter) const
{
    return ParameterTable::sectionOf(m_parameters, parameter);
}

// --- Opening ---

void ActionViewController::presentSignatureScreen(int section)
{
    // The section indexes m_parameters directly below, so one outside the list has to stop here.
    if (section < 0 || section >= m_parameters.size())
        return;
    kit::Ref<SignatureViewController> capture = SignatureViewController::createFromStoryboard();
    if (!capture)
        return;
    capture->setTitle(m_parameters[section]->name());
    // The index comes back with the finished image, and signatureControllerDidMadeSignatureImage
    // finds the parameter by it. Without it the signature could land in another row.
    capture->setIndexOfParam(unsigned(section));
    capture->setDelegate(ref<SignatureViewControllerDelegate>());
    auto navigation = std::make_shared<kit::NavigationController>(capture);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    presentLater(navigation, true);
}

void ActionViewController::presentGalleryPicker(const Ref<ZLActionParameter> &parameter)
{
    // When no sheet can be made for the parameter, nothing is shown and the form stays as it is.
    if (kit::Ref<kit::NavigationController> navigation =
            GalleryImagePickerViewController::formSheetForParameter(parameter, ref<GalleryImagePickerViewControllerDelegate>()))
        presentLater(navigation, true);
}

void ActionViewController::presentCollectionPicker(const Ref<ZLActionParameter> &parameter)
{
    if (!parameter || !parameter->isValid())
        return;
    // The default goes into the parameter before the sheet is made for it, so the picker is built
    // from a parameter that already has its default filled in.
    ZLParametersHelper::fillDefaultValueForActionParameter(parameter);
    if (kit::Ref<kit::NavigationController> navigation =
            CollectionPickerViewController::formSheetForParameter(parameter, ref<CollectionPickerViewControllerDelegate>()))
        presentLater(navigation, true);
}

void ActionViewController::presentPickerForParameter(const Ref<ZLActionParameter> &parameter, QWidget *fromOriginView)
{
    if (!parameter || !parameter->isValid())
        return;
    // The picker is handed over in a callback, and the form or the tapped view may be gone by
    // then. The weak pointer and the QPointer let the callback notice that instead of reaching a
    // deleted object.
    std::weak_ptr<ActionViewController> weak = weakSelf();
    QPointer<QWidget> anchor = fromOriginView;
    // The parameter travels with the picker as its callback object, wrapped as Ref<ZLParameter>.
    // The result methods unwrap it with actionParameterOf, so a change of the wrapped type has to
    // be made in both places.
    PickerBaseViewController::pickerForParameter(
        parameter, {}, parameter->name(), std::nullopt, PickerCallbackObject(Ref<ZLParameter>(parameter)),
        [weak, anchor](kit::Ref<kit::NavigationController> navigation) {
            auto form = weak.lock();
            // The test for an empty list has to come before front() is called on it below.
            if (!navigation || !form || navigation->viewControllers().empty())
                return;
            auto picker = std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front());
            if (!picker)
                return;
            // The compact date and time pickers come on their own sheet.
            if (!prepareCompactPickerSheet(*navigation, picker))
                navigation->setModalPresentationStyle(dynamic_cast<SearchPickerViewController *>(picker.get())
                                                          ? kit::ModalPresentationStyle::FormSheet
                                                          : kit::ModalPresentationStyle::Popover);
            // Only a popover has these settings to take.
            ParameterTable::anchorPopover(*navigation, picker, anchor);
            picker->setDelegate(static_cast<PickerBaseViewControllerDelegate *>(form.get()));
            form->presentLater(navigation, true);
        });
}

void ActionViewController::launchComposerPickerForParameter(const Ref<ZLActionParameter> &parameter)
{
    const Ref<ZLActionTableParameter> table = ref_cast<ZLActionTableParameter>(parameter);
    // Opens for a table parameter that defines at least one item parameter; with none defined
    // there would be nothing to fill in for an item.
    if (!table || !table->isValid() || table->itemDefineParametersCount() == 0)
        return;
    std::weak_ptr<ActionViewController> weak = weakSelf();
    // Runs when the composing is done. The table parameter is held by the callback, the form
    // weakly, so both are tested again: the form may have closed and the table may have left the
    // store in the meantime.
    launchTableComposer(table->name(), table, table->selectedItemsArray(), [weak, table](const TableItems &items) {
        auto form = weak.lock();
        if (!form || !table->isValid())
            return;
        // The composed list replaces the selection, so an item that is no longer in it is taken
        // out of the table before the others are put in.
        for (const Ref<ZLTableParameterItem> &old : table->selectedItems())
            if (!items.contains(old))
                table->removeSelectedItemsObject(old.get());
        QStringList texts;
        for (const Ref<ZLTableParameterItem> &item : items) {
            if (!item || !item->isValid() || item->isDeleted())
                continue;
            table->addSelectedItemsObject(item.get());
            // Edited items make up the value text, while an unedited one is selected without
            // adding to it. Edited items reading A and B with an unedited one between them give
            // "A,B"; with no edited item the value is empty.
            if (item->wasEdited())
                texts.append(item->parametersSelectedValuesString());
        }
        table->setSelectedValue(texts.join(QLatin1Char(',')));
        // The row shows the items just composed: its model reads them before the section
        // reloads.
        form->updateParameterValuesChangedForIndex(form->sectionOfParameter(table.get()));
    });
}

void ActionViewController::launchTableComposer(const QString &title, const Ref<ZLActionParameter> &parameter, const TableItems &selectedItems,
                                               std::function<void(const TableItems &)> completion)
{
    // The parameter comes in as the general kind and is cast here. One that is not a table leaves
    // no compositor on screen, and the completion is then not called.
    const Ref<ZLActionTableParameter> table = ref_cast<ZLActionTableParameter>(parameter);
    kit::Ref<ItemsCompositorViewController> compositor = ItemsCompositorViewController::createFromStoryboard();
    if (!table || !compositor)
        return;
    compositor->setParametersName(title);
    compositor->setPreSelectedItems(selectedItems);
    compositor->setCompletion(std::move(completion));
    // The compositor takes a list of the base parameter type, and a QList of one Ref type does not
    // convert to a QList of another, so the list is copied entry by entry.
    QList<Ref<ZLParameter>> defines;
    for (const Ref<ZLActionParameter> &define : table->itemDefineParametersArray())
        defines.append(define);
    compositor->setDefineParametersArray(defines);
    compositor->setRow(m_row);
    auto navigation = std::make_shared<kit::NavigationController>(compositor);
    navigation->navigationBar()->setTranslucent(false);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    presentLater(navigation, true);
}

void ActionViewController::dismissPickersViewController(kit::ViewController *picker, std::function<void()> completion)
{
    // The completion is handed on with the picker. applyPickerResult relies on it to store a
    // value, while the signature and photo methods call this without one.
    ParameterTable::dismissPicker(*this, picker, std::move(completion));
}

// --- Value picker results ---

namespace {

// Fills the picked positions of the parameter's values; positions past its values are the
// picker's mistake and choose nothing.
template <typename Position>
void fillPickedPositions(const Ref<ZLActionParameter> &parameter, const QList<Position> &positions)
{
    // Positions count from 0 and have to be below the number of values: with 5 values, the
    // positions -1, 2 and 5 leave just 2. If none is left, the helper is still called, with an
    // empty list.
    const qint64 count = qint64(ZLParametersHelper::allValuesCountForParameter(parameter));
    ZLParametersHelper::Positions kept;
    for (const Position position : positions)
        if (position >= 0 && qint64(position) < count)
            kept.append(qint64(position));
    ZLParametersHelper::fillValuesForActionParameter(parameter, kept);
}

} // namespace

// Common path of the value picker results. The picker is dismissed first; `store` then writes the
// value from the dismissal's completion, if the parameter is still there. Callers differ just in
// the `store` they pass.
void ActionViewController::applyPickerResult(PickerBaseViewController *picker, const Ref<ZLActionParameter> &parameter,
                                             std::function<void(const Ref<ZLActionParameter> &)> store)
{
    if (!picker || !parameter)
        return;
    // The scan picker is recognised by the kind it was made as.
    const bool scan = picker->pickerType() && picker->pickerType()->value() == PickerViewType::qr;
    std::weak_ptr<ActionViewController> weak = weakSelf();
    // `scan` was worked out beforehand because the completion must not touch `picker`, a plain
    // pointer to a screen that is being dismissed.
    dismissPickersViewController(picker, [weak, parameter, store = std::move(store), scan] {
        auto form = weak.lock();
        if (!form)
            return;
        // The section is looked up now and not when the picker opened, because the form's
        // parameters may have changed since.
        const int section = form->sectionOfParameter(parameter.get());
        // A parameter gone from the form (or from the store) takes nothing.
        if (section < 0 || !parameter->isValid() || parameter->isDeleted())
            return;
        // The order matters: the value is stored first, then the row is refreshed from it, then
        // the parameters that take this one as their source are filled. A scan into a form with a
        // single parameter submits at once, so that step has to come last.
        store(parameter);
        form->updateParameterValuesChangedForIndex(section);
        form->fillParametersforSourceParameter(parameter);
        if (scan && form->m_parameters.size() == 1)
            form->submitButtonPressed();
    });
}

void ActionViewController::pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                                             const PickerCallbackObject &callbackObject)
{
    applyPickerResult(picker, actionParameterOf(callbackObject),
                      [text](const Ref<ZLActionParameter> &parameter) { parameter->setSelectedValue(text); });
}

void ActionViewController::pickerViewControllerDidSelectDate(PickerBaseViewController *picker, const QDateTime &date,
                                                             const PickerCallbackObject &callbackObject)
{
    applyPickerResult(picker, actionParameterOf(callbackObject), [date](const Ref<ZLActionParameter> &parameter) {
        // The text is made when the value is stored, and from the parameter as well as the date.
        // The time below needs nothing but the picked time.
        parameter->setSelectedValue(ParameterTable::pickedDateText(*parameter, date));
    });
}

void ActionViewController::pickerViewControllerDidSelectTime(PickerBaseViewController *picker, const QDateTime &time,
                                                             const PickerCallbackObject &callbackObject)
{
    applyPickerResult(picker, actionParameterOf(callbackObject), [time](const Ref<ZLActionParameter> &parameter) {
        parameter->setSelectedValue(ParameterTable::pickedTimeText(time));
    });
}

void ActionViewController::pickerViewControllerDidSelectResultArray(PickerBaseViewController *picker, const QList<qint64> &positions,
                                                                    const PickerCallbackObject &callbackObject)
{
    applyPickerResult(picker, actionParameterOf(callbackObject),
                      [positions](const Ref<ZLActionParameter> &parameter) { fillPickedPositions(parameter, positions); });
}

void ActionViewController::pickerViewControllerDidSelectResultArrayWithDataItem(PickerBaseViewController *picker,
                                                                                const QList<qint64> &positions,
                                                                                const Ref<ZLDataItem> &dataItem,
                                                                                const PickerCallbackObject &callbackObject)
{
    // Found rows can be held by a parameterized parameter alone, so the cast comes before anything
    // is changed.
    const Ref<ZLActionParameterizedParameter> parameter = ref_cast<ZLActionParameterizedParameter>(actionParameterOf(callbackObject));
    if (!parameter)
        return;
    // The found rows belong to the list and its application before the picker goes, so the
    // indexes below choose among them.
    if (const Ref<ZLActionParameterizedDataItem> found = ref_cast<ZLActionParameterizedDataItem>(dataItem)) {
        parameter->setParameterizedDataItem(found);
        if (const Ref<ZLApplication> application = applicationOf(identifyingAction()))
            application->addDataItemsObject(found.get());
    }
    // From here it is an ordinary choice by position. The values are counted when the result is
    // stored, hence after the new data item is in place, so positions among the found rows pass
    // the range check.
    pickerViewControllerDidSelectResultArray(picker, positions, callbackObject);
}

// --- Signature and photos ---

void ActionViewController::signatureControllerDidCancel(SignatureViewController *controller)
{
    dismissPickersViewController(controller);
}

void ActionViewController::signatureControllerDidMadeSignatureImage(SignatureViewController *controller, const QImage &image, unsigned index)
{
    // Dismissed before the checks, so that the screen closes even when the image is null or the
    // index no longer fits.
    dismissPickersViewController(controller);
    if (index >= unsigned(m_parameters.size()) || image.isNull())
        return;
    const Ref<ZLActionParameter> parameter = m_parameters[qsizetype(index)];
    if (!parameter->isValid())
        return;
    // A signature that could not be replaced leaves the row as it was, without a refresh.
    if (!ParameterTable::replaceSignature(parameter, image))
        return;
    // The row's model takes the new values first, and the reload then draws the section from them.
    updateParameterValuesChangedForIndex(int(index));
    reloadTableSection(int(index));
}

void ActionViewController::galleryPickerDidCancel(GalleryImagePickerViewController *picker)
{
    dismissPickersViewController(picker);
}

void ActionViewController::galleryPicker(GalleryImagePickerViewController *picker, const QList<QImage> &didselect,
                                         const Ref<ZLParameter> &forParameter)
{
    dismissPickersViewController(picker);
    const Ref<ZLActionParameter> parameter = ref_cast<ZLActionParameter>(forParameter);
    // A parameter of another kind gives -1, and the test below stops on that before it would use
    // the empty Ref.
    const int section = parameter ? sectionOfParameter(parameter.get()) : -1;
    if (section < 0 || !parameter->isValid())
        return;
    // The picked images take the place of the parameter's photos; they are not added to them.
    ParameterTable::replacePhotos(parameter, didselect);
    updateParameterValuesChangedForIndex(section);
    reloadTableSection(section);
}

void ActionViewController::collectionPickerDidCancel(CollectionPickerViewController *picker)
{
    dismissPickersViewController(picker);
}

void ActionViewController::collectionPicker(CollectionPickerViewController *picker, const QList<qsizetype> &didselect,
                                            const Ref<ZLParameter> &forParameter)
{
    dismissPickersViewController(picker);
    const Ref<ZLActionParameter> parameter = ref_cast<ZLActionParameter>(forParameter);
    const int section = parameter ? sectionOfParameter(parameter.get()) : -1;
    if (section < 0 || !parameter->isValid())
        return;
    // Stored at once, without waiting for the dismissal as applyPickerResult does. Parameters that
    // depend on this one are filled last, from the value just stored.
    fillPickedPositions(parameter, didselect);
    updateParameterValuesChangedForIndex(section);
    fillParametersforSourceParameter(parameter);
}
