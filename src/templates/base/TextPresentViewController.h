#pragma once

#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QString>

#include <QTextEdit>

// The small popover of a long value (a pie slice's label): the text sized to fit a fixed width,
// read-only.
class TextPresentViewController : public kit::ViewController
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("TextPresentViewController");
    static constexpr int FittedWidth = 250;
    // What the popover keeps clear of the window's height for its arrow and margins.
    static constexpr int WindowMargin = 80;

    TextPresentViewController() = default;

    QString presentedText() const { return m_presentedText; }
    // Follows into a connected text view; the preferred size stays as it was fitted.
    void setPresentedText(const QString &text);
    QTextEdit *presentedTextView() const { return m_presentedTextView; }
    // The interface file's outlet: styles the view, fills it and fits the preferred size.
    void setPresentedTextView(QTextEdit *view);

    // The height the popover takes for text `textHeight` high: never above `available`, where
    // the text view scrolls instead. Neither below 0.
    static int cappedHeight(double textHeight, int available);
    // The height the window leaves a popover; unlimited without a window.
    static int availableHeight();

    // The scene's view: a root with the text view connected.
    void loadView() override;

private:
    QString m_presentedText;
    QPointer<QTextEdit> m_presentedTextView;
};
