#pragma once

#include "ui/ZLSimpleTableViewController.h"
#include "templates/base/TabContainerViewController.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "ui/NavigationBarTitleView.h"
#include "ui/ZLFilterHandOff.h"

#include "platform/foundation/Error.h"
#include "platform/kit/PageViewController.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class EmptyDataView;
class QWidget;
class TemplatesPageViewController;
class TemplatesRightMenuViewController;
class ZLAction;
class ZLActivityIndicatorViewController;
class ZLDIRow;
class ZLDataItem;
class ZLMainDelegate;
class ZLReport;
class ZLReportParameter;
class ZLTab;
class ZLTemplate;

namespace kit {
class BarButtonItem;
}

// The report screen: one opened report, one page per tab of a known template type, in a
// horizontal pager under a title that names the tab on show. Everything it shows is read from
// the store by the report's identifier; navigation, refresh and back rebuild it in place.
//
// Pages and tabs: a tab whose template type has no page screen gets no page, so a page's
// position and its tab's position can differ. The screen keeps each page's tab position
// (pageTabIndexes) and every lookup of a page's tab goes through tabForPage.
class TemplatesViewController : public kit::ViewController,
                                public kit::PageViewControllerDataSource,
                                public kit::PageViewControllerDelegate,
                                public NavigationBarTitleViewDelegate,
                                public ZLSimpleTableViewControllerDelegate,
                                public kit::PopoverPresentationControllerDelegate,
                                public ZLTemplateDelegate,
                                public PopupViewControllerDelegate,
                                public PopupViewPresentationControllerDelegate,
                                public ZLFilterViewControllerDelegate
{
public:
    using Page = kit::Ref<TabContainerViewController>;
    static constexpr int NotFound = -1;
    // The delay before the single action of a one-action report opens by itself.
    static constexpr int SingleActionDelayMilliseconds = 500;

    TemplatesViewController();
    ~TemplatesViewController() override;

    QString reportID() const { return m_reportID; }
    void setReportID(const QString &reportID) { m_reportID = reportID; }
    const platform::store::Ref<ZLReport> &report() const { return m_report; }
    void setReport(const platform::store::Ref<ZLReport> &report) { m_report = report; }
    // Held weakly.
    void setDelegate(ZLMainDelegate *delegate);
    void setDelegate(const kit::Ref<ZLMainDelegate> &delegate);

    TemplatesPageViewController *pageViewController() const { return m_pageViewController.get(); }
    kit::ScrollView *pageViewControllerScrollView() const { return m_pageViewControllerScrollView; }
    const std::vector<Page> &templatesControllersArray() const { return m_pages; }
    // The tab position of each page, in page order.
    const std::vector<int> &pageTabIndexes() const { return m_pageTabs; }
    const TabContainerViewController::SlicersDict &slicersDict() const { return m_slicersDict; }
    void setSlicersDict(const TabContainerViewController::SlicersDict &slicers) { m_slicersDict = slicers; }
    bool isFirstLoad() const { return m_isFirstLoad; }
    void setIsFirstLoad(bool firstLoad) { m_isFirstLoad = firstLoad; }
    bool overrideNoData() const { return m_overrideNoData; }
    void setOverrideNoData(bool overrideNoData) { m_overrideNoData = overrideNoData; }
    // What the screen shows when the report gave no page.
    EmptyDataView *noDataView() const { return m_noDataView; }

    void loadView() override;
    void viewDidLoad() override;
    // Each time the screen has come on screen the crash reporter is told its name.
    void viewDidAppear(bool animated) override;

    static inline const QString ScreenName = QStringLiteral("TemplatesViewController");

    static QWidget *findFirstSubviewOfType(QWidget *view, const std::function<bool(QWidget *)> &isOfType);

    // --- Pages ---
    // A new page for the template, given its tab's identity; none for a type without a screen.
    Page tabControllerForModel(const platform::store::Ref<ZLTemplate> &modelObject);
    void buildReportUI();
    void clearUI();
    // 0 while the pager shows nothing; NotFound when it shows a page not among the screen's.
    int getCurrentPage() const;
    // The position of `page` among the pages (by identity), or NotFound.
    int indexOfPage(const kit::ViewController *page) const;
    // The tab of the page at `page`; none for a position that is not a page.
    platform::store::Ref<ZLTab> tabForPage(int page) const;
    platform::store::Ref<ZLTemplate> templateForPage(int page) const;
    // The page showing the tab at `tabIndex`; NotFound when that tab has no page.
    int pageForTabIndex(int tabIndex) const;
    void moveToPage(int page);
    void moveAnimatedToPage(int page);
    void updateTitleIndicationForPage(int page);

    // --- Slicer filter hand-off (TemplatesViewController+Slicers.cpp) ---
    // "FilterSegue": the filter screen gets the slicers' and the current page's columns' values
    // with their row counts, and this screen as its delegate.
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;
    // What the filter screen is handed for the current page.
    ZLFilterHandOff filterHandOffForCurrentPage() const;
    // The same for a template, the report's chosen slicers and the page's tab filter.
    static ZLFilterHandOff filterHandOff(const platform::store::Ref<ZLReport> &report,
                                         const platform::store::Ref<ZLTemplate> &templ,
                                         const TabContainerViewController::SlicersDict &slicersDict,
                                         const std::optional<TabContainerViewController::FilterDict> &tabFilter);
    // The chosen slicers become every page's report filter; the tab filter only the current page's.
    void ZLFilterViewController(::ZLFilterViewController *list,
                                const std::optional<QHash<QString, QStringList>> &didFilterReport,
                                const std::optional<ZLFilterHandOff::Values> &tabDict) override;
    // The data item behind a grid, chart, card, map, directory or news template; none for others.
    static platform::store::Ref<ZLDataItem> dataItemForTemplate(const platform::store::Ref<ZLTemplate> &templ);

    // --- Bar items, title, wait screen ---
    void updateNavigationBarItems();
    kit::Ref<kit::BarButtonItem> slicerBarButtonItem();
    kit::Ref<kit::BarButtonItem> lastReportBarButtonItem();
    kit::Ref<kit::BarButtonItem> menuButton();
    void setSlicerButtonImage(bool filled);
    NavigationBarTitleView *titleView();
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();
    // True when the slicer button shows for the page's template.
    bool showsSlicerButtonForPage(int page) const;

    // Shows the navigation's slicer values that the report does not hold.
    void alertForBadSlicerValues(const QStringList &values);
    // Goes back to the previous report of the back stack; without one it leaves the report
    // screen, as the back item does.
    void openRecentReport();
    void backButtonAction();

    // --- Navigation (TemplatesViewController+Navigation.cpp) ---
    // Leaves the report screen for the reports menu.
    void pushBack(bool animated);
    // On an employee-directory tab: empties the back stack and leaves; answers whether it did.
    bool goBackToReportsIfEmpDir();
    // Rebuilds the screen in place on the stored report, its slicers given as value strings.
    // A report the store no longer holds is told and the screen returns to the reports menu.
    void navigationRequestDidFinishWithReportID(const QString &reportID, const QVariantMap &slicers,
                                                const QString &templateID, bool isAnimationBack);
    // "fade" or "reveal-from-left": the transition of the last rebuild.
    QString lastRebuildTransition() const { return m_lastRebuildTransition; }
    void launchSlicersPopUp();
    void openParameterizedScreen();
    // The slicer selection of the screen as value strings, as navigation and the back stack
    // keep it.
    QVariantMap slicerStrings() const;

    // --- Report requests of a navigation (TemplatesViewController+Requests.cpp) ---
    void RequestRegularReportForNavigation(const platform::store::Ref<ZLReport> &report, const QString &templateID,
                                           const QVariantMap &slicers, bool isNavBack);
    void RequestParameterizedReport(const platform::store::Ref<ZLReport> &report, const QString &templateID,
                                    bool isNavBack, const QVariantMap &prefilledParameters);
    void RequestParameterizedReportForNavigationBack(const platform::store::Ref<ZLReport> &report,
                                                     const QString &templateID, const QVariantMap &slicers,
                                                     const QVariantList &parametersArray);
    // `parameters`: the values already resolved, one encoding per parameter.
    void sendHiddenParameterizedReportRequest(const platform::store::Ref<ZLReport> &report, bool isNavBack,
                                              const QString &templateID, const QVariantList &parameters);

    // --- Prefilled parameters of a navigated report (TemplatesViewController+Parameters.cpp) ---
    // Puts one prefilled value into the stored parameter by its kind; a value the parameter
    // cannot take (no such member or row, a date that does not read) changes nothing.
    void fillValue(const QString &value, const platform::store::Ref<ZLReportParameter> &parameter);
    // Refilters the report's dynamic collections whose values come from `source`.
    void fillParametersforSourceParameter(const platform::store::Ref<ZLReportParameter> &source,
                                          const platform::store::Ref<ZLReport> &report);
    // Refilters one dependent dynamic collection by its source's value and selects its default
    // rows. A selection it already has stays while its rows are still offered.
    void fillDefaultValueForParameter(const platform::store::Ref<ZLReportParameter> &parameter,
                                      const platform::store::Ref<ZLReport> &report);
    // The alert that stops a report needing the device location, or the empty text.
    static QString locationRefusal(const platform::store::Ref<ZLReport> &report);

    // --- Right menu, description, export, mail (TemplatesViewController+Menu.cpp) ---
    void openMenu();
    // The right menu configured for the page on show, as its popover gets it.
    kit::Ref<TemplatesRightMenuViewController> rightMenuForCurrentPage();
    void showGridViewActionOnPage(int page);
    // The data item "Raw data" shows for the page's template; none for the other kinds.
    platform::store::Ref<ZLDataItem> rawDataItemForPage(int page) const;
    bool showsRawDataForPage(int page) const;
    void showReportDescription();
    void screenCaptureButtonAction() override;
    // The file the last export wrote, while its preview is up.
    QString screenCapturePath() const { return m_screenCapturePath; }
    static QString screenCaptureFolder();
    void documentInteractionControllerDidEndPreview();

    // --- Activity center ---
    void launchLogsGrid();
    void launchActionsResubmit();
    void sendLaunchLogsGrid();
    // The body of the activity history request for `now`: "FromDate" in the Gregorian calendar
    // with Latin digits, whatever the device's calendar and locale.
    static QVariantMap activityHistoryBody(const QDateTime &now);

    // --- Pager ---
    kit::Ref<kit::ViewController> viewControllerBeforeViewController(kit::PageViewController *pager,
                                                                     kit::ViewController *page) override;
    kit::Ref<kit::ViewController> viewControllerAfterViewController(kit::PageViewController *pager,
                                                                    kit::ViewController *page) override;
    void didFinishAnimating(kit::PageViewController *pager, bool finished,
                            const std::vector<kit::Ref<kit::ViewController>> &previousViewControllers,
                            bool completed) override;

    // --- Title ---
    void navigationBarViewDidTap(NavigationBarTitleView *view) override;
    void navigationBarViewDidSwipe(NavigationBarTitleView *view, kit::SwipeGestureRecognizer *gesture) override;
    // Ctrl+Page Down and Ctrl+Page Up: the next or the previous page, as a swipe on the title
    // turns it. Heard for the report screen whose pages are on top.
    void turnPage(bool forward);
    void simpleTableViewControllerDidSelectIndex(ZLSimpleTableViewController *list, int index) override;
    // The tab list stays a popover on compact widths: full screen it would have no way out.
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                         const kit::TraitCollection &traits) override;

    // --- What the pages ask ---
    bool answers(Operation operation) const override;
    void didSelectNavigationItem(const QVariantMap &navigation) override;
    void moveToDetailedViewWithGrid(const platform::store::Ref<ZLTemplate> &grid,
                                    const platform::store::Ref<ZLDIRow> &row) override;
    void launchEmail(const QVariantMap &mail) override;
    void templateRightMenuDidSelectAction(const QString &actionName) override;
    void launchActionViewControllerWithAction(const platform::store::Ref<ZLAction> &action,
                                              const platform::store::Ref<ZLDIRow> &row) override;
    void didTouchOnStatusBar() override;
    // The screen's own closing: ends text editing in its view, dismisses itself animated, then
    // runs `completion` (may be empty) once it has gone. The action launch and the write-back
    // close the form, never the report screen, so they do not use it.
    void dissmisSelfWithCompletion(std::function<void()> completion);

    // --- Popups ---
    // Shown at once.
    void presentPopup(const kit::Ref<PopupViewController> &popup);
    // Dismisses `controller` and then lets go of the popup's transitioning object.
    void dismissPickersViewController(kit::ViewController *controller);
    const kit::Ref<PopupViewControllerTransitioning> &popupTransitioningDelegate() const { return m_transitioningDelegate; }
    std::optional<QRect> frameForPopupViewController(PopupViewController *popup, const kit::TraitCollection &traits) override;
    void popupViewControllerDidCancel(PopupViewController *popup) override;
    // The tab list's pick: the popup closes and the screen moves to the picked page.
    void popupPlaneTableViewControllerDidSelectResultsArray(PopupViewController *popup, const QList<int> &results) override;
    std::optional<QRect> popupViewPresentationControllerRectForPopupForTraitCollection(
        kit::PresentationController *controller, const kit::TraitCollection &traits) override;
    void clearPopupTransitioningDelegate() override { m_transitioningDelegate.reset(); }

    // The write-back request body of `action` for `row` (or none).
    static QJsonObject actionWriteBackBody(const platform::store::Ref<ZLAction> &action,
                                           const platform::store::Ref<ZLDIRow> &row);
    // What a dispatch record keeps beside the body for display: "ParamsArray" (the visible
    // parameters) and "ArbitaryInfo" (application, report and tab names).
    static QVariantMap actionWriteBackInfo(const platform::store::Ref<ZLAction> &action);
    // The direct write-back's reply (TemplatesViewController+WriteBack.cpp): offline, the action
    // is kept as waiting; refused, "Request failed"; accepted, its result is polled, the wait
    // screen staying up until the polling ends for a "sync" action, and a failed polling keeps
    // the action as failed. `completion` runs once on the main queue when the screen may close
    // its wait screen, with the error its alert tells (none for an accepted action, also when
    // the screen has gone meanwhile). A record that cannot be saved is told as that error.
    static void actionWriteBackDidReply(const std::weak_ptr<TemplatesViewController> &screen,
                                        const platform::store::Ref<ZLAction> &action, const QJsonObject &body,
                                        const std::optional<QJsonObject> &reply, const platform::Error &error,
                                        std::function<void(const platform::Error &error)> completion);

protected:
    // Server work. Each completion runs once on the main queue, also when the request fails or
    // is cancelled. The defaults still missing their server side log that and fail on a later
    // turn of the main queue.
    using ActionCompletion = std::function<void(const platform::Error &error)>;
    using FormCompletion = std::function<void(const kit::Ref<kit::ViewController> &form, const platform::Error &error)>;
    // `statusSuccess`: the reply's "Status" is one of the server's success codes.
    using ReplyCompletion = std::function<void(const QVariantMap &reply, const platform::Error &error, bool statusSuccess)>;
    // The write-back of an action without parameters, for `row` (or none). A refusal's error
    // carries the alert title under kAlertTitleKey.
    static const QString kAlertTitleKey;
    virtual void sendActionWriteBack(const platform::store::Ref<ZLAction> &action,
                                     const platform::store::Ref<ZLDIRow> &row, ActionCompletion completion);
    // The action form of an action with parameters (its data items requested first).
    virtual void requestActionForm(const platform::store::Ref<ZLAction> &action,
                                   const platform::store::Ref<ZLDIRow> &row, FormCompletion completion);
    // What the form takes from the screen that opens it: the action and row, the screen as its
    // template delegate, and the refresh after a synchronous write-back that asks for one.
    void configureActionForm(const kit::Ref<kit::ViewController> &form, const platform::store::Ref<ZLAction> &action,
                             const platform::store::Ref<ZLDIRow> &row);
    // The activity history request.
    virtual void sendActivityHistoryRequest(const QVariantMap &body, ReplyCompletion completion);
    // Stores the history reply's data as the current application's data item "History".
    virtual void saveActivityHistory(const QVariantMap &reply, std::function<void(bool saved)> completion);
    // A navigation (drill-down or refresh): the wait screen, the back-stack record, the target's
    // cards and report request, then the rebuild. The completion runs once when it has ended.
    virtual void sendNavigationRequest(const QVariantMap &navigation, ActionCompletion completion);
    // The Salesforce sign-in pop-up; the completion says whether the user signed in.
    virtual void showSalesForcePopupWithCompletion(std::function<void(bool signedIn)> completion);
    // The renewal of the stored Salesforce token: 1 renewed, 2 sign-in needed, 3 failed.
    virtual void renewSalesforceToken(std::function<void(int result, const QString &message)> completion);
    // Stores the card layouts of a card reply for the report.
    virtual void saveCards(const QJsonValue &cards, const platform::store::Ref<ZLReport> &report,
                           std::function<void(bool saved)> completion);
    // Pushes the raw data grid of the data item.
    virtual void pushRawDataGrid(const platform::store::Ref<ZLDataItem> &item);
    // Stores a parameters reply's definitions ("Parameters") for the report.
    virtual void saveNavigationParameters(const QJsonArray &parameters, const platform::store::Ref<ZLReport> &report,
                                          std::function<void(bool stored)> completion);
    // What follows a stored parameters reply: the parameter values are resolved or the parameter
    // screen opens. The completion ends the navigation.
    // `stored`: the reply's parameters were stored; `storeStart`: when their storing began.
    virtual void continueWithStoredParameters(const platform::store::Ref<ZLReport> &report, const QJsonObject &reply, bool stored,
                                              const QDateTime &storeStart, const QString &templateID, bool isNavBack,
                                              const QVariantMap &prefilledParameters, ActionCompletion completion);

public:
    // Who makes the sign-in pop-up (the Salesforce module unless replaced); it answers with the
    // sign-in's status (1 signed in, 2 failed, 3 cancelled).
    using SignInPopUpMaker = std::function<QWidget *(std::function<void(int status)> completion)>;
    void setSignInPopUpMaker(SignInPopUpMaker maker) { m_signInPopUpMaker = std::move(maker); }

    // One report request of a navigation, with what its reply handling needs.
    struct NavigationRequest
    {
        enum class Member { Regular, Parameters, CurrentValues, Hidden };
        Member member = Member::Regular;
        platform::store::Ref<ZLReport> report;
        QString templateID;
        QVariantMap slicers;
        QVariantMap prefilledParameters;
        QVariantList parameters;
        bool isNavBack = false;
        bool isRefresh = false;
        // One token renewal per request.
        bool renewed = false;
    };
    // The body of a navigation's report request. `missingSalesforceToken` (when given) tells
    // that a Salesforce credential of the report has no stored token or instance address.
    static QJsonObject navigationRequestBody(const NavigationRequest &request, bool *missingSalesforceToken = nullptr);

private:
    // For completions that may arrive after the screen has gone.
    std::weak_ptr<TemplatesViewController> weakSelf() { return ref<TemplatesViewController>(); }
    void listenToPageKeys();
    void navigationStep(const QVariantMap &navigation);
    void navigationWithXibsToReport(const NavigationRequest &request);
    void navigationWithoutXibsToReport(const NavigationRequest &request);
    void startRequest(NavigationRequest request, bool withWaitScreen);
    void sendRequest(NavigationRequest request);
    void handleReply(NavigationRequest request, const std::optional<QJsonObject> &reply, const platform::Error &error);
    void storeReply(const NavigationRequest &request, const QJsonObject &reply);
    void salesforceSignInThenRetry(const NavigationRequest &request);
    // Dismisses the wait screen, then runs `then` (at once when it is not up).
    void afterWaitScreen(std::function<void()> then);
    // Ends the navigation under way: the alert (when a message is given) after the wait screen.
    void failNavigation(const QString &title, const QString &message, const platform::Error &error = {});
    void finishNavigation(const platform::Error &error);
    void pushBackStackEntry(const NavigationRequest &request, const QVariantList &parameters);
    void rebuildAfterRequest(const NavigationRequest &request);
    void showMailFailure(const QString &reason);
    void showNoDataState();
    void hideNoDataState();
    void openSingleAction(const platform::store::Ref<ZLAction> &action);
    void finishAction(const platform::Error &error);
    void showPage(int page, kit::PageViewControllerNavigationDirection direction, bool animated);
    // The way to `page` from the page on show; nothing when it is that page, out of range, or
    // no page is shown.
    std::optional<kit::PageViewControllerNavigationDirection> directionToPage(int page) const;
    void refreshButtonAction();
    // The activity log beside the history grid, in a tab bar; none when either screen is missing.
    kit::Ref<kit::ViewController> activityCenter();
    void handleActivityHistoryReply(const QVariantMap &reply, const platform::Error &error, bool statusSuccess);
    void showPlainAlert(const QString &title, const QString &message);
    // Fills every parameter from the navigation's values; all settled, the hidden request is
    // sent (and ends the navigation); one unsettled opens the parameter screen instead.
    void resolveHiddenParameters(const platform::store::Ref<ZLReport> &report, bool isNavBack, const QString &templateID,
                                 const QVariantMap &prefilledParameters, ActionCompletion completion);
    void openParameterScreen(const platform::store::Ref<ZLReport> &report, const QString &templateID, bool isNavBack,
                             const QVariantMap &prefilledParameters);

    QString m_reportID;
    platform::store::Ref<ZLReport> m_report;
    kit::DelegateRef<ZLMainDelegate> m_delegate;
    kit::Ref<TemplatesPageViewController> m_pageViewController;
    QPointer<kit::ScrollView> m_pageViewControllerScrollView;
    std::vector<Page> m_pages;
    std::vector<int> m_pageTabs;
    QPointer<NavigationBarTitleView> m_titleView;
    kit::Ref<kit::BarButtonItem> m_menuButton;
    kit::Ref<kit::BarButtonItem> m_slicerBarButtonItem;
    kit::Ref<kit::BarButtonItem> m_lastReportBarButtonItem;
    TabContainerViewController::SlicersDict m_slicersDict;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    QPointer<EmptyDataView> m_noDataView;
    bool m_isFirstLoad = false;
    bool m_overrideNoData = false;
    kit::Ref<PopupViewControllerTransitioning> m_transitioningDelegate;
    ActionCompletion m_navigationCompletion;
    QString m_lastRebuildTransition;
    QString m_screenCapturePath;
    SignInPopUpMaker m_signInPopUpMaker;
};
