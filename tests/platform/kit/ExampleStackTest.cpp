// A small stack of screens as the app builds them: a navigation controller that pushes a
// report, a side panel presented over it with dimming, and an alert whose button is handled.

#include "platform/kit/AlertController.h"
#include "platform/kit/Font.h"
#include "tests/support/TestEnvironment.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/CollectionView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/PresentationController.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Plain text keeps tags in the text from being read as markup. The parent owns the label, and a
// label without a name cannot be found by one in a test.
QLabel *label(const QString &text, int points, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setObjectName(name);
    QFont font = l->font();
    kit::setFontSize(font, points);
    l->setFont(font);
    return l;
}

class ReportsMenu : public ViewController
{
public:
    // Shared by all the tiles, whichever is tapped. While it is empty a tap does nothing.
    std::function<void()> openReport;
    void loadView() override
    {
        auto *root = new QWidget;
        // A plain QWidget does not fill itself with its palette's Window colour unless this is on,
        // and the dimming check reads that colour from the grabbed picture.
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, QColor(242, 242, 247));
        root->setPalette(palette);
        auto *layout = new QVBoxLayout(root);
        layout->setContentsMargins(16, 16, 16, 16);
        for (const QString &name : {QStringLiteral("Sales by region"), QStringLiteral("Open orders"), QStringLiteral("Stock levels")}) {
            auto *tile = new QPushButton(name, root);
            // A test taps the first tile by this name; the others get an empty one.
            tile->setObjectName(name == QStringLiteral("Sales by region") ? QStringLiteral("tile.sales") : QString());
            tile->setMinimumHeight(56);
            // The tile is the connection's context, so the handler goes away with it.
            QObject::connect(tile, &QPushButton::clicked, tile, [this] {
                if (openReport)
                    openReport();
            });
            layout->addWidget(tile);
        }
        // Takes the spare height, so the tiles stay together at the top and the lower part of the
        // screen shows plain background.
        layout->addStretch();
        setView(root);
    }
};

class ReportScreen : public ViewController
{
public:
    // Null until loadView() has run. The alert's Export action writes to it from outside, so the
    // report must have been on screen before that.
    QPointer<QLabel> status;
    void loadView() override
    {
        auto *root = new QWidget;
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, Qt::white);
        root->setPalette(palette);
        auto *layout = new QVBoxLayout(root);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(label(QStringLiteral("North   1 204"), 14, root));
        layout->addWidget(label(QStringLiteral("South     877"), 14, root));
        // The tags are meant to appear as typed, since label() uses plain text.
        layout->addWidget(label(QStringLiteral("<b>East</b>     655"), 14, root));
        status = label(QStringLiteral("Not exported"), 11, root, QStringLiteral("report.status"));
        layout->addWidget(status);
        layout->addStretch();
        setView(root);
    }
};

// The side panel: a dark strip on the left of a transparent view that fills the screen.
class SidePanel : public ViewController, public TransitioningDelegate
{
public:
    // Makes a new dimming view for each presentation and never takes it out of the container
    // itself. After the fade it stays there at alpha 0 until this controller or the container is
    // destroyed.
    class Controller : public PresentationController
    {
    public:
        using PresentationController::PresentationController;
        // If the container went first it has destroyed the view too, and the guarded pointer is
        // null by now.
        ~Controller() override { delete dimming.data(); }
        QPointer<DimmingView> dimming;
        void presentationTransitionWillBegin() override
        {
            // As a child of the container from the start, it is in place before Slide adds the
            // panel's view, and so lies beneath it.
            dimming = new DimmingView(QColor(0, 0, 0, 77), containerView());
            dimming->setGeometry(containerView()->rect());
            // Qt keeps a child added to an already visible parent hidden until it is shown.
            dimming->show();
            view::setAlpha(dimming, 0);
            QPointer<DimmingView> d = dimming;
            // Relies on the presenter having a transition under way, which is the case when the
            // kit calls this at the start of one.
            presentingViewController()->transitionCoordinator()->animateAlongsideTransition(
                [d](TransitionContext &) { view::setAlpha(d, 1); });
        }
        void dismissalTransitionWillBegin() override
        {
            QPointer<DimmingView> d = dimming;
            presentingViewController()->transitionCoordinator()->animateAlongsideTransition(
                [d](TransitionContext &) { view::setAlpha(d, 0); });
        }
    };
    class Slide : public AnimatedTransitioning
    {
    public:
        explicit Slide(bool presenting) : m_presenting(presenting) {}
        double transitionDuration(TransitionContext *) override { return 0.3; }
        void animateTransition(TransitionContext &context) override
        {
            auto weak = context.weak_from_this();
            // The animation's own result is ignored; whether the context was cancelled decides
            // alone.
            auto done = [weak](bool) {
                if (auto c = weak.lock())
                    c->completeTransition(!c->transitionWasCancelled());
            };
            if (m_presenting) {
                QWidget *v = context.view(TransitionKey::To);
                const QRect final = context.finalFrame(context.viewController(TransitionKey::To));
                // The view is as wide as the screen, but its visible strip is 310 wide. Starting
                // at x = -310 puts the strip just outside the left edge, and the transparent rest
                // needs no further travel.
                view::setFrame(v, final.translated(-310, 0));
                view::addSubview(context.containerView(), v);
                animate(0.3, [v, final] { view::setFrame(v, final); }, done);
            } else {
                QWidget *v = context.view(TransitionKey::From);
                // The target is worked out from the view's frame when the block runs, for example
                // from x = 0 to x = -310. The view keeps that place, and the next presentation
                // sets its start frame anew.
                animate(0.3, 0, AnimationOptionBeginFromCurrentState, [v] { view::setFrame(v, view::frame(v).translated(-310, 0)); }, done);
            }
        }

    private:
        bool m_presenting;
    };

    SidePanel()
    {
        setModalPresentationStyle(ModalPresentationStyle::Custom);
        // The panel is its own delegate, so the factories below compare the controller with this
        // and answer null for another.
        setTransitioningDelegate(static_cast<TransitioningDelegate *>(this));
    }
    void loadView() override
    {
        auto *root = new StripView;
        auto *title = label(QStringLiteral("Applications"), 16, root);
        title->setStyleSheet(QStringLiteral("color: white"));
        title->setGeometry(20, 40, 260, 30);
        for (int i = 0; i < 3; ++i) {
            auto *row = label(QStringList{QStringLiteral("Sales"), QStringLiteral("Logistics"), QStringLiteral("Finance")}[i], 13, root);
            row->setStyleSheet(QStringLiteral("color: rgb(200, 200, 210)"));
            // Rows are 40 apart, at y = 90, 130 and 170, below the title that ends at 70.
            row->setGeometry(20, 90 + i * 40, 260, 30);
        }
        setView(root);
    }
    Ref<PresentationController> presentationControllerForPresentedViewController(ViewController *presented, ViewController *presenting,
                                                                                  ViewController *) override
    {
        return presented == this ? std::make_shared<Controller>(presented, presenting) : nullptr;
    }
    Ref<AnimatedTransitioning> animationControllerForPresentedController(ViewController *presented, ViewController *,
                                                                         ViewController *) override
    {
        return presented == this ? std::make_shared<Slide>(true) : nullptr;
    }
    Ref<AnimatedTransitioning> animationControllerForDismissedController(ViewController *dismissed) override
    {
        return dismissed == this ? std::make_shared<Slide>(false) : nullptr;
    }

private:
    // Paints the strip and leaves the rest of the widget untouched, so the dimmed menu shows
    // through on the right.
    class StripView : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            // This width and the 310 in both directions of Slide belong together. A wider strip
            // would still show an edge at the start of the slide.
            painter.fillRect(QRect(0, 0, 310, height()), QColor(38, 50, 72));
        }
    };
};

// A long list of applications; a row opens its detail screen.
class ApplicationsList : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    QPointer<TableView> table;
    std::function<void(int)> open;
    void viewDidLoad() override
    {
        table = new TableView(TableView::Style::Plain, view());
        table->setGeometry(view()->rect());
        view::setAutoresizingMask(table, view::FlexibleWidth | view::FlexibleHeight);
        // One fixed height for each row makes positions plain arithmetic: row n starts at n * 56,
        // which the scrolling test relies on.
        table->setRowHeight(56);
        // The factory sets what is the same for each row. It is registered before reloadData(),
        // since cells are asked for under this name.
        table->registerCellClass(QStringLiteral("app"), [] {
            auto *cell = new TableViewCell(TableViewCell::Style::Subtitle, QStringLiteral("app"));
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            return cell;
        });
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->reloadData();
    }
    // Far more rows than could each have a widget, so the list works only if cells are reused.
    int numberOfRowsInSection(TableView *, int) override { return 100000; }
    TableViewCell *cellForRowAtIndexPath(TableView *t, const IndexPath &p) override
    {
        // A reused cell may still hold another row's texts, so both labels are set each time.
        TableViewCell *cell = t->dequeueReusableCell(QStringLiteral("app"), p);
        cell->textLabel()->setText(QStringLiteral("Application %1").arg(p.row + 1));
        // Server text: shown as typed, never as markup.
        cell->detailTextLabel()->setText(QStringLiteral("<b>Region %1</b>").arg(p.row % 7 + 1));
        return cell;
    }
    // Clears the selection before opening, so no row is still selected when the user comes back
    // from the detail screen.
    void didSelectRowAtIndexPath(TableView *t, const IndexPath &p) override
    {
        t->deselectRow(p, true);
        if (open)
            open(p.row);
    }
};

// Report tiles in a grid with a header per group.
class ReportsGrid : public ViewController, public CollectionViewDataSource, public FlowLayoutDelegate
{
public:
    QPointer<CollectionView> collection;
    void viewDidLoad() override
    {
        auto layout = std::make_shared<FlowLayout>();
        // The left and right insets of 12 add up to the 24 that sizeForItemAtIndexPath()
        // subtracts, and the item spacing below is its 12. Change them together.
        layout->setSectionInset(QMargins(12, 8, 12, 16));
        layout->setMinimumInteritemSpacing(12);
        layout->setMinimumLineSpacing(12);
        layout->setHeaderReferenceSize(QSize(0, 32));
        // The sizes come from this controller, so it is set as delegate before the collection view
        // is built on the layout.
        layout->setDelegate(this);
        collection = new CollectionView(layout, view());
        collection->setGeometry(view()->rect());
        view::setAutoresizingMask(collection, view::FlexibleWidth | view::FlexibleHeight);
        view::setBackgroundColor(collection, QColor(242, 242, 247));
        collection->registerCellClass(QStringLiteral("tile"), [] {
            auto *cell = new CollectionViewCell;
            view::setBackgroundColor(cell, Qt::white);
            auto *title = new QLabel(cell->contentView());
            // Cells are reused, so the label is built once here and found again by this name when
            // a tile is filled. Without the name that lookup would give null.
            title->setObjectName(QStringLiteral("title"));
            title->setTextFormat(Qt::PlainText);
            title->setGeometry(10, 10, 150, 20);
            return cell;
        });
        collection->registerSupplementaryViewClass(CollectionElementKindSectionHeader, QStringLiteral("group"), [] {
            auto *header = new CollectionReusableView;
            auto *title = new QLabel(header);
            title->setObjectName(QStringLiteral("title"));
            title->setTextFormat(Qt::PlainText);
            title->setGeometry(12, 8, 300, 20);
            return header;
        });
        collection->setDataSource(this);
        collection->reloadData();
    }
    int numberOfSectionsInCollectionView(CollectionView *) override { return 3; }
    // Gives 3, 5 and 7 items, 15 tiles in all, so the groups differ in length.
    int numberOfItemsInSection(CollectionView *, int section) override { return 3 + section * 2; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *c, const IndexPath &p) override
    {
        CollectionViewCell *cell = c->dequeueReusableCell(QStringLiteral("tile"), p);
        // Shown numbers start at 1: section 0, item 2 reads "Report 1.3".
        cell->findChild<QLabel *>(QStringLiteral("title"))->setText(QStringLiteral("Report %1.%2").arg(p.section + 1).arg(p.item() + 1));
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *c, const QString &kind, const IndexPath &p) override
    {
        // The kind is passed on as received. A header is registered under "group", the one kind
        // this grid provides.
        CollectionReusableView *header = c->dequeueReusableSupplementaryView(kind, QStringLiteral("group"), p);
        header->findChild<QLabel *>(QStringLiteral("title"))->setText(QStringLiteral("Group %1").arg(p.section + 1));
        return header;
    }
    QSize sizeForItemAtIndexPath(CollectionView *c, FlowLayout *, const IndexPath &p) override
    {
        // Two tiles a line; every third one as wide as the line.
        const int width = c->width() - 24;
        // On a phone 375 wide the line has 351. A small tile is (351 - 12) / 2 = 169 after integer
        // division, and 169 + 12 + 169 = 350 still fits on one line. Items 2, 5 and so on take the
        // full 351.
        return p.item() % 3 == 2 ? QSize(width, 80) : QSize((width - 12) / 2, 110);
    }
};

} // namespace

TEST(ExampleStack, HundredThousandRowsScrollSelectAndPushTheDetail)
{
    test::Harness harness;
    auto list = std::make_shared<ApplicationsList>();
    list->setTitle(QStringLiteral("Applications"));
    auto navigation = std::make_shared<NavigationController>(list);
    navigation->navigationBar()->setTranslucent(false);
    // Declared outside the handler, so the test keeps a reference to the detail screen after the
    // handler returns.
    Ref<ReportScreen> detail;
    list->open = [&](int row) {
        detail = std::make_shared<ReportScreen>();
        detail->setTitle(QStringLiteral("Application %1").arg(row + 1));
        navigation->pushViewController(detail, true);
    };
    harness.setRootViewController(navigation);
    TableView *table = list->table;
    // Three upward drags of 450 each move 1350, which leaves room above the 1000 checked below.
    for (int i = 0; i < 3; ++i)
        harness.pan(QPoint(180, 600), QPoint(180, 150), 0.5, 10);
    EXPECT_GT(table->contentOffset().y(), 1000);
    // The bound depends on what is visible, not on the number of rows, so it fails if cells are
    // made without being reused. The 4 allows for a few spare ones.
    EXPECT_LE(table->liveCellCount(), int(table->indexPathsForVisibleRows().size()) + 4);
    // Brings row 50000 to the top without animation, an offset of 50000 * 56 = 2800000.
    table->scrollToRow({0, 50000}, TableView::ScrollPosition::Top, false);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("7-table")));
    // Row 50002 is the third from the top and therefore has a live cell; a row far off screen has
    // none to return.
    TableViewCell *row = table->cellForRowAtIndexPath({0, 50002});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->detailTextLabel()->textFormat(), Qt::PlainText);
    ASSERT_TRUE(harness.tap(row));
    EXPECT_EQ(harness.navigationTitles(), (QStringList{QStringLiteral("Applications"), QStringLiteral("Application 50003")}));
    // didSelectRowAtIndexPath() cleared the selection before it pushed the detail.
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    ASSERT_TRUE(harness.tapBackButton());
    // Pushing and going back must leave the list exactly where it was, to the pixel, even at an
    // offset this large.
    EXPECT_EQ(table->contentOffset().y(), 50000 * 56);
    // Adds the collected warnings to the failure message, so a failed run says what was complained
    // about.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(ExampleStack, ReportsGridWithAFlowLayout_DrawsGroupsOfTiles)
{
    test::Harness harness;
    auto grid = std::make_shared<ReportsGrid>();
    grid->setTitle(QStringLiteral("Reports"));
    auto navigation = std::make_shared<NavigationController>(grid);
    navigation->navigationBar()->setTranslucent(false);
    harness.setRootViewController(navigation);
    CollectionView *collection = grid->collection;
    ASSERT_NE(collection->supplementaryView(CollectionElementKindSectionHeader, {0, 0}), nullptr);
    // Item 2 is the first with item % 3 == 2, so it must fill the line between the insets.
    const QRect wide = collection->cellForItemAtIndexPath({0, 2})->geometry();
    EXPECT_EQ(wide.width(), collection->width() - 24);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("8-grid")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(ExampleStack, PushPanelAndAlert_BehaveAndDrawAsAPersonExpects)
{
    test::Harness harness(DeviceProfile::phone());
    auto menu = std::make_shared<ReportsMenu>();
    menu->setTitle(QStringLiteral("Reports"));
    auto navigation = std::make_shared<NavigationController>(menu);
    navigation->navigationBar()->setTranslucent(false);
    auto panel = std::make_shared<SidePanel>();
    // The handler refers to the test's local variables and runs during harness.tap(), while they
    // are still alive.
    auto apps = BarButtonItem::withTitle(QStringLiteral("Apps"), BarButtonItem::Style::Plain,
                                         [&](BarButtonItem &) { menu->present(panel, true); });
    apps->setAccessibilityIdentifier(QStringLiteral("apps"));
    menu->navigationItem().setLeftBarButtonItem(apps);
    menu->navigationItem().setRightBarButtonItems({BarButtonItem::withTitle(QStringLiteral("Settings")), BarButtonItem::fixedSpace(8)});
    // Created once and pushed twice below, so the second push shows the same screen, with the
    // label that the alert later changes.
    auto report = std::make_shared<ReportScreen>();
    report->setTitle(QStringLiteral("Sales by region"));
    menu->openReport = [&] { navigation->pushViewController(report, true); };
    harness.setRootViewController(navigation);

    // A tap on a tile pushes the report.
    ASSERT_TRUE(harness.tap(QStringLiteral("tile.sales")));
    EXPECT_EQ(harness.navigationTitles(), (QStringList{QStringLiteral("Reports"), QStringLiteral("Sales by region")}));
    // The back button takes its text from the title of the screen underneath.
    EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), QStringLiteral("Reports"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("1-report")));

    // Back, then the panel slides in over a dimmed menu.
    ASSERT_TRUE(harness.tapBackButton());
    ASSERT_TRUE(harness.tap(QStringLiteral("apps")));
    EXPECT_EQ(harness.topViewController(), panel.get());
    // The panel covers the whole screen although it paints only the strip.
    EXPECT_EQ(view::frame(panel->view()), QRect(0, 0, 375, 667));
    EXPECT_TRUE(menu->view()->isVisible());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("2-panel")));
    // At x = 350 the picture shows menu background right of the 310 wide strip. Its grey of about
    // 242 under 30 % black comes to about 169, below the limit of 200; without dimming the check
    // would fail.
    const QImage withPanel = harness.grab();
    // Dimmed menu on the right of the strip, the strip itself on the left.
    EXPECT_LT(qGray(withPanel.pixel(350, 600)), 200);
    // The strip lies above the dimming, so its colour must come through unchanged.
    EXPECT_EQ(QColor(withPanel.pixel(100, 600)), QColor(38, 50, 72));

    panel->dismiss(true);
    harness.flush();
    // With the panel gone, the navigation controller itself is on top, not the menu inside it.
    EXPECT_EQ(harness.topViewController(), navigation.get());

    // Push again, then an alert whose button updates the report.
    ASSERT_TRUE(harness.tap(QStringLiteral("tile.sales")));
    auto alert = AlertController::create(QStringLiteral("Export report"), QStringLiteral("Send \"Sales by region\" as PDF?"));
    alert->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
    // Changes the label directly, which works because pushing the report has already loaded its
    // view.
    alert->addAction(AlertAction::create(QStringLiteral("Export"), AlertAction::Style::Default,
                                         [&](AlertAction &) { report->status->setText(QStringLiteral("Exported")); }));
    report->present(alert, true);
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Export report"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("3-alert")));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Export")));
    // Checked without a flush, so triggering the action must both run its handler and take the
    // alert away.
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(report->status->text(), QStringLiteral("Exported"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("4-done")));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(ExampleStack, TabletPopoverFromABarButtonAndAnActionSheet_DrawAsExpected)
{
    test::Harness harness(DeviceProfile::tablet());
    auto menu = std::make_shared<ReportsMenu>();
    menu->setTitle(QStringLiteral("Reports"));
    auto navigation = std::make_shared<NavigationController>(menu);
    auto filter = BarButtonItem::withTitle(QStringLiteral("Filter"));
    auto share = BarButtonItem::withTitle(QStringLiteral("Share"));
    menu->navigationItem().setRightBarButtonItems({filter, share});
    harness.setRootViewController(navigation);

    auto content = std::make_shared<ReportScreen>();
    content->setModalPresentationStyle(ModalPresentationStyle::Popover);
    content->setPreferredContentSize(QSize(280, 200));
    // The popover is anchored to the Filter button, so this is set before it is presented.
    content->popoverPresentationController()->setBarButtonItem(filter);
    menu->present(content, true);
    harness.flush();
    ASSERT_NE(harness.currentPopover(), nullptr);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("5-popover")));
    // A point at the lower left, far from the 280 by 200 popover below the Filter button at the
    // top right. A tap outside must close it.
    harness.tapAt(QPoint(100, 900));
    EXPECT_EQ(harness.currentPopover(), nullptr);

    auto sheet = AlertController::create(QStringLiteral("Share report"), QString(), AlertController::Style::ActionSheet);
    sheet->addAction(AlertAction::create(QStringLiteral("Mail")));
    sheet->addAction(AlertAction::create(QStringLiteral("Delete"), AlertAction::Style::Destructive));
    sheet->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
    // On a tablet an action sheet appears as a popover too and needs an anchor of its own, here
    // the other button.
    sheet->popoverPresentationController()->setBarButtonItem(share);
    menu->present(sheet, true);
    harness.flush();
    // The titles come in the order in which the actions were added.
    EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Mail"), QStringLiteral("Delete"), QStringLiteral("Cancel")}));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("6-sheet")));
}
