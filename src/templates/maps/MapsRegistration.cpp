#include "templates/maps/MapsRegistration.h"

#include "templates/maps/DetailedTableView.h"
#include "templates/maps/MapDetailedTableViewCell.h"
#include "templates/maps/ZLFlyOverView.h"
#include "templates/maps/ZLMapDetailedViewController.h"
#include "templates/maps/ZLMapTemplateViewController.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "ui/UiRegistration.h"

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
#include <QPushButton>

namespace {

// The map fills the page; the four buttons stand in a column at its right edge.
class MapScreenRootView : public kit::LayoutView
{
public:
    platform::maps::MapView *map = nullptr;
    std::vector<QPushButton *> buttons;

protected:
    void layoutSubviews() override
    {
        if (map)
            map->setGeometry(rect());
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
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void buildMapScreen(kit::ViewController &controller)
{
    auto &screen = static_cast<ZLMapTemplateViewController &>(controller);
    auto *root = new MapScreenRootView;
    root->resize(768, 1024);
    auto *map = new platform::maps::MapView(root);
    map->setShowsUserLocation(true);
    kit::view::setAccessibilityIdentifier(map, QStringLiteral("map.view"));
    root->map = map;
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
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
    QObject::connect(all, &QPushButton::clicked, all, action(&ZLMapTemplateViewController::showAll));
    QObject::connect(in, &QPushButton::clicked, in, action(&ZLMapTemplateViewController::zoomInAction));
    QObject::connect(out, &QPushButton::clicked, out, action(&ZLMapTemplateViewController::zoomOutAction));
    QObject::connect(current, &QPushButton::clicked, current, action(&ZLMapTemplateViewController::centerUserLocAction));
    root->buttons = {all, in, out, current};
    screen.setMapView(map);
    screen.setCurrentLocButton(current);
    controller.setView(root);
    root->setNeedsLayout();
}

// The popup's views: the card with its header, flyover and rows.
class MapPopupRootView : public kit::LayoutView
{
public:
    std::weak_ptr<kit::ViewController> controller;

protected:
    void layoutSubviews() override
    {
        if (auto popup = std::static_pointer_cast<ZLMapDetailedViewController>(controller.lock()))
            popup->layoutPopup();
    }
};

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
    phoneImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    navImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->setUpperRoundView(upper);
    cell->setLowwerRoundView(lower);
    cell->setSeparatorView(separator);
    cell->setSubjectLabel(subject);
    cell->setAdditionalLabel(additional);
    cell->setPhoneButton(phone);
    cell->setNavigationButton(navigation);
    cell->setNavigationButtonWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("navigationButtonWidth"), 0));
    cell->setNavigationIconWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("navigationIconWidth"), 0));
    cell->setPhoneImageView(phoneImage);
    cell->setNavImageView(navImage);
    phoneImage->raise();
    navImage->raise();
    phone->raise();
    navigation->raise();
    cell->awakeFromNib();
    return cell;
}

void buildPopup(kit::ViewController &controller)
{
    auto &popup = static_cast<ZLMapDetailedViewController &>(controller);
    auto *root = new MapPopupRootView;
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
    table->registerCellClass(MapDetailedTableViewCell::ReuseIdentifier, [] { return buildPlaceRow(); });
    popup.setBlurView(blur);
    popup.setAddressView(address);
    popup.setContainerView(container);
    popup.setItemsTableView(table);
    popup.setFlyOverView(fly);
    popup.setHeaderView(header);
    popup.setFlyOverContainerView(flyContainer);
    popup.setCarImageView(car);
    popup.setHeaderTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("headerTop"), 97));
    popup.setHeaderLeft(std::make_shared<kit::LayoutConstraint>(QStringLiteral("headerLeft"), 16));
    popup.setHeaderRight(std::make_shared<kit::LayoutConstraint>(QStringLiteral("headerRight"), 16));
    popup.setHeaderAddressLabel(label);
    popup.setDirectionsButton(directions);
    label->setNumberOfLines(2);
    controller.setView(root);
}

} // namespace

void registerMapsInterfaceFiles()
{
    registerUiInterfaceFiles();
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    kit::SceneSpec map;
    map.identifier = ZLMapTemplateViewController::Identifier;
    map.create = [] { return std::make_shared<ZLMapTemplateViewController>(); };
    map.buildView = buildMapScreen;
    kit::Storyboard::registerScene(ZLMapTemplateViewController::StoryboardName, std::move(map));
    kit::SceneSpec popup;
    popup.identifier = ZLMapDetailedViewController::Identifier;
    popup.create = [] { return std::make_shared<ZLMapDetailedViewController>(); };
    popup.buildView = buildPopup;
    kit::Storyboard::registerScene(ZLMapDetailedViewController::StoryboardName, std::move(popup));
}

void registerMapsPages()
{
    registerMapsInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("Map"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(ZLMapTemplateViewController::initWithModelObject(platform::store::ref_cast<ZLMap>(model)));
    });
}
