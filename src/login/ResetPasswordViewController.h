#pragma once

#include "platform/foundation/Error.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ViewController.h"
#include "server/ServerPurpose.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class ZLActivityIndicatorViewController;

// Handed the result of a password reset (the reset password screen); both optional.
class ResetPasswordDelegate
{
public:
    virtual ~ResetPasswordDelegate() = default;
    virtual void PasswordViewController(kit::ViewController *controller, const QString &newPassword)
    {
        (void)controller;
        (void)newPassword;
    }
    virtual void PasswordViewController(kit::ViewController *controller, const platform::Error &error)
    {
        (void)controller;
        (void)error;
    }
};

// Sets a new password for a user who cannot sign in, in two steps: the publisher sends a
// confirmation code for an e-mail address or login name, then takes the code with the new
// password. An address ending in "/qa" switches the client to the skin's QA publisher while the
// screen is open. It never closes itself: its delegate closes it after a reset or a cancel.
class ResetPasswordViewController : public kit::ViewController
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ResetPasswordViewController");

    ResetPasswordViewController();
    ~ResetPasswordViewController() override;

    // Held weakly: the opener presents this screen, so a strong reference back would keep both
    // (and the QA switch) alive for ever.
    std::shared_ptr<ResetPasswordDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ResetPasswordDelegate> &delegate) { m_delegate = delegate; }
    unsigned stepNumber() const { return m_stepNumber; }
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();

    // --- Actions ---
    void cancel();
    void sendConfirmationCode();
    void sendResetPassword();

    // --- Requests ---
    void getConfirmationFromServerForEmail(const QString &email);
    void setNewPasswordOnServerForEmail(const QString &email, const QString &confirmationKey, const QString &newPassword);

    // --- Text fields ---
    bool textFieldShouldReturn(QLineEdit *textField);
    void textFieldDidBeginEditing(QLineEdit *textField);
    void textFieldDidEndEditing(QLineEdit *textField);

    // --- Internal steps ---
    void openStep2interactionViews();
    void showAlert(const QString &message);
    void dissmisKeyboard();
    void setAllAppearance();
    void setDesignForTexfield(QLineEdit *textField);
    void setDesignForButton(QPushButton *button);
    void setDesignForIcon(kit::ImageView *icon);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Upright only, either way up, and it never turns with the device.
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // --- Outlets (owned by the view) ---
    QWidget *step1View() const { return m_step1View; }
    QWidget *step2View() const { return m_step2View; }
    kit::ImageView *backgroundImage() const { return m_backgroundImage; }
    QLineEdit *step1emailTextfield() const { return m_step1emailTextfield; }
    QLineEdit *step2emailTextfield() const { return m_step2emailTextfield; }
    QLineEdit *step2confirmationCodeTextfield() const { return m_step2confirmationCodeTextfield; }
    QLineEdit *step2newpasswordTextfield() const { return m_step2newpasswordTextfield; }
    QLineEdit *step2ConfirmPasswordTextfield() const { return m_step2ConfirmPasswordTextfield; }
    QPushButton *step1SendButton() const { return m_step1SendButton; }
    QPushButton *step2ResetPasswordButton() const { return m_step2ResetPasswordButton; }
    QPushButton *step2ReConfirmButton() const { return m_step2ReConfirmButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QWidget *step1TexfieldContainer() const { return m_step1TexfieldContainer; }
    QWidget *textfieldsContainerView() const { return m_textfieldsContainerView; }
    const std::vector<QPointer<QLineEdit>> &textFields() const { return m_textFields; }
    const std::vector<QPointer<QPushButton>> &buttons() const { return m_buttons; }
    const std::vector<QPointer<kit::ImageView>> &icons() const { return m_icons; }

private:
    using Outcome = std::function<void(const std::optional<QJsonObject> &reply, const platform::Error &error)>;
    std::shared_ptr<ResetPasswordViewController> self();
    // Behind the wait screen: sends once it is up, and hands the reply over once it has gone.
    void runRequest(ServerPurpose purpose, const QJsonObject &body, Outcome outcome);
    void confirmationCodeOutcome(const std::optional<QJsonObject> &reply, const platform::Error &error);
    void resetPasswordOutcome(const std::optional<QJsonObject> &reply, const platform::Error &error);
    // The message of a failed request: no connection told apart, else the error's description.
    static QString requestFailureMessage(const platform::Error &error);
    void showPasswordChangedAlert();
    void setFieldIcon(QLineEdit *textField, bool editing);
    // Every later request goes to the organization's publisher again.
    void restoreServer();

    std::weak_ptr<ResetPasswordDelegate> m_delegate;
    unsigned m_stepNumber = 0;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    // Counts the requests sent; a cancel on the wait screen moves it on, so a reply that was on
    // its way when the user cancelled is dropped.
    quint64 m_requestGeneration = 0;

    QPointer<QWidget> m_step1View;
    QPointer<QWidget> m_step2View;
    QPointer<kit::ImageView> m_backgroundImage;
    QPointer<QLineEdit> m_step1emailTextfield;
    QPointer<QLineEdit> m_step2emailTextfield;
    QPointer<QLineEdit> m_step2confirmationCodeTextfield;
    QPointer<QLineEdit> m_step2newpasswordTextfield;
    QPointer<QLineEdit> m_step2ConfirmPasswordTextfield;
    QPointer<QPushButton> m_step1SendButton;
    QPointer<QPushButton> m_step2ResetPasswordButton;
    QPointer<QPushButton> m_step2ReConfirmButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QWidget> m_step1TexfieldContainer;
    QPointer<QWidget> m_textfieldsContainerView;
    std::vector<QPointer<QLineEdit>> m_textFields;
    std::vector<QPointer<QPushButton>> m_buttons;
    std::vector<QPointer<kit::ImageView>> m_icons;
};
