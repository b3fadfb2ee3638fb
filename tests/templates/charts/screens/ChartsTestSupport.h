#pragma once

#include "tests/templates/TemplatesTestSupport.h"

#include "templates/charts/screens/ChartsRegistration.h"
#include "templates/charts/screens/ZLBarChartViewController.h"
#include "templates/charts/screens/ZLVXCahrt.h"

#include "templates/base/ZLTemplateDelegate.h"

#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLChartMeasure.h"
#include "Model/CoreData/ZLChartXAxis.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/SkinFonts.h"

#include "platform/kit/AnimationClock.h"

#include <vector>

namespace chartstest {

using platform::store::Ref;

// The report screen as a page sees it: it takes navigations and keeps them.
class RecordingReportScreen : public ZLTemplateDelegate
{
public:
    bool answers(Operation operation) const override { return operation == Operation::DidSelectNavigationItem; }
    void didSelectNavigationItem(const QVariantMap &navigation) override { navigations.push_back(navigation); }
    std::vector<QVariantMap> navigations;
};

// A "Chart" template in a fresh store over the sample data item: categories in column "X",
// ordered by column "O", in a report's tab.
class ChartTest : public templatestest::SampleDataItemTest
{
protected:
    Ref<ZLChart> chart;
    Ref<ZLChartXAxis> xAxis;
    Ref<ZLReport> report;
    Ref<ZLTab> tab;
    kit::Ref<ZLBarChartViewController> screen;

    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerChartsInterfaceFiles();
    }

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
        kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
        report = main()->insert<ZLReport>();
        report->setReportID(QStringLiteral("R_CHART"));
        tab = main()->insert<ZLTab>();
        tab->setName(QStringLiteral("Chart"));
        tab->setReport(report);
        chart = main()->insert<ZLChart>();
        chart->setTemplateID(QStringLiteral("TC"));
        chart->setType(QStringLiteral("Chart"));
        chart->setDataItem(item);
        chart->setTab(tab);
        xAxis = main()->insert<ZLChartXAxis>();
        xAxis->setDataItemColumnID(QStringLiteral("X"));
        xAxis->setOrderByDataItemColumnID(QStringLiteral("O"));
        chart->setXAxis(xAxis);
    }
    void TearDown() override
    {
        screen.reset();
        chart = nullptr;
        xAxis = nullptr;
        tab = nullptr;
        report = nullptr;
        SampleDataItemTest::TearDown();
    }

    Ref<ZLChartMeasure> measure(const QString &measureID, const QString &type, int ordinal, const QString &column,
                                const QString &hex = QStringLiteral("#57bddb"), const QString &name = {})
    {
        Ref<ZLChartMeasure> m = main()->insert<ZLChartMeasure>();
        m->setMeasureID(measureID);
        m->setMeasureType(type);
        m->setOrdinal(ordinal);
        m->setDataItemColumnID(column);
        m->setHexColor(hex);
        m->setName(name.isNull() ? measureID : name);
        m->setChart(chart);
        return m;
    }

    // Rows whose categories and first measure ("V") come from the lists, ordered as listed.
    void categoryRows(const QStringList &categories, const QList<double> &values)
    {
        for (int i = 0; i < categories.size(); ++i)
            row(i + 1, {{"X", categories.at(i)}, {"O", QString::number(i + 1)}, {"V", QString::number(values.value(i), 'g', 17)}});
    }

    // The order-by column holds numbers, so that row 10 comes after row 9.
    void numericOrder()
    {
        for (const Ref<ZLDIColumn> &column : item->columns())
            if (column->columnID() == QLatin1String("O"))
                column->setDataType(QStringLiteral("System.Int32"));
    }

    // The page, filtered as the report screen does before showing it.
    void makeScreen()
    {
        screen = ZLBarChartViewController::initWithModelObject(chart);
        ASSERT_TRUE(screen);
        screen->filter();
    }

    static double seriesValue(const ZLVXCahrt *chart, int series, int point)
    {
        return chart->allSeries().at(series).points.at(point).y;
    }
};

} // namespace chartstest
