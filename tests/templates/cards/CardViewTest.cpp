/*
 * Checks how a card view fills the widgets of its layout from a row: texts, titles, charts,
 * images, maps, colours and taps. Each test binds one or more view models, which share the
 * fixture's cache, work queues and cancel tokens, and then looks the widgets up by tag. Image
 * loads, map requests, chart widgets and spark drawings go through replaceable makers, so a test
 * decides when an answer comes and what it holds. Several tests bind a second row before the first
 * row's answer arrives, because a reused card must not show what belongs to another row.
 */
#include "../TemplatesTestSupport.h"

#include "templates/cards/CardMiniChart.h"
#include "templates/cards/ZLXibCollectionViewCell.h"
#include "templates/cards/ZLXibContainer.h"
#include "templates/cards/ZLXibView.h"

#include "templates/base/ZLChartImagesFactory.h"
#include "templates/base/ZLMapImageFactory.h"

#include "ui/ZLCustomImageView.h"

#include "Model/ZLImageLoader.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLConditionOperand.h"
#include "Model/CoreData/ZLConditionOperator.h"
#include "Model/CoreData/ZLConditionUIFormat.h"
#include "Model/CoreData/ZLConditionalRule.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"

#include "platform/foundation/Dispatch.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QMutex>
#include <QPushButton>

namespace {

using platform::store::Ref;

// One layout with a view for each kind of binding. Some lists hold entries that lead nowhere:
// labelsToFixIDs has text that is no number and an empty entry, and the first container names tag
// 7, which no view here carries. The card must still build and bind with them.
const char *const CardDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="ZLXibContainer" name="card">
  <property name="geometry"><rect><x>0</x><y>0</y><width>320</width><height>200</height></rect></property>
  <property name="hasShadow"><bool>true</bool></property>
  <property name="labelsToFixIDs"><string>100;x;;12abc</string></property>
  <widget class="QLabel" name="value">
   <property name="tag" stdset="0"><number>100</number></property>
   <property name="text"><string>layout</string></property>
  </widget>
  <widget class="QLabel" name="low">
   <property name="tag" stdset="0"><number>99</number></property>
   <property name="text"><string>layout</string></property>
  </widget>
  <widget class="QLabel" name="negative">
   <property name="tag" stdset="0"><number>-5</number></property>
   <property name="text"><string>layout</string></property>
  </widget>
  <widget class="QPushButton" name="button">
   <property name="tag" stdset="0"><number>101</number></property>
  </widget>
  <widget class="QLabel" name="action">
   <property name="tag" stdset="0"><number>130</number></property>
  </widget>
  <widget class="ZLXibElementsContainer" name="group">
   <property name="tag" stdset="0"><number>120</number></property>
   <property name="mappToViewsIDs"><string>201;202;7</string></property>
   <property name="titleTag"><number>201</number></property>
   <widget class="QLabel" name="title">
    <property name="tag" stdset="0"><number>201</number></property>
   </widget>
   <widget class="QWidget" name="inner">
    <widget class="QLabel" name="groupValue">
     <property name="tag" stdset="0"><number>202</number></property>
    </widget>
   </widget>
  </widget>
  <widget class="QWidget" name="chart">
   <property name="tag" stdset="0"><number>140</number></property>
   <property name="geometry"><rect><x>0</x><y>100</y><width>100</width><height>60</height></rect></property>
  </widget>
  <widget class="ZLCustomImageView" name="photo">
   <property name="tag" stdset="0"><number>150</number></property>
   <property name="sourceType"><number>4</number></property>
   <property name="placeHolderImageName"><string>icon_photo</string></property>
  </widget>
  <widget class="QWidget" name="more">
   <property name="tag" stdset="0"><number>9999</number></property>
  </widget>
  <widget class="ZLCustomImageView" name="map">
   <property name="tag" stdset="0"><number>160</number></property>
   <property name="geometry"><rect><x>0</x><y>0</y><width>80</width><height>40</height></rect></property>
   <property name="placeHolderImageName"><string>icon_photo</string></property>
  </widget>
  <widget class="ZLXibElementsContainer" name="place">
   <property name="tag" stdset="0"><number>125</number></property>
   <property name="mappToViewsIDs"><string>210;211</string></property>
   <property name="disableMapTag"><number>210</number></property>
   <property name="disablesPin"><bool>true</bool></property>
   <widget class="kit::ImageView" name="placeIcon">
    <property name="tag" stdset="0"><number>210</number></property>
   </widget>
   <widget class="kit::ImageView" name="placeMap">
    <property name="tag" stdset="0"><number>211</number></property>
    <property name="geometry"><rect><x>0</x><y>0</y><width>80</width><height>40</height></rect></property>
   </widget>
  </widget>
  <widget class="kit::ImageView" name="spark">
   <property name="tag" stdset="0"><number>170</number></property>
   <property name="geometry"><rect><x>0</x><y>0</y><width>60</width><height>20</height></rect></property>
  </widget>
  <widget class="ZLCustomImageView" name="web">
   <property name="tag" stdset="0"><number>180</number></property>
   <property name="sourceType"><number>1</number></property>
  </widget>
 </widget>
</ui>)";

// Records the tags that taps report. They are unsigned, so a negative tag arrives as a very large
// number.
class Taps : public ZLXibViewDelegate
{
public:
    QList<quint64> tags;
    void xibViewDidselectTagForSubView(ZLXibView *, quint64 tag, QWidget *) override { tags.append(tag); }
};

// Plays a press and a release at the same point through the view's recognizers, without a window
// or real mouse events. A view with no recognizer does nothing, and the missing tag then fails the
// test.
void tap(QWidget *view)
{
    for (const auto &recognizer : kit::gestureRecognizers(view)) {
        const QPointF at = view->mapToGlobal(QPointF(1, 1));
        recognizer->press(at, 0);
        recognizer->release(at, 10);
    }
}

// Holds every load until the test answers it.
class HeldImageLoader : public ZLImageLoader
{
public:
    QStringList urls;
    // One for each load, in the order asked, and at the same index as its address in `urls`.
    QList<Completion> completions;
    void loadImageFromUrl(const QString &url, Completion completion) override
    {
        urls << url;
        completions << std::move(completion);
    }
};

// Map requests as the maker got them, answered from a thread of the test's choosing.
struct HeldMapRequests
{
    // Guards the lists below, because the maker fills them from the map queue's work while the
    // test reads the count on the main thread.
    QMutex mutex;
    QStringList addresses;
    QList<bool> pins;
    QList<ZLMapImageFactory::Completion> completions;
    int count()
    {
        QMutexLocker lock(&mutex);
        return int(addresses.size());
    }
    // Answers one request with a plain 8 by 8 image. The completion is copied out under the lock
    // and called after its release, on a global queue, as a real answer could also arrive away
    // from the main thread.
    void answer(int index, const QColor &color)
    {
        ZLMapImageFactory::Completion completion;
        {
            QMutexLocker lock(&mutex);
            completion = completions.value(index);
        }
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(color);
        platform::dispatch::Queue::global()->async([completion, image] { completion(image, true); });
    }
};

// A null image gives an invalid colour, which equals none of the test colours, so a wait on a
// colour simply goes on until an image is there.
QColor colorOf(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

// Sets up a grid with a column of each kind the card can show, two rows and one layout. Models
// made by model() differ in their row and share the rest, as the cards of one page would.
class CardViewTest : public templatestest::SampleDataItemTest
{
protected:
    Ref<ZLGridColumn> name, site, chart, photo, address, spark, web;
    Ref<ZLDIRow> first, second;
    CardSharedCacheRef cache = std::make_shared<CardSharedCache>();
    // The tokens must stay declared before the queues, since members are initialised in the order
    // of declaration and each queue is built with its token.
    CancelToken imageCancelled = makeCancelToken();
    CancelToken mapCancelled = makeCancelToken();
    std::shared_ptr<PageWorkQueue> imageQueue = std::make_shared<PageWorkQueue>(QStringLiteral("image task"), imageCancelled);
    std::shared_ptr<PageWorkQueue> mapQueue = std::make_shared<PageWorkQueue>(QStringLiteral("map task"), mapCancelled);
    std::shared_ptr<Taps> tapsRef = std::make_shared<Taps>();
    // Refers to the object tapsRef owns, so it has to come after it. Tests read the tags here
    // while the models are given the shared pointer.
    Taps &taps = *tapsRef;

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        name = gridColumn("GC1", "C1", "Text", 1, "Task");
        site = gridColumn("GC2", "C2", "Text", 2, "Site");
        chart = gridColumn("GC3", "C3", "MiniChart", 3, "Effort");
        photo = gridColumn("GC4", "C4", "Image", 4, "Photo");
        address = gridColumn("GC5", "C5", "Address", 5, "Address");
        // Lets the address column show a map where its view can hold one.
        address->setShowMapIfAddress(true);
        spark = gridColumn("GC6", "C6", "SparkChart", 6, "Trend");
        Ref<ZLSparkChart> sparkChart = main()->insert<ZLSparkChart>();
        sparkChart->setType(QStringLiteral("Bar"));
        sparkChart->setColor(QColor(Qt::blue));
        // The spark chart takes its points from three other columns of the row, in this order, and
        // not from its own column C6.
        sparkChart->setDataSourceIds({QStringLiteral("C10"), QStringLiteral("C11"), QStringLiteral("C12")});
        spark->setSparkChart(sparkChart);
        web = gridColumn("GC7", "C7", "Image", 7, "Picture");
        // Row 1 carries the awkward values: "0g" looks like a pair of hex digits but is not one,
        // and "x" stands among the spark chart's numbers.
        first = row(1, {{"C1", "Fence"}, {"C2", "North"}, {"C3", "bvg;ff0000;1,2;a|b;5"}, {"C4", "0g"}, {"C5", "1 Main St"},
                        {"C7", "https://img.example/1.png"}, {"C10", "4"}, {"C11", "x"}, {"C12", "9"}});
        // Row 2 has an empty chart text, so binding it after row 1 has to take the chart out
        // again. Its spark points start with 1 where row 1 starts with 4, which is how the painter
        // in the spark test tells them apart.
        second = row(2, {{"C1", "Roof"}, {"C2", "South"}, {"C3", ""}, {"C4", "x"}, {"C5", "2 High St"},
                         {"C7", "https://img.example/2.png"}, {"C10", "1"}, {"C11", "2"}, {"C12", "3"}});
        Ref<ZLXib> xib = main()->insert<ZLXib>();
        xib->setXibID(QStringLiteral("CARD"));
        xib->setXibData(QByteArray(CardDocument));
        grid->addXibsObject(xib.get());
        Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(QStringLiteral("A1"));
        action->setName(QStringLiteral("Add note"));
        grid->addActionsObject(action.get());
        // Tag 100 is the lowest that gets bound, 99 lies just below it, and -5 is high once read
        // as unsigned. Tag 9999 has no mapping here, yet taps on it are reported.
        map(100, "GC1");
        map(99, "GC1");
        map(-5, "GC2");
        map(101, "GC2");
        map(120, "GC2");
        map(140, "GC3");
        map(150, "GC4");
        map(130, "", "A1");
        map(160, "GC5");
        map(125, "GC5");
        map(170, "GC6");
        map(180, "GC7");
    }
    void TearDown() override
    {
        // Queued work is cancelled before the makers it would call are taken away.
        cancel(imageCancelled);
        cancel(mapCancelled);
        // The makers and the loader are global and may refer to locals of the test that just
        // ended, so they are reset before the next test can reach them.
        CardChartFactory::setMaker({});
        ZLMapImageFactory::setMaker({});
        ZLChartImagesFactory::setPainter({});
        ZLImageLoader::registerLoader(nullptr);
        // References into the store are dropped before the base class takes its own set-up down.
        name = site = chart = photo = address = spark = web = nullptr;
        first = second = nullptr;
        SampleDataItemTest::TearDown();
    }

    void map(qint64 tag, const char *columnID, const char *actionID = "")
    {
        Ref<ZLXibMapping> mapping = main()->insert<ZLXibMapping>();
        mapping->setXibID(QStringLiteral("CARD"));
        mapping->setViewTag(tag);
        mapping->setGridColumnID(QString::fromLatin1(columnID));
        mapping->setActionID(QString::fromLatin1(actionID));
        mapping->setShowsData(true);
        grid->addXibsMappingsObject(mapping.get());
    }

    // Makes a new model on each call, even for the same row. That matters because a card skips a
    // model it already shows, so a second call with the same row still binds again.
    ZLXibViewModelRef model(const Ref<ZLDIRow> &row)
    {
        auto m = std::make_shared<ZLXibViewModel>();
        m->modelManagedObject = grid;
        m->row = row;
        m->xibID = QStringLiteral("CARD");
        // The shared cache is what lets a later binding, or another card, find charts and images
        // made earlier.
        m->sharedCache = cache;
        m->imageTaskQ = imageQueue;
        m->mapTaskQ = mapQueue;
        m->imageTaskQCancelled = imageCancelled;
        m->mapTaskQCancelled = mapCancelled;
        m->delegate = tapsRef;
        return m;
    }

    template <class T>
    static T *tagged(QWidget *root, int tag)
    {
        return dynamic_cast<T *>(kit::view::viewWithTag(root, tag));
    }
};

TEST_F(CardViewTest, BindsTagsOfAHundredAndAboveComparedUnsigned)
{
    // Tags from 100 up are bound, compared as unsigned numbers. 99 keeps the text of the layout,
    // while -5 reads as 18446744073709551611 and is bound to the site.
    ZLXibView card;
    card.resize(320, 200);
    card.setViewModel(model(first));
    EXPECT_EQ(tagged<QLabel>(&card, 100)->text(), "Fence");
    EXPECT_EQ(tagged<QLabel>(&card, 99)->text(), "layout");
    EXPECT_EQ(tagged<QLabel>(&card, -5)->text(), "North");
    EXPECT_EQ(tagged<QPushButton>(&card, 101)->text(), "North");
    EXPECT_EQ(tagged<QLabel>(&card, 130)->text(), "Add note");
    // Values are shown as plain text, so markup inside a row's value is not interpreted by the
    // label.
    EXPECT_EQ(tagged<QLabel>(&card, 100)->textFormat(), Qt::PlainText);
}

TEST_F(CardViewTest, ElementsContainerShowsTheTitleInItsTitleViewAndTheValueElsewhere)
{
    ZLXibView card;
    card.setViewModel(model(first));
    // View 201 is the container's titleTag and shows the column's title. View 202 gets the row's
    // value although it sits one level deeper, inside a plain widget.
    EXPECT_EQ(tagged<QLabel>(&card, 201)->text(), "Site");
    EXPECT_EQ(tagged<QLabel>(&card, 202)->text(), "North");
}

TEST_F(CardViewTest, ReBindingKeepsOneLayoutAndOneTapTargetPerView)
{
    ZLXibView card;
    // Binds first, second, first, second, so the card ends on the second row, "Roof".
    for (int i = 0; i < 4; ++i)
        card.setViewModel(model(i % 2 ? second : first));
    EXPECT_EQ(card.buildCount(), 1);
    EXPECT_EQ(tagged<QLabel>(&card, 100)->text(), "Roof");
    // One click must report one tag. If each binding connected the button again, four would
    // arrive.
    tagged<QPushButton>(&card, 101)->click();
    EXPECT_EQ(taps.tags, (QList<quint64>{101}));
    taps.tags.clear();
    // The same rule for views that are tapped through a recognizer: bindings must not pile
    // recognizers up.
    EXPECT_EQ(kit::gestureRecognizers(kit::view::viewWithTag(&card, 130)).size(), 1u);
    tap(kit::view::viewWithTag(&card, 130));
    EXPECT_EQ(taps.tags, (QList<quint64>{130}));
}

TEST_F(CardViewTest, TapsInsideAnElementsContainerReportTheContainerAndTheDetailTriggerItsTag)
{
    ZLXibView card;
    card.setViewModel(model(first));
    // A tap on a view inside a container is reported with the container's tag, 120, because the
    // mapping belongs to the container.
    tap(kit::view::viewWithTag(&card, 202)); // two levels down
    tap(kit::view::viewWithTag(&card, 201)); // directly inside
    tap(kit::view::viewWithTag(&card, 9999));
    EXPECT_EQ(taps.tags, (QList<quint64>{120, 120, 9999}));
    // A negative tag is reported as the unsigned number it is.
    taps.tags.clear();
    tap(kit::view::viewWithTag(&card, -5));
    EXPECT_EQ(taps.tags, (QList<quint64>{quint64(qint64(-5))}));
}

TEST_F(CardViewTest, TheSameModelAgainBindsNothing)
{
    ZLXibView card;
    const ZLXibViewModelRef m = model(first);
    card.setViewModel(m);
    // Serves as a marker: a binding would overwrite it with "Fence". Neither the same model nor a
    // null one may do that.
    tagged<QLabel>(&card, 100)->setText(QStringLiteral("changed"));
    card.setViewModel(m);
    card.setViewModel(nullptr);
    EXPECT_EQ(tagged<QLabel>(&card, 100)->text(), "changed");
}

TEST_F(CardViewTest, MiniChartsAreMadeOncePerRowReusedAndTakenOutForARowWithout)
{
    int made = 0;
    // Counts the charts that are really made. The new widget is handed over to the card view.
    CardChartFactory::setMaker([&](const CardMiniChart &, const QSize &) {
        ++made;
        return new QWidget;
    });
    ZLXibView card;
    card.setViewModel(model(first));
    QWidget *container = kit::view::viewWithTag(&card, 140);
    ASSERT_EQ(container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
    card.setViewModel(model(second));
    // The second row has no chart text, so the chart is taken out of its container, but it stays
    // in the cache.
    EXPECT_TRUE(container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    card.setViewModel(model(first));
    EXPECT_EQ(container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
    // The third binding brings row 1's chart back from the cache, so the maker ran once for three
    // bindings.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cache->charts.count(), 1);
    // The key joins column and row ID, so charts of different rows in one column do not collide.
    EXPECT_NE(cache->charts.object(ZLXibView::chartKey("GC3", 1)), nullptr);
}

TEST_F(CardViewTest, ImageTextThatDoesNotDecodeStopsTheSpinnerAndKeepsThePlaceHolder)
{
    ZLXibView card;
    card.resize(320, 200);
    card.setViewModel(model(first)); // "0g": two characters, not hexadecimal
    auto *image = tagged<ZLCustomImageView>(&card, 150);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isSpinnerShown());
    // "abc" has an odd length. The other text is 17825792 zeros, an even number of valid hex
    // digits, so neither the length of "abc" nor the bad digit of "0g" applies to it; the spinner
    // must stop all the same.
    for (const QString &text : {QStringLiteral("abc"), QString(17 * 1024 * 1024, QLatin1Char('0'))}) {
        first->DIcellForDIcolumnID(QStringLiteral("C4"))->setValue(text);
        // A new card for each text, so the result comes from this binding and not from a state
        // left by the one before.
        ZLXibView other;
        other.setViewModel(model(first));
        EXPECT_FALSE(tagged<ZLCustomImageView>(&other, 150)->isSpinnerShown());
    }
    // With type 4 the type is worked out from the text itself. "0g" gives 2 for its even length
    // alone, although it does not decode, a single character gives 0, and a web address gives 1.
    EXPECT_EQ(ZLCustomImageView::resolvedSourceType(4, QStringLiteral("0g")), 2u);
    EXPECT_EQ(ZLCustomImageView::resolvedSourceType(4, QStringLiteral("x")), 0u);
    EXPECT_EQ(ZLCustomImageView::resolvedSourceType(4, QStringLiteral("https://a/b.png")), 1u);
}

TEST_F(CardViewTest, HostileDocumentsLeaveTheCardEmpty)
{
    // A widget class the card does not build, text that is not XML, and no document at all. In
    // each case nothing counts as built and no label is left over from a partial build.
    const QByteArray documents[] = {
        QByteArray("<ui version=\"4.0\"><widget class=\"QWebEngineView\" name=\"w\"/></ui>"),
        QByteArray("not a document"),
        QByteArray(),
    };
    for (const QByteArray &document : documents) {
        grid->xibWithID(QStringLiteral("CARD"))->setXibData(document);
        ZLXibView card;
        card.setViewModel(model(first));
        EXPECT_EQ(card.buildCount(), 0);
        EXPECT_TRUE(card.findChildren<QLabel *>().isEmpty());
    }
}

struct FormatCase
{
    const char *type, *pattern, *sign, *dataType, *value, *expected;
};

TEST_F(CardViewTest, ValuesAreFormattedByTheColumnFormat)
{
    // Percentages are multiplied by 100, and the sign is added when there is a pattern: 0.256
    // gives "25.6 %" with one and "25.6" without. The pattern "0" has no grouping, so 1234567.89
    // becomes "123456789 %". Text that does not parse as the number or date the column expects is
    // shown unchanged.
    const FormatCase cases[] = {
        {"Percentage", "#,##0.0", "", "System.Double", "0.256", "25.6 %"},
        {"Percentage", "", "", "System.Double", "0.256", "25.6"},
        {"Percentage", "0", "", "System.Double", "1234567.89", "123456789 %"},
        {"Currency", "", "$", "System.Double", "12", "$ 12"},
        {"Currency", "", "$", "System.Double", "twelve", "twelve"},
        {"", "dd/MM/yyyy", "", "System.DateTime", "not a date", "not a date"},
        {"", "dd/MM/yyyy", "", "System.DateTime", "", ""},
        {"", "dd/MM/yyyy", "", "System.DateTime", "Jan-05-2017 13:45:00", "05/01/2017"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.value);
        // A new format replaces the column's last one in each round, so no setting carries over
        // from the case before.
        Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
        format->setType(QString::fromLatin1(c.type));
        format->setFormatString(QString::fromLatin1(c.pattern));
        format->setCurrencySign(QString::fromLatin1(c.sign));
        name->setFormat(format);
        name->setDataType(QString::fromLatin1(c.dataType));
        EXPECT_EQ(ZLXibView::formatTextAtColumn(QString::fromLatin1(c.value), name.get()), QString::fromLatin1(c.expected));
    }
}

TEST_F(CardViewTest, CellAddsItsShadowOnceAndKeepsItsCardViewAcrossReuse)
{
    ZLXibCollectionViewCell cell;
    cell.resize(320, 200);
    // Called twice on purpose, since a reused cell may be asked for its shadow again; the second
    // call must add nothing.
    cell.addShadow();
    cell.addShadow();
    EXPECT_EQ(cell.shadowCount(), 1);
    cell.setCellModel(model(first));
    ZLXibView *card = cell.xibView();
    cell.setCellModel(model(second));
    // The card view must be the same object after the second model, with its layout built once.
    // Reuse changes the contents and not the widgets.
    EXPECT_EQ(cell.xibView(), card);
    EXPECT_EQ(cell.contentView()->findChildren<ZLXibView *>().size(), 1);
    EXPECT_EQ(card->buildCount(), 1);
    EXPECT_EQ(tagged<QLabel>(card, 100)->text(), "Roof");
}

TEST_F(CardViewTest, AConditionalColourDoesNotStickToTheNextRow)
{
    // Task names equal to "Fence" are red.
    Ref<ZLConditionalRule> rule = main()->insert<ZLConditionalRule>();
    rule->setExecutionOrdinal(1);
    Ref<ZLConditionOperand> left = main()->insert<ZLConditionOperand>();
    left->setValue(QStringLiteral("C1"));
    // Marks the left operand as a column ID, so "C1" is looked up in the row. The right operand
    // has no such mark and is compared as the text "Fence".
    left->setIsValueDIColumnID(true);
    Ref<ZLConditionOperand> right = main()->insert<ZLConditionOperand>();
    right->setValue(QStringLiteral("Fence"));
    rule->setLeftOperand(left);
    rule->setRightOperand(right);
    Ref<ZLConditionOperator> equals = main()->insert<ZLConditionOperator>();
    equals->setCategory(1);
    equals->setOperatorRawValue(4);
    rule->setConditionOperator(equals);
    Ref<ZLConditionUIFormat> red = main()->insert<ZLConditionUIFormat>();
    red->setForegroundColor(QColor(Qt::red));
    rule->setUiFormat(red);
    rule->setGrid(grid);
    // The colour goes to the columns named here, and the rule looks at the row, so the two are set
    // apart.
    rule->addApplyToGridColumnsObject(name.get());

    ZLXibView card;
    card.setViewModel(model(second));
    // Read while the second row is shown, which the rule does not match, so this is the colour of
    // the layout. The check that it is not red keeps the comparisons below meaningful.
    const QColor layout = tagged<QLabel>(&card, 100)->palette().color(QPalette::WindowText);
    ASSERT_NE(layout, QColor(Qt::red));
    const struct
    {
        Ref<ZLDIRow> row;
        QColor expected;
    } binds[] = {{first, QColor(Qt::red)}, {second, layout}, {first, QColor(Qt::red)}, {second, layout}};
    // Row 1 turns the label red and row 2 must bring the layout's colour back, twice over, so the
    // card has to restore the colour and not merely set one when a rule matches.
    for (const auto &bind : binds) {
        card.setViewModel(model(bind.row));
        EXPECT_EQ(tagged<QLabel>(&card, 100)->palette().color(QPalette::WindowText), bind.expected) << bind.row->rowID();
    }
}

TEST_F(CardViewTest, WebImagesLoadOnlyOverHttpAndHttps)
{
    HeldImageLoader loader;
    ZLImageLoader::registerLoader(&loader);
    const struct
    {
        const char *address;
        bool loads;
    } cases[] = {
        {"https://img.example/1.png", true}, {"http://img.example/1.png", true}, {"HTTPS://img.example/1.png", true},
        {"file:///etc/passwd", false},       {"ftp://img.example/1.png", false}, {"javascript:alert(1)", false},
        {"data:image/png;base64,AAAA", false}, {"", false},                       {"https:///nohost.png", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        loader.urls.clear();
        first->DIcellForDIcolumnID(QStringLiteral("C7"))->setValue(QString::fromLatin1(c.address));
        ZLXibView card;
        card.setViewModel(model(first));
        EXPECT_EQ(loader.urls, c.loads ? QStringList{QString::fromLatin1(c.address)} : QStringList());
    }
}

TEST_F(CardViewTest, AReusedCardNeverShowsTheImageOfTheRowItShowedBefore)
{
    HeldImageLoader loader;
    ZLImageLoader::registerLoader(&loader);
    ZLXibView card;
    card.setViewModel(model(first));
    card.setViewModel(model(second));
    // One load for each row: the first was started before the card moved on, and it is still open.
    ASSERT_EQ(loader.completions.size(), 2);
    auto *view = tagged<ZLCustomImageView>(&card, 180);
    // Taken while both loads are open, so this is the picture shown while waiting. It serves as
    // the reference for "unchanged" below.
    const QImage icon = view->image();
    QImage red(4, 4, QImage::Format_ARGB32), green(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    green.fill(Qt::green);
    // The late answer belongs to row 1 while the card shows row 2, so the view must keep its icon.
    // The second answer is for the row on show and replaces it.
    loader.completions.at(0)(red);
    EXPECT_EQ(view->image(), icon);
    loader.completions.at(1)(green);
    EXPECT_EQ(colorOf(view->image()), QColor(Qt::green));
    // The first row's image came while the card showed another: kept for when it comes back.
    card.setViewModel(model(first));
    EXPECT_EQ(colorOf(view->image()), QColor(Qt::red));
    // Coming back to row 1 found its image kept, so no third load was started.
    EXPECT_EQ(loader.urls.size(), 2);
    // A load that fails leaves the photo icon.
    ZLXibView other;
    Ref<ZLDIRow> third = row(3, {{"C7", "https://img.example/3.png"}});
    other.setViewModel(model(third));
    // A null image is how the loader reports a failure.
    loader.completions.last()(QImage());
    EXPECT_EQ(tagged<ZLCustomImageView>(&other, 180)->image(), icon);
}

TEST_F(CardViewTest, MapSnapshotsArriveForTheirOwnRowOnly)
{
    auto requests = std::make_shared<HeldMapRequests>();
    // The maker holds the requests through a shared pointer, so they stay alive if the queue calls
    // it after the test body has ended. It notes each request and answers none.
    ZLMapImageFactory::setMaker([requests](const QString &address, bool drawPin, const QSizeF &, ZLMapImageFactory::Completion done) {
        QMutexLocker lock(&requests->mutex);
        requests->addresses << address;
        requests->pins << drawPin;
        requests->completions << std::move(done);
    });
    ZLXibView card;
    card.resize(320, 200);
    card.setViewModel(model(first));
    auto *view = tagged<ZLCustomImageView>(&card, 160);
    EXPECT_TRUE(view->isSpinnerShown());
    // The container's map-disabled view shows the address icon at once and asks for no map.
    EXPECT_FALSE(tagged<kit::ImageView>(&card, 210)->image().isNull());
    card.setViewModel(model(second)); // before the first row's request went out
    // Each row asks for two maps: one for view 160 and one for view 211 inside the container. View
    // 210 asks for none, so two rows make four requests.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return requests->count() == 4; }, 20000));
    EXPECT_EQ(requests->addresses, (QStringList{"1 Main St", "1 Main St", "2 High St", "2 High St"}));
    EXPECT_EQ(requests->pins, (QList<bool>{true, false, true, false})) << "the container turns its pin off";

    // Index 0 is row 1's request for view 160, answered while the card already shows row 2.
    requests->answer(0, Qt::red);
    // Waits for the snapshot to reach the cache, which proves that the answer was handled.
    // Otherwise the checks that follow could pass just because it had not arrived yet.
    ASSERT_TRUE(platform::dispatch::runMainUntil(
        [&] { return cache->images.object(PageCacheKey{PageCacheKey::nameFor("map", 1, "GC5"), {}}).has_value(); }, 20000));
    EXPECT_TRUE(view->isSpinnerShown());
    EXPECT_NE(colorOf(view->image()), QColor(Qt::red));
    // Index 2 is row 2's request for the same view, and this one belongs to the row on show.
    requests->answer(2, Qt::green);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return colorOf(view->image()) == QColor(Qt::green); }, 20000));
    EXPECT_FALSE(view->isSpinnerShown());

    card.setViewModel(model(first));
    EXPECT_EQ(colorOf(view->image()), QColor(Qt::red));
    // Gives a needless new request the time to go out before the count is checked.
    platform::dispatch::runMainFor(250);
    EXPECT_EQ(requests->count(), 4) << "a kept snapshot is not asked for again";
}

TEST_F(CardViewTest, AMapArrivingAfterThePageWentIsDropped)
{
    auto requests = std::make_shared<HeldMapRequests>();
    ZLMapImageFactory::setMaker([requests](const QString &address, bool drawPin, const QSizeF &, ZLMapImageFactory::Completion done) {
        QMutexLocker lock(&requests->mutex);
        requests->addresses << address;
        requests->pins << drawPin;
        requests->completions << std::move(done);
    });
    ZLXibView card;
    card.setViewModel(model(first));
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return requests->count() == 2; }, 20000));
    // The token is what tells late answers that the page is gone. It is set after the requests
    // went out and before one is answered.
    cancel(mapCancelled);
    requests->answer(0, Qt::red);
    platform::dispatch::runMainFor(100);
    // A dropped answer leaves no trace: nothing in the cache, and the spinner still as it was.
    EXPECT_FALSE(cache->images.object(PageCacheKey{PageCacheKey::nameFor("map", 1, "GC5"), {}}).has_value());
    EXPECT_TRUE(tagged<ZLCustomImageView>(&card, 160)->isSpinnerShown());
}

TEST_F(CardViewTest, SparkChartsAreDrawnFromTheRowTheyWereAskedFor)
{
    struct Asked
    {
        QMutex mutex;
        QList<ZLChartImagesFactory::SparkRequest> requests;
    };
    auto asked = std::make_shared<Asked>();
    // Colours the picture by the first point it was given: 4 is row 1 and gives red, anything else
    // gives green. The colour then shows which row's numbers a chart was drawn from.
    ZLChartImagesFactory::setPainter([asked](const ZLChartImagesFactory::SparkRequest &request) {
        QMutexLocker lock(&asked->mutex);
        asked->requests << request;
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(request.series.value(0).value(0) == 4 ? Qt::red : Qt::green);
        return image;
    });
    ZLXibView card;
    card.resize(320, 200);
    card.setViewModel(model(first));
    card.setViewModel(model(second)); // within the tenth of a second
    auto *view = tagged<kit::ImageView>(&card, 170);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return colorOf(view->image()) == QColor(Qt::green); }, 20000));
    // Row 1's chart was drawn and kept although the card had moved on before it was ready. Had it
    // been drawn from the card's current row, it would be green here.
    const auto firstChart = cache->images.object(PageCacheKey{PageCacheKey::nameFor("spark", 1, "GC6"), {}});
    ASSERT_TRUE(firstChart.has_value());
    EXPECT_EQ(colorOf(*firstChart), QColor(Qt::red));
    {
        // Released at the end of this block, before the card is bound again, because the painter
        // takes the same mutex and it cannot be locked twice.
        QMutexLocker lock(&asked->mutex);
        ASSERT_EQ(asked->requests.size(), 2);
        // The two drawings may finish in either order, so row 1's request is found by its first
        // point and not by its place in the list.
        const ZLChartImagesFactory::SparkRequest &request = asked->requests.at(0).series.value(0).value(0) == 4
                                                                ? asked->requests.at(0)
                                                                : asked->requests.at(1);
        EXPECT_EQ(request.kind, ZLChartImagesFactory::SparkKind::Bar);
        EXPECT_EQ(request.series, (ZLChartImagesFactory::Series{{4, 0, 9}})) << "a text that is no number counts 0";
        EXPECT_EQ(request.yMin, 0);
        // Row 1 holds "4", "x" and "9", which become 4, 0 and 9; the bounds are 0 and 9.
        EXPECT_EQ(request.yMax, 9);
        EXPECT_EQ(request.colors, (QList<QColor>{QColor(Qt::blue)}));
        EXPECT_EQ(request.gaps, (ZLChartImagesFactory::Gaps{0, 0, 0}));
    }
    card.setViewModel(model(first));
    // Checked right after binding, without waiting, so the chart must come straight from the
    // cache.
    EXPECT_EQ(colorOf(view->image()), QColor(Qt::red));
}

} // namespace
