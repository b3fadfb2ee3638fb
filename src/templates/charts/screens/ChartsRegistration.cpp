/*
 * Registers the bar and pie chart pages, their interface built in code, and the makers of the
 * small charts on cards and tiles. registerChartsPages() runs the other two registrations and then
 * ties the template names to the page controllers. A scene pairs a controller's creation with a
 * build function, which creates the root view and its children, gives them to the controller and
 * asks for a layout. The root views then place those children by plain arithmetic whenever they
 * are laid out or resized.
 */
#include "templates/charts/screens/ChartsRegistration.h"

#include "templates/charts/screens/ChartHeaderView.h"
#include "templates/charts/screens/LegendCollectionViewCell.h"
#include "templates/charts/screens/MeasuresCollectionViewCell.h"
#include "templates/charts/screens/PieMeasureCollectionViewCell.h"
#include "templates/charts/screens/ZLBarChartViewController.h"
#include "templates/charts/screens/ZLPieChartViewController.h"
#include "templates/charts/small/ZLVXColumnChart.h"
#include "templates/charts/small/ZLVXPieChart.h"

#include "templates/cards/CardMiniChart.h"

#include "templates/base/ZLChartImagesFactory.h"
#include "templates/base/ZLTemplateDispatch.h"
#include "templates/lists/ListsRegistration.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLChart.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kHeaderHeight = 44;

// The page's views: the header across the top, the strip of measures below it, the chart under
// both.
class BarChartRootView : public kit::LayoutView
{
public:
    // Plain pointers to child widgets, which the root owns as their Qt parent; the build function
    // sets them.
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
        // The chart gets what is left: with a strip 100 high, a root 1024 high leaves it 880. The
        // lower bound keeps the height from going negative in a very short view.
        if (graph)
            graph->setGeometry(0, kHeaderHeight + stripHeight, width(), std::max(0, height() - kHeaderHeight - stripHeight));
    }
    void resizeEvent(QResizeEvent *event) override
    {
        kit::LayoutView::resizeEvent(event);
        // Lays out at once, so the children already fit when the resize event returns.
        layoutSubviews();
    }
};

// The cast is unchecked: this may run only on a ZLBarChartViewController, which the scene
// registered below ensures by naming both the controller and this function.
void buildBarChartScreen(kit::ViewController &controller)
{
    auto &screen = static_cast<ZLBarChartViewController &>(controller);
    auto *root = new BarChartRootView;
    root->resize(768, 1024);
    auto *header = new QWidget(root);
    auto layout = std::make_shared<kit::FlowLayout>();
    layout->setScrollDirection(kit::FlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumInteritemSpacing(0);
    // With both spacings at zero, the layout puts no gap between neighbouring cells of the strip.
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
    // The root was sized before its child pointers were set, so the layout is asked for once they
    // are in place.
    root->setNeedsLayout();
}

constexpr int kPieStripHeight = 56;
// Tall enough for a turned title of some twenty characters.
constexpr int kPieLegendHeight = 88;
constexpr int kPieNameHeight = 40;
constexpr int kPieGlyphBox = 30;
constexpr int kPieValueHeight = 64;
constexpr int kPiePercentageHeight = 44;

// The name label of the pie's panel: a thin rounded border in its text colour.
class PieNameLabel : public kit::Label
{
public:
    using kit::Label::Label;

protected:
    // The label paints itself first, so the border lies over its text and background.
    void paintEvent(QPaintEvent *event) override
    {
        kit::Label::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is read from the property at each paint, so whoever styles the label has to
        // set "borderColor" along with the text colour.
        painter.setPen(QPen(property("borderColor").value<QColor>(), 1.0));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the one-pixel line wholly inside the widget: a label 100 by
        // 40 gets its border from 0.5 to 99.5 across and from 0.5 to 39.5 down.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3.0, 3.0);
    }
};

// The pie page's views: the strip of measures across the top; below it, in a view at least as
// tall as wide, the panel (name and navigation glyph, value, percentage), the donut and a legend
// row at the bottom; in a wider view the donut in a left pane and the panel over a legend column
// on the right.
class PieChartRootView : public kit::LayoutView
{
public:
    QWidget *strip = nullptr;
    QWidget *graph = nullptr;
    QWidget *legend = nullptr;
    kit::Label *name = nullptr;
    kit::Label *nav = nullptr;
    kit::Label *value = nullptr;
    kit::Label *percentage = nullptr;

protected:
    // Uses its seven child pointers unchecked, so they must all be set before the first layout.
    // The name box is sized from the name's text and font and from whether there is a glyph, so a
    // change to any of these needs another layout pass.
    void layoutSubviews() override
    {
        const int w = width();
        const int h = height();
        strip->setGeometry(0, 0, w, kPieStripHeight);
        const int top = kPieStripHeight + 8;
        // The name ends in blanks meant as room for the navigation glyph laid over its end, but a
        // centred line is placed without its trailing blanks, so they reserve nothing: the room
        // is the name box's right inset instead, and the glyph stands in it.
        const QString nameText = name->text();
        // Only trailing blanks are dropped: a name of five letters and two blanks is measured as
        // five, while blanks between words still count.
        qsizetype lettersLength = nameText.size();
        while (lettersLength > 0 && nameText.at(lettersLength - 1).isSpace())
            --lettersLength;
        const int glyphRoom = nav->text().isEmpty() ? 0 : kPieGlyphBox + 4;
        // The insets are set only when they differ, so a repeated pass leaves the label untouched.
        if (name->textInsets().right() != glyphRoom)
            name->setTextInsets(QMargins(0, 0, glyphRoom, 0));
        const int lettersWidth = QFontMetrics(name->font()).horizontalAdvance(nameText.left(lettersLength));
        // Letters 150 wide with a glyph make a box of 150 + 16 + 34 = 200; letters 40 wide without
        // one make 56, raised to 120. The view's width less 24 has the last word, and can be
        // negative in a tiny view, hence the bounds at zero below.
        const int nameWidth = std::min(w - 24, std::max(120, lettersWidth + 16 + glyphRoom));
        if (h >= w) {
            name->setGeometry((w - nameWidth) / 2, top, std::max(0, nameWidth), kPieNameHeight);
            value->setGeometry(12, top + kPieNameHeight + 4, std::max(0, w - 24), kPieValueHeight);
            percentage->setGeometry(12, top + kPieNameHeight + 4 + kPieValueHeight, std::max(0, w - 24), kPiePercentageHeight);
            // The sum leaves out the 4-pixel gap under the name, so of the 8 added here 4 remain
            // between the percentage and the chart. The chart starts at 64 + 40 + 64 + 44 + 8 =
            // 220.
            const int chartTop = top + kPieNameHeight + kPieValueHeight + kPiePercentageHeight + 8;
            graph->setGeometry(0, chartTop, w, std::max(0, h - chartTop - kPieLegendHeight));
            // In a root of 768 by 1024 the chart is 716 high and the legend starts at 936. When
            // the height is too small for both, the chart shrinks to nothing and the legend stays
            // below the panel rather than moving up over it.
            legend->setGeometry(0, std::max(chartTop, h - kPieLegendHeight), w, kPieLegendHeight);
        } else {
            // The donut gets half the width, up to 512. A root 1024 wide leaves 1024 - 512 - 24 =
            // 488 for the panel; beyond that width, the extra goes to the panel.
            const int pane = std::max(0, std::min(512, w / 2));
            graph->setGeometry(0, top, pane, std::max(0, h - top));
            const int right = std::max(0, w - pane - 24);
            // The name is centred in the right part and cut to its width, so a long name cannot
            // reach into the donut's pane.
            name->setGeometry(pane + 12 + std::max(0, (right - nameWidth) / 2), top, std::max(0, std::min(nameWidth, right)), kPieNameHeight);
            value->setGeometry(pane + 12, top + kPieNameHeight + 4, right, kPieValueHeight);
            percentage->setGeometry(pane + 12, top + kPieNameHeight + 4 + kPieValueHeight, right, kPiePercentageHeight);
            const int legendTop = top + kPieNameHeight + kPieValueHeight + kPiePercentageHeight + 12;
            // The legend takes the rest of the column: in a root 768 high it starts at 224 and is
            // 536 high, which leaves 8 below it.
            legend->setGeometry(pane + 12, legendTop, right, std::max(0, h - legendTop - 8));
        }
        // Must follow the name's placement, as it reads the final box. A name at 284 and 200 wide
        // puts the glyph at 450 to 480, 4 short of the name's right edge. Without a glyph the
        // empty label starts at that edge and covers none of the name.
        nav->setGeometry(name->x() + name->width() - glyphRoom, name->y(), kPieGlyphBox, name->height());
        // The two labels are siblings that overlap, so the glyph has to be stacked on top to be
        // seen.
        nav->raise();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        kit::LayoutView::resizeEvent(event);
        layoutSubviews();
    }
};

// As with the bar page, the cast relies on the scene to pass the matching controller. The root has
// no parent until setView() hands it over, and its child pointers are set before that, because its
// layout needs them.
void buildPieChartScreen(kit::ViewController &controller)
{
    auto &screen = static_cast<ZLPieChartViewController &>(controller);
    auto *root = new PieChartRootView;
    root->resize(768, 1024);
    auto stripLayout = std::make_shared<kit::FlowLayout>();
    stripLayout->setScrollDirection(kit::FlowLayout::ScrollDirection::Horizontal);
    stripLayout->setMinimumInteritemSpacing(0);
    stripLayout->setMinimumLineSpacing(0);
    auto *strip = new kit::CollectionView(stripLayout, root);
    kit::view::setAccessibilityIdentifier(strip, QStringLiteral("pie.strip"));
    auto *graph = new QWidget(root);
    auto legendLayout = std::make_shared<kit::FlowLayout>();
    legendLayout->setMinimumInteritemSpacing(0);
    legendLayout->setMinimumLineSpacing(0);
    auto *legend = new LegendCollectionView(legendLayout, root);
    kit::view::setAccessibilityIdentifier(legend, QStringLiteral("pie.legend"));
    auto *name = new PieNameLabel(QString(), root);
    name->setTextAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(name, QStringLiteral("pie.name"));
    auto *nav = new kit::Label(QString(), root);
    nav->setTextAlignment(Qt::AlignCenter);
    auto *value = new kit::Label(QString(), root);
    value->setTextAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(value, QStringLiteral("pie.value"));
    auto *percentage = new kit::Label(QString(), root);
    percentage->setTextAlignment(Qt::AlignCenter);
    kit::view::setAccessibilityIdentifier(percentage, QStringLiteral("pie.percentage"));
    root->strip = strip;
    root->graph = graph;
    root->legend = legend;
    root->name = name;
    root->nav = nav;
    root->value = value;
    root->percentage = percentage;
    screen.setMeasuresBarCollection(strip);
    screen.setGraphContainerView(graph);
    screen.setLegendCollView(legend);
    screen.setPanelLabels(name, value, percentage, nav);
    controller.setView(root);
    root->setNeedsLayout();
}

} // namespace

// May be called repeatedly: the flag guards only the scenes and nibs registered below it, while
// the two calls ahead of it run each time. The flag is a plain static, so calls have to come from
// one thread.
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
    // The controller type made by create has to be the one buildView casts to; change the two
    // together.
    scene.buildView = buildBarChartScreen;
    kit::Storyboard::registerScene(ZLBarChartViewController::StoryboardName, std::move(scene));
    kit::SceneSpec pieScene;
    pieScene.identifier = ZLPieChartViewController::Identifier;
    pieScene.create = [] { return std::make_shared<ZLPieChartViewController>(); };
    pieScene.buildView = buildPieChartScreen;
    kit::Storyboard::registerScene(ZLPieChartViewController::StoryboardName, std::move(pieScene));
    // The nibs are registered as functions, so a new header or cell is built at each call.
    kit::Nib::registerNib(ChartHeaderView::NibName, [](const kit::NibOwner &) { return QList<QWidget *>{ChartHeaderView::build()}; });
    kit::Nib::registerNib(MeasuresCollectionViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{MeasuresCollectionViewCell::build()}; });
    kit::Nib::registerNib(PieMeasureCollectionViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{PieMeasureCollectionViewCell::build()}; });
    kit::Nib::registerNib(LegendCollectionViewCell::NibName,
                          [](const kit::NibOwner &) { return QList<QWidget *>{LegendCollectionViewCell::build()}; });
}

void registerMiniCharts()
{
    ZLChartImagesFactory::setMiniChartMakers(
        [](const QSizeF &size, const QStringList &labels, const ZLChartImagesFactory::Series &series,
           const QStringList &colors, double yMax, bool animates, const kit::TraitCollection &traits) -> QWidget * {
            // Both traits must match: a Pad in a compact width counts as not regular and gets the
            // same layout flag as a phone.
            const bool padRegular = traits.userInterfaceIdiom == kit::UserInterfaceIdiom::Pad
                                    && traits.horizontalSizeClass == kit::SizeClass::Regular;
            return new ZLVXColumnChart(size.toSize(), labels, series, colors, yMax, animates, padRegular);
        },
        [](const QSizeF &size, const QStringList &labels, const QList<double> &values, const QString &startColor,
           bool isDounat, bool animates) -> QWidget * {
            return ZLVXPieChart::initWithSize(size.toSize(), labels, values, startColor, isDounat, animates);
        });
    // Cards and tiles describe their chart by its value string; the chart itself comes from the
    // factory's two operations.
    CardChartFactory::setMaker([](const CardMiniChart &chart, const QSize &size) -> QWidget * {
        // A pie shows one series in shades set by one colour, so only the first of each is passed
        // on; value(0) yields a default when the list is empty.
        if (chart.kind == CardMiniChart::Kind::Pie)
            return ZLChartImagesFactory::vexorPieChartOfSize(QSizeF(size), chart.labels, chart.series.value(0),
                                                             chart.colors.value(0), false, chart.animates);
        kit::TraitCollection traits = kit::Screen::main().traitCollection();
        // A tile says where it shows; a card shows where the screen is.
        if (chart.padRegular) {
            // An unset padRegular leaves the screen's traits alone. When it is set, idiom and size
            // class change together, since the column maker above tests both: true gives Pad and
            // Regular, false gives Phone and Compact.
            traits.userInterfaceIdiom = *chart.padRegular ? kit::UserInterfaceIdiom::Pad : kit::UserInterfaceIdiom::Phone;
            traits.horizontalSizeClass = *chart.padRegular ? kit::SizeClass::Regular : kit::SizeClass::Compact;
        }
        return ZLChartImagesFactory::vexorBarChartOfSize(QSizeF(size), chart.labels, chart.series, chart.colors,
                                                         chart.yMax, chart.animates, traits);
    });
}

// The entry point for the chart pages; the scenes and nibs are registered before the page
// factories that lead to them.
void registerChartsPages()
{
    registerChartsInterfaceFiles();
    registerMiniCharts();
    // Both page kinds take a ZLChart as their model, so the template's name alone decides which
    // controller is made.
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("Chart"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(
            ZLBarChartViewController::initWithModelObject(platform::store::ref_cast<ZLChart>(model)));
    });
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("PieChart"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(
            ZLPieChartViewController::initWithModelObject(platform::store::ref_cast<ZLChart>(model)));
    });
}
