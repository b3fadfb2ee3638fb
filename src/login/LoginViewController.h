#pragma once

#include "login/ChangePasswordTableViewController.h"
#include "login/ResetPasswordViewController.h"

#include "platform/foundation/Error.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QStringList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class InfiniteImageView;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace kit {
class ImageView;
class LayoutConstraint;
} // namespace kit
namespace platform {
struct Notification;
}

// The first screen of the app: signs a user in to the publisher (directly or through the
// authentication gateway), applies the server's version rules and password-expiry answers, lets
// the last user in offline, offers the sample account, loads the application catalogue and moves
// to the main screen. It signs in by itself at start when the user stayed signed in, and follows
// managed configuration while it lives. The main screen is presented over it.
class LoginViewController : public kit::ViewController,
                            public ResetPasswordDelegate,
                            public ChangePasswordTableViewControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("Main");
    static inline const QString Identifier = QStringLiteral("LoginViewController");
    static inline const QString MainNavigationIdentifier = QStringLiteral("MainNavigationController");
    static inline const QString SegueToMain = QStringLiteral("SegueToMain");
    static inline const QString ScreenName = QStringLiteral("LoginViewController");
    static inline const QString LoggedInKey = QStringLiteral("isLogedIn");
    static inline const QString ExecIDKey = QStringLiteral("execid");
    // Seconds an offline entry may lie after the last online sign-in.
    static constexpr double offlineEntryWindow = 14400.0;

    // The screen with its view built (the login storyboard's scene).
    static kit::Ref<LoginViewController> create();

    LoginViewController();
    ~LoginViewController() override;

    // --- Set-up, automatic sign-in and managed configuration ---
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    kit::StatusBarStyle preferredStatusBarStyle() const override { return m_statusBarStyle; }
    void applicationWillEnterForeground();
    void mdmConfigsDidChange();
    void loghinUsingSampleAccount();
    void applyServersIfNeeded();
    void applyMDMChanges();
    kit::ViewController *findTopViewController() const;
    void reloadVaultlinkButton();
    void autoLoginForGatewayUsingToken();

    // --- Sign-in flow ---
    void submitButtonPressed();
    void loginGatewayRequestUsername(const QString &username, const QString &password);
    void loginRequestUsername(const QString &username, const QString &password);
    void startSuccessLoginFlow();
    void applicationRequest();
    void callSegueForOfflineWithIdentifier(const QString &identifier);
    void loginToSampleAccount();
    void autoLoginWithNewPassword(const QString &password);

    // --- Version and password-expiry outcomes, the screens opened from here ---
    void downloadNewestApp();
    void downloadNewestAppOrLogin();
    void passwordIsExpired(const std::optional<QString> &message);
    void passwordAboutToExpire(const std::optional<QString> &message);
    void launchAdvancedForChangePassword();
    void changePasswordTableViewController(kit::ViewController *controller, const QString &newPassword) override;
    void launchChangeServer();
    void launcResetPassword();
    void PasswordViewController(kit::ViewController *controller, const QString &newPassword) override;
    void PasswordViewController(kit::ViewController *controller, const platform::Error &error) override;
    void killUser();

    // --- Form input and keyboard ---
    bool textFieldShouldReturn(QLineEdit *textField);
    void textFieldDidBeginEditing(QLineEdit *textField);
    void textFieldDidEndEditing(QLineEdit *textField);
    void keyboardWillShow(const platform::Notification &notification);
    void keyboardWillHide(const platform::Notification &notification);
    void dismissKeyboardButtonAction();
    void findLoginFromVaultlink(QWidget *sender);

    // --- Appearance and animation ---
    void colorScreen();
    void startLoginAnimation();
    void loadLogoAnimationFrames();
    void stopLoginAnimation();
    void hideInteractionViews();
    void showInteractionViews();

    // --- State ---
    bool isAutoLogin() const { return m_isAutoLogin; }
    bool didLoggedIn() const { return m_didLoggedIn; }
    bool pendingMDMConfigsChanges() const { return m_pendingMDMConfigsChanges; }
    bool needUpdateStatusBar() const { return m_needUpdateStatusBar; }
    bool didMoveViewUp() const { return m_didMoveViewUp; }
    double baseHeight() const { return m_baseHeight; }
    QString originalVersionLabelText() const { return m_originalVersionLabelText; }
    const QVariantMap &loginDetailsDict() const { return m_loginDetailsDict; }
    // Whether a sign-in runs (from its first request to its end).
    bool isSigningIn() const { return m_signingIn; }

    // --- Outlets (owned by the view) ---
    InfiniteImageView *backgroundImageView() const { return m_backgroundImageView; }
    QWidget *loginView() const { return m_loginView; }
    QWidget *loginUserInteractionView() const { return m_loginUserInteractionView; }
    QWidget *loginTextFieldsView() const { return m_loginTextFieldsView; }
    QLineEdit *loginUserTextField() const { return m_loginUserTextField; }
    QLineEdit *loginPasswordTextField() const { return m_loginPasswordTextField; }
    kit::ImageView *loginMailImage() const { return m_loginMailImage; }
    kit::ImageView *loginLockImage() const { return m_loginLockImage; }
    QWidget *userSeparator() const { return m_userSeparator; }
    QWidget *passwordSeparator() const { return m_passwordSeparator; }
    QPushButton *loginSubmitButton() const { return m_loginSubmitButton; }
    QPushButton *loginSampleAccountButton() const { return m_loginSampleAccountButton; }
    QPushButton *resetPasswordButton() const { return m_resetPasswordButton; }
    QPushButton *serverButton() const { return m_serverButton; }
    QPushButton *vaultlinkButton() const { return m_vaultlinkButton; }
    QPushButton *loginDismissButton() const { return m_loginDismissButton; }
    QPushButton *loginUIDismissButton() const { return m_loginUIDismissButton; }
    kit::ImageView *loginLogoImageView() const { return m_loginLogoImageView; }
    kit::ImageView *loginLogoTitleImageView() const { return m_loginLogoTitleImageView; }
    kit::ImageView *powerByImageView() const { return m_powerByImageView; }
    QLabel *loginVersionLabel() const { return m_loginVersionLabel; }
    QLabel *loggingLabel() const { return m_loggingLabel; }
    kit::LayoutConstraint *constraint(const QString &identifier) const;

    // Names of the layout constraints the screen moves.
    struct Constraints
    {
        static inline const QString topViewConstraints = QStringLiteral("topViewConstraints");
        static inline const QString topViewConstraints2 = QStringLiteral("topViewConstraints2");
        static inline const QString logoTitleHeight = QStringLiteral("logoTitleHeight");
        static inline const QString landscapeLeftViewConstraint = QStringLiteral("landscapeLeftViewConstraint");
        static inline const QString loginLogoTitleTop = QStringLiteral("loginLogoTitleTop");
        static inline const QString loginLogoTitleBottom = QStringLiteral("loginLogoTitleBottom");
        static inline const QString logoImagesRegulerTop = QStringLiteral("logoImagesRegulerTop");
        static inline const QString logoImagesCompactTop = QStringLiteral("logoImagesCompactTop");
        static inline const QString vaultlinkButtonWidth = QStringLiteral("vaultlinkButtonWidth");
        static inline const QString vaultlinkButtonRight = QStringLiteral("vaultlinkButtonRight");
        static inline const QString vaultlinkButtonLeft = QStringLiteral("vaultlinkButtonLeft");
    };

    // The password-manager bridge: whether an extension is there, and a lookup of a login for a
    // web address that answers {"username", "password"} or an error (code 0: cancelled). The
    // desktop has none; tests and builds may install one.
    struct PasswordManagerBridge
    {
        std::function<bool()> isAvailable;
        std::function<void(const QString &url, kit::ViewController *presenter, QWidget *sender,
                           std::function<void(const QVariantMap &login, const platform::Error &error)>)>
            findLogin;
    };
    static void setPasswordManagerBridge(PasswordManagerBridge bridge);
    // The bridge installed (empty when none: the desktop's case); the credential prompt asks it too.
    static const PasswordManagerBridge &passwordManager();
    // Smoke runs: the next login screen to appear signs in with the sample account by itself.
    static void setSignsInWithSampleAccountAtStart(bool signsIn);
    // The product's web address the password-manager lookup asks for.
    static inline const QString productWebAddress = QStringLiteral("https://zenlark.example");

private:
    std::shared_ptr<LoginViewController> self();
    bool gatewayMode() const;
    // The stored Remember me setting, read from the settings file each time.
    static bool rememberMeIsOn();
    void restoreVersionLabel();
    void endSignIn();
    void showMessage(const QString &message);
    // `cause`: the failure that sent the sign-in here; a refusal tells it.
    void offlineEntry(const QString &username, const QString &password, const platform::Error &cause = {});
    void enterOffline();
    // The offline entry once the typed password proves to be the one of the last online sign-in.
    void enterOfflineWithKeptPassword(const QString &username, const QString &password);
    void refuseOfflineEntry();
    void observeKeyboard(bool observe);
    void setFieldIcon(QLineEdit *textField, bool selected);
    QImage fieldIconImage(QLineEdit *textField) const;
    void setControlsTakeTouches(bool take);
    void setTakesTouches(QWidget *view, bool take);
    void layoutNow();

    bool m_isAutoLogin = false;
    bool m_didLoggedIn = false;
    bool m_pendingMDMConfigsChanges = false;
    bool m_needUpdateStatusBar = false;
    bool m_didMoveViewUp = false;
    bool m_blocked = false;
    bool m_signingIn = false;
    platform::Error m_offlineEntryCause;
    // Counts the sign-in animations started, so a fade's completion that belongs to an earlier
    // stop does not undo a sign-in started again meanwhile.
    int m_animationGeneration = 0;
    // The logo's animation frames, read when the first sign-in starts: a start shows none.
    QStringList m_logoAnimationFrameNames;
    double m_baseHeight = 0;
    QString m_suffixText;
    QString m_originalVersionLabelText;
    QVariantMap m_loginDetailsDict;
    kit::StatusBarStyle m_statusBarStyle = kit::StatusBarStyle::LightContent;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    std::shared_ptr<int> m_keyboardToken;

    QPointer<InfiniteImageView> m_backgroundImageView;
    QPointer<QWidget> m_loginView;
    QPointer<QWidget> m_loginUserInteractionView;
    QPointer<QWidget> m_loginTextFieldsView;
    QPointer<QLineEdit> m_loginUserTextField;
    QPointer<QLineEdit> m_loginPasswordTextField;
    QPointer<kit::ImageView> m_loginMailImage;
    QPointer<kit::ImageView> m_loginLockImage;
    QPointer<QWidget> m_userSeparator;
    QPointer<QWidget> m_passwordSeparator;
    QPointer<QPushButton> m_loginSubmitButton;
    QPointer<QPushButton> m_loginSampleAccountButton;
    QPointer<QPushButton> m_resetPasswordButton;
    QPointer<QPushButton> m_serverButton;
    QPointer<QPushButton> m_vaultlinkButton;
    QPointer<QPushButton> m_loginDismissButton;
    QPointer<QPushButton> m_loginUIDismissButton;
    QPointer<kit::ImageView> m_loginLogoImageView;
    QPointer<kit::ImageView> m_loginLogoTitleImageView;
    QPointer<kit::ImageView> m_powerByImageView;
    QPointer<QLabel> m_loginVersionLabel;
    QPointer<QLabel> m_loggingLabel;

    friend class LoginRootView;
};
