// Both tables that own value rows give the font-icon, icon, image, map and spark-chart columns
// their own rows and heights, place them in the card, and hand a tapped map row's popover anchor
// on.

#include "ListScreenTestSupport.h"
#include "RowCellsTestSupport.h"

#include "templates/lists/ZLTemplateItemsTableView.h"
#include "templates/lists/ZLTemplatesFontIconTableViewCell.h"
#include "templates/lists/ZLTemplatesIconTableViewCell.h"
#include "templates/lists/ZLTemplatesImageTableViewCell.h"
#include "templates/lists/ZLTemplatesMapTableViewCell.h"
#include "templates/lists/ZLTemplatesSparkChartTableViewCell.h"

#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace templatestest {
namespace {

// Pairs a reuse identifier with a test for the row class it must yield. The tests loop over these
// pairs, so a new picture kind is covered by the dequeue tests once it is listed in kKinds.
struct KindCase
{
    const char *identifier;
    std::function<bool(kit::TableViewCell *)> isRow;
};

// A pointer cast gives null both for a row of another class and for a null cell, so the answer is
// false in either case and never a crash.
template <class Row>
bool isA(kit::TableViewCell *cell)
{
    return dynamic_cast<Row *>(cell) != nullptr;
}

// Storing the checks as std::function lets one array hold five different instantiations of isA.
// The order carries no meaning: the tests either walk the whole array or look an entry up by its
// identifier.
const KindCase kKinds[] = {
    {"fontCell", isA<ZLTemplatesFontIconTableViewCell>}, {"iconCell", isA<ZLTemplatesIconTableViewCell>},
    {"imageCell", isA<ZLTemplatesImageTableViewCell>},   {"mapCell", isA<ZLTemplatesMapTableViewCell>},
    {"sparkCell", isA<ZLTemplatesSparkChartTableViewCell>},
};

// Keeps only the latest selection the table reports. Before the first one, origin is null and rect
// is empty, which is how a test can tell that a callback came with real values.
class Selections : public ZLTemplateItemsTableViewDelegate
{
public:
    void templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *, const CellViewModelRef &model, QWidget *origin,
                                              const QRect &rect) override
    {
        selected = model;
        // The parameters share their names with the fields, so this-> is needed to reach the
        // fields.
        this->origin = origin;
        this->rect = rect;
    }
    void templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *, const CellViewModelRef &) override {}
    void templatesTableViewDidTap(ZLTemplateItemsTableView *, const CellViewModelRef &, KOVPanItemType, QWidget *, const QRect &) override {}
    void templatesTableViewDidClickHeder(ZLTemplateItemsTableView *) override {}
    CellViewModelRef selected;
    QWidget *origin = nullptr;
    QRect rect;
};

class PictureRowsItemsTable : public RowCellsTest
{
protected:
    kit::test::Harness harness{kit::DeviceProfile::phone()};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    ZLTemplateItemsTableView *table = nullptr;
    Selections owner;

    void SetUp() override
    {
        RowCellsTest::SetUp();
        harness.setRootViewController(root);
        table = new ZLTemplateItemsTableView(root->view());
        table->setGeometry(root->view()->rect());
        table->setModelDelegate(&owner);
        table->show();
    }
};

TEST_F(PictureRowsItemsTable, EachKindDequeuesItsOwnRow)
{
    for (const KindCase &kind : kKinds) {
        // The row is asked for directly, with no rows set on the table, so this checks the
        // registration alone. The test deletes each row it gets.
        kit::TableViewCell *cell = table->dequeueReusableCell(QLatin1String(kind.identifier));
        EXPECT_TRUE(cell && kind.isRow(cell)) << kind.identifier;
        delete cell;
    }
}

TEST_F(PictureRowsItemsTable, ADetailTableShowsTheRowsAtTheirHeightsInTheCard)
{
    // This column has an empty value and is marked by its flag, so the map row has to be chosen by
    // showMap and not by any text.
    ColumnSpec map{QStringLiteral("Address"), QStringLiteral("")};
    map.showMap = true;
    table->setIsDetailed(true);
    // The order of the columns fixes the row numbers used below: 0 font icon, 1 icon, 2 image, 3
    // map, 4 spark chart.
    table->setRowsModels({rowModel({{QStringLiteral("FontIcon"), QStringLiteral("e926")},
                                    {QStringLiteral("KPI"), QStringLiteral("3")},
                                    {QStringLiteral("Image"), QStringLiteral("m"), {}, QStringLiteral("Avatar")},
                                    map,
                                    {QStringLiteral("SparkChart"), QStringLiteral("")}})});
    harness.flush();
    // Both arrays are indexed by row and must follow the column order above; row 2, for example,
    // expects an imageCell 142 high.
    const int heights[] = {70, 70, 142, 224, 86};
    const char *identifiers[] = {"fontCell", "iconCell", "imageCell", "mapCell", "sparkCell"};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(identifiers[row]);
        kit::TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), QLatin1String(identifiers[row]));
        // The result is dereferenced without a check against the end, so every identifier in the
        // array above must also be in kKinds.
        const KindCase &kind = *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindCase &k) {
            return QLatin1String(k.identifier) == QLatin1String(identifiers[row]);
        });
        EXPECT_TRUE(kind.isRow(cell));
        EXPECT_EQ(table->rectForRowAtIndexPath({0, row}).height(), heights[row]);
        auto *base = dynamic_cast<ZLTemplatesBaseTableViewCell *>(cell);
        ASSERT_TRUE(base);
        // A row stops being initial once it has taken a model, so this shows that the table filled
        // the row as well as creating it.
        EXPECT_FALSE(base->isInitial());
        EXPECT_EQ(base->needSeparator(), row != 4) << "the last row of the card has no separator";
    }
    auto *mapRow = dynamic_cast<ZLTemplatesMapTableViewCell *>(table->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(mapRow);
    // The selection handler is called directly instead of through a tap, so the result doesn't
    // depend on where the row lies on the screen.
    table->didSelectRowAtIndexPath(table, {0, 3});
    EXPECT_EQ(owner.origin, mapRow);
    EXPECT_EQ(owner.rect, mapRow->popUpSourceRect());
    // Without this check, two empty rectangles would compare equal above and the test would pass
    // with no usable anchor.
    EXPECT_FALSE(owner.rect.isEmpty());
}

class PictureRowsListScreen : public ListScreenTest
{
};

TEST_F(PictureRowsListScreen, TheListScreenRegistersTheSameRows)
{
    column(QStringLiteral("C1"), 1, true);
    row(1, {{QStringLiteral("C1"), QStringLiteral("Northwind")}});
    show(kit::DeviceProfile::phone());
    ASSERT_TRUE(list && list->listTableView());
    // One column and one row can't call for five kinds of row, so the list table has to register
    // them whatever it currently shows.
    for (const KindCase &kind : kKinds) {
        kit::TableViewCell *cell = list->listTableView()->dequeueReusableCell(QLatin1String(kind.identifier));
        EXPECT_TRUE(cell && kind.isRow(cell)) << kind.identifier;
        delete cell;
    }
    // The identifier is worked out from the column alone, without a cell or a screen. The
    // reference keeps the column alive while its raw pointer is in use.
    Ref<ZLGridColumn> sparkColumn = gridColumn(QStringLiteral("GS"), QStringLiteral("S"), QStringLiteral("SparkChart"), 2);
    EXPECT_EQ(ZLListViewController::reuseIdentifierForColumn(sparkColumn.get()), QStringLiteral("sparkCell"));
}

} // namespace
} // namespace templatestest
