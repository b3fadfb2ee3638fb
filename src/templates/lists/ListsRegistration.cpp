#include "templates/lists/ListsRegistration.h"

#include "templates/lists/AttributedLabel.h"
#include "templates/lists/RowFrameViews.h"
#include "templates/lists/DetailedListHeaderView.h"
#include "templates/lists/StatusGlyphLabel.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"

#include "platform/kit/Label.h"
#include "ui/UiRegistration.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"

#include <QPushButton>

namespace {

kit::Ref<kit::LayoutConstraint> constraint(RowFrameRootView *root, const char *identifier, double constant)
{
    auto c = std::make_shared<kit::LayoutConstraint>(QString::fromLatin1(identifier), constant);
    root->addConstraint(c);
    return c;
}

// The card outlets every row carries, with a middle row's constants and no side margins.
template <class Cell>
QWidget *buildCardFrame(Cell *cell, RowFrameRootView *root)
{
    auto *master = new RowLayerView(root);
    auto *back = new RowLayerView(master);
    auto *container = new QWidget(back);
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
    return container;
}

// The plain text row: content view > frame root > master container > back view > container
// view > title and value; the separator along the root's bottom. The value shows five lines.
QList<QWidget *> buildPlainCell(const kit::NibOwner &)
{
    auto *cell = new ZLTemplatesPlainTableViewCell;
    cell->resize(375, 70);
    auto *root = new RowFrameRootView(cell->contentView());
    QWidget *container = buildCardFrame(cell, root);
    auto *title = new kit::Label({}, container);
    auto *value = new AttributedLabel(container);
    value->setNumberOfLines(5);
    cell->setTitleLabel(title);
    cell->setSubTitleLabel(value);
    cell->setTextSpacingConstraint(constraint(root, "textSpacingConstraint", 4));
    cell->setHelperViewTop(constraint(root, "helperViewTop", 10));
    root->setGeometry(cell->contentView()->rect());
    return {cell};
}

// The smart row: the card's container view > the row content (which a swipe panel slides) >
// icon, title, value and navigation arrow.
QList<QWidget *> buildSmartCell(const kit::NibOwner &)
{
    auto *cell = new ZLTemplatesSmartTableViewCell;
    cell->resize(375, 70);
    auto *root = new RowFrameRootView(cell->contentView());
    QWidget *container = buildCardFrame(cell, root);
    auto *content = new QWidget(container);
    auto *icon = new kit::ImageView({}, content);
    icon->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    auto *title = new kit::Label({}, content);
    auto *value = new kit::Label({}, content);
    auto *arrow = new kit::ImageView({}, content);
    arrow->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    cell->setNavImageView(arrow);
    cell->setCellContainerView(content);
    cell->setTitleLabel(title);
    cell->setSubTitleLabel(value);
    cell->setIconImageView(icon);
    cell->setIconImageViewWidth(constraint(root, "iconImageViewWidth", ZLTemplatesSmartTableViewCell::IconSize));
    cell->setIconImageTrailing(constraint(root, "iconImageTrailing", 12));
    cell->setTextSpacingConstraint(constraint(root, "textSpacingConstraint", 2));
    cell->setHelperViewTop(constraint(root, "helperViewTop", 12));
    root->setGeometry(cell->contentView()->rect());
    return {cell};
}

// The action row: title and value on the left, the status glyph and the arrow on the right.
QList<QWidget *> buildActionCell(const kit::NibOwner &)
{
    auto *cell = new ZLTemplatesActionTableViewCell;
    cell->resize(375, 70);
    auto *root = new RowFrameRootView(cell->contentView());
    QWidget *container = buildCardFrame(cell, root);
    cell->setTitleLabel(new kit::Label({}, container));
    cell->setSubTitleLabel(new kit::Label({}, container));
    cell->setStatusLabel(new StatusGlyphLabel(container));
    auto *arrow = new kit::ImageView({}, container);
    arrow->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    cell->setArrowIcon(arrow);
    root->setGeometry(cell->contentView()->rect());
    return {cell};
}

QList<QWidget *> buildDetailedListHeader(const kit::NibOwner &)
{
    auto *header = new DetailedListHeaderView;
    auto *button = new QPushButton(QStringLiteral("\u00D7"), header);
    button->setFlat(true);
    header->setSelectionButton(button);
    return {header};
}

} // namespace

void registerListsInterfaceFiles()
{
    // The smart row's swipe items.
    registerUiInterfaceFiles();
    if (kit::Nib::isRegistered(ZLTemplatesPlainTableViewCell::NibName))
        return;
    kit::Nib::registerNib(ZLTemplatesPlainTableViewCell::NibName, buildPlainCell);
    kit::Nib::registerNib(ZLTemplatesSmartTableViewCell::NibName, buildSmartCell);
    kit::Nib::registerNib(ZLTemplatesActionTableViewCell::NibName, buildActionCell);
    kit::Nib::registerNib(DetailedListHeaderView::NibName, buildDetailedListHeader);
}
