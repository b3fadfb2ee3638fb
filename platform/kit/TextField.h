#pragma once

#include "platform/kit/Ref.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

namespace kit {

class TextField;

// The keyboard a text input asks for. On the desktop it becomes the input method hints, which
// an on-screen keyboard or input method reads; typing itself is not limited by it.
enum class KeyboardType : int {
    Default = 0,
    NumberPad = 4,
    DecimalPad = 8,
};
// `hints` with the number hints of `type` in place of any it had.
Qt::InputMethodHints inputMethodHintsFor(KeyboardType type, Qt::InputMethodHints hints);

// A span of a text in UTF-16 units, as QString counts them.
struct TextRange
{
    int location = 0;
    int length = 0;
    bool operator==(const TextRange &) const = default;
};

class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    // Asked before every edit the user makes (keys, paste, cut, drop, input method, undo): the
    // range of the current text that is replaced and its replacement. Refused, the text, the
    // cursor and the selection stay as they were.
    virtual bool shouldChangeCharactersInRange(TextField *, TextRange, const QString &) { return true; }
    virtual void textFieldDidBeginEditing(TextField *) {}
    virtual void textFieldDidEndEditing(TextField *) {}
};

// A single-line text field with an edit hook, a keyboard type and an input accessory view.
// Texts set by the program are never put to the delegate.
class TextField : public QLineEdit
{
public:
    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    void setDelegate(TextFieldDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const Ref<TextFieldDelegate> &delegate) { m_delegate.set(delegate); }
    bool hasDelegate() const { return m_delegate.get() != nullptr; }

    // Runs after every accepted edit by the user (the editing-changed event); never for texts
    // set by the program.
    void setEditingChangedHandler(std::function<void(TextField &)> handler) { m_editingChanged = std::move(handler); }

    void setText(const QString &text);
    // While the delegate is asked about an edit, the text before it (the line edit already holds
    // the candidate then); otherwise the text shown.
    QString text() const;

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);

    // Shown above the keyboard, as wide as the window, while the field has the focus. The field
    // owns it; setting another deletes the previous one.
    QWidget *inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(QWidget *view);

    // What an edit from `before` to `after` replaced, with the cursor after the edit at
    // `cursorAfter`: the shortest span, placed so that it ends where the cursor stands, and never
    // splitting a surrogate pair.
    static TextRange editedRange(const QString &before, const QString &after, int cursorAfter, QString *replacement);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class Gate;
    friend class Gate;

    bool allows(const QString &candidate, int cursorAfter);
    void remember(bool withText);
    void placeAccessory(bool shown);

    DelegateRef<TextFieldDelegate> m_delegate;
    std::function<void(TextField &)> m_editingChanged;
    KeyboardType m_keyboardType = KeyboardType::Default;
    QPointer<QWidget> m_accessory;
    Gate *m_gate = nullptr;

    // The last accepted state, which a refused edit returns to.
    QString m_text;
    int m_cursor = 0;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
    bool m_programmatic = false;
    bool m_asking = false;
    bool m_restore = false;
    int m_eventDepth = 0;
};

} // namespace kit
