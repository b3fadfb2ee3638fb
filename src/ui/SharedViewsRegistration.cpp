/*
 * Ties names to the code that builds the matching views, so that they can be asked for by name.
 * Most of the entries go through one template that calls the view's own build(); the popup and the
 * two card classes need an argument and have their own lambdas. Nothing is built here: the
 * builders run when a name is loaded.
 */
#include "ui/SharedViewsRegistration.h"

#include "ui/CollapsableHeaderView.h"
#include "ui/CollectionHeaderView.h"
#include "ui/DashBoardCollectionHeaderView.h"
#include "ui/GelleryCollectionViewCell.h"
#include "ui/ItemTableViewHeader.h"
#include "ui/NumberTableViewCell.h"
#include "ui/PageHeaderView.h"
#include "ui/PlainTablePopupView.h"
#include "ui/RoundImageCollectionViewCell.h"
#include "ui/SearchTableViewCell.h"
#include "ui/SocialView.h"
#include "ui/TestHeaderView.h"
#include "ui/ZLCustomImageView.h"
#include "ui/ZLCustomLabel.h"

#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/Nib.h"

namespace {

// View needs a static build() without arguments that returns a widget pointer. The owner passed by
// the loader is ignored.
template <class View>
void registerBuiltView(const QString &name)
{
    kit::Nib::registerNib(name, [](const kit::NibOwner &) { return QList<QWidget *>{View::build()}; });
}

} // namespace

void registerSharedViewInterfaceFiles()
{
    // One name stands for the whole set, which makes a second call do nothing. New entries belong
    // below this check, and SocialView must stay among them.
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
    registerBuiltView<SearchTableViewCell>(SearchTableViewCell::NibName);
    registerBuiltView<NumberTableViewCell>(NumberTableViewCell::NibName);
    registerBuiltView<RoundImageCollectionViewCell>(RoundImageCollectionViewCell::NibName);
    // Registered by hand because its build() takes the owner.
    kit::Nib::registerNib(PlainTablePopupView::NibName,
                          [](const kit::NibOwner &owner) { return QList<QWidget *>{PlainTablePopupView::build(owner)}; });

    // The card views a server's card document may name; the loader makes them with their
    // spinner, and sets the document's fields through their properties.
    kit::InterfaceDocumentLoader::registerWidgetClass(ZLCustomImageView::ClassName,
                                                      [](QWidget *parent) { return ZLCustomImageView::fromArchive(parent); });
    // Made by its plain constructor, with no archive step like the image view's.
    kit::InterfaceDocumentLoader::registerWidgetClass(ZLCustomLabel::ClassName,
                                                      [](QWidget *parent) { return new ZLCustomLabel(parent); });
}
