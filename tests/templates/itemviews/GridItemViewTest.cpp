/*
 * Draws grid cells for columns and rows made by the ItemViewsTest fixture and checks the resulting
 * icon, label, column type and subview frames. A cell is drawn by setting its model, optionally
 * styling the view, then rebuilding it in one or two layers; the rebuild writes the kind it chose
 * into the model's column type. Spark charts and link icons arrive later from queued work, so
 * those tests run events until the image shows or let the queue settle. Further tests cover the
 * reuse of a view, cancelled work and the icon caches shared between views.
 */
#include "ItemViewsTestSupport.h"

#include "templates/base/CellContainerConfigurator.h"
#include "templates/base/GridItemView.h"
#include "templates/base/ItemViewSupport.h"
#include "templates/base/ZLDetector.h"

#include "ui/TriangleView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace itemviewstest;

// The tint expected on action texts, link icons and element icons.
QColor selectedColor()
{
    return SkinManager::defaultManager().colors().cellSelectedColor();
}

class GridItemViewTest : public ItemViewsTest
{
protected:
    // One view serves a whole test, so repeated draws act like the reuse of a cell, and anything a
    // draw fails to reset shows up in the next check.
    GridItemView view{QRect(0, 0, 120, 44)};

    // Styles and draws the one-layer cell of `c` for `r`.
    void drawOneLayer(const Ref<ZLGridColumn> &c, const Ref<ZLDIRow> &r)
    {
        view.setCellModel(model(c, r));
        // Styling comes before the rebuild because it sets the label to the general text colour.
        // Run afterwards, it would overwrite the selected colour that an action cell gets from the
        // rebuild.
        CellContainerConfigurator::configureGridCellView(&view, QStringLiteral("SimpleGrid"), false);
        view.rebuildOneLayerViewIsOdd(false, false);
    }
    QImage icon() const { return view.primaryImageView()->image(); }
    QString label() const { return view.primaryTextLabel()->text(); }
};

// ---- One-layer rendering, per column type ----

struct OneLayerCase
{
    const char *name;
    const char *type;
    const char *value;      // nullptr: the row has no cell
    // Changes the column before the row is drawn. An empty function means that the column is used
    // as created.
    std::function<void(ItemViewsTest &, const Ref<ZLGridColumn> &)> setUp;
    const char *writtenType; // nullptr: none written
    // Called after the draw with the drawn view, so icons that depend on the view's current cell
    // are looked up in the same state.
    std::function<QImage(GridItemView &, const QString &value)> expectedIcon;
    QString expectedLabel;
    // False for the text cells that carry a navigation icon beside their label.
    bool showsPrimary = true;
    // The arrow defaults to a null image, so only a case that expects one has to name it.
    std::function<QImage(GridItemView &)> expectedArrow = [](GridItemView &) { return QImage(); };
};

// Test lines name a case by its name.
void PrintTo(const OneLayerCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

QImage none(GridItemView &, const QString &)
{
    return {};
}

// The lambda keeps the bare pointer, which is fine for the string literals passed here because
// they live as long as the program.
std::function<QImage(GridItemView &, const QString &)> element(const char *name)
{
    return [name](GridItemView &v, const QString &) { return v.imageForElement(QString::fromLatin1(name)); };
}

// The grey variant of an element icon, expected where a cell is empty or missing or a grid has no
// actions.
std::function<QImage(GridItemView &, const QString &)> disabled(const char *name)
{
    return [name](GridItemView &v, const QString &) { return v.emptyIconImageForKey(QString::fromLatin1(name)); };
}

// Takes the raw text, so words, "1,5", "-0" and "nan" go through the same conversion as the cell
// under test.
QImage kpi(GridItemView &, const QString &value)
{
    return NSStringFormats::kpiImage(value);
}

class OneLayer : public GridItemViewTest, public ::testing::WithParamInterface<OneLayerCase>
{
};

// Gives the column a navigation whose value is "TRUE". The effect depends on the cell: an empty
// text stays plain and an empty KPI gets no arrow.
void withNavigation(ItemViewsTest &t, const Ref<ZLGridColumn> &c)
{
    t.navigate(c, QStringLiteral("TRUE"));
}

// Without navigation, this action makes a text cell an "InGridAction"; with navigation, the
// navigation wins.
void withAction(ItemViewsTest &, const Ref<ZLGridColumn> &c)
{
    c->setActionID(QStringLiteral("A1"));
}

const QString kSalesforce = QStringLiteral("Salesforce");

// Rows may stop early and leave the last fields at their defaults. Some cases sit on a limit: a
// text of 20 units keeps a null type, while 21 units become "Long text". The Navigation, Action,
// Long text and Image columns draw nothing for "x" and get no type. Icon names holding a path give
// no image, although "kpi_green" alone is found.
const OneLayerCase oneLayerCases[] = {
    {"AddressWithValue", "Address", "1 Harbour Road", {}, "Address", element("Address"), ""},
    {"AddressEmpty", "Address", "", {}, "Address", disabled("Address"), ""},
    {"AddressMissing", "Address", nullptr, {}, "Address", disabled("Address"), ""},
    {"KpiNegative", "KPI", "-3", {}, "KPI", kpi, ""},
    {"KpiZero", "KPI", "0", {}, "KPI", kpi, ""},
    {"KpiWord", "KPI", "abc", {}, "KPI", kpi, ""},
    {"KpiComma", "KPI", "1,5", {}, "KPI", kpi, ""},
    {"KpiMinusZero", "KPI", "-0", {}, "KPI", kpi, ""},
    {"KpiNan", "KPI", "nan", {}, "KPI", kpi, ""},
    {"KpiEmptyNavigatesOnlyWithValue", "KPI", "", withNavigation, "KPI", none, "", true},
    {"KpiNavigation", "KPI", "4", withNavigation, "KPI", kpi, "", true,
     [](GridItemView &v) { return v.imageForElement(QStringLiteral("Navigation")); }},
    {"UrlEmpty", "URL", "", {}, "URL", disabled("URL"), ""},
    {"IconByName", "Icon", "kpi_green", {}, "Icon", [](GridItemView &, const QString &v) { return bundleIconNamed(v); }, ""},
    {"IconPathIsNotLookedUp", "Icon", "images/kpi_green", {}, "Icon", none, ""},
    {"IconParentIsNotLookedUp", "Icon", "../kpi_green", {}, "Icon", none, ""},
    {"IconEmpty", "Icon", "", {}, "Icon", none, ""},
    {"FontIcon", "FontIcon", "e9ba", {}, "FontIcon", none, ZLFormats::unicodeForValue(QStringLiteral("e9ba"))},
    {"FontIconNotHex", "FontIcon", "zz", {}, "FontIcon", none, ZLFormats::unicodeForValue(QStringLiteral("zz"))},
    {"FontIconBeyondTheBasicPlane", "FontIcon", "1F600", {}, "FontIcon", none, ZLFormats::unicodeForValue(QStringLiteral("1F600"))},
    {"FontIconEmpty", "FontIcon", "", {}, "FontIcon", none, ""},
    {"DeepLinkSalesforce", "DeepLink", "sf://x",
     [](ItemViewsTest &, const Ref<ZLGridColumn> &c) { c->setContent(QStringLiteral("Salesforce")); }, "DeepLink",
     [](GridItemView &, const QString &) { return ZLFormats::imageNamed(QStringLiteral("Salesforce")); }, ""},
    {"DeepLinkOther", "DeepLink", "app://x", [](ItemViewsTest &, const Ref<ZLGridColumn> &c) { c->setContent(QStringLiteral("Other")); },
     "DeepLink", none, ""},
    {"Email", "Email", "ana@example.com", {}, "Email", element("EmailColumn"), ""},
    {"EmailEmpty", "Email", "", {}, "Email", disabled("EmailColumn"), ""},
    {"PhoneMobile", "Phone", "+1 555 0100", [](ItemViewsTest &, const Ref<ZLGridColumn> &c) { c->setPhoneType(QStringLiteral("Mobile")); },
     "Phone", [](GridItemView &v, const QString &) { return v.cachedIconImageForKey(mobilePhoneIcon); }, ""},
    {"PhoneLandline", "Phone", "+1 555 0101", [](ItemViewsTest &, const Ref<ZLGridColumn> &c) { c->setPhoneType(QStringLiteral("Work")); },
     "Phone", [](GridItemView &v, const QString &) { return v.cachedIconImageForKey(landPhoneIcon); }, ""},
    {"OutGridActionsWithoutActions", "OutGridActions", "", {}, "OutGridActions", disabled("action_icon"), ""},
    {"OutGridActionsWithActions", "OutGridActions", "",
     [](ItemViewsTest &, const Ref<ZLGridColumn> &c) {
         // One action on the grid is enough to turn the grey action icon into the active one; the
         // cell's own value stays empty.
         Ref<ZLAction> action = ZLCoreData::mainContext()->insert<ZLAction>();
         action->setActionID(QStringLiteral("A9"));
         c->grid()->addActionsObject(action.get());
     },
     "OutGridActions", element("action_icon"), ""},
    {"NavigationColumnStaysEmpty", "Navigation", "x", {}, nullptr, none, ""},
    {"ActionColumnStaysEmpty", "Action", "x", {}, nullptr, none, ""},
    {"LongTextColumnStaysEmpty", "Long text", "x", {}, nullptr, none, ""},
    {"ImageColumnStaysEmpty", "Image", "x", {}, nullptr, none, ""},
    {"TextOfTwentyUnits", "Text", "12345678901234567890", {}, nullptr, none, "12345678901234567890"},
    {"TextOfTwentyOneUnits", "Text", "123456789012345678901", {}, "Long text", none, "123456789012345678901"},
    {"TextNavigationTrueEmpty", "Text", "", withNavigation, nullptr, none, ""},
    {"TextNavigation", "Text", "Open", withNavigation, "Navigation", element("Navigation"), "Open", false},
    {"TextNavigationAndActionNavigates", "Text", "Open",
     [](ItemViewsTest &t, const Ref<ZLGridColumn> &c) {
         // With both set, the cell becomes "Navigation" and not "InGridAction", which fixes the
         // precedence of the two.
         withNavigation(t, c);
         withAction(t, c);
     },
     "Navigation", element("Navigation"), "Open", false},
};

// The column is set up before the draw and the expected images are looked up after it, because
// both the column's settings and the view's current model can decide the icon.
TEST_P(OneLayer, WritesItsTypeAndShowsItsIcon)
{
    const OneLayerCase &c = GetParam();
    Ref<ZLGridColumn> col = column(QString::fromLatin1(c.type));
    if (c.setUp)
        c.setUp(*this, col);
    // A null value gives a row whose only cell belongs to another column, whereas "" gives a real
    // cell with empty text. "AddressMissing" and "AddressEmpty" must end in the same grey icon.
    Ref<ZLDIRow> r = c.value ? valueRow(QString::fromUtf8(c.value)) : row(77, {{"OTHER", "x"}});
    drawOneLayer(col, r);
    const QString value = c.value ? QString::fromUtf8(c.value) : QString();
    // A null expected type demands a null string, not just an empty one, so a rebuild that wrote
    // "" would fail.
    if (c.writtenType)
        EXPECT_EQ(view.cellModel()->columnType(), QString::fromLatin1(c.writtenType));
    else
        EXPECT_TRUE(view.cellModel()->columnType().isNull()) << view.cellModel()->columnType().toStdString();
    EXPECT_TRUE(sameImage(icon(), c.expectedIcon(view, value)));
    EXPECT_EQ(label(), c.expectedLabel);
    EXPECT_EQ(view.showsPrimary(), c.showsPrimary);
    EXPECT_TRUE(sameImage(view.navPrimaryImageView()->image(), c.expectedArrow(view)));
    EXPECT_TRUE(view.triangleView()->isHidden());
}

// The case name becomes part of the test name, so each must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, OneLayer, ::testing::ValuesIn(oneLayerCases),
                         [](const ::testing::TestParamInfo<OneLayerCase> &info) { return std::string(info.param.name); });

struct StatusCase
{
    int status;
    // Points at the shared icon name so that nullptr can stand for a status without an icon.
    const QString *image; // nullptr: none
};

// Draws the same action column once per status. Statuses 1 to 4 each have an icon, for example 2
// gives actionIconGreen, while 0, 5 and -1 leave the image null. The text and its colour do not
// depend on the status.
TEST_F(GridItemViewTest, InGridActionShowsItsStatusAndTextInTheSelectedColour)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("Text"));
    col->setActionID(QStringLiteral("A1"));
    const StatusCase cases[] = {{0, nullptr},          {1, &actionIconOrange}, {2, &actionIconGreen}, {3, &actionIconRed},
                                {4, &actionIconSent},   {5, nullptr},          {-1, nullptr}};
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.status);
        Ref<ZLDIRow> r = valueRow(QStringLiteral("Approve"));
        // The status belongs to the row's cell, not to the column, and has to be set before the
        // draw reads it.
        r->DIcellForDIcolumnID(QStringLiteral("V"))->setStatus(c.status);
        drawOneLayer(col, r);
        EXPECT_EQ(view.cellModel()->columnType(), QStringLiteral("InGridAction"));
        EXPECT_FALSE(view.showsPrimary());
        EXPECT_EQ(label(), QStringLiteral("Approve"));
        EXPECT_EQ(view.primaryTextLabel()->textColor(), selectedColor());
        EXPECT_TRUE(sameImage(icon(), c.image ? view.imageForElement(*c.image) : QImage()));
    }
}

// Guards which text is measured against the limit of 20 units. "Jan-05-2017 13:45:00" has exactly
// 20, while its English form "Thursday, 05 January 2017 at 13:45" has 34. Measuring the formatted
// text would turn this date into "Long text".
TEST_F(GridItemViewTest, LongTextCountsTheRawValueNotTheFormattedText)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("Text"));
    col->setDataType(QStringLiteral("System.DateTime"));
    Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
    format->setType(QStringLiteral("Date"));
    format->setFormatString(QStringLiteral("EEEE, dd MMMM yyyy 'at' HH:mm"));
    col->setFormat(format);
    // 20 units raw, far longer formatted.
    drawOneLayer(col, valueRow(QStringLiteral("Jan-05-2017 13:45:00")));
    // Proves that the format was applied. Without it the null type below would say nothing about
    // which text was counted.
    EXPECT_GT(label().size(), 20);
    EXPECT_TRUE(view.cellModel()->columnType().isNull());
}

// Draws an action, a font glyph and a plain text in the same view. Each of the first two leaves
// something behind, such as a tinted label, a status icon or a glyph, which the last draw has to
// clear.
TEST_F(GridItemViewTest, ARenderingLeavesNothingOfThePreviousCell)
{
    Ref<ZLGridColumn> action = column(QStringLiteral("Text"));
    action->setActionID(QStringLiteral("A1"));
    Ref<ZLDIRow> r = valueRow(QStringLiteral("Approve"));
    r->DIcellForDIcolumnID(QStringLiteral("V"))->setStatus(2);
    drawOneLayer(action, r);
    view.showsTriangle(true);
    // A precondition: the hidden triangle at the end means something only if it was showing here.
    ASSERT_FALSE(view.triangleView()->isHidden());
    Ref<ZLGridColumn> font = column(QStringLiteral("FontIcon"));
    fontIcon(font);
    drawOneLayer(font, valueRow(QStringLiteral("e9ba")));
    Ref<ZLGridColumn> text = column(QStringLiteral("Text"));
    drawOneLayer(text, valueRow(QStringLiteral("plain")));
    EXPECT_TRUE(icon().isNull());
    EXPECT_TRUE(view.showsPrimary());
    EXPECT_TRUE(view.triangleView()->isHidden());
    EXPECT_EQ(view.primaryTextLabel()->textColor(), SkinManager::defaultManager().colors().generalTextColor());
    EXPECT_EQ(label(), QStringLiteral("plain"));
}

// ---- Layouts ----

struct FrameCase
{
    // The frame the view is created with; the rectangles below are in the view's own coordinates.
    int w, h;
    double padding;
    QRect image, label, arrow, triangle;
    // Only the image and the label move in the second layout, so the arrow and the triangle have
    // no second expectation.
    QRect secondaryImage, secondaryLabel;
};

// For 120 x 44 with padding 10, the first layout gives an image at 15 that is 120 - 30 = 90 wide,
// a label of 120 - 10 = 110, an arrow at 120 - 15 = 105 and a triangle 8 units in from the right
// and bottom edges. The second puts a 32 wide image at 120 - 37 = 83, which leaves the label 83 -
// 10 = 73.
TEST_F(GridItemViewTest, LayoutsPlaceTheirSubviewsForTheSizeAndPadding)
{
    // In the third case the first label would be 40 - 39 = 1 wide and so takes the full 40, while
    // the second layout's label would be 3 - 39 = -36 and is held at 0. Without height the first
    // label is an empty rectangle at the origin, but the second keeps its x of 10.
    const FrameCase cases[] = {
        {120, 44, 10, {15, 0, 90, 44}, {10, 0, 110, 44}, {105, 0, 10, 44}, {112, 36, 8, 8}, {83, 0, 32, 44}, {10, 0, 73, 44}},
        {120, 44, 2, {15, 0, 90, 44}, {2, 0, 118, 44}, {105, 0, 10, 44}, {112, 36, 8, 8}, {83, 0, 32, 44}, {2, 0, 81, 44}},
        // A label narrower than 2 takes the view's width.
        {40, 30, 39, {15, 0, 10, 30}, {39, 0, 40, 30}, {25, 0, 10, 30}, {32, 22, 8, 8}, {3, 0, 32, 30}, {39, 0, 0, 30}},
        // No height: no label.
        {40, 0, 10, {15, 0, 10, 0}, {}, {25, 0, 10, 0}, {32, -8, 8, 8}, {3, 0, 32, 0}, {10, 0, 0, 0}},
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, %3").arg(c.w).arg(c.h).arg(c.padding).toStdString());
        GridItemView v(QRect(0, 0, c.w, c.h));
        CellViewModelRef m = CellViewModel::create();
        // Despite its name, this padding ends up as the left edge of the label. The layouts take
        // it from the model, so the model is set before they run.
        m->setRightPadding(c.padding);
        v.setCellModel(m);
        v.showPrimaryView();
        EXPECT_EQ(v.primaryImageView()->geometry(), c.image);
        EXPECT_EQ(v.primaryTextLabel()->geometry(), c.label);
        EXPECT_EQ(v.navPrimaryImageView()->geometry(), c.arrow);
        EXPECT_EQ(v.triangleView()->geometry(), c.triangle);
        EXPECT_EQ(v.sparkImageView()->geometry(), QRect(0, 0, c.w, c.h));
        // Runs on the view that already has the first layout, so the image and the label have to
        // be moved and not merely placed once.
        v.showSecondaryView();
        EXPECT_EQ(v.primaryImageView()->geometry(), c.secondaryImage);
        EXPECT_EQ(v.primaryTextLabel()->geometry(), c.secondaryLabel);
        EXPECT_EQ(v.navPrimaryImageView()->geometry(), c.arrow);
        EXPECT_EQ(v.triangleView()->geometry(), c.triangle);
    }
}

// The second layer has no label or image of its own, so writing through a secondary name changes
// the primary subview. The two container views are optional and start as null.
TEST_F(GridItemViewTest, TheSecondaryNamesAreTheSameSubviews)
{
    EXPECT_EQ(view.secondaryTextLabel(), view.primaryTextLabel());
    EXPECT_EQ(view.secondaryImageView(), view.primaryImageView());
    EXPECT_EQ(view.primaryView(), nullptr);
    EXPECT_EQ(view.secondaryView(), nullptr);
}

TEST_F(GridItemViewTest, TheTriangleFillsTheLowerRightHalfAndComesToTheFront)
{
    TriangleView *triangle = view.triangleView();
    // The triangle is 8 x 8, so a point near the lower right corner lies inside the path and one
    // near the upper left corner lies outside.
    const QPainterPath path = triangle->trianglePath();
    EXPECT_TRUE(path.contains(QPointF(7, 7)));
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    view.showsTriangle(true);
    EXPECT_FALSE(triangle->isHidden());
    // Qt paints children in list order and raising a widget moves it to the end, so the last child
    // is the one on top.
    EXPECT_EQ(view.children().last(), triangle);
    view.showsTriangle(false);
    EXPECT_TRUE(triangle->isHidden());
}

// ---- Two-layer rendering ----

struct TwoLayerCase
{
    const char *name;
    const char *type;
    const char *value;
    // Content given to the column. The DeepLink cases use it to choose between the logo and the
    // plain text.
    const char *content;
    // The type left in the model after drawing; nullptr expects a null string, as for text, links
    // and phones here.
    const char *writtenType;
    QString label;
    std::function<QImage(const QString &value)> icon;
};

// Test lines name a case by its name.
void PrintTo(const TwoLayerCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Adds only the case parameter; the view and the drawing helpers come from the fixture.
class TwoLayer : public GridItemViewTest, public ::testing::WithParamInterface<TwoLayerCase>
{
};

const TwoLayerCase twoLayerCases[] = {
    {"Text", "Text", "Inspect doors", "", nullptr, "Inspect doors", [](const QString &) { return QImage(); }},
    {"UrlAnchorShowsItsHost", "URL", "<a href=\"https://www.example.com/page\">https://www.example.com/page</a>", "", nullptr, "www.example.com",
     [](const QString &) { return QImage(); }},
    {"UrlOtherSchemeShowsHostOnly", "URL", "ftp://files.example.org/a/b.txt", "", nullptr, "files.example.org",
     [](const QString &) { return QImage(); }},
    {"Icon", "Icon", "kpi_red", "", "Icon", "", [](const QString &v) { return bundleIconNamed(v); }},
    {"FontIcon", "FontIcon", "e9ba", "", "FontIcon", ZLFormats::unicodeForValue(QStringLiteral("e9ba")),
     [](const QString &) { return QImage(); }},
    {"Kpi", "KPI", "12", "", "KPI", "", [](const QString &v) { return NSStringFormats::kpiImage(v); }},
    {"DeepLinkSalesforce", "DeepLink", "sf://x", "salesforce", "DeepLink", "",
     [](const QString &) { return ZLFormats::imageNamed(QStringLiteral("Salesforce")); }},
    {"DeepLinkOtherKeepsText", "DeepLink", "app://x", "Other", "DeepLink", "app://x", [](const QString &) { return QImage(); }},
    {"PhoneKeepsText", "Phone", "+1 555 0100", "", nullptr, "+1 555 0100", [](const QString &) { return QImage(); }},
};

// Draws each case twice with both flags false, then both true, and expects the same result.
TEST_P(TwoLayer, ShowsTextWithAFewIconKinds)
{
    const TwoLayerCase &c = GetParam();
    Ref<ZLGridColumn> col = column(QString::fromLatin1(c.type));
    col->setContent(QString::fromLatin1(c.content));
    if (QLatin1String(c.type) == QLatin1String("FontIcon"))
        fontIcon(col);
    Ref<ZLDIRow> r = valueRow(QString::fromUtf8(c.value));
    // The odd-row and frozen flags change nothing.
    for (const bool flag : {false, true}) {
        // The model is set again in each pass because a rebuild writes the column type into it,
        // and the second pass should not start from the first one's result.
        view.setCellModel(model(col, r));
        CellContainerConfigurator::configureGridCellView(&view, QStringLiteral("Grid"), false);
        view.rebuildTwoLayerViewIsOdd(flag, flag);
        if (c.writtenType)
            EXPECT_EQ(view.cellModel()->columnType(), QString::fromLatin1(c.writtenType));
        else
            EXPECT_TRUE(view.cellModel()->columnType().isNull());
        EXPECT_EQ(label(), c.label);
        EXPECT_TRUE(sameImage(icon(), c.icon(QString::fromUtf8(c.value))));
        EXPECT_TRUE(view.showsPrimary());
        // None of these column kinds is a spark chart, so the chart layer has to stay empty.
        EXPECT_TRUE(view.sparkImageView()->image().isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Types, TwoLayer, ::testing::ValuesIn(twoLayerCases),
                         [](const ::testing::TestParamInfo<TwoLayerCase> &info) { return std::string(info.param.name); });

TEST_F(GridItemViewTest, TwoLayerShowsAndHidesTheOptionalContainers)
{
    // The fixture's view outlives these stack widgets, so they leave their parent before it is
    // destroyed and are not deleted twice.
    QWidget primary(&view), secondary(&view);
    view.setPrimaryView(&primary);
    view.setSecondaryView(&secondary);
    // Hidden by hand so that the check below proves that the rebuild shows it again.
    primary.hide();
    view.setCellModel(model(column(QStringLiteral("Text")), valueRow(QStringLiteral("x"))));
    view.rebuildTwoLayerViewIsOdd(false, false);
    // Tests isHidden and not isVisible, because a child of a window that was never shown is not
    // visible even when it is not hidden.
    EXPECT_FALSE(primary.isHidden());
    EXPECT_TRUE(secondary.isHidden());
}

// ---- Spark charts ----

struct SeriesCase
{
    const char *name;
    QStringList values; // one source column each; a null text: no cell
    QList<double> series;
    // The range is the smallest and largest value of the series, with no zero forced in: three
    // fives give 5 and 5. An empty series gives 0 and 0.
    float yMin, yMax;
};

// Builds one source column per value and checks both the series read from the model and the chart
// drawn from it. Bad values keep their place as 0 instead of being dropped: "1e309" is too large
// for a double, so "1e309", "-2", "2" become 0, -2, 2 with a range from -2 to 2.
TEST_F(GridItemViewTest, SparkSeriesReadsEverySourceAndCountsBadValuesAsZero)
{
    const SeriesCase cases[] = {
        {"WordEmptyAndNumber", {"word", "", "3.5"}, {0, 0, 3.5}, 0, 3.5},
        {"MissingCell", {QString(), "2", "4"}, {0, 2, 4}, 0, 4},
        {"NotANumber", {"nan", "1", "2"}, {0, 1, 2}, 0, 2},
        {"OutOfRange", {"1e309", "-2", "2"}, {0, -2, 2}, -2, 2},
        {"AllEqual", {"5", "5", "5"}, {5, 5, 5}, 5, 5},
        {"NoSources", {}, {}, 0, 0},
    };
    for (const SeriesCase &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
        QStringList sources;
        std::map<QString, QString> cells;
        for (int i = 0; i < c.values.size(); ++i) {
            const QString id = QStringLiteral("W%1").arg(i);
            sources << id;
            // The source is listed even when its cell is left out. A null string means no cell,
            // while "" is not null and makes an empty cell.
            if (!c.values.at(i).isNull())
                cells[id] = c.values.at(i);
        }
        spark(col, QStringLiteral("Bar"), sources);
        Ref<ZLDIRow> r = valueRow(QString(), cells);
        const SparkSeries series = SparkSeries::forCellModel(*model(col, r));
        EXPECT_EQ(series.values, c.series);
        EXPECT_FLOAT_EQ(series.yMin, c.yMin);
        EXPECT_FLOAT_EQ(series.yMax, c.yMax);

        // Every such series draws (or, with nothing to draw, is refused) without failing.
        drawOneLayer(col, r);
        EXPECT_EQ(view.cellModel()->columnType(), QStringLiteral("MiniChart"));
        // An empty series yields no image to wait for, so a short settle lets queued work run and
        // show any failure.
        if (c.series.isEmpty())
            settle(50);
        else
            EXPECT_TRUE(runUntil([&] { return !view.sparkImageView()->image().isNull(); }));
    }
}

// Puts an image into the cache before the draw and expects it right after the rebuild, without
// running events. A chart that had to be drawn first would not be there yet.
TEST_F(GridItemViewTest, ACachedSparkImageShowsAtOnceUnderTheRowAndColumnKey)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
    spark(col, QStringLiteral("Line"), {QStringLiteral("W1"), QStringLiteral("W2")});
    Ref<ZLDIRow> r = valueRow(QString(), {{"W1", "1"}, {"W2", "2"}}, 12);
    CellViewModelRef m = model(col, r);
    const SparkSeries series = SparkSeries::forCellModel(*m);
    // The key is made from the same model and source cells as the view will use. Its name joins
    // the row id and the column id, so row 12 starts it with "12-".
    const PageCacheKey key = m->cacheKey(QString(), series.sourceCellPointers());
    EXPECT_EQ(key.name, QStringLiteral("12-") + col->columnID());
    QImage cached(10, 10, QImage::Format_ARGB32);
    // A plain magenta square cannot be mistaken for a chart drawn from the values 1 and 2.
    cached.fill(Qt::magenta);
    work->sharedCache()->setObject(key, cached);
    view.setCellModel(m);
    view.rebuildOneLayerViewIsOdd(false, false);
    EXPECT_TRUE(sameImage(view.sparkImageView()->image(), cached));
}

TEST_F(GridItemViewTest, ASparkChartForAReusedViewLandsInTheCacheButNotOnTheOtherRow)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
    spark(col, QStringLiteral("Bar"), {QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")});
    Ref<ZLDIRow> first = valueRow(QString(), {{"W1", "1"}, {"W2", "5"}, {"W3", "2"}}, 1);
    Ref<ZLDIRow> second = valueRow(QString(), {{"W1", "9"}, {"W2", "1"}, {"W3", "1"}}, 2);
    CellViewModelRef firstModel = model(col, first);
    // This model is kept in a variable because its cache key is needed after the view has moved on
    // to the other row.
    view.setCellModel(firstModel);
    view.rebuildOneLayerViewIsOdd(false, false);
    // Reused before the first chart was drawn; the second row's chart is drawn with a
    // different type so that the two cannot look alike.
    Ref<ZLGridColumn> text = column(QStringLiteral("Text"));
    // No events run between the two rebuilds, so the first chart cannot have reached the view yet.
    // The second cell is plain text, so any spark image found later must belong to the first row.
    view.setCellModel(model(text, second));
    view.rebuildOneLayerViewIsOdd(false, false);
    const PageCacheKey firstKey = firstModel->cacheKey(QString(), SparkSeries::forCellModel(*firstModel).sourceCellPointers());
    // Waiting for the cache entry proves that the first chart was really finished. Without it the
    // empty view below could just mean that nothing had been drawn yet.
    ASSERT_TRUE(runUntil([&] { return work->sharedCache()->object(firstKey).has_value(); }));
    // Gives a late delivery to the view time to arrive before the check.
    settle(50);
    EXPECT_TRUE(view.sparkImageView()->image().isNull());
}

TEST_F(GridItemViewTest, ACancelledPageGetsNoSparkChart)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
    spark(col, QStringLiteral("Bar"), {QStringLiteral("W1")});
    Ref<ZLDIRow> r = valueRow(QString(), {{"W1", "3"}});
    view.setCellModel(model(col, r));
    view.rebuildOneLayerViewIsOdd(false, false);
    // Cancelled after the rebuild asked for the chart but before any events run. The result must
    // reach neither the view nor the shared cache.
    work->cancel();
    settle();
    EXPECT_TRUE(view.sparkImageView()->image().isNull());
    EXPECT_EQ(work->sharedCache()->count(), 0);
}

// The value is valid and only the chart type is not known, so the empty view and the empty cache
// come from the type alone.
TEST_F(GridItemViewTest, AnUnknownSparkTypeDrawsAndCachesNothing)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
    spark(col, QStringLiteral("Pie"), {QStringLiteral("W1")});
    drawOneLayer(col, valueRow(QString(), {{"W1", "3"}}));
    settle();
    EXPECT_TRUE(view.sparkImageView()->image().isNull());
    EXPECT_EQ(work->sharedCache()->count(), 0);
}

// ---- Link icons ----

TEST_F(GridItemViewTest, ALinkIconComesFromTheMapQueueTinted)
{
    const QString link = QStringLiteral("https://www.dropbox.com/s/abc/plan.pdf");
    drawOneLayer(column(QStringLiteral("URL")), valueRow(link));
    // Nothing shows straight after the draw; the icon arrives only once events run.
    EXPECT_TRUE(icon().isNull());
    // The expected image is the detector's icon for this link, tinted with the selected colour.
    const QImage expected = ZLFormats::maskedIcon(ZLDetector::companyIconForUrlGrid(link), selectedColor());
    ASSERT_TRUE(runUntil([&] { return !icon().isNull(); }));
    EXPECT_TRUE(sameImage(icon(), expected));
}

// The link cell leaves a task pending when the email cell takes over the view. When that task runs
// during the settle, it must notice the change and leave the mail icon alone.
TEST_F(GridItemViewTest, AViewReusedBeforeItsLinkTaskRunsKeepsTheNewerCell)
{
    drawOneLayer(column(QStringLiteral("URL")), valueRow(QStringLiteral("https://example.com/a")));
    Ref<ZLGridColumn> email = column(QStringLiteral("Email"));
    drawOneLayer(email, valueRow(QStringLiteral("ana@example.com")));
    // Taken before events run, so it is the email cell's own icon and not a late result of the
    // link.
    const QImage mail = icon();
    settle();
    EXPECT_TRUE(sameImage(icon(), mail));
}

// ---- Icon caches ----

TEST_F(GridItemViewTest, PhoneIconsFollowThePhoneTypeAlsoWhenEmpty)
{
    Ref<ZLGridColumn> mobile = column(QStringLiteral("Phone"));
    mobile->setPhoneType(QStringLiteral("Mobile"));
    Ref<ZLGridColumn> landline = column(QStringLiteral("Phone"));
    landline->setPhoneType(QString());
    // "PhoneColumn" is resolved through the phone type of the view's current cell, so the model
    // has to be set before each pair of lookups.
    view.setCellModel(model(mobile, valueRow(QString())));
    const QImage mobileIcon = view.imageForElement(QStringLiteral("PhoneColumn"));
    const QImage mobileEmpty = view.emptyIconImageForKey(QStringLiteral("PhoneColumn"));
    view.setCellModel(model(landline, valueRow(QString())));
    const QImage landIcon = view.imageForElement(QStringLiteral("PhoneColumn"));
    const QImage landEmpty = view.emptyIconImageForKey(QStringLiteral("PhoneColumn"));
    EXPECT_TRUE(sameImage(mobileIcon, view.cachedIconImageForKey(QStringLiteral("grid_phone_icon"))));
    EXPECT_TRUE(sameImage(landIcon, view.cachedIconImageForKey(QStringLiteral("grid_land_phone_icon"))));
    // Makes sure that the two phone types have different pictures; otherwise the comparisons
    // around it could not tell them apart.
    EXPECT_FALSE(sameImage(mobileIcon, landIcon));
    // The first empty phone cell does not decide the grey icon of every later one.
    EXPECT_TRUE(sameImage(landEmpty, ZLFormats::maskedEmptyIcon(landIcon)));
    EXPECT_TRUE(sameImage(mobileEmpty, ZLFormats::maskedEmptyIcon(mobileIcon)));
    EXPECT_FALSE(sameImage(mobileEmpty, landEmpty));
}

// The four status icons come back exactly as stored, since a tint would erase the colours that
// tell them apart. The action icon is tinted, and "Action" is a second name for it.
TEST_F(GridItemViewTest, StatusIconsKeepTheirColoursAndOthersAreTinted)
{
    const QString statuses[] = {actionIconOrange, actionIconGreen, actionIconRed, actionIconSent};
    for (const QString &name : statuses) {
        SCOPED_TRACE(name.toStdString());
        const QImage plain = ZLFormats::imageNamed(name);
        // Stops if the image is missing, because two null images could otherwise pass as equal.
        ASSERT_FALSE(plain.isNull());
        EXPECT_TRUE(sameImage(view.imageForElement(name), plain));
    }
    const QImage action = ZLFormats::imageNamed(actionIcon);
    ASSERT_FALSE(action.isNull());
    EXPECT_TRUE(sameImage(view.imageForElement(actionIcon), ZLFormats::maskedIcon(action, selectedColor())));
    EXPECT_TRUE(sameImage(view.imageForElement(QStringLiteral("Action")), view.imageForElement(actionIcon)));
}

// Element names are case sensitive and need not equal image names: "Salesforce" leads to the image
// "salesforce", but "salesforce" is no element. Unknown names give a null image from both lookups.
TEST_F(GridItemViewTest, SalesforceIsTheLowerCaseImageAndTheLowerCaseNameIsNoElement)
{
    const QImage logo = ZLFormats::imageNamed(QStringLiteral("salesforce"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_TRUE(sameImage(view.imageForElement(QStringLiteral("Salesforce")), logo));
    EXPECT_TRUE(view.imageForElement(QStringLiteral("salesforce")).isNull());
    EXPECT_TRUE(view.imageForElement(QStringLiteral("Unknown")).isNull());
    EXPECT_TRUE(view.emptyIconImageForKey(QStringLiteral("Unknown")).isNull());
}

TEST_F(GridItemViewTest, TintsAreMadeOncePerImageName)
{
    const QImage first = view.emptyIconImageForKey(QStringLiteral("URL"));
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(sameImage(first, ZLFormats::maskedEmptyIcon(view.cachedIconImageForKey(urlIcon))));
    // Read after the URL icon was tinted above, so only the Navigation icon can still add a tint.
    // It is asked for by two views and may add one at most, or none if an earlier test already
    // made it.
    const int tints = GridItemView::iconTintCount();
    GridItemView other(QRect(0, 0, 50, 20));
    // Equal cache keys mean that both images share the same data, which proves that the second
    // view got the stored image and not an equal copy tinted again.
    EXPECT_EQ(other.emptyIconImageForKey(QStringLiteral("URL")).cacheKey(), first.cacheKey());
    other.imageForElement(QStringLiteral("URL"));
    other.imageForElement(QStringLiteral("Navigation"));
    view.imageForElement(QStringLiteral("Navigation"));
    EXPECT_LE(GridItemView::iconTintCount(), tints + 1);
}

// Each known name has its own skin colour, and a name outside the set gives a null image instead
// of an untinted one.
TEST_F(GridItemViewTest, KpiImagesByNameAreTintedAndOthersAreNone)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    EXPECT_TRUE(sameImage(view.setKPIImageByName(QStringLiteral("kpi_green")),
                          ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("kpi_green")), colors.kpiGreen())));
    EXPECT_TRUE(sameImage(view.setKPIImageByName(QStringLiteral("kpi_red")),
                          ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("kpi_red")), colors.kpiRed())));
    EXPECT_TRUE(view.setKPIImageByName(QStringLiteral("kpi_blue")).isNull());
}

} // namespace
