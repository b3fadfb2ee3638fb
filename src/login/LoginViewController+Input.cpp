// The login form's reaction to typing: the return key, the field icons while editing, moving
// the form above the keyboard and closing the keyboard.

#include "login/LoginViewController.h"

#include "login/LoginRootView_p.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLFormats.h"
#include "Model/ZLViewExtensions.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Layout.h"
#include "platform/kit/View.h"

#include <QLineEdit>
#include <QPushButton>

bool LoginViewController::textFieldShouldReturn(QLineEdit *textField)
{
    if (textField == m_loginUserTextField)
        kit::keyboard::becomeFirstResponder(m_loginPasswordTextField);
    else if (textField == m_loginPasswordTextField)
        kit::keyboard::resignFirstResponder(m_loginPasswordTextField);
    return true;
}

QImage LoginViewController::fieldIconImage(QLineEdit *textField) const
{
    if (textField == m_loginPasswordTextField)
        return loginImageNamed(QStringLiteral("TextBoxPassword"));
    const bool userNameLabel = SkinManager::defaultManager().urls().usernameString().toLower() == QLatin1String("username");
    return loginImageNamed(userNameLabel ? QStringLiteral("TextBoxUser") : QStringLiteral("TextBoxMail"));
}

void LoginViewController::setFieldIcon(QLineEdit *textField, bool selected)
{
    QWidget *root = viewIfLoaded();
    if (!root || !textField)
        return;
    const int tag = textField == m_loginPasswordTextField ? 33 : 22;
    auto *icon = dynamic_cast<kit::ImageView *>(kit::view::viewWithTag(root, tag));
    if (!icon)
        return;
    LoginColors &colors = SkinManager::defaultManager().colors().loginColors();
    icon->setImage(ZLFormats::maskedIcon(fieldIconImage(textField),
                                         selected ? colors.textfiledsIconsSelected() : colors.textfiledsIcons()));
}

void LoginViewController::textFieldDidBeginEditing(QLineEdit *textField)
{
    setFieldIcon(textField, true);
}

void LoginViewController::textFieldDidEndEditing(QLineEdit *textField)
{
    if (textField && textField->text().isEmpty())
        setFieldIcon(textField, false);
}

void LoginViewController::keyboardWillShow(const platform::Notification &notification)
{
    const QRect keyboard = notification.userInfo.value(kit::keyboard::FrameEndUserInfoKey).toRect();
    if (!m_loginSubmitButton || m_didMoveViewUp)
        return;
    if (!keyboard.intersects(ZLViewExtensions::keyWindowFrame(m_loginSubmitButton)))
        return;
    const double offset = constraint(Constraints::logoTitleHeight)->constant() == 0 ? 30 : 0;
    constraint(Constraints::topViewConstraints)->setConstant(65 - offset);
    constraint(Constraints::topViewConstraints2)->setConstant(30 - offset);
    m_didMoveViewUp = true;
    QWidget *root = view();
    kit::animate(0.3, [root] { kit::layoutIfNeeded(root); });
}

void LoginViewController::keyboardWillHide(const platform::Notification &)
{
    if (!m_didMoveViewUp)
        return;
    constraint(Constraints::topViewConstraints)->setConstant(0);
    constraint(Constraints::topViewConstraints2)->setConstant(m_baseHeight);
    m_didMoveViewUp = false;
    QWidget *root = view();
    kit::animate(0.2, [root] { kit::layoutIfNeeded(root); });
}

void LoginViewController::dismissKeyboardButtonAction()
{
    if (m_loginUserTextField && m_loginUserTextField->hasFocus())
        kit::keyboard::resignFirstResponder(m_loginUserTextField);
    if (m_loginPasswordTextField && m_loginPasswordTextField->hasFocus())
        kit::keyboard::resignFirstResponder(m_loginPasswordTextField);
}
