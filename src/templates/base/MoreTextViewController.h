#pragma once

#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QString>

#include <QPlainTextEdit>

// The full text of a cell that its row cuts short, pushed on the page's navigation stack: the
// text read-only and scrollable, titled by the column.
class MoreTextViewController : public kit::ViewController
{
public:
    QString displayText() const { return m_displayText; }
    void setDisplayText(const QString &text);

    void loadView() override;
    QPlainTextEdit *textView() const { return m_textView; }

private:
    QString m_displayText;
    QPointer<QPlainTextEdit> m_textView;
};
