/*
 * Styles a section header's label once, when it is connected, and keeps it inset within the
 * content view at every resize.
 */
#include "templates/lists/ListHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QPalette>

ListHeaderView::ListHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
}

void ListHeaderView::setHeaderLabel(QLabel *label)
{
    m_headerLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // Group values are data: with automatic detection, a value such as "<b>A</b>" would be shown
    // as bold text without its tags.
    label->setTextFormat(Qt::PlainText);
    // Without a skin font the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().listHeaderTitle())
        label->setFont(*font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().listHeaderTitleColor());
    label->setPalette(palette);
}

void ListHeaderView::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
}

void ListHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::TableViewHeaderFooterView::resizeEvent(event);
    // A resize can come before the label is connected or after it is destroyed; the QPointer is
    // null in both cases.
    if (m_headerLabel)
        kit::view::setFrame(m_headerLabel, contentView()->rect().adjusted(16, 0, -16, 0));
}
