#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QtGlobal>

namespace platform::store {

class EntityDescription;

// A stored object's identity: its inheritance root and its primary key. Keys are handed out
// when an object is inserted, so an identity never changes when the object is saved.
struct ObjectID
{
    const EntityDescription *root = nullptr;
    qint64 key = 0;

    bool isNull() const { return !root || key == 0; }
    bool operator==(const ObjectID &other) const = default;
};

inline size_t qHash(const ObjectID &id, size_t seed = 0)
{
    return qHashMulti(seed, id.root, id.key);
}

} // namespace platform::store

Q_DECLARE_METATYPE(platform::store::ObjectID)
