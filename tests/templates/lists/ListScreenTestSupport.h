#pragma once

// List template screens over a small sample store, shown in the kit harness: a grid template with
// columns over a data item, in a tab of a report with slicers, and a report screen stand-in that
// records what the list asks of it.

#include "ListsTestSupport.h"

#include "templates/base/ZLTemplateDelegate.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/ZLListViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLTab.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/test/Harness.h"

#include <memory>
#include <vector>

namespace templatestest {

// What the list asks of the report screen.
class RecordingReportScreen : public ZLTemplateDelegate
{
public:
    bool answersDetails = true;
    std::vector<Ref<ZLDIRow>> detailRows;
    std::vector<std::pair<Ref<ZLAction>, Ref<ZLDIRow>>> launched;

    bool answers(Operation operation) const override
    {
        return operation == Operation::LaunchActionViewControllerWithActionAndRow
               || (answersDetails && operation == Operation::MoveToDetailedViewWithGridAndRow);
    }
    void moveToDetailedViewWithGrid(const Ref<ZLTemplate> &, const Ref<ZLDIRow> &row) override { detailRows.push_back(row); }
    void launchActionViewControllerWithAction(const Ref<ZLAction> &action, const Ref<ZLDIRow> &row) override
    {
        launched.emplace_back(action, row);
    }
};

class ListScreenTest : public SampleDataItemTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerListsPages();
    }

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R1"));
        tab = main()->insert<ZLTab>();
        tab->setName(QStringLiteral("Customers"));
        tab->setReport(report);
        grid->setTab(tab);
        grid->setType(QStringLiteral("ListCollection"));
    }
    void TearDown() override
    {
        list.reset();
        navigation.reset();
        harness.reset();
        tab = nullptr;
        report = nullptr;
        SampleDataItemTest::TearDown();
    }

    Ref<ZLGridColumn> column(const QString &id, int ordinal, bool primary, const QString &type = QStringLiteral("Text"))
    {
        Ref<ZLGridColumn> c = gridColumn(QStringLiteral("G") + id, id, type, ordinal, id);
        c->setIsPrimary(primary);
        return c;
    }

    Ref<ZLAction> action(const QString &name, int ordinal, const QString &location = QStringLiteral("OutGrid"))
    {
        Ref<ZLAction> a = main()->insert<ZLAction>();
        a->setActionID(name);
        a->setName(name);
        a->setActionLocation(location);
        a->setOrdinal(ordinal);
        a->setTemplate_(grid);
        return a;
    }

    // A slicer of the report mapped to `columnID` for this template, and a selected value.
    Ref<ZLSlicerValue> slicerValue(const QString &slicerID, const QString &columnID, const QString &value)
    {
        Ref<ZLSlicer> slicer = report->slicerByID(slicerID);
        if (!slicer) {
            slicer = main()->insert<ZLSlicer>();
            slicer->setSlicerID(slicerID);
            slicer->setReport(report);
            Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
            mapping->setTabID(grid->templateID());
            mapping->setSourceColumnID(columnID);
            mapping->setSlicer(slicer);
        }
        Ref<ZLSlicerValue> v = main()->insert<ZLSlicerValue>();
        v->setValue(value);
        v->setSlicerID(slicerID);
        v->setSlicer(slicer);
        return v;
    }

    // The list page as the report screen makes it: created, filtered before its view exists,
    // then given its delegate.
    kit::Ref<ZLListViewController> makeList()
    {
        list = ZLListViewController::initWithModelObject(grid);
        if (list) {
            list->filter();
            list->setTemplateDelegate(&reportScreen);
        }
        return list;
    }

    // Shown at a profile inside a navigation controller, through its first appearance.
    void show(const kit::DeviceProfile &profile, kit::Orientation orientation = kit::Orientation::Portrait,
              kit::AnimationClock::Mode animations = kit::AnimationClock::Mode::Instant)
    {
        harness = std::make_unique<kit::test::Harness>(profile, orientation, animations);
        if (!list)
            makeList();
        navigation = std::make_shared<kit::NavigationController>(list);
        harness->setRootViewController(navigation);
        harness->flush();
        platform::dispatch::runMainFor(50);
        harness->flush();
    }

    // The kinds of a section's items, in order, as letters: S spacer, V value, A action bar,
    // E see-all.
    QString kinds(const QString &key) const
    {
        QString out;
        for (const ListMetaDataUnit &item : list->sectionsMetadataDict().value(key))
            out += QLatin1Char("EASV"[item.metaDatatype]);
        return out;
    }

    RecordingReportScreen reportScreen;
    Ref<ZLReport> report;
    Ref<ZLTab> tab;
    kit::Ref<ZLListViewController> list;
    kit::Ref<kit::NavigationController> navigation;
    std::unique_ptr<kit::test::Harness> harness;
};

} // namespace templatestest
