/*
 * Fixture for dashboard tests that makes tiles by identifier, fills their cell models and hangs
 * formats, navigation and gauges on grid columns. New records go into the main() context of the
 * sample grid set up by the base class. The animation mode belongs to a shared clock, so it is
 * switched for the test and put back afterwards.
 */
#pragma once

#include "tests/templates/TemplatesTestSupport.h"

#include "templates/dashboard/DashboardRegistration.h"
#include "templates/dashboard/ZLDashdoardViewController.h"
#include "templates/dashboard/tiles/DashboardBaseCollectionViewCell.h"

#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"

#include "platform/kit/AnimationClock.h"

#include <memory>

namespace dashboardtest {

using platform::store::Ref;

// Tiles and pages over the sample grid, with animations instant so a count ends on the next turn
// (the label shows its target at once).
class DashboardTest : public templatestest::SampleDataItemTest
{
protected:
    kit::AnimationClock::Mode previousMode = kit::AnimationClock::Mode::Real;

    void SetUp() override
    {
        // The base comes first in SetUp() and last in TearDown(), so the sample data is there
        // while the mode changes.
        SampleDataItemTest::SetUp();
        registerDashboardInterfaceFiles();
        previousMode = kit::AnimationClock::shared().mode();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    }
    void TearDown() override
    {
        kit::AnimationClock::shared().setMode(previousMode);
        SampleDataItemTest::TearDown();
    }

    template <class Tile>
    std::unique_ptr<Tile> tile(const QString &identifier)
    {
        kit::CollectionViewCell *cell = makeDashboardTile(identifier);
        auto *typed = dynamic_cast<Tile *>(cell);
        // A cell of another type is deleted here and the caller gets null, so tests check the
        // pointer before use.
        if (!typed)
            delete cell;
        return std::unique_ptr<Tile>(typed);
    }

    // A filled model as the page fills one.
    static CellViewModelRef modelFor(const Ref<ZLGridColumn> &column, const Ref<ZLDIRow> &row)
    {
        CellViewModelRef model = CellViewModel::create();
        model->setMetaDataColumn(column);
        model->setDiRow(row);
        // Without a row or a column, or when the row lacks that column, the model is left with no
        // cell.
        model->setDiCell(row && column ? row->DIcellForDIcolumnID(column->dataItemColumnID()) : nullptr);
        return model;
    }

    Ref<ZLGridColumnFormat> formatOf(const Ref<ZLGridColumn> &column, const QString &type, const QString &pattern,
                                     const QString &sign = QString())
    {
        Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
        format->setType(type);
        format->setFormatString(pattern);
        format->setCurrencySign(sign);
        column->setFormat(format);
        return format;
    }

    void navigates(const Ref<ZLGridColumn> &column, const QString &content)
    {
        column->setNavigation(main()->insert<ZLNavigation>());
        column->setContent(content);
    }

    Ref<ZLGauge> gaugeOf(const Ref<ZLGridColumn> &column, const QString &type)
    {
        Ref<ZLGauge> gauge = main()->insert<ZLGauge>();
        gauge->setGaugeType(type);
        // Replaces the column's earlier gauge; a caller's reference to the old one stays on the
        // old record.
        column->setGauge(gauge);
        return gauge;
    }
};

} // namespace dashboardtest
