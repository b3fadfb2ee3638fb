/*
 * Runs the password reset in two steps: an address is sent to the publisher, which answers with a
 * confirmation code, and then the code and a new password are sent. Both steps are built in
 * loadView and laid over each other; openStep2interactionViews flips from the first to the second
 * once the first request succeeds. Each request goes through runRequest, which shows a wait screen
 * and drops replies whose generation number is out of date, then hands the reply to an outcome
 * method that shows an alert or moves on. The result leaves through the delegate, as an empty
 * error on cancel or as the new password. An address ending in "/qa" switches the stored publisher
 * setting, and restoreServer writes the usual one back when the screen is closed or destroyed.
 */
#include "login/ResetPasswordViewController.h"

#include "login/LoginRootView_p.h"
#include "login/PasswordReplies_p.h"
#include "login/PasswordScreens_p.h"
#include "platform/kit/Font.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/Plist/PlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "server/ServerManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/net/NetError.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace {

using passwordscreens::cssColor;

// The two values this screen writes under PlistHandler::ServerKey: the first when the typed
// address ends in "/qa", the second from restoreServer.
const QString kServerQA = QStringLiteral("ZL QA");
const QString kServerOrganization = QStringLiteral("OrganizationServer");
// Shown when no reply object arrived, and also when a refusal carries no text in "Msg".
const QString kErrorReceivingData = QStringLiteral("Error receiving data.");
const QString kOffline = QStringLiteral("The Internet connection appears to be offline.");

// The resting image of each field's icon, by the icon's tag; the editing image adds "Full".
QString resetIconBaseName(int tag)
{
    // Tags 1 and 2 are the address fields of the two steps, 3 is the confirmation code, and 4 and
    // 5, the two password fields, fall to the default. loadView assigns these tags and
    // setFieldIcon maps fields back to them, so the three places must agree.
    switch (tag) {
    case 1:
    case 2:
        return QStringLiteral("TextBoxMail");
    case 3:
        return QStringLiteral("AlertIcon");
    default:
        return QStringLiteral("TextBoxPassword");
    }
}

// The screen's interface file: both steps stacked in one column, the step that is not shown
// hidden, the cancel button under the step that is.
class ResetPasswordRootView : public kit::LayoutView
{
public:
    // These sizes feed both the height sums below and the frames in layoutSubviews, so a change
    // here moves both together.
    static constexpr int columnWidth = 360;
    static constexpr int fieldHeight = 50;
    static constexpr int buttonHeight = 46;
    static constexpr int hintHeight = 66;

    // loadView fills these pointers after creating each widget. The place helper skips null ones,
    // so a layout pass that runs before the view is fully built does no harm.
    QPointer<QWidget> background;
    QPointer<QWidget> title;
    QPointer<QWidget> step1;
    QPointer<QWidget> step1Hint;
    QPointer<QWidget> step1Box;
    QPointer<QWidget> step1Icon;
    QPointer<QWidget> step1Field;
    QPointer<QWidget> step1Send;
    QPointer<QWidget> step2;
    QPointer<QWidget> step2Hint;
    QPointer<QWidget> step2Box;
    // Indexed by row, top to bottom: address, code, new password, repeated password. The widgets
    // are children of step2Box.
    QWidget *step2Rows[4] = {};
    QWidget *step2Icons[4] = {};
    QWidget *step2Fields[4] = {};
    QPointer<QWidget> step2Reset;
    QPointer<QWidget> step2Again;
    QPointer<QWidget> cancel;
    // Decides how far down the cancel button sits; hiding and showing the steps themselves is done
    // by openStep2interactionViews.
    bool showsStep2 = false;

    // The sums repeat the vertical gaps used in layoutSubviews, so a gap changed there must change
    // here too. Step 1 comes to 66 + 12 + 50 + 16 + 46 = 190.
    static int step1Height() { return hintHeight + 12 + fieldHeight + 16 + buttonHeight; }
    // Four rows of 50 and the three one-point gaps between them give 203.
    static int step2BoxHeight() { return 4 * fieldHeight + 3; }
    // The last 10 + 36 are the gap and height of the button that asks for a new code, which makes
    // 389 in total.
    static int step2Height() { return hintHeight + 12 + step2BoxHeight() + 16 + buttonHeight + 10 + 36; }

protected:
    // Places both steps at the same spot whether or not they are visible, so the flip between them
    // needs no new frames. Children of a step are placed in that step's own coordinates, and those
    // of a field box in the box's.
    void layoutSubviews() override
    {
        const int w = width();
        const int h = height();
        auto place = [](QWidget *view, const QRect &frame) {
            if (view)
                kit::view::setFrame(view, frame);
        };
        place(background, rect());
        // Keeps 16 points free on each side until the column reaches its full width. A view 375
        // wide gets a column of 343 at left 16; one 1024 wide gets 360 at left 332. The max with 0
        // keeps the width from going negative in a very narrow view.
        const int column = std::min(columnWidth, std::max(0, w - 32));
        const int left = (w - column) / 2;
        // A height under 700 counts as compact even when the screen's size class does not, so a
        // small window also gets the tighter spacing.
        const bool compact = kit::Screen::main().traitCollection().verticalSizeClass == kit::SizeClass::Compact || h < 700;
        const int titleTop = compact ? 40 : 110;
        place(title, QRect(left, titleTop, column, 34));
        // The steps start at 40 + 34 + 16 = 90 when compact and at 110 + 34 + 28 = 172 otherwise.
        const int stepsTop = titleTop + 34 + (compact ? 16 : 28);

        place(step1, QRect(left, stepsTop, column, step1Height()));
        place(step1Hint, QRect(0, 0, column, hintHeight));
        place(step1Box, QRect(0, hintHeight + 12, column, fieldHeight));
        const int iconSide = 22;
        // Text starts at 40 in every row, past the icon that covers 10 to 32. With a column of 360
        // the field is 360 - 40 - 10 = 310 wide.
        const int fieldLeft = 8 + iconSide + 10;
        place(step1Icon, QRect(10, (fieldHeight - iconSide) / 2, iconSide, iconSide));
        place(step1Field, QRect(fieldLeft, 1, column - fieldLeft - 10, fieldHeight - 2));
        place(step1Send, QRect(0, hintHeight + 12 + fieldHeight + 16, column, buttonHeight));

        place(step2, QRect(left, stepsTop, column, step2Height()));
        place(step2Hint, QRect(0, 0, column, hintHeight));
        place(step2Box, QRect(0, hintHeight + 12, column, step2BoxHeight()));
        for (int row = 0; row < 4; ++row) {
            // A one-point gap between the rows shows the box's colour as a line.
            const int top = row * (fieldHeight + 1);
            // The first strip starts one point lower and the last ends one point earlier, which
            // leaves the box's border uncovered. Row 0 covers y 1 to 49, row 1 starts at 51, so y
            // 50 stays free; row 3 covers 153 to 201 and leaves y 202, the last line of the
            // 203-point box.
            const int inset = row == 0 ? 1 : 0;
            place(step2Rows[row], QRect(1, top + inset, column - 2, fieldHeight - inset - (row == 3 ? 1 : 0)));
            place(step2Icons[row], QRect(10, top + (fieldHeight - iconSide) / 2, iconSide, iconSide));
            place(step2Fields[row], QRect(fieldLeft, top + 1, column - fieldLeft - 10, fieldHeight - 2));
        }
        const int resetTop = hintHeight + 12 + step2BoxHeight() + 16;
        place(step2Reset, QRect(0, resetTop, column, buttonHeight));
        place(step2Again, QRect(0, resetTop + buttonHeight + 10, column, 36));

        // Cancel follows the visible step. In the roomy layout it sits at 172 + 190 + 14 = 376
        // during step 1 and at 172 + 389 + 14 = 575 during step 2.
        const int stepHeight = showsStep2 ? step2Height() : step1Height();
        place(cancel, QRect(left, stepsTop + stepHeight + 14, column, 40));
    }
};

// The rows of step 2 paint the box's colour between them: each row is a strip of the screen's
// own colour on it.
class ResetFieldRow : public QWidget
{
public:
    using QWidget::QWidget;
};

QPushButton *resetButton(QWidget *parent, const QString &identifier, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A click on the button must not take the focus from a field: losing it would count as the end
    // of editing and change the field's icon.
    button->setFocusPolicy(Qt::NoFocus);
    kit::view::setAccessibilityIdentifier(button, identifier);
    return button;
}

QLabel *resetLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    // Text is shown literally, so characters that look like markup are not interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setRounded(QWidget *view, const QString &name, const QString &rules)
{
    // The rule is bound to the object's name. Without the name selector, the border and background
    // would also apply to the widgets inside the view.
    view->setObjectName(name);
    // A plain QWidget paints a style sheet background only with this attribute set.
    view->setAttribute(Qt::WA_StyledBackground, true);
    // The two-argument form of arg fills both places in one pass, so a percent sign within the
    // rules is not taken for a place marker.
    view->setStyleSheet(QStringLiteral("QWidget#%1 { %2 }").arg(name, rules));
}

} // namespace

ResetPasswordViewController::ResetPasswordViewController() = default;

// Covers a screen that is destroyed without viewDidDisappear having run as a closing.
// restoreServer does not call self(), which would fail here because shared_from_this no longer
// works during destruction.
ResetPasswordViewController::~ResetPasswordViewController()
{
    restoreServer();
}

// Needs the screen to be owned by a shared_ptr already, so it must not be called from the
// constructor or the destructor.
std::shared_ptr<ResetPasswordViewController> ResetPasswordViewController::self()
{
    return std::static_pointer_cast<ResetPasswordViewController>(shared_from_this());
}

// Creates the wait screen on first use and keeps it for later requests. The result can be null
// when creation fails, and runRequest then works without a wait screen.
kit::Ref<ZLActivityIndicatorViewController> ResetPasswordViewController::indicationViewController()
{
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController) {
            // This screen owns the wait screen, which holds the closure. A strong pointer in the
            // closure would close that circle and neither would be released.
            const std::weak_ptr<ResetPasswordViewController> weak = self();
            m_indicationViewController->setCancelActionClosure([weak] {
                // The generation moves on before the tasks are cancelled, so a reply delivered
                // during the cancelling is already out of date and shows no alert.
                if (const auto screen = weak.lock())
                    ++screen->m_requestGeneration;
                // Runs even when the screen is gone, and reaches every task of the shared manager,
                // not just the request started here.
                ServerManager::defaultManager().cancelAllTasks();
            });
        }
    }
    return m_indicationViewController;
}

// Builds both steps by hand and records each widget twice: in the root view for layout and in this
// object's members and lists for behaviour and styling. viewDidLoad relies on the lists being
// filled here.
void ResetPasswordViewController::loadView()
{
    auto *root = new ResetPasswordRootView;
    kit::view::setAccessibilityIdentifier(root, Identifier);

    m_backgroundImage = new kit::ImageView({}, root);
    m_backgroundImage->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    m_backgroundImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    root->background = m_backgroundImage.data();

    QLabel *title = resetLabel(root, QStringLiteral("Reset password"));
    kit::view::setAccessibilityIdentifier(title, QStringLiteral("resetTitleLabel"));
    root->title = title;

    // Registers each icon in m_icons, through which setAllAppearance tints it, and tags it so that
    // setFieldIcon can find it again.
    auto makeIcon = [this](QWidget *parent, int tag) {
        auto *icon = new kit::ImageView(loginImageNamed(resetIconBaseName(tag)), parent);
        icon->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        kit::view::setTag(icon, tag);
        m_icons.emplace_back(icon);
        return icon;
    };
    auto makeField = [this](QWidget *parent, const QString &identifier, const QString &placeholder, bool password) {
        QLineEdit *field = passwordscreens::plainField(parent, identifier, password);
        field->setPlaceholderText(placeholder);
        // Password fields already got their hints from plainField; setting these as well would
        // replace the ones that mark the text as sensitive.
        if (!password)
            field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
        m_textFields.emplace_back(field);
        return field;
    };

    // Step 1: the address.
    m_step1View = new QWidget(root);
    kit::view::setAccessibilityIdentifier(m_step1View, QStringLiteral("step1View"));
    root->step1 = m_step1View.data();
    root->step1Hint = resetLabel(m_step1View, QStringLiteral("Enter your e-mail address or login name and we will send you a confirmation code."));
    m_step1TexfieldContainer = new QWidget(m_step1View);
    root->step1Box = m_step1TexfieldContainer.data();
    root->step1Icon = makeIcon(m_step1TexfieldContainer, 1);
    m_step1emailTextfield = makeField(m_step1TexfieldContainer, QStringLiteral("step1emailTextfield"), QStringLiteral("E-mail or login name"), false);
    root->step1Field = m_step1emailTextfield.data();
    m_step1SendButton = resetButton(m_step1View, QStringLiteral("step1SendButton"), QStringLiteral("SEND CODE"));
    root->step1Send = m_step1SendButton.data();
    m_buttons.emplace_back(m_step1SendButton);

    // Step 2: the code and the new password, hidden until the code is on its way.
    m_step2View = new QWidget(root);
    kit::view::setAccessibilityIdentifier(m_step2View, QStringLiteral("step2View"));
    root->step2 = m_step2View.data();
    root->step2Hint = resetLabel(m_step2View, QStringLiteral("Enter the confirmation code we sent you and choose a new password."));
    m_textfieldsContainerView = new QWidget(m_step2View);
    root->step2Box = m_textfieldsContainerView.data();
    // The order of this table fixes the row index used by the root view, the icon tags and the
    // assignments after the loop. Inserting or moving a row means changing all of them.
    const struct
    {
        const char *identifier;
        const char *placeholder;
        bool password;
    } rows[4] = {{"step2emailTextfield", "E-mail or login name", false},
                 {"step2confirmationCodeTextfield", "Confirmation code", false},
                 {"step2newpasswordTextfield", "New password", true},
                 {"step2ConfirmPasswordTextfield", "Confirm new password", true}};
    QLineEdit *step2Fields[4] = {};
    for (int row = 0; row < 4; ++row) {
        auto *strip = new ResetFieldRow(m_textfieldsContainerView);
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        root->step2Rows[row] = strip;
        // Rows 0 to 3 get tags 2 to 5, since tag 1 belongs to the icon of step 1.
        root->step2Icons[row] = makeIcon(m_textfieldsContainerView, row + 2);
        step2Fields[row] = makeField(m_textfieldsContainerView, QLatin1String(rows[row].identifier),
                                     QLatin1String(rows[row].placeholder), rows[row].password);
        root->step2Fields[row] = step2Fields[row];
        // Puts the strip under its siblings, so that its fill cannot cover an icon or a field.
        strip->lower();
    }
    m_step2emailTextfield = step2Fields[0];
    m_step2confirmationCodeTextfield = step2Fields[1];
    // makeField gave this field the e-mail hints because it is not a password field. Setting hints
    // replaces them, so the code is no longer limited to the characters of an address.
    m_step2confirmationCodeTextfield->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_step2newpasswordTextfield = step2Fields[2];
    m_step2ConfirmPasswordTextfield = step2Fields[3];
    m_step2ResetPasswordButton = resetButton(m_step2View, QStringLiteral("step2ResetPasswordButton"), QStringLiteral("RESET PASSWORD"));
    root->step2Reset = m_step2ResetPasswordButton.data();
    // m_buttons holds the two filled buttons. The new-code and cancel buttons stay out of it
    // because setAllAppearance gives them an outline instead.
    m_buttons.emplace_back(m_step2ResetPasswordButton);
    m_step2ReConfirmButton = resetButton(m_step2View, QStringLiteral("step2ReConfirmButton"), QStringLiteral("Send a new code"));
    root->step2Again = m_step2ReConfirmButton.data();
    // Hidden and fully transparent: openStep2interactionViews has to undo both for the step to be
    // seen.
    m_step2View->hide();
    kit::view::setAlpha(m_step2View, 0);

    m_cancelButton = resetButton(root, QStringLiteral("resetCancelButton"), QStringLiteral("Cancel"));
    root->cancel = m_cancelButton.data();

    setView(root);
}

void ResetPasswordViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    const QVariant backgroundName = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("ZLLoginBackground"));
    // A missing entry, or one that is not text, gives an empty name and so the plain background
    // colour below.
    const QString background = backgroundName.typeId() == QMetaType::QString ? backgroundName.toString() : QString();
    if (!background.isEmpty()) {
        m_backgroundImage->setImage(ZLFormats::imageNamed(background));
    } else {
        m_backgroundImage->setImage({});
        kit::view::setBackgroundColor(m_backgroundImage, SkinManager::defaultManager().colors().loginColors().backgroundColor());
    }
    m_stepNumber = 1;
    // Fills in the current user's login name to save typing. The sample account is left out, and
    // without a user the field stays empty.
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
    if (user && user->userName() != ServerManager::sampleAccountUserName())
        m_step1emailTextfield->setText(user->userName());
    setAllAppearance();

    const std::weak_ptr<ResetPasswordViewController> weak = self();
    // The button is also the context object, so the connection ends with the button. The weak
    // pointer covers a click that arrives after the screen has gone, and the locked one keeps the
    // screen alive while the action runs.
    auto connectButton = [weak](QPushButton *button, void (ResetPasswordViewController::*action)()) {
        QObject::connect(button, &QPushButton::clicked, button, [weak, action] {
            if (const auto screen = weak.lock())
                (screen.get()->*action)();
        });
    };
    connectButton(m_step1SendButton, &ResetPasswordViewController::sendConfirmationCode);
    // Asking for a new code repeats the first request with the text still held in the hidden step
    // 1 field.
    connectButton(m_step2ReConfirmButton, &ResetPasswordViewController::sendConfirmationCode);
    connectButton(m_step2ResetPasswordButton, &ResetPasswordViewController::sendResetPassword);
    connectButton(m_cancelButton, &ResetPasswordViewController::cancel);
    for (const QPointer<QLineEdit> &field : m_textFields) {
        QLineEdit *edit = field.data();
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [weak, edit] {
            if (const auto screen = weak.lock())
                screen->textFieldShouldReturn(edit);
        });
        // The filter makes itself a child of the field and is deleted with it, so no pointer to it
        // needs keeping.
        new passwordscreens::FieldEditingFilter(edit, [weak](QLineEdit *editing, bool begins) {
            if (const auto screen = weak.lock()) {
                if (begins)
                    screen->textFieldDidBeginEditing(editing);
                else
                    screen->textFieldDidEndEditing(editing);
            }
        });
    }
}

void ResetPasswordViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // The wait screen or an alert going away shows this screen again: the field the user was
    // in keeps the keyboard then.
    if (m_stepNumber == 1 && !kit::keyboard::isVisible())
        kit::keyboard::becomeFirstResponder(m_step1emailTextfield);
}

void ResetPasswordViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    dissmisKeyboard();
}

// Limits the screen to the two upright orientations.
unsigned ResetPasswordViewController::supportedInterfaceOrientations() const
{
    return kit::InterfaceOrientationMaskPortrait | kit::InterfaceOrientationMaskPortraitUpsideDown;
}

void ResetPasswordViewController::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // Closed (not only covered): the QA switch ends here, whoever still holds the screen.
    if (!presentingViewController())
        restoreServer();
}

// Writes the fixed value without looking at what is stored, so running it on closing and again
// from the destructor gives the same result. A failed write is logged and not tried again here.
void ResetPasswordViewController::restoreServer()
{
    if (const platform::Error error = PlistHandler::writeToPlistWithDictionary({{PlistHandler::ServerKey, kServerOrganization}}))
        ZLOG_ERROR(QStringLiteral("The publisher setting could not be put back: %1").arg(error.localizedDescription()));
}

// Does not close the screen itself; that is left to the delegate. The type of the second argument
// picks the overload: an Error here, a QString when the password was changed.
void ResetPasswordViewController::cancel()
{
    if (const auto receiver = delegate())
        receiver->PasswordViewController(this, platform::Error());
}

// Serves both the first request and the new-code button of step 2. In both cases the address comes
// from the step 1 field.
void ResetPasswordViewController::sendConfirmationCode()
{
    if (!m_step1emailTextfield)
        return;
    QString email = m_step1emailTextfield->text();
    // Four characters is also what the suffix handling below needs: "/qa" alone is refused here,
    // while "a/qa" passes and leaves "a".
    if (email.size() < 4) {
        showAlert(QStringLiteral("Invalid E-mail"));
        return;
    }
    // The suffix is matched in any letter case. "user1/QA" stores the QA setting and becomes
    // "user1".
    if (email.right(3).toLower() == QLatin1String("/qa")) {
        email.chop(3);
        // The field is rewritten because step 2 copies its text and sendResetPassword reads it
        // again; the suffix must not reach either.
        m_step1emailTextfield->setText(email);
        // Stored before the request is started. If the write fails, the failure is logged and the
        // request still goes out.
        if (const platform::Error error = PlistHandler::writeToPlistWithDictionary({{PlistHandler::ServerKey, kServerQA}}))
            ZLOG_ERROR(QStringLiteral("The QA publisher could not be chosen: %1").arg(error.localizedDescription()));
    }
    getConfirmationFromServerForEmail(email);
}

// Checks the input in a fixed order and stops at the first problem, so one alert is shown at a
// time. Nothing is sent until all three checks pass.
void ResetPasswordViewController::sendResetPassword()
{
    const QString code = m_step2confirmationCodeTextfield ? m_step2confirmationCodeTextfield->text() : QString();
    const QString password = m_step2newpasswordTextfield ? m_step2newpasswordTextfield->text() : QString();
    const QString repeated = m_step2ConfirmPasswordTextfield ? m_step2ConfirmPasswordTextfield->text() : QString();
    // The code is compared as typed, without trimming: eight characters followed by a space count
    // as nine and are refused.
    if (code.size() != 8) {
        showAlert(QStringLiteral("Invalid confirmation code"));
        return;
    }
    if (password.isEmpty()) {
        showAlert(QStringLiteral("Invalid password"));
        return;
    }
    if (password != repeated) {
        showAlert(QStringLiteral("Invalid password confirmation"));
        return;
    }
    // The address is taken from step 1, the one the code was requested for; the field in step 2 is
    // only a copy to look at.
    setNewPasswordOnServerForEmail(m_step1emailTextfield ? m_step1emailTextfield->text() : QString(), code, password);
}

void ResetPasswordViewController::getConfirmationFromServerForEmail(const QString &email)
{
    // The login name goes out in lower case, as it does in the reset request, so "User1" names the
    // same account in both. The field keeps what was typed.
    const std::weak_ptr<ResetPasswordViewController> weak = self();
    runRequest(ServerPurpose::ForgotPassword, QJsonObject{{QStringLiteral("LoginName"), email.toLower()}},
               [weak](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                   if (const auto screen = weak.lock())
                       screen->confirmationCodeOutcome(reply, error);
               });
}

void ResetPasswordViewController::setNewPasswordOnServerForEmail(const QString &email, const QString &confirmationKey,
                                                                 const QString &newPassword)
{
    const std::weak_ptr<ResetPasswordViewController> weak = self();
    runRequest(ServerPurpose::ResetPassword,
               QJsonObject{{QStringLiteral("LoginName"), email.toLower()},
                           {QStringLiteral("Key"), confirmationKey},
                           {QStringLiteral("NewPassword"), newPassword}},
               [weak](const std::optional<QJsonObject> &reply, const platform::Error &error) {
                   if (const auto screen = weak.lock())
                       screen->resetPasswordOutcome(reply, error);
               });
}

// Runs one request behind the wait screen and calls the outcome at most once, after the wait
// screen has been told to go. The outcome is not called when the request was cancelled or a newer
// one took its place.
void ResetPasswordViewController::runRequest(ServerPurpose purpose, const QJsonObject &body, Outcome outcome)
{
    // Each request gets its own number, and cancelling moves the counter too. If request 1 is
    // cancelled, the counter becomes 2, the late reply still carrying 1 is ignored, and the next
    // request gets 3.
    const quint64 generation = ++m_requestGeneration;
    const std::weak_ptr<ResetPasswordViewController> weak = self();
    auto send = [weak, purpose, body, outcome = std::move(outcome), generation] {
        // The sending may come after the wait screen has appeared, and by then the user may have
        // cancelled or the screen may be gone; in both cases nothing is sent.
        const auto screen = weak.lock();
        if (!screen || screen->m_requestGeneration != generation)
            return;
        // The reply holds the screen until it is handled, so the screen (and with it the QA
        // switch) never goes while its request runs.
        ServerManager::defaultManager().requestForPurpose(
            purpose, body,
            [screen, outcome, generation](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                                          const platform::Error &error) {
                // Cancelled on the wait screen while the reply was on its way.
                if (screen->m_requestGeneration != generation)
                    return;
                // Cancelled elsewhere (a sign-out, another flow): the wait ends without a word.
                if (ServerManager::isCancelled(error)) {
                    if (const kit::Ref<ZLActivityIndicatorViewController> wait = screen->m_indicationViewController)
                        wait->dismiss(true);
                    return;
                }
                // Captures copies of the reply and the error, because the dismissal may finish
                // after this callback has returned and its references have ended.
                auto handle = [outcome, reply, error] { outcome(reply, error); };
                // The outcome runs as the dismissal's completion, so that an alert it presents
                // does not compete with the wait screen still on display.
                if (const kit::Ref<ZLActivityIndicatorViewController> wait = screen->m_indicationViewController)
                    wait->dismiss(true, handle);
                else
                    handle();
            });
    };
    // Sending is handed over as the completion of the presentation. Without a wait screen the
    // request starts at once.
    if (const kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController())
        wait->presentFrom(this, true, std::move(send));
    else
        send();
}

QString ResetPasswordViewController::requestFailureMessage(const platform::Error &error)
{
    // The domain is checked along with the code, since the same number may mean something else in
    // another domain.
    if (error.domain() == platform::net::URLError::Domain && error.code() == platform::net::URLError::NotConnectedToInternet)
        return kOffline;
    return error.localizedDescription();
}

// Handles the three levels of failure in turn: no usable reply, a reply that refuses, and success.
// The refusals leave the step as it is, so the user can correct the address and try again.
void ResetPasswordViewController::confirmationCodeOutcome(const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    if (error || !reply) {
        showAlert(error ? requestFailureMessage(error) : kErrorReceivingData);
        return;
    }
    // A status that is missing, is text or has a fraction is read as 0 and so counts as a refusal:
    // {"Status": "1"} does not open step 2, {"Status": 1} does.
    if (passwordreply::status(*reply) != 1) {
        showAlert(passwordreply::message(*reply, kErrorReceivingData));
        return;
    }
    // A new code asked for from step 2 changes nothing on screen.
    if (m_stepNumber != 1)
        return;
    if (m_step2emailTextfield && m_step1emailTextfield) {
        m_step2emailTextfield->setText(m_step1emailTextfield->text());
        // Together these three settings close the field to clicks, focus and typing. The address
        // therefore cannot drift from the one the code was sent for.
        m_step2emailTextfield->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_step2emailTextfield->setFocusPolicy(Qt::NoFocus);
        m_step2emailTextfield->setReadOnly(true);
        QPalette palette = m_step2emailTextfield->palette();
        // Dimmed as a field that cannot be edited, yet legible on the white field.
        palette.setColor(QPalette::Text, SkinManager::defaultManager().colors().cellSubTitleColor());
        m_step2emailTextfield->setPalette(palette);
    }
    // The field can no longer gain or lose focus, so no editing event will tint this icon again
    // and the grey stays.
    if (auto *icon = dynamic_cast<kit::ImageView *>(viewIfLoaded() ? kit::view::viewWithTag(view(), 2) : nullptr))
        icon->setImage(ZLFormats::maskedIcon(loginImageNamed(resetIconBaseName(2)), SkinManager::defaultManager().colors().zenlarkLightGrey()));
    openStep2interactionViews();
    // From here on viewDidAppear leaves the keyboard alone, and a further code request ends
    // without touching the fields.
    m_stepNumber = 2;
    kit::keyboard::becomeFirstResponder(m_step2confirmationCodeTextfield);
}

void ResetPasswordViewController::resetPasswordOutcome(const std::optional<QJsonObject> &reply, const platform::Error &error)
{
    if (error || !reply) {
        showAlert(error ? requestFailureMessage(error) : kErrorReceivingData);
        return;
    }
    const qint64 status = passwordreply::status(*reply);
    // This status empties both password fields, so a new password has to be typed twice again,
    // while the code stays in place. Other refusals further down leave the fields as they are.
    if (status == 51102) {
        showAlert(passwordreply::message(*reply, kErrorReceivingData));
        for (QLineEdit *field : {m_step2newpasswordTextfield.data(), m_step2ConfirmPasswordTextfield.data()})
            if (field)
                field->clear();
        return;
    }
    if (status == 1) {
        showPasswordChangedAlert();
        return;
    }
    showAlert(passwordreply::message(*reply, kErrorReceivingData));
}

// The delegate hears of the change when OK is tapped, not when the reply arrives, so the alert is
// seen before the delegate acts.
void ResetPasswordViewController::showPasswordChangedAlert()
{
    auto alert = kit::AlertController::create(QString(), QStringLiteral("Password changed"), kit::AlertController::Style::Alert);
    const std::weak_ptr<ResetPasswordViewController> weak = self();
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel, [weak](kit::AlertAction &) {
        // The locked pointer keeps the screen alive through the delegate's call, even if the
        // delegate lets go of it there.
        const auto screen = weak.lock();
        if (!screen)
            return;
        // The field's text as it stands when the button is tapped.
        const QString password = screen->m_step2newpasswordTextfield ? screen->m_step2newpasswordTextfield->text() : QString();
        if (const auto receiver = screen->delegate())
            receiver->PasswordViewController(screen.get(), password);
    }));
    present(alert, true);
}

void ResetPasswordViewController::showAlert(const QString &message)
{
    auto alert = kit::AlertController::create(QString(), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}

// Flips step 1 away and step 2 in at the same time, over half a second each. Does nothing when the
// view is not loaded.
void ResetPasswordViewController::openStep2interactionViews()
{
    auto *root = dynamic_cast<ResetPasswordRootView *>(viewIfLoaded());
    if (!root)
        return;
    // Must be set before the new layout: it moves the cancel button down by 389 - 190 = 199
    // points, clear of the taller step.
    root->showsStep2 = true;
    root->setNeedsLayout();
    QWidget *step1 = m_step1View;
    QWidget *step2 = m_step2View;
    if (step1)
        kit::transition(step1, 0.5, kit::AnimationOptionTransitionFlipFromRight, [step1] {
            kit::view::setAlpha(step1, 0);
            step1->hide();
        });
    if (step2)
        kit::transition(step2, 0.5, kit::AnimationOptionTransitionFlipFromRight, [step2] {
            kit::view::setAlpha(step2, 1);
            step2->show();
        });
}

// Asks each field in turn, since no record is kept of which one has the keyboard.
void ResetPasswordViewController::dissmisKeyboard()
{
    for (const QPointer<QLineEdit> &field : m_textFields)
        kit::keyboard::resignFirstResponder(field);
}

// Makes the return key walk through step 2 from field to field. The last field of each step puts
// the keyboard away and submits, just as the step's button would.
bool ResetPasswordViewController::textFieldShouldReturn(QLineEdit *textField)
{
    if (!textField)
        return true;
    if (textField == m_step1emailTextfield) {
        kit::keyboard::resignFirstResponder(textField);
        sendConfirmationCode();
    } else if (textField == m_step2emailTextfield) {
        kit::keyboard::becomeFirstResponder(m_step2confirmationCodeTextfield);
    } else if (textField == m_step2confirmationCodeTextfield) {
        kit::keyboard::becomeFirstResponder(m_step2newpasswordTextfield);
    } else if (textField == m_step2newpasswordTextfield) {
        kit::keyboard::becomeFirstResponder(m_step2ConfirmPasswordTextfield);
    } else if (textField == m_step2ConfirmPasswordTextfield) {
        kit::keyboard::resignFirstResponder(textField);
        sendResetPassword();
    }
    return true;
}

void ResetPasswordViewController::setFieldIcon(QLineEdit *textField, bool editing)
{
    QWidget *root = viewIfLoaded();
    if (!root || !textField)
        return;
    // 0 stands for a field that has no icon, and the lookup below is then skipped.
    int tag = 0;
    if (textField == m_step1emailTextfield)
        tag = 1;
    else if (textField == m_step2emailTextfield)
        tag = 2;
    else if (textField == m_step2confirmationCodeTextfield)
        tag = 3;
    else if (textField == m_step2newpasswordTextfield)
        tag = 4;
    else if (textField == m_step2ConfirmPasswordTextfield)
        tag = 5;
    auto *icon = dynamic_cast<kit::ImageView *>(tag ? kit::view::viewWithTag(root, tag) : nullptr);
    if (!icon)
        return;
    LoginColors &colors = SkinManager::defaultManager().colors().loginColors();
    const QString base = resetIconBaseName(tag);
    // Starts again from the named image each time, not from the one on display, so shapes and
    // tints do not build up. Tag 1 switches between "TextBoxMail" and "TextBoxMailFull".
    icon->setImage(editing ? ZLFormats::maskedIcon(loginImageNamed(base + QStringLiteral("Full")), colors.textfiledsIconsSelected())
                           : ZLFormats::maskedIcon(loginImageNamed(base), colors.textfiledsIcons()));
}

void ResetPasswordViewController::textFieldDidBeginEditing(QLineEdit *textField)
{
    setFieldIcon(textField, true);
}

void ResetPasswordViewController::textFieldDidEndEditing(QLineEdit *textField)
{
    setFieldIcon(textField, false);
}

// Applies the skin to the widgets built in loadView. The fields, filled buttons and icons are
// styled through the lists kept there; the outlined buttons, boxes and labels are handled one by
// one below.
void ResetPasswordViewController::setAllAppearance()
{
    if (!isViewLoaded())
        return;
    SkinManager &skin = SkinManager::defaultManager();
    SkinColors &colors = skin.colors();
    LoginColors &login = colors.loginColors();
    kit::view::setBackgroundColor(view(), colors.containerBackgroundColor());
    for (const QPointer<QLineEdit> &field : m_textFields)
        setDesignForTexfield(field);
    for (const QPointer<QPushButton> &button : m_buttons)
        setDesignForButton(button);
    for (const QPointer<kit::ImageView> &icon : m_icons)
        setDesignForIcon(icon);
    // Falls back to the default font when the skin has none for this style.
    const QFont font = skin.fonts().cellSubTitle().value_or(QFont());
    // The outlined buttons stand on the sign-in background, so they take the text colour made for it.
    const QString accent = cssColor(login.loginButtonText());
    if (m_cancelButton) {
        m_cancelButton->setFont(font);
        // Both the text and the border refer to %1, so one argument colours the two alike.
        m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: 3px; }").arg(accent));
    }
    if (m_step1TexfieldContainer)
        setRounded(m_step1TexfieldContainer, QStringLiteral("step1TexfieldContainer"),
                   QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 3px;")
                       .arg(cssColor(login.textfiledsBackground()), cssColor(login.textfiledsBorder())));
    if (m_textfieldsContainerView) {
        // Fill and border share one colour here, unlike the box of step 1, because the fill is
        // what draws the lines between the rows.
        setRounded(m_textfieldsContainerView, QStringLiteral("textfieldsContainerView"),
                   QStringLiteral("background-color: %1; border: 1px solid %1; border-radius: 3px;").arg(cssColor(login.textfiledsBorder())));
        // The rows take the fields' colour, so the box shows only in the gaps between them.
        for (ResetFieldRow *strip : m_textfieldsContainerView->findChildren<ResetFieldRow *>(Qt::FindDirectChildrenOnly))
            kit::view::setBackgroundColor(strip, login.textfiledsBackground());
    }
    if (m_step2ReConfirmButton) {
        m_step2ReConfirmButton->setFont(font);
        m_step2ReConfirmButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; }").arg(accent));
    }
    // Searches the whole tree, so this reaches the title and the hints of both steps, the hidden
    // one included.
    for (QLabel *label : view()->findChildren<QLabel *>()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, login.infoLabels());
        label->setPalette(palette);
        label->setFont(font);
    }
    // Has to follow the loop above, which gives every label the plain font and would undo the
    // larger size. A base size of 15 makes the title 24.
    if (auto *title = view()->findChild<QLabel *>(QStringLiteral("resetTitleLabel"))) {
        QFont titleFont = font;
        kit::setFontSize(titleFont, kit::fontSize(font) * 1.6);
        title->setFont(titleFont);
    }
}

// Text colours go into the palette, and the style sheet names none. That lets
// confirmationCodeOutcome dim the address of step 2 later by changing the palette alone.
void ResetPasswordViewController::setDesignForTexfield(QLineEdit *textField)
{
    if (!textField)
        return;
    LoginColors &login = SkinManager::defaultManager().colors().loginColors();
    textField->setFont(SkinManager::defaultManager().fonts().cellSubTitle().value_or(QFont()));
    QPalette palette = textField->palette();
    palette.setColor(QPalette::PlaceholderText, login.textfiledsPlaceHolder());
    palette.setColor(QPalette::Text, login.textfiledsText());
    textField->setPalette(palette);
    textField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
}

// The look of the two main buttons, filled with the skin's colour. The white text is fixed and
// does not follow the skin.
void ResetPasswordViewController::setDesignForButton(QPushButton *button)
{
    if (!button)
        return;
    button->setFont(SkinManager::defaultManager().fonts().cellSubTitle().value_or(QFont()));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: %1; border: none; border-radius: 3px; }")
                              .arg(cssColor(SkinManager::defaultManager().colors().loginColors().loginButtonBackground())));
}

// Tints the image the icon holds at the moment, which at loading time is the resting one.
// setFieldIcon takes over once editing begins.
void ResetPasswordViewController::setDesignForIcon(kit::ImageView *icon)
{
    if (!icon)
        return;
    icon->setImage(ZLFormats::maskedIcon(icon->image(), SkinManager::defaultManager().colors().loginColors().textfiledsIcons()));
}
