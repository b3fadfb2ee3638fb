#include "templates/charts/screens/ChartsRegistration.h"

#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/LegendCollectionViewCell.h"
#include "templates/charts/screens/MeasuresCollectionViewCell.h"
#include "templates/charts/screens/PieMeasureCollectionViewCell.h"
#include "templates/charts/screens/ZLBarChartViewController.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "templates/lists/ListsRegistration.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLChart.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

namespace {

constexpr int kHeaderHeight = 44;

// The page's views: the header across the top, the strip of measures below it, the chart under
// both.
class BarChartRootView : public kit::LayoutView
{
public:
    std::weak_ptr<kit::ViewController> controller;
    QWidget *header = nullptr;
    QWidget *strip = nullptr;
    QWidget *graph = nullptr;

protected:
    void layoutSubviews() override
    {
        const int stripHeight = MeasuresViewHelper::collectionViewHeight();
        if (header)
            header->setGeometry(0, 0, width(), kHeaderHeight);
        if (strip)
            strip->setGeometry(0, kHeaderHeight, width(), stripHeight);
        if (graph)
            graph->setGeometry(0, kHeaderHeight + stripHeight, width(), std::max(0, height() - kHeaderHeight - stripHeight));
        if (auto screen = controller.lock())
            screen->viewDidLayoutSubviews();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        kit::LayoutView::resizeEvent(event);
        layoutSubviews();
    }
};

void buildBarChartScreen(kit::ViewController &controller)
{
    auto &screen = static_cast<ZLBarChartViewController &>(controller);
    auto *root = new BarChartRootView;
    root->controller = screen.weak_from_this();
    root->resize(768, 1024);
    auto *header = new QWidget(root);
    auto layout = std::make_shared<kit::FlowLayout>();
    layout->setScrollDirection(kit::FlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    auto *strip = new kit::CollectionView(layout, root);
    kit::view::setAccessibilityIdentifier(strip, QStringLiteral("chart.strip"));
    auto *graph = new QWidget(root);
    root->header = header;
    root->strip = strip;
    root->graph = graph;
    screen.setHeaderContainerView(header);
    screen.setMeasuresBarCollection(strip);
    screen.setGraphContainerView(graph);
    controller.setView(root);
    root->setNeedsLayout();
}

} // namespace

void registerChartsInterfaceFiles()
{
    registerUiInterfaceFiles();
    // The header's long title shows in the lists' long-text popup.
    registerLongTextViewers();
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    kit::SceneSpec scene;
    scene.identifier = ZLBarChartViewController::Identifier;
    scene.create = [] { return std::make_shared<ZLBarChartViewController>(); };
    scene.buildView = buildBarChartScreen;
    kit::Storyboard::registerScene(ZLBarChartViewController::StoryboardName, std::move(scene));
    kit::Nib::registerNib(ChartHeaderView::NibName, [](const kit::NibOwner &) { return QList<QWidget *>{ChartHeaderView::build()}; });
    kit::Nib::registerNib(MeasuresCollectionViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{MeasuresCollectionViewCell::build()}; });
    kit::Nib::registerNib(PieMeasureCollectionViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{PieMeasureCollectionViewCell::build()}; });
    kit::Nib::registerNib(LegendCollectionViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{LegendCollectionViewCell::build()}; });
}

void registerChartsPages()
{
    registerChartsInterfaceFiles();
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("Chart"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(
            ZLBarChartViewController::initWithModelObject(platform::store::ref_cast<ZLChart>(model)));
    });
}
