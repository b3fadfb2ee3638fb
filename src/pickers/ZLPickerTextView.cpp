/*
 * Sums two separate insets into the editor's viewport margins, so setting either keeps the other
 * in force, and reads the text back with plain line breaks.
 */
#include "pickers/ZLPickerTextView.h"

ZLPickerTextView::ZLPickerTextView(QWidget *parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(0);
}

void ZLPickerTextView::setTextContainerInset(const QMargins &inset)
{
    m_textContainerInset = inset;
    applyMargins();
}

void ZLPickerTextView::setContentInset(const QMargins &inset)
{
    m_contentInset = inset;
    applyMargins();
}

void ZLPickerTextView::applyMargins()
{
    setViewportMargins(m_textContainerInset + m_contentInset);
}

QString ZLPickerTextView::text() const
{
    // toPlainText() would turn non-breaking spaces into ordinary ones; toRawText() keeps them but
    // separates paragraphs with U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.isNull() ? QStringLiteral("") : text;
}
