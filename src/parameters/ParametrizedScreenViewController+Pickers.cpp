// The parameter screen's pickers: what a tap on a row that is not edited in place opens, and how
// each picker's value lands in the parameter.

#include "parameters/ParametrizedScreenViewController.h"
#include "parameters/ParameterTable.h"
#include "parameters/ZLDataEntryTableViewCell.h"
#include "pickers/ZLParametersHelper.h"
#include "ui/ZLModalViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLParameterCodes.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedDataItem.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/store/Context.h"

#include <QJsonObject>

using platform::store::Ref;
using platform::store::ref_cast;

namespace {

// The report parameter a picker was opened for, or nothing for any other callback object.
Ref<ZLReportParameter> reportParameterOf(const PickerCallbackObject &object)
{
    if (const auto *parameter = std::any_cast<Ref<ZLParameter>>(&object))
        return ref_cast<ZLReportParameter>(*parameter);
    if (const auto *parameter = std::any_cast<Ref<ZLReportParameter>>(&object))
        return *parameter;
    return {};
}

} // namespace

void ParametrizedScreenViewController::openPickerForRow(const Ref<ZLReportParameter> &parameter, int section, QWidget *row)
{
    switch (ParameterDisclosureType(parameter->disclosureType())) {
    case ParameterDisclosureType::signature:
        presentSignatureScreen(section);
        return;
    case ParameterDisclosureType::photos:
        presentGalleryPicker(parameter);
        return;
    default:
        break;
    }
    const Ref<ZLReportParameterizedParameter> searchable = ref_cast<ZLReportParameterizedParameter>(parameter);
    if (!searchable || !searchable->searchSource()) {
        presentPickerForParameter(parameter, row);
        return;
    }
    // The search picker sends the list request again with the typed text: keep its body.
    if (const std::optional<QJsonObject> body = requestDictForParameter(searchable)) {
        searchable->setRequestDict(body->toVariantMap());
        presentPickerForParameter(parameter, row);
        return;
    }
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    QPointer<QWidget> anchor = row;
    showSalesForcePopupWithCompletion([weak, searchable, anchor](bool signedIn) {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (!signedIn) {
            ZLOG(QStringLiteral("getSFTokenFail"));
            screen->alert(QString(), AuthenticationFailed);
            return;
        }
        if (const std::optional<QJsonObject> body = screen->requestDictForParameter(searchable))
            searchable->setRequestDict(body->toVariantMap());
        screen->presentPickerForParameter(searchable, anchor);
    });
}

void ParametrizedScreenViewController::presentSignatureScreen(int section)
{
    kit::Ref<SignatureViewController> capture = SignatureViewController::createFromStoryboard();
    if (!capture)
        return;
    capture->setIndexOfParam(unsigned(section));
    capture->setDelegate(ref<SignatureViewControllerDelegate>());
    auto navigation = std::make_shared<kit::NavigationController>(capture);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    presentLater(navigation, true);
}

void ParametrizedScreenViewController::presentGalleryPicker(const Ref<ZLReportParameter> &parameter)
{
    if (kit::Ref<kit::NavigationController> navigation =
            GalleryImagePickerViewController::formSheetForParameter(parameter, ref<GalleryImagePickerViewControllerDelegate>()))
        presentLater(navigation, true);
}

void ParametrizedScreenViewController::presentCollectionPicker(const Ref<ZLReportParameter> &parameter)
{
    if (!parameter)
        return;
    ZLParametersHelper::fillDefaultValueForReportParameter(parameter);
    if (kit::Ref<kit::NavigationController> navigation =
            CollectionPickerViewController::formSheetForParameter(parameter, ref<CollectionPickerViewControllerDelegate>()))
        presentLater(navigation, true);
}

void ParametrizedScreenViewController::presentPickerForParameter(const Ref<ZLReportParameter> &parameter, QWidget *fromOriginView)
{
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    QPointer<QWidget> anchor = fromOriginView;
    PickerBaseViewController::pickerForParameter(
        parameter, {}, parameter->name(), std::nullopt, PickerCallbackObject(Ref<ZLParameter>(parameter)),
        [weak, anchor](kit::Ref<kit::NavigationController> navigation) {
            auto screen = weak.lock();
            if (!navigation || !screen)
                return;
            auto picker = std::dynamic_pointer_cast<PickerBaseViewController>(navigation->viewControllers().front());
            const PickerViewType::Case kind = picker->pickerType() ? picker->pickerType()->value() : PickerViewType::table;
            if (kind == PickerViewType::search) {
                navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
            } else if (auto *sheet = dynamic_cast<ZLModalViewController *>(navigation.get())) {
                // The compact date and time pickers come as their own sheet, which rises
                // by the wheel's height.
                sheet->setContentInitialOffset(picker->datePickerHeight());
            } else {
                navigation->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
                ParameterTable::anchorPopover(*navigation, picker, anchor);
            }
            picker->setDelegate(static_cast<PickerBaseViewControllerDelegate *>(screen.get()));
            screen->presentLater(navigation, true);
        });
}

void ParametrizedScreenViewController::dismissPickersViewController(kit::ViewController *picker, std::function<void()> then)
{
    ParameterTable::dismissPicker(*this, picker, std::move(then));
}

void ParametrizedScreenViewController::applyPickerResult(PickerBaseViewController *picker, const PickerCallbackObject &callbackObject,
                                                         std::function<void(const Ref<ZLReportParameter> &)> store, bool submitsScan)
{
    const Ref<ZLReportParameter> parameter = reportParameterOf(callbackObject);
    if (!parameter || !picker)
        return;
    std::weak_ptr<ParametrizedScreenViewController> weak = weakSelf();
    const bool scan = submitsScan && picker->pickerType() && picker->pickerType()->value() == PickerViewType::qr;
    dismissPickersViewController(picker, [weak, parameter, store = std::move(store), scan] {
        auto screen = weak.lock();
        if (!screen)
            return;
        const int section = screen->sectionOfParameter(parameter.get());
        // A parameter gone from the screen (or from the store) takes nothing.
        if (section < 0 || !parameter->isValid() || parameter->isDeleted())
            return;
        store(parameter);
        screen->updateParameterValuesChangedForIndex(unsigned(section));
        screen->fillParametersforSourceParameter(parameter);
        if (scan && screen->m_parameters.size() == 1)
            screen->submitButtonPressed();
    });
}

void ParametrizedScreenViewController::pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                                                         const PickerCallbackObject &callbackObject)
{
    applyPickerResult(
        picker, callbackObject, [text](const Ref<ZLReportParameter> &parameter) { parameter->setSelectedValue(text); }, true);
}

void ParametrizedScreenViewController::pickerViewControllerDidSelectDate(PickerBaseViewController *picker, const QDateTime &date,
                                                                         const PickerCallbackObject &callbackObject)
{
    applyPickerResult(picker, callbackObject, [date](const Ref<ZLReportParameter> &parameter) {
        parameter->setSelectedValue(ParameterTable::pickedDateText(*parameter, date));
    });
}

void ParametrizedScreenViewController::pickerViewControllerDidSelectTime(PickerBaseViewController *picker, const QDateTime &time,
                                                                         const PickerCallbackObject &callbackObject)
{
    applyPickerResult(picker, callbackObject, [time](const Ref<ZLReportParameter> &parameter) {
        parameter->setSelectedValue(ParameterTable::pickedTimeText(time));
    });
}

void ParametrizedScreenViewController::pickerViewControllerDidSelectResultArray(PickerBaseViewController *picker,
                                                                                const QList<qint64> &positions,
                                                                                const PickerCallbackObject &callbackObject)
{
    applyPickerResult(picker, callbackObject, [positions](const Ref<ZLReportParameter> &parameter) {
        ZLParametersHelper::fillValuesForReportParameter(parameter, positions);
    });
}

void ParametrizedScreenViewController::pickerViewControllerDidSelectResultArrayWithDataItem(PickerBaseViewController *picker,
                                                                                            const QList<qint64> &positions,
                                                                                            const Ref<ZLDataItem> &dataItem,
                                                                                            const PickerCallbackObject &callbackObject)
{
    const Ref<ZLReportParameterizedParameter> parameter = ref_cast<ZLReportParameterizedParameter>(reportParameterOf(callbackObject));
    if (!parameter)
        return;
    // The found rows belong to the parameter and its application before the picker goes, so
    // the values below are chosen from them.
    if (const Ref<ZLReportParameterizedDataItem> found = ref_cast<ZLReportParameterizedDataItem>(dataItem)) {
        parameter->setParameterizedDataItem(found);
        if (const Ref<ZLReport> owner = parameter->report())
            if (const Ref<ZLFolder> folder = owner->folder())
                if (const Ref<ZLApplication> application = folder->application())
                    application->addDataItemsObject(found.get());
    }
    pickerViewControllerDidSelectResultArray(picker, positions, callbackObject);
}

void ParametrizedScreenViewController::signatureControllerDidCancel(SignatureViewController *controller)
{
    dismissPickersViewController(controller);
}

void ParametrizedScreenViewController::signatureControllerDidMadeSignatureImage(SignatureViewController *controller, const QImage &image,
                                                                                unsigned index)
{
    dismissPickersViewController(controller);
    if (index >= unsigned(m_parameters.size()) || image.isNull())
        return;
    if (!ParameterTable::replaceSignature(m_parameters[qsizetype(index)], image))
        return;
    updateParameterValuesChangedForIndex(index);
    reloadTableSection(int(index));
}

void ParametrizedScreenViewController::galleryPickerDidCancel(GalleryImagePickerViewController *picker)
{
    dismissPickersViewController(picker);
}

void ParametrizedScreenViewController::replacePhotos(const Ref<ZLParameter> &parameter, const QList<QImage> &images)
{
    ParameterTable::replacePhotos(parameter, images);
}

void ParametrizedScreenViewController::galleryPicker(GalleryImagePickerViewController *picker, const QList<QImage> &didselect,
                                                     const Ref<ZLParameter> &forParameter)
{
    dismissPickersViewController(picker);
    const Ref<ZLReportParameter> parameter = ref_cast<ZLReportParameter>(forParameter);
    const int section = parameter ? sectionOfParameter(parameter.get()) : -1;
    if (section < 0)
        return;
    replacePhotos(parameter, didselect);
    updateParameterValuesChangedForIndex(unsigned(section));
    reloadTableSection(section);
}

void ParametrizedScreenViewController::collectionPickerDidCancel(CollectionPickerViewController *picker)
{
    dismissPickersViewController(picker);
}

void ParametrizedScreenViewController::collectionPicker(CollectionPickerViewController *picker, const QList<qsizetype> &didselect,
                                                        const Ref<ZLParameter> &forParameter)
{
    dismissPickersViewController(picker);
    const Ref<ZLReportParameter> parameter = ref_cast<ZLReportParameter>(forParameter);
    const int section = parameter ? sectionOfParameter(parameter.get()) : -1;
    if (section < 0)
        return;
    ZLParametersHelper::fillValuesForReportParameter(parameter, QList<qint64>(didselect.begin(), didselect.end()));
    updateParameterValuesChangedForIndex(unsigned(section));
    fillParametersforSourceParameter(parameter);
}
