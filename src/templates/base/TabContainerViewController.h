#pragma once

#include "templates/base/CellViewModel.h"
#include "templates/base/PickerBaseViewControllerDelegate.h"
#include "templates/base/ListViewController.h"
#include "templates/base/TemplatesPageViewControllerScrollResponder.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "ui/EmptyDataView.h"
#include "ui/PopupViewController.h"
#include "ui/PopupViewControllerTransitioning.h"
#include "ui/KOVPanItemType.h"
#include "ui/ZLEmptyStateView.h"

#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/FilterKey.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ScrollView.h"
#include "platform/foundation/Error.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QJsonObject>
#include <QVariant>
#include <QVariantMap>

#include <functional>

#include <optional>
#include <vector>

class CellViewModel;
class ZLAction;
class ZLActionParameter;
class ZLActionParameterizedParameter;
class ZLDICell;
class ZLGridColumn;
class EmptyDataView;
class ZLActivityIndicatorViewController;
class ZLDataItem;
class ZLTemplate;
class ZLNavigation;
class ZLNavigationMapping;
class ZLDIRow;
class ZLEmptyStateView;
class ZLSlicerValue;
class ZLTemplate;

namespace kit {
class AlertController;
class PopoverPresentationControllerDelegate;
class GestureRecognizer;
class NavigationController;
class RefreshControl;
class ScrollView;
} // namespace kit

namespace platform {
struct Notification;
}
namespace platform::imagepicker {
class ImagePickerControllerDelegate;
}
namespace platform::box {
class BoxFileUploadRequest;
}
namespace platform::net {
class Session;
struct Response;
} // namespace platform::net

// The base of every page the report screen shows (one per report tab) and of the detail screens
// that open from a row. The report screen hands each page its context (template identity,
// filters, itself as delegate, the pager's gestures); a page overrides the hooks below and uses
// the shared states (empty state, no data, pull-to-refresh, wait screen).
class TabContainerViewController : public kit::ViewController,
                                   public TemplatesPageViewControllerScrollResponder,
                                   public PopupViewControllerDelegate,
                                   public PopupViewPresentationControllerDelegate,
                                   public ListViewControllerDelegate,
                                   public PickerBaseViewControllerDelegate
{
public:
    // Slicer identifier to the selected values.
    using SlicersDict = QMap<QString, QList<platform::store::Ref<ZLSlicerValue>>>;
    // The tab-level filter: a column's key to the chosen value strings.
    using FilterDict = QHash<FilterKeyRef, QStringList>;

    static inline const QString kUpdateDataItemNotifName = QStringLiteral("kUpdateDataItemNotifName");
    static inline const QString kUpdateDataItemID = QStringLiteral("kUpdateDataItemID");
    static constexpr int RefreshControlTag = 111;

    TabContainerViewController();
    // Titled by the name of the template's tab.
    explicit TabContainerViewController(const platform::store::Ref<ZLTemplate> &modelObject);
    ~TabContainerViewController() override;

    // --- Context set by the report screen ---
    ZLTemplateDelegate *templateDelegate() const { return m_templateDelegate.get(); }
    // Held weakly.
    void setTemplateDelegate(ZLTemplateDelegate *delegate) { m_templateDelegate.set(delegate); }
    QString tabName() const { return m_tabName; }
    void setTabName(const QString &name) { m_tabName = name; }
    QString templateID() const { return m_templateID; }
    void setTemplateID(const QString &templateID) { m_templateID = templateID; }
    QString templateType() const { return m_templateType; }
    void setTemplateType(const QString &type) { m_templateType = type; }
    const SlicersDict &slicersDict() const { return m_slicersDict; }
    // The slicers in force keyed by the data-item column each maps to on `templ` (through its
    // tab's report): what a page filters its data item's rows by. Empty without a report.
    ZLSlicerValuesDict slicersDictForTemplate(const ZLTemplate *templ) const;
    void setSlicersDict(const SlicersDict &slicers) { m_slicersDict = slicers; }
    const std::optional<FilterDict> &filterDict() const { return m_filterDict; }
    void setFilterDict(std::optional<FilterDict> filter) { m_filterDict = std::move(filter); }
    kit::Ref<kit::GestureRecognizer> parentPanGestureRecognizer() const { return m_parentPan.lock(); }
    void setParentPanGestureRecognizer(const kit::Ref<kit::GestureRecognizer> &pan) { m_parentPan = pan; }
    kit::ScrollView *pageViewControllerScrollView() const { return m_pageScrollView; }
    void setPageViewControllerScrollView(kit::ScrollView *scrollView) { m_pageScrollView = scrollView; }
    std::vector<kit::Ref<kit::GestureRecognizer>> parentGestures() const;
    void setParentGestures(const std::vector<kit::Ref<kit::GestureRecognizer>> &gestures);

    // Disables the pager's page turning while the page pans content of its own, and enables it
    // again.
    void setParentPanEnabled(bool enabled);

    // --- Hooks ---
    // Applies the slicers and the tab filter to the page's rows.
    virtual void filter() {}
    // A data item changed its stored state (the broadcast below); `dataItemID` may be empty.
    virtual void updateDataItemID(const QString & /*dataItemID*/) {}
    virtual void scrollToTop() {}
    bool templatesPageViewControllerShouldBeginScroll(TemplatesPageViewController *pager) override;

    void viewDidLoad() override;
    // Each time the page has come on screen, the crash reporter is told which page and tab the
    // user is on.
    void viewDidAppear(bool animated) override;

    // The page's own class name, such as "ZLListViewController".
    QString className() const;

    // Sets the report filter, the tab filter only when `filtersTab`, then filters.
    void reloadWithReportFilter(const SlicersDict &reportFilter, const std::optional<FilterDict> &tabFilter,
                                bool filtersTab);

    // --- Data-item update broadcast ---
    void registerForDataItemID();
    void unRegisterForDataItemID();
    // Posts nothing for an empty identifier.
    static void postUpdateNotifForDataItem(const QString &dataItemID);
    void didReciveDataItemUpdateNotif(const platform::Notification &notification);

    // --- Empty state and no data ---
    // The empty state over the page, inset by `insets`; an empty message keeps the view's own.
    void showEmptyStateView(const QString &message, const QImage &image, const QMargins &insets);
    void hideEmptyStateView();
    ZLEmptyStateView *emptyStateView() const { return m_emptyStateView; }
    virtual void showNoDataLabelWithFrame(const QRect &frame);
    void showNoDataLabelWithFrame(const QRect &frame, const QString &text);
    virtual void removeNoDataLabel();
    EmptyDataView *emptyDataView() const { return m_emptyDataView; }

    // --- Pull-to-refresh ---
    // A new control whose pull asks the report screen to refresh; the page puts it on its
    // scroll view.
    kit::RefreshControl *reportRefreshControl();
    void refreshReport(kit::RefreshControl *control);

    // --- Cell taps (TabContainerViewController+CellActions.cpp) ---
    // The one handler of a tapped cell: navigation first, then the column's in-grid action, then
    // what its type offers (long text, link, deep link, mail, the phone or address sheet).
    virtual void performActionForCellModel(const CellViewModelRef &model, QWidget *originView, const QRect &sourceRect);
    void performInGridActionForCellModel(const CellViewModelRef &model, QWidget *originView, const QRect &sourceRect);
    void performSmartActionForCellModel(const CellViewModelRef &model, QWidget *originView, const QRect &sourceRect);
    void showPickerForModel(const CellViewModelRef &model, QWidget *originView, const QRect &sourceRect);
    // A swipe-panel item; the kinds without an action do nothing.
    virtual void performActionForPanItemType(KOVPanItemType itemType, const CellViewModelRef &model, QWidget *originView,
                                             const QRect &sourceRect);
    void launchPhoneMoreAlertControllerWithModel(const CellViewModelRef &model, QWidget *originView, const QRect &sourceRect);
    // "Phone" or "Address" for a bare value; any other type shows nothing.
    void launchAlertControllerForType(const QString &type, const QString &text, QWidget *originView, const QRect &sourceRect);
    void launchOutGridControllerForModel(const CellViewModelRef &model, QWidget *fromView, const QRect &sourceRect);
    // The phone or address sheet of the cell's column, or none.
    kit::Ref<kit::AlertController> controllerForModel(const CellViewModelRef &model);
    void addActionsForPhone(kit::AlertController &sheet, const CellViewModelRef &forModelNumber, const QString &forPhone);
    void addActionsForAddress(kit::AlertController &sheet, const QString &forAddress);
    // The cell's action: the column's actionID on its grid, else on its card template. The
    // in-grid edit and its picker both use this one lookup.
    static platform::store::Ref<ZLAction> actionForCellModel(const CellViewModel &model);

    // The picker's answers: each acts only for a cell model, writing the new value back.
    void pickerViewControllerDidSelectText(PickerBaseViewController *picker, const QString &text,
                                           const PickerCallbackObject &callbackObject) override;
    void pickerViewControllerDidSelectDate(PickerBaseViewController *picker, const QDateTime &date,
                                           const PickerCallbackObject &callbackObject) override;
    void pickerViewControllerDidSelectTime(PickerBaseViewController *picker, const QDateTime &time,
                                           const PickerCallbackObject &callbackObject) override;
    void pickerViewControllerDidSelectResultArray(PickerBaseViewController *picker, const QList<qint64> &indexes,
                                                  const PickerCallbackObject &callbackObject) override;
    // The value written back for a picked date: "MMM-dd-yyyy HH:mm:00" for a date and time,
    // "MMM-dd-yyyy 00:00:00" for a date alone (English month names, the device time zone).
    static QString inGridDateValue(const QDateTime &date, bool dateAndTime);
    // The full-text screen of the cell's value, pushed; an empty value opens nothing.
    virtual void openMoreTextForCellModel(const CellViewModelRef &model);
    // A long text in a small popover at `formSourceView` (at `sourceRect` in it when that is not
    // empty), arrow up or down, white; it stays a popover in compact width and a tap outside
    // closes it. Presented on the next turn of the main queue.
    void presentLongText(const QString &text, QWidget *formSourceView, const QRect &sourceRect);

    // --- Box folders and uploads (TabContainerViewController+Box.cpp) ---
    // The swipe items of a "BoxFolder" cell: browse the folder, or upload a photo from the
    // camera or the photo library into it as a PNG file.
    void openBoxBrowserForModel(const CellViewModelRef &model);
    void openCameraForBoxForModel(const CellViewModelRef &model);
    void openGalleryForBoxForModel(const CellViewModelRef &model);
    // The system's answer for the camera or the photo library: without access an alert says
    // `denied`; with it the cell's folder and credential are kept and, once signed in to Box,
    // the picker opens.
    static void openBoxPickerOnceAuthorized(const std::weak_ptr<kit::ViewController> &weak, const CellViewModelRef &model,
                                            bool granted, const QString &denied, bool isCamera);
    // Signs in to Box with the column's credential; `completion` runs only on success.
    void authenticateBoxModel(const CellViewModelRef &model, std::function<void()> completion);
    // Records what a picked image is for (1: an upload to Box) and shows the picker.
    void openImagePickerisCamera(bool isCamera, unsigned serviceType);
    // The picker's answers: the edited image, else the original one; or a cancel.
    void imagePickerDidFinishPicking(const QImage &editedImage, const QImage &originalImage);
    void imagePickerDidCancel();
    // Uploads the image as PNG into the folder with the credential, the wait screen showing the
    // progress; a name already in the folder gains " (2)", " (3)" … before ".png".
    void uploadBoxImage(const QImage &image, const QString &folderID, const QString &credentialID);
    void showBoxCredError();
    // "yyyy-MM-dd HH:mm:ss +0000.png" of the time in UTC; from the second attempt on, the name
    // gains " (attempt)" before ".png".
    static QString boxUploadFileName(const QDateTime &when, int attempt = 1);
    // The pending upload: 0 nothing, 1 an upload to Box.
    unsigned imageServiceType() const { return m_imageServiceType; }
    QString boxFolderID() const { return m_boxFolderID; }
    QString currentBoxCredID() const { return m_currentBoxCredID; }

    // --- Links, download and preview (TabContainerViewController+Links.cpp) ---
    // A link: escaped when it holds no escapes yet, then checked with a HEAD request behind the
    // cancelable wait screen; a document of a previewed type is downloaded with progress into
    // the private previews folder and shown in the preview, which deletes it when it closes;
    // any other web page opens in the browser. Only http and https links go anywhere, and no
    // credentials go with them.
    virtual void openBrowserForurl(const QString &url);
    void addMimeTypeCheckForUrl(const QString &url);
    // The MIME types downloaded and previewed (lower case).
    static const QStringList &mimesTypes();
    // The preferred file-name extension of a MIME type, or "".
    static QString fileExtentionForMime(const QString &mime);
    void openFilePreviewForUrl(const QString &path);
    // The link as it is checked: percent-escaped when it holds no escapes, else unchanged (also
    // when its escapes cannot be read, as in ".../50%").
    static QString linkForCheck(const QString &link);
    // A plain name inside the previews folder (ZLBaseActivity::downloadsFolder): `suggested` as
    // platform::cleanedFileName makes it, when that gives one (not for "", ".", ".." or a hidden
    // name), else "temp." + the extension of `mime`, else "tempfile.txt".
    static QString storedFileName(const QString &suggested, const QString &mime);
    QString mimeToDownload() const { return m_mimeToDownload; }
    QString mimeFileName() const { return m_mimeFileName; }
    // The file the preview shows, until it closes.
    QString storedFilePath() const { return m_storedFilePath; }

    // --- External actions (TabContainerViewController+ExternalActions.cpp) ---
    // Each hands the value to a facility or an outside app, reached through the kit's scheme
    // table; what cannot be reached is told in a one-button alert, or opens its store page.
    void launchEmailForCellModel(const CellViewModelRef &model);
    // Nothing for an empty address; the subject is taken as it stands.
    void launchEmailForMail(const QString &mail, const platform::store::Ref<ZLGridColumn> &gridColumn,
                            const platform::store::Ref<ZLDIRow> &row);
    void launchSMSForCellModel(const CellViewModelRef &model, const QString &PhoneNumber);
    // "tel:" with the digits once the user confirmed the call.
    void callActionForPhoneNumber(const QString &phoneNumber);
    void openSkypeForPhoneNumber(const QString &phoneNumber);
    void launchAddContactViewControllerForCellModel(const CellViewModelRef &model, const QString &ForPhoneNumber);
    void launchAppleMapForAddress(const QString &address);
    void launchGoogleMapsForAddress(const QString &address);
    void launcWazeForAddress(const QString &address);
    // Only "salesforce1:" links open; any other scheme is refused.
    void launchDeepLinkSF(const QString &deepLink);
    // The value-list popover at `sourceView`; the choice comes back through
    // tablePopover(..., startIndex + row, callBackObject).
    void openTablePopover(unsigned startIndex, const QStringList &valuesArray, const QVariant &withCallbackObject,
                          QWidget *fromSourceView);
    // The phone number as the outside apps take it: its ASCII digits, after a leading "+"
    // when it has one (an international number without it would ring somewhere else).
    static QString phoneDigits(const QString &phoneNumber);
    // Store pages and the web map search: settings, with these user-default keys.
    static inline const QString kSkypeStorePagePadKey = QStringLiteral("SkypeStorePagePad");
    static inline const QString kSkypeStorePagePhoneKey = QStringLiteral("SkypeStorePagePhone");
    static inline const QString kWazeStorePageKey = QStringLiteral("WazeStorePage");
    static inline const QString kWebMapSearchHostKey = QStringLiteral("WebMapSearchHost");
    struct Place
    {
        double latitude = 0;
        double longitude = 0;
        QString name;
    };
    // Forward geocoding of an address text; the places found, on a later turn of the main
    // queue.
    virtual void forwardGeocodeAddress(const QString &address, std::function<void(const QList<Place> &places)> completion);

    // --- Actions from cells (TabContainerViewController+Actions.cpp) ---
    // An action without visible parameters is written back at once behind the wait screen; one
    // with parameters opens the action form as a sheet.
    void launchActionViewControllerWithAction(const platform::store::Ref<ZLAction> &action,
                                              const platform::store::Ref<ZLDIRow> &row);
    // The value list of an in-grid parameterized parameter (purpose 11), stored before the
    // picker opens; `completion` runs only once it is stored.
    void sendRequestDataItemForParameterizedParameter(const platform::store::Ref<ZLActionParameterizedParameter> &parameter,
                                                      const platform::store::Ref<ZLDIRow> &row,
                                                      const platform::store::Ref<ZLAction> &action, std::function<void()> completion);
    void requestDataItemForParameterizedParameter(const platform::store::Ref<ZLActionParameterizedParameter> &parameter,
                                                  const platform::store::Ref<ZLDIRow> &row,
                                                  const platform::store::Ref<ZLAction> &action, std::function<void()> completion);
    // The in-grid edit of one cell; the cell shows its progress.
    virtual void sendActionWriteBackRequestWithAction(const platform::store::Ref<ZLAction> &action,
                                              const platform::store::Ref<ZLDICell> &diCell, const QString &newValue);
    // The row write-back of an action without parameters, with the wait screen up.
    void sendActionWriteBackRequestWithAction(const platform::store::Ref<ZLAction> &action,
                                              const platform::store::Ref<ZLDIRow> &andRow);
    // The purpose 11 body.
    static QJsonObject parameterizedParameterBody(const platform::store::Ref<ZLActionParameterizedParameter> &parameter,
                                                  const platform::store::Ref<ZLDIRow> &row,
                                                  const platform::store::Ref<ZLAction> &action);
    // A one-button ("OK") alert over the page.
    void showAlert(const QString &title, const QString &message);

protected:
    // A facility the page needs whose module could not be loaded (the error names it): the page
    // says so once, in an alert after it is up, and carries on without it.
    void alertUnavailableFacility(const platform::Error &error);
    // The in-app browser's stand-in: a web address goes to the desktop's browser.
    virtual void openInAppBrowserForUrl(const QUrl &url);
    // The device's camera (through the camera module) and the photo library (the Pictures
    // folder).
    virtual bool isCameraAvailable();
    virtual bool isPhotoLibraryAvailable();
    // Shows the camera or the photo library; it answers through imagePickerDidFinishPicking or
    // imagePickerDidCancel.
    virtual void presentImagePicker(bool isCamera);
    // Presents the Box folder browser on the folder (numbers only; anything else opens nothing).
    virtual void presentBoxBrowser(const QString &clientID, const QString &clientSecret, const QString &folderID);
    // The picker for an in-grid edit of `parameter`, in a navigation controller, or none. The
    // pickers come with their own screens; until then there is none, and the edit ends here.
    using PickerCompletion = std::function<void(const kit::Ref<kit::NavigationController> &picker)>;
    virtual void pickerForParameter(const platform::store::Ref<ZLActionParameter> &parameter,
                                    const platform::store::Ref<ZLDIRow> &row, const QString &pickerTitle,
                                    const QString &initialValue, const std::any &callBackObject, PickerCompletion completion);
    // Fills the parameter's chosen values from a table picker's row indexes; the text written back.
    virtual QString fillValuesForActionParameter(const platform::store::Ref<ZLActionParameter> &parameter,
                                                 const QList<int> &indexes);
    // The in-grid write-back after a picker answered (the picker already gone).
    void writeBackPickedValue(const CellViewModelRef &model, const std::function<QString(ZLActionParameter &)> &newValue);

    using FormCompletion = std::function<void(const kit::Ref<kit::ViewController> &form, const platform::Error &error)>;
    // The action form of an action with parameters (its data items requested first).
    virtual void requestActionForm(const platform::store::Ref<ZLAction> &action,
                                   const platform::store::Ref<ZLDIRow> &row, FormCompletion completion);
    // Stores the value list of a parameterized parameter; `saved` on the main queue.
    virtual void saveParameterizedDataItem(const QJsonObject &data, const platform::store::Ref<ZLActionParameterizedParameter> &parameter,
                                           std::function<void(bool saved)> completion);

public:

    // --- Report-to-report navigation (TabContainerViewController+Navigation.cpp) ---
    // A tapped cell of a navigation column: the row's values prefill the target's parameters
    // and select its slicers; the report screen gets the navigation on a later turn.
    void navigateCellModel(const CellViewModel &cellModel);
    // The same from a navigation record and a row, handed over at once.
    void navigateWithParameter(const platform::store::Ref<ZLNavigation> &navigation,
                               const platform::store::Ref<ZLDIRow> &row);
    // Slicer identifier to a one-value list, from the row's cells; a mapping without a value
    // gives nothing.
    static QVariantMap setSlicerDictFromNavigationMappings(const QList<platform::store::Ref<ZLNavigationMapping>> &mappings,
                                                           const platform::store::Ref<ZLDIRow> &row,
                                                           const platform::store::Ref<ZLDataItem> &dataItem);
    // Every mapped slicer to [value]; without a value there is nothing to select, so no slicer.
    static QVariantMap setSlicerDictFromNavigationMappings(const QList<platform::store::Ref<ZLNavigationMapping>> &mappings,
                                                           const QString &value);
    static QVariantMap navigationDictionary(const platform::store::Ref<ZLNavigation> &navigation, const QVariantMap &slicers,
                                            const QVariantMap &prefilledParameters);
    QList<platform::store::Ref<ZLDIRow>> filterRows(const QList<platform::store::Ref<ZLDIRow>> &rows, const QString &searchString,
                                                    const QStringList &columnsIds) const;
    QHash<QString, QList<platform::store::Ref<ZLDIRow>>> groupRowsAsContacts(const QList<platform::store::Ref<ZLDIRow>> &rows,
                                                                            const QStringList &columnsIds) const;

    // A row's detail, through the report screen.
    void openDetailedForGrid(const platform::store::Ref<ZLTemplate> &grid, const platform::store::Ref<ZLDIRow> &row);

    // The page's wait screen, made on first read.
    virtual kit::Ref<ZLActivityIndicatorViewController> indicationViewController();

    // --- Popups ---
    // Shown on the next turn of the main queue, so after the event that asked for it.
    void presentPopup(const kit::Ref<PopupViewController> &popup);
    // Dismisses `controller` and then lets go of the popup's transitioning object.
    void dismissPickersViewController(kit::ViewController *controller);
    // The transitioning object of the popup on show; the popup refers to it only weakly.
    const kit::Ref<PopupViewControllerTransitioning> &popupTransitioningDelegate() const { return m_transitioningDelegate; }
    std::optional<QRect> frameForPopupViewController(PopupViewController *popup, const kit::TraitCollection &traits) override;
    void popupViewControllerDidCancel(PopupViewController *popup) override;
    std::optional<QRect> popupViewPresentationControllerRectForPopupForTraitCollection(
        kit::PresentationController *controller, const kit::TraitCollection &traits) override;
    void clearPopupTransitioningDelegate() override { m_transitioningDelegate.reset(); }

    // The popup rules both the pages and the report screen follow, over the screen's view
    // `screenView`, in key-window coordinates. The report screen places a popup at its
    // originating view 5 points further down and right, and a full-width one from its own left
    // edge rather than the originating view's.
    struct PopupPlacement
    {
        int originatingViewOffset = 0;
        bool alongFromScreenEdge = false;
    };
    static QRect popupFrame(QWidget *screenView, PopupViewController *popup, const kit::TraitCollection &traits,
                            PopupPlacement placement);

private:
    bool m_facilityAlerted = false;
    kit::DelegateRef<ZLTemplateDelegate> m_templateDelegate;
    QString m_tabName;
    QString m_templateID;
    QString m_templateType;
    SlicersDict m_slicersDict;
    std::optional<FilterDict> m_filterDict;
    kit::WeakRef<kit::GestureRecognizer> m_parentPan;
    QPointer<kit::ScrollView> m_pageScrollView;
    std::vector<kit::WeakRef<kit::GestureRecognizer>> m_parentGestures;
    QPointer<EmptyDataView> m_emptyDataView;
    QPointer<ZLEmptyStateView> m_emptyStateView;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    kit::Ref<PopupViewControllerTransitioning> m_transitioningDelegate;
    // The long-text popover's delegate, kept by the page (the popover holds it weakly).
    std::shared_ptr<kit::PopoverPresentationControllerDelegate> m_longTextPopoverDelegate;

    // The link in progress (one per page at a time); a new link, a cancel or a failure moves the
    // generation on, so answers of an earlier one are let go.
    void linkChecked(quint64 generation, const platform::Error &error, const std::optional<platform::net::Response> &response);
    void startDownload(quint64 generation, const QUrl &address);
    void downloadEnded(quint64 generation, const QString &storedPath);
    void forgetLink();
    void cancelLink();
    std::shared_ptr<platform::net::Session> m_downloadSession;
    QString m_mimeToDownload;
    QString m_mimeFileName;
    QString m_storedFilePath;
    quint64 m_linkGeneration = 0;

    // The pending Box upload and the upload in progress (one per page at a time).
    void clearPendingBoxUpload();
    void sendBoxUpload(quint64 generation, const QByteArray &png, const QString &folderID, const QDateTime &when, int attempt);
    void endBoxUpload(quint64 generation, const platform::Error &error);
    unsigned m_imageServiceType = 0;
    QString m_boxFolderID;
    QString m_currentBoxCredID;
    std::shared_ptr<platform::box::BoxFileUploadRequest> m_boxUpload;
    quint64 m_boxUploadGeneration = 0;
    // The image picker on show and who hears it (the page holds it; the picker holds it weakly).
    std::weak_ptr<kit::ViewController> m_imagePicker;
    std::shared_ptr<platform::imagepicker::ImagePickerControllerDelegate> m_imagePickerAnswer;
};
