#include "templates/base/MoreTextViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QPlainTextEdit>

namespace {

// A read-only text view whose insets keep the text clear of its edges while it scrolls.
class InsetTextView : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;
    using QPlainTextEdit::setViewportMargins;
};

} // namespace

void MoreTextViewController::loadView()
{
    auto *root = new QWidget;
    root->resize(320, 480);
    kit::view::setBackgroundColor(root, SkinManager::defaultManager().colors().cellBackgroundColor());
    setView(root);
}

QPlainTextEdit *MoreTextViewController::displayTextView()
{
    if (m_displayTextView)
        return m_displayTextView;
    SkinManager &skin = SkinManager::defaultManager();
    QWidget *root = view();
    auto *text = new InsetTextView(root);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setGeometry(root->rect());
    // The insets are the document's margins inside the scrolling area, so the text scrolls
    // under them as it does under a text container's insets.
    text->document()->setDocumentMargin(0);
    text->setViewportMargins(InsetSide, InsetTop, InsetSide, InsetBottom);
    kit::view::setAutoresizingMask(text, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    text->setFont(skin.fonts().cellSubTitle().value_or(text->font()));
    const QColor background = skin.colors().cellBackgroundColor();
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, skin.colors().cellSubTitleColor());
    text->setPalette(palette);
    text->setAutoFillBackground(true);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("MoreText"));
    kit::view::addSubview(root, text);
    m_displayTextView = text;
    return text;
}

void MoreTextViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Plain text: whatever the server wrote is shown as it stands, never as markup.
    displayTextView()->setPlainText(m_displayText);
}
