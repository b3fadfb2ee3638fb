// The shape views (polygon outline, shaped glyph label, corner triangle) and the small labels,
// image views and cells built on them.

#include "ui/CellAppearanceModel.h"
#include "ui/InsetsLabel.h"
#include "ui/NumberTableViewCell.h"
#include "ui/RoundImageCollectionViewCell.h"
#include "ui/TriangleView.h"
#include "ui/UiRegistration.h"
#include "ui/ZLCellSelectionView.h"
#include "ui/ZLRoundImageView.h"
#include "ui/ZLShapeLabel.h"
#include "ui/ZLShapeView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Gives the tests a phone window and a stepped clock, so a stroke animation stands still between
// calls to harness.advance.
class ShapeViewsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerUiInterfaceFiles(); }
    void SetUp() override { harness.setRootViewController(root); }
    // Hands the widget to the root view, sizes it and then shows it, so it has its final size when
    // first shown. The same pointer comes back with its type kept, for use in one expression. The
    // parent deletes the widget later.
    template <class T>
    T *place(T *widget, const QRect &frame)
    {
        widget->setParent(root->view());
        widget->setGeometry(frame);
        widget->show();
        return widget;
    }

    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> root = std::make_shared<ViewController>();
};

// Every call allocates a new list. Two calls with equal points therefore give different pointers,
// which is what the redraw test relies on.
ZLShapeView::Corners corners(std::initializer_list<QPointF> points)
{
    return std::make_shared<const QList<QPointF>>(points);
}

} // namespace

TEST_F(ShapeViewsTest, ShapeView_TheSameListTwiceDrawsOnceAnotherListWithTheSamePointsDrawsAgain)
{
    auto *shape = place(new ZLShapeView, QRect(0, 0, 100, 100));
    // Type 1 plays the stroke. It is set before the corners, since setting them is what starts the
    // drawing.
    shape->setAnimationType(1);
    const ZLShapeView::Corners triangle = corners({{10, 10}, {90, 10}, {50, 80}});
    shape->setCorners(triangle);
    // A quarter of a second brings the stroke to about half, so the whole takes about 0.5 s.
    harness.advance(0.25);
    const double halfway = shape->outline()->presentedStrokeEnd();
    EXPECT_NEAR(halfway, 0.5, 0.05);
    // The same list: nothing restarts.
    shape->setCorners(triangle);
    // The clock has not moved since the first reading, so the value must be exactly equal; a
    // restart would have put it back near 0.
    EXPECT_DOUBLE_EQ(shape->outline()->presentedStrokeEnd(), halfway);
    // Another list with the same points: drawn again from the first corner.
    shape->setCorners(corners({{10, 10}, {90, 10}, {50, 80}}));
    EXPECT_NEAR(shape->outline()->presentedStrokeEnd(), 0.0, 1e-9);
    // 0.6 s is longer than the stroke, and the finished animation must also have removed itself
    // from the outline.
    harness.advance(0.6);
    EXPECT_TRUE(animationKeys(shape->outline()).isEmpty());

    // Closed by a line back to the first corner.
    const QPainterPath path = shape->outline()->path();
    // Three corners make four elements: a move to the first, lines to the second and third, and
    // the closing line.
    ASSERT_EQ(path.elementCount(), 4);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(10, 10));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(10, 10));
    EXPECT_TRUE(path.elementAt(3).isLineTo());
}

TEST_F(ShapeViewsTest, ShapeView_NoCornersGiveThePathOfThePointZeroAndTypeZeroPlaysNoStroke)
{
    // The animation type is left at its default here, and the absence of animation keys below
    // shows that this default plays nothing.
    auto *shape = place(new ZLShapeView, QRect(0, 0, 100, 100));
    shape->setCorners(corners({}));
    const QPainterPath path = shape->outline()->path();
    ASSERT_GE(path.elementCount(), 1);
    // The number of elements is left open; what counts is that none lies away from the origin.
    for (int i = 0; i < path.elementCount(); ++i)
        EXPECT_EQ(QPointF(path.elementAt(i)), QPointF(0, 0));
    EXPECT_TRUE(path.boundingRect().isEmpty());
    EXPECT_TRUE(animationKeys(shape->outline()).isEmpty());
    // A null list is allowed as well as an empty one, and it is handed back as null.
    shape->setCorners(nullptr);
    EXPECT_FALSE(shape->corners());
}

TEST_F(ShapeViewsTest, ShapeLabel_RadiusFollowsShapeAndSizeAtTheNextLayoutOnlyZeroAndOneAreShapes)
{
    struct Case
    {
        QSize size;
        double circle;
        double rounded;
    } cases[] = {{{40, 40}, 20, 4}, {{60, 30}, 15, 3}};
    // The circle radius is half the shorter side and the rounded one a tenth of it: 60 by 30 gives
    // 15 and 3, not 30 and 6.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.width());
        auto *label = place(new ZLShapeLabel(QRect(QPoint(0, 0), c.size)), QRect(QPoint(10, 10), c.size));
        EXPECT_EQ(label->shape(), ZLShapeLabel::Shape::circle);
        EXPECT_DOUBLE_EQ(label->cornerRadius(), c.circle);
        label->setShape(1);
        // The call itself asks for no layout.
        EXPECT_DOUBLE_EQ(label->cornerRadius(), c.circle);
        // Layout is run by hand because setShape changes the stored shape without requesting one;
        // until then the old radius stays.
        label->layoutSubviews();
        EXPECT_DOUBLE_EQ(label->cornerRadius(), c.rounded);
        // The label is a rounded rectangle at this point, so falling back to the circle would be
        // noticed. Values below and above the range are both ignored.
        for (int ignored : {5, -1, 2}) {
            label->setShape(ignored);
            EXPECT_EQ(label->shape(), ZLShapeLabel::Shape::roundedRect);
        }
        // The gradient is in the label's own coordinates, so it starts at 0, 0 although the label
        // sits at 10, 10.
        EXPECT_EQ(label->gradientFrame(), QRectF(QPointF(0, 0), QSizeF(c.size)));
        EXPECT_EQ(label->numberOfLines(), 1);
        // Removes the label from the root view before the next size is tried; Qt detaches a
        // deleted child from its parent.
        delete label;
    }
}

TEST_F(ShapeViewsTest, Triangle_ColouredThroughTheBackgroundCoversTheLowerRightHalf)
{
    auto *triangle = place(new TriangleView, QRect(0, 0, 8, 8));
    // The background setter is redirected to the triangle's fill. The real background has to stay
    // clear, or the whole square would be coloured.
    triangle->setBackgroundColor(Qt::red);
    EXPECT_EQ(triangle->color(), QColor(Qt::red));
    EXPECT_EQ(view::backgroundColor(triangle).alpha(), 0);
    const QPainterPath path = triangle->trianglePath();
    ASSERT_GE(path.elementCount(), 3);
    // The corners run lower left, upper right, lower right, which leaves the upper-left half open.
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 8));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(8, 0));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(8, 8));

    // Drawn: the lower-right corner is red, the upper-left clear.
    triangle->resize(40, 40);
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // The flags leave out DrawWindowBackground, so a red pixel can come just from what the view
    // itself paints.
    triangle->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // The diagonal of the 40 by 40 square is where x + y = 40. The point 36, 36 sums to 72 and
    // lies inside the triangle; 4, 4 sums to 8 and lies outside.
    EXPECT_EQ(picture.pixelColor(36, 36), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(4, 4).alpha(), 0);
    triangle->setBackgroundColor(Qt::transparent);
    // Rendering paints over what is there, so the old red has to be wiped before the transparent
    // colour can be judged.
    picture.fill(Qt::transparent);
    triangle->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(picture.pixelColor(36, 36).alpha(), 0);
}

TEST_F(ShapeViewsTest, InsetsLabel_DrawnIn100By30PadsByHalfItsHeightAndGrowsItsIntrinsicWidth)
{
    InsetsLabel label(QStringLiteral("Pending"));
    // Measured before drawing, because drawing changes the insets and with them the intrinsic
    // size.
    const QSize before = label.intrinsicContentSize();
    EXPECT_EQ(label.edgeInsets(), QMarginsF());
    QImage picture(100, 30, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    // Drawing has a lasting effect: half the height of 30 becomes an inset of 15 on each side,
    // which leaves 100 - 30 = 70 for the text. The label keeps these insets, so its intrinsic
    // width then grows by 30.
    const QRectF drawn = label.drawTextInRect(painter, QRectF(0, 0, 100, 30));
    EXPECT_EQ(drawn, QRectF(15, 0, 70, 30));
    EXPECT_EQ(label.edgeInsets(), QMarginsF(15, 0, 15, 0));
    EXPECT_EQ(label.intrinsicContentSize().width(), before.width() + 30);
    EXPECT_EQ(label.intrinsicContentSize().height(), before.height());
}

TEST_F(ShapeViewsTest, RoundImageView_RadiusIsHalfTheShorterSide)
{
    auto *image = place(new ZLRoundImageView, QRect(0, 0, 40, 60));
    // The view is made in code, not loaded from an interface file, so the test makes this call
    // itself.
    image->awakeFromNib();
    EXPECT_TRUE(image->masksToBounds());
    // Half of 40, the shorter side; half of 60 would be 30.
    EXPECT_DOUBLE_EQ(image->cornerRadius(), 20);
}

TEST_F(ShapeViewsTest, RoundCell_GlyphReadsAsStrtolBaseSixteenKeepingTheLowSixteenBits)
{
    struct Case
    {
        const char *text;
        char16_t code;
    } cases[] = {
        {"f0c9", 0xF0C9}, {"1f0c9", 0xF0C9}, {"zz", 0}, {"  0xE900", 0xE900}, {"e9zz", 0xE9}, {"", 0}, {"ffffffffffffffffffff", 0xFFFF},
    };
    // Reading skips leading spaces and a 0x prefix and stops at the first character that is not a
    // hex digit, so "e9zz" gives 0xE9 and "zz" gives 0. "1f0c9" is 0x1F0C9, whose low sixteen bits
    // are 0xF0C9. Twenty f's overflow; strtol then returns the largest long, whose low bits are
    // 0xFFFF.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString glyph = RoundImageCollectionViewCell::glyphForValue(QString::fromLatin1(c.text));
        // Text without digits still gives one character, the one with code 0, and not an empty
        // string.
        ASSERT_EQ(glyph.size(), 1);
        EXPECT_EQ(glyph.at(0).unicode(), c.code);
    }
}

TEST_F(ShapeViewsTest, RoundCell_AppearanceStylesTheTileNoModelKeepsThePreviousOne)
{
    auto *cell = place(Nib::loadFirst<RoundImageCollectionViewCell>(RoundImageCollectionViewCell::NibName), QRect(0, 0, 110, 150));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->shapeLabel());
    EXPECT_EQ(cell->textLabel()->font(), SkinManager::defaultManager().fonts().reportName());
    CellAppearanceModel model;
    model.fontName = QStringLiteral("ZLSymbols_New");
    model.fontValue = QStringLiteral("f0c9");
    model.backgroundColor = Qt::darkCyan;
    model.fontColor = Qt::white;
    model.textColor = Qt::darkGray;
    model.shapeValue = 1;
    cell->setAppearanceModel(&model);
    // Setting the model stores the shape; the label works out its radius at a layout, which is run
    // here by hand.
    cell->shapeLabel()->layoutSubviews();
    EXPECT_EQ(cell->shapeLabel()->text(), QString(QChar(0xF0C9)));
    EXPECT_EQ(kit::fontSize(cell->shapeLabel()->font()), 32);
    EXPECT_EQ(cell->shapeLabel()->font().family(), "ZLSymbols_New");
    EXPECT_EQ(cell->shapeLabel()->textColor(), QColor(Qt::white));
    EXPECT_EQ(cell->shapeLabel()->backgroundColor(), QColor(Qt::darkCyan));
    EXPECT_EQ(cell->textLabel()->textColor(), QColor(Qt::darkGray));
    EXPECT_EQ(cell->shapeLabel()->shape(), ZLShapeLabel::Shape::roundedRect);

    // A shape of -1 leaves the shape; no model leaves everything.
    CellAppearanceModel second = model;
    // -1 stands for "no shape given": the label keeps the rounded rectangle from the first model.
    second.shapeValue = -1;
    // The changed glyph proves that the second model was applied, so the unchanged shape below is
    // not merely a model that was ignored.
    second.fontValue = QStringLiteral("zz");
    cell->setAppearanceModel(&second);
    EXPECT_EQ(cell->shapeLabel()->shape(), ZLShapeLabel::Shape::roundedRect);
    EXPECT_EQ(cell->shapeLabel()->text(), QString(QChar(0)));
    cell->setAppearanceModel(nullptr);
    ASSERT_TRUE(cell->appearanceModel());
    // The value -1 identifies the kept model as the second one, since the first had 1.
    EXPECT_EQ(cell->appearanceModel()->shapeValue, -1);
    second.shapeValue = 0;
    // The same object is passed again with a changed field. The cell has to apply it anew and not
    // skip it as already known.
    cell->setAppearanceModel(&second);
    EXPECT_EQ(cell->shapeLabel()->shape(), ZLShapeLabel::Shape::circle);

    cell->textLabel()->setText(QStringLiteral("Orders"));
    cell->prepareForReuse();
    EXPECT_EQ(cell->textLabel()->text(), "");

    cell->highlight();
    // The overlay is taken after highlight and held, so that the last check can tell whether the
    // cell uses it again.
    QWidget *overlay = cell->highlightView();
    EXPECT_EQ(overlay->parentWidget(), cell->shapeLabel());
    EXPECT_EQ(overlay->geometry(), cell->shapeLabel()->rect());
    // isVisibleTo asks about visibility relative to the label, so the state of the windows above
    // plays no part.
    EXPECT_TRUE(overlay->isVisibleTo(cell->shapeLabel()));
    cell->unHighlight();
    // Ending the highlight takes the overlay out of the label. The cell keeps it, and the next
    // highlight puts the same view back.
    EXPECT_NE(overlay->parentWidget(), cell->shapeLabel());
    cell->highlight();
    EXPECT_EQ(cell->highlightView(), overlay);
}

TEST_F(ShapeViewsTest, SelectionView_OnATwoTimesScreenHairlinesAreHalfAPointAndTheBarFourWide)
{
    // The expected hairlines of 0.5 are one pixel at this scale, so another scale would make the
    // numbers below meaningless.
    ASSERT_DOUBLE_EQ(Screen::main().scale(), 2.0);
    auto *selection = place(new ZLCellSelectionView(15), QRect(0, 0, 320, 44));
    // The inset of 15 moves the start and shortens the line: 320 - 15 = 305.
    EXPECT_EQ(selection->topBorder(), QRectF(15, 0, 305, 0.5));
    // The bottom line starts one whole point above the edge, 44 - 1 = 43, although it is half a
    // point thick.
    EXPECT_EQ(selection->bottomBorder(), QRectF(15, 43, 305, 0.5));
    // The bar ignores the separator inset: it starts at x 0 and spans the full height.
    EXPECT_EQ(selection->barSquare(), QRectF(0, 0, 4, 44));
    EXPECT_EQ(selection->separatorColor(), SkinManager::defaultManager().colors().cellSeparatorColor());
    EXPECT_EQ(selection->barColor(), SkinManager::defaultManager().colors().cellSelectedColor());
    // It follows the cell's size.
    selection->resize(200, 60);
    // After the resize the width is 200 - 15 = 185 and y is 60 - 1 = 59, without a layout call
    // from the test.
    EXPECT_EQ(selection->bottomBorder(), QRectF(15, 59, 185, 0.5));
    EXPECT_EQ(selection->barSquare(), QRectF(0, 0, 4, 60));
    // A new inset waits for the next layout.
    selection->setSeparatorInset(20);
    EXPECT_EQ(selection->topBorder(), QRectF(15, 0, 185, 0.5));
    // With the inset at 20 the line starts at 20 and is 200 - 20 = 180 wide.
    selection->layoutSublayers();
    EXPECT_EQ(selection->topBorder(), QRectF(20, 0, 180, 0.5));
}

TEST_F(ShapeViewsTest, NumberCell_LabelsTakeTheSkinFontsAndColoursAndStartEmpty)
{
    auto *cell = Nib::loadFirst<NumberTableViewCell>(NumberTableViewCell::NibName);
    ASSERT_TRUE(cell);
    // This cell gets no parent, so nothing else would delete it.
    std::unique_ptr<NumberTableViewCell> owned(cell);
    const SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(cell->reuseIdentifier(), "numberCell");
    EXPECT_EQ(cell->mainLabel()->font(), skin.fonts().cellSmall());
    EXPECT_EQ(cell->secondaryLabel()->font(), skin.fonts().cellMedium());
    EXPECT_EQ(cell->numberLabel()->palette().color(QPalette::WindowText), skin.colors().containerBackgroundColor());
    EXPECT_EQ(cell->mainLabel()->palette().color(QPalette::WindowText), skin.colors().cellTitleColor());
    EXPECT_EQ(cell->secondaryLabel()->palette().color(QPalette::WindowText), skin.colors().cellSubTitleColor());
    for (kit::Label *label : {cell->numberLabel(), cell->mainLabel(), cell->secondaryLabel()})
        EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(cell->selectionStyle(), TableViewCell::SelectionStyle::None);
    EXPECT_EQ(view::backgroundColor(cell), skin.colors().cellBackgroundColor());
}

// Each label is at least one line of its font high and lies inside the row, at the performance
// log's row height, taller rows, and with or without the disclosure indicator, also after the
// cell was laid out at another height before (reuse).
TEST_F(ShapeViewsTest, NumberCell_ShowsBothLinesWholeAtAnyRowHeight)
{
    auto *cell = Nib::loadFirst<NumberTableViewCell>(NumberTableViewCell::NibName);
    ASSERT_TRUE(cell);
    std::unique_ptr<NumberTableViewCell> owned(cell);
    cell->numberLabel()->setText(QStringLiteral("100"));
    cell->mainLabel()->setText(QStringLiteral("GET REPORT"));
    cell->secondaryLabel()->setText(QStringLiteral("25.050 Sec"));
    struct Case
    {
        int width;
        int height;
        TableViewCell::AccessoryType accessory;
    };
    const Case cases[] = {
        {768, 44, TableViewCell::AccessoryType::DisclosureIndicator},
        {375, 44, TableViewCell::AccessoryType::DisclosureIndicator},
        {320, 56, TableViewCell::AccessoryType::None},
        {375, 72, TableViewCell::AccessoryType::DisclosureIndicator},
        {768, 44, TableViewCell::AccessoryType::None},
    };
    // One cell goes through all the cases in order, so each layout starts from the one before. The
    // last case returns from 72 to 44, which would reveal sizes kept from the taller row.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Set before the geometry, because an indicator can take width from the content view that
        // the labels must fit into.
        cell->setAccessoryType(c.accessory);
        cell->setGeometry(0, 0, c.width, c.height);
        cell->show();
        // Lets posted layout requests run before any frame is read.
        QCoreApplication::processEvents();
        const QRect content = cell->contentView()->geometry();
        // Fatal on a mismatch, because the label limits below are worked out from this height.
        ASSERT_EQ(content.height(), c.height);
        for (kit::Label *label : {cell->numberLabel(), cell->mainLabel(), cell->secondaryLabel()}) {
            SCOPED_TRACE(label->text().toStdString());
            const QRect frame = label->geometry();
            EXPECT_GE(frame.height(), label->fontMetrics().height());
            EXPECT_GE(frame.top(), 0);
            // QRect::bottom() and right() name the last pixel inside, so the limit is the size
            // less one.
            EXPECT_LE(frame.bottom(), content.height() - 1);
            EXPECT_LE(frame.right(), content.width() - 1);
            // The frame must hold the whole text on one line, or it would be cut off.
            EXPECT_GE(frame.width(), label->fontMetrics().horizontalAdvance(label->text()));
        }
        EXPECT_LE(cell->mainLabel()->geometry().bottom(), cell->secondaryLabel()->geometry().top() - 1) << "no overlap";
        // The two lines sit in the middle of the row.
        const int above = cell->mainLabel()->geometry().top();
        const int below = content.height() - 1 - cell->secondaryLabel()->geometry().bottom();
        // An odd number of spare pixels cannot be split evenly, so the gaps above and below may
        // differ by one.
        EXPECT_LE(std::abs(above - below), 1);
    }
}
