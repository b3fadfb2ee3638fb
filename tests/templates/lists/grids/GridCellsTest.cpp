// The grid's data cell: its one-pixel separators at the device scale, the frozen column's right
// separator, the styling by cell type and drawing each model once.

#include "tests/templates/TemplatesTestSupport.h"

#include "templates/base/CellViewModel.h"
#include "templates/lists/grids/OLGridCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace templatestest;

namespace {

// One device scale to run the separator test at, with the name its test line carries. Both fields
// are filled where the suite is instantiated, at the end of that test.
struct ScaleCase
{
    const char *name;
    double scale;
};

// Test lines name a case by its name.
void PrintTo(const ScaleCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Runs its test once for each ScaleCase, which the test reads through GetParam().
class GridCellSeparators : public SampleDataItemTest, public ::testing::WithParamInterface<ScaleCase>
{
protected:
    // GoogleTest calls this once before the suite's first test, so the fonts are registered before
    // a cell is built and not again for each scale.
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }
};

TEST_P(GridCellSeparators, OnePixelThickInsideTheCell_TheRightOneOnlyForAFrozenColumn)
{
    // The scale is changed on a local profile before the harness is built from it; a change made
    // afterwards would come too late for the constructor.
    kit::DeviceProfile profile = kit::DeviceProfile::tablet();
    profile.scale = GetParam().scale;
    kit::test::Harness harness(profile);
    // One device pixel in logical units: 1 at scale 1, 0.5 at scale 2, a third at scale 3. At
    // scale 2 the bottom line of the 56 high cell therefore starts at 55.5 and is 0.5 high.
    const double pixel = 1.0 / GetParam().scale;
    const QColor separator = SkinManager::defaultManager().colors().cellSeparatorColor();

    auto cell = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    cell->resize(120, 56);
    EXPECT_EQ(cell->bottomBorder(), QRectF(0, 56 - pixel, 120, pixel));
    EXPECT_EQ(cell->rightBorder(), QRectF(120 - pixel, 0, pixel, 56));
    // A line that ends exactly on the cell's edge counts as contained; one that starts at the edge
    // and reaches beyond it does not.
    EXPECT_TRUE(QRectF(cell->rect()).contains(cell->bottomBorder())) << "inside the cell";
    EXPECT_TRUE(QRectF(cell->rect()).contains(cell->rightBorder()));
    EXPECT_EQ(cell->separatorColour(), separator);

    // A new cell told it is not frozen draws no right separator.
    cell->setFrozen(false);
    // Both directions are tried, so a flag that could be set but not cleared again would show.
    EXPECT_FALSE(cell->showsRightBorder());
    cell->setFrozen(true);
    EXPECT_TRUE(cell->showsRightBorder());
    cell->setFrozen(false);
    EXPECT_FALSE(cell->showsRightBorder());

    // The lines keep their distance to the edges as the cell grows.
    cell->resize(200, 80);
    EXPECT_EQ(cell->bottomBorder(), QRectF(0, 80 - pixel, 200, pixel));
    EXPECT_EQ(cell->rightBorder(), QRectF(200 - pixel, 0, pixel, 80));

    // Painted on the window it is shown in, the line is one pixel of that window, whatever scale
    // the device has: the row of pixels above it shows the cell's ground.
    cell->setFrozen(true);
    // The ratio is read from the cell and not from the case, because the two need not agree. The
    // image is sized in device pixels: a ratio of 2 makes it 400 by 160.
    const double ratio = cell->devicePixelRatioF();
    QImage grab(QSize(200, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter map logical units to device pixels. Without it a ratio of 2 would leave the
    // cell drawn in the top left quarter, and the last row and column would hold only the fill.
    grab.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn on it.
    grab.fill(Qt::white);
    // DrawChildren is left out of the flags, so just the cell's own painting lands in the image,
    // not that of its child widgets.
    cell->render(&grab, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The samples stay clear of the corner where both lines meet: the bottom line is read at half
    // the width, the right one at row 10. At a ratio of 1 that is pixel (100, 79) against (100,
    // 78).
    const int last = grab.height() - 1;
    const int x = grab.width() / 2;
    EXPECT_EQ(QColor(grab.pixel(x, last)), separator) << "the bottom pixel row is the line";
    EXPECT_NE(QColor(grab.pixel(x, last - 1)), separator) << "one pixel thick";
    EXPECT_EQ(QColor(grab.pixel(grab.width() - 1, 10)), separator) << "the frozen column's right line";
    EXPECT_NE(QColor(grab.pixel(grab.width() - 2, 10)), separator);
}

// The last argument turns each case's name into the test's suffix, which GoogleTest requires to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Scales, GridCellSeparators,
                         ::testing::Values(ScaleCase{"One", 1.0}, ScaleCase{"Two", 2.0}, ScaleCase{"Three", 3.0}),
                         [](const auto &info) { return std::string(info.param.name); });

class GridCellDrawing : public SampleDataItemTest
{
protected:
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }

    // Builds a new model on each call over the same column, row and data cell. Two calls thus give
    // models with equal content but different identity, which is what the redraw tests rely on.
    // SetUp must have filled `shown` before.
    CellViewModelRef model()
    {
        const Ref<ZLGridColumn> column = grid->columnWithID(QStringLiteral("G1"));
        CellViewModelRef m = CellViewModel::create();
        m->setMetaDataColumn(column);
        m->setDiRow(shown);
        m->setDiCell(shown->DIcellForDIcolumnID(QStringLiteral("N1")));
        return m;
    }

    void SetUp() override
    {
        // This override replaces the base fixture's SetUp, so that one has to be called
        // explicitly, before the column and row are added.
        SampleDataItemTest::SetUp();
        gridColumn(QStringLiteral("G1"), QStringLiteral("N1"), QStringLiteral("Text"), 1, QStringLiteral("Name"));
        shown = row(1, {{QStringLiteral("N1"), QStringLiteral("Bearing")}});
    }

    // The row behind each model() result. A value changed in it reaches the models made
    // afterwards.
    Ref<ZLDIRow> shown;
};

TEST_F(GridCellDrawing, TheSameModelDrawsOnce_AnotherEqualModelDrawsAgain_TypeOneDrawsTwoLayers)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto cell = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    EXPECT_EQ(cell->cellType(), OLGridCell::SimpleGridType);
    // Kept in a variable because the next two calls must get the very same object; calling model()
    // twice would count two draws.
    const CellViewModelRef first = model();
    cell->drawCell(first);
    cell->setCellModel(first);
    EXPECT_EQ(cell->rebuildCount(), 1) << "the very model drawn last draws nothing";
    cell->drawCell(model());
    EXPECT_EQ(cell->rebuildCount(), 2) << "an equal but different model is drawn again";

    cell->setCellType(OLGridCell::GridType);
    EXPECT_EQ(cell->cellType(), OLGridCell::GridType);
    // The count is read only after the draw, so changing the type and drawing a new model together
    // add exactly one rebuild.
    cell->drawCell(model());
    EXPECT_EQ(cell->rebuildCount(), 3);
    // The model drawn next is new, so the unchanged count comes from the type and not from the
    // check for a repeated model.
    cell->setCellType(7);
    cell->drawCell(model());
    EXPECT_EQ(cell->rebuildCount(), 3) << "another type renders nothing";
}

TEST_F(GridCellDrawing, AReusedCellShowsTextAsANewOneDoesAfterAFontIcon)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    gridColumn(QStringLiteral("G2"), QStringLiteral("N2"), QStringLiteral("FontIcon"), 2, QStringLiteral("Mark"));
    const Ref<ZLDIRow> marked = row(2, {{QStringLiteral("N2"), QStringLiteral("e9ba")}});
    CellViewModelRef icon = CellViewModel::create();
    icon->setMetaDataColumn(grid->columnWithID(QStringLiteral("G2")));
    icon->setDiRow(marked);
    icon->setDiCell(marked->DIcellForDIcolumnID(QStringLiteral("N2")));

    // The reference: a cell that has never drawn an icon.
    auto fresh = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    fresh->drawCell(model());
    auto reused = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    reused->drawCell(icon);
    // Guards the premise. If the icon left no centred alignment behind, the comparison below could
    // pass without the reused cell resetting anything.
    ASSERT_TRUE(reused->itemView()->primaryTextLabel()->textAlignment() & Qt::AlignHCenter) << "the icon is centred";
    reused->drawCell(model());

    const kit::Label *expected = fresh->itemView()->primaryTextLabel();
    const kit::Label *label = reused->itemView()->primaryTextLabel();
    EXPECT_EQ(label->text(), QStringLiteral("Bearing"));
    EXPECT_EQ(label->textAlignment(), expected->textAlignment());
    // Pins the alignment itself, since two cells that are wrong in the same way would still equal
    // each other.
    EXPECT_EQ(label->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(label->font(), expected->font());
    EXPECT_EQ(label->textColor(), expected->textColor());
}

// Counts the paint events a widget gets.
struct PaintCount : QObject
{
    int paints = 0;
    // Returning false lets the event travel on, so counting does not keep the widget from
    // painting.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Draws the cell with its children into an image of device pixels: a 160 by 44 cell at ratio 2
// gives 320 by 88. The ratio is set back to 1 at the end, as shownPixels does, so both results
// have the same form.
QImage rendered(QWidget &cell, qreal ratio = 1)
{
    QImage image(cell.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    cell.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

// What the window's own pixels (its backing store) hold where `cell` is; null where they are not
// an image.
QImage shownPixels(const QWidget &cell)
{
    const QWidget *window = cell.window();
    QPaintDevice *device = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
    // The device type is checked first because the cast below is valid only for a QImage.
    if (!device || device->devType() != QInternal::Image)
        return {};
    const auto *pixels = static_cast<const QImage *>(device);
    const qreal ratio = pixels->devicePixelRatio();
    // mapTo gives logical window coordinates, hence the scaling to device pixels. The format is
    // converted because QImage's comparison treats images of different formats as unequal, and
    // rendered() uses this one.
    QImage part = pixels->copy(QRect(cell.mapTo(window, QPoint(0, 0)) * ratio, cell.size() * ratio))
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    part.setDevicePixelRatio(1);
    return part;
}

TEST_F(GridCellDrawing, APlainTextCellDrawsItsTextAsItsLabelWould_AnIconGivesTheDrawingBack)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto cell = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    auto own = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    // Makes this cell the reference whose label draws its own text; set before the first draw.
    own->itemView()->setParentPaintsPlainText(false);
    for (OLGridCell *c : {cell.get(), own.get()}) {
        c->setNormalBackgroundColor(SkinManager::defaultManager().colors().cellBackgroundColor());
        c->resize(160, 44);
        c->drawCell(model());
    }
    // Confirms that the two cells take different routes; otherwise the image comparison would test
    // one route against itself.
    ASSERT_TRUE(cell->itemView()->textPaintedByParent());
    ASSERT_FALSE(own->itemView()->textPaintedByParent());
    const QImage drawn = rendered(*cell);
    EXPECT_EQ(drawn, rendered(*own)) << "the cell draws the text where and as its label draws it";
    const QRect label = cell->itemView()->primaryTextLabel()->geometry();
    int ink = 0;
    // Counts the label's pixels that differ from one near its top right corner, which left-aligned
    // short text does not reach. QRect's right and bottom are inclusive, hence <=.
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            ink += drawn.pixel(x, y) != drawn.pixel(label.right() - 1, label.top() + 1);
    // Two blank cells would also compare equal, so a minimum of ink is asked for.
    EXPECT_GT(ink, 20) << "the text shows";

    // In a window the label and its item view get no paint of their own, and the window's own
    // pixels show a new text.
    kit::Label *text = cell->itemView()->primaryTextLabel();
    PaintCount labelPaints;
    text->installEventFilter(&labelPaints);
    // The window becomes the cell's parent while the unique_ptr still owns it. That works because
    // the harness is declared earlier and so destroyed later: the cell is deleted first and leaves
    // its parent.
    cell->setParent(&harness.window());
    cell->move(0, 0);
    // setParent hides a widget, so it must be shown again.
    cell->show();
    ASSERT_TRUE(harness.flush());
    const QImage before = shownPixels(*cell);
    ASSERT_FALSE(before.isNull());
    const qreal ratio = cell->devicePixelRatioF();
    EXPECT_EQ(before, rendered(*cell, ratio));
    shown->DIcellForDIcolumnID(QStringLiteral("N1"))->setValue(QStringLiteral("Washer 24"));
    // A new model is needed here: the cell skips the model it drew last, even if the value behind
    // it has changed.
    cell->drawCell(model());
    ASSERT_TRUE(harness.flush());
    // The count also covers the rendered() call above, made after the filter was installed.
    EXPECT_EQ(labelPaints.paints, 0);
    EXPECT_NE(shownPixels(*cell), before);
    EXPECT_EQ(shownPixels(*cell), rendered(*cell, ratio)) << "the window shows the new text";

    // A triangle on top: the item view paints again, its label with it, and gives the text back.
    cell->itemView()->showsTriangle(true);
    EXPECT_FALSE(cell->itemView()->textPaintedByParent());
    ASSERT_TRUE(harness.flush());
    EXPECT_GT(labelPaints.paints, 0);
    EXPECT_EQ(shownPixels(*cell), rendered(*cell, ratio));
    cell->itemView()->showsTriangle(false);
    EXPECT_TRUE(cell->itemView()->textPaintedByParent());
    ASSERT_TRUE(harness.flush());
    EXPECT_EQ(shownPixels(*cell), rendered(*cell, ratio)) << "the triangle is gone, the text drawn once";
}

} // namespace
