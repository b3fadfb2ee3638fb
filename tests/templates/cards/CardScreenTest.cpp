/*
 * Checks the card screen's controller: how it groups, sorts, filters and sizes rows, what a tap on
 * a card leads to, and what it shows without rows or without a usable layout. The fixture builds a
 * grid with two layouts and a set of tag mappings, and its screen() helper returns a controller
 * that has a view, a delegate and filtered rows. Tests add rows first and then call screen(),
 * because rows reach the sections through filter(). Rows or grid settings changed later need
 * another filter() call.
 */
#include "../TemplatesTestSupport.h"

#include "templates/cards/ZLXibCollectionViewCell.h"
#include "templates/cards/ZLXibCollectionViewController.h"
#include "templates/cards/ZLXibView.h"

#include "templates/base/ZLTemplateDelegate.h"

#include "ui/CollectionHeaderView.h"
#include "ui/EmptyDataView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"
#include "platform/kit/View.h"
#include "tests/support/ModuleFolder.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

using platform::store::Ref;

// A card with a single label, tag 100. A fixed width of 0 leaves the width to the screen, while
// 120 fixes the height. The compact horizontal and regular vertical insets are both 10 by 8, so a
// phone in portrait gets the same insets whichever of the two is used.
const char *const Card = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="ZLXibContainer" name="card">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>120</height></rect></property>
  <property name="hasShadow"><bool>true</bool></property>
  <property name="compactHorizontalFixedSize"><sizef><width>0</width><height>120</height></sizef></property>
  <property name="compactHorizontalInsetSize"><sizef><width>10</width><height>8</height></sizef></property>
  <property name="regularVerticalFixedSize"><sizef><width>0</width><height>120</height></sizef></property>
  <property name="regularVerticalInsetSize"><sizef><width>10</width><height>8</height></sizef></property>
  <property name="regularHorizontalFixedSize"><sizef><width>0</width><height>120</height></sizef></property>
  <widget class="QLabel" name="value">
   <property name="tag" stdset="0"><number>100</number></property>
  </widget>
 </widget>
</ui>)";

// Stands in for the screen's owner and writes each request down as text, so a test can check which
// requests came and in what order.
class Host : public ZLTemplateDelegate
{
public:
    QStringList calls;
    // Claims to handle any operation, so the screen has no reason to hold a request back.
    bool answers(Operation) const override { return true; }
    void moveToDetailedViewWithGrid(const Ref<ZLTemplate> &, const Ref<ZLDIRow> &row) override
    {
        calls << QStringLiteral("detail %1").arg(row->rowID());
    }
    void launchActionViewControllerWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &) override
    {
        calls << QStringLiteral("action ") + action->actionID();
    }
};

class CardScreenTest : public templatestest::SampleDataItemTest
{
protected:
    // A fixture member, so it outlives the screens made inside a test body, which are given its
    // bare address.
    Host host;

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        gridColumn("GC1", "C1", "Text", 1, "Task");
        gridColumn("GC2", "C2", "Text", 2, "Site");
        grid->setType(QStringLiteral("Card"));
        grid->setMainXibID(QStringLiteral("MAIN"));
        // Both layouts use the same document. A pushed screen is therefore told apart by its
        // layout ID and not by its look.
        for (const char *id : {"MAIN", "MORE"}) {
            Ref<ZLXib> xib = main()->insert<ZLXib>();
            xib->setXibID(QString::fromLatin1(id));
            xib->setXibData(QByteArray(Card));
            grid->addXibsObject(xib.get());
        }
        Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setActionID(QStringLiteral("A1"));
        action->setName(QStringLiteral("Add note"));
        grid->addActionsObject(action.get());
        // The mappings overlap on purpose, so that the tap test can see which rule wins. Tag 9999
        // has an action as well, tag 110 has both an action and a layout to open, tag 111 names an
        // action the grid does not have, and tag 112 has a column and a layout to open.
        map(100, "GC1");
        map(9999, "GC1", "A1");
        map(110, "", "A1", "MORE");
        map(111, "", "NOPE");
        map(112, "GC2", "", "MORE");
    }

    // Adds one mapping for the MAIN layout. Arguments left out become empty strings, so a tag with
    // no action or no layout to open carries an empty ID.
    void map(qint64 tag, const char *column, const char *action = "", const char *open = "")
    {
        Ref<ZLXibMapping> mapping = main()->insert<ZLXibMapping>();
        mapping->setXibID(QStringLiteral("MAIN"));
        mapping->setViewTag(tag);
        mapping->setGridColumnID(QString::fromLatin1(column));
        mapping->setActionID(QString::fromLatin1(action));
        mapping->setOpenXibID(QString::fromLatin1(open));
        mapping->setShowsData(true);
        grid->addXibsMappingsObject(mapping.get());
    }

    // Builds a screen the size of a phone in portrait unless told otherwise. Asking for the view
    // loads it, so here the view exists before the rows are filtered; the test that needs the
    // opposite order builds its screen by hand.
    kit::Ref<ZLXibCollectionViewController> screen(QSize size = QSize(375, 667))
    {
        auto s = ZLXibCollectionViewController::initWithModelObject(grid);
        s->view()->resize(size);
        s->setTemplateDelegate(&host);
        s->filter();
        return s;
    }
};

TEST_F(CardScreenTest, SectionsSortByCodeUnitAndRowsWithoutASectionValueAreHidden)
{
    // Rows go in out of order, and row 5 has an empty site. The keys sort by character code: "10"
    // comes before "9" because '1' is less than '9', and "Apple" before "apple" because capitals
    // have lower codes.
    grid->setSectionSourceColumnID(QStringLiteral("C2"));
    row(4, {{"C1", "d"}, {"C2", "apple"}});
    row(1, {{"C1", "a"}, {"C2", "9"}});
    row(3, {{"C1", "c"}, {"C2", "Apple"}});
    row(2, {{"C1", "b"}, {"C2", "10"}});
    row(5, {{"C1", "e"}, {"C2", ""}});
    row(6, {{"C1", "f"}, {"C2", "10"}});
    auto s = screen();
    EXPECT_EQ(s->sectionsKeysArray(), (QStringList{"10", "9", "Apple", "apple"}));
    // Section 0 is "10", shared by rows 2 and 6, which must come in row ID order.
    const auto tens = s->sectionArrayForSectionIndex(0);
    ASSERT_EQ(tens.size(), 2);
    EXPECT_EQ(tens.at(0)->rowID(), 2);
    EXPECT_EQ(tens.at(1)->rowID(), 6);
    int shown = 0;
    for (int i = 0; i < s->sectionsKeysArray().size(); ++i)
        shown += s->numberOfItemsInSection(s->collectionView(), i);
    // Six rows went in and five are shown: two under "10" and one under each of the other three
    // keys. Row 5 belongs to no section.
    EXPECT_EQ(shown, 5);
    // With more than one section a header is as wide as the collection and 50 high.
    EXPECT_EQ(s->referenceSizeForHeaderInSection(s->collectionView(), nullptr, 0), QSize(s->collectionView()->width(), 50));
}

TEST_F(CardScreenTest, OneSectionShowsNoHeaderAndCardsAreSizedByTheLayout)
{
    row(2, {{"C1", "b"}});
    row(1, {{"C1", "a"}});
    auto s = screen();
    // Without a section column the rows share one section whose key is two spaces. The key is not
    // empty, which sets it apart from the rows hidden for an empty section value.
    EXPECT_EQ(s->sectionsKeysArray(), (QStringList{"  "}));
    EXPECT_EQ(s->referenceSizeForHeaderInSection(s->collectionView(), nullptr, 0), QSize(0, 0));
    // Row 2 was added first, yet row 1 leads: the order comes from the row ID.
    EXPECT_EQ(s->sectionArrayForSectionIndex(0).first()->rowID(), 1);
    EXPECT_TRUE(s->hasShadow());
    ASSERT_TRUE(s->cellSizeModel());
    // The size classes are set by hand, so the result does not depend on the device the test runs
    // on.
    kit::TraitCollection phone;
    phone.horizontalSizeClass = kit::SizeClass::Compact;
    phone.verticalSizeClass = kit::SizeClass::Regular;
    s->calculateCellSizesForTraitCollectionForSize(phone, QSizeF(375, 667));
    EXPECT_EQ(s->insetForSectionAtIndex(s->collectionView(), nullptr, 0), QMargins(10, 8, 10, 8));
    const QSize item = s->sizeForItemAtIndexPath(s->collectionView(), nullptr, {0, 0});
    EXPECT_EQ(item.height(), 120);
    // The layout leaves the width open, so the card takes the screen's width less both side
    // insets: 375 - 2 * 10 = 355.
    EXPECT_EQ(item.width(), 375 - 20);
}

TEST_F(CardScreenTest, ALayoutWithoutDocumentGivesZeroSizesAndNoShadow)
{
    // Has to happen before screen(), so that the controller meets the empty document from the
    // start.
    grid->xibWithID(QStringLiteral("MAIN"))->setXibData(QByteArray());
    row(1, {{"C1", "a"}});
    auto s = screen();
    EXPECT_FALSE(s->hasShadow());
    EXPECT_EQ(s->sizeForItemAtIndexPath(s->collectionView(), nullptr, {0, 0}), QSize(0, 0));
    EXPECT_EQ(s->insetForSectionAtIndex(s->collectionView(), nullptr, 0), QMargins());
    // Nothing is asserted after these two calls: the point is that a reload and a layout pass get
    // through with items of zero size.
    s->collectionView()->reloadData();
    s->collectionView()->collectionViewLayout()->prepareLayout();
}

TEST_F(CardScreenTest, TapsRunDetailThenActionThenAnotherCardThenTheColumn)
{
    row(1, {{"C1", "a"}, {"C2", "North"}});
    auto s = screen();
    ZLXibView card;
    // The card is given the model of the row at section 0, item 0, and that is how the screen
    // knows which row a tap belongs to.
    card.setViewModel(s->cellModelForIndexPath({0, 0}));
    // Tag 9999 asks for the detail view although its mapping also names action A1. Tag 110 runs
    // its action although it also names a layout. Tag 111 names an unknown action and has nothing
    // else, so it adds no call.
    s->xibViewDidselectTagForSubView(&card, 9999, &card);
    s->xibViewDidselectTagForSubView(&card, 110, &card);
    s->xibViewDidselectTagForSubView(&card, 111, &card);
    EXPECT_EQ(host.calls, (QStringList{"detail 1", "action A1"}));
    // With no action in the way, tag 112 opens its layout in a new screen. Row 1 is the sole row,
    // so the new screen has one row in its first section.
    s->xibViewDidselectTagForSubView(&card, 112, &card);
    ASSERT_TRUE(s->lastPushedScreen());
    EXPECT_EQ(s->lastPushedScreen()->currentXibID(), "MORE");
    EXPECT_EQ(s->lastPushedScreen()->sectionArrayForSectionIndex(0).size(), 1);
}

TEST_F(CardScreenTest, CellsAreCardsOfTheirRowsWithOneShadow)
{
    row(1, {{"C1", "first"}});
    row(2, {{"C1", "second"}});
    auto s = screen();
    s->collectionView()->reloadData();
    // Item 1 of section 0 is the second row, so the label must read "second"; a cell bound to the
    // wrong item would read "first".
    auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(s->cellForItemAtIndexPath(s->collectionView(), {0, 1}));
    ASSERT_NE(cell, nullptr);
    // The layout asks for a shadow, and the cell must have added it once by the time it is handed
    // out.
    EXPECT_EQ(cell->shadowCount(), 1);
    auto *label = qobject_cast<QLabel *>(kit::view::viewWithTag(cell->xibView(), 100));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "second");
}

TEST_F(CardScreenTest, DataItemUpdatesOfAnotherItemChangeNothing)
{
    row(1, {{"C1", "a"}});
    auto s = screen();
    // A foreign ID and then the screen's own: after both, the one section is still there.
    s->updateDataItemID(QStringLiteral("other"));
    s->updateDataItemID(grid->dataItemID());
    EXPECT_EQ(s->sectionsKeysArray().size(), 1);
}

TEST_F(CardScreenTest, RowsFilteredBeforeTheViewLoadsAreShownWhenItLoads)
{
    grid->setSectionSourceColumnID(QStringLiteral("C2"));
    row(1, {{"C1", "a"}, {"C2", "North"}});
    row(2, {{"C1", "b"}, {"C2", "South"}});
    // As the report screen does: every page filtered first, its view loaded when it is shown.
    auto s = ZLXibCollectionViewController::initWithModelObject(grid);
    // No view exists yet at this point. The sections must be kept until the view loads and asks
    // for them, or the collection would come up empty.
    s->filter();
    s->view()->resize(375, 667);
    // Cells are made during layout, so it is forced here before the collection is asked for one.
    kit::layoutIfNeeded(s->view());
    ASSERT_EQ(s->collectionView()->numberOfSections(), 2);
    EXPECT_EQ(s->collectionView()->numberOfItemsInSection(1), 1);
    // Section 0 is "North" and holds row 1, so the label must read "a".
    auto *cell = dynamic_cast<ZLXibCollectionViewCell *>(s->collectionView()->cellForItemAtIndexPath(kit::IndexPath{0, 0}));
    ASSERT_TRUE(cell && cell->xibView());
    auto *value = qobject_cast<QLabel *>(kit::view::viewWithTag(cell->xibView(), 100));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text(), "a");
}

// The report, tab, slicers and mappings are linked first, then the same three rows are filtered
// with different selections and a new screen for each.
TEST_F(CardScreenTest, SlicersFilterByTheColumnTheyMapForThisTemplateOnly)
{
    Ref<ZLReport> report = main()->insert<ZLReport>();
    report->setReportID(QStringLiteral("R1"));
    Ref<ZLTab> tab = main()->insert<ZLTab>();
    tab->setName(QStringLiteral("Cards"));
    tab->setReport(report);
    grid->setTab(tab);
    // S1 filters the site (C2) in this template; S2 filters the task (C1) of another template only.
    const struct
    {
        const char *slicerID, *templateID, *column;
    } slicers[] = {{"S1", "T1", "C2"}, {"S2", "OTHER", "C1"}};
    for (const auto &c : slicers) {
        Ref<ZLSlicer> slicer = main()->insert<ZLSlicer>();
        slicer->setSlicerID(QString::fromLatin1(c.slicerID));
        slicer->setReport(report);
        Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
        // The mapping's tab ID takes a template's ID here, not the name of the tab made above.
        // "T1" is the one that takes effect for this grid.
        mapping->setTabID(QString::fromLatin1(c.templateID));
        mapping->setSourceColumnID(QString::fromLatin1(c.column));
        mapping->setSlicer(slicer);
    }
    // Makes a stored value for one slicer. A selection is then a dictionary from slicer ID to a
    // list of such values.
    const auto value = [&](const char *slicerID, const char *text) {
        Ref<ZLSlicerValue> v = main()->insert<ZLSlicerValue>();
        v->setSlicerID(QString::fromLatin1(slicerID));
        v->setValue(QString::fromLatin1(text));
        return v;
    };
    row(3, {{"C1", "c"}, {"C2", "North"}});
    row(1, {{"C1", "a"}, {"C2", "North"}});
    row(2, {{"C1", "b"}, {"C2", "South"}});
    // Values within a slicer widen the result: North and South together give back all three rows.
    // A slicer without a mapping for this template is ignored. In the last case S1 keeps row 2
    // alone, while S2 with "a" would leave just row 1 if it were applied, so the expected row
    // shows that it is not.
    const struct
    {
        const char *name;
        TabContainerViewController::SlicersDict selection;
        QList<qint64> rows;
    } cases[] = {
        {"none", {}, {1, 2, 3}},
        {"mapped", {{"S1", {value("S1", "North")}}}, {1, 3}},
        {"mapped, two values", {{"S1", {value("S1", "North"), value("S1", "South")}}}, {1, 2, 3}},
        {"another template's", {{"S2", {value("S2", "b")}}}, {1, 2, 3}},
        {"unknown slicer", {{"S9", {value("S9", "South")}}}, {1, 2, 3}},
        {"all three", {{"S1", {value("S1", "South")}}, {"S2", {value("S2", "a")}}, {"S9", {value("S9", "x")}}}, {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = ZLXibCollectionViewController::initWithModelObject(grid);
        s->setSlicersDict(c.selection);
        s->filter();
        QList<qint64> shown;
        // No section column is set, so section 0 holds whatever passed the filter, in row ID
        // order.
        for (const Ref<ZLDIRow> &r : s->sectionArrayForSectionIndex(0))
            shown << r->rowID();
        EXPECT_EQ(shown, c.rows);
        // The selection is translated from slicer IDs to column IDs: S1 becomes C2, and slicers
        // that do not apply leave no key behind.
        EXPECT_EQ(s->getDISlicersDict().keys(), c.selection.contains("S1") ? QStringList{"C2"} : QStringList());
    }
}

TEST_F(CardScreenTest, TheNoDataLabelShowsWithoutRowsAndGoesWhenRowsCome)
{
    grid->setSectionSourceColumnID(QStringLiteral("C2"));
    row(1, {{"C1", "a"}, {"C2", ""}}); // no section: not shown
    auto s = screen();
    ASSERT_NE(s->emptyDataView(), nullptr);
    // Visibility is asked relative to the screen's view, because that view is not shown in a
    // window here and plain isVisible() would be false.
    EXPECT_TRUE(s->emptyDataView()->isVisibleTo(s->view()));
    EXPECT_EQ(s->numberOfSectionsInCollectionView(s->collectionView()), 0);
    row(2, {{"C1", "b"}, {"C2", "North"}});
    // The new row counts from this call on; adding it to the store does not by itself change the
    // sections.
    s->filter();
    // The label is gone altogether, not just hidden, so code that uses it has to check for null.
    EXPECT_EQ(s->emptyDataView(), nullptr);
    EXPECT_EQ(s->numberOfItemsInSection(s->collectionView(), 0), 1);
    // A section column no row has a value in: no card, the label again.
    grid->setSectionSourceColumnID(QStringLiteral("C9"));
    s->filter();
    EXPECT_NE(s->emptyDataView(), nullptr);
}

// The section headers the collection shows are those of their interface file: clear, with the
// title in the skin's section font and title colour.
TEST_F(CardScreenTest, SectionHeadersShowTheirKeysInTheSkinsSectionLook)
{
    grid->setSectionSourceColumnID(QStringLiteral("C2"));
    row(1, {{"C1", "a"}, {"C2", "North"}});
    row(2, {{"C1", "b"}, {"C2", "South"}});
    kit::test::Harness harness(kit::DeviceProfile::tablet());
    auto s = screen();
    // Headers are views the collection makes while laying out, so the screen goes into a harness
    // and is flushed before they are looked up.
    harness.setRootViewController(std::make_shared<kit::NavigationController>(s));
    harness.flush();
    SkinManager &skin = SkinManager::defaultManager();
    const std::optional<QFont> sectionFont = skin.fonts().collectionSection();
    // The skin's section font is optional. It is checked here because the loop below dereferences
    // it.
    ASSERT_TRUE(sectionFont);
    const QStringList keys{"North", "South"};
    // The position in `keys` doubles as the section index, which holds because "North" sorts
    // before "South".
    for (int section = 0; section < keys.size(); ++section) {
        SCOPED_TRACE(keys.at(section).toStdString());
        auto *header = dynamic_cast<CollectionHeaderView *>(
            s->collectionView()->supplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath(section, 0)));
        ASSERT_NE(header, nullptr);
        ASSERT_NE(header->textLabel(), nullptr);
        EXPECT_EQ(header->textLabel()->text(), keys.at(section));
        EXPECT_EQ(header->textLabel()->font().family(), sectionFont->family());
        EXPECT_EQ(kit::fontSize(header->textLabel()->font()), kit::fontSize(*sectionFont));
        EXPECT_EQ(header->textLabel()->textColor(), skin.colors().cellTitleColor());
        // Clear means a valid colour with alpha 0. An invalid colour does not count, so both
        // conditions are checked.
        const QColor background = kit::view::backgroundColor(header);
        EXPECT_TRUE(background.isValid() && background.alpha() == 0) << background.name(QColor::HexArgb).toStdString();
    }
}

} // namespace

// Without the module that builds card documents, the page says which facility is missing, once,
// and stays usable: its rows are still counted, and nothing is drawn for them.
TEST_F(CardScreenTest, WithoutTheDocumentsModule_ThePageAlertsOnceAndKeepsItsRows)
{
    // A module already loaded into the process cannot be made missing again, so the test is
    // skipped in that case. When it runs alone, an earlier load is a failure, because it means
    // something loaded the module before a card asked for it.
    if (tests::WithoutModules::isLoaded("zenlark-interface-documents.so")) {
        ASSERT_FALSE(tests::WithoutModules::runsAlone()) << "the module is loaded before anything asked for it";
        GTEST_SKIP() << "the module was loaded by an earlier test of this process";
    }
    // Must exist before the first screen is built, and is declared before the harness and the
    // screen so that it is destroyed after them.
    tests::WithoutModules without;
    ASSERT_TRUE(without.isValid());
    row(1, {{"C1", "a"}});
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto s = screen();
    harness.setRootViewController(std::make_shared<kit::NavigationController>(s));
    harness.flush();
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("The interface document loader could not be loaded."));
    // The count comes from the filtered rows and not from built cards, so it stays at 1 without
    // the loader.
    EXPECT_EQ(s->numberOfItemsInSection(s->collectionView(), 0), 1);
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
    harness.flush();
    // Reloading has the collection ask for its cells again and so meets the missing loader a
    // second time. No new alert may follow the one that was dismissed.
    s->collectionView()->reloadData();
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
}
