#include "platform/kit/TextField.h"

#include "platform/kit/Keyboard.h"

#include <QEvent>

#include <algorithm>
#include <QValidator>

namespace kit {

// Every edit of the line edit passes its validator before it is taken, whatever made it; a
// refused one is undone by the line edit itself. The gate puts the edit to the field's delegate.
class TextField::Gate : public QValidator
{
public:
    explicit Gate(TextField *field) : QValidator(field), m_field(field) {}

    State validate(QString &input, int &pos) const override
    {
        return m_field->allows(input, pos) ? Acceptable : Invalid;
    }

private:
    TextField *m_field;
};

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    // Made here, not among the initializers: adding the gate as a child sends the field an event,
    // which reads members declared after it.
    m_gate = new Gate(this);
    setValidator(m_gate);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &) {
        remember(true);
        if (m_editingChanged)
            m_editingChanged(*this);
    });
    // The text is taken only once validated; the cursor and selection only while the text is
    // the accepted one (an input method moves the cursor before its text is validated).
    connect(this, &QLineEdit::textChanged, this, [this](const QString &) { remember(true); });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int) { remember(false); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { remember(false); });
}

TextField::~TextField()
{
    delete m_accessory.data();
}

void TextField::setText(const QString &text)
{
    m_programmatic = true;
    QLineEdit::setText(text);
    m_programmatic = false;
    remember(true);
}

QString TextField::text() const
{
    return m_asking ? m_text : QLineEdit::text();
}

Qt::InputMethodHints inputMethodHintsFor(KeyboardType type, Qt::InputMethodHints hints)
{
    hints &= ~(Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly);
    if (type == KeyboardType::NumberPad)
        hints |= Qt::ImhDigitsOnly;
    else if (type == KeyboardType::DecimalPad)
        hints |= Qt::ImhFormattedNumbersOnly;
    return hints;
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    setInputMethodHints(inputMethodHintsFor(type, inputMethodHints()));
}

void TextField::setInputAccessoryView(QWidget *view)
{
    if (m_accessory == view)
        return;
    delete m_accessory.data();
    m_accessory = view;
    if (view) {
        view->hide();
        placeAccessory(hasFocus());
    }
}

TextRange TextField::editedRange(const QString &before, const QString &after, int cursorAfter, QString *replacement)
{
    const int oldLength = int(before.size());
    const int newLength = int(after.size());
    cursorAfter = std::clamp(cursorAfter, 0, newLength);
    int suffix = 0;
    const int suffixLimit = std::min({oldLength, newLength - cursorAfter});
    while (suffix < suffixLimit && before.at(oldLength - 1 - suffix) == after.at(newLength - 1 - suffix))
        ++suffix;
    int prefix = 0;
    const int prefixLimit = std::min(oldLength - suffix, newLength - suffix);
    while (prefix < prefixLimit && before.at(prefix) == after.at(prefix))
        ++prefix;
    // A change inside a surrogate pair replaces the whole character.
    if (prefix > 0 && before.at(prefix - 1).isHighSurrogate())
        --prefix;
    if (suffix > 0 && oldLength - suffix < oldLength && before.at(oldLength - suffix).isLowSurrogate()
        && oldLength - suffix - 1 >= prefix)
        --suffix;
    if (replacement)
        *replacement = after.mid(prefix, newLength - prefix - suffix);
    return {prefix, oldLength - prefix - suffix};
}

bool TextField::allows(const QString &candidate, int cursorAfter)
{
    if (m_programmatic || candidate == m_text)
        return true;
    auto delegate = m_delegate.lock();
    if (!delegate)
        return true;
    QString replacement;
    const TextRange range = editedRange(m_text, candidate, cursorAfter, &replacement);
    m_asking = true;
    const bool accepted = delegate->shouldChangeCharactersInRange(this, range, replacement);
    m_asking = false;
    if (accepted)
        return true;
    // The line edit undoes the edit itself; inside an event the state is also put back once the
    // event is done, selection included.
    m_restore = m_eventDepth > 0;
    return false;
}

// The state a refused edit goes back to: taken only while the text is the accepted one, so the
// signals a refused edit sends on its way do not move it.
void TextField::remember(bool withText)
{
    if (m_restore)
        return;
    if (withText)
        m_text = text();
    else if (text() != m_text)
        return;
    m_cursor = cursorPosition();
    m_selectionStart = selectionStart();
    m_selectionLength = int(selectedText().size());
}

bool TextField::event(QEvent *event)
{
    ++m_eventDepth;
    const bool handled = QLineEdit::event(event);
    --m_eventDepth;
    if (m_restore && m_eventDepth == 0) {
        m_restore = false;
        if (text() != m_text) {
            m_programmatic = true;
            QLineEdit::setText(m_text);
            m_programmatic = false;
        }
        if (m_selectionStart >= 0 && m_selectionLength > 0)
            setSelection(m_selectionStart, m_selectionLength);
        else
            setCursorPosition(m_cursor);
        remember(true);
    }
    return handled;
}

void TextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    placeAccessory(true);
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(this);
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    placeAccessory(false);
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(this);
}

void TextField::placeAccessory(bool shown)
{
    keyboard::placeAccessory(m_accessory, this, shown);
}

} // namespace kit
