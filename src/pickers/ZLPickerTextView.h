#pragma once

#include <QMargins>
#include <QPlainTextEdit>

// The multi-line editor of the text picker: a text container inset around the text and a content
// inset that the keyboard's height moves, both drawn as room inside the scrolling area.
class ZLPickerTextView : public QPlainTextEdit
{
public:
    explicit ZLPickerTextView(QWidget *parent = nullptr);

    // The text as typed: never null, non-breaking spaces kept, paragraphs ended by line breaks.
    QString text() const;

    QMargins textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(const QMargins &inset);
    QMargins contentInset() const { return m_contentInset; }
    void setContentInset(const QMargins &inset);

private:
    void applyMargins();

    QMargins m_textContainerInset;
    QMargins m_contentInset;
};
