/*
 * Runs the main screen: it embeds the reports menu, fills the navigation bar, and routes report
 * taps, pushes, shortcuts, side panels and settings choices to the screens that answer them.
 * loadView builds the menu, viewDidLoad registers observers and edge gestures, and the appearance
 * callbacks read the store again and open what is due. Flags for the first load, a handled push
 * and being on screen are shared between these steps, so their order matters. Closures that come
 * back to the screen later hold it weakly and do nothing once it is gone.
 */
#include "shell/MainScreenViewController.h"

#include "parameters/form/screen/ParametersFormViewController.h"

#include "browser/ZLWebBrowserViewController.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationsContainerViewController.h"
#include "shell/MainReportsMenuViewController.h"
#include "shell/PushNotifHandler.h"
#include "shell/ShellServices.h"
#include "shell/ZLAnalyticsManager.h"
#include "shell/PushObject.h"
#include "shell/ZLQuickActionsManager.h"
#include "server/ServerManager.h"
#include "actions/ZLActionsDispatchCenter.h"
#include "actions/log/ActivityLogRegistration.h"
#include "ui/ZLActivityIndicatorViewController.h"
#include "ui/ZLAlertBaseViewController.h"

#include "Model/CoreData/ZLActionDispatch.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLPerformanceBatch.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLCrashContext.h"
#include "Model/ZLFormats.h"
#include "Model/ZLLocationHandler.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>
#include <QResizeEvent>

using platform::store::Ref;

namespace {

// The function-local static is built on first use. It is weak, so it does not keep the screen
// alive, and it is returned by reference so that viewDidLoad can assign to it.
std::weak_ptr<MainScreenViewController> &currentMainScreen()
{
    static std::weak_ptr<MainScreenViewController> screen;
    return screen;
}

// The frame's root view keeps the embedded reports menu at its own size.
class MainScreenView : public QWidget
{
public:
    using QWidget::QWidget;
    QPointer<QWidget> content;

protected:
    // Gives the menu's view the full rectangle on each resize; the pointer is null until loadView
    // has set it.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (content)
            content->setGeometry(rect());
    }
};

// Builds the parentless square button that both glyph items of the bar use. The insets shift the
// glyph inside the fixed 35 by 35 frame, so each caller can move it towards its own edge.
QPushButton *glyphButton(const QString &glyph, const QString &identifier, const QMargins &titleInsets)
{
    SkinManager &skin = SkinManager::defaultManager();
    auto *button = new kit::Button(glyph);
    button->setFixedSize(35, 35);
    // The palette is a copy, so the new colour takes effect only once it is set back on the
    // button.
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, skin.colors().navigationBarButtonColor());
    button->setPalette(palette);
    button->setTitleEdgeInsets(titleInsets);
    // 35 points of glyph in a 35-point button: the glyph fills the button as on the device.
    if (const std::optional<QFont> font = SkinFonts::fontWithName(ZLSymbolsFont::kFontName, 35))
        button->setFont(*font);
    kit::view::setAccessibilityIdentifier(button, identifier);
    return button;
}

} // namespace

// The bar items exist from construction on, so loadView can put them in the bar and later code can
// fill them without a null test. The plain widgets are placeholders, and the apps item counts as
// hidden while it holds one.
MainScreenViewController::MainScreenViewController()
{
    m_appsMenuBarButton = kit::BarButtonItem::withCustomView(new QWidget());
    m_settingsBarButtonItem = kit::BarButtonItem::withCustomView(new QWidget());
    m_pendingActionsBarButton = kit::BarButtonItem::withTitle(QString());
}

// Both registries identify this screen by m_observerToken. The token is used rather than a shared
// pointer to the screen, which can no longer be obtained during destruction.
MainScreenViewController::~MainScreenViewController()
{
    ZLQuickActionsManager::defaultManager().unRegisterObserver(m_observerToken.get());
    PushNotifHandler::defaultHandler().removePushObserver(m_observerToken.get());
}

// Null until a screen has run viewDidLoad, and null again once that screen is destroyed.
std::shared_ptr<MainScreenViewController> MainScreenViewController::current()
{
    return currentMainScreen().lock();
}

// Created on the first request and then reused. If the storyboard yields none, nothing is kept and
// the next call tries again. The cancel closure captures nothing, so it does not depend on this
// screen's lifetime.
kit::Ref<ZLActivityIndicatorViewController> MainScreenViewController::indicationViewController()
{
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController)
            m_indicationViewController->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
    }
    return m_indicationViewController;
}

// Needs a shared_ptr that already owns the screen, so it must not be called from the constructor
// or the destructor.
std::shared_ptr<MainScreenViewController> MainScreenViewController::self()
{
    return std::static_pointer_cast<MainScreenViewController>(shared_from_this());
}

void MainScreenViewController::notWiredIn(const char *what) const
{
    ZLOG_WARNING(QStringLiteral("%1 is not wired in yet").arg(QLatin1String(what)));
}

void MainScreenViewController::loadView()
{
    auto *root = new MainScreenView();
    setView(root);
    // The embedding of the reports menu ("ReportMainMenu"): the menu hands its taps and pulls
    // to this screen.
    m_reportsMenuViewController = std::make_shared<MainReportsMenuViewController>();
    // The pointer shares the screen's ownership count but points at its ZLMainDelegate part. The
    // menu stores it weakly, so parent and child do not keep each other alive.
    m_reportsMenuViewController->setMainDelegate(std::shared_ptr<ZLMainDelegate>(shared_from_this(), static_cast<ZLMainDelegate *>(this)));
    // The child is added before its view enters the tree and is told of its parent afterwards, the
    // order UIKit prescribes for container controllers. Asking for the child's view is what loads
    // it.
    addChildViewController(m_reportsMenuViewController);
    root->content = m_reportsMenuViewController->view();
    kit::view::addSubview(root, m_reportsMenuViewController->view());
    m_reportsMenuViewController->didMoveToParentViewController(this);
    navigationItem().setLeftBarButtonItem(m_appsMenuBarButton);
    navigationItem().setRightBarButtonItems({m_settingsBarButtonItem, m_pendingActionsBarButton});
}

void MainScreenViewController::viewDidLoad()
{
    const std::weak_ptr<MainScreenViewController> weak = self();
    // Set before the observers are registered, because a waiting push can be delivered inside
    // those calls and current() should already find this screen.
    currentMainScreen() = weak;
    // From here on pushes and shortcuts reach this screen; one that launched the app arrives
    // during these calls.
    PushNotifHandler &push = PushNotifHandler::defaultHandler();
    push.registerUserForPushNotifications();
    push.addPushObserver(m_observerToken, [weak](const PushObject &object) {
        if (const auto screen = weak.lock())
            screen->didRecviePushNotification(object);
    });
    ZLQuickActionsManager::defaultManager().registerObserver(m_observerToken, [weak](const QVariantMap &info) {
        if (const auto screen = weak.lock())
            screen->quickActionRemoteNote(info);
    });
    updateApplicationShourtCutItems();
    m_pendingActionsBarButton->setAccessibilityIdentifier(QStringLiteral("pendingActionsButton"));
    m_pendingActionsBarButton->setAction([weak](kit::BarButtonItem &) {
        if (const auto screen = weak.lock())
            screen->openActionsLog();
    });
    setPendingActionsButton();
    setAppsButton();
    setSettingsButton();
    // The sample account is a visit, not a sign-in the next launch should remember.
    const Ref<ZLUser> login = ZLCoreData::currentLogin();
    const QString userName = login ? login->userName() : QString();
    // A login without a name is remembered too, since the empty test comes first; just an exact
    // match with the sample account's name leaves the flag as it was.
    if (userName.isEmpty() || userName != ServerManager::sampleAccountUserName())
        platform::UserDefaults::standard().setValue(LoggedInKey, true);
    navigationItem().setBackBarButtonItem(kit::BarButtonItem::withTitle(QString()));
    setNavigationItemTitle();
    kit::view::setBackgroundColor(view(), SkinManager::defaultManager().colors().navigationBarBackgroundColor());
    // viewWillAppear reads this flag to skip a second reading of the store, and viewDidAppear uses
    // it to run the opening steps once.
    m_isFirslLoad = true;
    ZLLocationHandler::defaultHandler();

    // One delegate serves both edges. The start callback tells them apart by comparing the
    // controller it is given with the two members set here.
    const std::shared_ptr<SideInteractiveControllerPresentingDelegate> presenting(self(), this);
    m_appsMenuTransitionController = ApplicationsContainerViewController::presentationInteractionController();
    m_appsMenuTransitionController->registerEdgeGestureToViewController(this, kit::RectEdgeLeft);
    m_appsMenuTransitionController->setPresentingDelegate(presenting);
    m_settingsMenuTransitionController = std::make_shared<SideInteractivePresentationAnimationController>();
    m_settingsMenuTransitionController->registerEdgeGestureToViewController(this, kit::RectEdgeRight);
    m_settingsMenuTransitionController->setPresentingDelegate(presenting);
}

void MainScreenViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    setPendingActionsButton();
    const bool nothingOver = !presentedViewController();
    // The store is not read again on the first load, when the menu has just read it, nor right
    // after handlePush, nor while another screen is presented over this one.
    if (!m_isFirslLoad && !m_handlesPush && nothingOver) {
        if (const auto main = ZLCoreData::mainContext()) {
            // The reset drops what the main context holds: a change not saved yet is saved
            // first, so coming back here never loses it. A failed save is said, and the reset
            // still goes on, since the menu must read the store as it is.
            if (main->hasChanges()) {
                platform::Error error;
                if (!main->save(&error))
                    ZLOG_ERROR(QStringLiteral("The changes not saved yet could not be saved before the main screen read the store again: %1")
                                   .arg(error.localizedDescription()));
            }
            // The menu still holds references to objects the context has just dropped, so the
            // refresh below belongs directly after the reset. Do not put work that uses the menu's
            // sections between the two.
            main->reset();
        }
        if (m_reportsMenuViewController)
            m_reportsMenuViewController->refreshDataAndReloadWithSearchTerm(QString(), false);
    }
    // Cleared on each appearance, so one push holds back at most one reading.
    m_handlesPush = false;
    ZLCrashContext::setScreen(ScreenName);
}

void MainScreenViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // The system's back swipe starts at the same left edge as the apps menu gesture, so it is
    // switched off here to leave the edge to the panel.
    if (kit::NavigationController *navigation = navigationController())
        if (kit::GestureRecognizer *pop = navigation->interactivePopGestureRecognizer())
            pop->setEnabled(false);
    // handlePush reads this to tell a push during the load from a later one, so it stays true from
    // the first appearance on.
    m_hasAppeared = true;
    if (m_isFirslLoad) {
        m_isFirslLoad = false;
        // A waiting shortcut is handled before the default report, because switchToAppID stores
        // the new selection at once and currentApplication below then returns the chosen
        // application.
        if (const std::optional<QString> appID = ZLQuickActionsManager::defaultManager().pendingAppID())
            switchToAppID(*appID);
        // A pushed report opened during the load goes first: the default report's opening would
        // cancel its requests.
        if (!std::exchange(m_pushReportOpenedDuringLoad, false))
            if (const Ref<ZLApplication> application = ZLCoreData::currentApplication())
                if (const Ref<ZLReport> report = application->selectedReport())
                    didSelectReport(report);
    }
    // The reports menu shows whatever the failed save kept; it is logged, and the next report
    // opened clears the stack again.
    (void)ZLCoreData::deleteAllBackStackItems();
    if (m_appsMenuTransitionController)
        m_appsMenuTransitionController->sideGestureEnabled(true);
    if (m_settingsMenuTransitionController)
        m_settingsMenuTransitionController->sideGestureEnabled(true);
    // Must be set before presentPending, which returns without doing anything while the screen is
    // not on show.
    m_onScreen = true;
    presentPending();
}

// The edge gestures are switched off while another screen covers this one, so a swipe there cannot
// pull in a panel; viewDidAppear switches them on again.
void MainScreenViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    m_onScreen = false;
    if (m_appsMenuTransitionController)
        m_appsMenuTransitionController->sideGestureEnabled(false);
    if (m_settingsMenuTransitionController)
        m_settingsMenuTransitionController->sideGestureEnabled(false);
}

// Presents at once if the screen is on show and free; otherwise the controller joins a queue.
// Asked for twice while hidden, it keeps both controllers in order, and viewDidAppear starts with
// the first. A null controller is dropped here, so the queue holds no empty entries.
void MainScreenViewController::presentWhenSettled(const kit::Ref<kit::ViewController> &controller, bool animated)
{
    if (!controller)
        return;
    if (!m_onScreen || isBeingPresented() || presentedViewController()) {
        m_pendingPresentations.emplace_back(controller, animated);
        return;
    }
    present(controller, animated, [weak = std::weak_ptr<MainScreenViewController>(self())] {
        if (const auto screen = weak.lock())
            screen->presentPending();
    });
}

void MainScreenViewController::presentPending()
{
    if (m_pendingPresentations.empty() || !m_onScreen || presentedViewController())
        return;
    // The entry is copied out before it is erased, as erasing destroys it. If the screen turns out
    // to be still in its own presentation, presentWhenSettled puts the controller back, at the end
    // of the queue.
    auto [controller, animated] = m_pendingPresentations.front();
    m_pendingPresentations.erase(m_pendingPresentations.begin());
    presentWhenSettled(controller, animated);
}

// Run on load and before each appearance, so the bulb follows the list of waiting actions. With
// none waiting, the item stays in the bar but loses its image and is disabled, so it takes no
// taps.
void MainScreenViewController::setPendingActionsButton()
{
    const bool waits = !ZLActionsDispatchCenter::defaultCenter().dispatchPendingActions().isEmpty();
    m_pendingActionsBarButton->setImageInsets(QMargins(0, 0, -35, 0));
    if (waits) {
        m_pendingActionsBarButton->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("pending_action_bulb")),
                                                                  SkinManager::defaultManager().colors().navigationBarButtonColor()));
        m_pendingActionsBarButton->setEnabled(true);
    } else {
        m_pendingActionsBarButton->setImage(QImage());
        m_pendingActionsBarButton->setEnabled(false);
    }
}

// Whether the button is shown is not kept in a flag but read from the type of the custom view: a
// QPushButton means shown, the plain widget from hideAppsButton means hidden.
bool MainScreenViewController::appsButtonIsShown() const
{
    return m_appsMenuBarButton && qobject_cast<QPushButton *>(m_appsMenuBarButton->customView());
}

void MainScreenViewController::hideAppsButton()
{
    m_appsMenuBarButton->setCustomView(new QWidget());
}

// The button appears with two or more applications, or with a described current one. A single
// application without a description hides it, the same one with a description shows it, and having
// no user counts as 0 applications. The edge swipe applies the same rule in
// sideInteractivePresentationAnimationControllerDidStartInteraction, so change both together.
void MainScreenViewController::setAppsButton()
{
    const Ref<ZLUser> user = ZLCoreData::currentUser();
    const Ref<ZLApplication> current = ZLCoreData::currentApplication();
    const int applications = user ? int(user->applicationsArray().size()) : 0;
    if (applications < 2 && (!current || current->appDescription().isEmpty())) {
        hideAppsButton();
        return;
    }
    QPushButton *button = glyphButton(SkinManager::defaultManager().fonts().ZLSymbols().appsEmpty(),
                                      QStringLiteral("appsMenuButton"), QMargins(-20, 0, 0, 0));
    const std::weak_ptr<MainScreenViewController> weak = self();
    // The button is also the connection's context object, so the connection ends with the button
    // when a later call replaces it.
    QObject::connect(button, &QPushButton::clicked, button, [weak] {
        if (const auto screen = weak.lock())
            screen->openAppsMenu();
    });
    m_appsMenuBarButton->setCustomView(button);
}

// Unlike the apps button, this one depends on no condition, so it is set once during loading and
// stays.
void MainScreenViewController::setSettingsButton()
{
    QPushButton *button = glyphButton(SkinManager::defaultManager().fonts().ZLSymbols().settings(),
                                      QStringLiteral("settingsButton"), QMargins(11, 0, -11, 0));
    const std::weak_ptr<MainScreenViewController> weak = self();
    QObject::connect(button, &QPushButton::clicked, button, [weak] {
        if (const auto screen = weak.lock())
            screen->openSettingsMenu();
    });
    m_settingsBarButtonItem->setCustomView(button);
}

// Without a current application the title is empty. The name is also logged on each call, so an
// extra call adds an extra analytics entry.
void MainScreenViewController::setNavigationItemTitle()
{
    const Ref<ZLApplication> application = ZLCoreData::currentApplication();
    const QString name = application ? application->name() : QString();
    resetNavTitleLabel(name);
    ZLAnalyticsManager::defaultManager().logPlinthApp(name);
}

void MainScreenViewController::resetNavTitleLabel(const QString &text)
{
    setTitle(text);
}

void MainScreenViewController::refreshMenues()
{
    applicationDidChange();
}

// The menu and the title both read the current application from the store, so the new selection
// has to be stored before this is called.
void MainScreenViewController::applicationDidChange()
{
    if (m_reportsMenuViewController)
        m_reportsMenuViewController->refreshDataAndReloadWithSearchTerm(QString(), false);
    setNavigationItemTitle();
}

void MainScreenViewController::appMenuDidChangeApplication(AppsMenuViewController *)
{
    // The menu and title change while the panel still covers the screen, so the panel slides away
    // from content that is already right.
    applicationDidChange();
    if (kit::ViewController *panel = presentedViewController())
        panel->dismiss(true);
}

bool MainScreenViewController::reportsMenuIsRefreshing() const
{
    return m_reportsMenuViewController && m_reportsMenuViewController->isRefreshing();
}

// A null interaction, as from a tap on the button, gives a plain presentation; otherwise the
// panel's transition follows the finger. Delegate, style and interaction are set before present,
// which is when the transition begins.
void MainScreenViewController::presentApplicationsPanel(const std::shared_ptr<SideInteractivePresentationAnimationController> &interaction)
{
    auto panel = kit::Storyboard::storyboardWithName(ApplicationsContainerViewController::StoryboardName)
                     ->instantiate<ApplicationsContainerViewController>(ApplicationsContainerViewController::Identifier);
    if (!panel)
        return;
    panel->setDelegate(std::shared_ptr<AppsMenuViewControllerDelegate>(self(), static_cast<AppsMenuViewControllerDelegate *>(this)));
    panel->setModalPresentationStyle(kit::ModalPresentationStyle::Custom);
    if (interaction)
        panel->setInteractiveTransitionController(interaction);
    present(panel, true);
}

void MainScreenViewController::openAppsMenu()
{
    // The panel stays closed while the menu refreshes or is being pulled down; the edge swipe has
    // the same guard.
    if (reportsMenuIsRefreshing())
        return;
    presentApplicationsPanel(nullptr);
}

void MainScreenViewController::presentSettingsPanel(const std::shared_ptr<SideInteractivePresentationAnimationController> &interaction)
{
    // A new panel per opening; the settings screens register it.
    if (!kit::Storyboard::hasScene(SettingsStoryboardName, SettingsPanelIdentifier)) {
        notWiredIn("The settings panel");
        return;
    }
    auto panel = kit::Storyboard::storyboardWithName(SettingsStoryboardName)
                     ->instantiate<ZLAlertBaseViewController>(SettingsPanelIdentifier);
    // The panel is made from an identifier, so its type is checked at run time. Without
    // SettingsDelegateHolder it could not report a choice back, and it is not shown. The cast of a
    // null panel gives null, so the order of the tests does not matter.
    auto *holder = dynamic_cast<SettingsDelegateHolder *>(panel.get());
    if (!panel || !holder)
        return;
    holder->setDelegate(std::shared_ptr<SettingsDelegate>(self(), static_cast<SettingsDelegate *>(this)));
    if (interaction)
        panel->setInteractiveTransitionController(interaction);
    present(panel, true);
}

void MainScreenViewController::openSettingsMenu()
{
    presentSettingsPanel(nullptr);
}

void MainScreenViewController::settingsContainerViewControllerDidSelectAction(SettingsContainerViewController *, int rawValue)
{
    settingsContainerViewControllerDidSelectAction(rawValue);
}

void MainScreenViewController::sideInteractivePresentationAnimationControllerDidStartInteraction(
    SideInteractivePresentationAnimationController *controller)
{
    if (controller == m_appsMenuTransitionController.get()) {
        if (reportsMenuIsRefreshing())
            return;
        const Ref<ZLUser> user = ZLCoreData::currentUser();
        const Ref<ZLApplication> current = ZLCoreData::currentApplication();
        if ((user ? user->applicationsArray().size() : 0) < 2 && (!current || current->appDescription().isEmpty())) {
            // The swipe works even without the button, so the rule is tested again here. If it no
            // longer holds, the button is taken away as well, which corrects a bar set up when
            // there were more applications.
            hideAppsButton();
            return;
        }
        presentApplicationsPanel(m_appsMenuTransitionController);
    } else if (controller == m_settingsMenuTransitionController.get()) {
        if (!reportsMenuIsRefreshing())
            presentSettingsPanel(m_settingsMenuTransitionController);
    }
}

// Turns a choice in the settings panel into one of the launch methods. A raw value that matches no
// action is ignored and leaves the panel open.
void MainScreenViewController::settingsContainerViewControllerDidSelectAction(int rawValue)
{
    const std::optional<SettingsAction> action = settingsActionFromRawValue(rawValue);
    if (!action)
        return;
    const std::weak_ptr<MainScreenViewController> weak = self();
    // Kept as a closure because most choices present a screen of their own, and that has to wait
    // until the panel has gone. With no panel up it runs straight away. The action is copied in,
    // as the dismissal can finish after this method has returned.
    auto run = [weak, action] {
        const auto screen = weak.lock();
        if (!screen)
            return;
        switch (*action) {
        case SettingsAction::performance:
            screen->launchPerformance();
            break;
        case SettingsAction::feedback:
            screen->launcFeedBack();
            break;
        case SettingsAction::activityCenter:
            screen->launchActionsResubmit();
            break;
        case SettingsAction::logout:
            screen->logout();
            break;
        case SettingsAction::privacyPolicy:
            screen->launcPrivacyPolicy();
            break;
        }
    };
    if (kit::ViewController *panel = presentedViewController())
        panel->dismiss(true, run);
    else
        run();
}

void MainScreenViewController::launchPerformance()
{
    // Asking for the scene first turns a storyboard without this screen into a log line and no
    // presentation.
    if (!kit::Storyboard::hasScene(SettingsStoryboardName, PerformanceIdentifier)) {
        notWiredIn("The performance log");
        return;
    }
    const kit::Ref<kit::ViewController> viewer =
        kit::Storyboard::storyboardWithName(SettingsStoryboardName)->instantiateViewControllerWithIdentifier(PerformanceIdentifier);
    auto *mode = dynamic_cast<PerformanceViewerMode *>(viewer.get());
    if (!viewer || !mode)
        return;
    // Set before the viewer is wrapped and presented, so it is already in this mode when it
    // appears.
    mode->setIsPrimary(true);
    auto navigation = std::make_shared<kit::NavigationController>(viewer);
    navigation->navigationBar()->setTranslucent(false);
    present(navigation, true);
}

void MainScreenViewController::launcFeedBack()
{
    if (!kit::Storyboard::hasScene(SettingsStoryboardName, FeedbackIdentifier)) {
        notWiredIn("The feedback screen");
        return;
    }
    // Built like the performance log, but any view controller will do here, so no interface is
    // checked.
    const kit::Ref<kit::ViewController> form =
        kit::Storyboard::storyboardWithName(SettingsStoryboardName)->instantiateViewControllerWithIdentifier(FeedbackIdentifier);
    if (!form)
        return;
    auto navigation = std::make_shared<kit::NavigationController>(form);
    navigation->navigationBar()->setTranslucent(false);
    present(navigation, true);
}

void MainScreenViewController::launchActionsResubmit()
{
    // The log's deletions announce nothing: the bulb is set again when this screen shows again.
    if (const kit::Ref<kit::ViewController> center = makeActivityCenter())
        present(center, true);
}

void MainScreenViewController::openActionsLog()
{
    launchActionsResubmit();
}

void MainScreenViewController::launchActionsHistory()
{
    const QString board = QStringLiteral("Settings");
    if (!kit::Storyboard::hasScene(board, QStringLiteral("DIGridViewController"))) {
        notWiredIn("The activity log");
        return;
    }
    kit::Ref<kit::ViewController> history =
        kit::Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(QStringLiteral("DIGridViewController"));
    if (!history)
        return;
    auto navigation = std::make_shared<kit::NavigationController>(history);
    navigation->navigationBar()->setTranslucent(false);
    present(navigation, true);
}

// A screen that is still up is dismissed first and the policy opens in the completion. Coming from
// the settings panel, the dismissal has already happened and the page opens directly.
void MainScreenViewController::launcPrivacyPolicy()
{
    if (kit::ViewController *presented = presentedViewController()) {
        const std::weak_ptr<MainScreenViewController> weak = self();
        presented->dismiss(true, [weak] {
            if (const auto screen = weak.lock())
                screen->showPrivacyPolicy();
        });
        return;
    }
    showPrivacyPolicy();
}

QString MainScreenViewController::privacyPolicyAddress()
{
    const QString fromEnvironment = qEnvironmentVariable("ZENLARK_PRIVACY_POLICY_URL");
    // An environment variable that is set and not empty wins over the bundle's entry; unset and
    // empty count the same.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return platform::Bundle::main().objectForInfoDictionaryKey(PrivacyPolicyURLKey).toString();
}

void MainScreenViewController::showPrivacyPolicy()
{
    const kit::Ref<kit::ViewController> browser = ZLWebBrowserViewController::webViewControllerInitUrl(privacyPolicyAddress(), true);
    if (browser)
        present(browser, true);
}

void MainScreenViewController::logout()
{
    // The replies' records wait in batches; the user they belong to is leaving.
    ZLPerformanceBatch::savePendingPerformance();
    // Takes back what viewDidLoad stored. The pushes and shortcuts are withdrawn below for the
    // same reason: both carry application IDs that belong to the user who is leaving.
    platform::UserDefaults::standard().setValue(LoggedInKey, false);
    dismiss(true);
    PushNotifHandler::defaultHandler().unRegisterUserForPushNotifications();
    ZLQuickActionsManager::defaultManager().clearAllQuickActions();
}

void MainScreenViewController::callSegueWithReportID(const QString &reportID)
{
    kit::NavigationController *navigation = navigationController();
    const ShellServices &services = ShellServices::shared();
    // The report screen comes from a factory registered in ShellServices, which may be unset, so
    // it is tested before the call.
    if (!services.makeReportScreen) {
        notWiredIn("The report screen");
        return;
    }
    kit::Ref<kit::ViewController> screen =
        services.makeReportScreen(reportID, std::shared_ptr<ZLMainDelegate>(self(), static_cast<ZLMainDelegate *>(this)));
    if (!screen || !navigation)
        return;
    navigation->pushViewController(screen, true);
}

void MainScreenViewController::formViewController(ParametersFormViewController *form,
                                                 const QList<ParameterViewModel::Ref> &didFillResults,
                                                 const QVariant &callBackObject)
{
    ShellServices::shared().callSubmitParametersForm(form, didFillResults, callBackObject);
}

void MainScreenViewController::formViewControllerDidCancel(ParametersFormViewController *form)
{
    if (form)
        form->dismiss(true);
}

void MainScreenViewController::callSegueForOfflineWithReportID(const QString &reportID)
{
    callSegueWithReportID(reportID);
}

// Opening goes through the shared service rather than straight to callSegueWithReportID, so tiles,
// pushes and the default report of the first load take the same path.
void MainScreenViewController::didSelectReport(const Ref<ZLReport> &report)
{
    ShellServices::shared().callOpenReport(report, {});
}

void MainScreenViewController::refershAppsList(std::function<void()> completion)
{
    // The refresh rebuilds this screen's bar, menus and shortcuts itself.
    ShellServices::shared().callRefreshCatalogue([completion = std::move(completion)](bool) {
        if (completion)
            completion();
    });
}

void MainScreenViewController::updateApplicationShourtCutItems()
{
    ZLQuickActionsManager::defaultManager().updateShourtCutItems();
}

// With an alert, the route runs when the user chooses to open the report; without one it runs
// immediately. The IDs are copied into the closure because the push is only a reference and the
// choice may come much later.
void MainScreenViewController::didRecviePushNotification(const PushObject &push)
{
    const QString reportID = push.openReportID();
    const QString appID = push.applicationID();
    ZLOG(QStringLiteral("Push: report %1, application %2, alert %3").arg(reportID, appID).arg(push.showsAlert()));
    const std::weak_ptr<MainScreenViewController> weak = self();
    auto route = [weak, reportID, appID] {
        if (const auto screen = weak.lock())
            screen->dismissAllControllers([weak, reportID, appID] {
                // Locked a second time because closing the screens takes a while, and this one may
                // be gone by the end of it.
                if (const auto screen = weak.lock())
                    screen->handlePush(reportID, appID);
            });
    };
    if (!push.showsAlert()) {
        route();
        return;
    }
    kit::Ref<kit::AlertController> alert = push.alertControllerWithOpenReportHandler(route);
    if (!alert)
        return;
    // The alert goes on the topmost controller, since one that already presents something cannot
    // present another.
    kit::ViewController *top = findTopViewController();
    (top ? top : this)->present(alert, true);
}

void MainScreenViewController::quickActionRemoteNote(const QVariantMap &userInfo)
{
    const QVariant appID = userInfo.value(ZLQuickActionsManager::kQuickActionAppID);
    // A missing key gives an invalid QVariant, so information without an application ID changes
    // nothing.
    if (appID.isValid() && !appID.toString().isEmpty())
        switchToAppID(appID.toString());
}

void MainScreenViewController::handlePush(const QString &reportID, const QString &appID)
{
    // Set even when the push names no report, so the next viewWillAppear still leaves the context
    // and the menu as they are.
    m_handlesPush = true;
    if (reportID.isEmpty())
        return;
    const QString currentAppID = ZLCoreData::currentAppID();
    const Ref<ZLReport> report = ZLCoreData::reportWithID(reportID);
    // The application is switched before the report is known to exist, so a push for an absent
    // report still brings up its application. An unknown application or a failed selection ends
    // the handling, so the report is not opened under the wrong one.
    if (appID != currentAppID) {
        if (!ZLCoreData::applicationWithID(appID) || !ZLCoreData::setSelectedAppID(appID))
            return;
        if (m_reportsMenuViewController)
            m_reportsMenuViewController->refreshDataAndReloadWithSearchTerm(QString(), false);
        setNavigationItemTitle();
    }
    // A report the store does not hold has nothing to open.
    if (!report) {
        ZLOG(QStringLiteral("The pushed report %1 is not in the store").arg(reportID));
        return;
    }
    // Before the first appearance this tells viewDidAppear to leave out the default report; set
    // later, it would have no reader, as that step runs once.
    if (!m_hasAppeared)
        m_pushReportOpenedDuringLoad = true;
    didSelectReport(report);
}

// Does nothing for an unknown application, for the one already current, or if the selection cannot
// be stored. A shortcut to the current application therefore leaves open screens where they are.
void MainScreenViewController::switchToAppID(const QString &appID)
{
    if (!ZLCoreData::applicationWithID(appID))
        return;
    if (appID == ZLCoreData::currentAppID())
        return;
    if (!ZLCoreData::setSelectedAppID(appID))
        return;
    const std::weak_ptr<MainScreenViewController> weak = self();
    // The selection is already stored at this point, so whichever reading comes first, the one
    // here or that of viewWillAppear, finds the new application.
    dismissAllControllers([weak] {
        if (const auto screen = weak.lock()) {
            if (screen->m_reportsMenuViewController)
                screen->m_reportsMenuViewController->refreshDataAndReloadWithSearchTerm(QString(), false);
            screen->setNavigationItemTitle();
        }
    });
}

// Climbs to the root of the chain, then follows the presented controllers down to the last. If
// this screen sits in a navigation controller that presents a panel, the climb ends at the
// navigation controller and the panel is returned; with nothing presented, the navigation
// controller itself is.
kit::ViewController *MainScreenViewController::findTopViewController() const
{
    // The root of the chain: the outermost container, then whatever presented it.
    const kit::ViewController *root = this;
    for (;;) {
        if (const kit::ViewController *parent = root->parentViewController())
            root = parent;
        else if (const kit::ViewController *presenting = root->presentingViewController())
            root = presenting;
        else
            break;
    }
    // The climb uses const pointers because the method is const; callers present on or dismiss the
    // result, so it is handed back as modifiable.
    auto *top = const_cast<kit::ViewController *>(root);
    while (kit::ViewController *presented = top->presentedViewController())
        top = presented;
    return top;
}

// Closes one presented controller per round and calls itself until its own container is on top. If
// the navigation controller presents A and A presents B, the first round closes B, the second A,
// and the third pops pushed screens and runs the completion.
void MainScreenViewController::dismissAllControllers(std::function<void()> completion)
{
    kit::ViewController *top = findTopViewController();
    kit::NavigationController *container = navigationController();
    // Inside a navigation controller the chain of presentations ends at that container, not at
    // this screen, so the container is what the top is compared with.
    const kit::ViewController *own = container ? static_cast<kit::ViewController *>(container) : this;
    const std::weak_ptr<MainScreenViewController> weak = self();
    if (!top || top == own) {
        if (container && container->topViewController() != this) {
            container->popToRootViewControllerAnimated(true);
            // The pop is animated and takes no completion here, so the caller's step is delayed
            // instead, to keep it from presenting or pushing during the animation.
            platform::dispatch::Queue::main()->after(400, [completion = std::move(completion)] {
                if (completion)
                    completion();
            });
            return;
        }
        if (completion)
            completion();
        return;
    }
    // The completion is moved from round to round, so it runs once, at the end; the lambda is
    // mutable because moving out of a capture changes it. If the screen is destroyed in between,
    // the chain stops and the completion is dropped.
    top->dismiss(false, [weak, completion = std::move(completion)]() mutable {
        if (const auto screen = weak.lock())
            screen->dismissAllControllers(std::move(completion));
    });
}
