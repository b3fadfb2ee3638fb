/*
 * Checks which widget a press belongs to when a button accepts touches beyond its own bounds. One
 * table of points, kPoints, is measured from a button in a small stack of widgets and first put to
 * view::touchTarget directly. The same points are then sent as kit taps and as window mouse
 * clicks, and counters on the widgets show who received them, which holds both routes to the hit
 * test's answer. Further cases hold a press, add a second touch point, and put the button into
 * table and collection cells, where a press in its margin must not select the cell.
 */
#include "platform/kit/CollectionView.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kit;

namespace hit_test {

// A button that takes presses up to 10 points around its bounds.
class WideButton : public QPushButton, public TouchArea
{
public:
    explicit WideButton(QWidget *parent) : QPushButton(QStringLiteral("Go"), parent)
    {
        connect(this, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    bool pointInside(const QPointF &local) const override
    {
        // For the 60 by 20 button of Scene this spans x from -10 to 70 and y from -10 to 30 in the
        // button's own coordinates, so (65, 10) is inside and (75, 10) is not.
        return QRectF(rect()).adjusted(-10, -10, 10, 10).contains(local);
    }
    int clicks = 0;

protected:
    // QAbstractButton asks hitButton before it goes down. The default accepts the bare rect, so
    // without this a press delivered at (30, -5) would reach the button and do nothing.
    bool hitButton(const QPoint &pos) const override { return pointInside(pos); }
};

// Counts the presses it takes.
class Pad : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

// A backdrop, and over it a box holding a pad under a wide button near the box's left edge.
struct Scene
{
    // The widgets become children of root, which deletes them. The struct keeps bare pointers and
    // must not be used once root is gone.
    explicit Scene(QWidget *root)
    {
        // Later siblings stack over earlier ones: the box lies over the backdrop and the button
        // over the pad. Another order of creation would change what is in front.
        backdrop = new Pad(root);
        backdrop->setGeometry(root->rect());
        box = new QWidget(root);
        box->setGeometry(50, 50, 200, 100);
        pad = new Pad(box);
        pad->setGeometry(box->rect());
        button = new WideButton(box);
        // The button starts at (54, 90) in root coordinates. Only 4 points separate it from the
        // box's left edge at x 50, so 6 points of its 10-point margin fall outside the box.
        button->setGeometry(4, 40, 60, 20);
        // Children added to a parent that is already visible stay hidden until they are shown.
        for (QWidget *w : {static_cast<QWidget *>(backdrop), box, static_cast<QWidget *>(pad), static_cast<QWidget *>(button)})
            w->show();
    }
    // Points of the root, from the button's top-left corner.
    QPoint atButton(int dx, int dy) const { return box->mapToParent(button->geometry().topLeft() + QPoint(dx, dy)); }

    Pad *backdrop;
    QWidget *box;
    Pad *pad;
    WideButton *button;
};

struct Expectation
{
    const char *name;
    QPoint fromButton;
    enum Target { Button, Pad, Backdrop } target;
};

// From the button at (54, 90), {30, -5} is (84, 85), inside the margin, and {-5, 10} is (49, 100),
// one point left of the box.
const Expectation kPoints[] = {
    {"inside", {30, 10}, Expectation::Button},
    {"5 above", {30, -5}, Expectation::Button},
    {"15 above", {30, -15}, Expectation::Pad},
    {"5 right of the right edge", {65, 10}, Expectation::Button},
    {"15 right", {75, 10}, Expectation::Pad},
    // The enlarged area reaches past the box, whose bounds do not hold the point.
    {"5 left, outside the box", {-5, 10}, Expectation::Backdrop},
};

QWidget *expected(const Scene &scene, Expectation::Target target)
{
    switch (target) {
    case Expectation::Button:
        return scene.button;
    case Expectation::Pad:
        return scene.pad;
    case Expectation::Backdrop:
        return scene.backdrop;
    }
    return nullptr;
}

TEST(HitTest, TouchTarget_ParentsAskTheirChildrenFrontToBack)
{
    // This root is never shown, so its children do not count as visible in Qt even after show().
    // The answers rest on whether a child itself is hidden.
    QWidget root;
    root.resize(300, 300);
    Scene scene(&root);
    for (const Expectation &e : kPoints)
        EXPECT_EQ(view::touchTarget(&root, scene.atButton(e.fromButton.x(), e.fromButton.y())), expected(scene, e.target)) << e.name;

    // Passed by: hidden, transparent for the mouse; outside the root or on the root alone.
    scene.button->hide();
    EXPECT_EQ(view::touchTarget(&root, scene.atButton(30, -5)), scene.pad);
    EXPECT_EQ(view::touchTarget(&root, scene.atButton(30, 10)), scene.pad);
    scene.button->show();
    scene.button->setAttribute(Qt::WA_TransparentForMouseEvents);
    EXPECT_EQ(view::touchTarget(&root, scene.atButton(30, 10)), scene.pad);
    scene.button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    EXPECT_EQ(view::touchTarget(&root, QPoint(-1, 10)), nullptr);
    EXPECT_EQ(view::touchTarget(&root, QPoint(300, 10)), nullptr);
    scene.backdrop->hide();
    // (10, 10) lies outside the box, so with the backdrop hidden the root has no child there. The
    // answer is then null and not the root.
    EXPECT_EQ(view::touchTarget(&root, QPoint(10, 10)), nullptr);
    EXPECT_EQ(view::touchTarget(&root, QPoint(10, 10)), root.childAt(QPoint(10, 10)));

    // Plain views answer as childAt does.
    for (const QPoint p : {QPoint(60, 60), QPoint(249, 149), QPoint(250, 150), QPoint(120, 95)})
        if (!QRect(scene.atButton(-10, -10), QSize(80, 40)).contains(p)) {
            // The 80 by 40 rectangle is the button with its margin, x 44 to 123 and y 80 to 119,
            // where the two answers may differ; (120, 95) lies in it and is left out. (249, 149)
            // is the box's last point and (250, 150) the first past it.
            EXPECT_EQ(view::touchTarget(&root, p), root.childAt(p)) << p.x() << "," << p.y();
        }
}

struct ScreenFixture : ::testing::Test
{
    // Declared first and so destroyed last, after the scene and the fixture's hold on the
    // controller.
    test::Harness harness;
    Ref<ViewController> screen = std::make_shared<ViewController>();
    std::unique_ptr<Scene> scene;
    void SetUp() override
    {
        harness.setRootViewController(screen);
        scene = std::make_unique<Scene>(screen->view());
        harness.flush();
    }
    QPoint onScreen(const QPoint &inView) const { return screen->view()->mapTo(Screen::main().widget(), inView); }
    void resetCounts()
    {
        scene->button->clicks = 0;
        scene->pad->presses = 0;
        scene->backdrop->presses = 0;
    }
    // Checks all three counters, so a press that arrives twice or also reaches a second widget
    // fails too. The counts must be reset before the press.
    void expectOnly(Expectation::Target target, const char *name)
    {
        EXPECT_EQ(scene->button->clicks, target == Expectation::Button ? 1 : 0) << name;
        EXPECT_EQ(scene->pad->presses, target == Expectation::Pad ? 1 : 0) << name;
        EXPECT_EQ(scene->backdrop->presses, target == Expectation::Backdrop ? 1 : 0) << name;
    }
};

TEST_F(ScreenFixture, KitTapsAndWindowPresses_ReachTheViewTheHitTestNames)
{
    QWindow *window = Screen::main().widget()->windowHandle();
    ASSERT_TRUE(window);
    for (const Expectation &e : kPoints) {
        const QPoint point = onScreen(scene->atButton(e.fromButton.x(), e.fromButton.y()));
        resetCounts();
        // The tap takes the kit's route, while mouseClick below enters at the native window.
        // Clearing the counts between them makes each route deliver its own press.
        ASSERT_TRUE(harness.tapAt(point));
        expectOnly(e.target, e.name);

        resetCounts();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
        harness.flush();
        expectOnly(e.target, e.name);
    }
}

TEST_F(ScreenFixture, WindowPressHeldInTheEnlargedArea_TheRestOfItGoesToTheButton)
{
    QWindow *window = Screen::main().widget()->windowHandle();
    const QPoint point = onScreen(scene->atButton(30, -5));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_TRUE(scene->button->isDown());
    // The move and the release still lie over the pad by plain bounds. They have to follow the
    // held button, or it would stay down without a click.
    QTest::mouseMove(window, point + QPoint(2, 0));
    EXPECT_TRUE(scene->button->isDown());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, point + QPoint(2, 0));
    EXPECT_FALSE(scene->button->isDown());
    EXPECT_EQ(scene->button->clicks, 1);
    EXPECT_EQ(scene->pad->presses, 0);

    // The next press is the window's own again.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onScreen(scene->atButton(30, -15)));
    EXPECT_EQ(scene->pad->presses, 1);
    EXPECT_EQ(scene->button->clicks, 1);

    // A press whose release never came does not keep the next one from its own view.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onScreen(scene->atButton(30, -15)));
    EXPECT_EQ(scene->pad->presses, 2);
}

TEST_F(ScreenFixture, SecondTouchPointWhileAButtonIsHeld_ReachesNoOtherView)
{
    QPointingDevice *device = QTest::createTouchDevice();
    QWidget *top = Screen::main().widget();
    const QPoint onButton = onScreen(scene->atButton(30, 10));
    const QPoint onPad = onScreen(scene->atButton(150, 30));
    // A touch sequence is sent when its temporary is destroyed at the end of the statement, so
    // each of these statements is one touch event.
    QTest::touchEvent(top, device).press(0, onButton, top);
    harness.flush();
    ASSERT_TRUE(scene->button->isDown());
    // The held point stays where it is (a stationary point of a new sequence has no position).
    QTest::touchEvent(top, device).move(0, onButton, top).press(1, onPad, top);
    harness.flush();
    QTest::touchEvent(top, device).move(0, onButton, top).release(1, onPad, top);
    harness.flush();
    EXPECT_EQ(scene->pad->presses, 0);
    EXPECT_EQ(scene->backdrop->presses, 0);
    EXPECT_TRUE(scene->button->isDown());
    QTest::touchEvent(top, device).release(0, onButton, top);
    harness.flush();
    EXPECT_EQ(scene->button->clicks, 1);
    EXPECT_EQ(scene->pad->presses, 0);
}

// A table and a collection whose cells hold a wide button: a press in its enlarged area is the
// button's, not the row's or the item's.
class Rows : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    QPointer<TableView> table;
    std::vector<IndexPath> selected;
    std::vector<QPointer<WideButton>> buttons;
    void viewDidLoad() override
    {
        table = new TableView(TableView::Style::Plain, view());
        table->setGeometry(view()->rect());
        // In its content view the button covers y 30 to 50 and its margin y 20 to 60. A tap at 15
        // is still in the 80-point row but no longer the button's.
        table->setRowHeight(80);
        table->registerCellClass(QStringLiteral("row"), [] { return new TableViewCell; });
        table->setDataSource(this);
        table->setTableDelegate(this);
        table->reloadData();
    }
    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRowAtIndexPath(TableView *t, const IndexPath &p) override
    {
        TableViewCell *cell = t->dequeueReusableCell(QStringLiteral("row"), p);
        // A reused cell comes back with its button; without this check it would gain another on
        // each reuse.
        if (!cell->contentView()->findChild<WideButton *>()) {
            auto *button = new WideButton(cell->contentView());
            button->setGeometry(100, 30, 60, 20);
            button->show();
            buttons.emplace_back(button);
        }
        return cell;
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &p) override { selected.push_back(p); }
};

class Tiles : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    std::shared_ptr<FlowLayout> layout = std::make_shared<FlowLayout>();
    QPointer<CollectionView> collection;
    std::vector<IndexPath> selected;
    void viewDidLoad() override
    {
        layout->setItemSize(QSize(150, 150));
        collection = new CollectionView(layout, view());
        collection->setGeometry(view()->rect());
        collection->registerCellClass(QStringLiteral("tile"), [] { return new CollectionViewCell; });
        collection->setDataSource(this);
        collection->setCollectionDelegate(this);
        collection->reloadData();
    }
    int numberOfItemsInSection(CollectionView *, int) override { return 2; }
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *c, const IndexPath &p) override
    {
        CollectionViewCell *cell = c->dequeueReusableCell(QStringLiteral("tile"), p);
        if (!cell->contentView()->findChild<WideButton *>()) {
            auto *button = new WideButton(cell->contentView());
            // The margin spans x 30 to 110, so the test's taps at x 35 and x 25 fall on either
            // side of its left edge, both within the tile.
            button->setGeometry(40, 60, 60, 20);
            button->show();
        }
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView *, const IndexPath &p) override { selected.push_back(p); }
};

TEST(HitTest, TableAndCollection_APressInTheEnlargedAreaIsTheButtonsNotTheRows)
{
    test::Harness harness;
    auto rows = std::make_shared<Rows>();
    harness.setRootViewController(rows);
    harness.flush();
    WideButton *button = rows->table->cellForRowAtIndexPath(IndexPath(0, 0))->contentView()->findChild<WideButton *>();
    ASSERT_TRUE(button);
    QWidget *top = Screen::main().widget();
    ASSERT_TRUE(harness.tapAt(button->mapTo(top, QPoint(30, -5))));
    EXPECT_EQ(button->clicks, 1);
    EXPECT_TRUE(rows->selected.empty());
    // Still in the row but past the margin: this tap shows that selection works, so the empty list
    // before it means something.
    ASSERT_TRUE(harness.tapAt(button->mapTo(top, QPoint(30, -15))));
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(rows->selected, std::vector<IndexPath>{IndexPath(0, 0)});

    auto tiles = std::make_shared<Tiles>();
    harness.setRootViewController(tiles);
    harness.flush();
    WideButton *tileButton = tiles->collection->cellForItemAtIndexPath(IndexPath(0, 0))->contentView()->findChild<WideButton *>();
    ASSERT_TRUE(tileButton);
    ASSERT_TRUE(harness.tapAt(tileButton->mapTo(top, QPoint(-5, 10))));
    EXPECT_EQ(tileButton->clicks, 1);
    EXPECT_TRUE(tiles->selected.empty());
    ASSERT_TRUE(harness.tapAt(tileButton->mapTo(top, QPoint(-15, 10))));
    EXPECT_EQ(tileButton->clicks, 1);
    EXPECT_EQ(tiles->selected, std::vector<IndexPath>{IndexPath(0, 0)});
}

} // namespace hit_test
