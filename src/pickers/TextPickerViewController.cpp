/*
 * Lets the user type a parameter's value and hands the text to the delegate. Assigning the text
 * view does the setup: font, keyboard, the bar above it and the starting text, which is kept as
 * m_originalText. At the end the text is compared with that start, both to tell whether anything
 * changed and to decide between cancelling and sending. The parameter has to be set before the
 * text view is assigned, as the view's setter reads it once.
 */
#include "pickers/TextPickerViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/NavigationController.h"

using platform::store::Ref;

TextPickerViewController::TextPickerViewController() = default;
TextPickerViewController::~TextPickerViewController() = default;

kit::Ref<kit::NavigationController> TextPickerViewController::createFormNib()
{
    return PickerBaseViewController::createFormNib(PickerViewType::text);
}

void TextPickerViewController::dataSourceParameterDidSet()
{
    if (!dataSourceParameter())
        return;
    // A numeric kind asks for 320 by 40, any other for 320 by 100.
    const ZLKeyboardType kind = ZLTypedValueRules::keyboardKind(dataSourceParameter());
    setPreferredContentSize(QSize(PreferredWidth, ZLTypedValueRules::isNumericKind(kind) ? NumericHeight : TextHeight));
}

void TextPickerViewController::setActionTextView(kit::TextView *textView)
{
    // Stored before the null check, so assigning null drops the old view; the text then reads as
    // empty.
    m_actionTextView = textView;
    if (!textView)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().generalCellSubtitle())
        textView->setFont(*font);
    textView->setTextColor(skin.colors().cellSubTitleColor());
    const Ref<ZLParameter> parameter = dataSourceParameter();
    if (!parameter)
        return;
    const ZLKeyboardType kind = ZLTypedValueRules::keyboardKind(parameter);
    // Converted by number, here and back in validateData, so both enums must number their kinds
    // alike.
    textView->setKeyboardType(kit::KeyboardType(int(kind)));
    textView->setInputAccessoryView(keyboardAccesoriesToolBarForType(kind));
    const ZLTypedValueRules::Start start = ZLTypedValueRules::startingText(parameter, initialValue(), kind);
    // Once cleared, didEndSelecting sends even an unchanged text.
    if (start.clearsPreventsOldValueSelection)
        setPreventsOldValueSelection(false);
    // Keeps a missing start apart from an empty one: both show an empty view, but only a present
    // start can count as unchanged in didEndSelecting.
    m_originalText = start.text;
    textView->setText(start.text.value_or(QString()));
}

ZLKeyboardBar *TextPickerViewController::keyboardAccesoriesToolBarForType(ZLKeyboardType kind)
{
    // The bar's actions hold the picker weakly: they don't prolong its life, and a press after it
    // is gone does nothing.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto run = [weak](void (TextPickerViewController::*member)()) {
        return [weak, member] {
            if (auto self = std::dynamic_pointer_cast<TextPickerViewController>(weak.lock()))
                ((*self).*member)();
        };
    };
    ZLTypedValueRules::BarActions actions;
    actions.done = [weak] {
        if (auto self = std::dynamic_pointer_cast<TextPickerViewController>(weak.lock()))
            self->done();
    };
    actions.toggleSign = run(&TextPickerViewController::toogleMinusPlus);
    return ZLTypedValueRules::keyboardBar(kind, actions);
}

void TextPickerViewController::dismissKeyBoard()
{
    if (m_actionTextView)
        kit::keyboard::resignFirstResponder(m_actionTextView);
}

void TextPickerViewController::toogleMinusPlus()
{
    if (m_actionTextView)
        m_actionTextView->setText(ZLTypedValueRules::toggledSign(m_actionTextView->text()));
}

bool TextPickerViewController::validateData()
{
    const QString text = m_actionTextView ? m_actionTextView->text() : QString();
    // The kind is taken from the view, so the check matches the keyboard the user actually had.
    const ZLKeyboardType kind = m_actionTextView ? ZLKeyboardType(int(m_actionTextView->keyboardType())) : ZLKeyboardType::Default;
    if (const std::optional<QString> failure = ZLTypedValueRules::checkAtDone(text, kind, dataSourceParameter())) {
        showMessage(*failure);
        return false;
    }
    return true;
}

void TextPickerViewController::didEndSelecting()
{
    const QString text = m_actionTextView ? m_actionTextView->text() : QString();
    // With a start of "5" and old values prevented, "5" cancels and "6" is sent. With no start the
    // text is sent, even when empty.
    if (m_originalText && preventsOldValueSelection() && text == *m_originalText) {
        cancel(kit::BarButtonItem::withTitle(QString()));
        return;
    }
    if (PickerBaseViewControllerDelegate *receiver = delegate())
        receiver->pickerViewControllerDidSelectText(this, text, callbackObject());
}

// A tap outside the popover (or Escape) keeps what was typed, as Done does: a changed text goes
// through the same check and is handed on, and the receiver dismisses the picker. A text that
// fails the check keeps the popover open under its alert, so nothing typed is thrown away.
bool TextPickerViewController::popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *controller)
{
    const QString text = m_actionTextView ? m_actionTextView->text() : QString();
    // A start of "12" erased to nothing counts as typed; with no start, an empty text doesn't.
    const bool typed = m_originalText ? text != *m_originalText : !text.isEmpty();
    if (!typed || !delegate())
        return PickerBaseViewController::popoverPresentationControllerShouldDismissPopover(controller);
    finishSelection();
    return false;
}

void TextPickerViewController::viewDidAppear(bool animated)
{
    PickerBaseViewController::viewDidAppear(animated);
    if (m_actionTextView)
        kit::keyboard::becomeFirstResponder(m_actionTextView);
}

void TextPickerViewController::showMessage(const QString &message)
{
    auto alert = kit::AlertController::create(QString(), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
    present(alert, true);
}
