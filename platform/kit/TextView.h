#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/TextField.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

namespace kit {

class TextView;

class TextViewDelegate
{
public:
    virtual ~TextViewDelegate() = default;
    // Asked before every edit the user makes (keys, paste, cut, drop, input method, undo, the
    // context menu): the range of the current text that is replaced, in UTF-16 units, and its
    // replacement. Refused, the text, the cursor and the selection stay as they were.
    virtual bool textViewShouldChangeTextInRange(TextView *, TextRange, const QString &) { return true; }
    // After every edit the user made that was allowed; never for texts set by the program.
    virtual void textViewDidChange(TextView *) {}
};

// How the last line of a text that does not fit would end. A text view scrolls, so no line is
// ever cut here: the mode is kept for those who ask, and lines wrap at word boundaries.
enum class LineBreakMode : int {
    ByWordWrapping = 0,
    ByCharWrapping = 1,
    ByClipping = 2,
    ByTruncatingHead = 3,
    ByTruncatingTail = 4,
    ByTruncatingMiddle = 5,
};

// A multi-line plain text editor with a placeholder (its own text and colour, shown while the
// text is empty), a keyboard type and an edit hook. Each edit is worked out as the range it
// replaces and the replacement, and put to the delegate before it shows; a refused one is taken
// back within the same event, so it is never drawn.
class TextView : public QPlainTextEdit
{
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    void setDelegate(TextViewDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const Ref<TextViewDelegate> &delegate) { m_delegate.set(delegate); }
    bool hasDelegate() const { return m_delegate.get() != nullptr; }

    // Paragraphs end in line breaks; non-breaking spaces are kept. While the delegate is asked
    // about an edit, the text before it.
    QString text() const;
    // By the program: never put to the delegate.
    void setText(const QString &text);

    QString placeholder() const { return placeholderText(); }
    void setPlaceholder(const QString &text) { setPlaceholderText(text); }
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor &color);
    QColor textColor() const;
    void setTextColor(const QColor &color);

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type);
    // Shown above the keyboard, as wide as the window, while the text view has the focus; the
    // text view owns it.
    QWidget *inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(QWidget *view);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode) { m_lineBreakMode = mode; }

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // The menu runs within its event, so an edit it makes is put to the delegate like a key's.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void beginEvent();
    void endEvent();
    QString documentText() const;
    void takeBack(TextRange range, const QString &replacement);
    void restoreCursor();
    void placeAccessory(bool shown);

    DelegateRef<TextViewDelegate> m_delegate;
    QPointer<QWidget> m_accessory;
    KeyboardType m_keyboardType = KeyboardType::Default;
    LineBreakMode m_lineBreakMode = LineBreakMode::ByWordWrapping;

    // The last accepted text and the document's revision then; the cursor before the event.
    QString m_text;
    int m_revision = 0;
    int m_anchor = 0;
    int m_position = 0;
    int m_eventDepth = 0;
    bool m_asking = false;
};

} // namespace kit
