#pragma once

#include "platform/store/ObjectID.h"
#include "platform/store/Ref.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <type_traits>
#include <vector>

namespace platform::store {

class ManagedObject;

enum class CaseSensitivity { Sensitive, Insensitive };

// A condition on objects of one entity, built from C++ objects rather than format text. It
// compiles to SQL with bound parameters and evaluates in memory, with the same answer: values
// compare as the attribute's type, a nil never equals a value, and NOT of a comparison with a
// missing value is true.
class Predicate
{
public:
    enum class Op {
        True, False, Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, In, IsNull,
        BeginsWith, Contains, And, Or, Not, Any
    };
    struct Node
    {
        Op op = Op::True;
        QString keyPath;
        QVariant value;
        QVariantList list;
        CaseSensitivity sensitivity = CaseSensitivity::Sensitive;
        std::vector<Predicate> children;
    };

    // The empty predicate matches every object.
    Predicate() = default;
    static Predicate always();
    static Predicate never();
    static Predicate all(const std::vector<Predicate> &predicates);
    static Predicate anyOf(const std::vector<Predicate> &predicates);

    bool isEmpty() const { return !d; }
    const Node &node() const;
    // Whether some key path reaches through a relationship (so other entities' changes matter).
    bool followsRelationships() const;
    QString description() const;

    explicit Predicate(std::shared_ptr<const Node> node) : d(std::move(node)) {}

private:
    std::shared_ptr<const Node> d;
};

Predicate operator&&(const Predicate &a, const Predicate &b);
Predicate operator||(const Predicate &a, const Predicate &b);
Predicate operator!(const Predicate &a);

// A key path ("name", "row.dataItem.dataItemID") to build comparisons on.
class Key
{
public:
    explicit Key(QString path) : m_path(std::move(path)) {}
    explicit Key(const char *path) : m_path(QString::fromUtf8(path)) {}

    Predicate operator==(const QVariant &value) const { return compare(Predicate::Op::Equal, value); }
    Predicate operator!=(const QVariant &value) const { return compare(Predicate::Op::NotEqual, value); }
    Predicate operator<(const QVariant &value) const { return compare(Predicate::Op::Less, value); }
    Predicate operator<=(const QVariant &value) const { return compare(Predicate::Op::LessOrEqual, value); }
    Predicate operator>(const QVariant &value) const { return compare(Predicate::Op::Greater, value); }
    Predicate operator>=(const QVariant &value) const { return compare(Predicate::Op::GreaterOrEqual, value); }
    // Numbers and Booleans: spelled out so a 0 is not taken for a null pointer.
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    Predicate operator==(N value) const { return compare(Predicate::Op::Equal, QVariant::fromValue(value)); }
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    Predicate operator!=(N value) const { return compare(Predicate::Op::NotEqual, QVariant::fromValue(value)); }
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    Predicate operator<(N value) const { return compare(Predicate::Op::Less, QVariant::fromValue(value)); }
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    Predicate operator<=(N value) const { return compare(Predicate::Op::LessOrEqual, QVariant::fromValue(value)); }
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    Predicate operator>(N value) const { return compare(Predicate::Op::Greater, QVariant::fromValue(value)); }
    template <class N, std::enable_if_t<std::is_arithmetic_v<N>, int> = 0>
    Predicate operator>=(N value) const { return compare(Predicate::Op::GreaterOrEqual, QVariant::fromValue(value)); }
    // Texts: spelled out so a literal is not taken for a Boolean.
    Predicate operator==(const char *value) const { return *this == QVariant(QString::fromUtf8(value)); }
    Predicate operator!=(const char *value) const { return *this != QVariant(QString::fromUtf8(value)); }
    Predicate operator==(const QString &value) const { return *this == QVariant(value); }
    Predicate operator!=(const QString &value) const { return *this != QVariant(value); }
    // A to-one relationship compared with an object (or nothing).
    Predicate operator==(const ManagedObject *object) const;
    template <class T>
    Predicate operator==(const Ref<T> &object) const { return *this == static_cast<const ManagedObject *>(object.get()); }

    // An invalid QVariant in the list matches a missing value.
    Predicate in(const QVariantList &values) const;
    Predicate in(const QStringList &values) const;
    Predicate isNull() const;
    Predicate isNotNull() const;
    Predicate beginsWith(const QString &text, CaseSensitivity sensitivity = CaseSensitivity::Sensitive) const;
    Predicate contains(const QString &text, CaseSensitivity sensitivity = CaseSensitivity::Sensitive) const;
    // Some member of the to-many relationship at this path matches `predicate`.
    Predicate any(const Predicate &predicate) const;

private:
    Predicate compare(Predicate::Op op, const QVariant &value) const;
    QString m_path;
};

} // namespace platform::store
