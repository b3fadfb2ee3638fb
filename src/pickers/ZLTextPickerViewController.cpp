/*
 * Runs the free-text picker: it fills an editor from the initial text, gives it the focus and
 * hands its content to the delegate on Done. The factory methods store the text before the view
 * loads, and viewDidLoad() copies it into the editor. Keyboard changes arrive through the base
 * class, which calls setKeyboardContentInset() here.
 */
#include "pickers/ZLTextPickerViewController.h"

#include "pickers/ZLPickerTextView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Storyboard.h"

ZLTextPickerViewController::ZLTextPickerViewController() = default;

kit::Ref<ZLTextPickerViewController> ZLTextPickerViewController::instantiate()
{
    const kit::Ref<kit::Storyboard> storyboard = kit::Storyboard::storyboardWithName(StoryboardName);
    return storyboard ? storyboard->instantiate<ZLTextPickerViewController>(Identifier) : nullptr;
}

kit::Ref<ZLTextPickerViewController>
ZLTextPickerViewController::textPickerWithDelegate(const kit::Ref<ZLTextPickerViewControllerDelegate> &delegate, const QString &text)
{
    kit::Ref<ZLTextPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    // Kept in the picker because the editor is filled later, in viewDidLoad().
    picker->m_initialText = text.isNull() ? QStringLiteral("") : text;
    return picker;
}

kit::Ref<ZLTextPickerViewController> ZLTextPickerViewController::textPickerWithDelegate(ZLTextPickerViewControllerDelegate *delegate,
                                                                                        const QString &text)
{
    kit::Ref<ZLTextPickerViewController> picker = instantiate();
    if (!picker)
        return nullptr;
    picker->setDelegate(delegate);
    picker->m_initialText = text.isNull() ? QStringLiteral("") : text;
    return picker;
}

void ZLTextPickerViewController::setValueTextView(ZLPickerTextView *view)
{
    m_valueTextView = view;
    if (!view)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formGeneralText())
        view->setFont(*font);
    QPalette palette = view->palette();
    // Naming no colour group sets the text colour for active, inactive and disabled alike.
    palette.setColor(QPalette::Text, skin.colors().formPickerTextColor());
    view->setPalette(palette);
    // This is the fixed space around the text, 14 at the left, top and right; the space for the
    // keyboard is set apart from it, through setContentInset().
    view->setTextContainerInset(QMargins(TextInset, TextInset, TextInset, 0));
}

void ZLTextPickerViewController::viewDidLoad()
{
    // Observing starts before the editor asks for the focus below, so a keyboard raised by that
    // request is not missed.
    registerKeyboardObserver();
    applyTopBarConfigurations();
    // The bar is already set up here, so a picker without an editor can still be cancelled or
    // finished.
    if (!m_valueTextView) {
        ZLOG_WARNING(QStringLiteral("The text picker's scene has no text view"));
        return;
    }
    m_valueTextView->setPlainText(m_initialText);
    // setPlainText() leaves the cursor at the start; typing should continue after the given text.
    m_valueTextView->moveCursor(QTextCursor::End);
    kit::keyboard::becomeFirstResponder(m_valueTextView);
}

void ZLTextPickerViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // A widget takes the focus only once it is on screen, which it is not yet at view load.
    if (std::exchange(m_firstAppearance, false) && m_valueTextView && !m_valueTextView->hasFocus())
        kit::keyboard::becomeFirstResponder(m_valueTextView);
}

void ZLTextPickerViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    if (isViewLoaded())
        kit::keyboard::endEditing(view());
}

void ZLTextPickerViewController::cancelPressed()
{
    if (auto delegate = m_delegate.lock())
        delegate->textPickerViewControllerDidCancel(this);
}

void ZLTextPickerViewController::donePressed()
{
    // The local keeps the locked delegate for the whole call. Without an editor, Done reports a
    // null string.
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    delegate->textPickerViewController(this, m_valueTextView ? m_valueTextView->text() : QString());
}

std::optional<ZLBarAppearanceConfiguration> ZLTextPickerViewController::delegateAppearanceConfiguration()
{
    if (auto delegate = m_delegate.lock())
        return delegate->textPickerViewControllerAppearanceConfiguration(this);
    return std::nullopt;
}

// Receives the keyboard's height as the bottom margin on show and zero margins on hide.
void ZLTextPickerViewController::setKeyboardContentInset(const QMargins &inset)
{
    if (m_valueTextView)
        m_valueTextView->setContentInset(inset);
}
