#include "../TemplatesTestSupport.h"

#include "templates/cards/CardMiniChart.h"
#include "templates/cards/ZLXibCollectionViewCell.h"
#include "templates/cards/ZLXibContainer.h"
#include "templates/cards/ZLXibView.h"

#include "ui/ZLCustomImageView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

using platform::store::Ref;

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
 </widget>
</ui>)";

class Taps : public ZLXibViewDelegate
{
public:
    QList<quint64> tags;
    void xibViewDidselectTagForSubView(ZLXibView *, quint64 tag, QWidget *) override { tags.append(tag); }
};

void tap(QWidget *view)
{
    for (const auto &recognizer : kit::gestureRecognizers(view)) {
        const QPointF at = view->mapToGlobal(QPointF(1, 1));
        recognizer->press(at, 0);
        recognizer->release(at, 10);
    }
}

class CardViewTest : public templatestest::SampleDataItemTest
{
protected:
    Ref<ZLGridColumn> name, site, chart, photo;
    Ref<ZLDIRow> first, second;
    CardSharedCacheRef cache = std::make_shared<CardSharedCache>();
    std::shared_ptr<Taps> tapsRef = std::make_shared<Taps>();
    Taps &taps = *tapsRef;

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        name = gridColumn("GC1", "C1", "Text", 1, "Task");
        site = gridColumn("GC2", "C2", "Text", 2, "Site");
        chart = gridColumn("GC3", "C3", "MiniChart", 3, "Effort");
        photo = gridColumn("GC4", "C4", "Image", 4, "Photo");
        first = row(1, {{"C1", "Fence"}, {"C2", "North"}, {"C3", "bvg;ff0000;1,2;a|b;5"}, {"C4", "0g"}});
        second = row(2, {{"C1", "Roof"}, {"C2", "South"}, {"C3", ""}, {"C4", "x"}});
        Ref<ZLXib> xib = main()->insert<ZLXib>();
        xib->setXibID(QStringLiteral("CARD"));
        xib->setXibData(QByteArray(CardDocument));
        grid->addXibsObject(xib.get());
        Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(QStringLiteral("A1"));
        action->setName(QStringLiteral("Add note"));
        grid->addActionsObject(action.get());
        map(100, "GC1");
        map(99, "GC1");
        map(-5, "GC2");
        map(101, "GC2");
        map(120, "GC2");
        map(140, "GC3");
        map(150, "GC4");
        map(130, "", "A1");
    }
    void TearDown() override
    {
        CardChartFactory::setMaker({});
        name = site = chart = photo = nullptr;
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

    ZLXibViewModelRef model(const Ref<ZLDIRow> &row)
    {
        auto m = std::make_shared<ZLXibViewModel>();
        m->modelManagedObject = grid;
        m->row = row;
        m->xibID = QStringLiteral("CARD");
        m->sharedCache = cache;
        m->delegate = tapsRef;
        return m;
    }

    template <class T>
    static T *tagged(QWidget *root, int tag)
    {
        return qobject_cast<T *>(kit::view::viewWithTag(root, tag));
    }
};

TEST_F(CardViewTest, BindsTagsOfAHundredAndAboveComparedUnsigned)
{
    ZLXibView card;
    card.resize(320, 200);
    card.setViewModel(model(first));
    EXPECT_EQ(tagged<QLabel>(&card, 100)->text(), "Fence");
    EXPECT_EQ(tagged<QLabel>(&card, 99)->text(), "layout");
    EXPECT_EQ(tagged<QLabel>(&card, -5)->text(), "North");
    EXPECT_EQ(tagged<QPushButton>(&card, 101)->text(), "North");
    EXPECT_EQ(tagged<QLabel>(&card, 130)->text(), "Add note");
    EXPECT_EQ(tagged<QLabel>(&card, 100)->textFormat(), Qt::PlainText);
}

TEST_F(CardViewTest, ElementsContainerShowsTheTitleInItsTitleViewAndTheValueElsewhere)
{
    ZLXibView card;
    card.setViewModel(model(first));
    EXPECT_EQ(tagged<QLabel>(&card, 201)->text(), "Site");
    EXPECT_EQ(tagged<QLabel>(&card, 202)->text(), "North");
}

TEST_F(CardViewTest, ReBindingKeepsOneLayoutAndOneTapTargetPerView)
{
    ZLXibView card;
    for (int i = 0; i < 4; ++i)
        card.setViewModel(model(i % 2 ? second : first));
    EXPECT_EQ(card.buildCount(), 1);
    EXPECT_EQ(tagged<QLabel>(&card, 100)->text(), "Roof");
    tagged<QPushButton>(&card, 101)->click();
    EXPECT_EQ(taps.tags, (QList<quint64>{101}));
    taps.tags.clear();
    EXPECT_EQ(kit::gestureRecognizers(kit::view::viewWithTag(&card, 130)).size(), 1u);
    tap(kit::view::viewWithTag(&card, 130));
    EXPECT_EQ(taps.tags, (QList<quint64>{130}));
}

TEST_F(CardViewTest, TapsInsideAnElementsContainerReportTheContainerAndTheDetailTriggerItsTag)
{
    ZLXibView card;
    card.setViewModel(model(first));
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
    tagged<QLabel>(&card, 100)->setText(QStringLiteral("changed"));
    card.setViewModel(m);
    card.setViewModel(nullptr);
    EXPECT_EQ(tagged<QLabel>(&card, 100)->text(), "changed");
}

TEST_F(CardViewTest, MiniChartsAreMadeOncePerRowReusedAndTakenOutForARowWithout)
{
    int made = 0;
    CardChartFactory::setMaker([&](const CardMiniChart &, const QSize &) {
        ++made;
        return new QWidget;
    });
    ZLXibView card;
    card.setViewModel(model(first));
    QWidget *container = kit::view::viewWithTag(&card, 140);
    ASSERT_EQ(container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
    card.setViewModel(model(second));
    EXPECT_TRUE(container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    card.setViewModel(model(first));
    EXPECT_EQ(container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(cache->charts.count(), 1);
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
    for (const QString &text : {QStringLiteral("abc"), QString(17 * 1024 * 1024, QLatin1Char('0'))}) {
        first->DIcellForDIcolumnID(QStringLiteral("C4"))->setValue(text);
        ZLXibView other;
        other.setViewModel(model(first));
        EXPECT_FALSE(tagged<ZLCustomImageView>(&other, 150)->isSpinnerShown());
    }
    EXPECT_EQ(ZLCustomImageView::resolvedSourceType(4, QStringLiteral("0g")), 2u);
    EXPECT_EQ(ZLCustomImageView::resolvedSourceType(4, QStringLiteral("x")), 0u);
    EXPECT_EQ(ZLCustomImageView::resolvedSourceType(4, QStringLiteral("https://a/b.png")), 1u);
}

TEST_F(CardViewTest, HostileDocumentsLeaveTheCardEmpty)
{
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
    cell.addShadow();
    cell.addShadow();
    EXPECT_EQ(cell.shadowCount(), 1);
    cell.setCellModel(model(first));
    ZLXibView *card = cell.xibView();
    cell.setCellModel(model(second));
    EXPECT_EQ(cell.xibView(), card);
    EXPECT_EQ(cell.contentView()->findChildren<ZLXibView *>().size(), 1);
    EXPECT_EQ(card->buildCount(), 1);
    EXPECT_EQ(tagged<QLabel>(card, 100)->text(), "Roof");
}

} // namespace
