/*
 * Puts each edit a user makes in a plain-text editor to a delegate after the document has taken
 * it, and takes it back when refused. Both event handlers wrap the base class's work in beginEvent
 * and endEvent: the first notes the cursor, the second compares the document with m_text, the last
 * accepted text, and asks. m_revision is the document revision that m_text belongs to, so the two
 * are updated together; a change found at the start of an event counts as the program's and is
 * accepted unasked.
 */
#include "platform/kit/TextView.h"

#include "platform/kit/Keyboard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace kit {

TextView::TextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_revision = document()->revision();
}

QString TextView::documentText() const
{
    // The raw text keeps characters such as no-break spaces, which toPlainText would alter.
    // Separators are replaced one for one, so an index in the string is also a cursor position,
    // which takeBack relies on.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString TextView::text() const
{
    return m_asking ? m_text : documentText();
}

void TextView::setText(const QString &text)
{
    setPlainText(text);
    // Read back from the document, which may normalise line breaks. With text and revision
    // recorded here, a call made during an event is not put to the delegate when that event ends.
    m_text = documentText();
    m_revision = document()->revision();
}

QColor TextView::placeholderColor() const
{
    return palette().color(QPalette::PlaceholderText);
}

void TextView::setPlaceholderColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::PlaceholderText, color);
    setPalette(colors);
}

QColor TextView::textColor() const
{
    return palette().color(QPalette::Text);
}

void TextView::setTextColor(const QColor &color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

void TextView::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    setInputMethodHints(inputMethodHintsFor(type, inputMethodHints()));
}

// The accessory may live in the window while shown: it goes with the text view.
TextView::~TextView()
{
    delete m_accessory.data();
}

void TextView::setInputAccessoryView(QWidget *view)
{
    // Without this check, setting the same view again would delete the view being kept.
    if (m_accessory == view)
        return;
    delete m_accessory.data();
    m_accessory = view;
    if (view) {
        view->hide();
        // A text view that already has the focus gets no focus-in event to show the accessory.
        placeAccessory(hasFocus());
    }
}

void TextView::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    placeAccessory(true);
}

void TextView::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    placeAccessory(false);
}

void TextView::placeAccessory(bool shown)
{
    keyboard::placeAccessory(m_accessory, this, shown);
}

bool TextView::event(QEvent *event)
{
    beginEvent();
    const bool handled = QPlainTextEdit::event(event);
    endEvent();
    return handled;
}

bool TextView::viewportEvent(QEvent *event)
{
    // Mouse events and drops reach the viewport, not event(), and can edit the text as well.
    beginEvent();
    const bool handled = QPlainTextEdit::viewportEvent(event);
    endEvent();
    return handled;
}

void TextView::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // exec returns only once the menu is closed, so a paste or cut chosen there happens inside the
    // current event and is checked by its endEvent.
    if (menu)
        menu->exec(event->globalPos());
}

void TextView::beginEvent()
{
    // Only the outermost event takes the snapshot; nested ones belong to the same edit.
    if (m_eventDepth++ > 0)
        return;
    // A change made outside every event came from the program.
    if (document()->revision() != m_revision) {
        m_text = documentText();
        m_revision = document()->revision();
    }
    const QTextCursor cursor = textCursor();
    m_anchor = cursor.anchor();
    m_position = cursor.position();
    // The document merges an edit into the last undo step only while it is modified: cleared,
    // each event's edit is a step of its own, which a refusal can undo exactly.
    document()->setModified(false);
}

void TextView::endEvent()
{
    if (--m_eventDepth > 0 || document()->revision() == m_revision)
        return;
    const QString after = documentText();
    m_revision = document()->revision();
    if (after == m_text)
        return;
    QString replacement;
    // The cursor settles which of several equal characters is new: "aa" turned into "aaa" is an
    // insertion at 0 with the cursor at 1, but at 2 with the cursor at 3.
    const TextRange range = TextField::editedRange(m_text, after, textCursor().position(), &replacement);
    bool accepted = true;
    if (auto delegate = m_delegate.lock()) {
        m_asking = true;
        accepted = delegate->textViewShouldChangeTextInRange(this, range, replacement);
        m_asking = false;
    }
    if (!accepted) {
        takeBack(range, replacement);
        return;
    }
    // Stored before the delegate hears of it, so a setText call from there is not overwritten.
    m_text = after;
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChange(this);
}

// Undoes the refused edit, its own undo step; should that not restore the text, replaces the
// replacement by what it replaced, and forgets the steps that would bring the refused text back.
void TextView::takeBack(TextRange range, const QString &replacement)
{
    if (document()->isUndoAvailable()) {
        document()->undo();
        if (documentText() == m_text) {
            restoreCursor();
            return;
        }
        document()->redo();
    }
    QTextCursor cursor(document());
    cursor.setPosition(range.location);
    // The document holds the replacement where the old span was. For "hello" turned into "heXlo",
    // the range is 2 with length 1: positions 2 to 3 are selected and "l" goes back in.
    cursor.setPosition(range.location + int(replacement.size()), QTextCursor::KeepAnchor);
    cursor.insertText(m_text.mid(range.location, range.length));
    if (documentText() != m_text)
        setPlainText(m_text);
    document()->clearUndoRedoStacks();
    restoreCursor();
}

void TextView::restoreCursor()
{
    const int end = int(m_text.size());
    QTextCursor restored(document());
    // The anchor is set first and then the position, which restores the selection's direction too.
    restored.setPosition(std::clamp(m_anchor, 0, end));
    restored.setPosition(std::clamp(m_position, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(restored);
    // Taking the edit back changed the revision again; recorded here, it is not mistaken for a
    // change by the program.
    m_revision = document()->revision();
}

} // namespace kit
