/*
 * Builds, styles and lays out a one-label section title for a collection view. The factory handed
 * to the collection loads each header through its interface file, while build() assembles the
 * widgets in code. awakeFromNib() then dresses the label from the skin, and each resize places it
 * again. The label is held through a QPointer, so styling and layout check it first.
 */
#include "ui/DashBoardCollectionHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

DashBoardCollectionHeaderView::DashBoardCollectionHeaderView(QWidget *parent) : kit::CollectionReusableView(parent) {}

DashBoardCollectionHeaderView *DashBoardCollectionHeaderView::build()
{
    auto *header = new DashBoardCollectionHeaderView;
    header->resize(320, 40);
    auto *label = new kit::Label(QString(), header);
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("dashboardHeaderTitle"));
    header->setTextLabel(label);
    return header;
}

void DashBoardCollectionHeaderView::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(this, Qt::transparent);
    if (!m_textLabel)
        return;
    kit::view::setBackgroundColor(m_textLabel, Qt::transparent);
    // Without a skin font the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().dashboardHeaderTitle())
        m_textLabel->setFont(*font);
    m_textLabel->setTextColor(skin.colors().dashboardHeaderTitleColor());
    m_textLabel->setMinimumScaleFactor(MinimumScaleFactor);
}

QString DashBoardCollectionHeaderView::titleForSectionValue(const QVariant &value)
{
    // Tests the stored type instead of converting: a variant holding the number 5 gives an empty
    // title, not "5".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void DashBoardCollectionHeaderView::registerOn(kit::CollectionView &collection)
{
    const auto make = [] { return kit::Nib::loadFirst<DashBoardCollectionHeaderView>(NibName); };
    collection.registerSupplementaryViewClass(kit::CollectionElementKindSectionHeader, ReuseIdentifier, make);
    collection.registerSupplementaryViewClass(LayoutHeaderKind, ReuseIdentifier, make);
}

void DashBoardCollectionHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::CollectionReusableView::resizeEvent(event);
    // Ten pixels stay free on either side, so a header 320 wide gets a label 300 wide.
    if (m_textLabel)
        m_textLabel->setGeometry(rect().adjusted(10, 0, -10, 0));
}
