#include "templates/lists/ListsRegistration.h"

#include "templates/lists/AttributedLabel.h"
#include "templates/lists/RowFrameViews.h"
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"

#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"

namespace {

kit::Ref<kit::LayoutConstraint> constraint(RowFrameRootView *root, const char *identifier, double constant)
{
    auto c = std::make_shared<kit::LayoutConstraint>(QString::fromLatin1(identifier), constant);
    root->addConstraint(c);
    return c;
}

// The plain text row: content view > frame root > master container > back view > container
// view > title and value; the separator along the root's bottom. The constants are a middle
// row's with no side margins, the value five lines.
QList<QWidget *> buildPlainCell(const kit::NibOwner &)
{
    auto *cell = new ZLTemplatesPlainTableViewCell;
    cell->resize(375, 70);
    auto *root = new RowFrameRootView(cell->contentView());
    auto *master = new RowLayerView(root);
    auto *back = new RowLayerView(master);
    auto *container = new QWidget(back);
    auto *title = new kit::Label({}, container);
    auto *value = new AttributedLabel(container);
    value->setNumberOfLines(5);
    auto *separator = new HairlineView(root);

    cell->setFrameRoot(root);
    cell->setLowwerRound(constraint(root, "lowwerRound", -8));
    cell->setUpperRound(constraint(root, "upperRound", -8));
    cell->setInnerUper(constraint(root, "innerUper", 8));
    cell->setInnerLowwer(constraint(root, "innerLowwer", 8));
    cell->setMasterContainer(master);
    cell->setBackView(back);
    cell->setSeparatorHeight(constraint(root, "separatorHeight", 1));
    cell->setSeperatorView(separator);
    cell->setContainerLeft(constraint(root, "containerLeft", 0));
    cell->setContainerRight(constraint(root, "containerRight", 0));
    cell->setContainerView(container);
    cell->setTitleLabel(title);
    cell->setSubTitleLabel(value);
    cell->setTextSpacingConstraint(constraint(root, "textSpacingConstraint", 4));
    cell->setHelperViewTop(constraint(root, "helperViewTop", 10));
    root->setGeometry(cell->contentView()->rect());
    return {cell};
}

} // namespace

void registerListsInterfaceFiles()
{
    if (kit::Nib::isRegistered(ZLTemplatesPlainTableViewCell::NibName))
        return;
    kit::Nib::registerNib(ZLTemplatesPlainTableViewCell::NibName, buildPlainCell);
}
