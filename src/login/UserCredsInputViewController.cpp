#include "login/UserCredsInputViewController.h"

#include "login/LoginRootView_p.h"
#include "login/LoginViewController.h"
#include "login/PasswordScreens_p.h"
#include "ui/InfiniteImageView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLFormats.h"
#include "server/ServerManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/HairlineView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

const QString kContainerCenter = QStringLiteral("containerCenterConstraint");
const QString kVaultWidth = QStringLiteral("vaultlinkButtonWidth");
const QString kVaultRight = QStringLiteral("vaultlinkButtonRight");
const QString kVaultLeft = QStringLiteral("vaultlinkButtonLeft");

// The prompt's interface file: the backdrop over the whole window and the card in its middle,
// raised by the centre constraint while the keyboard would cover it.
class CredsPromptRootView : public kit::LayoutView
{
public:
    static constexpr int cardWidth = 320;
    static constexpr int titleHeight = 68;
    static constexpr int rowHeight = 48;
    static constexpr int cardHeight = titleHeight + 1 + rowHeight + 1 + rowHeight + 1 + rowHeight;

    CredsPromptRootView()
    {
        for (const auto &[identifier, constant] :
             std::initializer_list<std::pair<QString, double>>{{kContainerCenter, 0}, {kVaultWidth, 22}, {kVaultRight, 12}, {kVaultLeft, 4}})
            addConstraint(std::make_shared<kit::LayoutConstraint>(identifier, constant));
    }

    QPointer<QWidget> backdrop;
    QPointer<QWidget> card;
    QPointer<QWidget> title;
    QPointer<QWidget> boxes;
    QPointer<QWidget> userIcon;
    QPointer<QWidget> userField;
    QPointer<QWidget> passwordIcon;
    QPointer<QWidget> passwordField;
    QPointer<QWidget> vault;
    QPointer<QWidget> cancel;
    QPointer<QWidget> login;
    QPointer<QWidget> wait;
    QWidget *separators[4] = {};

protected:
    void layoutSubviews() override
    {
        auto place = [](QWidget *view, const QRect &frame) {
            if (view)
                kit::view::setFrame(view, frame);
        };
        place(backdrop, rect());
        const int w = std::min(cardWidth, std::max(0, width() - 40));
        // Centred as the keyboard's band reckons it, moved by the centre constraint.
        place(card, QRect((width() - w) / 2, (height() - cardHeight) / 2 + int(constant(kContainerCenter)), w, cardHeight));
        place(title, QRect(12, 6, w - 24, titleHeight - 10));
        const int boxesTop = titleHeight + 1;
        place(separators[0], QRect(0, titleHeight, w, 1));
        place(boxes, QRect(0, boxesTop, w, 2 * rowHeight + 1));
        const int iconSide = 22;
        const int fieldLeft = 16 + iconSide + 10;
        place(userIcon, QRect(16, (rowHeight - iconSide) / 2, iconSide, iconSide));
        place(userField, QRect(fieldLeft, 0, w - fieldLeft - 16, rowHeight));
        place(separators[1], QRect(0, boxesTop + rowHeight, w, 1));
        const int vaultWidth = int(constant(kVaultWidth));
        const int vaultRight = int(constant(kVaultRight));
        const int vaultLeft = int(constant(kVaultLeft));
        place(passwordIcon, QRect(16, rowHeight + 1 + (rowHeight - iconSide) / 2, iconSide, iconSide));
        place(passwordField, QRect(fieldLeft, rowHeight + 1, std::max(0, w - fieldLeft - vaultWidth - vaultRight - vaultLeft - 4), rowHeight));
        place(vault, QRect(w - vaultRight - vaultWidth, rowHeight + 1 + (rowHeight - 22) / 2, vaultWidth, 22));
        const int buttonsTop = boxesTop + 2 * rowHeight + 1;
        place(separators[2], QRect(0, buttonsTop, w, 1));
        place(cancel, QRect(0, buttonsTop + 1, w / 2, rowHeight));
        place(separators[3], QRect(w / 2, buttonsTop + 1, 1, rowHeight));
        place(login, QRect(w / 2 + 1, buttonsTop + 1, w - w / 2 - 1, rowHeight));
        place(wait, QRect((w - 40) / 2, (cardHeight - 40) / 2, 40, 40));
    }
};

QPushButton *promptButton(QWidget *parent, const QString &identifier, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    kit::view::setAccessibilityIdentifier(button, identifier);
    return button;
}

void setTextColour(QWidget *view, QPalette::ColorRole role, const QColor &color)
{
    if (!view)
        return;
    QPalette palette = view->palette();
    palette.setColor(role, color);
    view->setPalette(palette);
}

} // namespace

std::optional<CredsInputType> credsInputTypeWithRawValue(int rawValue)
{
    if (rawValue == 0)
        return CredsInputType::gatewaySession;
    if (rawValue == 1)
        return CredsInputType::other;
    return std::nullopt;
}

void UserCredsInputViewController::newCredsInput(CredsInputType, const QString &defaultUserName, std::function<void()> cancel,
                                                 std::function<void()> completion)
{
    // The sample account is signed in again with its own password, without a word.
    if (!defaultUserName.isNull() && defaultUserName == ServerManager::sampleAccountUserName()) {
        ServerManager::defaultManager().authenticateGatewayUsername(
            ServerManager::sampleAccountUserName(), ServerManager::sampleAccountPassword(),
            [cancel = std::move(cancel), completion = std::move(completion)](const platform::Error &error) {
                if (!error) {
                    if (completion)
                        completion();
                } else if (cancel) {
                    cancel();
                }
            });
        return;
    }
    kit::Ref<UserCredsInputViewController> prompt;
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        if (kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName))
            prompt = board->instantiate<UserCredsInputViewController>(Identifier);
    if (!prompt)
        prompt = std::make_shared<UserCredsInputViewController>();
    prompt->m_userName = defaultUserName.isNull() ? QStringLiteral("") : defaultUserName;
    prompt->m_compBlock = std::move(completion);
    prompt->m_cancelBlock = std::move(cancel);
    prompt->showOnTop();
}

UserCredsInputViewController::UserCredsInputViewController()
    : m_usernameStr(SkinManager::defaultManager().urls().usernameString()),
      m_textColor(SkinManager::defaultManager().colors().loginColors().textfiledsIconsSelected())
{
}

UserCredsInputViewController::~UserCredsInputViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_keyboardToken.get());
}

std::shared_ptr<UserCredsInputViewController> UserCredsInputViewController::self()
{
    return std::static_pointer_cast<UserCredsInputViewController>(shared_from_this());
}

std::vector<kit::HairlineView *> UserCredsInputViewController::separators() const
{
    std::vector<kit::HairlineView *> views;
    for (const QPointer<kit::HairlineView> &separator : m_separators)
        if (separator)
            views.push_back(separator);
    return views;
}

kit::LayoutConstraint *UserCredsInputViewController::containerCenterConstraint() const
{
    auto *root = dynamic_cast<CredsPromptRootView *>(viewIfLoaded());
    return root ? root->constraintWithIdentifier(kContainerCenter) : nullptr;
}

kit::LayoutConstraint *UserCredsInputViewController::vaultlinkButtonWidth() const
{
    auto *root = dynamic_cast<CredsPromptRootView *>(viewIfLoaded());
    return root ? root->constraintWithIdentifier(kVaultWidth) : nullptr;
}

kit::LayoutConstraint *UserCredsInputViewController::vaultlinkButtonRight() const
{
    auto *root = dynamic_cast<CredsPromptRootView *>(viewIfLoaded());
    return root ? root->constraintWithIdentifier(kVaultRight) : nullptr;
}

kit::LayoutConstraint *UserCredsInputViewController::vaultlinkButtonLeft() const
{
    auto *root = dynamic_cast<CredsPromptRootView *>(viewIfLoaded());
    return root ? root->constraintWithIdentifier(kVaultLeft) : nullptr;
}

QImage UserCredsInputViewController::userIconImage(bool editing) const
{
    const QString base = m_isUsername ? QStringLiteral("TextBoxUser") : QStringLiteral("TextBoxMail");
    return loginImageNamed(editing ? base + QStringLiteral("Full") : base);
}

void UserCredsInputViewController::loadView()
{
    auto *root = new CredsPromptRootView;
    kit::view::setAccessibilityIdentifier(root, Identifier);
    SkinManager &skin = SkinManager::defaultManager();
    LoginColors &login = skin.colors().loginColors();

    m_backEffectView = new kit::BlurView(kit::BlurView::Style::Dark, root);
    // The blur comes in with the card (animateOpen).
    kit::view::setAlpha(m_backEffectView, 0);
    root->backdrop = m_backEffectView.data();

    m_containerView = new QWidget(root);
    kit::view::setAccessibilityIdentifier(m_containerView, QStringLiteral("containerView"));
    m_containerView->setObjectName(QStringLiteral("containerView"));
    m_containerView->setAttribute(Qt::WA_StyledBackground, true);
    m_containerView->setStyleSheet(QStringLiteral("QWidget#containerView { background-color: white; border-radius: 12px; }"));
    root->card = m_containerView.data();

    m_titleLabel = new QLabel(m_containerView);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(Title);
    QFont titleFont = skin.fonts().cellSubTitle().value_or(QFont());
    titleFont.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(titleFont);
    // A narrow card takes the title on two lines rather than cutting it.
    m_titleLabel->setWordWrap(true);
    setTextColour(m_titleLabel, QPalette::WindowText, m_textColor);
    root->title = m_titleLabel.data();

    // Three lines across the card and the one between the buttons, one device pixel thick.
    for (size_t i = 0; i < std::size(root->separators); ++i) {
        const bool upright = i == std::size(root->separators) - 1;
        auto *separator = new kit::HairlineView(m_containerView, upright ? kit::HairlineView::Edge::Left : kit::HairlineView::Edge::Top);
        separator->setColor(skin.colors().cellSeparatorColor());
        auto width = std::make_shared<kit::LayoutConstraint>(QStringLiteral("separatorWidth%1").arg(i), kit::Screen::main().onePixel());
        root->addConstraint(width);
        separator->setThickness(width->constant());
        root->separators[i] = separator;
        m_separators.emplace_back(separator);
        m_separatorWidths.push_back(width.get());
    }

    m_boxesContainer = new QWidget(m_containerView);
    root->boxes = m_boxesContainer.data();
    m_emailImageView = new kit::ImageView(loginImageNamed(QStringLiteral("TextBoxMail")), m_boxesContainer);
    m_emailImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    root->userIcon = m_emailImageView.data();
    m_usernameTextBox = passwordscreens::plainField(m_boxesContainer, QStringLiteral("usernameTextBox"), false);
    m_usernameTextBox->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    root->userField = m_usernameTextBox.data();
    m_passwordImageView = new kit::ImageView(loginImageNamed(QStringLiteral("TextBoxPassword")), m_boxesContainer);
    m_passwordImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    root->passwordIcon = m_passwordImageView.data();
    m_passwordTextBox = passwordscreens::plainField(m_boxesContainer, QStringLiteral("passwordTextBox"), true);
    root->passwordField = m_passwordTextBox.data();
    m_vaultlinkButton = promptButton(m_boxesContainer, QStringLiteral("credsVaultlinkButton"), QString());
    const QImage vault = ZLFormats::maskedIcon(loginImageNamed(QStringLiteral("LoginVault")), Qt::black);
    m_vaultlinkButton->setIcon(QIcon(QPixmap::fromImage(vault)));
    m_vaultlinkButton->setIconSize(QSize(22, 22));
    root->vault = m_vaultlinkButton.data();

    const QFont fieldFont = skin.fonts().loginGeneralText().value_or(QFont());
    for (QLineEdit *field : {m_usernameTextBox.data(), m_passwordTextBox.data()}) {
        field->setFont(fieldFont);
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, QColor(40, 40, 40));
        palette.setColor(QPalette::PlaceholderText, login.textfiledsPlaceHolder());
        field->setPalette(palette);
    }
    // Nothing but the session's own user may sign in here; a name given cannot be changed.
    m_usernameTextBox->setPlaceholderText(m_usernameStr);
    m_passwordTextBox->setPlaceholderText(QStringLiteral("Password"));
    m_emailImageView->setImage(ZLFormats::maskedIcon(m_emailImageView->image(), login.textfiledsIcons()));
    m_passwordImageView->setImage(ZLFormats::maskedIcon(m_passwordImageView->image(), login.textfiledsIcons()));

    const QFont buttonFont = skin.fonts().loginButtonText().value_or(QFont());
    m_cancelButton = promptButton(m_containerView, QStringLiteral("credsCancelButton"), QStringLiteral("Cancel"));
    m_loginButton = promptButton(m_containerView, QStringLiteral("credsLoginButton"), QStringLiteral("Login"));
    for (QPushButton *button : {m_cancelButton.data(), m_loginButton.data()}) {
        button->setFont(buttonFont);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }")
                                  .arg(passwordscreens::cssColor(m_textColor)));
    }
    root->cancel = m_cancelButton.data();
    root->login = m_loginButton.data();

    m_waitIndicator = new kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, m_containerView);
    root->wait = m_waitIndicator.data();

    setView(root);
}

void UserCredsInputViewController::viewDidLoad()
{
    TopViewController::viewDidLoad();
    m_isUsername = !m_usernameStr.isNull() && m_usernameStr.toLower() == QLatin1String("username");
    LoginColors &login = SkinManager::defaultManager().colors().loginColors();
    m_emailImageView->setImage(ZLFormats::maskedIcon(userIconImage(false), login.textfiledsIconsSelected()));
    m_usernameTextBox->setText(m_userName);
    // A long name shows from its start.
    m_usernameTextBox->setCursorPosition(0);
    if (!m_userName.isEmpty()) {
        m_usernameTextBox->setReadOnly(true);
        m_usernameTextBox->setFocusPolicy(Qt::NoFocus);
        setTextColour(m_usernameTextBox, QPalette::Text, QColor(110, 110, 110));
    }
    kit::view::setAlpha(m_containerView, 0);
    m_waitIndicator->hide();
    reloadVaultlinkButton();

    const std::weak_ptr<UserCredsInputViewController> weak = self();
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(std::weak_ptr<const void>(m_keyboardToken), kit::keyboard::WillShowNotification,
                       [weak](const platform::Notification &notification) {
                           if (const auto prompt = weak.lock())
                               prompt->keyboardWillShow(notification);
                       });
    center.addObserver(std::weak_ptr<const void>(m_keyboardToken), kit::keyboard::WillHideNotification,
                       [weak](const platform::Notification &notification) {
                           if (const auto prompt = weak.lock())
                               prompt->keyboardWillHide(notification);
                       });

    QObject::connect(m_loginButton, &QPushButton::clicked, m_loginButton, [weak] {
        if (const auto prompt = weak.lock())
            prompt->login();
    });
    QObject::connect(m_cancelButton, &QPushButton::clicked, m_cancelButton, [weak] {
        if (const auto prompt = weak.lock())
            prompt->cancel();
    });
    QObject::connect(m_vaultlinkButton, &QPushButton::clicked, m_vaultlinkButton, [weak] {
        if (const auto prompt = weak.lock())
            prompt->findLoginFromVaultlink(prompt->m_vaultlinkButton);
    });
    for (QLineEdit *field : {m_usernameTextBox.data(), m_passwordTextBox.data()}) {
        QObject::connect(field, &QLineEdit::returnPressed, field, [weak, field] {
            if (const auto prompt = weak.lock())
                prompt->textFieldShouldReturn(field);
        });
        new passwordscreens::FieldEditingFilter(field, [weak](QLineEdit *editing, bool begins) {
            if (const auto prompt = weak.lock()) {
                if (begins)
                    prompt->textFieldDidBeginEditing(editing);
                else
                    prompt->textFieldDidEndEditing(editing);
            }
        });
    }
    kit::keyboard::becomeFirstResponder(m_usernameTextBox->text().isEmpty() ? m_usernameTextBox.data() : m_passwordTextBox.data());
}

void UserCredsInputViewController::animateOpen()
{
    QWidget *card = m_containerView;
    QWidget *backdrop = m_backEffectView;
    kit::animate(0.2, 0, kit::AnimationOptionCurveEaseIn, [card, backdrop] {
        if (card)
            kit::view::setAlpha(card, 1);
        if (backdrop)
            kit::view::setAlpha(backdrop, 1);
    });
    // The focus asked for while loading lands only once the window is shown.
    if (m_passwordTextBox && m_usernameTextBox && !m_passwordTextBox->hasFocus() && !m_usernameTextBox->hasFocus())
        kit::keyboard::becomeFirstResponder(m_usernameTextBox->text().isEmpty() ? m_usernameTextBox.data() : m_passwordTextBox.data());
}

void UserCredsInputViewController::keyboardWillShow(const platform::Notification &notification)
{
    const QVariant endFrame = notification.userInfo.value(kit::keyboard::FrameEndUserInfoKey);
    if (endFrame.typeId() != QMetaType::QRect || !m_containerView || !isViewLoaded())
        return;
    QWidget *root = view();
    const int cardHeight = kit::view::frame(m_containerView).height();
    // The card's vertical extent when centred, in the screen's points (where the keyboard's
    // frame is given).
    QPoint origin;
    if (QWidget *screen = kit::Screen::main().widget())
        origin = screen->mapFromGlobal(root->mapToGlobal(QPoint(0, 0)));
    const QRect band(origin.x(), origin.y() + (root->height() - cardHeight) / 2, 1, cardHeight);
    const QRect overlap = endFrame.toRect().intersected(band);
    if (overlap.isEmpty() || m_didMoveUp)
        return;
    m_didMoveUp = true;
    const QVariant duration = notification.userInfo.value(kit::keyboard::AnimationDurationUserInfoKey);
    const double seconds = duration.isValid() ? duration.toDouble() : 0.25;
    containerCenterConstraint()->setConstant(-overlap.height() - 10);
    kit::animate(seconds, [root] { kit::layoutIfNeeded(root); });
}

void UserCredsInputViewController::keyboardWillHide(const platform::Notification &notification)
{
    if (!m_didMoveUp || !isViewLoaded())
        return;
    m_didMoveUp = false;
    const QVariant duration = notification.userInfo.value(kit::keyboard::AnimationDurationUserInfoKey);
    const double seconds = duration.isValid() ? duration.toDouble() : 0.2;
    containerCenterConstraint()->setConstant(0);
    QWidget *root = view();
    kit::animate(seconds, [root] { kit::layoutIfNeeded(root); });
}

void UserCredsInputViewController::reloadVaultlinkButton()
{
    const LoginViewController::PasswordManagerBridge &bridge = LoginViewController::passwordManager();
    const bool available = bridge.isAvailable && bridge.isAvailable();
    if (kit::LayoutConstraint *width = vaultlinkButtonWidth())
        width->setConstant(available ? 22 : 0);
    if (kit::LayoutConstraint *right = vaultlinkButtonRight())
        right->setConstant(available ? 12 : 0);
    if (kit::LayoutConstraint *left = vaultlinkButtonLeft())
        left->setConstant(available ? 4 : 0);
    if (m_vaultlinkButton)
        m_vaultlinkButton->setVisible(available);
}

void UserCredsInputViewController::findLoginFromVaultlink(QWidget *sender)
{
    kit::keyboard::endEditing(viewIfLoaded());
    const LoginViewController::PasswordManagerBridge &bridge = LoginViewController::passwordManager();
    if (!bridge.findLogin)
        return;
    const std::weak_ptr<UserCredsInputViewController> weak = self();
    bridge.findLogin(LoginViewController::productWebAddress, this, sender, [weak](const QVariantMap &found, const platform::Error &error) {
        const auto prompt = weak.lock();
        if (!prompt || error || !prompt->m_usernameTextBox || !prompt->m_passwordTextBox)
            return;
        const QVariant name = found.value(QStringLiteral("username"));
        const QVariant password = found.value(QStringLiteral("password"));
        if (name.typeId() != QMetaType::QString || password.typeId() != QMetaType::QString)
            return;
        // A login kept for someone else is not this session's.
        if (prompt->m_usernameTextBox->isReadOnly() && name.toString() != prompt->m_usernameTextBox->text())
            return;
        prompt->m_usernameTextBox->setText(name.toString());
        prompt->m_passwordTextBox->setText(password.toString());
    });
}

bool UserCredsInputViewController::textFieldShouldReturn(QLineEdit *textField)
{
    if (textField == m_usernameTextBox)
        kit::keyboard::becomeFirstResponder(m_passwordTextBox);
    else if (textField == m_passwordTextBox)
        login();
    return true;
}

void UserCredsInputViewController::textFieldDidBeginEditing(QLineEdit *textField)
{
    LoginColors &login = SkinManager::defaultManager().colors().loginColors();
    if (textField == m_usernameTextBox && m_emailImageView)
        m_emailImageView->setImage(ZLFormats::maskedIcon(userIconImage(true), login.textfiledsIconsSelected()));
    else if (textField == m_passwordTextBox && m_passwordImageView)
        m_passwordImageView->setImage(ZLFormats::maskedIcon(loginImageNamed(QStringLiteral("TextBoxPasswordFull")), login.textfiledsIconsSelected()));
}

void UserCredsInputViewController::textFieldDidEndEditing(QLineEdit *textField)
{
    LoginColors &login = SkinManager::defaultManager().colors().loginColors();
    if (textField == m_usernameTextBox && m_emailImageView)
        m_emailImageView->setImage(ZLFormats::maskedIcon(userIconImage(false), login.textfiledsIcons()));
    else if (textField == m_passwordTextBox && m_passwordImageView)
        m_passwordImageView->setImage(ZLFormats::maskedIcon(loginImageNamed(QStringLiteral("TextBoxPassword")), login.textfiledsIcons()));
}

void UserCredsInputViewController::login()
{
    if (m_closing)
        return;
    const QString name = m_usernameTextBox ? m_usernameTextBox->text() : QString();
    if (name.isEmpty()) {
        showAlert(m_isUsername ? QStringLiteral("Please fill username") : QStringLiteral("Please fill E-Mail"));
        return;
    }
    const QString password = m_passwordTextBox ? m_passwordTextBox->text() : QString();
    if (password.isEmpty()) {
        showAlert(QStringLiteral("Please fill password"));
        return;
    }
    kit::keyboard::endEditing(viewIfLoaded());
    startWaitAnim();
    const std::weak_ptr<UserCredsInputViewController> weak = self();
    ServerManager::defaultManager().authenticateGatewayUsername(name, password, [weak](const platform::Error &error) {
        const auto prompt = weak.lock();
        if (!prompt)
            return;
        prompt->stopWaitAnim();
        if (!error) {
            prompt->closeThenRun(std::exchange(prompt->m_compBlock, nullptr));
            prompt->m_cancelBlock = nullptr;
            return;
        }
        // Cancelled (the sign-in's session went): the prompt stays for another try, silently.
        if (ServerManager::isCancelled(error))
            return;
        prompt->showAlert(error.localizedDescription());
    });
}

void UserCredsInputViewController::cancel()
{
    if (m_closing)
        return;
    kit::keyboard::endEditing(viewIfLoaded());
    closeThenRun(std::exchange(m_cancelBlock, nullptr));
    m_compBlock = nullptr;
}

void UserCredsInputViewController::closeThenRun(std::function<void()> block)
{
    m_closing = true;
    // The prompt holds itself until its window is down, so the closure runs after it has gone.
    const std::shared_ptr<UserCredsInputViewController> prompt = self();
    dismiss(true, [prompt, block = std::move(block)] {
        (void)prompt;
        if (block)
            block();
    });
}

void UserCredsInputViewController::showAlert(const QString &message)
{
    auto alert = kit::AlertController::create(QString(), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}

void UserCredsInputViewController::startWaitAnim()
{
    if (m_containerView) {
        m_containerView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        kit::view::setAlpha(m_containerView, 0.5);
    }
    if (m_waitIndicator) {
        m_waitIndicator->show();
        m_waitIndicator->startAnimating();
    }
}

void UserCredsInputViewController::stopWaitAnim()
{
    if (m_containerView) {
        m_containerView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        kit::view::setAlpha(m_containerView, 1);
    }
    if (m_waitIndicator) {
        m_waitIndicator->stopAnimating();
        m_waitIndicator->hide();
    }
}
