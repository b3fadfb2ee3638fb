/*
 * Reads and writes the members of one stored object on behalf of its context. Links are held as
 * primary keys rather than pointers, a single key for a to-one and a set of keys for a to-many, so
 * following one asks the context for the object with the destination's root entity and that key.
 * An object may be a fault whose row is read at the first access that needs it; several accessors
 * test the context again after such a load, because the object may come out of it without one.
 * Changing a relationship that has an inverse edits both ends in memory and reports both to the
 * context.
 */
#include "platform/store/ManagedObject.h"

#include "platform/foundation/Log.h"
#include "platform/store/Context.h"
#include "platform/store/SqliteConnection_p.h"

namespace platform::store {

ManagedObject::ManagedObject() = default;

ManagedObject::~ManagedObject() = default;

// The ID carries the root entity, not the object's own, so an object of a subentity has the same
// ID whether it was reached through the subentity or an ancestor. Lookups by key elsewhere here
// use the root in the same way.
ObjectID ManagedObject::objectID() const
{
    return ObjectID{m_entity ? m_entity->root() : nullptr, m_key};
}

QVariant objectValue(const ManagedObject *object)
{
    return object ? QVariant::fromValue(object->objectID()) : QVariant();
}

// Having a context is what makes an object usable. The warning is logged once per object, so a
// loop over a dead object does not flood the log; later calls just return false.
bool ManagedObject::usable(const char *operation) const
{
    if (m_context)
        return true;
    if (!m_loggedInvalid) {
        m_loggedInvalid = true;
        ZLOG_WARNING(QStringLiteral("%1 on an invalid %2 object (its context was reset or it was deleted)")
                         .arg(QLatin1String(operation), m_entity ? m_entity->name() : QStringLiteral("store")));
    }
    return false;
}

// Attribute names are tried before relationship names. A to-one answers with the target's ObjectID
// and a to-many with a list of ObjectIDs. An unknown key and an unset to-one both give an invalid
// QVariant, so a caller cannot tell them apart by the result.
QVariant ManagedObject::valueForKey(const QString &key) const
{
    if (!m_entity)
        return {};
    const int a = m_entity->attributeIndex(key);
    if (a >= 0)
        return attributeValue(a);
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || !usable("valueForKey"))
        return {};
    if (r->toMany) {
        QVariantList ids;
        for (const Ref<ManagedObject> &o : toMany(r->index))
            ids.append(objectValue(o.get()));
        return ids;
    }
    const Ref<ManagedObject> target = toOne(r->index);
    return target ? objectValue(target.get()) : QVariant();
}

// Takes what valueForKey() returns for attributes and to-ones: a to-one expects an ObjectID, and
// an invalid value clears it. A to-many or unknown key is ignored without a log line; to-many
// members change through addToMany() and removeToMany().
void ManagedObject::setValueForKey(const QVariant &value, const QString &key)
{
    if (!m_entity)
        return;
    const int a = m_entity->attributeIndex(key);
    if (a >= 0) {
        setAttributeValue(a, value);
        return;
    }
    const RelationshipDescription *r = m_entity->relationship(key);
    if (!r || r->toMany || !usable("setValueForKey"))
        return;
    if (!value.isValid()) {
        setToOne(r->index, nullptr);
        return;
    }
    const Ref<ManagedObject> target = m_context->objectWithID(value.value<ObjectID>());
    setToOne(r->index, target.get());
}

// Names come in model order, attributes first and then relationships, not in the order the changes
// were made.
QStringList ManagedObject::changedKeys() const
{
    QStringList keys;
    if (!m_context)
        return keys;
    for (size_t i = 0; i < m_entity->attributes().size(); ++i)
        if (m_changedAttributes[i])
            keys << m_entity->attributes()[i].name;
    for (size_t i = 0; i < m_entity->relationships().size(); ++i)
        if (m_changedRelationships[i])
            keys << m_entity->relationships()[i].name;
    return keys;
}

QVariant ManagedObject::attributeValue(int index) const
{
    if (!usable("read") || index < 0 || size_t(index) >= m_values.size())
        return {};
    // A fault can already hold some attributes. If index 2 is marked loaded and 3 is not, reading
    // 2 answers from m_values and leaves the object a fault, while reading 3 loads the row first.
    if (m_fault && !m_loadedAttributes[size_t(index)])
        m_context->fulfillFault(const_cast<ManagedObject *>(this));
    if (!m_context)
        return {};
    return m_values[size_t(index)];
}

// The caller must have made sure that there is a context and that the row is loaded, as
// setAttributeValue() does; neither is checked here.
void ManagedObject::markChangedAttribute(int index)
{
    m_changedAttributes[size_t(index)] = true;
    m_context->objectDidChange(this);
}

// Unlike the attribute version, this may be called on a fault, since setToOne() and addToMany()
// also call it on the object at the other end of the link.
void ManagedObject::markChangedRelationship(int index)
{
    // An object saved as updated must hold its values: the save checks its required values and
    // hands its snapshot on, and a row never read would read as empty there.
    if (m_fault)
        m_context->fulfillFault(this);
    if (!m_context)
        return;
    m_changedRelationships[size_t(index)] = true;
    m_context->objectDidChange(this);
}

void ManagedObject::setAttributeValue(int index, const QVariant &value)
{
    if (!usable("write") || index < 0 || size_t(index) >= m_values.size() || m_deleted)
        return;
    // The row has to be in before the comparison below, or a value equal to the stored one would
    // look like a change.
    if (m_fault)
        m_context->fulfillFault(this);
    if (!m_context)
        return;
    // The store keeps U+FFFD for a lone surrogate: the object holds the text as it is kept, so
    // the same reply read again compares equal to what was stored and changes nothing.
    const QVariant kept = value.typeId() == QMetaType::QString && !value.isNull()
        ? QVariant(withoutLoneSurrogates(value.toString()))
        : value;
    // Type and null state are compared as well as the value: an int 1 and a qint64 1 are equal as
    // variants, yet replacing one with the other counts as a change here.
    QVariant &slot = m_values[size_t(index)];
    // Writing the same value again is no change, so a save writes nothing for it.
    if (slot.isValid() && kept.isValid() && slot.typeId() == kept.typeId() && slot == kept && slot.isNull() == kept.isNull())
        return;
    if (!slot.isValid() && !kept.isValid())
        return;
    slot = kept;
    markChangedAttribute(index);
}

Ref<ManagedObject> ManagedObject::toOne(int relationship) const
{
    if (!usable("read") || relationship < 0 || size_t(relationship) >= m_toOne.size())
        return {};
    if (m_fault)
        m_context->fulfillFault(const_cast<ManagedObject *>(this));
    if (!m_context)
        return {};
    // Key 0 stands for no target.
    const qint64 key = m_toOne[size_t(relationship)];
    if (!key)
        return {};
    const RelationshipDescription &r = m_entity->relationships()[size_t(relationship)];
    // A live object does not see a target that is marked deleted, though its key is still in the
    // slot. An object that is itself deleted still gets that target.
    Ref<ManagedObject> target = m_context->object(r.destination->root(), key);
    if (target && target->m_deleted && !m_deleted)
        return {};
    return target;
}

// Creates and loads the set on first use, so callers add and erase keys on the full membership.
// The index must be in range; callers check it. An inserted object has no members to read from the
// store, so its set counts as loaded with whatever has been added so far.
ManagedObject::ToManySet &ManagedObject::toManySet(int relationship) const
{
    std::unique_ptr<ToManySet> &set = m_toMany[size_t(relationship)];
    if (!set)
        set = std::make_unique<ToManySet>();
    if (!set->loaded && m_context) {
        if (m_inserted)
            set->loaded = true;
        else
            m_context->loadToMany(const_cast<ManagedObject *>(this), relationship);
    }
    return *set;
}

void ManagedObject::visitMembers(int relationship, const std::function<void(ManagedObject *)> &visit) const
{
    if (!usable("read") || relationship < 0 || size_t(relationship) >= m_toMany.size())
        return;
    const RelationshipDescription &r = m_entity->relationships()[size_t(relationship)];
    if (!r.toMany)
        return;
    // This is a copy of the keys, so the loop does not depend on the set staying unchanged while
    // members are visited.
    const std::vector<qint64> keys = toManySet(relationship).keys.sorted();
    const EntityDescription *root = r.destination->root();
    Context *context = m_context;
    auto registeredRoot = context->m_objects.find(root);
    for (qint64 key : keys) {
        ManagedObject *member = nullptr;
        // Keeps a member that had to be loaded alive until visit returns; members found in the
        // context's map are passed without taking a reference.
        Ref<ManagedObject> loaded;
        if (registeredRoot != context->m_objects.end()) {
            auto it = registeredRoot->second.constFind(key);
            if (it != registeredRoot->second.constEnd())
                member = it.value().get();
        }
        if (!member) {
            loaded = context->object(root, key);
            member = loaded.get();
            // Loading may have added the root's map, which moves the others.
            registeredRoot = context->m_objects.find(root);
        }
        if (member && !member->m_deleted)
            visit(member);
    }
}

QList<Ref<ManagedObject>> ManagedObject::toMany(int relationship) const
{
    QList<Ref<ManagedObject>> result;
    visitMembers(relationship, [&result](ManagedObject *member) { result.append(Ref<ManagedObject>(member)); });
    return result;
}

int ManagedObject::toManyCount(int relationship) const
{
    if (!usable("read") || relationship < 0 || size_t(relationship) >= m_toMany.size())
        return 0;
    const ToManySet &set = toManySet(relationship);
    // A member deleted here stays in the set until its delete rules run (or the save); it is no
    // member any more, as toMany() already says. Deleted objects are always registered.
    if (m_context->m_deleted.empty())
        return int(set.keys.size());
    const RelationshipDescription &r = m_entity->relationships()[size_t(relationship)];
    const EntityDescription *root = r.destination->root();
    // Only registered members are looked at, so counting loads no member objects. With 5 keys of
    // which 2 belong to deleted objects, the answer is 3.
    int deleted = 0;
    for (qint64 key : set.keys.sorted())
        if (const ManagedObject *member = m_context->registered(root, key); member && member->m_deleted)
            ++deleted;
    return int(set.keys.size()) - deleted;
}

// Sets one end only and leaves the inverse alone. setToOne() uses it for both ends of a one-to-one
// link, which keeps the two ends from calling each other without end. Key 0 clears the link.
void ManagedObject::linkToOne(int relationship, qint64 key)
{
    m_toOne[size_t(relationship)] = key;
    markChangedRelationship(relationship);
}

// Moves the link and keeps the inverse in step. When child 7 goes from parent 3 to parent 4, key 7
// leaves the set of 3, joins the set of 4, and the child's own key becomes 4. Setting the current
// target again marks nothing as changed.
void ManagedObject::setToOne(int relationship, ManagedObject *target)
{
    if (!usable("write") || relationship < 0 || size_t(relationship) >= m_toOne.size() || m_deleted)
        return;
    const RelationshipDescription &r = m_entity->relationships()[size_t(relationship)];
    if (r.toMany)
        return;
    if (target && (target->m_context != m_context || !target->m_entity->isKindOf(r.destination))) {
        ZLOG_ERROR(QStringLiteral("%1.%2 cannot point at that object (another context or entity)").arg(m_entity->name(), r.name));
        return;
    }
    if (m_fault)
        m_context->fulfillFault(this);
    const qint64 oldKey = m_toOne[size_t(relationship)];
    const qint64 newKey = target ? target->m_key : 0;
    if (oldKey == newKey)
        return;
    if (const RelationshipDescription *inverse = r.inverse) {
        const int inv = inverse->index;
        if (oldKey) {
            if (Ref<ManagedObject> old = m_context->object(r.destination->root(), oldKey)) {
                if (inverse->toMany) {
                    old->toManySet(inv).keys.erase(m_key);
                    old->markChangedRelationship(inv);
                } else if (old->m_toOne[size_t(inv)] == m_key) {
                    old->linkToOne(inv, 0);
                }
            }
        }
        if (target) {
            if (inverse->toMany) {
                target->toManySet(inv).keys.insert(m_key);
                target->markChangedRelationship(inv);
            } else {
                // In a one-to-one link the target can have one partner. If its slot holds key 2
                // and this object is key 1, object 2 has its link cleared before the target is
                // pointed at 1.
                const qint64 partner = target->m_toOne[size_t(inv)];
                if (partner && partner != m_key)
                    if (Ref<ManagedObject> previous = m_context->object(m_entity->root(), partner))
                        previous->linkToOne(relationship, 0);
                target->linkToOne(inv, m_key);
            }
        }
    }
    linkToOne(relationship, newKey);
}

void ManagedObject::addToMany(int relationship, ManagedObject *target)
{
    if (!target || !usable("write") || relationship < 0 || size_t(relationship) >= m_toMany.size() || m_deleted)
        return;
    const RelationshipDescription &r = m_entity->relationships()[size_t(relationship)];
    if (!r.toMany || !r.inverse)
        return;
    if (target->m_context != m_context || !target->m_entity->isKindOf(r.destination)) {
        ZLOG_ERROR(QStringLiteral("%1.%2 cannot hold that object (another context or entity)").arg(m_entity->name(), r.name));
        return;
    }
    // With a to-one inverse the link lives in the target's own key, so the target does the work:
    // its setToOne() also takes it out of its former owner's set and adds it to this one.
    if (!r.inverse->toMany) {
        target->setToOne(r.inverse->index, this);
        return;
    }
    // Adding a member twice stops here, so no second join is recorded.
    if (!toManySet(relationship).keys.insert(target->m_key))
        return;
    target->toManySet(r.inverse->index).keys.insert(m_key);
    markChangedRelationship(relationship);
    target->markChangedRelationship(r.inverse->index);
    // Both sets were edited, but the pair is recorded once, from this side: own key first, then
    // the target's, with true for an added link and false for a removed one.
    m_context->recordJoin(&r, m_key, target->m_key, true);
}

void ManagedObject::removeToMany(int relationship, ManagedObject *target)
{
    if (!target || !usable("write") || relationship < 0 || size_t(relationship) >= m_toMany.size())
        return;
    const RelationshipDescription &r = m_entity->relationships()[size_t(relationship)];
    if (!r.toMany || !r.inverse || target->m_context != m_context)
        return;
    if (!r.inverse->toMany) {
        // Only a target that still points here is cleared. If child 7 has since moved to parent 4,
        // removing it from parent 3 leaves its link to 4 in place.
        if (target->m_toOne[size_t(r.inverse->index)] == m_key)
            target->setToOne(r.inverse->index, nullptr);
        return;
    }
    if (toManySet(relationship).keys.erase(target->m_key) == 0)
        return;
    target->toManySet(r.inverse->index).keys.erase(m_key);
    markChangedRelationship(relationship);
    target->markChangedRelationship(r.inverse->index);
    m_context->recordJoin(&r, m_key, target->m_key, false);
}

} // namespace platform::store
