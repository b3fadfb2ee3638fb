/*
 * Builds the directory's two row cells, its section header and its two screens in code, and
 * registers them by name with the kit and by factory with the template dispatch.
 * registerDirectoryPages is the wider entry point: it registers the nibs and scenes first, since
 * the person card factory instantiates its screen from the storyboard. Each builder lays its views
 * out at a nominal size and hands them to their cell or controller through setters. The cells, the
 * header and the directory screen then stretch by autoresizing masks, while the card recomputes
 * its frames in a layout callback.
 */
#include "templates/lists/directory/DirectoryRegistration.h"

#include "templates/lists/directory/PageTableView.h"
#include "templates/lists/directory/PersonImageView.h"
#include "templates/lists/directory/PersonNoImageTableViewCell.h"
#include "templates/lists/directory/PersonTableViewCell.h"
#include "templates/lists/directory/PersonsHeaderView.h"
#include "templates/lists/directory/ZLPersonDetailedViewController.h"
#include "templates/lists/directory/ZLPersonViewController.h"

#include "templates/lists/ListsRegistration.h"
#include "templates/lists/RowFrameViews.h"
#include "templates/lists/ZLTemplateItemsTableView.h"

#include "templates/base/ZLTemplateDispatch.h"

#include "Model/CoreData/ZLPersons.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/Traits.h"
#include "platform/kit/View.h"

#include <algorithm>

namespace {

// The nominal row size the cells are built at. The masks carry the frames to other widths; the
// height comes from the controller, so the cells and the screen share one value.
constexpr int kRowWidth = 375;
constexpr int kRowHeight = ZLPersonViewController::RowHeight;

// The texts and the arrow of a row, starting at `textLeft`; the arrow at the right edge.
template <class Cell>
void buildRowTexts(Cell *cell, int textLeft)
{
    // Both callers size the content view to the whole row before this runs, so the frames below
    // and their masks start from a parent 375 wide.
    QWidget *content = cell->contentView();
    // The 40 keeps the texts clear of the arrow. With textLeft 84 the width is 251, so the texts
    // end at 335 and the arrow starts at 341.
    const int textWidth = kRowWidth - textLeft - 40;
    auto *name = new kit::Label({}, content);
    name->setGeometry(textLeft, 11, textWidth, 26);
    auto *job = new kit::Label({}, content);
    job->setGeometry(textLeft, 37, textWidth, 20);
    auto *department = new kit::Label({}, content);
    department->setGeometry(textLeft, 57, textWidth, 20);
    // The casts give the braced list one element type, which the loop needs because it is a list
    // of plain widgets.
    for (QWidget *label : {static_cast<QWidget *>(name), static_cast<QWidget *>(job), static_cast<QWidget *>(department)})
        kit::view::setAutoresizingMask(label, kit::view::FlexibleWidth);
    auto *arrow = new kit::ImageView({}, content);
    arrow->setContentMode(kit::ImageView::ContentMode::Center);
    arrow->setGeometry(kRowWidth - 34, (kRowHeight - 20) / 2, 20, 20);
    // Only the left margin gives way, so the arrow keeps its size and stays 14 from the right edge
    // (375 - 341 - 20) as the row widens.
    kit::view::setAutoresizingMask(arrow, kit::view::FlexibleLeftMargin);
    cell->setPersonNameLabel(name);
    cell->setPersonJobLabel(job);
    cell->setPersonDepartmentLabel(department);
    cell->setNavigationIcon(arrow);
}

QList<QWidget *> buildPersonCell(const kit::NibOwner &)
{
    // Created without a parent and handed over through the returned list, as are the other cell
    // and the header.
    auto *cell = new PersonTableViewCell;
    cell->resize(kRowWidth, kRowHeight);
    cell->contentView()->setGeometry(cell->rect());
    auto *picture = new PersonImageView(cell->contentView());
    // The picture spans 16 to 68 and is centred in the row's height; the texts at 84 leave a gap
    // of 16 after it. Moving one means moving the other.
    picture->setGeometry(16, (kRowHeight - 52) / 2, 52, 52);
    cell->setPersonImageView(picture);
    buildRowTexts(cell, 84);
    return {cell};
}

QList<QWidget *> buildPersonNoImageCell(const kit::NibOwner &)
{
    auto *cell = new PersonNoImageTableViewCell;
    cell->resize(kRowWidth, kRowHeight);
    cell->contentView()->setGeometry(cell->rect());
    // With no picture the texts start at the left margin of 16, which makes them 319 wide instead
    // of 251.
    buildRowTexts(cell, 16);
    return {cell};
}

QList<QWidget *> buildPersonsHeader(const kit::NibOwner &)
{
    auto *header = new PersonsHeaderView;
    header->resize(kRowWidth, ZLPersonViewController::HeaderHeight);
    auto *back = new QWidget(header->contentView());
    back->setGeometry(header->contentView()->rect());
    kit::view::setAutoresizingMask(back, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    auto *title = new kit::Label({}, back);
    // A margin of 16 on both sides, which the flexible width preserves as the header stretches.
    title->setGeometry(16, 0, kRowWidth - 32, ZLPersonViewController::HeaderHeight);
    kit::view::setAutoresizingMask(title, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    header->setBackView(back);
    header->setTitleLabel(title);
    return {header};
}

// The directory: the table fills the screen; the search bar becomes its header in viewDidLoad.
void buildDirectoryScreen(kit::ViewController &controller)
{
    // The cast is unchecked. It holds because the scene that names this builder also creates a
    // ZLPersonViewController; the two must be changed together.
    auto &screen = static_cast<ZLPersonViewController &>(controller);
    auto *root = new QWidget;
    // A starting size only: the table is given the root's whole rectangle and its mask keeps it
    // filling the root afterwards.
    root->resize(768, 1024);
    auto *table = new PageTableView(kit::TableView::Style::Plain, root);
    table->setGeometry(root->rect());
    kit::view::setAutoresizingMask(table, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("directory.table"));
    auto *searchBar = new kit::SearchBar(root);
    searchBar->resize(768, ZLPersonViewController::SearchBarHeight);
    kit::view::setAccessibilityIdentifier(searchBar, QStringLiteral("directory.search"));
    screen.setOutlets(table, searchBar);
    controller.setView(root);
}

} // namespace

// The constraint is shared between the root and the outlets. The card's layout callback reads its
// constant on each pass, so a changed constant shows at the next layout.
static kit::Ref<kit::LayoutConstraint> cardConstraint(RowFrameRootView *root, const char *identifier, double constant)
{
    auto c = std::make_shared<kit::LayoutConstraint>(QString::fromLatin1(identifier), constant);
    root->addConstraint(c);
    return c;
}

// The card: the header (the department colour behind the picture, the three texts under it), the
// table of columns under it, the social bar over the table's bottom. The header's heights are
// the Reg constants on a regular width, else the Com ones.
void buildPersonCardView(kit::ViewController &controller)
{
    // Unchecked like the cast in buildDirectoryScreen, and valid because the card's scene creates
    // a ZLPersonDetailedViewController.
    auto &card = static_cast<ZLPersonDetailedViewController &>(controller);
    auto *root = new RowFrameRootView;
    root->resize(768, 1024);
    ZLPersonDetailedViewController::Outlets o;
    o.innerBackHeightReg = cardConstraint(root, "innerBackHeightReg", 250);
    o.innerBackHeightCom = cardConstraint(root, "innerBackHeightCom", 220);
    o.containerHeightReg = cardConstraint(root, "containerHeightReg", 250);
    o.containerHeightCom = cardConstraint(root, "containerHeightCom", 220);
    o.imageViewHeight = cardConstraint(root, "imageViewHeight", 96);
    o.nameLabelTop = cardConstraint(root, "nameLabelTop", 10);
    o.socialSeparatorHeight = cardConstraint(root, "socialSeparatorHeight", 1);
    // The container is not among the outlets; the layout callback reaches it as the parent of
    // departmentColorView, so that view must stay its direct child.
    auto *container = new QWidget(root);
    o.departmentColorView = new QWidget(container);
    o.personImageView = new PersonImageView(container);
    o.personNameLabel = new kit::Label({}, container);
    o.personJobLabel = new kit::Label({}, container);
    o.personDepatmentLabel = new kit::Label({}, container);
    o.separatorLine = new QWidget(container);
    for (kit::Label *label : {o.personNameLabel, o.personJobLabel, o.personDepatmentLabel})
        label->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    o.separatorView = new QWidget(root);
    o.rowTabelView = new ZLTemplateItemsTableView(root);
    kit::view::setAccessibilityIdentifier(o.rowTabelView, QStringLiteral("person.table"));
    o.socialConatinerView = new QWidget(root);
    kit::view::setAccessibilityIdentifier(o.socialConatinerView, QStringLiteral("person.social"));
    o.socialSeparatorView = new QWidget(o.socialConatinerView);
    // The callback outlives this function, so it captures its own copy of the outlets. The widget
    // pointers in it refer to descendants of the root that holds the callback, and the constraints
    // are shared references.
    const ZLPersonDetailedViewController::Outlets outlets = o;
    root->setLayout([outlets](const QSize &size) {
        // Read on each pass rather than once, so a change of size class picks the other pair of
        // heights at the next layout.
        const bool regular = kit::Screen::main().traitCollection().horizontalSizeClass == kit::SizeClass::Regular;
        const int height = int(regular ? outlets.containerHeightReg->constant() : outlets.containerHeightCom->constant());
        const int inner = int(regular ? outlets.innerBackHeightReg->constant() : outlets.innerBackHeightCom->constant());
        const int picture = int(outlets.imageViewHeight->constant());
        QWidget *header = outlets.departmentColorView->parentWidget();
        header->setGeometry(0, 0, size.width(), height);
        // The department colour is a band behind the picture's upper half; the texts below it sit
        // on the screen's background, where the skin's headline colours are meant to be read
        // (a department's colour is the publisher's and may be as dark as the text).
        outlets.departmentColorView->setGeometry(0, 0, size.width(), std::min(inner, 16 + picture / 2));
        outlets.personImageView->setGeometry((size.width() - picture) / 2, 16, picture, picture);
        // The texts stack downwards from here. With the initial constants nameTop is 16 + 96 + 10
        // = 122, the job starts at 154, the short line is at 184 and the department ends at 212,
        // inside the compact header's 220. A taller picture or a larger top gap uses up those 8.
        const int nameTop = 16 + picture + int(outlets.nameLabelTop->constant());
        outlets.personNameLabel->setGeometry(16, nameTop, size.width() - 32, 30);
        outlets.personJobLabel->setGeometry(16, nameTop + 32, size.width() - 32, 22);
        outlets.separatorLine->setGeometry((size.width() - 40) / 2, nameTop + 62, 40, 1);
        outlets.personDepatmentLabel->setGeometry(16, nameTop + 68, size.width() - 32, 22);
        outlets.separatorView->setGeometry(0, height, size.width(), 1);
        // The table starts below the one-pixel separator. At 1024 high with a header of 250 it
        // gets 773; a screen shorter than the header gives 0 instead of a negative height.
        outlets.rowTabelView->setGeometry(0, height + 1, size.width(), std::max(0, size.height() - height - 1));
        const int bar = ZLPersonDetailedViewController::SocialBarHeight;
        outlets.socialConatinerView->setGeometry(0, size.height() - bar, size.width(), bar);
        // The conversion to int would turn a hairline constant such as 0.5 into 0 and hide the
        // line, hence the minimum of 1.
        outlets.socialSeparatorView->setGeometry(0, 0, size.width(), std::max(1, int(outlets.socialSeparatorHeight->constant())));
        // The bar covers the bottom strip of the table, its sibling, so it has to be on top in the
        // stacking order.
        outlets.socialConatinerView->raise();
    });
    card.setOutlets(o);
    controller.setView(root);
}

// May be called repeatedly. The lists' registration runs on each call, before the check; the
// person cell's nib then stands for everything registered below, so anything added here belongs
// after the check.
void registerDirectoryInterfaceFiles()
{
    registerListsInterfaceFiles();
    if (kit::Nib::isRegistered(PersonTableViewCell::NibName))
        return;
    kit::Nib::registerNib(PersonTableViewCell::NibName, buildPersonCell);
    kit::Nib::registerNib(PersonNoImageTableViewCell::NibName, buildPersonNoImageCell);
    kit::Nib::registerNib(PersonsHeaderView::NibName, buildPersonsHeader);

    kit::SceneSpec directory;
    directory.identifier = ZLPersonViewController::Identifier;
    // The create function and buildView go together: the builder casts the controller to exactly
    // the type made here.
    directory.create = [] { return std::make_shared<ZLPersonViewController>(); };
    directory.buildView = buildDirectoryScreen;
    kit::Storyboard::registerScene(ZLPersonViewController::StoryboardName, std::move(directory));
    kit::SceneSpec card;
    card.identifier = ZLPersonDetailedViewController::Identifier;
    card.create = [] { return std::make_shared<ZLPersonDetailedViewController>(); };
    card.buildView = buildPersonCardView;
    kit::Storyboard::registerScene(ZLPersonDetailedViewController::StoryboardName, std::move(card));
}

// Makes the directory available to the template dispatch in two ways: as a page for templates of
// type "EmployeeDirectory", and as the card of a single person.
void registerDirectoryPages()
{
    registerDirectoryInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("EmployeeDirectory"), [](const platform::store::Ref<ZLTemplate> &model) {
        // The explicit conversion makes the lambda return a reference to the base page type rather
        // than to the concrete screen.
        return kit::Ref<TabContainerViewController>(
            ZLPersonViewController::initWithModelObject(platform::store::ref_cast<ZLPersons>(model)));
    });
    ZLTemplateDispatch::registerPersonCardFactory([](const platform::store::Ref<ZLTemplate> &model,
                                                     const platform::store::Ref<ZLDIRow> &row) {
        kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(ZLPersonDetailedViewController::StoryboardName);
        // If there is no storyboard of that name the card is null, and the factory returns a null
        // reference, so its caller has to allow for one.
        kit::Ref<ZLPersonDetailedViewController> card =
            board ? board->instantiate<ZLPersonDetailedViewController>(ZLPersonDetailedViewController::Identifier) : nullptr;
        if (card) {
            // The template and the row are both set before the card is returned, so the caller
            // receives a card that already knows which person it shows.
            card->setPersonsModelObject(platform::store::ref_cast<ZLPersons>(model));
            card->setRow(row);
        }
        return kit::Ref<TabContainerViewController>(card);
    });
}
