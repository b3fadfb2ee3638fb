// The login screen's look from the skin (colours, fonts, images, fixed texts) and the sign-in
// animation that dims the form while a sign-in runs.

#include "login/LoginViewController.h"

#include "login/LoginRootView_p.h"
#include "ui/InfiniteImageView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPalette>
#include <QPushButton>

#include <utility>

namespace {

QString cssColor(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

// A style sheet is parsed and every widget under it polished again at each set, even to the
// same text; the screen is coloured at loading and again at each appearance.
void setStyleSheet(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void styleField(QLineEdit *field, const QFont &font, const QColor &text, const QColor &placeholder, const QString &placeholderText)
{
    if (!field)
        return;
    field->setFont(font);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    field->setPalette(palette);
    field->setPlaceholderText(placeholderText);
}

void setLabelColor(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QIcon recolouredIcon(const QPushButton *button, const QColor &color)
{
    // An icon this made in an opaque colour, recoloured in that colour again, comes out as it
    // is (each pixel keeps its coverage and takes the colour): the screen recolours at each
    // appearance, so such an icon is kept rather than drawn again.
    static QMutex mutex;
    static QHash<qint64, QRgb> madeOpaque;
    const QIcon current = button->icon();
    if (color.isValid() && color.alpha() == 255) {
        QMutexLocker lock(&mutex);
        const auto made = madeOpaque.constFind(current.cacheKey());
        if (made != madeOpaque.constEnd() && made.value() == color.rgba())
            return current;
    }
    const QImage image = current.pixmap(button->iconSize() * 2).toImage();
    const QImage masked = ZLFormats::maskedIcon(image, color);
    if (masked.isNull())
        return current;
    const QIcon icon(QPixmap::fromImage(masked));
    if (color.alpha() == 255) {
        QMutexLocker lock(&mutex);
        if (madeOpaque.size() >= 64)
            madeOpaque.clear();
        madeOpaque.insert(icon.cacheKey(), color.rgba());
    }
    return icon;
}

} // namespace

void styleLoginFieldsBox(QWidget *box)
{
    LoginColors &login = SkinManager::defaultManager().colors().loginColors();
    box->setObjectName(QStringLiteral("loginTextFieldsView"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(box, QStringLiteral("QWidget#loginTextFieldsView { background-color: %1; border: 1px solid %2; border-radius: 4px; }")
                           .arg(cssColor(login.textfiledsBackground()), cssColor(login.textfiledsBorder())));
}

void LoginViewController::colorScreen()
{
    if (!isViewLoaded())
        return;
    SkinManager &skin = SkinManager::defaultManager();
    SkinColors &colors = skin.colors();
    LoginColors &login = colors.loginColors();
    SkinFonts &fonts = skin.fonts();

    const QVariant backgroundName = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("ZLLoginBackground"));
    const QString background = backgroundName.typeId() == QMetaType::QString ? backgroundName.toString() : QString();
    if (!background.isEmpty()) {
        m_backgroundImageView->setImage(ZLFormats::imageNamed(background));
    } else {
        m_backgroundImageView->setImage({});
        kit::view::setBackgroundColor(m_backgroundImageView, login.backgroundColor());
    }
    kit::view::setBackgroundColor(view(), login.backgroundColor());

    if (m_serverButton)
        m_serverButton->setIcon(recolouredIcon(m_serverButton, login.serverButton()));

    const QFont general = fonts.loginGeneralText().value_or(QFont());
    const QString userPlaceholder = skin.urls().usernameString();
    styleField(m_loginUserTextField, general, login.textfiledsText(), login.textfiledsPlaceHolder(), userPlaceholder);
    styleField(m_loginPasswordTextField, general, login.textfiledsText(), login.textfiledsPlaceHolder(), QStringLiteral("Password"));
    if (m_loginTextFieldsView)
        styleLoginFieldsBox(m_loginTextFieldsView);
    for (QWidget *separator : {m_userSeparator.data(), m_passwordSeparator.data()})
        if (separator)
            kit::view::setBackgroundColor(separator, login.textfiledsPlaceHolder());

    setLabelColor(m_loggingLabel, colors.generalTextColor());
    if (m_loggingLabel)
        m_loggingLabel->setFont(fonts.loginSignningIn().value_or(QFont()));

    // The icons of empty fields that are not being edited; a field being edited keeps the
    // selected colour, which the editing gave it.
    if (m_loginUserTextField && !m_loginUserTextField->hasFocus() && m_loginUserTextField->text().isEmpty())
        setFieldIcon(m_loginUserTextField, false);
    else if (m_loginUserTextField)
        setFieldIcon(m_loginUserTextField, true);
    if (m_loginPasswordTextField && !m_loginPasswordTextField->hasFocus() && m_loginPasswordTextField->text().isEmpty())
        setFieldIcon(m_loginPasswordTextField, false);
    else if (m_loginPasswordTextField)
        setFieldIcon(m_loginPasswordTextField, true);

    if (m_vaultlinkButton)
        m_vaultlinkButton->setIcon(recolouredIcon(m_vaultlinkButton, Qt::black));

    if (m_loginSubmitButton) {
        QFont buttonFont = fonts.loginButtonText().value_or(QFont());
        buttonFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
        m_loginSubmitButton->setFont(buttonFont);
        m_loginSubmitButton->setText(QStringLiteral("LOGIN"));
        setStyleSheet(m_loginSubmitButton, QStringLiteral("QPushButton { color: %1; background-color: %2; border: none; border-radius: 2px; }")
                                               .arg(cssColor(login.loginButtonText()), cssColor(login.loginButtonBackground())));
    }
    if (m_loginSampleAccountButton) {
        m_loginSampleAccountButton->setFont(fonts.loginSampleAccount().value_or(QFont()));
        m_loginSampleAccountButton->setText(QStringLiteral("Sample Account"));
        const int radius = kit::view::frame(m_loginSampleAccountButton).height() / 2;
        setStyleSheet(m_loginSampleAccountButton,
            QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: %2px; }")
                .arg(cssColor(login.sampleButtonText()))
                .arg(radius > 0 ? radius : 18));
    }
    setLabelColor(m_loginVersionLabel, login.infoLabels());
    if (m_loginVersionLabel)
        m_loginVersionLabel->setFont(fonts.loginDetails().value_or(QFont()));
    // The fields' text colour is chosen for the white fields; this button stands on the login
    // background beside the version, so it takes the version's colour to stay readable.
    // It draws only its title (see titleOnlyButton), in the palette's button text.
    if (m_resetPasswordButton) {
        QPalette palette = m_resetPasswordButton->palette();
        palette.setColor(QPalette::ButtonText, login.infoLabels());
        m_resetPasswordButton->setPalette(palette);
    }
}

void LoginViewController::setTakesTouches(QWidget *view, bool take)
{
    // Transparent for the mouse, not disabled: the dismiss buttons behind still get the tap.
    if (view)
        view->setAttribute(Qt::WA_TransparentForMouseEvents, !take);
}

void LoginViewController::setControlsTakeTouches(bool take)
{
    setTakesTouches(m_serverButton, take);
    setTakesTouches(m_loginUserInteractionView, take);
}

void LoginViewController::loadLogoAnimationFrames()
{
    if (!m_loginLogoImageView || m_logoAnimationFrameNames.isEmpty())
        return;
    std::vector<QImage> frames;
    for (const QString &name : std::exchange(m_logoAnimationFrameNames, {})) {
        const QImage frame = loginAnimationFrameNamed(name);
        // A name without an image would show as a blank frame: it is passed over.
        if (!frame.isNull())
            frames.push_back(frame);
    }
    m_loginLogoImageView->setAnimationImages(std::move(frames));
}

void LoginViewController::startLoginAnimation()
{
    ++m_animationGeneration;
    setTakesTouches(m_serverButton, false);
    loadLogoAnimationFrames();
    if (m_loginLogoImageView)
        m_loginLogoImageView->startAnimating();
    setTakesTouches(m_loginUserInteractionView, false);
    if (m_loggingLabel && m_loggingLabel->isHidden()) {
        QPointer<QWidget> form = m_loginUserInteractionView.data();
        QPointer<QWidget> sample = m_loginSampleAccountButton.data();
        kit::animate(0.3, [form, sample] {
            if (form)
                kit::view::setAlpha(form, 0.5);
            if (sample)
                kit::view::setAlpha(sample, 0.5);
        });
    }
}

void LoginViewController::stopLoginAnimation()
{
    if (m_loginLogoImageView)
        m_loginLogoImageView->stopAnimating();
    if (m_didLoggedIn)
        return;
    QPointer<QWidget> form = m_loginUserInteractionView.data();
    QPointer<QWidget> sample = m_loginSampleAccountButton.data();
    QPointer<QWidget> logging = m_loggingLabel.data();
    kit::animate(
        0.3,
        [form, sample, logging] {
            if (form)
                kit::view::setAlpha(form, 1);
            if (sample)
                kit::view::setAlpha(sample, 1);
            if (logging)
                kit::view::setAlpha(logging, 0);
        },
        [weak = std::weak_ptr<LoginViewController>(self()), generation = m_animationGeneration](bool) {
            const auto screen = weak.lock();
            // A sign-in started again during the fade keeps its busy state.
            if (!screen || generation != screen->m_animationGeneration)
                return;
            screen->setControlsTakeTouches(true);
            screen->m_didMoveViewUp = false;
            if (screen->m_loggingLabel)
                screen->m_loggingLabel->hide();
        });
}

void LoginViewController::hideInteractionViews()
{
    if (m_loginUserInteractionView)
        m_loginUserInteractionView->hide();
    if (m_loginSampleAccountButton)
        m_loginSampleAccountButton->hide();
    setControlsTakeTouches(false);
}

void LoginViewController::showInteractionViews()
{
    if (m_loginUserInteractionView) {
        kit::view::setAlpha(m_loginUserInteractionView, 1);
        m_loginUserInteractionView->show();
    }
    if (m_loginSampleAccountButton) {
        kit::view::setAlpha(m_loginSampleAccountButton, 1);
        m_loginSampleAccountButton->show();
    }
    if (m_loggingLabel)
        m_loggingLabel->hide();
    setControlsTakeTouches(true);
    m_didMoveViewUp = false;
}
