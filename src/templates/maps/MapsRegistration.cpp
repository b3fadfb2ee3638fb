/*
 * Builds the widget trees of the map page, the DetailedMap page and the place popup in code, and
 * registers them as storyboard scenes and page factories. Each builder creates its widgets, passes
 * them to the controller as outlets and hands over the root view last. The root views do the
 * geometry in their layout passes, from their current size and, on the DetailedMap page, from
 * named constraints shared with the controller. Button closures and the popup's root hold
 * controllers weakly, so the views do not keep them alive.
 */
#include "templates/maps/MapsRegistration.h"

#include "templates/maps/DetailedTableView.h"
#include "templates/maps/MapPanelBoxView.h"
#include "templates/maps/MapDetailedTableViewCell.h"
#include "templates/maps/ZLFlyOverView.h"
#include "templates/maps/ZLMapDetailedViewController.h"
#include "templates/maps/ZLMapMasterViewController.h"
#include "templates/maps/ZLMapTemplateViewController.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLDetailedMap.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The map fills the page; the four buttons stand in a column at its right edge.
class MapScreenRootView : public kit::LayoutView
{
public:
    // Not owned through this pointer: the map is a child widget of the root, and a null map is
    // skipped in layout.
    platform::maps::MapView *map = nullptr;
    std::vector<QPushButton *> buttons;

protected:
    void layoutSubviews() override
    {
        if (map)
            map->setGeometry(rect());
        // Each button is 44 square with 8 between them, so four buttons have their tops at 16, 68,
        // 120 and 172.
        int y = 16;
        for (QPushButton *button : buttons) {
            button->setGeometry(width() - 16 - 44, y, 44, 44);
            y += 52;
        }
    }
};

QPushButton *mapButton(QWidget *parent, const QString &text, const QString &identifier)
{
    auto *button = new QPushButton(text, parent);
    kit::view::setAccessibilityIdentifier(button, identifier);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; border-radius: 2px; font-size: 20px; color: #37474f; }"));
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The map with its buttons, for the map page and the upper area of the DetailedMap page.
MapScreenRootView *buildMapArea(ZLMapTemplateViewController &screen)
{
    auto *root = new MapScreenRootView;
    root->resize(768, 1024);
    auto *map = new platform::maps::MapView(root);
    map->setShowsUserLocation(true);
    kit::view::setAccessibilityIdentifier(map, QStringLiteral("map.view"));
    root->map = map;
    // A strong pointer in the closures would keep the controller alive for as long as the buttons
    // exist.
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    // Turns a member function into a click handler that locks the page first and does nothing once
    // the page is gone. The lock also holds the page alive for the length of the call.
    const auto action = [weak](void (ZLMapTemplateViewController::*member)()) {
        return [weak, member] {
            if (auto page = std::static_pointer_cast<ZLMapTemplateViewController>(weak.lock()))
                (page.get()->*member)();
        };
    };
    QPushButton *all = mapButton(root, QStringLiteral("\u2922"), QStringLiteral("map.showAll"));
    QPushButton *in = mapButton(root, QStringLiteral("+"), QStringLiteral("map.zoomIn"));
    QPushButton *out = mapButton(root, QStringLiteral("\u2212"), QStringLiteral("map.zoomOut"));
    QPushButton *current = mapButton(root, QString(), QStringLiteral("map.currentLocation"));
    // The button's own image, in the skin's active colour.
    current->setIcon(QPixmap::fromImage(
        ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("address_icon")), SkinManager::defaultManager().colors().cellSelectedColor())));
    current->setIconSize(QSize(24, 24));
    // Each button is also the context object of its connection, so the connection ends when the
    // button is destroyed.
    QObject::connect(all, &QPushButton::clicked, all, action(&ZLMapTemplateViewController::showAll));
    QObject::connect(in, &QPushButton::clicked, in, action(&ZLMapTemplateViewController::zoomInAction));
    QObject::connect(out, &QPushButton::clicked, out, action(&ZLMapTemplateViewController::zoomOutAction));
    QObject::connect(current, &QPushButton::clicked, current, action(&ZLMapTemplateViewController::centerUserLocAction));
    // The order here is the order of the column, from top to bottom.
    root->buttons = {all, in, out, current};
    // Both callers pass the root to setView() only after this function returns, so the map and the
    // location button are in place by then.
    screen.setMapView(map);
    screen.setCurrentLocButton(current);
    root->setNeedsLayout();
    return root;
}

void buildMapScreen(kit::ViewController &controller)
{
    // The cast relies on the scene's create function making a ZLMapTemplateViewController; the two
    // are paired in registerMapsInterfaceFiles().
    controller.setView(buildMapArea(static_cast<ZLMapTemplateViewController &>(controller)));
}

// The popup's views: the card with its header, flyover and rows.
class MapPopupRootView : public kit::LayoutView
{
public:
    // Lets the popup's root take the keyboard focus, by click as well as by tab.
    MapPopupRootView() { setFocusPolicy(Qt::StrongFocus); }
    // Set by buildPopup(). The controller does the actual layout, and once it has gone a layout
    // pass leaves the children where they are.
    std::weak_ptr<kit::ViewController> controller;

protected:
    void layoutSubviews() override
    {
        if (auto popup = std::static_pointer_cast<ZLMapDetailedViewController>(controller.lock()))
            popup->layoutPopup();
    }
};

// Makes one popup row as an interface file would: children first, then the outlets, then the
// stacking order, then awakeFromNib(). The table calls it through the factory registered in
// buildPopup().
MapDetailedTableViewCell *buildPlaceRow()
{
    auto *cell = new MapDetailedTableViewCell;
    cell->resize(375, 83);
    QWidget *content = cell->contentView();
    auto *upper = new MapCellRoundView(content);
    auto *lower = new MapCellRoundView(content);
    auto *separator = new QWidget(content);
    auto *subject = new kit::Label({}, content);
    auto *additional = new kit::Label({}, content);
    auto *phoneImage = new kit::ImageView(ZLFormats::imageNamed(QStringLiteral("phone_icon")), content);
    auto *navImage = new kit::ImageView(ZLFormats::imageNamed(QStringLiteral("navigation_icon_arrow")), content);
    auto *phone = new QPushButton(content);
    auto *navigation = new QPushButton(content);
    for (QPushButton *button : {phone, navigation}) {
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The icons let mouse events through, so a press on an icon is not swallowed by the image.
    phoneImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    navImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->setUpperRoundView(upper);
    cell->setLowwerRoundView(lower);
    cell->setSeparatorView(separator);
    cell->setSubjectLabel(subject);
    cell->setAdditionalLabel(additional);
    cell->setPhoneButton(phone);
    cell->setNavigationButton(navigation);
    // Both navigation widths start at 0, so a new row begins with no room for the navigation
    // button or its icon.
    cell->setNavigationButtonWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("navigationButtonWidth"), 0));
    cell->setNavigationIconWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("navigationIconWidth"), 0));
    cell->setPhoneImageView(phoneImage);
    cell->setNavImageView(navImage);
    // Each raise() puts its widget on top of its siblings, so the last one called ends highest.
    // The icons come above the backgrounds and labels, and the transparent buttons above the
    // icons, where they receive the clicks.
    phoneImage->raise();
    navImage->raise();
    phone->raise();
    navigation->raise();
    // Comes after all the setters, so the cell wakes with its outlets connected.
    cell->awakeFromNib();
    return cell;
}

void buildPopup(kit::ViewController &controller)
{
    auto &popup = static_cast<ZLMapDetailedViewController &>(controller);
    auto *root = new MapPopupRootView;
    // Layout depends on this link: MapPopupRootView has no geometry of its own and only calls the
    // controller's layoutPopup().
    root->controller = popup.weak_from_this();
    root->resize(375, 667);
    auto *blur = new QWidget(root);
    auto *container = new QWidget(root);
    auto *header = new QWidget(container);
    auto *address = new QWidget(header);
    auto *label = new kit::Label({}, header);
    auto *car = new kit::ImageView({}, header);
    auto *directions = new QPushButton(header);
    directions->setFlat(true);
    directions->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    directions->setFocusPolicy(Qt::NoFocus);
    auto *flyContainer = new QWidget(container);
    auto *fly = new ZLFlyOverView(flyContainer);
    auto *table = new DetailedTableView(container);
    // The identifier must match the one the cells carry; MapDetailedTableViewCell uses the same
    // ReuseIdentifier as its constructor's default.
    table->registerCellClass(MapDetailedTableViewCell::ReuseIdentifier, [] { return buildPlaceRow(); });
    popup.setBlurView(blur);
    popup.setAddressView(address);
    popup.setContainerView(container);
    popup.setItemsTableView(table);
    popup.setFlyOverView(fly);
    popup.setHeaderView(header);
    popup.setFlyOverContainerView(flyContainer);
    popup.setCarImageView(car);
    // The header constraints go to the controller alone and are not added to the root, because the
    // root reads no constraints itself.
    popup.setHeaderTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("headerTop"), 97));
    popup.setHeaderLeft(std::make_shared<kit::LayoutConstraint>(QStringLiteral("headerLeft"), 16));
    popup.setHeaderRight(std::make_shared<kit::LayoutConstraint>(QStringLiteral("headerRight"), 16));
    popup.setHeaderAddressLabel(label);
    popup.setDirectionsButton(directions);
    label->setNumberOfLines(2);
    // Handed over last, when every outlet that layoutPopup() may need has been set.
    controller.setView(root);
}

// The DetailedMap page: the map above; below it the panel (texts, phone and address rows, the
// flyover), the grid's title and the grid. Three constraints switch between the panel open (the
// map area `topViewHeight` high, the grid `bottomViewBottom` above the bottom) and closed (the
// map reaching `topViewBottom` above the bottom).
class DetailedMapRootView : public kit::LayoutView
{
public:
    static constexpr int Margin = 8;
    // The sum of the rows placed in layoutSubviews(): texts down to 52, the phone row 30, the
    // separator 1 and the address row 29 make 112. A change to one of them must be carried into
    // the others.
    static constexpr int PanelHeight = 112;
    static constexpr int TitleHeight = 32;

    // These pointers do not own the widgets and turn null when a widget is destroyed, which is why
    // the layout tests each one before use.
    QPointer<QWidget> top;
    QPointer<MapPanelBoxView> panel;
    QPointer<QWidget> panelTexts;
    QPointer<kit::Label> subject;
    QPointer<kit::Label> additional;
    QPointer<QWidget> phoneRow;
    QPointer<kit::ImageView> phoneImage;
    QPointer<kit::Label> phone;
    QPointer<QPushButton> phoneButton;
    QPointer<QWidget> separator;
    QPointer<QWidget> addressRow;
    QPointer<kit::ImageView> carImage;
    QPointer<kit::Label> address;
    QPointer<QPushButton> addressButton;
    QPointer<MapPanelBoxView> flyOverBox;
    QPointer<ZLFlyOverView> flyOver;
    QPointer<kit::Label> gridTitle;
    QPointer<QWidget> gridContainer;

protected:
    void layoutSubviews() override
    {
        const int w = width();
        const int h = height();
        // The height constraint alone decides the state: a value of 0 or more means open, and the
        // fallback of -1 means closed.
        const bool open = constant(QStringLiteral("topViewHeight"), -1) >= 0;
        const double closedGap = constant(QStringLiteral("topViewBottom"), ZLMapMasterViewController::ClosedBottomGap);
        // The map keeps at least half of a short screen.
        const int topHeight = open ? int(std::min(constant(QStringLiteral("topViewHeight")), h * 0.45))
                                   : std::max(0, h - int(std::lround(closedGap)));
        set(top, QRect(0, 0, w, topHeight));
        // Closed, the panel and the grid wait below the bottom edge and rise with the opening.
        const int panelTop = open ? topHeight + Margin : h + Margin;
        // Clamped at 0, as are the widths below, so a view narrower than its margins never yields
        // a negative size.
        const int panelWidth = std::max(0, w - 2 * Margin);
        set(panel, QRect(Margin, panelTop, panelWidth, PanelHeight));
        // The flyover takes the box's right part, up to a third of it.
        const int flyWidth = std::min(PanelHeight * 2, panelWidth / 3);
        // At a width of 768 the panel is 752 wide; a third is 250, so the flyover takes its limit
        // of 224 and the texts 528. At 375 the panel is 359, the flyover 119 and the texts 240.
        const int textWidth = std::max(0, panelWidth - flyWidth);
        if (panelTexts)
            panelTexts->setGeometry(0, 0, textWidth, PanelHeight);
        if (subject)
            subject->setGeometry(12, 6, std::max(0, textWidth - 24), 24);
        if (additional)
            additional->setGeometry(12, 31, std::max(0, textWidth - 24), 20);
        if (phoneRow)
            phoneRow->setGeometry(0, 52, textWidth, 30);
        if (separator)
            separator->setGeometry(12, 82, std::max(0, textWidth - 24), 1);
        if (addressRow)
            addressRow->setGeometry(0, 83, textWidth, 29);
        // The phone and address rows share one arrangement. The label starts at 40, which is the
        // icon's left 12 plus its 20 plus a gap of 8, and ends 12 before the row's right edge;
        // hence the 52 taken from the width. The button covers the whole row, so a press anywhere
        // on it counts.
        for (auto [image, label, button, row] : {std::tuple{phoneImage.data(), phone.data(), phoneButton.data(), phoneRow.data()},
                                                 std::tuple{carImage.data(), address.data(), addressButton.data(), addressRow.data()}}) {
            if (!row)
                continue;
            if (image)
                image->setGeometry(12, (row->height() - 20) / 2, 20, 20);
            if (label)
                label->setGeometry(40, 0, std::max(0, row->width() - 52), row->height());
            if (button)
                button->setGeometry(row->rect());
        }
        if (flyOverBox)
            flyOverBox->setGeometry(textWidth, 0, flyWidth, PanelHeight);
        // One pixel is left free on each side, since a child paints over its parent and would
        // otherwise cover the edge of the box.
        if (flyOver && flyOverBox)
            flyOver->setGeometry(flyOverBox->rect().adjusted(1, 1, -1, -1));
        const int titleTop = panelTop + PanelHeight + 4;
        set(gridTitle, QRect(16, titleTop, std::max(0, w - 32), TitleHeight));
        const int gridTop = titleTop + TitleHeight;
        // For a height of 1024 with the panel's top at 328, the title stands at 444 and the grid
        // at 476, which leaves the grid 548 when the gap is 0. Closed with a gap of 0, the grid
        // starts below the bottom edge and its height is clamped to 0.
        const int bottomGap = int(std::lround(constant(QStringLiteral("bottomViewBottom"), 0)));
        set(gridContainer, QRect(0, gridTop, w, std::max(0, h - gridTop - bottomGap)));
    }

private:
    // Through the kit, so a layout pass inside an animation block animates.
    static void set(QWidget *view, const QRect &frame)
    {
        // Accepts null, so the caller can pass its pointers without testing them.
        if (view)
            kit::view::setFrame(view, frame);
    }
};

kit::Label *panelLabel(QWidget *parent, const QString &identifier)
{
    auto *label = new kit::Label({}, parent);
    kit::view::setAccessibilityIdentifier(label, identifier);
    // The fill of the box behind the label shows through.
    kit::view::setBackgroundColor(label, Qt::transparent);
    label->setNumberOfLines(1);
    return label;
}

QPushButton *panelButton(QWidget *parent, const QString &identifier)
{
    auto *button = new QPushButton(parent);
    kit::view::setAccessibilityIdentifier(button, identifier);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // Keeps the keyboard focus from moving to the button on a click.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void buildDetailedMapScreen(kit::ViewController &controller)
{
    auto &screen = static_cast<ZLMapMasterViewController &>(controller);
    auto *root = new DetailedMapRootView;
    // A provisional size; the layout pass works from whatever size the view has at the time.
    root->resize(768, 1024);
    // Also connects the map and location button outlets on this screen, which the function accepts
    // as a ZLMapTemplateViewController.
    MapScreenRootView *top = buildMapArea(screen);
    top->setParent(root);
    // Qt makes a widget invisible when its parent changes, so it has to be shown again explicitly.
    top->show();
    root->top = top;

    auto *panel = new MapPanelBoxView(root);
    kit::view::setAccessibilityIdentifier(panel, QStringLiteral("detailedMap.panel"));
    panel->setFillColor(SkinManager::defaultManager().colors().cellBackgroundColor());
    root->panel = panel;
    // Given neither fill nor border, this box paints nothing and the panel's own background shows
    // behind the texts.
    auto *texts = new MapPanelBoxView(panel);
    root->panelTexts = texts;
    root->subject = panelLabel(texts, QStringLiteral("detailedMap.subject"));
    root->additional = panelLabel(texts, QStringLiteral("detailedMap.additionalInfo"));
    auto *phoneRow = new QWidget(texts);
    root->phoneRow = phoneRow;
    root->phoneImage = new kit::ImageView(ZLFormats::imageNamed(QStringLiteral("phone_icon")), phoneRow);
    root->phone = panelLabel(phoneRow, QStringLiteral("detailedMap.phone"));
    root->phoneButton = panelButton(phoneRow, QStringLiteral("detailedMap.openPhone"));
    // The interface file's texts until a place fills them; the phone icon is coloured by them.
    root->subject->setText(QStringLiteral("Subject"));
    root->additional->setText(QStringLiteral("Additional info"));
    root->phone->setText(QStringLiteral("Phone"));
    auto *separator = new QWidget(texts);
    root->separator = separator;
    auto *addressRow = new QWidget(texts);
    root->addressRow = addressRow;
    root->carImage = new kit::ImageView(ZLFormats::imageNamed(QStringLiteral("navigation_icon_arrow")), addressRow);
    root->address = panelLabel(addressRow, QStringLiteral("detailedMap.address"));
    root->addressButton = panelButton(addressRow, QStringLiteral("detailedMap.openMaps"));
    root->address->setText(QStringLiteral("Address"));
    // The icons keep their proportions inside the 20 by 20 square the layout gives them, and pass
    // mouse events on.
    for (kit::ImageView *image : {root->phoneImage.data(), root->carImage.data()}) {
        image->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto *flyBox = new MapPanelBoxView(panel);
    root->flyOverBox = flyBox;
    auto *fly = new ZLFlyOverView(flyBox);
    kit::view::setAccessibilityIdentifier(fly, QStringLiteral("detailedMap.flyOver"));
    root->flyOver = fly;

    auto *title = panelLabel(root, QStringLiteral("detailedMap.gridTitle"));
    root->gridTitle = title;
    auto *gridContainer = new QWidget(root);
    kit::view::setAccessibilityIdentifier(gridContainer, QStringLiteral("detailedMap.gridContainer"));
    root->gridContainer = gridContainer;

    // Held weakly for the same reason as in buildMapArea().
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    // Unlike the map's handlers, these pass the pressed button on to the page. It is kept in a
    // QPointer, so the page would receive null rather than a dangling pointer if the button were
    // gone.
    const auto action = [weak](void (ZLMapMasterViewController::*member)(QWidget *), QWidget *sender) {
        return [weak, member, sender = QPointer<QWidget>(sender)] {
            if (auto page = std::static_pointer_cast<ZLMapMasterViewController>(weak.lock()))
                (page.get()->*member)(sender);
        };
    };
    QObject::connect(root->phoneButton, &QPushButton::clicked, root->phoneButton,
                     action(&ZLMapMasterViewController::openPhone, root->phoneButton));
    QObject::connect(root->addressButton, &QPushButton::clicked, root->addressButton,
                     action(&ZLMapMasterViewController::openMaps, root->addressButton));

    // The panel's geometry: open, the map area is this high and the grid reaches the bottom.
    auto topViewHeight = std::make_shared<kit::LayoutConstraint>(QStringLiteral("topViewHeight"), 320);
    // Each constraint object is shared: the root finds it by name in its layout pass, and the
    // screen holds the same object. The names must match the strings used in layoutSubviews().
    auto bottomViewBottom = std::make_shared<kit::LayoutConstraint>(QStringLiteral("bottomViewBottom"), 0);
    root->addConstraint(topViewHeight);
    root->addConstraint(bottomViewBottom);
    screen.setTopViewHeight(topViewHeight);
    screen.setBottomViewBottom(bottomViewBottom);
    screen.setTopContainerView(top);
    screen.setAddressContainerView(panel);
    screen.setSubjectLabel(root->subject);
    screen.setAdditionalInfoLabel(root->additional);
    screen.setPhoneLabel(root->phone);
    screen.setAccessoryAddressLabel(root->address);
    screen.setGridTitleLabel(title);
    screen.setPhoneImageView(root->phoneImage);
    screen.setCarImageView(root->carImage);
    screen.setFlyOverView(fly);
    // The panel and the flyover's box are handed over as the bordered views; the inner text box is
    // left out.
    screen.setBorderViews({panel, flyBox});
    screen.setSeparatorViews({separator});
    screen.setGridContainerView(gridContainer);
    // Follows the outlet setters, so the screen is fully connected when it receives its view.
    controller.setView(root);
    root->setNeedsLayout();
}

} // namespace

void registerMapsInterfaceFiles()
{
    // Runs on each call, ahead of the flag below, which guards only the three map scenes.
    registerUiInterfaceFiles();
    static bool registered = false;
    if (registered)
        return;
    // Set before the scenes are registered, so a nested call would return early instead of
    // registering them twice.
    registered = true;
    kit::SceneSpec map;
    map.identifier = ZLMapTemplateViewController::Identifier;
    // The type made here must be the one that buildView casts to, since the builders use
    // static_cast without a check. The same holds for the two scenes below.
    map.create = [] { return std::make_shared<ZLMapTemplateViewController>(); };
    map.buildView = buildMapScreen;
    kit::Storyboard::registerScene(ZLMapTemplateViewController::StoryboardName, std::move(map));
    kit::SceneSpec detailed;
    detailed.identifier = ZLMapMasterViewController::Identifier;
    detailed.create = [] { return std::make_shared<ZLMapMasterViewController>(); };
    detailed.buildView = buildDetailedMapScreen;
    kit::Storyboard::registerScene(ZLMapMasterViewController::StoryboardName, std::move(detailed));
    kit::SceneSpec popup;
    popup.identifier = ZLMapDetailedViewController::Identifier;
    popup.create = [] { return std::make_shared<ZLMapDetailedViewController>(); };
    popup.buildView = buildPopup;
    kit::Storyboard::registerScene(ZLMapDetailedViewController::StoryboardName, std::move(popup));
}

void registerMapsPages()
{
    // The scenes come first, so that they are already registered when a page factory can first be
    // called. Repeated calls are harmless for the scenes because of the flag.
    registerMapsInterfaceFiles();
    // The key selects the model type as well as the page: a template dispatched as "Map" is cast
    // to ZLMap, and one dispatched as "DetailedMap" to ZLDetailedMap.
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("Map"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(ZLMapTemplateViewController::initWithModelObject(platform::store::ref_cast<ZLMap>(model)));
    });
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("DetailedMap"), [](const platform::store::Ref<ZLTemplate> &model) {
        // Both factories return the common base type, so the dispatcher needs no knowledge of the
        // concrete page.
        return kit::Ref<TabContainerViewController>(
            ZLMapMasterViewController::initWithModelObject(platform::store::ref_cast<ZLDetailedMap>(model)));
    });
}
