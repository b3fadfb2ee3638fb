#pragma once

#include "shell/AppsMenuViewController.h"
#include "shell/SideInteractivePresentationAnimationController.h"
#include "shell/ZLMainDelegate.h"

#include "parameters/form/ParametersFormDelegate.h"

#include "platform/kit/ViewController.h"

#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class MainReportsMenuViewController;
class SettingsContainerViewController;
class PushObject;
class ZLActivityIndicatorViewController;
namespace kit {
class BarButtonItem;
}

// The settings menu's terminal choices; the raw values cross from the settings panel to the main
// screen as plain integers.
enum class SettingsAction { performance = 1, feedback = 2, activityCenter = 3, logout = 4, privacyPolicy = 5 };
// The action of a raw value; none outside 1 to 5.
inline std::optional<SettingsAction> settingsActionFromRawValue(int rawValue)
{
    if (rawValue < 1 || rawValue > 5)
        return std::nullopt;
    return static_cast<SettingsAction>(rawValue);
}

// What the settings panel tells the screen that presented it: the user chose an action. The
// receiver closes the panel and runs the action once it is gone.
class SettingsDelegate
{
public:
    virtual ~SettingsDelegate() = default;
    virtual void settingsContainerViewControllerDidSelectAction(SettingsContainerViewController *panel, int rawValue) = 0;
};

// What the main screen sets on the settings panel it makes from the interface file, without
// knowing the panel's class.
class SettingsDelegateHolder
{
public:
    virtual ~SettingsDelegateHolder() = default;
    virtual void setDelegate(const std::shared_ptr<SettingsDelegate> &delegate) = 0;
};

// The performance log viewer as the main screen opens it, without knowing its class: YES for
// the grouped list of executions.
class PerformanceViewerMode
{
public:
    virtual ~PerformanceViewerMode() = default;
    virtual void setIsPrimary(bool isPrimary) = 0;
};

// The screen a signed-in user works from: the reports menu of the current application framed by
// the bar with the applications, settings and pending-actions buttons, and the two side panels
// that slide in from the screen edges. Pushes and shortcuts reach the app through it.
class MainScreenViewController : public kit::ViewController,
                                 public AppsMenuViewControllerDelegate,
                                 public ZLMainDelegate,
                                 public SideInteractiveControllerPresentingDelegate,
                                 public SettingsDelegate,
                                 public ParametersFormDelegate
{
public:
    static inline const QString ScreenName = QStringLiteral("MainScreenViewController");
    static inline const QString LoggedInKey = QStringLiteral("isLogedIn");

    using SettingsAction = ::SettingsAction;
    // The settings panel's interface file and scene.
    static inline const QString SettingsStoryboardName = QStringLiteral("Settings");
    static inline const QString SettingsPanelIdentifier = QStringLiteral("SettingsContainerViewController");
    static inline const QString PerformanceIdentifier = QStringLiteral("PerformanceViewController");
    static inline const QString FeedbackIdentifier = QStringLiteral("FeedbackViewController");
    // The information-list entry with the address of the publisher's privacy policy;
    // $ZENLARK_PRIVACY_POLICY_URL stands in for it when set.
    static inline const QString PrivacyPolicyURLKey = QStringLiteral("ZLPrivacyPolicyURL");

    MainScreenViewController();
    ~MainScreenViewController() override;

    // The main screen while one is loaded; none before the sign-in and after the logout.
    static std::shared_ptr<MainScreenViewController> current();
    // The one wait screen of the report openings, made on first use; its cancel stops every
    // server task.
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();

    MainReportsMenuViewController *reportsMenuViewController() const { return m_reportsMenuViewController.get(); }
    bool isFirslLoad() const { return m_isFirslLoad; }
    bool handlesPush() const { return m_handlesPush; }
    void setHandlesPush(bool handles) { m_handlesPush = handles; }
    kit::BarButtonItem *appsMenuBarButton() const { return m_appsMenuBarButton.get(); }
    kit::BarButtonItem *settingsBarButtonItem() const { return m_settingsBarButtonItem.get(); }
    kit::BarButtonItem *pendingActionsBarButton() const { return m_pendingActionsBarButton.get(); }
    SideInteractivePresentationAnimationController *appsMenuTransitionController() const { return m_appsMenuTransitionController.get(); }
    SideInteractivePresentationAnimationController *settingsMenuTransitionController() const
    {
        return m_settingsMenuTransitionController.get();
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void setPendingActionsButton();
    void setAppsButton();
    void setSettingsButton();
    void setNavigationItemTitle();
    void resetNavTitleLabel(const QString &text);
    void applicationDidChange();
    // Whether the applications button shows its glyph (and a pan may open the panel).
    bool appsButtonIsShown() const;

    void openAppsMenu();
    void openSettingsMenu();
    void settingsContainerViewControllerDidSelectAction(int rawValue);
    // ParametersFormDelegate: a report's second parameters form, its call-back object the
    // report's identifier. Submit sends the report request under the wait screen; cancel closes
    // the form.
    void formViewController(ParametersFormViewController *form, const QList<ParameterViewModel::Ref> &didFillResults,
                            const QVariant &callBackObject) override;
    void formViewControllerDidCancel(ParametersFormViewController *form) override;
    // SettingsDelegate
    void settingsContainerViewControllerDidSelectAction(SettingsContainerViewController *panel, int rawValue) override;
    void launchPerformance();
    void launcFeedBack();
    void launchActionsResubmit();
    void openActionsLog();
    void launchActionsHistory();
    void launcPrivacyPolicy();
    void showPrivacyPolicy();
    static QString privacyPolicyAddress();
    void logout();
    void callSegueForOfflineWithReportID(const QString &reportID);

    void updateApplicationShourtCutItems();

    // --- Routing of pushes and shortcuts ---
    // A push from the push handler (its "Push" notification).
    void didRecviePushNotification(const PushObject &push);
    // A shortcut's user information from the quick-actions manager.
    void quickActionRemoteNote(const QVariantMap &userInfo);
    void handlePush(const QString &reportID, const QString &appID);
    void switchToAppID(const QString &appID);
    // The topmost screen presented over the root of the main screen's window.
    kit::ViewController *findTopViewController() const;
    // Takes every presented screen away (without animation), pops a pushed report screen
    // (animated), then runs `completion`.
    void dismissAllControllers(std::function<void()> completion);
    // A pushed report was handed to the opening before the first appearance.
    bool pushReportOpenedDuringLoad() const { return m_pushReportOpenedDuringLoad; }

    // Presents now, or once the screen is on screen and no transition runs, so nothing asked for
    // while it loads or appears is lost.
    void presentWhenSettled(const kit::Ref<kit::ViewController> &controller, bool animated);

    // AppsMenuViewControllerDelegate
    bool respondsToAppMenuDidChangeApplication() const override { return true; }
    void appMenuDidChangeApplication(AppsMenuViewController *menu) override;

    // ZLMainDelegate
    bool respondsToDidSelectReport() const override { return true; }
    void didSelectReport(const platform::store::Ref<ZLReport> &report) override;
    bool respondsToRefershAppsList() const override { return true; }
    void refershAppsList(std::function<void()> completion) override;
    bool respondsToCallSegueWithReportID() const override { return true; }
    void callSegueWithReportID(const QString &reportID) override;
    bool respondsToRefreshMenues() const override { return true; }
    void refreshMenues() override;

    // SideInteractiveControllerPresentingDelegate
    void sideInteractivePresentationAnimationControllerDidStartInteraction(
        SideInteractivePresentationAnimationController *controller) override;

protected:
    void loadView() override;

private:
    std::shared_ptr<MainScreenViewController> self();
    void presentSettingsPanel(const std::shared_ptr<SideInteractivePresentationAnimationController> &interaction);
    void presentApplicationsPanel(const std::shared_ptr<SideInteractivePresentationAnimationController> &interaction);
    void hideAppsButton();
    bool reportsMenuIsRefreshing() const;
    void presentPending();
    void notWiredIn(const char *what) const;

    std::shared_ptr<MainReportsMenuViewController> m_reportsMenuViewController;
    bool m_isFirslLoad = false;
    bool m_handlesPush = false;
    // Set when a push opened its report while the screen loaded: the first appearance's default
    // report would cancel that opening's requests, so it is not opened then.
    bool m_pushReportOpenedDuringLoad = false;
    bool m_hasAppeared = false;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    std::shared_ptr<kit::BarButtonItem> m_appsMenuBarButton;
    std::shared_ptr<kit::BarButtonItem> m_settingsBarButtonItem;
    std::shared_ptr<kit::BarButtonItem> m_pendingActionsBarButton;
    std::shared_ptr<SideInteractivePresentationAnimationController> m_appsMenuTransitionController;
    std::shared_ptr<SideInteractivePresentationAnimationController> m_settingsMenuTransitionController;
    std::vector<std::pair<kit::Ref<kit::ViewController>, bool>> m_pendingPresentations;
    bool m_onScreen = false;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
