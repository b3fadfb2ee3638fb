/*
 * Walks two models in step and returns a short text at the first mismatch, or an empty string when
 * it finds none. Sizes are compared before the lists they belong to, because the loops index both
 * models with the same number. The comparison goes by position, so the same entities in another
 * order count as a difference. Parents, roots, destinations and inverses point into their own
 * model, so they are compared by name and not by address.
 */
#pragma once

#include "platform/store/Model.h"

#include <QString>
#include <QStringList>

// The first way in which two models differ, in words; empty when they are the same in every
// member the store reads: names, types, defaults (with their value types), options, delete
// rules, transformers, inverses, inheritance, tables, columns, indexes and join tables.
inline QString modelDifference(const platform::store::Model &a, const platform::store::Model &b)
{
    using namespace platform::store;
    if (a.version() != b.version())
        return QStringLiteral("version %1 / %2").arg(a.version(), b.version());
    if (a.entities().size() != b.entities().size())
        return QStringLiteral("%1 / %2 entities").arg(a.entities().size()).arg(b.entities().size());
    // Runs before the member checks, so a difference that also shows in the schema text is
    // reported in these words, without the name of an entity.
    if (a.schemaText() != b.schemaText())
        return QStringLiteral("the schema records differ");
    // A missing entity becomes "-", so two entities without a parent compare equal, while one with
    // a parent differs from one without.
    auto named = [](const EntityDescription *e) { return e ? e->name() : QStringLiteral("-"); };
    for (size_t i = 0; i < a.entities().size(); ++i) {
        const EntityDescription &x = *a.entities()[i];
        const EntityDescription &y = *b.entities()[i];
        const QString where = x.name();
        if (x.name() != y.name() || x.className() != y.className() || x.isAbstract() != y.isAbstract()
            || named(x.parent()) != named(y.parent()) || named(x.root()) != named(y.root())
            || x.hasToManyRelationships() != y.hasToManyRelationships() || x.family().size() != y.family().size())
            return where + QStringLiteral(": entity");
        // Table data is compared on an entity that is its own root; a subentity skips this step.
        if (x.root() == &x
            && (x.tableName() != y.tableName() || x.tableColumns() != y.tableColumns()
                || x.tableColumnTypes() != y.tableColumnTypes() || x.indexedColumns() != y.indexedColumns()))
            return where + QStringLiteral(": table");
        if (x.attributes().size() != y.attributes().size() || x.relationships().size() != y.relationships().size())
            return where + QStringLiteral(": member count");
        for (size_t j = 0; j < x.attributes().size(); ++j) {
            const AttributeDescription &p = x.attributes()[j];
            const AttributeDescription &q = y.attributes()[j];
            // The value type is checked apart from the value, because QVariant can find an int 1
            // equal to a double 1.0.
            if (p.name != q.name || p.type != q.type || p.optional != q.optional || p.indexed != q.indexed
                || p.defaultValue.typeId() != q.defaultValue.typeId() || p.defaultValue != q.defaultValue
                || p.transformerName != q.transformerName || p.transformer != q.transformer || p.index != q.index
                || p.column != q.column || p.columnName != q.columnName || x.attributeIndex(p.name) != y.attributeIndex(q.name))
                return where + QLatin1Char('.') + p.name;
        }
        for (size_t j = 0; j < x.relationships().size(); ++j) {
            const RelationshipDescription &p = x.relationships()[j];
            const RelationshipDescription &q = y.relationships()[j];
            // A relationship without an inverse gives an empty name here, so the null pointer is
            // not followed.
            if (p.name != q.name || p.destinationName != q.destinationName || p.inverseName != q.inverseName
                || p.toMany != q.toMany || p.deleteRule != q.deleteRule || named(p.destination) != named(q.destination)
                || (p.inverse ? p.inverse->name : QString()) != (q.inverse ? q.inverse->name : QString())
                || p.index != q.index || p.column != q.column || p.columnName != q.columnName
                || p.joinTable != q.joinTable || p.joinOwner != q.joinOwner)
                return where + QLatin1Char('.') + p.name;
        }
    }
    if (a.joinTables().size() != b.joinTables().size())
        return QStringLiteral("join tables");
    for (size_t i = 0; i < a.joinTables().size(); ++i)
        if (a.joinTables()[i].name != b.joinTables()[i].name || a.joinTables()[i].owner->name != b.joinTables()[i].owner->name)
            return QStringLiteral("join table ") + a.joinTables()[i].name;
    return {};
}
