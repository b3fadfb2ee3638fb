#pragma once

#include "../TemplatesTestSupport.h"

#include "templates/base/ZLChartImagesFactory.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/PageWork.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLSparkChart.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>

#include <memory>

namespace itemviewstest {

using platform::store::Ref;

template <class Condition>
bool runUntil(Condition condition, int milliseconds = 5000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Runs the main queue for a while: long enough for work that would come back to come back.
inline void settle(int milliseconds = 150)
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline bool sameImage(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// A data item with one column of every kind the item views draw, and cell models on a page's
// work, queues, cache and tokens.
class ItemViewsTest : public templatestest::SampleDataItemTest
{
public:
    std::unique_ptr<PageWork> work = std::make_unique<PageWork>(QStringLiteral("item views"));

    void SetUp() override
    {
        SampleDataItemTest::SetUp();
    }
    void TearDown() override
    {
        work.reset();
        ZLChartImagesFactory::setPainter({});
        SampleDataItemTest::TearDown();
    }

    Ref<ZLGridColumn> column(const QString &type, const QString &friendlyName = QStringLiteral("Name"))
    {
        static int ordinal = 0;
        ++ordinal;
        const QString id = QStringLiteral("GC%1").arg(ordinal);
        return gridColumn(id, QStringLiteral("V"), type, ordinal, friendlyName);
    }

    void navigate(const Ref<ZLGridColumn> &c, const QString &content = {})
    {
        Ref<ZLNavigation> navigation = main()->insert<ZLNavigation>();
        c->setNavigation(navigation);
        c->setContent(content);
    }

    void fontIcon(const Ref<ZLGridColumn> &c, const QColor &color = QColor(0xE5, 0x39, 0x35))
    {
        Ref<ZLAppIcon> icon = main()->insert<ZLAppIcon>();
        icon->setFontName(QStringLiteral("IcoMoon-Free"));
        icon->setFontColor(color);
        c->setFontIcon(icon);
    }

    void spark(const Ref<ZLGridColumn> &c, const QString &type, const QStringList &sources)
    {
        Ref<ZLSparkChart> chart = main()->insert<ZLSparkChart>();
        chart->setType(type);
        chart->setColor(QColor(0x15, 0x65, 0xC0));
        chart->setDataSourceIds(sources);
        c->setSparkChart(chart);
    }

    // The row's cell of the column's data column, with the page's resources.
    CellViewModelRef model(const Ref<ZLGridColumn> &c, const Ref<ZLDIRow> &r, double padding = 10)
    {
        CellViewModelRef m = CellViewModel::create();
        m->setMetaDataColumn(c);
        m->setDiRow(r);
        m->setDiCell(r ? r->DIcellForDIcolumnID(c->dataItemColumnID()) : nullptr);
        m->setRightPadding(padding);
        if (work)
            work->fill(*m);
        return m;
    }

    // One row holding `value` in column "V" (and the given other cells).
    Ref<ZLDIRow> valueRow(const QString &value, std::map<QString, QString> others = {}, int rowID = 0)
    {
        static int next = 1000;
        others[QStringLiteral("V")] = value;
        return row(rowID ? rowID : ++next, others);
    }
};

} // namespace itemviewstest
