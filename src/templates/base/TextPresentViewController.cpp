/*
 * Builds the popover's text view in code and derives the preferred size from the laid-out text.
 * loadView makes the widgets and hands the text view to setPresentedTextView, which colours, fills
 * and measures it, so text set before loading is kept and shown then.
 */
#include "templates/base/TextPresentViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Application.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <climits>
#include <cmath>

void TextPresentViewController::setPresentedText(const QString &text)
{
    m_presentedText = text;
    if (m_presentedTextView)
        m_presentedTextView->setPlainText(text);
}

int TextPresentViewController::cappedHeight(double textHeight, int available)
{
    // Written as a negation so that NaN also gives 0 instead of reaching the cast to int.
    if (!(textHeight > 0))
        return 0;
    // Compared as doubles, so a huge height is capped before the cast: with 520 available, 130.2
    // gives 131 and 700.5 gives 520.
    const double capped = std::min(std::ceil(textHeight), double(std::max(available, 0)));
    return int(capped);
}

int TextPresentViewController::availableHeight()
{
    kit::Window *window = kit::Application::shared().keyWindow();
    if (!window)
        return INT_MAX;
    return std::max(0, window->height() - WindowMargin);
}

void TextPresentViewController::setPresentedTextView(QTextEdit *view)
{
    m_presentedTextView = view;
    // Disconnecting with null leaves the last preferred size in place.
    if (!view)
        return;
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, SkinManager::defaultManager().colors().generalTextColor());
    palette.setColor(QPalette::Base, Qt::white);
    view->setPalette(palette);
    view->setPlainText(m_presentedText);
    // The text's own height at the fixed width; the popover is capped at what the window leaves
    // and the text view scrolls past that.
    QTextDocument *document = view->document();
    // Wrapping at this width decides the height, so it is set before size() is read.
    document->setTextWidth(FittedWidth);
    const int height = cappedHeight(document->size().height(), availableHeight());
    setPreferredContentSize(QSize(FittedWidth, height));
}

void TextPresentViewController::loadView()
{
    auto *root = new QWidget;
    root->resize(FittedWidth, 100);
    kit::view::setBackgroundColor(root, Qt::white);
    auto *text = new QTextEdit(root);
    text->setReadOnly(true);
    text->setAcceptRichText(false);
    text->setFrameShape(QFrame::NoFrame);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setGeometry(root->rect());
    // The font is set before the view is connected below, because the height is measured there.
    text->setFont(SkinManager::defaultManager().fonts().cellSubTitle().value_or(text->font()));
    kit::view::setAutoresizingMask(text, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("TextPresent"));
    setView(root);
    setPresentedTextView(text);
}
