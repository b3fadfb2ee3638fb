/*
 * Builds the dashboard page and its tile prototypes in code and registers them by name.
 * Registration stores a scene whose view builder creates the collection and gives it one creator
 * per reuse identifier; each creator leads to makeDashboardTile, which picks the builder. A tile
 * builder makes the shared views first, then those of its own kind, hands them to the tile through
 * setters and wakes the tile last.
 */
#include "templates/dashboard/DashboardRegistration.h"

#include "templates/dashboard/ZLDashdoardViewController.h"
#include "templates/dashboard/tiles/DashboardChartCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardCircleGaugeCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardSolidGaugeCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardIconCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardKPIGaugeCollectionViewCell.h"
#include "templates/dashboard/tiles/DashboardTextCollectionViewCell.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "templates/charts/gauges/ZLCircleGaugeView.h"
#include "templates/charts/gauges/ZLRadialGaugeView.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLGrid.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

namespace {

// The page's view: the collection fills it.
class DashboardRootView : public kit::LayoutView
{
public:
    // Not owned: the collection is a child of this view. It is set after construction, so a layout
    // pass may still find it null.
    kit::CollectionView *collection = nullptr;

protected:
    void layoutSubviews() override
    {
        if (collection)
            collection->setGeometry(rect());
    }
};

// The views every tile prototype has: the title and the navigation arrow with its width.
void buildTileBase(DashboardBaseCollectionViewCell &tile)
{
    tile.resize(256, 150);
    // Every view made here has the content view as its parent and is deleted with it; the setters
    // only tell the tile which view plays which part.
    QWidget *content = tile.contentView();
    auto *title = new kit::Label({}, content);
    auto *arrow = new kit::ImageView({}, content);
    arrow->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    tile.setTitleLabel(title);
    tile.setNavigationIconImageView(arrow);
    // The arrow's width starts at 0 and is shared with the tile through this constraint object.
    tile.setNavWidth(std::make_shared<kit::LayoutConstraint>(QStringLiteral("navWidth"), 0));
}

kit::CollectionViewCell *buildTextTile()
{
    auto *tile = new DashboardTextCollectionViewCell;
    buildTileBase(*tile);
    QWidget *content = tile->contentView();
    auto *value = new AdjustableFontLabel({}, content);
    value->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *separator = new QWidget(content);
    tile->setSubTitleLabel(value);
    tile->setSeperatorView(separator);
    // Last on purpose: awakeFromNib is by convention the moment when all outlets are connected, so
    // a view handed over later would miss the setup done there. The other builders keep the same
    // order.
    tile->awakeFromNib();
    return tile;
}

kit::CollectionViewCell *buildIconTile()
{
    auto *tile = new DashboardIconCollectionViewCell;
    buildTileBase(*tile);
    QWidget *content = tile->contentView();
    // Made before the icon, so Qt stacks it beneath.
    auto *helper = new QWidget(content);
    auto *icon = new kit::ImageView({}, content);
    auto *separator = new QWidget(content);
    tile->setHelperView(helper);
    tile->setIconImageView(icon);
    tile->setSeperatorView(separator);
    tile->awakeFromNib();
    return tile;
}

kit::CollectionViewCell *buildChartTile()
{
    auto *tile = new DashboardChartCollectionViewCell;
    buildTileBase(*tile);
    // Only an empty container; no chart is created at this point.
    tile->setChartContainerView(new QWidget(tile->contentView()));
    tile->awakeFromNib();
    return tile;
}

kit::CollectionViewCell *buildCircleGaugeTile()
{
    auto *tile = new DashboardCircleGaugeCollectionViewCell;
    buildTileBase(*tile);
    QWidget *content = tile->contentView();
    auto *gauge = new ZLCircleGaugeView(content);
    // The content view shows only its own background behind the gauge.
    gauge->setPaintsParentBackground(true);
    tile->setGaugeView(gauge);
    tile->setSubTitleLabel(new AnimatedLabel({}, content));
    tile->awakeFromNib();
    return tile;
}

// The needle and the solid tiles share one prototype layout.
template <class Tile>
kit::CollectionViewCell *buildHalfRingGaugeTile()
{
    // The tile type must derive from DashboardBaseCollectionViewCell and accept a
    // ZLRadialGaugeView and an AnimatedLabel through its setters.
    auto *tile = new Tile;
    buildTileBase(*tile);
    QWidget *content = tile->contentView();
    auto *gauge = new ZLRadialGaugeView(content);
    // The content view shows only its own background behind the gauge.
    gauge->setPaintsParentBackground(true);
    tile->setGaugeView(gauge);
    tile->setSubTitleLabel(new AnimatedLabel({}, content));
    tile->awakeFromNib();
    return tile;
}

kit::CollectionViewCell *buildKpiGaugeTile()
{
    // Has the same radial gauge as the half-ring tiles but is given no subtitle label, so it does
    // not go through their template.
    auto *tile = new DashboardKPIGaugeCollectionViewCell;
    buildTileBase(*tile);
    auto *gauge = new ZLRadialGaugeView(tile->contentView());
    gauge->setPaintsParentBackground(true);
    tile->setGaugeView(gauge);
    tile->awakeFromNib();
    return tile;
}

} // namespace

void buildDashboardScreenView(kit::ViewController &controller)
{
    // The cast is unchecked: this builder may only be used with the controller type that the
    // scene's create function makes.
    auto &screen = static_cast<ZLDashdoardViewController &>(controller);
    auto *root = new DashboardRootView;
    // A starting size; after that the collection follows the root's bounds at each layout pass.
    root->resize(768, 1024);
    auto layout = std::make_shared<kit::FlowLayout>();
    auto *collection = new kit::CollectionView(layout, root);
    kit::view::setAccessibilityIdentifier(collection, QStringLiteral("dashboard.collection"));
    // Without this the layout pass requested at the end would leave the collection at its initial
    // size.
    root->collection = collection;
    // The prototypes.
    for (const QString &identifier : {kDashTextCell, kDashIconCell, kDashChartCell, kDashCircleGaugetCell, kDashRadialGaugeCell,
                                      kDashSolidGaugeCell, kDashKPIGaugeCell})
        collection->registerCellClass(identifier, [identifier] { return makeDashboardTile(identifier); });
    // Handed over after the registrations, so the controller can ask for any tile kind as soon as
    // it has the collection.
    screen.setCollectionView(collection);
    controller.setView(root);
    root->setNeedsLayout();
}

// Returns a new tile without a parent, which the caller takes over, or null for an unknown
// identifier. A new tile kind needs a branch here and an entry in the list that
// buildDashboardScreenView registers; with only the latter, its creator would return null.
kit::CollectionViewCell *makeDashboardTile(const QString &reuseIdentifier)
{
    if (reuseIdentifier == kDashIconCell)
        return buildIconTile();
    if (reuseIdentifier == kDashKPIGaugeCell)
        return buildKpiGaugeTile();
    if (reuseIdentifier == kDashChartCell)
        return buildChartTile();
    if (reuseIdentifier == kDashCircleGaugetCell)
        return buildCircleGaugeTile();
    if (reuseIdentifier == kDashRadialGaugeCell)
        return buildHalfRingGaugeTile<DashboardRadialGaugeCollectionViewCell>();
    if (reuseIdentifier == kDashSolidGaugeCell)
        return buildHalfRingGaugeTile<DashboardSolidGaugeCollectionViewCell>();
    if (reuseIdentifier == kDashTextCell)
        return buildTextTile();
    return nullptr;
}

void registerDashboardInterfaceFiles()
{
    // Runs on every call, ahead of the check; the flag guards only the dashboard's own scene.
    registerUiInterfaceFiles();
    static bool registered = false;
    if (registered)
        return;
    // The flag is a plain bool without a lock, so calls have to come from one thread.
    registered = true;
    kit::SceneSpec scene;
    scene.identifier = ZLDashdoardViewController::Identifier;
    // Each call makes a new controller. Its view is built separately by the function below, which
    // receives the controller by reference.
    scene.create = [] { return std::make_shared<ZLDashdoardViewController>(); };
    scene.buildView = buildDashboardScreenView;
    kit::Storyboard::registerScene(ZLDashdoardViewController::StoryboardName, std::move(scene));
}

void registerDashboardPages()
{
    // Comes first so that the scene is already known when the page factory is called.
    registerDashboardInterfaceFiles();
    // The text is the key the factory is registered under. The model must be a ZLGrid, since it is
    // cast to one before the controller is made, and the result is passed on as its base type. No
    // flag guards this step, so each call registers the factory again.
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("Dashboard"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(
            ZLDashdoardViewController::initWithModelObject(platform::store::ref_cast<ZLGrid>(model)));
    });
}
