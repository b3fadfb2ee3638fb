/*
 * Fills the store's main context with one report, tab, template and data item, then shows the
 * template's page in a test harness. A test first adds grid columns, actions and rows to that
 * graph and then calls show(), which saves the store and creates and filters the page unless
 * makeScreen() has already done so. The card accessors read the carousel of the page, so they need
 * that call first. Launches the page sends to its delegate end up in a list the test can compare.
 * The store fixture underneath is set up before this graph and taken down after it.
 */
#pragma once

// The cover flow over a small sample store: a "CoverFlow" template over a data item of sites
// (name, photo, city, manager), with grid columns, out-grid actions, in a tab of a report; a
// report screen stand-in that records the actions the cards launch.

#include "tests/Model/SharedStoreTest.h"

#include "templates/base/ZLTemplateDelegate.h"
#include "templates/lists/coverflow/CoverFlowRegistration.h"
#include "templates/lists/coverflow/ZLContactsCoverFlowView.h"
#include "templates/lists/coverflow/ZLCoverFlowViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/test/Harness.h"

#include <map>
#include <memory>
#include <vector>

namespace coverflowtest {

using platform::store::Ref;

class RecordingReportScreen : public ZLTemplateDelegate
{
public:
    // One entry per launch, in call order. The action is kept by name only, so a test compares it
    // with the name it gave to action().
    std::vector<std::pair<QString, Ref<ZLDIRow>>> launched;

    // Claims the launch operation alone, so a caller that asks first sees the other delegate
    // operations as unsupported.
    bool answers(Operation operation) const override
    {
        return operation == Operation::LaunchActionViewControllerWithActionAndRow;
    }
    // A launch without an action is still recorded, with a null name, so it counts in the size of
    // the list.
    void launchActionViewControllerWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row) override
    {
        launched.emplace_back(action ? action->name() : QString(), row);
    }
};

// Data columns: N name, P photo, C city, M manager. `Base` is the store fixture (the plain one,
// or the one with a sample publisher).
template <class Base>
class CoverFlowFixture : public Base
{
protected:
    using Base::main;
    using Base::save;

    // Hides the base's static function of the same name, hence the explicit call. Fonts and page
    // registrations are made once per suite, before the first SetUp().
    static void SetUpTestSuite()
    {
        Base::SetUpTestSuite();
        SkinFonts::registerFonts();
        registerCoverFlowPages();
    }

    void SetUp() override
    {
        Base::SetUp();
        item = ZLCoreData::mainContext()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI_SITES"));
        report = ZLCoreData::mainContext()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R1"));
        tab = ZLCoreData::mainContext()->insert<ZLTab>();
        tab->setName(QStringLiteral("Flow"));
        tab->setReport(report);
        contacts = ZLCoreData::mainContext()->insert<ZLContacts>();
        contacts->setTemplateID(QStringLiteral("T_FLOW"));
        contacts->setType(QStringLiteral("CoverFlow"));
        // The template points at its item twice, by this identifier and by the relationship on the
        // next line. Both must name the same item, so a new identifier has to change here and in
        // the item above.
        contacts->setDataItemID(QStringLiteral("DI_SITES"));
        contacts->setDataItem(item);
        contacts->setTab(tab);
        // N and P are the column identifiers that site() fills; renaming one here alone would
        // leave the template pointing at a column the rows don't have.
        contacts->setColumnNameDataItemID(QStringLiteral("N"));
        contacts->setColumnImageDataItemID(QStringLiteral("P"));
        contacts->setImageSource(QStringLiteral("URL"));
    }

    // Resetting the screen drops only the fixture's own reference; the harness, which was given
    // the same controller, goes next. The store objects follow, so the fixture holds none of them
    // when the base tears down.
    void TearDown() override
    {
        screen.reset();
        harness.reset();
        contacts = nullptr;
        tab = nullptr;
        report = nullptr;
        item = nullptr;
        Base::TearDown();
    }

    // The column identifier doubles as the friendly name, so a caption reads "GC_CITY". The second
    // argument ties the column to the cells that row() writes.
    Ref<ZLGridColumn> gridColumn(const QString &columnID, const QString &dataItemColumnID, const QString &type, int ordinal)
    {
        Ref<ZLGridColumn> c = ZLCoreData::mainContext()->insert<ZLGridColumn>();
        c->setColumnID(columnID);
        c->setDataItemColumnID(dataItemColumnID);
        c->setColumnType(type);
        c->setColumnFriendlyName(columnID);
        c->setOrdinal(ordinal);
        contacts->addGridColumnsObject(c.get());
        return c;
    }

    // SetUp() adds no grid columns, so a test that wants these two must ask for them. C and M are
    // the columns site() fills with the city and the manager.
    void standardColumns()
    {
        gridColumn(QStringLiteral("GC_CITY"), QStringLiteral("C"), QStringLiteral("Text"), 1);
        gridColumn(QStringLiteral("GC_MANAGER"), QStringLiteral("M"), QStringLiteral("Text"), 2);
    }

    // The name doubles as the identifier, so two actions of one test need different names to be
    // told apart.
    Ref<ZLAction> action(const QString &name, const QString &location, int ordinal)
    {
        Ref<ZLAction> a = ZLCoreData::mainContext()->insert<ZLAction>();
        a->setActionID(name);
        a->setName(name);
        a->setActionLocation(location);
        a->setOrdinal(ordinal);
        a->setTemplate_(contacts);
        return a;
    }

    // Adds a row with one cell per entry. Data columns are shared between rows: the first site()
    // creates four columns and four cells, the second finds those columns and adds four cells,
    // which leaves 4 columns and 8 cells. This relies on the lookup seeing columns that are not
    // saved yet.
    Ref<ZLDIRow> row(qint64 rowID, const std::map<QString, QString> &values)
    {
        Ref<ZLDIRow> r = ZLCoreData::mainContext()->insert<ZLDIRow>();
        r->setRowID(rowID);
        r->setDataItem(item);
        // A std::map runs in key order, so site() creates its columns as C, M, N, P, whatever the
        // order in its braces.
        for (const auto &[columnID, value] : values) {
            Ref<ZLDIColumn> c = item->DIcolumnWithID(columnID);
            if (!c) {
                c = ZLCoreData::mainContext()->insert<ZLDIColumn>();
                c->setColumnID(columnID);
                c->setDataItem(item);
            }
            Ref<ZLDICell> cell = ZLCoreData::mainContext()->insert<ZLDICell>();
            cell->setColumnID(columnID);
            cell->setValue(value);
            cell->setColumn(c);
            cell->setRow(r);
        }
        return r;
    }

    // Without a photo the row still gets a P cell, with a null value; "no photo" here means an
    // empty cell, not a missing one.
    Ref<ZLDIRow> site(qint64 rowID, const QString &name, const QString &photo = {})
    {
        return row(rowID, {{QStringLiteral("N"), name},
                           {QStringLiteral("P"), photo},
                           {QStringLiteral("C"), QStringLiteral("Seattle")},
                           {QStringLiteral("M"), QStringLiteral("Ann Adams")}});
    }

    // The page as the report screen makes it: created, filtered before its view exists, then
    // given its delegate.
    kit::Ref<ZLCoverFlowViewController> makeScreen()
    {
        // Saving comes first, so the page is created from data already in the store.
        save();
        screen = ZLCoverFlowViewController::initWithModelObject(contacts);
        // Creation can give null, which is returned as it is, for a test to check.
        if (screen) {
            screen->filter();
            screen->setTemplateDelegate(&reportScreen);
        }
        return screen;
    }

    void show(const kit::DeviceProfile &profile = kit::DeviceProfile::phone(),
              kit::Orientation orientation = kit::Orientation::Portrait)
    {
        harness = std::make_unique<kit::test::Harness>(profile, orientation);
        // A page made earlier by makeScreen() is kept, and then nothing is saved here; rows added
        // in between need their own save().
        if (!screen)
            makeScreen();
        harness->setRootViewController(screen);
        harness->flush();
    }

    kit::Carousel &carousel() const { return *screen->ZLCoverFlow(); }
    // Gives null both when the carousel has no view at the index and when the view there is of
    // another class.
    ZLContactsCoverFlowView *card(int index) const
    {
        return dynamic_cast<ZLContactsCoverFlowView *>(carousel().itemViewAtIndex(index));
    }

    // The page gets the plain address of this member. It is declared before the page and the
    // harness, so it is destroyed after them.
    RecordingReportScreen reportScreen;
    Ref<ZLDataItem> item;
    Ref<ZLReport> report;
    Ref<ZLTab> tab;
    Ref<ZLContacts> contacts;
    kit::Ref<ZLCoverFlowViewController> screen;
    std::unique_ptr<kit::test::Harness> harness;
};

using CoverFlowTest = CoverFlowFixture<SharedStoreTest>;

} // namespace coverflowtest
