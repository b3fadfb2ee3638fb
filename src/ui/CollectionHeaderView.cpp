/*
 * Builds, styles and lays out the title label over a section. build() creates the label and its
 * alignment, while the font and colours come from the skin in awakeFromNib, which needs the label
 * to be set first. Each resize then fits the label to the header.
 */
#include "ui/CollectionHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

CollectionHeaderView::CollectionHeaderView(QWidget *parent) : kit::CollectionReusableView(parent) {}

CollectionHeaderView *CollectionHeaderView::build()
{
    auto *header = new CollectionHeaderView;
    header->resize(320, 50);
    auto *label = new kit::Label(QString(), header);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("collectionHeaderTitle"));
    header->setTextLabel(label);
    return header;
}

void CollectionHeaderView::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(this, Qt::transparent);
    if (!m_textLabel)
        return;
    kit::view::setBackgroundColor(m_textLabel, Qt::transparent);
    if (const std::optional<QFont> font = skin.fonts().collectionSection())
        m_textLabel->setFont(*font);
    m_textLabel->setTextColor(skin.colors().cellTitleColor());
}

QString CollectionHeaderView::titleForSectionKey(const QVariant &key)
{
    // Other types are not converted: the number 3 gives an empty title, not "3".
    return key.typeId() == QMetaType::QString ? key.toString() : QString();
}

void CollectionHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::CollectionReusableView::resizeEvent(event);
    if (m_textLabel)
        m_textLabel->setGeometry(rect().adjusted(10, 4, -10, -6));
}
