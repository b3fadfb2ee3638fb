#pragma once

#include "pickers/PickerBaseViewController.h"
#include "pickers/ZLTypedValueRules.h"

#include "platform/kit/TextView.h"

#include <QPointer>
#include <QString>

#include <optional>

// The picker in which the user types a parameter's value: one multi-line text view with the
// keyboard up and a bar above it ("+/-" for numbers, "Done"). The keyboard, the starting text and
// the check at Done follow the typed-value rules; a text equal to the starting one closes the
// picker without sending. It hands the text back whole, line breaks included.
class TextPickerViewController : public PickerBaseViewController
{
public:
    static inline const QString Identifier = QStringLiteral("TextPickerViewController");
    static constexpr int PreferredWidth = 320;
    static constexpr int NumericHeight = 40;
    static constexpr int TextHeight = 100;

    TextPickerViewController();
    ~TextPickerViewController() override;

    // The scene "TextPickerViewControllerNAV" of the storyboard "Pickers".
    static kit::Ref<kit::NavigationController> createFormNib();

    const std::optional<QString> &originalText() const { return m_originalText; }
    // The scene's text view; assigning it sets it up for the parameter.
    kit::TextView *actionTextView() const { return m_actionTextView; }
    void setActionTextView(kit::TextView *textView);

    // A new bar for the keyboard of `kind`.
    ZLKeyboardBar *keyboardAccesoriesToolBarForType(ZLKeyboardType kind);
    void dismissKeyBoard();
    void toogleMinusPlus();

    void dataSourceParameterDidSet() override;
    bool validateData() override;
    void didEndSelecting() override;
    void viewDidAppear(bool animated) override;
    bool popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *controller) override;

private:
    void showMessage(const QString &message);

    std::optional<QString> m_originalText;
    QPointer<kit::TextView> m_actionTextView;
};
