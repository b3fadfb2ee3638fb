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
    // Text container insets of the text view, in points.
    static constexpr int InsetTop = 14;
    static constexpr int InsetSide = 14;
    static constexpr int InsetBottom = 0;

    MoreTextViewController() = default;

    QString displayText() const { return m_displayText; }
    // Read when the view loads: a later change does not reach a text view already filled.
    void setDisplayText(const QString &text) { m_displayText = text; }

    // Made on first use over the view's bounds, growing with it.
    QPlainTextEdit *displayTextView();
    void setDisplayTextView(QPlainTextEdit *view) { m_displayTextView = view; }

    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_displayText;
    QPointer<QPlainTextEdit> m_displayTextView;
};
