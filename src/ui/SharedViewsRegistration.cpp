#include "ui/SharedViewsRegistration.h"

#include "ui/CollapsableHeaderView.h"
#include "ui/CollectionHeaderView.h"
#include "ui/DashBoardCollectionHeaderView.h"
#include "ui/GelleryCollectionViewCell.h"
#include "ui/ItemTableViewHeader.h"
#include "ui/PageHeaderView.h"
#include "ui/SocialView.h"
#include "ui/TestHeaderView.h"

#include "platform/kit/Nib.h"

namespace {

template <class View>
void registerBuiltView(const QString &name)
{
    kit::Nib::registerNib(name, [](const kit::NibOwner &) { return QList<QWidget *>{View::build()}; });
}

} // namespace

void registerSharedViewInterfaceFiles()
{
    if (kit::Nib::isRegistered(SocialView::NibName))
        return;
    registerBuiltView<SocialView>(SocialView::NibName);
    registerBuiltView<PageHeaderView>(PageHeaderView::NibName);
    registerBuiltView<GelleryCollectionViewCell>(GelleryCollectionViewCell::NibName);
    registerBuiltView<CollectionHeaderView>(CollectionHeaderView::NibName);
    registerBuiltView<DashBoardCollectionHeaderView>(DashBoardCollectionHeaderView::NibName);
    registerBuiltView<ItemTableViewHeader>(ItemTableViewHeader::NibName);
    registerBuiltView<CollapsableHeaderView>(CollapsableHeaderView::NibName);
    registerBuiltView<TestHeaderView>(TestHeaderView::NibName);
}
