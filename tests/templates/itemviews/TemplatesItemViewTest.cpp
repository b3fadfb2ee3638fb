/*
 * Draws single cells on one reusable item view and checks the texts, icons, map, spark chart and
 * written column type that result. The fixture loads the view from its interface file, and each
 * draw() hands it a fresh model holding the page's cache and tokens before running the one-layer
 * drawing. What the drawing sets at once is checked straight away. Maps, spark charts and link
 * icons come back through the event loop, so those tests wait with runUntil(), or with settle()
 * where nothing may arrive. HeldMaps replaces the map maker and keeps its replies back, which lets
 * a test reuse the view or cancel the page between request and reply.
 */
#include "ItemViewsTestSupport.h"

#include "templates/base/CellContainerConfigurator.h"
#include "templates/base/ItemViewSupport.h"
#include "templates/base/ItemViewWidgets.h"
#include "templates/base/TemplatesItemView.h"
#include "templates/base/ZLDetector.h"
#include "templates/base/ZLMapImageFactory.h"

#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Font.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

#include <functional>
#include <vector>

namespace {

using namespace itemviewstest;

// A flat picture whose colour tells a test which reply it is looking at. sameImage() compares
// pixels and size, so two calls with the same colour match and two colours do not.
QImage solid(const QColor &color)
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A map renderer that holds its reports until the test lets them go, as a slow geocoder does.
class HeldMaps
{
public:
    HeldMaps()
    {
        // The maker keeps a pointer to this object, so it must be taken out again before the
        // object dies; the destructor does that by setting an empty one. It draws nothing and
        // merely queues the completion.
        ZLMapImageFactory::setMaker([this](const QString &address, bool, const QSizeF &size, ZLMapImageFactory::Completion done) {
            QMutexLocker lock(&m_mutex);
            // Sizes are rounded to whole points here and are not removed by release(), so
            // sizes().first() is still the first request after its picture has gone out.
            m_sizes.append(size.toSize());
            m_pending.push_back({address, std::move(done)});
        });
    }
    ~HeldMaps() { ZLMapImageFactory::setMaker({}); }

    int pending()
    {
        QMutexLocker lock(&m_mutex);
        return int(m_pending.size());
    }
    QList<QSizeF> sizes()
    {
        QMutexLocker lock(&m_mutex);
        return m_sizes;
    }
    // Reports the first pending address with a picture of `color`, from a background thread.
    void release(const QColor &color)
    {
        // The entry is moved out under the lock, and the completion is posted after the lock is
        // gone, so a completion that asks for another map does not run into a held mutex. Entries
        // leave in order of arrival: with two requests pending, the first release() answers the
        // first one. ASSERT_FALSE returns from this method alone, so a caller carries on after an
        // empty queue has been reported.
        Pending first;
        {
            QMutexLocker lock(&m_mutex);
            ASSERT_FALSE(m_pending.empty());
            first = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
        }
        const QImage image = solid(color);
        platform::dispatch::Queue::global()->async([first = std::move(first), image] { first.done(image, true); });
    }

private:
    struct Pending
    {
        QString address;
        ZLMapImageFactory::Completion done;
    };
    // Guards both lists, because requests and the test's own reads may come from different
    // threads.
    QMutex m_mutex;
    std::vector<Pending> m_pending;
    QList<QSizeF> m_sizes;
};

// Owns the view under test. The inherited page work supplies the models, so each test starts with
// a new view and a new page.
class TemplatesItemViewTest : public ItemViewsTest
{
protected:
    std::unique_ptr<TemplatesItemView> view;

    void SetUp() override
    {
        ItemViewsTest::SetUp();
        registerItemViews();
        // As the cover-flow row makes it: from the interface file, styled once, then reset.
        view.reset(kit::Nib::loadFirst<TemplatesItemView>(TemplatesItemView::NibName));
        // Without a view the rest would dereference null. A fatal failure in SetUp also makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(view);
        view->resize(375, 70);
        CellContainerConfigurator::configureTemplatesCellView(view.get(), QStringLiteral("CoverFlow"));
        view->resetModel();
        view->resetView();
    }
    void TearDown() override
    {
        // The view goes before the base class drops the page work and the chart painter, so it
        // does not outlive the page it was drawn for.
        view.reset();
        ItemViewsTest::TearDown();
    }

    // Each call builds a new model, even for the same column and row. Whatever a second draw finds
    // ready must therefore come from the page's cache, whose keys depend on row and column, and
    // not from the previous model.
    void draw(const Ref<ZLGridColumn> &c, const Ref<ZLDIRow> &r)
    {
        view->setCellModel(model(c, r));
        view->rebuildOneLayerView();
    }
    // The column type the drawing wrote into the model; a null string means that none was written.
    QString written() const { return view->cellModel()->columnType(); }
};

TEST_F(TemplatesItemViewTest, TheInterfaceFileConnectsEveryOutlet)
{
    EXPECT_TRUE(view->containerView());
    EXPECT_TRUE(view->textLabel());
    EXPECT_TRUE(view->title());
    EXPECT_TRUE(view->imageView());
    EXPECT_TRUE(view->kpiImageView());
    EXPECT_TRUE(view->sparkImageView());
    EXPECT_TRUE(view->navImageView());
    EXPECT_TRUE(view->fontIconLabel());
    EXPECT_TRUE(view->mapHolderView());
    EXPECT_TRUE(view->mapImageView());
    EXPECT_TRUE(view->mapActivityIndicator());
    EXPECT_TRUE(view->mapTitleLabel());
    EXPECT_TRUE(view->mapSubtitleLabel());
    EXPECT_TRUE(view->mapMarkerImageView());
    EXPECT_TRUE(view->separatorView());
    EXPECT_TRUE(view->titleTop());
    EXPECT_TRUE(view->centerTitleLabel());
    EXPECT_TRUE(view->textLabelTopConstraint());
    EXPECT_TRUE(view->mapSeparatorView());
    EXPECT_TRUE(view->emptyStateBackgroundView());
    // The map outlets exist from loading on, but the layer is attached only once an address that
    // shows a map is drawn.
    EXPECT_FALSE(view->isMapAttached());
}

// One row of the type table: the column and value to draw, and what the view must show afterwards.
// Fields left out expect a visible text, the ordinary title and no pictures.
struct ItemCase
{
    const char *name;
    const char *type;
    const char *value;
    std::function<void(ItemViewsTest &, const Ref<ZLGridColumn> &)> setUp;
    const char *written; // nullptr: none written
    QString text;        // textLabel
    bool textHidden = false;
    bool centredTitle = false;
    // The pictures are functions because the table is built before a test's view exists; they run
    // after the drawing. The default returns a null image, and an empty function given as {} in a
    // row counts as the same expectation.
    std::function<QImage(TemplatesItemView &)> image = [](TemplatesItemView &) { return QImage(); };
    std::function<QImage(TemplatesItemView &)> arrow = [](TemplatesItemView &) { return QImage(); };
    std::function<QImage(TemplatesItemView &)> kpi = [](TemplatesItemView &) { return QImage(); };
};

// Test lines name a case by its name.
void PrintTo(const ItemCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Captures the bare pointer, so the name must outlive the table, as string literals do.
std::function<QImage(TemplatesItemView &)> itemElement(const char *name)
{
    return [name](TemplatesItemView &v) { return v.setImageByElement(QString::fromLatin1(name)); };
}

// The expected picture for an empty value: the same element image passed through the mask for
// empty icons.
std::function<QImage(TemplatesItemView &)> greyed(const char *name)
{
    return [name](TemplatesItemView &v) { return ZLFormats::maskedEmptyIcon(v.setImageByElement(QString::fromLatin1(name))); };
}

// Sets both a navigation and the content "True". The table draws it with and without a value,
// since the arrow is expected only when there is a value to follow.
void navigationTrue(ItemViewsTest &t, const Ref<ZLGridColumn> &c)
{
    t.navigate(c, QStringLiteral("True"));
}

// An action ID on the column makes a text cell an "Action"; the icon then depends on the cell's
// status.
void action(ItemViewsTest &, const Ref<ZLGridColumn> &c)
{
    c->setActionID(QStringLiteral("A1"));
}

class Item : public TemplatesItemViewTest, public ::testing::WithParamInterface<ItemCase>
{
};

// The rows pair up around boundaries. Twenty characters stay "Text" and twenty-one become "Long
// text". A navigation column with the value "Open" is written as "Navigation" with an arrow, while
// the same column with an empty value stays "Text" without one. Names become part of the test
// names, so they must be unique and use letters, digits or underscores only.
const ItemCase itemCases[] = {
    {"AddressIcon", "Address", "1 Harbour Road", {}, "Address", "1 Harbour Road", false, false, itemElement("Address")},
    {"AddressEmptyIsGrey", "Address", "", {}, "Address", "", false, false, greyed("Address")},
    {"KpiUsesTheCentredTitle", "KPI", "-3", {}, "KPI", "-3", true, true, {}, {},
     [](TemplatesItemView &) { return NSStringFormats::kpiImage(QStringLiteral("-3")); }},
    {"KpiNavigationWithValue", "KPI", "2", navigationTrue, "KPI", "2", true, true, {}, itemElement("Navigation"),
     [](TemplatesItemView &) { return NSStringFormats::kpiImage(QStringLiteral("2")); }},
    {"KpiNavigationWithoutValue", "KPI", "", navigationTrue, "KPI", "", true, true},
    {"UrlEmptyIsGrey", "URL", "", {}, "URL", "", false, false, greyed("URL")},
    {"UrlAnchorShowsItsHost", "URL", "<a href=\"https://docs.example.com/x\">https://docs.example.com/x</a>", {}, "URL", "docs.example.com"},
    {"UrlOtherSchemeShowsItsHost", "URL", "mailto-like://files.example.org/a", {}, "URL", "files.example.org"},
    {"Icon", "Icon", "kpi_green", {}, "Icon", "kpi_green", true, true,
     [](TemplatesItemView &) { return bundleIconNamed(QStringLiteral("kpi_green")); }},
    {"IconOutsideThePackage", "Icon", "../kpi_green", {}, "Icon", "../kpi_green", true, true},
    {"FontIcon", "FontIcon", "e9ba", {}, "FontIcon", "e9ba", true, true},
    {"EmailGrey", "Email", "", {}, "Email", "", false, false, greyed("EmailColumn")},
    {"Email", "Email", "ana@example.com", {}, "Email", "ana@example.com", false, false, itemElement("EmailColumn")},
    {"PhoneMobile", "Phone", "+1 555", [](ItemViewsTest &, const Ref<ZLGridColumn> &c) { c->setPhoneType(QStringLiteral("MOBILE")); },
     "Phone", "+1 555", false, false,
     [](TemplatesItemView &) {
         // Built from the image file's name rather than through setImageByElement(), so this row
         // also checks which phone picture is chosen. The type is given as "MOBILE" here and as
         // "Mobile" in the tint test.
         return ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("phone_icon")),
                                      SkinManager::defaultManager().colors().cellGeneralActionColor());
     }},
    {"PhoneLandline", "Phone", "+1 556", [](ItemViewsTest &, const Ref<ZLGridColumn> &c) { c->setPhoneType(QStringLiteral("Office")); },
     "Phone", "+1 556", false, false,
     [](TemplatesItemView &) {
         // "Office" is not a mobile type and gets the landline picture, as "Landline" would be
         // expected to in the tint test's second column.
         return ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("land_phone_icon")),
                                      SkinManager::defaultManager().colors().cellGeneralActionColor());
     }},
    {"DeepLinkSalesforce", "DeepLink", "sf://r/1",
     [](ItemViewsTest &, const Ref<ZLGridColumn> &c) { c->setContent(QStringLiteral("SalesForce")); }, "DeepLink", "Salesforce",
     false, false, [](TemplatesItemView &) { return ZLFormats::imageNamed(QStringLiteral("Salesforce")); }},
    {"DeepLinkOther", "DeepLink", "app://x", {}, "DeepLink", "app://x"},
    {"TextOfTwenty", "Text", "12345678901234567890", {}, "Text", "12345678901234567890"},
    {"TextOfTwentyOne", "Text", "123456789012345678901", {}, "Long text", "123456789012345678901"},
    {"TextNavigationTrueEmpty", "Text", "", navigationTrue, "Text", ""},
    {"TextNavigation", "Text", "Open", navigationTrue, "Navigation", "Open", false, false, {}, itemElement("Navigation")},
    {"TextActionStatusOutsideRange", "Text", "Approve", action, "Action", "Approve", false, false, {}, itemElement("arrow_icon")},
    {"UnknownTypeShowsNameAndValue", "Gauge", "42", {}, nullptr, "42"},
};

TEST_P(Item, DrawsItsTypeAndWritesIt)
{
    const ItemCase &c = GetParam();
    Ref<ZLGridColumn> col = column(QString::fromLatin1(c.type), QStringLiteral("Column name"));
    if (QLatin1String(c.type) == QLatin1String("FontIcon"))
        fontIcon(col);
    if (c.setUp)
        c.setUp(*this, col);
    Ref<ZLDIRow> r = valueRow(QString::fromUtf8(c.value));
    // The status belongs to the cell, which exists only after the row has been made, so the case's
    // setUp, which gets just the column, cannot set it. Five lies outside the statuses 1 to 4 that
    // have icons, hence the arrow without an icon.
    if (QLatin1String(c.name) == QLatin1String("TextActionStatusOutsideRange"))
        r->DIcellForDIcolumnID(QStringLiteral("V"))->setStatus(5);
    draw(col, r);
    // isNull() is stricter than isEmpty(): an unknown type must leave the field unset, not write
    // an empty string to it.
    if (c.written)
        EXPECT_EQ(written(), QString::fromLatin1(c.written));
    else
        EXPECT_TRUE(written().isNull());
    EXPECT_EQ(view->textLabel()->text(), c.text);
    EXPECT_EQ(view->textLabel()->isHidden(), c.textHidden);
    EXPECT_EQ(view->title()->isHidden(), c.centredTitle);
    EXPECT_EQ(view->centerTitleLabel()->isHidden(), !c.centredTitle);
    // The ordinary title receives its text even when it is hidden in favour of the centred one.
    EXPECT_EQ(view->title()->text(), QStringLiteral("Column name"));
    // Expected pictures come from the same view's lookup, so they check which element was chosen
    // and not how its pixels look. Two null images count as equal, which is how a row demands that
    // no picture is shown.
    const auto expected = [&](const std::function<QImage(TemplatesItemView &)> &image) { return image ? image(*view) : QImage(); };
    EXPECT_TRUE(sameImage(view->imageView()->image(), expected(c.image)));
    EXPECT_TRUE(sameImage(view->navImageView()->image(), expected(c.arrow)));
    EXPECT_TRUE(sameImage(view->kpiImageView()->image(), expected(c.kpi)));
}

INSTANTIATE_TEST_SUITE_P(Types, Item, ::testing::ValuesIn(itemCases),
                         [](const ::testing::TestParamInfo<ItemCase> &info) { return std::string(info.param.name); });

TEST_F(TemplatesItemViewTest, ActionStatusesChooseTheirIcons)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("Text"));
    col->setActionID(QStringLiteral("A1"));
    // Status 0 expects no icon but still the arrow, which does not depend on the status. The same
    // view is redrawn throughout, so an icon left over from status 4 would fail the last case.
    const struct
    {
        int status;
        const char *icon;
    } cases[] = {{1, "action_icon_orange"}, {2, "action_icon_green"}, {3, "action_icon_red"}, {4, "action_icon_sent"}, {0, nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        Ref<ZLDIRow> r = valueRow(QStringLiteral("Approve"));
        r->DIcellForDIcolumnID(QStringLiteral("V"))->setStatus(c.status);
        draw(col, r);
        EXPECT_EQ(written(), QStringLiteral("Action"));
        EXPECT_TRUE(sameImage(view->imageView()->image(), c.icon ? ZLFormats::imageNamed(QString::fromLatin1(c.icon)) : QImage()));
        EXPECT_TRUE(sameImage(view->navImageView()->image(), view->setImageByElement(QStringLiteral("arrow_icon"))));
    }
}

TEST_F(TemplatesItemViewTest, LongTextCountsTheFormattedValue)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("Text"));
    col->setDataType(QStringLiteral("System.DateTime"));
    Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
    format->setFormatString(QStringLiteral("EEEE, dd MMMM yyyy 'at' HH:mm"));
    col->setFormat(format);
    // The raw value has exactly 20 characters and would count as "Text". Formatted in English it
    // reads "Thursday, 05 January 2017 at 13:45", which has 34, so only a count taken after
    // formatting gives "Long text".
    draw(col, valueRow(QStringLiteral("Jan-05-2017 13:45:00")));
    EXPECT_GT(view->textLabel()->text().size(), 20);
    EXPECT_EQ(written(), QStringLiteral("Long text"));
}

TEST_F(TemplatesItemViewTest, TheFontIconGlyphIsDrawnAt24PointsInItsColour)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("FontIcon"));
    fontIcon(col, QColor(0x43, 0xA0, 0x47));
    // "zz" is no hexadecimal number, and 1F600 lies above FFFF, where a QString needs two UTF-16
    // units. The expected text uses the same conversion as a reference, so the loop checks that
    // the label shows its result, whatever the input.
    for (const char *value : {"e9ba", "zz", "1F600"}) {
        draw(col, valueRow(QString::fromLatin1(value)));
        EXPECT_FALSE(view->fontIconLabel()->isHidden());
        EXPECT_EQ(view->fontIconLabel()->text(), ZLFormats::unicodeForValue(QString::fromLatin1(value)));
        EXPECT_DOUBLE_EQ(kit::fontSize(view->fontIconLabel()->font()), 24);
        EXPECT_EQ(view->fontIconLabel()->textColor(), QColor(0x43, 0xA0, 0x47));
    }
    // An empty value must hide the label again after the previous draws showed it.
    draw(col, valueRow(QString()));
    EXPECT_TRUE(view->fontIconLabel()->isHidden());
}

TEST_F(TemplatesItemViewTest, TheTwoLayerRenderingDrawsNoIcons)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("URL"), QStringLiteral("Link"));
    draw(col, valueRow(QStringLiteral("https://www.dropbox.com/s/1")));
    // Runs on the model the one-layer drawing has just used, with no events processed in between,
    // so the checks see what this call itself leaves on the view.
    view->rebuildTwoLayerView();
    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("www.dropbox.com"));
    EXPECT_EQ(view->title()->text(), QStringLiteral("Link"));
    EXPECT_TRUE(view->imageView()->image().isNull());
}

TEST_F(TemplatesItemViewTest, ResetModelEmptiesTheModel)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("Text"));
    draw(col, valueRow(QStringLiteral("x")));
    // Holding a second reference shows that the view keeps its model object and empties it in
    // place; anyone else holding that model sees the cleared fields too.
    CellViewModelRef m = view->cellModel();
    view->resetModel();
    EXPECT_EQ(view->cellModel(), m);
    EXPECT_FALSE(m->metaDataColumn());
    EXPECT_FALSE(m->diCell());
    EXPECT_FALSE(m->sharedCache());
    EXPECT_FALSE(m->mapTaskQCancelled());
    EXPECT_TRUE(m->columnType().isNull());
}

// ---- Map layer ----

TEST_F(TemplatesItemViewTest, AnEmptyAddressShowsTheCachedEmptyStateOnAGreyGround)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("Address"), QStringLiteral("Site"));
    col->setShowMapIfAddress(true);
    view->resize(375, 180);
    // The fixed row ID 12 makes the key predictable: "map12-" followed by the column ID. Without
    // it valueRow() would take the next number from its counter.
    Ref<ZLDIRow> r = valueRow(QString(), {}, 12);
    draw(col, r);
    EXPECT_TRUE(view->isMapAttached());
    EXPECT_EQ(view->mapHolderView()->geometry(), view->rect());
    EXPECT_TRUE(sameImage(view->mapImageView()->image(), ZLMapImageFactory::emptyStatePicture()));
    EXPECT_FALSE(view->mapImageView()->image().isNull());
    EXPECT_EQ(kit::view::backgroundColor(view->emptyStateBackgroundView()), QColor(0xF5, 0xF5, 0xF5));
    EXPECT_DOUBLE_EQ(kit::view::alpha(view->mapMarkerImageView()), 0.5);
    EXPECT_TRUE(view->mapTitleLabel()->text().isEmpty());
    EXPECT_TRUE(view->mapActivityIndicator()->isHidden());
    const PageCacheKey key = TemplatesItemView::mapKey(*view->cellModel());
    EXPECT_EQ(key.name, QStringLiteral("map12-") + col->columnID());
    // The empty-state picture is stored under the ordinary map key, so an empty address also
    // leaves an entry in the page's cache.
    EXPECT_TRUE(work->sharedCache()->object(key).has_value());

    // The next display of another column detaches the layer again.
    draw(column(QStringLiteral("Text")), valueRow(QStringLiteral("x")));
    EXPECT_FALSE(view->isMapAttached());
    EXPECT_DOUBLE_EQ(kit::view::alpha(view->mapMarkerImageView()), 1.0);
}

TEST_F(TemplatesItemViewTest, AMapIsMadeOnceAtTheScreensLongerSideAndThenServedFromTheCache)
{
    HeldMaps maps;
    Ref<ZLGridColumn> col = column(QStringLiteral("Address"), QStringLiteral("Site"));
    col->setShowMapIfAddress(true);
    view->resize(375, 180);
    Ref<ZLDIRow> r = valueRow(QStringLiteral("1 Harbour Road"));
    draw(col, r);
    EXPECT_FALSE(view->mapActivityIndicator()->isHidden());
    EXPECT_EQ(view->mapTitleLabel()->text(), QStringLiteral("Site"));
    EXPECT_EQ(view->mapSubtitleLabel()->text(), QStringLiteral("1 Harbour Road"));
    ASSERT_TRUE(runUntil([&] { return maps.pending() == 1; }));
    // The width asked for is the longer screen side, not the view's 375 points: a portrait size of
    // 375 × 667, for example, would ask for 667. The height is that of the map image view.
    const QSize screen = kit::Screen::main().profile().portraitSize;
    EXPECT_DOUBLE_EQ(maps.sizes().first().width(), std::max(screen.width(), screen.height()));
    EXPECT_DOUBLE_EQ(maps.sizes().first().height(), view->mapImageView()->height());
    maps.release(Qt::green);
    ASSERT_TRUE(runUntil([&] { return sameImage(view->mapImageView()->image(), solid(Qt::green)); }));
    EXPECT_TRUE(view->mapActivityIndicator()->isHidden());

    // No events run between this draw and the next two checks, so the picture must come straight
    // from the cache.
    draw(col, r);
    EXPECT_TRUE(view->mapActivityIndicator()->isHidden());
    EXPECT_TRUE(sameImage(view->mapImageView()->image(), solid(Qt::green)));
    // Gives an unwanted second request time to reach the maker before the count is read.
    settle(50);
    EXPECT_EQ(maps.pending(), 0);
}

TEST_F(TemplatesItemViewTest, AMapForAReusedViewIsCachedButNotShown)
{
    HeldMaps maps;
    Ref<ZLGridColumn> col = column(QStringLiteral("Address"), QStringLiteral("Site"));
    col->setShowMapIfAddress(true);
    view->resize(375, 180);
    Ref<ZLDIRow> first = valueRow(QStringLiteral("1 Harbour Road"));
    Ref<ZLDIRow> second = valueRow(QStringLiteral("9 North Street"));
    draw(col, first);
    // The key has to be taken now, because the next draw replaces the view's model.
    const PageCacheKey firstKey = TemplatesItemView::mapKey(*view->cellModel());
    draw(col, second);
    ASSERT_TRUE(runUntil([&] { return maps.pending() == 2; }));
    maps.release(Qt::red);
    // The first map's arrival cannot be seen on the view, so the cache entry is the signal that
    // the reply was handled. The short settle() afterwards lets a late update of the view show
    // itself. The indicator must still be visible, since the second address is waiting for its own
    // map.
    ASSERT_TRUE(runUntil([&] { return work->sharedCache()->object(firstKey).has_value(); }));
    settle(50);
    EXPECT_FALSE(sameImage(view->mapImageView()->image(), solid(Qt::red)));
    EXPECT_FALSE(view->mapActivityIndicator()->isHidden());
    maps.release(Qt::blue);
    ASSERT_TRUE(runUntil([&] { return sameImage(view->mapImageView()->image(), solid(Qt::blue)); }));
}

TEST_F(TemplatesItemViewTest, AMapThatArrivesAfterThePageWentIsDropped)
{
    HeldMaps maps;
    Ref<ZLGridColumn> col = column(QStringLiteral("Address"));
    col->setShowMapIfAddress(true);
    draw(col, valueRow(QStringLiteral("1 Harbour Road")));
    ASSERT_TRUE(runUntil([&] { return maps.pending() == 1; }));
    // Fetched before the cancel, so the count can be read from the same cache afterwards. The
    // reply is released only after the cancel; the other order could let it in legitimately.
    const PageCacheRef cache = work->sharedCache();
    work->cancel();
    maps.release(Qt::green);
    settle();
    EXPECT_EQ(cache->count(), 0);
    EXPECT_FALSE(sameImage(view->mapImageView()->image(), solid(Qt::green)));
}

// ---- Spark charts and link icons ----

TEST_F(TemplatesItemViewTest, ASparkChartIsDrawnOnTheImageQueueAndCachedByRowAndColumn)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
    spark(col, QStringLiteral("Line"), {QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")});
    // The sources mix a word, an empty cell and a number, so the chart must still be drawn when
    // some values are not numeric.
    Ref<ZLDIRow> r = valueRow(QString(), {{"W1", "word"}, {"W2", ""}, {"W3", "3.5"}}, 12);
    draw(col, r);
    EXPECT_EQ(written(), QStringLiteral("SparkChart"));
    ASSERT_TRUE(runUntil([&] { return !view->sparkImageView()->image().isNull(); }));
    const PageCacheKey key = TemplatesItemView::sparkKey(*view->cellModel());
    EXPECT_EQ(key.name, QStringLiteral("spark12-") + col->columnID());
    const std::optional<QImage> cached = work->sharedCache()->object(key);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(sameImage(*cached, view->sparkImageView()->image()));
}

TEST_F(TemplatesItemViewTest, ASparkChartNeverLandsOnAViewReusedForAnotherRow)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
    spark(col, QStringLiteral("Bar"), {QStringLiteral("W1"), QStringLiteral("W2")});
    Ref<ZLDIRow> first = valueRow(QString(), {{"W1", "1"}, {"W2", "9"}}, 1);
    Ref<ZLDIRow> second = valueRow(QString(), {{"W1", "9"}, {"W2", "1"}}, 2);
    CellViewModelRef firstModel = model(col, first);
    view->setCellModel(firstModel);
    view->rebuildOneLayerView();
    const PageCacheKey firstKey = TemplatesItemView::sparkKey(*firstModel);
    // The host refills its one model for the next row, as the cover flow does.
    CellViewModelRef secondModel = model(col, second);
    QImage marker = solid(Qt::magenta);
    // Puts a picture in the cache for the second row before it is shown. The view then has its
    // final image at once, and any later change could only come from the first row's chart.
    work->sharedCache()->setObject(TemplatesItemView::sparkKey(*secondModel), marker);
    view->setCellModel(secondModel);
    view->rebuildOneLayerView();
    // The first chart must have been finished and cached before the view is checked; otherwise the
    // test could pass simply because the drawing was not done yet.
    ASSERT_TRUE(runUntil([&] { return work->sharedCache()->object(firstKey).has_value(); }));
    settle(50);
    EXPECT_TRUE(sameImage(view->sparkImageView()->image(), marker));
}

TEST_F(TemplatesItemViewTest, SparkChartsOfOtherKindsDrawNothing)
{
    Ref<ZLGridColumn> col = column(QStringLiteral("SparkChart"));
    spark(col, QStringLiteral("Area"), {QStringLiteral("W1")});
    draw(col, valueRow(QString(), {{"W1", "2"}}));
    settle();
    EXPECT_TRUE(view->sparkImageView()->image().isNull());
    // An empty cache shows that the unsupported kind did not leave a blank picture behind for
    // later draws.
    EXPECT_EQ(work->sharedCache()->count(), 0);
}

TEST_F(TemplatesItemViewTest, ALinkIconComesFromThePagesStrand)
{
    const QString link = QStringLiteral("https://www.dropbox.com/s/abc/plan.pdf");
    draw(column(QStringLiteral("URL")), valueRow(link));
    const QImage expected = ZLFormats::maskedIcon(ZLDetector::companyIconForUrl(link),
                                                  SkinManager::defaultManager().colors().cellGeneralActionColor());
    ASSERT_TRUE(runUntil([&] { return !view->imageView()->image().isNull(); }));
    EXPECT_TRUE(sameImage(view->imageView()->image(), expected));
    EXPECT_EQ(view->textLabel()->text(), QStringLiteral("www.dropbox.com"));
}

TEST_F(TemplatesItemViewTest, ALinkIconIsNotAppliedAfterTheViewMovedOn)
{
    draw(column(QStringLiteral("URL")), valueRow(QStringLiteral("https://example.com/a")));
    // A plain text cell has no icon of its own, so any picture found after settle() would belong
    // to the link drawn before it.
    draw(column(QStringLiteral("Text")), valueRow(QStringLiteral("plain")));
    settle();
    EXPECT_TRUE(view->imageView()->image().isNull());
}

TEST_F(TemplatesItemViewTest, ElementImagesAreTintedOncePerImageName)
{
    Ref<ZLGridColumn> mobile = column(QStringLiteral("Phone"));
    mobile->setPhoneType(QStringLiteral("Mobile"));
    Ref<ZLGridColumn> land = column(QStringLiteral("Phone"));
    land->setPhoneType(QStringLiteral("Landline"));
    draw(mobile, valueRow(QString()));
    const QImage mobileGrey = view->imageView()->image();
    draw(land, valueRow(QString()));
    const QImage landGrey = view->imageView()->image();
    EXPECT_FALSE(sameImage(mobileGrey, landGrey));
    // The counter is static and may already have been raised by earlier tests, so the test
    // compares two readings instead of expecting a number. Both names have been tinted by now. The
    // loop alternates between them, which would expose a cache that remembers just the last name,
    // and its "+1" also covers a landline cell with a value.
    const int tints = TemplatesItemView::elementTintCount();
    for (int i = 0; i < 3; ++i) {
        draw(mobile, valueRow(QString()));
        draw(land, valueRow(QStringLiteral("+1")));
    }
    EXPECT_EQ(TemplatesItemView::elementTintCount(), tints);
}

} // namespace
