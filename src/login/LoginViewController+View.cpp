// The login screen's interface file: its views, their constraints and the resting images the
// package does not carry (logo, field icons, server and password-manager buttons).

#include "login/LoginViewController.h"

#include "login/DrawnImageCache.h"
#include "login/LoginRootView_p.h"
#include "ui/InfiniteImageView.h"

#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {

// Drawn at twice the point size, white on transparent: the screen recolours them. The logo's
// wing turns by `wingDegrees` about its centre (the frames of the sign-in animation).
QSize loginImagePixels(const QString &name)
{
    // The painter works at two pixels to the point, so the logo's 220 pixels are 110 points and an
    // icon's 44 are 22, the side that layoutSubviews gives the field icons. drawnLoginImage also
    // passes this size when it reads a stored picture, so the reading and the drawing follow one
    // rule.
    const int side = name == QLatin1String("LoginLogo") ? 220 : 44;
    return {side, side};
}

// Each shape is laid out in fractions of the picture's side in points, so one set of numbers
// serves both sizes. The name picks the branch, and a name that matches none gets the mark in the
// last branch, the one place where wingDegrees has an effect.
QImage drawLoginImage(const QString &name, double wingDegrees)
{
    const int side = loginImagePixels(name).width();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter is opened, so that the painter's coordinates are points. Without it a
    // shape laid out over s points would cover only the top left quarter of the pixels.
    image.setDevicePixelRatio(2.0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side / 2.0; // points
    // A field's icon while the field is edited ("…Full"): the same shape, filled.
    const bool full = name.endsWith(QLatin1String("Full"));
    // "TextBoxMailFull" loses its last four letters and is drawn as "TextBoxMail". The suffix then
    // shows only in the pen and the brush.
    const QString shape = full ? name.chopped(4) : name;
    // For a 22 point icon the line is 22 / 11 = 2 points wide, and about 2.4 when filled. The fill
    // has an alpha of 110 out of 255, so the full white outline still stands out against it once
    // the screen has recoloured the picture.
    QPen pen(Qt::white, s / (full ? 9.0 : 11.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(full ? QBrush(QColor(255, 255, 255, 110)) : QBrush(Qt::NoBrush));
    if (shape == QLatin1String("AlertIcon")) {
        p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.36, s * 0.36);
        p.drawLine(QPointF(s * 0.5, s * 0.3), QPointF(s * 0.5, s * 0.56));
        // A point drawn with a round cap is a dot as wide as the pen, here the dot of the
        // exclamation mark.
        p.drawPoint(QPointF(s * 0.5, s * 0.7));
    } else if (shape == QLatin1String("TextBoxMail")) {
        const QRectF envelope(s * 0.12, s * 0.25, s * 0.76, s * 0.52);
        p.drawRoundedRect(envelope, s * 0.05, s * 0.05);
        QPainterPath flap;
        flap.moveTo(envelope.topLeft());
        // The tip lies at 0.25 + 0.52 * 0.55 = 0.536 of the side, a little below the envelope's
        // middle at 0.51.
        flap.lineTo(envelope.center().x(), envelope.top() + envelope.height() * 0.55);
        flap.lineTo(envelope.topRight());
        p.drawPath(flap);
    } else if (shape == QLatin1String("TextBoxUser")) {
        p.drawEllipse(QPointF(s * 0.5, s * 0.34), s * 0.17, s * 0.17);
        QPainterPath body;
        body.moveTo(s * 0.18, s * 0.86);
        body.cubicTo(s * 0.2, s * 0.58, s * 0.8, s * 0.58, s * 0.82, s * 0.86);
        p.drawPath(body);
    } else if (shape == QLatin1String("TextBoxPassword")) {
        p.drawRoundedRect(QRectF(s * 0.2, s * 0.45, s * 0.6, s * 0.42), s * 0.06, s * 0.06);
        // Qt counts arc angles in sixteenths of a degree, from three o'clock and anticlockwise, so
        // this is the upper half of the ellipse. Its ends lie at 0.14 + 0.25 = 0.39 of the height,
        // where the two straight legs start down to the lock's body at 0.45.
        p.drawArc(QRectF(s * 0.32, s * 0.14, s * 0.36, s * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(s * 0.32, s * 0.39), QPointF(s * 0.32, s * 0.45));
        p.drawLine(QPointF(s * 0.68, s * 0.39), QPointF(s * 0.68, s * 0.45));
    } else if (name == QLatin1String("LoginServer")) {
        for (int row = 0; row < 3; ++row) {
            // The boxes start at 0.14, 0.40 and 0.66 of the height. Each is 0.2 high, which leaves
            // gaps of 0.06 and a bottom margin of 0.14 equal to the top one.
            const QRectF box(s * 0.14, s * (0.14 + row * 0.26), s * 0.72, s * 0.2);
            p.drawRoundedRect(box, s * 0.04, s * 0.04);
            p.drawPoint(QPointF(s * 0.74, box.center().y()));
        }
    } else if (name == QLatin1String("LoginVault")) {
        p.drawEllipse(QPointF(s * 0.32, s * 0.5), s * 0.16, s * 0.16);
        // The shaft starts at 0.48, the right edge of the ring: 0.32 for its centre plus 0.16 for
        // its radius.
        p.drawLine(QPointF(s * 0.48, s * 0.5), QPointF(s * 0.88, s * 0.5));
        p.drawLine(QPointF(s * 0.76, s * 0.5), QPointF(s * 0.76, s * 0.66));
    } else {
        // The product's mark: a lark's wing over a "Z".
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
        // From here on strokes erase the disc instead of painting over it. Only their opacity
        // counts, not their black, so the "Z" and the wing become holes that stay transparent
        // whatever colour the screen gives the disc.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QPainterPath z;
        z.moveTo(s * 0.3, s * 0.3);
        z.lineTo(s * 0.7, s * 0.3);
        z.lineTo(s * 0.34, s * 0.66);
        z.lineTo(s * 0.7, s * 0.66);
        QPen cut(Qt::black, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.strokePath(z, cut);
        QPainterPath wing;
        wing.moveTo(s * 0.5, s * 0.2);
        wing.quadTo(s * 0.64, s * 0.1, s * 0.8, s * 0.18);
        // Moving the origin to the centre, turning and moving back makes the centre the pivot; a
        // bare rotate would turn about the top left corner. The "Z" is already cut, so only the
        // wing turns. At 90 degrees its start goes from (0.5, 0.2) to (0.8, 0.5) of the side.
        p.translate(s * 0.5, s * 0.5);
        p.rotate(wingDegrees);
        p.translate(-s * 0.5, -s * 0.5);
        p.strokePath(wing, QPen(Qt::black, s * 0.04, Qt::SolidLine, Qt::RoundCap));
    }
    return image;
}

// Each picture is drawn once: the screen asks again for a field's icon whenever it recolours
// it. Copies share the pixels until a caller paints into its own. What an earlier start drew is
// read back from the caches folder rather than drawn again.
QImage drawnLoginImage(const QString &name, double wingDegrees = 0)
{
    // The lock is held over the lookup, the disk read and the drawing, so two threads that ask for
    // the same picture at once do not both draw it. The returned copy is made before the lock is
    // released.
    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    // The angle is part of the key because the logo's frames share one name: "LoginLogo@0" is the
    // resting logo and "LoginLogo@45" its next frame.
    const QString key = name + QLatin1Char('@') + QString::number(wingDegrees);
    QMutexLocker lock(&mutex);
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd()) {
        // A null image stands for a picture that the disk cache could not supply. It is then drawn
        // and handed to that cache, and in both cases it enters the table, so later calls in this
        // process stop at the lookup.
        QImage image = drawnimagecache::read(key, loginImagePixels(name));
        if (image.isNull()) {
            image = drawLoginImage(name, wingDegrees);
            drawnimagecache::write(key, image);
        }
        found = drawn.insert(key, image);
    }
    return found.value();
}

// A flat button of the login screen: it takes no keyboard focus.
template <class Button>
QPushButton *loginButton(QWidget *parent, const QString &identifier, Qt::CursorShape cursor)
{
    // Since the button refuses focus, a tap on it does not by itself take the focus from a text
    // field, and the field's focus filter sees no end of editing. Button has to be a QPushButton
    // or derive from it, with a constructor that takes the parent.
    auto *button = new Button(parent);
    button->setFlat(true);
    button->setCursor(cursor);
    button->setFocusPolicy(Qt::NoFocus);
    kit::view::setAccessibilityIdentifier(button, identifier);
    return button;
}

QPushButton *plainButton(QWidget *parent, const QString &identifier)
{
    return loginButton<QPushButton>(parent, identifier, Qt::PointingHandCursor);
}

// A button that only takes taps (closing the keyboard): it draws nothing, in any state. It
// needs no style sheet for that, which would have the style polish it and draw it through the
// sheet's rules.
class TapOnlyButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // Leaving out the painting does not affect input: the button still receives presses and emits
    // clicked, which viewDidLoad connects to the closing of the keyboard.
    void paintEvent(QPaintEvent *) override {}
};

// A button drawn as its title alone, in every state: what a flat button with a transparent
// ground and no border draws, without a style sheet (which has the style polish the button and
// draw it through the sheet's rules) and without the panel the style gives a flat button while it
// is held down.
class TitleOnlyButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The label control draws into option.rect, which initStyleOption sets to the whole
        // button. Narrowing it to the style's contents rectangle keeps the title where a normal
        // button would have it.
        option.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawControl(QStyle::CE_PushButtonLabel, option);
    }
};

QPushButton *titleOnlyButton(QWidget *parent, const QString &identifier)
{
    return loginButton<TitleOnlyButton>(parent, identifier, Qt::PointingHandCursor);
}

QPushButton *transparentButton(QWidget *parent, const QString &identifier)
{
    return loginButton<TapOnlyButton>(parent, identifier, Qt::ArrowCursor);
}

QLineEdit *loginField(QWidget *parent, const QString &identifier)
{
    auto *field = new QLineEdit(parent);
    field->setFrame(false);
    // Switching off the frame does not remove the focus ring that macOS draws around a field, so
    // that takes an attribute of its own.
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    kit::view::setAccessibilityIdentifier(field, identifier);
    return field;
}

} // namespace

// A packaged picture wins over the drawn one, so adding a resource of the same name replaces the
// drawing with no change here. The drawn logo has its wing unturned, at 0 degrees.
QImage loginImageNamed(const QString &name)
{
    const QImage packaged = ZLFormats::imageNamed(name);
    return packaged.isNull() ? drawnLoginImage(name) : packaged;
}

// Unlike loginImageNamed, this gives a null image for a name that is neither packaged nor a logo
// frame, where the drawing would otherwise fall back to the mark.
QImage loginAnimationFrameNamed(const QString &name)
{
    const QImage packaged = ZLFormats::imageNamed(name);
    if (!packaged.isNull())
        return packaged;
    // "LoginLogo_00" to "LoginLogo_07": the package's logo frames, the wing a step further
    // round in each.
    static const QRegularExpression frameName(QStringLiteral("^LoginLogo_(\\d\\d)$"));
    const QRegularExpressionMatch match = frameName.match(name);
    if (!match.hasMatch())
        return {};
    // The two digits are the count of 45 degree steps: "LoginLogo_03" turns the wing by 135
    // degrees, and "LoginLogo_07" by 315, one step short of a full turn, so that the frames can
    // repeat without a doubled picture.
    return drawnLoginImage(QStringLiteral("LoginLogo"), match.captured(1).toInt() * 45.0);
}

// These are the resting values, in points, that layoutSubviews reads by identifier. Code elsewhere
// moves the screen's parts by changing a constant and not by setting frames, since the next layout
// would overwrite a frame. A left constant of 0 means a centred panel, and a title height of 0 a
// title that takes no room.
LoginRootView::LoginRootView(QWidget *parent) : kit::LayoutView(parent)
{
    using C = LoginViewController::Constraints;
    for (const auto &[identifier, constant] : std::initializer_list<std::pair<QString, double>>{
             {C::topViewConstraints, 0},
             {C::topViewConstraints2, 44},
             {C::logoTitleHeight, 0},
             {C::landscapeLeftViewConstraint, 0},
             {C::loginLogoTitleTop, 12},
             {C::loginLogoTitleBottom, 12},
             {C::logoImagesRegulerTop, 70},
             {C::logoImagesCompactTop, 60},
             {C::vaultlinkButtonWidth, 22},
             {C::vaultlinkButtonRight, 12},
             {C::vaultlinkButtonLeft, 4}})
        addConstraint(std::make_shared<kit::LayoutConstraint>(identifier, constant));
}

// Frames are worked out from the top down: the logo's top gives the title's, that gives the
// form's, and that the buttons' below. Each rectangle is in its parent's coordinates, so the icons
// and fields count from the fields box and the panel's contents from the panel.
void LoginRootView::layoutSubviews()
{
    using C = LoginViewController::Constraints;
    const int w = width();
    const int h = height();
    // A view that is not set is skipped, so the layout can run with some of the views missing.
    auto place = [](QWidget *view, const QRect &frame) {
        if (view)
            kit::view::setFrame(view, frame);
    };
    place(background, rect());
    place(dismissButton, rect());

    // At least 12 points stay free on each side: a width of 320 allows at most 296. The lower
    // bound of 0 keeps a view narrower than 24 points from giving a negative width.
    const int panelWidth = std::min(formWidth, std::max(0, w - 24));
    const bool landscape = w > h;
    const double leftConstant = constant(C::landscapeLeftViewConstraint);
    // The left constant counts only in landscape and only above 0, and it is capped so that the
    // panel does not run past the right edge. In the other cases the panel is centred.
    const int panelLeft = landscape && leftConstant > 0 ? int(std::min<double>(leftConstant, w - panelWidth)) : (w - panelWidth) / 2;
    const bool compact = kit::Screen::main().traitCollection().horizontalSizeClass == kit::SizeClass::Compact;
    // topViewConstraints is subtracted, so raising it moves the logo up, and with it the title,
    // the form and the buttons below, which are placed from the logo's top. The server button, the
    // version label and the picture at the bottom stay where they are.
    const int logoTop = int(constant(compact ? C::logoImagesCompactTop : C::logoImagesRegulerTop) - constant(C::topViewConstraints));
    const int titleTop = logoTop + logoSide + int(constant(C::loginLogoTitleTop));
    const int titleHeight = int(constant(C::logoTitleHeight));
    // With the resting constants the form starts 12 + 0 + 12 + 44 = 68 points below the logo's
    // bottom edge.
    const int formTop = titleTop + titleHeight + int(constant(C::loginLogoTitleBottom)) + int(constant(C::topViewConstraints2));
    const int formHeight = 2 * fieldHeight + 24 + submitHeight;

    // The panel spans the screen's height so that its dismiss button takes every tap beside the
    // controls.
    place(panel, QRect(panelLeft, 0, panelWidth, h));
    place(panelDismissButton, QRect(0, 0, panelWidth, h));
    place(logo, QRect((panelWidth - logoSide) / 2, logoTop, logoSide, logoSide));
    place(logoTitle, QRect(0, titleTop, panelWidth, titleHeight));
    place(form, QRect(0, formTop, panelWidth, formHeight));
    place(fieldsBox, QRect(0, 0, panelWidth, 2 * fieldHeight));

    const int iconSide = 22;
    const int fieldLeft = 8 + iconSide + 8;
    place(userIcon, QRect(8, (fieldHeight - iconSide) / 2, iconSide, iconSide));
    // The field is one point shorter than its row, which leaves the row's last point to the
    // separator.
    place(userField, QRect(fieldLeft, 0, panelWidth - fieldLeft - 8, fieldHeight - 1));
    place(userSeparator, QRect(0, fieldHeight - 1, panelWidth, 1));
    const int vaultWidth = int(constant(C::vaultlinkButtonWidth));
    const int vaultRight = int(constant(C::vaultlinkButtonRight));
    const int vaultLeft = int(constant(C::vaultlinkButtonLeft));
    // With the button's constants at 22, 12 and 4 the password field ends 46 points from the
    // panel's right edge. With all three at 0 it ends 8 points from it, in line with the user
    // field above.
    const int passwordRight = panelWidth - 8 - vaultRight - vaultWidth - vaultLeft;
    place(lockIcon, QRect(8, fieldHeight + (fieldHeight - iconSide) / 2, iconSide, iconSide));
    // On a very narrow panel the right end can fall left of the start, so the width is held at 0
    // or more.
    place(passwordField, QRect(fieldLeft, fieldHeight, std::max(0, passwordRight - fieldLeft), fieldHeight - 1));
    place(vaultButton, QRect(panelWidth - 8 - vaultRight - vaultWidth, fieldHeight + (fieldHeight - 22) / 2, vaultWidth, 22));
    place(passwordSeparator, QRect(0, 2 * fieldHeight - 1, panelWidth, 1));
    place(submit, QRect(0, 2 * fieldHeight + 24, panelWidth, submitHeight));

    const int sampleTop = formTop + formHeight + 22;
    place(sampleButton, QRect((panelWidth - 200) / 2, sampleTop, 200, 36));
    place(resetButton, QRect(0, sampleTop + 36 + 12, panelWidth, 28));
    // The label lies over the same rectangle as the form, so its text appears in the form's place
    // when the form is hidden.
    place(loggingLabel, QRect(0, formTop, panelWidth, formHeight));

    place(serverButton, QRect(w - 16 - 34, 24, 34, 34));
    place(versionLabel, QRect(0, h - 34, w, 22));
    place(poweredBy, QRect((w - 160) / 2, h - 34 - 8 - 28, 160, 28));
}

// Each view is kept twice: in a member that the controller works with and in the root's pointer
// that layoutSubviews places. A new view needs both, or it gets no frame. Siblings created later
// lie on top, so the order of creation here is also the order of stacking.
void LoginViewController::loadView()
{
    auto *root = new LoginRootView;
    kit::view::setAccessibilityIdentifier(root, ScreenName);

    auto *background = new InfiniteImageView(root);
    m_backgroundImageView = background;
    root->background = background;
    // Created after the background and before the panel, so it catches taps on the background
    // while the panel and the server button, made later, lie above it.
    m_loginDismissButton = transparentButton(root, QStringLiteral("loginDismissButton"));
    root->dismissButton = m_loginDismissButton.data();

    m_loginView = new QWidget(root);
    kit::view::setAccessibilityIdentifier(m_loginView, QStringLiteral("loginView"));
    root->panel = m_loginView.data();
    // The panel's first child, so it lies beneath the logo, the form and the buttons and receives
    // the taps that they leave free.
    m_loginUIDismissButton = transparentButton(m_loginView, QStringLiteral("loginUIDismissButton"));
    root->panelDismissButton = m_loginUIDismissButton.data();

    m_loginLogoImageView = new kit::ImageView(loginImageNamed(QStringLiteral("LoginLogo")), m_loginView);
    m_loginLogoImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    // Taps pass through the picture to the dismiss button under it, so touching the logo closes
    // the keyboard as well.
    m_loginLogoImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    kit::view::setAccessibilityIdentifier(m_loginLogoImageView, QStringLiteral("loginLogoImageView"));
    root->logo = m_loginLogoImageView.data();
    m_loginLogoTitleImageView = new kit::ImageView({}, m_loginView);
    m_loginLogoTitleImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    m_loginLogoTitleImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    root->logoTitle = m_loginLogoTitleImageView.data();

    m_loginUserInteractionView = new QWidget(m_loginView);
    kit::view::setAccessibilityIdentifier(m_loginUserInteractionView, QStringLiteral("loginUserInteractionView"));
    root->form = m_loginUserInteractionView.data();
    m_loginTextFieldsView = new QWidget(m_loginUserInteractionView);
    root->fieldsBox = m_loginTextFieldsView.data();
    styleLoginFieldsBox(m_loginTextFieldsView);

    m_loginMailImage = new kit::ImageView(loginImageNamed(QStringLiteral("TextBoxMail")), m_loginTextFieldsView);
    m_loginMailImage->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setTag(m_loginMailImage, 22);
    root->userIcon = m_loginMailImage.data();
    m_loginUserTextField = loginField(m_loginTextFieldsView, QStringLiteral("loginUserTextField"));
    // Hints steer an on-screen keyboard and input methods; they do not restrict what the field
    // accepts.
    m_loginUserTextField->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    root->userField = m_loginUserTextField.data();
    m_userSeparator = new QWidget(m_loginTextFieldsView);
    // A plain QWidget paints nothing by itself. With this it fills itself with its palette's
    // background colour, which makes the one point strip visible.
    m_userSeparator->setAutoFillBackground(true);
    root->userSeparator = m_userSeparator.data();

    m_loginLockImage = new kit::ImageView(loginImageNamed(QStringLiteral("TextBoxPassword")), m_loginTextFieldsView);
    m_loginLockImage->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    kit::view::setTag(m_loginLockImage, 33);
    root->lockIcon = m_loginLockImage.data();
    m_loginPasswordTextField = loginField(m_loginTextFieldsView, QStringLiteral("loginPasswordTextField"));
    m_loginPasswordTextField->setEchoMode(QLineEdit::Password);
    m_loginPasswordTextField->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    root->passwordField = m_loginPasswordTextField.data();
    m_vaultlinkButton = plainButton(m_loginTextFieldsView, QStringLiteral("vaultlinkButton"));
    m_vaultlinkButton->setIcon(QIcon(QPixmap::fromImage(loginImageNamed(QStringLiteral("LoginVault")))));
    m_vaultlinkButton->setIconSize(QSize(22, 22));
    root->vaultButton = m_vaultlinkButton.data();
    m_passwordSeparator = new QWidget(m_loginTextFieldsView);
    m_passwordSeparator->setAutoFillBackground(true);
    root->passwordSeparator = m_passwordSeparator.data();

    m_loginSubmitButton = plainButton(m_loginUserInteractionView, QStringLiteral("loginSubmitButton"));
    root->submit = m_loginSubmitButton.data();

    m_loginSampleAccountButton = plainButton(m_loginView, QStringLiteral("loginSampleAccountButton"));
    root->sampleButton = m_loginSampleAccountButton.data();
    m_resetPasswordButton = titleOnlyButton(m_loginView, QStringLiteral("resetPasswordButton"));
    m_resetPasswordButton->setText(QStringLiteral("Forgot password?"));
    root->resetButton = m_resetPasswordButton.data();

    m_loggingLabel = new QLabel(m_loginView);
    // Plain text keeps QLabel from guessing the format, so text that happens to look like markup
    // is shown as it is written.
    m_loggingLabel->setTextFormat(Qt::PlainText);
    m_loggingLabel->setAlignment(Qt::AlignCenter);
    m_loggingLabel->setWordWrap(true);
    m_loggingLabel->setText(QStringLiteral("Signing in..."));
    m_loggingLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_loggingLabel->hide();
    kit::view::setAccessibilityIdentifier(m_loggingLabel, QStringLiteral("loggingLabel"));
    root->loggingLabel = m_loggingLabel.data();

    m_serverButton = plainButton(root, QStringLiteral("serverButton"));
    m_serverButton->setIcon(QIcon(QPixmap::fromImage(loginImageNamed(QStringLiteral("LoginServer")))));
    m_serverButton->setIconSize(QSize(26, 26));
    // The layout gives it its frame. Given its size now, it is not measured for a size of its
    // own when the screen shows it before the first layout: that measure shapes a sample text in
    // a font that nothing on the screen draws with.
    m_serverButton->resize(34, 34);
    root->serverButton = m_serverButton.data();

    m_powerByImageView = new kit::ImageView(loginImageNamed(QStringLiteral("LoginPowerBy")), root);
    m_powerByImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    m_powerByImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    root->poweredBy = m_powerByImageView.data();

    m_loginVersionLabel = new QLabel(root);
    m_loginVersionLabel->setTextFormat(Qt::PlainText);
    m_loginVersionLabel->setAlignment(Qt::AlignCenter);
    m_loginVersionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    kit::view::setAccessibilityIdentifier(m_loginVersionLabel, QStringLiteral("loginVersionLabel"));
    root->versionLabel = m_loginVersionLabel.data();

    // Handed over last, when the children exist and the root's pointers are set.
    setView(root);
}

// Null before the view is loaded or when the root is of another class; asking does not load the
// view. viewDidLoad uses the result directly, so the root that loadView builds has to be in place
// by then.
kit::LayoutConstraint *LoginViewController::constraint(const QString &identifier) const
{
    auto *root = dynamic_cast<LoginRootView *>(viewIfLoaded());
    return root ? root->constraintWithIdentifier(identifier) : nullptr;
}

// Brings a pending layout forward, so that frames match changed constants before the caller goes
// on. It does nothing while no view is loaded.
void LoginViewController::layoutNow()
{
    if (QWidget *root = viewIfLoaded())
        kit::layoutIfNeeded(root);
}
