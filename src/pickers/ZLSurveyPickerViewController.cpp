/*
 * Styles the top bar that the concrete pickers share and turns keyboard notifications into a
 * content inset. The outlet setters give each control its basic look, and
 * applyTopBarConfigurations() then lays the delegate's colours and texts over it, so it has to run
 * after the outlets are connected. Keyboard tracking is opt-in: a subclass calls
 * registerKeyboardObserver() and overrides setKeyboardContentInset() to receive the margins.
 */
#include "pickers/ZLSurveyPickerViewController.h"

#include "pickers/SkinHalper.h"

#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPushButton>

ZLSurveyPickerViewController::~ZLSurveyPickerViewController()
{
    unRegisterKeyboardObserver();
}

// A missing or disabled cancel button suppresses the cancel, yet the result is true in either
// case.
bool ZLSurveyPickerViewController::closeOnEscape()
{
    if (m_cancelButton && m_cancelButton->isEnabled())
        cancelPressed();
    return true;
}

void ZLSurveyPickerViewController::setCancelButton(QPushButton *button)
{
    m_cancelButton = button;
    if (!button)
        return;
    // Without the symbol font the button keeps the platform's; the glyph is its title all the same.
    if (const std::optional<QFont> font =
            SkinFonts::fontWithName(SkinHalper::Fonts::ZLSymbolsFont::ZLSymbolsFontName, CancelGlyphPointSize))
        button->setFont(*font);
    button->setText(SkinHalper::Fonts::ZLSymbolsFont::U_X());
}

void ZLSurveyPickerViewController::setDoneButton(QPushButton *button)
{
    m_doneButton = button;
}

void ZLSurveyPickerViewController::setTopBarTitleLabel(kit::Label *label)
{
    m_topBarTitleLabel = label;
    if (!label)
        return;
    label->setRichText(false);
    // A title wider than the bar between its buttons is drawn smaller, then cut.
    label->setMinimumScaleFactor(TitleMinimumScaleFactor);
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().formPickerHeaderText())
        label->setFont(*font);
}

// Reading the Active group is enough, as setTitleColor() writes the same colour to Active and
// Inactive. Null gives an invalid colour.
QColor ZLSurveyPickerViewController::titleColor(const QAbstractButton *button)
{
    return button ? button->palette().color(QPalette::Active, QPalette::ButtonText) : QColor();
}

void ZLSurveyPickerViewController::setTitleColor(QAbstractButton *button, const QColor &color)
{
    if (!button)
        return;
    // Changes a copy of the palette and sets it back. The Disabled group is left alone, so a
    // disabled button does not take on the bar's colour.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, color);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    button->setPalette(palette);
}

void ZLSurveyPickerViewController::applyTopBarConfigurations()
{
    const std::optional<ZLBarAppearanceConfiguration> given = delegateAppearanceConfiguration();
    // The delegate's configuration replaces the defaults as a whole; the two are not merged field
    // by field.
    applyTopBarAppearanceConfiguration(given ? *given : ZLBarAppearanceConfiguration());
}

// Checks each outlet on its own, so a scene may lack some of them and the rest are still styled.
void ZLSurveyPickerViewController::applyTopBarAppearanceConfiguration(const ZLBarAppearanceConfiguration &configuration)
{
    const QColor background = configuration.topBarBackgoundColor.value_or(QColor());
    if (m_statusBarMaskView)
        kit::view::setBackgroundColor(m_statusBarMaskView, background);
    if (m_topBarView)
        kit::view::setBackgroundColor(m_topBarView, background);
    if (m_topBarTitleLabel) {
        m_topBarTitleLabel->setTextColor(configuration.topBarTitleColor);
        m_topBarTitleLabel->setText(configuration.topBarTitleText);
    }
    if (m_cancelButton) {
        setTitleColor(m_cancelButton, configuration.topBarButtonsColor);
        // A null text keeps the glyph and symbol font from setCancelButton(). Other text needs a
        // system font too, or it would be drawn in the symbol font at glyph size.
        if (!configuration.topBarCancelButtonText.isNull()) {
            m_cancelButton->setFont(SkinFonts::systemFontOfSize(CancelTextPointSize));
            m_cancelButton->setText(configuration.topBarCancelButtonText);
        }
    }
    if (m_doneButton) {
        setTitleColor(m_doneButton, configuration.topBarButtonsColor);
        if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().formGeneralText())
            m_doneButton->setFont(*font);
        m_doneButton->setText(configuration.topBarDoneButtonText);
    }
}

void ZLSurveyPickerViewController::registerKeyboardObserver()
{
    // The exchange returns the old flag, so a second call leaves before it can add the observers
    // twice.
    if (std::exchange(m_observingKeyboard, true))
        return;
    const std::weak_ptr<const void> owner = weak_from_this();
    auto &center = platform::NotificationCenter::defaultCenter();
    // The callbacks hold the picker weakly, so observing does not keep it alive; lock() then holds
    // it while a notification is handled. This needs a picker already owned by a shared pointer,
    // so it cannot be done in the constructor.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    center.addObserver(owner, kit::keyboard::WillShowNotification, [weak](const platform::Notification &notification) {
        if (auto self = std::dynamic_pointer_cast<ZLSurveyPickerViewController>(weak.lock()))
            self->keyboardWillShow(notification);
    });
    center.addObserver(owner, kit::keyboard::WillHideNotification, [weak](const platform::Notification &notification) {
        if (auto self = std::dynamic_pointer_cast<ZLSurveyPickerViewController>(weak.lock()))
            self->keyboardWillHide(notification);
    });
}

void ZLSurveyPickerViewController::unRegisterKeyboardObserver()
{
    if (!std::exchange(m_observingKeyboard, false))
        return;
    auto &center = platform::NotificationCenter::defaultCenter();
    // The destructor comes here too, when weak_from_this() can no longer be locked, so the owner
    // is named by plain address. The cast gives the address of the same base object that was
    // registered.
    const void *owner = static_cast<const kit::ViewController *>(this);
    center.removeObserver(owner, kit::keyboard::WillShowNotification);
    center.removeObserver(owner, kit::keyboard::WillHideNotification);
}

// Turns the keyboard's height alone into a bottom margin: a frame 390 wide and 300 high gives an
// inset of 300, wherever it lies. A missing or unsuitable frame leaves the present inset as it is.
void ZLSurveyPickerViewController::keyboardWillShow(const platform::Notification &notification)
{
    // The end frame as delivered, not converted into the view's coordinates.
    const QVariant frame = notification.userInfo.value(kit::keyboard::FrameEndUserInfoKey);
    if (!frame.isValid() || !frame.canConvert<QRect>())
        return;
    const QRect rect = frame.value<QRect>();
    if (frame.typeId() != QMetaType::QRect && frame.typeId() != QMetaType::QRectF)
        return;
    setKeyboardContentInset(QMargins(0, 0, 0, rect.height()));
}

// Zero margins undo whatever keyboardWillShow() set, so no earlier inset has to be remembered.
void ZLSurveyPickerViewController::keyboardWillHide(const platform::Notification &)
{
    setKeyboardContentInset(QMargins());
}
