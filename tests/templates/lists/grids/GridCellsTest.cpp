// The grid's data cell: its one-pixel separators at the device scale, the frozen column's right
// separator, the styling by cell type and drawing each model once.

#include "tests/templates/TemplatesTestSupport.h"

#include "templates/base/CellViewModel.h"
#include "templates/lists/grids/OLGridCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace templatestest;

namespace {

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

class GridCellSeparators : public SampleDataItemTest, public ::testing::WithParamInterface<ScaleCase>
{
protected:
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }
};

TEST_P(GridCellSeparators, OnePixelThickInsideTheCell_TheRightOneOnlyForAFrozenColumn)
{
    kit::DeviceProfile profile = kit::DeviceProfile::tablet();
    profile.scale = GetParam().scale;
    kit::test::Harness harness(profile);
    const double pixel = 1.0 / GetParam().scale;
    const QColor separator = SkinManager::defaultManager().colors().cellSeparatorColor();

    auto cell = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    cell->resize(120, 56);
    EXPECT_EQ(cell->bottomBorder(), QRectF(0, 56 - pixel, 120, pixel));
    EXPECT_EQ(cell->rightBorder(), QRectF(120 - pixel, 0, pixel, 56));
    EXPECT_TRUE(QRectF(cell->rect()).contains(cell->bottomBorder())) << "inside the cell";
    EXPECT_TRUE(QRectF(cell->rect()).contains(cell->rightBorder()));
    EXPECT_EQ(cell->separatorColour(), separator);

    // A new cell told it is not frozen draws no right separator.
    cell->setFrozen(false);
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
    const double ratio = cell->devicePixelRatioF();
    QImage grab(QSize(200, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
    grab.setDevicePixelRatio(ratio);
    grab.fill(Qt::white);
    cell->render(&grab, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const int last = grab.height() - 1;
    const int x = grab.width() / 2;
    EXPECT_EQ(QColor(grab.pixel(x, last)), separator) << "the bottom pixel row is the line";
    EXPECT_NE(QColor(grab.pixel(x, last - 1)), separator) << "one pixel thick";
    EXPECT_EQ(QColor(grab.pixel(grab.width() - 1, 10)), separator) << "the frozen column's right line";
    EXPECT_NE(QColor(grab.pixel(grab.width() - 2, 10)), separator);
}

INSTANTIATE_TEST_SUITE_P(Scales, GridCellSeparators,
                         ::testing::Values(ScaleCase{"One", 1.0}, ScaleCase{"Two", 2.0}, ScaleCase{"Three", 3.0}),
                         [](const auto &info) { return std::string(info.param.name); });

class GridCellDrawing : public SampleDataItemTest
{
protected:
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }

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
        SampleDataItemTest::SetUp();
        gridColumn(QStringLiteral("G1"), QStringLiteral("N1"), QStringLiteral("Text"), 1, QStringLiteral("Name"));
        shown = row(1, {{QStringLiteral("N1"), QStringLiteral("Bearing")}});
    }

    Ref<ZLDIRow> shown;
};

TEST_F(GridCellDrawing, TheSameModelDrawsOnce_AnotherEqualModelDrawsAgain_TypeOneDrawsTwoLayers)
{
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto cell = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    EXPECT_EQ(cell->cellType(), OLGridCell::SimpleGridType);
    const CellViewModelRef first = model();
    cell->drawCell(first);
    cell->setCellModel(first);
    EXPECT_EQ(cell->rebuildCount(), 1) << "the very model drawn last draws nothing";
    cell->drawCell(model());
    EXPECT_EQ(cell->rebuildCount(), 2) << "an equal but different model is drawn again";

    cell->setCellType(OLGridCell::GridType);
    EXPECT_EQ(cell->cellType(), OLGridCell::GridType);
    cell->drawCell(model());
    EXPECT_EQ(cell->rebuildCount(), 3);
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

    auto fresh = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    fresh->drawCell(model());
    auto reused = std::make_unique<OLGridCell>(QStringLiteral("Cell0"));
    reused->drawCell(icon);
    ASSERT_TRUE(reused->itemView()->primaryTextLabel()->textAlignment() & Qt::AlignHCenter) << "the icon is centred";
    reused->drawCell(model());

    const kit::Label *expected = fresh->itemView()->primaryTextLabel();
    const kit::Label *label = reused->itemView()->primaryTextLabel();
    EXPECT_EQ(label->text(), QStringLiteral("Bearing"));
    EXPECT_EQ(label->textAlignment(), expected->textAlignment());
    EXPECT_EQ(label->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(label->font(), expected->font());
    EXPECT_EQ(label->textColor(), expected->textColor());
}

} // namespace
