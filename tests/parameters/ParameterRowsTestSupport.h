/*
 * Builds report or action parameters with known values in a store, so one test body can run over
 * both families and several kinds. A test calls make with a family and a kind; that call picks the
 * kinds traits, creates the parameter through bare, then fills its members or rows. The report or
 * action that owns the parameters is created on first need and shared by the rest of the test.
 * Member and row IDs are derived from list positions, so a test can work out in advance which ID
 * belongs to which name.
 */
#pragma once

#include "tests/Model/DataItems/DataItemsTestSupport.h"

#include "pickers/ZLParameterKinds_p.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLActionAllowedMember.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLDIRowColor.h"
#include "Model/CoreData/ZLDIRowDC.h"
#include "Model/CoreData/ZLDIRowSL.h"
#include "Model/CoreData/ZLDataItemColor.h"
#include "Model/CoreData/ZLDataItemDC.h"
#include "Model/CoreData/ZLDataItemSL.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"
#include "Model/ZLLocationHandler.h"

#include <QStringList>

#include <type_traits>

namespace paramtest {

using platform::store::Ref;

enum class Family { Report, Action };
enum class Kind { List, SimpleList, ColorList, Collection, Parameterized, FreeText, Table };

inline const char *nameOf(Family family)
{
    return family == Family::Report ? "Report" : "Action";
}

// The text make stores as the parameter's type, so SimpleList becomes "DataItemSimpleList".
// Changing a string here changes the data that tests build as well as any label that uses it.
inline const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::List:
        return "List";
    case Kind::SimpleList:
        return "DataItemSimpleList";
    case Kind::ColorList:
        return "DataItemColorSimpleList";
    case Kind::Collection:
        return "DynamicCollection";
    case Kind::Parameterized:
        return "ParameterizedList";
    case Kind::FreeText:
        return "FreeText";
    case Kind::Table:
        return "Table";
    }
    // Reached only by a value outside the enum. With no default label above, a compiler that
    // checks enum switches can point out a kind added without a name.
    return "";
}

// The same numbers make hands to bare for each kind: 1, 1, 2 and 3, and bare's default of 0 for
// the rest. Keep both in step when a kind is added.
inline int priorityOf(Kind kind)
{
    switch (kind) {
    case Kind::SimpleList:
    case Kind::ColorList:
        return 1;
    case Kind::Collection:
        return 2;
    case Kind::Parameterized:
        return 3;
    default:
        return 0;
    }
}

// Parameters of either family built the way the import leaves them, in a fresh shared store.
class ParameterStoreTest : public dataitems::DataItemStoreTest
{
public:
    // The location permission and handler are reached through static calls and outlive the
    // fixture, so they are reset here; otherwise one test's location would carry into the next.
    void TearDown() override
    {
        ZLLocationHandler::setPermissionForTesting(false);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        dataitems::DataItemStoreTest::TearDown();
    }

    // Inserted on the first call and returned again afterwards, so parameters made in one test
    // belong to one report. The action below works the same way.
    Ref<ZLReport> report()
    {
        if (!m_report) {
            m_report = main()->insert<ZLReport>();
            m_report->setReportID(QStringLiteral("R1"));
        }
        return m_report;
    }
    Ref<ZLAction> action()
    {
        if (!m_action) {
            m_action = main()->insert<ZLAction>();
            m_action->setActionID(QStringLiteral("A1"));
        }
        return m_action;
    }

    // A bare parameter of the family, owned by the family's report or action.
    template <class P>
    Ref<P> bare(const QString &id, const QString &type, int priority = 0)
    {
        Ref<P> p = main()->insert<P>();
        p->setParameterID(id);
        p->setName(QStringLiteral("Name ") + id);
        p->setType(type);
        p->setTypePriority(priority);
        // Chosen at compile time: the branch not taken is not instantiated, so P needs only the
        // setter of its own family.
        if constexpr (std::is_base_of_v<ZLReportParameter, P>)
            p->setReport(report());
        else
            p->setAction(action());
        return p;
    }

    // The kind with one value per name, in list order: member IDs "1", "2", ... (so up to nine
    // order as numbers), row IDs from 10 on. A dynamic collection also has a row of another
    // parent before its own rows, which it does not offer.
    template <class K>
    Ref<ZLParameter> make(Kind kind, const QStringList &names, const QList<bool> &defaults, const QString &id)
    {
        const QString type = QString::fromLatin1(nameOf(kind));
        // A defaults list shorter than names counts as false for the rest: names A, B, C with
        // defaults {false, true} mark only B.
        auto isDefault = [&defaults](qsizetype i) { return i < defaults.size() && defaults.at(i); };
        switch (kind) {
        case Kind::List: {
            auto p = bare<typename K::List>(id, type);
            for (qsizetype i = 0; i < names.size(); ++i)
                member<K>(p.get(), QString::number(i + 1), names.at(i), isDefault(i));
            return p;
        }
        case Kind::SimpleList: {
            auto p = bare<typename K::Simple>(id, type, 1);
            // The item's ID comes from the parameter's, "SL_P1" for P1, so parameters with
            // different IDs get separate items.
            Ref<ZLDataItemSL> item = dataItem<ZLDataItemSL>(QStringLiteral("SL_") + id);
            for (qsizetype i = 0; i < names.size(); ++i)
                choice<ZLDIRowSL>(item.get(), int(10 + i), names.at(i), isDefault(i));
            p->setDataItem(item);
            return p;
        }
        case Kind::ColorList: {
            auto p = bare<typename K::Color>(id, type, 1);
            Ref<ZLDataItemColor> item = dataItem<ZLDataItemColor>(QStringLiteral("CL_") + id);
            for (qsizetype i = 0; i < names.size(); ++i)
                choice<ZLDIRowColor>(item.get(), int(10 + i), names.at(i), isDefault(i));
            p->setDataItem(item);
            return p;
        }
        case Kind::Collection: {
            auto p = bare<typename K::Dynamic>(id, type, 2);
            Ref<ZLDataItemDC> item = dataItem<ZLDataItemDC>(QStringLiteral("DC_") + id);
            // Flagged as default although it is not among the filtered rows, so code that reads
            // the item's whole row list would show "Elsewhere" or pick it up as a default.
            collectionRow(item.get(), 1, QStringLiteral("OTHER"), QStringLiteral("X1"), QStringLiteral("Elsewhere"), true);
            for (qsizetype i = 0; i < names.size(); ++i) {
                Ref<ZLDIRowDC> row = collectionRow(item.get(), int(10 + i), QStringLiteral("P"), QStringLiteral("I%1").arg(i + 1),
                                                   names.at(i), isDefault(i));
                // Only these rows are linked to the parameter; the item holds one row more than
                // names has entries.
                p->addFilteredRowsObject(row.get());
            }
            p->setDataItem(item);
            return p;
        }
        case Kind::Parameterized: {
            auto p = bare<typename K::Parameterized>(id, type, 3);
            using Item = std::conditional_t<std::is_same_v<K, parameterkinds::ReportKinds>, ZLReportParameterizedDataItem,
                                            ZLActionParameterizedDataItem>;
            Ref<Item> item = dataItem<Item>(QStringLiteral("PL_") + id);
            for (qsizetype i = 0; i < names.size(); ++i)
                choice<ZLDIRowSL>(item.get(), int(10 + i), names.at(i), isDefault(i));
            p->setParameterizedDataItem(item);
            return p;
        }
        // Free text and tables have no value list, so names and defaults are ignored for both.
        case Kind::FreeText:
            return bare<typename K::Family>(id, type);
        case Kind::Table:
            return bare<typename K::Table>(id, type);
        }
        return {};
    }

    // Turns the run-time family into the compile-time traits that the template overload needs. The
    // default arguments give three values, none of them a default, under parameter P1.
    Ref<ZLParameter> make(Family family, Kind kind, const QStringList &names = {"A", "B", "C"}, const QList<bool> &defaults = {},
                          const QString &id = QStringLiteral("P1"))
    {
        return family == Family::Report ? make<parameterkinds::ReportKinds>(kind, names, defaults, id)
                                        : make<parameterkinds::ActionKinds>(kind, names, defaults, id);
    }

    // The two families use different member classes and owner setters, so the traits type selects
    // the branch while compiling.
    template <class K>
    static void member(typename K::List *list, const QString &id, const QString &value, bool isDefault)
    {
        if constexpr (std::is_same_v<K, parameterkinds::ReportKinds>) {
            Ref<ZLReportAllowedMember> m = main()->insert<ZLReportAllowedMember>();
            m->setMemberID(id);
            m->setValue(value);
            m->setIsDefault(isDefault);
            m->setReportListParameter(list);
        } else {
            Ref<ZLActionAllowedMember> m = main()->insert<ZLActionAllowedMember>();
            m->setMemberID(id);
            m->setValue(value);
            m->setIsDefault(isDefault);
            m->setActionListParameter(list);
        }
    }

    // C1 item ID, C2 name, C3 default flag.
    template <class Row>
    static Ref<Row> choice(ZLDataItem *item, int rowID, const QString &name, bool isDefault)
    {
        // Row 11 with name B and no default becomes C1 "ID11", C2 "B", C3 "0".
        return row<Row>(item, rowID,
                        {{QStringLiteral("C1"), QStringLiteral("ID%1").arg(rowID)}, {QStringLiteral("C2"), name},
                         {QStringLiteral("C3"), isDefault ? QStringLiteral("1") : QStringLiteral("0")}});
    }

    // C1 parent ID, C2 parent name, C3 item ID, C4 item name, C5 default flag.
    static Ref<ZLDIRowDC> collectionRow(ZLDataItem *item, int rowID, const QString &parent, const QString &itemID, const QString &name,
                                        bool isDefault)
    {
        return row<ZLDIRowDC>(item, rowID,
                              {{QStringLiteral("C1"), parent}, {QStringLiteral("C2"), QStringLiteral("Parent")}, {QStringLiteral("C3"), itemID},
                               {QStringLiteral("C4"), name}, {QStringLiteral("C5"), isDefault ? QStringLiteral("1") : QStringLiteral("0")}});
    }

    Ref<ZLReport> m_report;
    Ref<ZLAction> m_action;
};

} // namespace paramtest
