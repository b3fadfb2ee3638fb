#pragma once

#include "templates/base/CellViewModel.h"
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
class ZLActionParameterizedParameter;
class ZLDICell;
class ZLGridColumn;
class EmptyDataView;
class ZLActivityIndicatorViewController;
class ZLDataItem;
class ZLNavigation;
class ZLNavigationMapping;
class ZLDIRow;
class ZLEmptyStateView;
class ZLSlicerValue;
class ZLTemplate;

namespace kit {
class GestureRecognizer;
class RefreshControl;
class ScrollView;
} // namespace kit

namespace platform {
struct Notification;
}

// The base of every page the report screen shows (one per report tab) and of the detail screens
// that open from a row. The report screen hands each page its context (template identity,
// filters, itself as delegate, the pager's gestures); a page overrides the hooks below and uses
// the shared states (empty state, no data, pull-to-refresh, wait screen).
class TabContainerViewController : public kit::ViewController,
                                   public TemplatesPageViewControllerScrollResponder,
                                   public PopupViewControllerDelegate,
                                   public PopupViewPresentationControllerDelegate,
                                   public ListViewControllerDelegate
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

    // --- Cell actions (TabContainerViewController+CellActions.cpp) ---
    // The column-action handler of a tapped cell, the action of a swipe item, the full text of a
    // cell and the in-app browser. Until their screens exist these log what was asked.
    virtual void performActionForCellModel(const CellViewModelRef &model, QWidget *originView, const QRect &sourceRect);
    virtual void performActionForPanItemType(KOVPanItemType itemType, const CellViewModelRef &model, QWidget *originView,
                                             const QRect &sourceRect);
    // The full-text screen of the cell's value, pushed; an empty value opens nothing.
    virtual void openMoreTextForCellModel(const CellViewModelRef &model);
    virtual void openBrowserForurl(const QString &url);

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
    // queue. None until a geocoder is there.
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
    void sendActionWriteBackRequestWithAction(const platform::store::Ref<ZLAction> &action,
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
    std::optional<QColor> backgroundColorForPopup(kit::ViewController *popup) override;
    double animationDurationForPopup(kit::ViewController *popup) override;
    unsigned animationTypeForPopup(kit::ViewController *popup) override;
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
    // Anchor at the originating view zooms from it, anchor along it slides in, others zoom.
    static unsigned popupAnimationTypeForAnchor(unsigned anchor);

private:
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
};
