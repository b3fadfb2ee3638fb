/*
 * Builds immutable condition trees and prints them as text. Key turns a path and an operand into a
 * single-node predicate, and the operators, all() and anyOf() join such predicates into larger
 * trees. Nodes are const and held by shared pointers, so copying or nesting a predicate shares its
 * subtree and cannot alter one already in use. A predicate without a node is the empty one, so
 * code that reads the pointer directly checks for it first.
 */
#include "platform/store/Predicate.h"

#include "platform/store/ManagedObject.h"

namespace platform::store {

namespace {

Predicate make(Predicate::Node node)
{
    return Predicate(std::make_shared<const Predicate::Node>(std::move(node)));
}

// Empty parts are skipped, and a part with the same operator hands over its children instead of
// itself: (a AND b) AND c becomes one And of a, b and c. One level is enough for parts built here,
// since they were flattened in their turn. An And or Or made here therefore has at least two
// children; one remaining part is returned as it is, and none gives the empty predicate.
Predicate combine(Predicate::Op op, const std::vector<Predicate> &parts)
{
    Predicate::Node node;
    node.op = op;
    for (const Predicate &p : parts) {
        if (p.isEmpty())
            continue;
        // Flatten nested ANDs and ORs, so long chains stay shallow.
        if (p.node().op == op)
            node.children.insert(node.children.end(), p.node().children.begin(), p.node().children.end());
        else
            node.children.push_back(p);
    }
    if (node.children.empty())
        return {};
    if (node.children.size() == 1)
        return node.children.front();
    return make(std::move(node));
}

QString valueText(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("nil");
    if (v.canConvert<ObjectID>() && v.userType() == qMetaTypeId<ObjectID>())
        return QStringLiteral("<object %1>").arg(v.value<ObjectID>().key);
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    return v.toString();
}

} // namespace

// The empty predicate answers with one shared True node, so callers can read the operator without
// a null check.
const Predicate::Node &Predicate::node() const
{
    static const Node truth;
    return d ? *d : truth;
}

Predicate Predicate::always()
{
    return make(Node{});
}

Predicate Predicate::never()
{
    Node node;
    node.op = Op::False;
    return make(std::move(node));
}

Predicate Predicate::all(const std::vector<Predicate> &predicates)
{
    return combine(Op::And, predicates);
}

Predicate Predicate::anyOf(const std::vector<Predicate> &predicates)
{
    return combine(Op::Or, predicates);
}

// A dot in the path means a step into another row, and ANY reads member rows even without a dot. A
// plain to-one key such as "row" does not count, because its foreign key is stored in the object's
// own row.
bool Predicate::followsRelationships() const
{
    if (!d)
        return false;
    if (d->op == Op::Any || d->keyPath.contains(QLatin1Char('.')))
        return true;
    for (const Predicate &child : d->children)
        if (child.followsRelationships())
            return true;
    return false;
}

QString Predicate::description() const
{
    if (!d)
        return QStringLiteral("TRUEPREDICATE");
    const Node &n = *d;
    const QString ci = n.sensitivity == CaseSensitivity::Insensitive ? QStringLiteral("[c]") : QString();
    switch (n.op) {
    case Op::True: return QStringLiteral("TRUEPREDICATE");
    case Op::False: return QStringLiteral("FALSEPREDICATE");
    case Op::Equal: return n.keyPath + QStringLiteral(" == ") + valueText(n.value);
    case Op::NotEqual: return n.keyPath + QStringLiteral(" != ") + valueText(n.value);
    case Op::Less: return n.keyPath + QStringLiteral(" < ") + valueText(n.value);
    case Op::LessOrEqual: return n.keyPath + QStringLiteral(" <= ") + valueText(n.value);
    case Op::Greater: return n.keyPath + QStringLiteral(" > ") + valueText(n.value);
    case Op::GreaterOrEqual: return n.keyPath + QStringLiteral(" >= ") + valueText(n.value);
    case Op::IsNull: return n.keyPath + QStringLiteral(" == nil");
    case Op::BeginsWith: return n.keyPath + QStringLiteral(" BEGINSWITH") + ci + QLatin1Char(' ') + valueText(n.value);
    case Op::Contains: return n.keyPath + QStringLiteral(" CONTAINS") + ci + QLatin1Char(' ') + valueText(n.value);
    case Op::In: {
        QStringList parts;
        for (const QVariant &v : n.list)
            parts << valueText(v);
        return n.keyPath + QStringLiteral(" IN {") + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Op::Not: return QStringLiteral("NOT (") + n.children.front().description() + QLatin1Char(')');
    case Op::Any: return QStringLiteral("ANY ") + n.keyPath + QStringLiteral(" (") + n.children.front().description() + QLatin1Char(')');
    case Op::And:
    case Op::Or: {
        QStringList parts;
        for (const Predicate &c : n.children)
            parts << QLatin1Char('(') + c.description() + QLatin1Char(')');
        return parts.join(n.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    }
    return {};
}

Predicate operator&&(const Predicate &a, const Predicate &b)
{
    return Predicate::all({a, b});
}

Predicate operator||(const Predicate &a, const Predicate &b)
{
    // combine() would drop the empty side and keep only the other condition, but an empty side
    // already matches everything, so the whole OR must too.
    if (a.isEmpty() || b.isEmpty())
        return {};
    return Predicate::anyOf({a, b});
}

Predicate operator!(const Predicate &a)
{
    if (a.isEmpty())
        return Predicate::never();
    Predicate::Node node;
    node.op = Predicate::Op::Not;
    node.children.push_back(a);
    return make(std::move(node));
}

Predicate Key::compare(Predicate::Op op, const QVariant &value) const
{
    Predicate::Node node;
    node.op = op;
    node.keyPath = m_path;
    node.value = value;
    return make(std::move(node));
}

// A null object becomes an invalid QVariant, the nil operand, so the comparison asks for a missing
// relationship.
Predicate Key::operator==(const ManagedObject *object) const
{
    return compare(Predicate::Op::Equal, object ? objectValue(object) : QVariant());
}

Predicate Key::in(const QVariantList &values) const
{
    Predicate::Node node;
    node.op = Predicate::Op::In;
    node.keyPath = m_path;
    node.list = values;
    return make(std::move(node));
}

Predicate Key::in(const QStringList &values) const
{
    QVariantList list;
    list.reserve(values.size());
    // A QVariant made from a null QString would still be valid, so null strings go in as invalid
    // QVariants to match a missing value. An empty, non-null string stays an ordinary value.
    for (const QString &v : values)
        list.append(v.isNull() ? QVariant() : QVariant(v));
    return in(list);
}

Predicate Key::isNull() const
{
    Predicate::Node node;
    node.op = Predicate::Op::IsNull;
    node.keyPath = m_path;
    return make(std::move(node));
}

Predicate Key::isNotNull() const
{
    return !isNull();
}

Predicate Key::beginsWith(const QString &text, CaseSensitivity sensitivity) const
{
    Predicate::Node node;
    node.op = Predicate::Op::BeginsWith;
    node.keyPath = m_path;
    node.value = text;
    node.sensitivity = sensitivity;
    return make(std::move(node));
}

Predicate Key::contains(const QString &text, CaseSensitivity sensitivity) const
{
    Predicate::Node node;
    node.op = Predicate::Op::Contains;
    node.keyPath = m_path;
    node.value = text;
    node.sensitivity = sensitivity;
    return make(std::move(node));
}

Predicate Key::any(const Predicate &predicate) const
{
    Predicate::Node node;
    node.op = Predicate::Op::Any;
    node.keyPath = m_path;
    // An Any node holds exactly one child, which its readers take with front(). An empty condition
    // becomes always(), so the test is then whether the relationship has a member at all.
    node.children.push_back(predicate.isEmpty() ? Predicate::always() : predicate);
    return make(std::move(node));
}

} // namespace platform::store
