#include "templates/base/MoreTextViewController.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QPlainTextEdit>

void MoreTextViewController::setDisplayText(const QString &text)
{
    m_displayText = text;
    // Plain text: whatever the server wrote is shown as it stands, never as markup.
    if (m_textView)
        m_textView->setPlainText(text);
}

void MoreTextViewController::loadView()
{
    SkinManager &skin = SkinManager::defaultManager();
    auto *root = new QWidget;
    root->resize(320, 480);
    kit::view::setBackgroundColor(root, skin.colors().containerBackgroundColor());
    auto *text = new QPlainTextEdit(root);
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setGeometry(root->rect().adjusted(12, 12, -12, -12));
    kit::view::setAutoresizingMask(text, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    text->setFont(skin.fonts().cellSubTitle().value_or(text->font()));
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, skin.colors().containerBackgroundColor());
    palette.setColor(QPalette::Text, skin.colors().cellSubTitleColor());
    text->setPalette(palette);
    text->setPlainText(m_displayText);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("MoreText"));
    m_textView = text;
    setView(root);
}
