/*
 * Turns a fetch request into one SQL statement and the values bound to it. compileFetch() builds
 * the WHERE text and the sort keys first, since both may add joins to a shared list, and only then
 * puts the statement together around them. Parameters are positional, so each "?" must append its
 * value in the order the marks appear in the final text. Joins and sort keys carry no parameters,
 * which is why they can be collected out of that order. A key path that resolve() cannot follow
 * sets an error, and the result then has no SQL.
 */
#include "platform/store/QueryCompiler_p.h"

#include "platform/store/ObjectID.h"
#include "platform/store/RowReader_p.h"
#include "platform/store/SqliteConnection_p.h"
#include "platform/store/StorageValue_p.h"

#include <QHash>

namespace platform::store {

// Z_ENT is compared with entity names, one parameter each: two entities give "?,?" and two
// appended binds. Call it at the point where the marks take their place in the text, or later
// values shift.
QString entityMarks(const std::vector<const EntityDescription *> &entities, QVariantList *binds)
{
    QStringList marks;
    for (const EntityDescription *e : entities) {
        marks << QStringLiteral("?");
        binds->append(e->name());
    }
    return marks.join(QLatin1Char(','));
}

namespace {

// Builds the WHERE text of a predicate, the joins that its key paths through to-one
// relationships need, and its bound values, in text order.
struct PredicateCompiler
{
    const Model *model = nullptr;
    QStringList *joins = nullptr;
    // Maps a starting alias and path, such as "t0:row", to the joined table's alias, so a
    // predicate and a sort key through the same relationship share one join.
    QHash<QString, QString> *aliases = nullptr;
    // Shared with the compilers of nested subqueries, so an alias is unique in the whole statement
    // and an inner one cannot hide an outer one.
    int *aliasCounter = nullptr;
    QVariantList *binds = nullptr;
    QString error;

    struct Resolved
    {
        QString expression;
        const AttributeDescription *attribute = nullptr; // null for a to-one relationship key
        bool ok = false;
    };

    // Follows every part but the last through to-one relationships, then looks the last one up in
    // the entity reached. From t0 with no aliases taken, "row.dataItem.dataItemID" joins t1 for
    // "row" and t2 for "row.dataItem", and the expression is the dataItemID column of t2. On
    // failure `ok` stays false and `error` is set.
    Resolved resolve(const EntityDescription *entity, const QString &alias, const QString &keyPath)
    {
        const QStringList parts = keyPath.split(QLatin1Char('.'));
        const EntityDescription *current = entity;
        QString currentAlias = alias;
        for (int i = 0; i < parts.size() - 1; ++i) {
            const RelationshipDescription *r = current->relationship(parts.at(i));
            // A to-many step has no key column in this row to join on; such relationships are
            // reached through ANY.
            if (!r || r->toMany) {
                error = QStringLiteral("keypath %1 not found in entity %2").arg(keyPath, entity->name());
                return {};
            }
            const QString aliasKey = currentAlias + QLatin1Char(':') + parts.mid(0, i + 1).join(QLatin1Char('.'));
            QString next = aliases->value(aliasKey);
            if (next.isEmpty()) {
                next = QStringLiteral("t%1").arg(++*aliasCounter);
                aliases->insert(aliasKey, next);
                // A LEFT JOIN keeps rows whose relationship is missing and reads their joined
                // columns as NULL. An inner join would drop them before IS NULL or "not equal"
                // could match, and a mere sort key would remove rows from the result.
                joins->append(QStringLiteral("LEFT JOIN %1 %2 ON %2.Z_PK = %3.%4")
                                  .arg(quoted(r->destination->tableName()), next, currentAlias, quoted(r->columnName)));
            }
            current = r->destination;
            currentAlias = next;
        }
        const QString last = parts.last();
        if (const AttributeDescription *a = current->attribute(last))
            return {currentAlias + QLatin1Char('.') + quoted(a->columnName), a, true};
        if (const RelationshipDescription *r = current->relationship(last); r && !r->toMany)
            return {currentAlias + QLatin1Char('.') + quoted(r->columnName), nullptr, true};
        // Checked last, so an attribute or to-one relationship named "self" takes precedence over
        // the primary key.
        if (last == QLatin1String("self"))
            return {currentAlias + QStringLiteral(".Z_PK"), nullptr, true};
        error = QStringLiteral("keypath %1 not found in entity %2").arg(keyPath, entity->name());
        return {};
    }

    QString bind(const QVariant &value)
    {
        binds->append(value);
        return QStringLiteral("?");
    }

    QString compile(const Predicate &predicate, const EntityDescription *entity, const QString &alias)
    {
        if (predicate.isEmpty())
            return QStringLiteral("1");
        const Predicate::Node &n = predicate.node();
        using Op = Predicate::Op;
        switch (n.op) {
        case Op::True: return QStringLiteral("1");
        case Op::False: return QStringLiteral("0");
        case Op::And:
        case Op::Or: {
            QStringList parts;
            for (const Predicate &c : n.children)
                parts << QLatin1Char('(') + compile(c, entity, alias) + QLatin1Char(')');
            return parts.join(n.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        }
        case Op::Not:
            // A comparison with a NULL column yields NULL, and NOT NULL is NULL again, which would
            // lose the row. COALESCE makes it 0 first: with x missing, NOT (x < 5) becomes NOT 0
            // and matches.
            return QStringLiteral("NOT COALESCE((") + compile(n.children.front(), entity, alias) + QStringLiteral("), 0)");
        case Op::Any: {
            const QStringList parts = n.keyPath.split(QLatin1Char('.'));
            QString ownerAlias = alias;
            const EntityDescription *owner = entity;
            if (parts.size() > 1) {
                const Resolved prefix = resolve(entity, alias, parts.mid(0, parts.size() - 1).join(QLatin1Char('.')));
                if (!prefix.ok || prefix.attribute)
                    return QStringLiteral("0");
                ownerAlias = prefix.expression.section(QLatin1Char('.'), 0, 0);
                const RelationshipDescription *r = owner->relationship(parts.at(0));
                for (int i = 0; r && i < parts.size() - 1; ++i) {
                    owner = r->destination;
                    r = i + 1 < parts.size() - 1 ? owner->relationship(parts.at(i + 1)) : nullptr;
                }
            }
            const RelationshipDescription *r = owner->relationship(parts.last());
            if (!r || !r->toMany) {
                error = QStringLiteral("ANY needs a to-many relationship: %1").arg(n.keyPath);
                return QStringLiteral("0");
            }
            QStringList subJoins;
            QHash<QString, QString> subAliases;
            // The nested compiler gets its own joins and aliases, because its joins belong inside
            // the subquery, but it shares the binds and the counter with this one.
            PredicateCompiler sub{model, &subJoins, &subAliases, aliasCounter, binds, {}};
            const QString member = QStringLiteral("t%1").arg(++*aliasCounter);
            QString head;
            QString link;
            // The join table holds a pair of keys per link. The owning side matches its own key
            // against Z_SRC and finds the member by Z_DST; the other side reads the same pairs the
            // opposite way.
            if (r->isManyToMany()) {
                const QString join = QStringLiteral("j%1").arg(*aliasCounter);
                const QString mine = r->joinOwner ? QStringLiteral("Z_SRC") : QStringLiteral("Z_DST");
                const QString theirs = r->joinOwner ? QStringLiteral("Z_DST") : QStringLiteral("Z_SRC");
                head = QStringLiteral("%1 %2 JOIN %3 %4 ON %4.Z_PK = %2.%5")
                           .arg(quoted(r->joinTable), join, quoted(r->destination->tableName()), member, theirs);
                link = QStringLiteral("%1.%2 = %3.Z_PK").arg(join, mine, ownerAlias);
            } else {
                head = quoted(r->destination->tableName()) + QLatin1Char(' ') + member;
                // The link of a one-to-many relationship is stored in the member's row, as the
                // foreign key of the inverse to-one relationship, so an inverse is required here.
                link = QStringLiteral("%1.%2 = %3.Z_PK").arg(member, quoted(r->inverse->columnName), ownerAlias);
            }
            // Siblings may share the key column; only the relationship's own entities count.
            if (r->destination->family().size() != r->destination->root()->family().size())
                link += QStringLiteral(" AND %1.Z_ENT IN (%2)").arg(member, entityMarks(r->destination->family(), binds));
            // The sub-predicate's binds follow in text order, so its text is built before ours.
            const QString condition = sub.compile(n.children.front(), r->destination, member);
            if (!sub.error.isEmpty())
                error = sub.error;
            // EXISTS yields the owner once however many members match; a plain join would repeat
            // it for each of them.
            return QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE %3 AND (%4))")
                .arg(head, subJoins.join(QLatin1Char(' ')), link, condition);
        }
        default:
            break;
        }
        const Resolved key = resolve(entity, alias, n.keyPath);
        if (!key.ok)
            return QStringLiteral("0");
        const QString &x = key.expression;
        switch (n.op) {
        case Op::IsNull:
            return x + QStringLiteral(" IS NULL");
        case Op::Equal: {
            const QVariant v = operandFor(key.attribute, n.value);
            // In SQL "x = NULL" is never true, so a nil operand needs IS NULL and binds nothing.
            return v.isValid() ? x + QStringLiteral(" = ") + bind(v) : x + QStringLiteral(" IS NULL");
        }
        case Op::NotEqual: {
            const QVariant v = operandFor(key.attribute, n.value);
            // A missing value counts as different from any given value, but NULL <> 5 is NULL in
            // SQL, so the NULL rows are let in explicitly.
            return v.isValid() ? QStringLiteral("(%1 IS NULL OR %1 <> %2)").arg(x, bind(v)) : x + QStringLiteral(" IS NOT NULL");
        }
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual: {
            const QVariant v = operandFor(key.attribute, n.value);
            if (!v.isValid())
                return QStringLiteral("0");
            static const char *ops[] = {" < ", " <= ", " > ", " >= "};
            // The index relies on the four operators standing together in Op in the order of this
            // table: Greater is two after Less and picks " > ".
            return x + QLatin1String(ops[int(n.op) - int(Op::Less)]) + bind(v);
        }
        case Op::In: {
            QStringList marks;
            bool withNull = false;
            for (const QVariant &item : n.list) {
                const QVariant v = operandFor(key.attribute, item);
                if (v.isValid())
                    marks << bind(v);
                else
                    withNull = true;
            }
            // A list of 3 and nil gives "(x IN (?) OR x IS NULL)", nil alone gives "(0 OR x IS
            // NULL)", and an empty list gives "0", which matches nothing.
            QString sql = marks.isEmpty() ? QStringLiteral("0") : x + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            if (withNull)
                sql = QStringLiteral("(%1 OR %2 IS NULL)").arg(sql, x);
            return sql;
        }
        case Op::BeginsWith:
        case Op::Contains: {
            if (!n.value.isValid() || n.value.isNull())
                return QStringLiteral("0");
            const QString op = n.op == Op::BeginsWith ? QStringLiteral("0") : QStringLiteral("1");
            const QString ci = n.sensitivity == CaseSensitivity::Insensitive ? QStringLiteral("1") : QStringLiteral("0");
            // zl_text is not built into SQLite, so the connection that runs the statement has to
            // provide it. Its first argument is 0 for a prefix and 1 for a substring, its last is
            // 1 to ignore case.
            return QStringLiteral("zl_text(%1, %2, %3, %4)").arg(op, x, bind(n.value.toString()), ci);
        }
        default:
            return QStringLiteral("0");
        }
    }
};

} // namespace

CompiledFetch compileFetch(const Model &model, const FetchRequest &request, const EntityDescription *entity, const FetchPlan &plan)
{
    CompiledFetch out;
    const EntityDescription *root = entity->root();
    QStringList joins;
    QHash<QString, QString> aliases;
    int counter = 0;
    PredicateCompiler query{&model, &joins, &aliases, &counter, &out.binds, {}};
    const std::vector<const EntityDescription *> family =
        request.includesSubentities ? entity->family() : std::vector<const EntityDescription *>{entity};
    // A family that fills its table (an entity without subentities, or a root with all of its
    // own) matches every row: the entity index cannot narrow it, and planning with it makes
    // SQLite sort whole rows in a temporary tree instead of reading an index in the order asked
    // for. The unary plus keeps the check from choosing that index.
    const bool fillsTable = family.size() == root->family().size();
    QString where = (fillsTable ? QStringLiteral("+t0.Z_ENT IN (") : QStringLiteral("t0.Z_ENT IN (")) + entityMarks(family, &out.binds)
                    + QLatin1Char(')');
    // The entity marks above have already added their binds, so the predicate's values follow
    // them. Without plan.withPredicate the statement selects the whole family unfiltered.
    if (plan.withPredicate && !request.predicate.isEmpty())
        where += QStringLiteral(" AND (") + query.compile(request.predicate, entity, QStringLiteral("t0")) + QLatin1Char(')');
    QStringList order;
    // Sorting cannot change how many rows there are, so a count skips it and the joins it might
    // need.
    if (plan.ordered && plan.shape != FetchShape::Count)
        for (const SortDescriptor &s : request.sortDescriptors) {
            const PredicateCompiler::Resolved key = query.resolve(entity, QStringLiteral("t0"), s.key);
            if (key.ok)
                order << key.expression + (s.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        }
    if (!query.error.isEmpty()) {
        out.error = query.error;
        return out;
    }
    // A count without a limit or offset counts the matching rows directly; listing them in a
    // subquery first gives the same number at several times the cost of preparing the statement.
    const bool directCount = plan.shape == FetchShape::Count && request.fetchLimit <= 0 && request.fetchOffset == 0;
    QString head;
    switch (plan.shape) {
    case FetchShape::Rows:
        head = QStringLiteral("SELECT ") + RowReader::rowColumns(root, QStringLiteral("t0")).join(QLatin1Char(','));
        break;
    case FetchShape::Count:
        head = directCount ? QStringLiteral("SELECT COUNT(*)") : QStringLiteral("SELECT t0.Z_PK");
        break;
    case FetchShape::Properties: {
        QStringList columns;
        // Each property must name an attribute of this entity; key paths and relationships are not
        // resolved here.
        for (const QString &p : plan.properties)
            columns << QStringLiteral("t0.") + quoted(entity->attribute(p)->columnName);
        head = (request.returnsDistinctResults ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) + columns.join(QLatin1Char(','));
        break;
    }
    }
    out.sql = QStringLiteral("%1 FROM %2 t0 %3 WHERE %4").arg(head, quoted(root->tableName()), joins.join(QLatin1Char(' ')), where);
    if (!order.isEmpty())
        out.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (directCount)
        return out;
    if (plan.ordered) {
        // SQLite accepts OFFSET only after a LIMIT, and a negative limit means no limit, so a
        // request with offset 40 alone binds -1 and 40. These marks end the text, so their values
        // are bound last.
        out.sql += QStringLiteral(" LIMIT ? OFFSET ?");
        out.binds << qint64(request.fetchLimit > 0 ? request.fetchLimit : -1) << qint64(request.fetchOffset);
    }
    // COUNT(*) returns a single row, so a LIMIT beside it would not restrict what is counted.
    // Counting over the limited subquery does: 100 matches with limit 30 and offset 80 give 20.
    if (plan.shape == FetchShape::Count)
        out.sql = QStringLiteral("SELECT COUNT(*) FROM (") + out.sql + QLatin1Char(')');
    return out;
}

} // namespace platform::store
