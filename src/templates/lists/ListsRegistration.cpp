/*
 * Builds the list template's rows, headers and screens in code and registers them under the names
 * they are later created by. registerListsPages() calls registerListsInterfaceFiles(), which fills
 * the nib and storyboard registries, and then gives ZLTemplateDispatch the factories for the list
 * page and the row detail. A nib builder makes the view tree, connects it through the cell's
 * setters and returns the one top-level view. Qt parents own the child views, and siblings created
 * later are stacked above earlier ones, so the order of creation is also the order of drawing.
 */
#include "templates/lists/ListsRegistration.h"

#include "templates/lists/AttributedLabel.h"
#include "templates/lists/RowCardFrameBuilder_p.h"
#include "templates/lists/RowFrameViews.h"
#include "templates/lists/DetailedListHeaderView.h"
#include "templates/lists/DetailsViewController.h"
#include "templates/lists/ListActionTableViewCell.h"
#include "templates/lists/ListHeaderView.h"
#include "templates/lists/ListSeeAllTableViewCell.h"
#include "templates/lists/ListSpaceTableViewCell.h"
#include "templates/lists/LongTextPopupView.h"
#include "templates/lists/PopupLongTextViewController.h"
#include "templates/lists/RoundCornerView.h"
#include "templates/lists/ZLListViewController.h"
#include "templates/lists/StatusGlyphLabel.h"
#include "templates/lists/ZLTemplatesActionTableViewCell.h"
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"

#include "actions/ActionsBarView.h"
#include "templates/base/TextPresentViewController.h"
#include "templates/base/ZLTemplateDispatch.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLGrid.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"

#include <QPushButton>

namespace {

using listsnibs::buildCardFrame;
using listsnibs::constraint;

// The plain text row: content view > frame root > master container > back view > container
// view > title and value; the separator along the root's bottom. The value shows five lines.
QList<QWidget *> buildPlainCell(const kit::NibOwner &)
{
    auto *cell = new ZLTemplatesPlainTableViewCell;
    cell->resize(375, 70);
    auto *root = new RowFrameRootView(cell->contentView());
    // The returned container is where the row's own views belong; the frame around it is shared
    // with the other card rows.
    QWidget *container = buildCardFrame(cell, root);
    auto *title = new kit::Label({}, container);
    auto *value = new AttributedLabel(container);
    value->setNumberOfLines(5);
    cell->setTitleLabel(title);
    cell->setSubTitleLabel(value);
    cell->setTextSpacingConstraint(constraint(root, "textSpacingConstraint", 4));
    cell->setHelperViewTop(constraint(root, "helperViewTop", 10));
    // Sized last, once the outlets and constraints are connected, so a layout set off by this
    // change finds them in place.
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
    // The icon, texts and arrow are children of this widget and not of the container, so moving it
    // moves them together while the card stays put.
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
    // The width starts from the cell's own IconSize, so the constant is the one place to change
    // it; the spacings below are plain starting values in this builder.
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
    // This row has no content widget between the container and its views, unlike the smart row:
    // they sit directly in the card's container.
    cell->setTitleLabel(new kit::Label({}, container));
    cell->setSubTitleLabel(new kit::Label({}, container));
    cell->setStatusLabel(new StatusGlyphLabel(container));
    auto *arrow = new kit::ImageView({}, container);
    arrow->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    cell->setArrowIcon(arrow);
    root->setGeometry(cell->contentView()->rect());
    return {cell};
}

// The header strip: back view > rounded panel with the close mark, its button and the hairline.
QList<QWidget *> buildDetailedListHeader(const kit::NibOwner &)
{
    auto *header = new DetailedListHeaderView;
    header->resize(340, 35);
    auto *back = new QWidget(header->contentView());
    auto *rounded = new RowLayerView(back);
    auto *glyph = new QLabel(header->contentView());
    // Created after the glyph, so it lies above it and takes the clicks; flat and transparent, it
    // lets the glyph show through.
    auto *button = new QPushButton(header->contentView());
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    kit::view::setAccessibilityIdentifier(button, QStringLiteral("detailsHeader.close"));
    auto *root = new RowFrameRootView(header);
    // No view is placed in this root; it is only passed to constraint() for the separator's
    // height. As a later child of the header it would lie over the strip, so it is hidden.
    root->hide();
    auto separatorHeight = constraint(root, "separatorHeight", 1);
    auto *separator = new HairlineView(header->contentView());
    header->setBackView(back);
    header->setRoundedView(rounded);
    header->setGlyphLabel(glyph);
    header->setSelectionButton(button);
    header->setSeparatorHeight(separatorHeight);
    header->setSeparatorView(separator);
    return {header};
}

// The size is set before the view reaches a cell's corner setter, because that setter already
// picks the corner. The 6 has to agree with cornerSize in
// ListSpaceTableViewCell::layoutSubviews(), which gives the view its frame afterwards.
RoundCornerView *makeCorner(QWidget *parent)
{
    auto *corner = new RoundCornerView(parent);
    // The corner views' size is the card's radius; the mask is built at this size.
    corner->resize(6, 6);
    return corner;
}

// The see-all row: the card surface, the label, the hairline and the two bottom corner views.
QList<QWidget *> buildSeeAllCell(const kit::NibOwner &)
{
    auto *cell = new ListSeeAllTableViewCell;
    cell->resize(375, ZLListViewController::SeeAllHeight);
    auto *root = new RowFrameRootView(cell->contentView());
    // First of the siblings in the root, so the label, the hairline and the two corners draw over
    // the card's surface.
    auto *card = new QWidget(root);
    kit::view::setBackgroundColor(card, SkinManager::defaultManager().colors().cellBackgroundColor());
    auto *label = new QLabel(root);
    auto *separator = new HairlineView(root);
    cell->setCardView(card);
    cell->setLeftCornerView(makeCorner(root));
    cell->setRightConerView(makeCorner(root));
    // The cell keeps its constraints as weak pointers, so connecting one does not keep it alive;
    // another owner has to hold it for as long as the cell reads it.
    cell->setSeeAllLeft(constraint(root, "seeAllLeft", 12));
    cell->setSeparatorLeft(constraint(root, "separatorLeft", 0));
    cell->setSeparatorRight(constraint(root, "separatorRight", 0));
    cell->setSeeAllLabel(label);
    // Must stay ahead of setSeparatorView(), whose styling goes through this constraint.
    cell->setSeparatorHeight(constraint(root, "separatorHeight", 1));
    cell->setSeparatorView(separator);
    cell->setFrameRoot(root);
    root->setGeometry(cell->contentView()->rect());
    return {cell};
}

// The spacer row: the gap above, the card's top below it with the two top corner views.
QList<QWidget *> buildSpaceCell(const kit::NibOwner &)
{
    auto *cell = new ListSpaceTableViewCell;
    cell->resize(375, ZLListViewController::SpacerHeight);
    // No frame root and no constraints here: ListSpaceTableViewCell::layoutSubviews() works out
    // the frames itself. The gap and the card are made before the corners, which therefore start
    // out above them.
    auto *gap = new QWidget(cell->contentView());
    auto *card = new QWidget(cell->contentView());
    cell->setCardView(card);
    cell->setLeftCornerView(makeCorner(cell->contentView()));
    cell->setRightConerView(makeCorner(cell->contentView()));
    cell->setSelectedView(gap);
    return {cell};
}

// The header has a single label in its content view, handed over without text, font or colour.
QList<QWidget *> buildListHeader(const kit::NibOwner &)
{
    auto *header = new ListHeaderView;
    header->resize(375, 27);
    header->setHeaderLabel(new QLabel(header->contentView()));
    return {header};
}

// The actions row: the back view holds both the separator and the bar, with the bar stacked above
// the separator.
QList<QWidget *> buildActionBarCell(const kit::NibOwner &)
{
    auto *cell = new ListActionTableViewCell;
    cell->resize(375, 70);
    auto *back = new RowLayerView(cell->contentView());
    auto *separator = new QWidget(back);
    auto *bar = new ActionsBarView(back);
    kit::view::setAccessibilityIdentifier(bar, QStringLiteral("list.actionsBar"));
    // This row has no RowFrameRootView, so the constraint is made directly instead of through
    // constraint(), which takes a root. It is connected before the separator view, as in the other
    // builders that have one.
    cell->setSeparatorHeight(std::make_shared<kit::LayoutConstraint>(QStringLiteral("separatorHeight"), 1));
    cell->setBackView(back);
    cell->setSeparatorView(separator);
    cell->setActionsBarView(bar);
    return {cell};
}

// The list screen: the list's column and the detail pane side by side in a root that places
// them by the split constants.
void buildListScreen(kit::ViewController &controller)
{
    // The cast is unchecked. It holds because this function is registered only with the list
    // scene, whose create step makes a ZLListViewController; used with another controller type it
    // would be undefined behaviour.
    auto &screen = static_cast<ZLListViewController &>(controller);
    auto *root = new RowFrameRootView;
    root->resize(768, 1024);
    auto *listContainer = new QWidget(root);
    auto *listTable = new kit::TableView(kit::TableView::Style::Plain, listContainer);
    kit::view::setAccessibilityIdentifier(listTable, QStringLiteral("list.table"));
    auto *detailsContainer = new QWidget(root);
    auto *detailsTable = new ZLTemplateItemsTableView(detailsContainer);
    kit::view::setAccessibilityIdentifier(detailsTable, QStringLiteral("list.details"));
    // The outlets are connected before the controller receives its view, so code that runs on
    // setView() already has both containers and both tables.
    screen.setOutlets(root, listContainer, listTable, detailsContainer, detailsTable);
    controller.setView(root);
}

// The row detail screen: one table over the whole view. The cast relies on the details scene's
// create step making a DetailsViewController.
void buildDetailsScreen(kit::ViewController &controller)
{
    auto &screen = static_cast<DetailsViewController &>(controller);
    auto *root = new QWidget;
    root->resize(375, 667);
    auto *table = new ZLTemplateItemsTableView(root);
    // The table starts at the root's full 375 by 667, and with both sizes flexible it goes on
    // filling the root when that is resized.
    table->setGeometry(root->rect());
    kit::view::setAutoresizingMask(table, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("details.table"));
    screen.setRowTabelView(table);
    controller.setView(root);
}

} // namespace

void registerLongTextViewers()
{
    // The only builder in this set that uses its owner: LongTextPopupView::build() looks there for
    // the popup's delegate. The lambda wraps its single view in the list a nib returns.
    kit::Nib::registerNib(LongTextPopupView::NibName,
                          [](const kit::NibOwner &owner) { return QList<QWidget *>{LongTextPopupView::build(owner)}; });
    PopupViewController::setClassForClassName<PopupLongTextViewController>(PopupLongTextViewController::ClassName);
    // This scene sets no buildView, unlike the list and detail scenes, so only the controller's
    // creation is described here.
    kit::SceneSpec presenter;
    presenter.identifier = TextPresentViewController::Identifier;
    presenter.create = [] { return std::make_shared<TextPresentViewController>(); };
    kit::Storyboard::registerScene(TextPresentViewController::StoryboardName, std::move(presenter));
}

void registerListsInterfaceFiles()
{
    // The smart row's swipe items.
    registerUiInterfaceFiles();
    // One name stands for the whole set: the plain row is registered first below, so finding it
    // means an earlier call has been through here. New entries belong after this test, or they
    // would be registered again on each call. Registering the plain row's name elsewhere
    // beforehand would skip everything below.
    if (kit::Nib::isRegistered(ZLTemplatesPlainTableViewCell::NibName))
        return;
    kit::Nib::registerNib(ZLTemplatesPlainTableViewCell::NibName, buildPlainCell);
    kit::Nib::registerNib(ZLTemplatesSmartTableViewCell::NibName, buildSmartCell);
    kit::Nib::registerNib(ZLTemplatesActionTableViewCell::NibName, buildActionCell);
    kit::Nib::registerNib(DetailedListHeaderView::NibName, buildDetailedListHeader);
    kit::Nib::registerNib(ListSeeAllTableViewCell::NibName, buildSeeAllCell);
    kit::Nib::registerNib(ListSpaceTableViewCell::NibName, buildSpaceCell);
    kit::Nib::registerNib(ListHeaderView::NibName, buildListHeader);
    kit::Nib::registerNib(ListActionTableViewCell::NibName, buildActionBarCell);
    registerPictureRowsInterfaceFiles();
    registerLongTextViewers();

    kit::SceneSpec list;
    list.identifier = ZLListViewController::Identifier;
    // The type made here has to match the cast in the function set as buildView; change the two
    // together.
    list.create = [] { return std::make_shared<ZLListViewController>(); };
    list.buildView = buildListScreen;
    kit::Storyboard::registerScene(ZLListViewController::StoryboardName, std::move(list));
    kit::SceneSpec details;
    details.identifier = DetailsViewController::Identifier;
    details.create = [] { return std::make_shared<DetailsViewController>(); };
    details.buildView = buildDetailsScreen;
    kit::Storyboard::registerScene(DetailsViewController::StoryboardName, std::move(details));
}

void registerListsPages()
{
    // Comes first because the screens the factories create are looked up in the registries this
    // fills.
    registerListsInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("ListCollection"), [](const platform::store::Ref<ZLTemplate> &model) {
        // The page factory serves grids: the model is cast to ZLGrid, and the controller is
        // returned as its base type, TabContainerViewController.
        return kit::Ref<TabContainerViewController>(ZLListViewController::initWithModelObject(platform::store::ref_cast<ZLGrid>(model)));
    });
    ZLTemplateDispatch::registerDetailFactory([](const platform::store::Ref<ZLTemplate> &model,
                                                 const platform::store::Ref<ZLDIRow> &row) {
        // The storyboard is looked up each time a detail is asked for, not when the factory is
        // registered.
        kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(DetailsViewController::StoryboardName);
        kit::Ref<DetailsViewController> details =
            board ? board->instantiate<DetailsViewController>(DetailsViewController::Identifier) : nullptr;
        // When the storyboard or the scene is not found, details is null, the setup is skipped and
        // an empty reference is returned, so the caller has to expect null.
        if (details) {
            details->setGridManagedObject(platform::store::ref_cast<ZLGrid>(model));
            details->setRow(row);
        }
        return kit::Ref<TabContainerViewController>(details);
    });
}
