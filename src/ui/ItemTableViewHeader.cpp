/*
 * Shows one title label across a table header. build() creates the widget and its label in code,
 * awakeFromNib() applies the skin's font and colour, and resizeEvent() stretches the label over
 * the full height.
 */
#include "ui/ItemTableViewHeader.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

ItemTableViewHeader::ItemTableViewHeader(QWidget *parent) : QWidget(parent) {}

ItemTableViewHeader *ItemTableViewHeader::build()
{
    auto *header = new ItemTableViewHeader;
    header->resize(320, 70);
    // Dark, so the title in the light container colour stands out.
    kit::view::setBackgroundColor(header, QColor(0x2F, 0x3B, 0x4C));
    auto *label = new kit::Label(QString(), header);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("itemHeaderText"));
    header->setHeaderText(label);
    return header;
}

void ItemTableViewHeader::awakeFromNib()
{
    if (!m_headerText)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // The font is optional: when the skin has none, the label keeps its own and still gets the
    // colour below.
    if (const std::optional<QFont> font = skin.fonts().cellBig())
        m_headerText->setFont(*font);
    m_headerText->setTextColor(skin.colors().containerBackgroundColor());
}

void ItemTableViewHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leaves 15 pixels on either side, so a header 320 wide gives a label 290 wide.
    if (m_headerText)
        m_headerText->setGeometry(rect().adjusted(15, 0, -15, 0));
}
