// The login screen's life: what it builds when loaded, what it refills or wipes before each
// appearance, the decision to sign in by itself, the blocked state after a fatal store error,
// and how it follows managed configuration.

#include "login/LoginViewController.h"

#include "login/LoginRootView_p.h"
#include "ui/InfiniteImageView.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLCrashContext.h"
#include "Model/ZLFormats.h"
#include "config/ZLCredentialHelper.h"
#include "config/ZLKeptPassword.h"
#include "config/ZLMDMManager.h"
#include "config/ZLTouchIDManager.h"
#include "server/ServerManager.h"
#include "templates/base/ZLMapImageFactory.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Application.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kWillEnterForegroundNotification = QStringLiteral("UIApplicationWillEnterForegroundNotification");
// One value for every place that starts the background's scroll, so that a restart on appearance,
// rotation or return to the foreground runs at the same pace.
constexpr double kBackgroundScrollDuration = 40.0;

// Built on first use, so it can be set early in the program's start without depending on the order
// in which globals are initialised. Until then its functions are empty, which is why the callers
// test each one before calling it.
LoginViewController::PasswordManagerBridge &passwordManagerBridge()
{
    static LoginViewController::PasswordManagerBridge bridge;
    return bridge;
}

bool &signsInWithSampleAccountAtStart()
{
    static bool signsIn = false;
    return signsIn;
}

QVariant bundleValue(const QString &key)
{
    return platform::Bundle::main().objectForInfoDictionaryKey(key);
}

// A bundle flag that is present: its Boolean; absent: nothing.
std::optional<bool> bundleFlag(const QString &key)
{
    // The three outcomes matter to callers. A comparison with false holds only for a key that is
    // present and off, one with true only for a key that is present and on. So a missing
    // ZLShowsSample keeps the sample button, while a missing ZLShowsPowerBy hides its picture.
    const QVariant value = bundleValue(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toBool();
}

QString bundleText(const QString &key)
{
    const QVariant value = bundleValue(key);
    // A value of another type, such as a number, counts as no text and is not converted. For
    // ZLLoginTitle that means the layout without a title.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The text field delegate's begin and end of editing, from the fields' focus.
class LoginFieldFocusFilter : public QObject
{
public:
    // The field is the filter's parent, so the filter goes when the field does and the plain
    // pointer needs no check. The screen is held weakly, since the screen's view owns the field
    // and a strong reference would keep the screen alive through it.
    LoginFieldFocusFilter(QLineEdit *field, std::weak_ptr<LoginViewController> screen)
        : QObject(field), m_field(field), m_screen(std::move(screen))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            if (const auto screen = m_screen.lock()) {
                if (event->type() == QEvent::FocusIn)
                    screen->textFieldDidBeginEditing(m_field);
                else
                    screen->textFieldDidEndEditing(m_field);
            }
        // The event is only observed. Returning true would swallow it, and the field would miss
        // its own change of focus.
        return false;
    }

private:
    QLineEdit *m_field;
    std::weak_ptr<LoginViewController> m_screen;
};

} // namespace

// A scene in the storyboard comes first; if the scene, the board or the instance is missing, the
// screen is made in code. That path uses a shared pointer because self() depends on shared
// ownership.
kit::Ref<LoginViewController> LoginViewController::create()
{
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        if (kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName))
            if (auto screen = board->instantiate<LoginViewController>(Identifier))
                return screen;
    return std::make_shared<LoginViewController>();
}

// The button follows the bridge only when reloadVaultlinkButton runs, on loading and on each
// return to the foreground. A bridge set after loading therefore shows on the button at the next
// return.
void LoginViewController::setPasswordManagerBridge(PasswordManagerBridge bridge)
{
    passwordManagerBridge() = std::move(bridge);
}

const LoginViewController::PasswordManagerBridge &LoginViewController::passwordManager()
{
    return passwordManagerBridge();
}

// The wish is read in viewDidAppear and cleared there, so it serves one appearance. It waits while
// the screen is blocked or an automatic sign-in takes that appearance.
void LoginViewController::setSignsInWithSampleAccountAtStart(bool signsIn)
{
    signsInWithSampleAccountAtStart() = signsIn;
}

LoginViewController::LoginViewController() = default;

LoginViewController::~LoginViewController()
{
    // The observer is removed by the token it was added with. The view is asked for only if
    // loaded, so that destruction does not build a view just to unregister it.
    platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    if (QWidget *root = viewIfLoaded())
        ZLMDMManager::defaultManager().unRegisterForConfigUpdates(root);
}

// This needs a shared pointer that already owns the screen. In the constructor or the destructor
// there is none, and shared_from_this would throw, so the callbacks are set up in viewDidLoad and
// later.
std::shared_ptr<LoginViewController> LoginViewController::self()
{
    return std::static_pointer_cast<LoginViewController>(shared_from_this());
}

bool LoginViewController::rememberMeIsOn()
{
    return PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey).toBool();
}

bool LoginViewController::gatewayMode() const
{
    // The server client's rule: the screen's gateway branches (the last gateway user, the
    // automatic sign-in with the stored token, the offline entry) follow what the requests carry.
    return ServerManager::defaultManager().useGateway();
}

// Some steps depend on earlier ones: the constraints' constants are adjusted from m_baseHeight,
// and the version text needs the suffix. The blocked check sits in the middle on purpose: what
// comes before it runs on a blocked screen as well, what comes after it does not.
void LoginViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The blurred map of the fixed area, as wide as the screen's longer side, built off the
    // main thread and kept for the process.
    const QSize screenSize = kit::Screen::main().bounds().size();
    // The longer side makes one picture wide enough for both orientations: a screen of 390 by 844
    // asks for 844.
    ZLMapImageFactory::createBluredMapImageWidth(std::max(screenSize.width(), screenSize.height()));
    // Nothing is shown yet to tell: a failed save is logged, and the next start tries again.
    if (!ZLCoreData::isOrganization())
        (void)ZLCoreData::createDefaultOrganization();

    // The callbacks below hold the screen weakly and lock it for each call. A strong reference in
    // a manager's list or a button's connection would keep the screen alive after it is dismissed.
    const std::weak_ptr<LoginViewController> weak = self();
    // Registered under the view, the same key the destructor uses to unregister.
    ZLMDMManager::defaultManager().registerForConfigUpdates(view(), [weak](const platform::Notification &) {
        if (const auto screen = weak.lock())
            screen->mdmConfigsDidChange();
    });
    reloadVaultlinkButton();
    m_suffixText = QStringLiteral("%1 D").arg(bundleText(QStringLiteral("ZLVersionSuffix")));
    // The form's resting distance, 44 from the root view's constructor. The steps below adjust it
    // and write it back: 14 without the sample button, 104 without a logo picture, 74 without
    // both.
    m_baseHeight = constraint(Constraints::topViewConstraints2)->constant();

    if (bundleFlag(QStringLiteral("ZLShowsSample")) == false) {
        // The button is removed for good, not hidden, so each later use in this method tests the
        // pointer first.
        if (m_loginSampleAccountButton)
            delete m_loginSampleAccountButton.data();
        m_baseHeight -= 30;
        constraint(Constraints::topViewConstraints2)->setConstant(m_baseHeight);
        layoutNow();
    }
    if (bundleFlag(QStringLiteral("ZLShowsServer")) == false && m_serverButton)
        m_serverButton->hide();

    // A missing key keeps the logo that loadView set. A key that names no available picture is the
    // way to ask for a screen without a logo, and takes the second branch.
    if (bundleValue(QStringLiteral("ZLLoginLogo")).isValid()) {
        const QImage logo = ZLFormats::imageNamed(bundleText(QStringLiteral("ZLLoginLogo")));
        if (!logo.isNull()) {
            m_loginLogoImageView->setImage(logo);
        } else {
            m_loginLogoImageView->setImage({});
            const QSize screen = kit::Screen::main().bounds().size();
            const double longer = std::max(screen.width(), screen.height());
            // Half of the longer side less the form's width: the left edge that centres a form of
            // full width in landscape. The layout ignores the value in portrait.
            constraint(Constraints::landscapeLeftViewConstraint)->setConstant((longer - LoginRootView::formWidth) / 2.0);
            // Together these constants lower the form by 66 points: 60 here, 12 less above the
            // title and 18 more below it. A title picture in the logo's place adds its own height.
            m_baseHeight += 60;
            constraint(Constraints::topViewConstraints2)->setConstant(m_baseHeight);
            constraint(Constraints::loginLogoTitleTop)->setConstant(0);
            constraint(Constraints::loginLogoTitleBottom)->setConstant(30);
        }
    }
    const QString title = bundleText(QStringLiteral("ZLLoginTitle"));
    if (!title.isEmpty()) {
        m_loginLogoTitleImageView->setImage(ZLFormats::imageNamed(title));
        // The title is given height only when it stands in for a missing logo. Next to a logo
        // picture the constant stays as it is, 0 from the root view's constructor.
        if (m_loginLogoImageView->image().isNull())
            constraint(Constraints::logoTitleHeight)->setConstant(60);
    } else {
        m_loginLogoTitleImageView->setImage({});
        // Without a title the logo starts lower, at 120 instead of 60 in a compact width and at 90
        // instead of 70 in a regular one. What is placed from the logo moves down by the same 60
        // or 20 points.
        constraint(Constraints::logoImagesCompactTop)->setConstant(120);
        constraint(Constraints::logoImagesRegulerTop)->setConstant(90);
    }
    const QVariant animations = bundleValue(QStringLiteral("ZLLoginLogoAnimations"));
    // Only a list replaces the frame names; with a missing key or a value of another type they
    // stay as they were.
    if (animations.typeId() == QMetaType::QVariantList) {
        m_logoAnimationFrameNames.clear();
        for (const QVariant &name : animations.toList())
            m_logoAnimationFrameNames.append(name.toString());
    }
    if (const QVariant duration = bundleValue(QStringLiteral("ZLLogoAnimationDuration")); duration.isValid())
        m_loginLogoImageView->setAnimationDuration(duration.toDouble());

    platform::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(m_observerToken), kWillEnterForegroundNotification, [weak](const platform::Notification &) {
            if (const auto screen = weak.lock())
                screen->applicationWillEnterForeground();
        });

    // The early return leaves the buttons and fields unconnected, so nothing on a blocked screen
    // can start a sign-in. The appearance methods test m_blocked for the same reason: they would
    // otherwise refill the form, wipe data or sign in. The label shows the version in the form's
    // place.
    if (StoreStack::shared().showBlockScreen()) {
        m_blocked = true;
        m_loggingLabel->setText(QStringLiteral("Version\n%1").arg(bundleText(QStringLiteral("CFBundleShortVersionString"))));
        m_loggingLabel->show();
        kit::view::setAlpha(m_loggingLabel, 1);
        hideInteractionViews();
        return;
    }

    // A stored token keeps the server address in use; the reset happens only when there is none.
    if (ZLCredentialHelper::tagAccessToken().isEmpty())
        ServerManager::resetProdUrl();
    m_didLoggedIn = false;

    // Signing in by itself: the remembered user who stayed signed in, or the gateway user.
    const bool remembered = rememberMeIsOn();
    const bool loggedIn = platform::UserDefaults::standard().boolean(LoggedInKey);
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    // The user is tested before its name is read, because there may be no current login. The
    // sample account is left out, so it does not sign in by itself under this rule even when it
    // was the last user.
    const bool rule1 = remembered && user && user->userName() != ServerManager::sampleAccountUserName() && loggedIn;
    const bool rule2 = gatewayMode() && loggedIn;
    if (rule1 || rule2) {
        // Here the attempt is only noted and the form made transparent, so that it does not flash
        // up; viewDidAppear starts it. By then viewWillAppear has refilled the fields.
        m_isAutoLogin = true;
        kit::view::setAlpha(m_loginUserInteractionView, 0);
        if (m_loginSampleAccountButton)
            kit::view::setAlpha(m_loginSampleAccountButton, 0);
        kit::view::setAlpha(m_loggingLabel, 1);
        m_loggingLabel->show();
    }

    // The button is also the context object, so the connection ends with it. The weak reference
    // covers the other case, a click that arrives when the screen is gone.
    QObject::connect(m_loginSubmitButton, &QPushButton::clicked, m_loginSubmitButton, [weak] {
        if (const auto screen = weak.lock())
            screen->submitButtonPressed();
    });
    if (m_loginSampleAccountButton)
        QObject::connect(m_loginSampleAccountButton, &QPushButton::clicked, m_loginSampleAccountButton, [weak] {
            if (const auto screen = weak.lock())
                screen->loghinUsingSampleAccount();
        });
    for (QPushButton *dismiss : {m_loginDismissButton.data(), m_loginUIDismissButton.data()})
        QObject::connect(dismiss, &QPushButton::clicked, dismiss, [weak] {
            if (const auto screen = weak.lock())
                screen->dismissKeyboardButtonAction();
        });
    QObject::connect(m_serverButton, &QPushButton::clicked, m_serverButton, [weak] {
        if (const auto screen = weak.lock())
            screen->launchChangeServer();
    });
    QObject::connect(m_resetPasswordButton, &QPushButton::clicked, m_resetPasswordButton, [weak] {
        if (const auto screen = weak.lock())
            screen->launcResetPassword();
    });
    QObject::connect(m_vaultlinkButton, &QPushButton::clicked, m_vaultlinkButton, [weak] {
        if (const auto screen = weak.lock())
            screen->findLoginFromVaultlink(screen->m_vaultlinkButton);
    });
    for (QLineEdit *field : {m_loginUserTextField.data(), m_loginPasswordTextField.data()}) {
        QObject::connect(field, &QLineEdit::returnPressed, field, [weak, field] {
            if (const auto screen = weak.lock())
                screen->textFieldShouldReturn(field);
        });
        // One filter per field, owned by that field, so nothing has to remove or delete it.
        field->installEventFilter(new LoginFieldFocusFilter(field, weak));
    }

    m_loginDetailsDict = QVariantMap();
    m_originalVersionLabelText =
        QStringLiteral("Version %1 %2").arg(bundleText(QStringLiteral("CFBundleShortVersionString")), m_suffixText);
    m_loginVersionLabel->setText(m_originalVersionLabelText);
    m_powerByImageView->setVisible(bundleFlag(QStringLiteral("ZLShowsPowerBy")) == true);
    // The font is set only for a button that stays visible. A skin that defines no such font gives
    // Qt's default one.
    if (!SkinManager::defaultManager().urls().canChangePassword())
        m_resetPasswordButton->hide();
    else
        m_resetPasswordButton->setFont(SkinManager::defaultManager().fonts().loginDetails().value_or(QFont()));
    // Comes after the views are built and the bundle's flags are read, and may show or hide the
    // server button again by the full rule. The colours go on last, over the final set of pictures
    // and controls.
    applyServersIfNeeded();
    colorScreen();
}

// Runs before each appearance, so a screen that comes back after a sign-out starts from the stored
// state and not from what was typed before. Either the form is refilled or the last user's traces
// are wiped, depending on what is remembered.
void LoginViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // Tells viewWillDisappear to put the application's own status bar style back.
    m_needUpdateStatusBar = true;
    if (bundleFlag(QStringLiteral("ZLIsLoginStatusBarBlack")) == true) {
        if (m_loggingLabel) {
            QPalette palette = m_loggingLabel->palette();
            palette.setColor(QPalette::WindowText, SkinManager::defaultManager().colors().generalTextColor());
            m_loggingLabel->setPalette(palette);
        }
        m_statusBarStyle = kit::StatusBarStyle::Default;
    } else {
        m_statusBarStyle = kit::StatusBarStyle::LightContent;
    }
    setNeedsStatusBarAppearanceUpdate();
    if (m_blocked)
        return;
    m_backgroundImageView->animateScroll(kBackgroundScrollDuration);

    const bool remembered = rememberMeIsOn();
    const bool loggedIn = platform::UserDefaults::standard().boolean(LoggedInKey);
    const bool gateway = gatewayMode();
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    // Copied now because the last branch recreates the database, and the name is still needed
    // there to forget the kept password.
    const QString userName = user ? user->userName() : QString();
    if (remembered) {
        // The sample account's name and password are not put into the form; the fields stay as
        // they are.
        if (user && userName != ServerManager::sampleAccountUserName()) {
            m_loginUserTextField->setText(userName);
            m_loginPasswordTextField->setText(ZLKeptPassword::rememberedPassword(userName));
        }
    } else if (gateway && loggedIn) {
        m_loginUserTextField->setText(ZLCredentialHelper::gatewayLastUsername());
        // Reached when nobody is remembered and, with a gateway, nobody is logged in. Without a
        // gateway and without a stored user neither branch runs, as no user is left to clear up
        // after. The store goes last, after the password and the credentials.
        m_loginPasswordTextField->setText(QStringLiteral(""));
    } else if (gateway || user) {
        // Nobody stays remembered: what the last user left goes.
        if (gateway)
            ZLCredentialHelper::deleteLastGatewayUsername();
        else
            ZLKeptPassword::forget(userName);
        m_loginUserTextField->setText(QStringLiteral(""));
        m_loginPasswordTextField->setText(QStringLiteral(""));
        // The gateway counterpart of the forget above, so the stored user's password is dropped
        // once in either mode.
        if (gateway && user)
            ZLKeptPassword::forget(userName);
        ZLCredentialHelper::clearAllCreds();
        ZLCredentialHelper::clearGatewayCreds();
        ZLTouchIDManager::defaultManager().resetUserWantsTouchID();
        ServerManager::defaultManager().cancelPolling();
        // A failed wipe is logged; the next sign-in of another user wipes again, and does not
        // go on when the store still cannot be wiped.
        (void)ZLCoreData::reCreateDataBase();
    }
    colorScreen();
    // Picks up a configuration change that arrived while another screen was on top; without a
    // pending change it returns at once.
    applyMDMChanges();
}

void LoginViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    ZLCrashContext::setScreen(ScreenName);
    if (m_blocked)
        return;
    m_backgroundImageView->animateScroll(kBackgroundScrollDuration);
    observeKeyboard(true);
    PlistHandler::WriteToPlistWithDictionary({{PlistHandler::ServerKey, QStringLiteral("OrganizationServer")}});
    // The automatic sign-in waits for this point so that the screen is visible and the keyboard
    // observed when it starts. It has priority over the sample account.
    if (m_isAutoLogin) {
        // Without a last gateway user (a device switched to gateway mode after a direct sign-in)
        // the token names nobody to register: the form's own check answers instead.
        if (gatewayMode() && !ZLCredentialHelper::tagAccessToken().isEmpty() && !ZLCredentialHelper::gatewayLastUsername().isEmpty())
            autoLoginForGatewayUsingToken();
        else
            submitButtonPressed();
        // Both marks are cleared once the attempt has started. Coming back to this screen does not
        // repeat it, and a later start signs in by itself only if the stored flag has been set
        // again in the meantime.
        m_isAutoLogin = false;
        platform::UserDefaults::standard().setValue(LoggedInKey, false);
    } else if (signsInWithSampleAccountAtStart()) {
        // Cleared before the sign-in starts, so a later appearance of the login screen does not
        // start it again.
        signsInWithSampleAccountAtStart() = false;
        loghinUsingSampleAccount();
    }
}

void LoginViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    observeKeyboard(false);
    if (m_needUpdateStatusBar) {
        // This key is for the screens that follow; the login screen's own style comes from
        // ZLIsLoginStatusBarBlack. Here too a missing key gives light content.
        const bool black = bundleFlag(QStringLiteral("ZLIsStatusBarBlack")) == true;
        kit::Application::shared().setStatusBarStyle(black ? kit::StatusBarStyle::Default : kit::StatusBarStyle::LightContent);
        kit::Application::shared().updateStatusBarAppearance();
    }
}

void LoginViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    if (m_blocked)
        return;
    // Undone after the screen has gone, so the change is not seen and the next appearance finds
    // the form in place. A blocked screen returns earlier, since this would bring back the
    // controls that viewDidLoad hid.
    showInteractionViews();
    m_didMoveViewUp = false;
}

void LoginViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    const std::weak_ptr<LoginViewController> weak = self();
    // The scroll is started again alongside the rotation, when the background takes its new size.
    // The screen and its image view may both be gone by then, so each is tested.
    coordinator.animateAlongsideTransition(
        [weak](kit::TransitionContext &) {
            if (const auto screen = weak.lock())
                if (screen->m_backgroundImageView)
                    screen->m_backgroundImageView->animateScroll(kBackgroundScrollDuration);
        },
        {});
}

void LoginViewController::applicationWillEnterForeground()
{
    if (m_backgroundImageView)
        m_backgroundImageView->animateScroll(kBackgroundScrollDuration);
    // A password manager may have been installed or removed while the application was in the
    // background, so its availability is asked for again.
    reloadVaultlinkButton();
}

// The token doubles as the state: while it exists the observers are registered, so a second call
// with true changes nothing, and a call with false before any registration is harmless.
void LoginViewController::observeKeyboard(bool observe)
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    if (!observe) {
        // The observer is removed before the token is released, because the token's address
        // identifies it.
        if (m_keyboardToken)
            center.removeObserver(m_keyboardToken.get());
        m_keyboardToken.reset();
        return;
    }
    if (m_keyboardToken)
        return;
    // One token serves both keyboard notifications, so a single removal ends both.
    m_keyboardToken = std::make_shared<int>(0);
    const std::weak_ptr<LoginViewController> weak = self();
    center.addObserver(std::weak_ptr<const void>(m_keyboardToken), kit::keyboard::WillShowNotification,
                       [weak](const platform::Notification &notification) {
                           if (const auto screen = weak.lock())
                               screen->keyboardWillShow(notification);
                       });
    center.addObserver(std::weak_ptr<const void>(m_keyboardToken), kit::keyboard::WillHideNotification,
                       [weak](const platform::Notification &notification) {
                           if (const auto screen = weak.lock())
                               screen->keyboardWillHide(notification);
                       });
}

void LoginViewController::mdmConfigsDidChange()
{
    // The manager may announce from another queue; the screen's state is the main queue's.
    const std::weak_ptr<LoginViewController> weak = self();
    platform::dispatch::Queue::main()->async([weak] {
        const auto screen = weak.lock();
        if (!screen)
            return;
        // The change is noted first and applied at once only when this screen is on top. Otherwise
        // it waits for the next viewWillAppear, so several changes in between lead to one refresh.
        screen->m_pendingMDMConfigsChanges = true;
        if (screen->findTopViewController() == screen.get())
            screen->applyMDMChanges();
    });
}

// Starts at the first window's root and follows presentations to the last one. Children of a
// container are not searched: the login screen is found when it is the root or presented, not when
// it is embedded. Without a window or a root the result is null, which matches no screen.
kit::ViewController *LoginViewController::findTopViewController() const
{
    const std::vector<kit::Window *> windows = kit::Application::shared().windows();
    if (windows.empty() || !windows.front()->rootViewController())
        return nullptr;
    kit::ViewController *top = windows.front()->rootViewController().get();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void LoginViewController::applyMDMChanges()
{
    if (!m_pendingMDMConfigsChanges)
        return;
    // Cleared before the work, so a change noted during the refresh is not lost but leads to
    // another one.
    m_pendingMDMConfigsChanges = false;
    applyServersIfNeeded();
    // The colours are reset before the appearance is updated and the screen coloured, so that both
    // work from the new configuration.
    SkinManager::defaultManager().colors().resetColors();
    SkinManager::updateUIAppearance();
    colorScreen();
}

void LoginViewController::applyServersIfNeeded()
{
    ZLMDMManager &managed = ZLMDMManager::defaultManager();
    // The managed servers are applied even when there is no button to update.
    managed.applyServersIfNeeded();
    if (!m_serverButton)
        return;
    const bool hiddenByBundle = bundleFlag(QStringLiteral("ZLShowsServer")) == false;
    // The manager's ban on changing servers counts only on an enrolled device. The button shows
    // when neither the bundle nor the manager objects, so a change of configuration can also bring
    // it back.
    const bool lockedByManager = managed.isEnrolled() && !managed.allowManualServerChange();
    m_serverButton->setVisible(!hiddenByBundle && !lockedByManager);
}

void LoginViewController::reloadVaultlinkButton()
{
    const PasswordManagerBridge &bridge = passwordManagerBridge();
    const bool available = bridge.isAvailable && bridge.isAvailable();
    // Hiding the button alone would leave a gap, as the layout computes the password field's width
    // from these constants. Setting all three to 0 gives the field 22 + 12 + 4 = 38 more points.
    constraint(Constraints::vaultlinkButtonWidth)->setConstant(available ? 22 : 0);
    constraint(Constraints::vaultlinkButtonRight)->setConstant(available ? 12 : 0);
    constraint(Constraints::vaultlinkButtonLeft)->setConstant(available ? 4 : 0);
    if (m_vaultlinkButton)
        m_vaultlinkButton->setVisible(available);
}

void LoginViewController::autoLoginForGatewayUsingToken()
{
    // Leaves a sign-in that is already running alone, so neither its animation nor its request is
    // started twice.
    if (m_signingIn)
        return;
    startLoginAnimation();
    // The password is empty because the stored token takes its place.
    loginRequestUsername(ZLCredentialHelper::gatewayLastUsername(), QStringLiteral(""));
}

void LoginViewController::loghinUsingSampleAccount()
{
    if (m_signingIn) {
        ZLOG(QStringLiteral("A sign-in runs already; the sample account waits for its end"));
        return;
    }
    // The sample account uses the gateway request directly, whatever gatewayMode() says.
    loginGatewayRequestUsername(ServerManager::sampleAccountUserName(), ServerManager::sampleAccountPassword());
}

void LoginViewController::findLoginFromVaultlink(QWidget *sender)
{
    // Editing ends before the password manager opens, so the keyboard is out of its way and a
    // field loses focus before its text is replaced.
    kit::keyboard::endEditing(view());
    const PasswordManagerBridge &bridge = passwordManagerBridge();
    if (!bridge.findLogin)
        return;
    const std::weak_ptr<LoginViewController> weak = self();
    // The answer may come after the screen has gone, hence the weak reference. It only fills in
    // the fields; the user still submits the form.
    bridge.findLogin(productWebAddress, this, sender, [weak](const QVariantMap &login, const platform::Error &error) {
        const auto screen = weak.lock();
        if (!screen)
            return;
        // A login that lacks one of the two entries empties that field, so a name is not paired
        // with a password left from before. An empty login without an error code changes nothing
        // and is not logged.
        if (!login.isEmpty()) {
            screen->m_loginUserTextField->setText(login.value(QStringLiteral("username")).toString());
            screen->m_loginPasswordTextField->setText(login.value(QStringLiteral("password")).toString());
        } else if (error && error.code() != 0) {
            ZLOG_ERROR(QStringLiteral("Failed to find a login: %1").arg(error.localizedDescription()));
        }
    });
}
