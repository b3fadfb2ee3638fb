/*
 * Gives slicer tests a fixture that inserts linked slicers, values and mappings into the main
 * store and flattens query results into plain lists for comparison. None of the builders saves, so
 * a test that needs saved data calls save itself.
 */
#pragma once

#include "tests/Model/DataItems/DataItemsTestSupport.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include <QList>
#include <QStringList>

namespace slicers {

using platform::store::Ref;

// Builders of slicers and their values beside the data-item builders.
class SlicerStoreTest : public dataitems::DataItemStoreTest
{
protected:
    // Only a null name falls back to the id; an empty, non-null one is kept. A null report leaves
    // the slicer outside every report.
    static Ref<ZLSlicer> slicer(const QString &slicerID, const QStringList &values, ZLReport *report = nullptr,
                                const QString &name = {})
    {
        Ref<ZLSlicer> s = main()->insert<ZLSlicer>();
        s->setSlicerID(slicerID);
        s->setName(name.isNull() ? slicerID : name);
        s->setReport(report);
        for (const QString &text : values)
            addValue(s.get(), text);
        return s;
    }

    static Ref<ZLSlicerValue> addValue(ZLSlicer *s, const QString &text)
    {
        Ref<ZLSlicerValue> value = main()->insert<ZLSlicerValue>();
        value->setValue(text);
        // The id is copied at this moment, so the slicer's own id must be set before values are
        // added.
        value->setSlicerID(s->slicerID());
        value->setSlicer(s);
        return value;
    }

    static Ref<ZLSlicerMappings> mapping(ZLSlicer *s, const QString &tabID, const QString &sourceColumnID)
    {
        Ref<ZLSlicerMappings> m = main()->insert<ZLSlicerMappings>();
        m->setTabID(tabID);
        m->setSourceColumnID(sourceColumnID);
        m->setSlicer(s);
        return m;
    }

    // Keeps the order it is given, so tests can check sorting.
    static QStringList texts(const QList<Ref<ZLSlicerValue>> &values)
    {
        QStringList result;
        for (const Ref<ZLSlicerValue> &v : values)
            result.append(v->value());
        return result;
    }

    static QList<int> ids(const QList<Ref<ZLDIRow>> &rows)
    {
        QList<int> result;
        for (const Ref<ZLDIRow> &r : rows)
            result.append(r->rowID());
        return result;
    }
};

} // namespace slicers
