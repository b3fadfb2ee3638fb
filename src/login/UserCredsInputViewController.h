#pragma once

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/HairlineView.h"
#include "platform/kit/ImageView.h"
#include "ui/TopViewController.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QWidget;
namespace kit {
class LayoutConstraint;
} // namespace kit
namespace platform {
struct Notification;
}

// What the credentials are asked for.
enum class CredsInputType : int {
    gatewaySession = 0,
    other = 1,
};

// The kind of a raw value; none for anything but 0 and 1.
std::optional<CredsInputType> credsInputTypeWithRawValue(int rawValue);

// Asks the user for the password again when the gateway sign-in can no longer be renewed,
// without leaving the screen they are on: a small card over a blurred backdrop, in a window of
// its own above alerts. It signs in at the gateway as the user whose session it renews (the
// name is shown and cannot be changed: another user signs in on the login screen) and then runs
// its completion, or its cancel, once it has closed.
class UserCredsInputViewController : public TopViewController
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("UserCredsInputViewController");
    static inline const QString Title = QStringLiteral("Your session has expired");

    // Shows the prompt for `defaultUserName` (none: the user types a name). For the sample
    // account nothing is shown: it signs in again with the sample password. At most one of the
    // closures runs, once, after the prompt has gone.
    static void newCredsInput(CredsInputType type, const QString &defaultUserName, std::function<void()> cancel,
                              std::function<void()> completion);

    UserCredsInputViewController();
    ~UserCredsInputViewController() override;

    QString usernameStr() const { return m_usernameStr; }
    bool isUsername() const { return m_isUsername; }
    QString userName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    void setCompBlock(std::function<void()> block) { m_compBlock = std::move(block); }
    void setCancelBlock(std::function<void()> block) { m_cancelBlock = std::move(block); }
    QColor textColor() const { return m_textColor; }
    bool didMoveUp() const { return m_didMoveUp; }

    // --- Outlets (owned by the view) ---
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QWidget *containerView() const { return m_containerView; }
    kit::ActivityIndicatorView *waitIndicator() const { return m_waitIndicator; }
    QLabel *titleLabel() const { return m_titleLabel; }
    kit::BlurView *backEffectView() const { return m_backEffectView; }
    QWidget *boxesContainer() const { return m_boxesContainer; }
    QLineEdit *usernameTextBox() const { return m_usernameTextBox; }
    QLineEdit *passwordTextBox() const { return m_passwordTextBox; }
    kit::ImageView *emailImageView() const { return m_emailImageView; }
    kit::ImageView *passwordImageView() const { return m_passwordImageView; }
    QPushButton *vaultlinkButton() const { return m_vaultlinkButton; }
    // The separator lines between the card's parts, and the constraints of their thickness.
    std::vector<kit::HairlineView *> separators() const;
    const std::vector<kit::LayoutConstraint *> &separatorWidths() const { return m_separatorWidths; }
    kit::LayoutConstraint *containerCenterConstraint() const;
    kit::LayoutConstraint *vaultlinkButtonWidth() const;
    kit::LayoutConstraint *vaultlinkButtonRight() const;
    kit::LayoutConstraint *vaultlinkButtonLeft() const;

    void loadView() override;
    void viewDidLoad() override;
    void animateOpen() override;

    void keyboardWillShow(const platform::Notification &notification);
    void keyboardWillHide(const platform::Notification &notification);
    void findLoginFromVaultlink(QWidget *sender);
    void reloadVaultlinkButton();
    void login();
    void cancel();
    void showAlert(const QString &message);
    void startWaitAnim();
    void stopWaitAnim();

    bool textFieldShouldReturn(QLineEdit *textField);
    void textFieldDidBeginEditing(QLineEdit *textField);
    void textFieldDidEndEditing(QLineEdit *textField);

private:
    std::shared_ptr<UserCredsInputViewController> self();
    QImage userIconImage(bool editing) const;
    // Closes the prompt, then runs `block` (once).
    void closeThenRun(std::function<void()> block);

    QString m_usernameStr;
    bool m_isUsername = false;
    QString m_userName = QStringLiteral("");
    std::function<void()> m_compBlock;
    std::function<void()> m_cancelBlock;
    QColor m_textColor;
    bool m_didMoveUp = false;
    bool m_closing = false;
    std::shared_ptr<int> m_keyboardToken = std::make_shared<int>(0);

    QPointer<QPushButton> m_loginButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QWidget> m_containerView;
    QPointer<kit::ActivityIndicatorView> m_waitIndicator;
    QPointer<QLabel> m_titleLabel;
    QPointer<kit::BlurView> m_backEffectView;
    QPointer<QWidget> m_boxesContainer;
    QPointer<QLineEdit> m_usernameTextBox;
    QPointer<QLineEdit> m_passwordTextBox;
    QPointer<kit::ImageView> m_emailImageView;
    QPointer<kit::ImageView> m_passwordImageView;
    QPointer<QPushButton> m_vaultlinkButton;
    std::vector<QPointer<kit::HairlineView>> m_separators;
    // Owned by the root view, which lives as long as the screen's view.
    std::vector<kit::LayoutConstraint *> m_separatorWidths;
};
