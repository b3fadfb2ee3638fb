#pragma once

#include "platform/store/Model.h"
#include "platform/store/ObjectID.h"
#include "platform/store/Ref.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <bitset>
#include <functional>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform::store {

class Context;

// The keys of a to-many relationship's members, ascending. New objects get ever larger keys, so
// adding is an append; a removal leaves a negated key behind until half the entries are such.
class KeySet
{
public:
    bool insert(qint64 key)
    {
        if (m_keys.empty() || key > std::abs(m_keys.back())) {
            m_keys.push_back(key);
            return true;
        }
        auto it = find(key);
        if (it != m_keys.end() && std::abs(*it) == key) {
            if (*it > 0)
                return false;
            *it = key;
            --m_removed;
            return true;
        }
        m_keys.insert(it, key);
        return true;
    }
    size_t erase(qint64 key)
    {
        auto it = find(key);
        if (it == m_keys.end() || *it != key)
            return 0;
        *it = -key;
        if (++m_removed > m_keys.size() / 2) {
            m_keys.erase(std::remove_if(m_keys.begin(), m_keys.end(), [](qint64 k) { return k < 0; }), m_keys.end());
            m_removed = 0;
        }
        return 1;
    }
    bool contains(qint64 key) const
    {
        auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key, [](qint64 a, qint64 b) { return std::abs(a) < b; });
        return it != m_keys.end() && *it == key;
    }
    size_t size() const { return m_keys.size() - m_removed; }
    std::vector<qint64> sorted() const
    {
        std::vector<qint64> result;
        result.reserve(size());
        for (qint64 k : m_keys)
            if (k > 0)
                result.push_back(k);
        return result;
    }

private:
    std::vector<qint64>::iterator find(qint64 key)
    {
        return std::lower_bound(m_keys.begin(), m_keys.end(), key, [](qint64 a, qint64 b) { return std::abs(a) < b; });
    }
    std::vector<qint64> m_keys;
    size_t m_removed = 0;
};

// The base of every entity class: its values, its relationships, its change marks. Generated
// accessor classes derive from it; an object always belongs to one context, until that context
// is reset or the object's deletion is saved, after which it is invalid: it then answers empty
// values, logs, and ignores writes.
class ManagedObject
{
public:
    ManagedObject();
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject &) = delete;
    ManagedObject &operator=(const ManagedObject &) = delete;

    void retain() const { m_references.fetch_add(1, std::memory_order_relaxed); }
    void release() const
    {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    const EntityDescription *entity() const { return m_entity; }
    // Null once the object is invalid.
    Context *managedObjectContext() const { return m_context; }
    ObjectID objectID() const;
    bool isValid() const { return m_context != nullptr; }
    bool isInserted() const { return m_inserted; }
    bool isDeleted() const { return m_deleted; }
    bool isUpdated() const { return m_updated; }
    bool hasChanges() const { return m_inserted || m_deleted || m_updated; }
    bool isFault() const { return m_fault; }

    // Key-value access by attribute or relationship name. A to-one relationship reads as the
    // object's ObjectID (QVariant::fromValue), or an invalid QVariant when empty.
    QVariant valueForKey(const QString &key) const;
    void setValueForKey(const QVariant &value, const QString &key);
    // The attributes and relationships changed since the last save.
    QStringList changedKeys() const;

    // For generated accessors and entity operations.
    QVariant attributeValue(int index) const;
    void setAttributeValue(int index, const QVariant &value);
    Ref<ManagedObject> toOne(int relationship) const;
    void setToOne(int relationship, ManagedObject *target);
    // Members of a to-many relationship, oldest first.
    QList<Ref<ManagedObject>> toMany(int relationship) const;
    template <class T>
    QList<Ref<T>> toManyAs(int relationship) const
    {
        QList<Ref<T>> result;
        visitMembers(relationship, [&result](ManagedObject *member) {
            if (T *typed = dynamic_cast<T *>(member))
                result.append(Ref<T>(typed));
        });
        return result;
    }
    // Calls `visit` with each member, oldest first, without building a list.
    void visitMembers(int relationship, const std::function<void(ManagedObject *)> &visit) const;
    int toManyCount(int relationship) const;
    void addToMany(int relationship, ManagedObject *target);
    void removeToMany(int relationship, ManagedObject *target);

    template <class T>
    static QList<Ref<T>> castList(const QList<Ref<ManagedObject>> &objects)
    {
        QList<Ref<T>> result;
        result.reserve(objects.size());
        for (const Ref<ManagedObject> &o : objects)
            if (T *t = dynamic_cast<T *>(o.get()))
                result.append(Ref<T>(t));
        return result;
    }

protected:
    QString stringAttribute(int index) const { return attributeValue(index).toString(); }
    qint64 integerAttribute(int index) const { return attributeValue(index).toLongLong(); }
    double doubleAttribute(int index) const { return attributeValue(index).toDouble(); }
    bool boolAttribute(int index) const { return attributeValue(index).toBool(); }
    QDateTime dateAttribute(int index) const { return attributeValue(index).toDateTime(); }
    QByteArray dataAttribute(int index) const { return attributeValue(index).toByteArray(); }

private:
    friend class Context;
    struct ToManySet
    {
        bool loaded = false;
        KeySet keys;
    };

    bool usable(const char *operation) const;
    void markChangedAttribute(int index);
    void markChangedRelationship(int index);
    // Relationship changes that keep the other side in step, without recursion.
    void linkToOne(int relationship, qint64 key);
    ToManySet &toManySet(int relationship) const;

    mutable std::atomic<int> m_references{0};
    const EntityDescription *m_entity = nullptr;
    Context *m_context = nullptr;
    qint64 m_key = 0;
    bool m_inserted = false;
    bool m_deleted = false;
    bool m_updated = false;
    mutable bool m_fault = false;
    mutable bool m_loggedInvalid = false;
    bool m_pendingDelete = false; // deleted, delete rules not yet applied
    // The context's change generation at this object's last change (a save on the store's queue
    // tells by it what changed again while it was written).
    quint64 m_changeStamp = 0;
    std::vector<QVariant> m_values;
    std::vector<qint64> m_toOne;
    mutable std::vector<std::unique_ptr<ToManySet>> m_toMany;
    std::bitset<EntityDescription::MaximumMembers> m_changedAttributes;
    std::bitset<EntityDescription::MaximumMembers> m_changedRelationships;
    // While a fault: the attributes a partial fetch already read, which reading does not load
    // again. Empty once the whole row is read.
    std::bitset<EntityDescription::MaximumMembers> m_loadedAttributes;
};

// Sorts entities by a key such as &ZLTab::ordinal, as ordered children are read.
// The key may be declared on a base of T, as generated accessors are (&ZLTab::ordinal).
template <class T, class C, class Key>
    requires std::is_base_of_v<C, T>
QList<Ref<T>> sortedBy(QList<Ref<T>> objects, Key (C::*key)() const, bool ascending = true)
{
    // Each key is read once, not once per comparison: a key is an attribute read.
    std::vector<std::pair<Key, qsizetype>> keys;
    keys.reserve(size_t(objects.size()));
    for (qsizetype i = 0; i < objects.size(); ++i)
        keys.emplace_back(((*objects.at(i)).*key)(), i);
    const auto before = [ascending](const auto &a, const auto &b) {
        return ascending ? a.first < b.first : b.first < a.first;
    };
    // Lists read in their stored order often are in order already: no copy then.
    if (std::is_sorted(keys.begin(), keys.end(), before))
        return objects;
    std::stable_sort(keys.begin(), keys.end(), before);
    QList<Ref<T>> sorted;
    sorted.reserve(objects.size());
    for (const auto &entry : keys)
        sorted.append(objects.at(entry.second));
    return sorted;
}

// "Exactly one, else nothing": the lookups' answer when the store holds duplicates.
template <class T>
Ref<T> exactlyOne(const QList<Ref<T>> &objects)
{
    return objects.size() == 1 ? objects.first() : Ref<T>();
}

// The value a predicate compares a to-one relationship with.
QVariant objectValue(const ManagedObject *object);

} // namespace platform::store
