/*
 * Keeps a mutex-guarded list of observers and, for each post, copies the ids and handlers of the
 * matching ones, then calls them one by one with the mutex released. Both ways of adding an
 * observer fill the same kind of entry and differ in how the owner's lifetime is watched. When an
 * owner dies its entry merely stops counting as alive, and the next post erases it.
 */
#include "platform/foundation/NotificationCenter.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>

namespace platform {

struct NotificationCenter::Private
{
    struct Observer
    {
        quint64 id = 0;
        const void *owner = nullptr;
        QPointer<const QObject> qobjectOwner;
        bool ownedByQObject = false;
        std::weak_ptr<const void> sharedOwner;
        QString name;
        const void *object = nullptr;
        // Shared with the pending list of a running post, so a handler that removes its own
        // observer is not destroyed in the middle of its call.
        std::shared_ptr<Handler> handler;

        bool alive() const
        {
            return ownedByQObject ? !qobjectOwner.isNull() : !sharedOwner.expired();
        }
    };

    mutable QMutex mutex;
    QList<Observer> observers;
    // Counts up without reuse, which lets post() tell a removed observer from one added later for
    // the same owner and name.
    quint64 nextId = 1;

    void prune()
    {
        observers.removeIf([](const Observer &o) { return !o.alive(); });
    }
};

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() : d(std::make_unique<Private>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(const QObject *owner, const QString &name, Handler handler, const void *object)
{
    if (!owner || !handler)
        return;
    QMutexLocker lock(&d->mutex);
    Private::Observer o;
    o.id = d->nextId++;
    o.owner = owner;
    o.qobjectOwner = owner;
    o.ownedByQObject = true;
    o.name = name;
    o.object = object;
    o.handler = std::make_shared<Handler>(std::move(handler));
    d->observers.append(std::move(o));
}

void NotificationCenter::addObserver(std::weak_ptr<const void> owner, const QString &name, Handler handler,
                                     const void *object)
{
    const std::shared_ptr<const void> locked = owner.lock();
    if (!locked || !handler)
        return;
    QMutexLocker lock(&d->mutex);
    Private::Observer o;
    o.id = d->nextId++;
    o.owner = locked.get();
    o.sharedOwner = owner;
    o.name = name;
    o.object = object;
    o.handler = std::make_shared<Handler>(std::move(handler));
    d->observers.append(std::move(o));
}

void NotificationCenter::removeObserver(const void *owner, const QString &name)
{
    QMutexLocker lock(&d->mutex);
    d->observers.removeIf([&](const Private::Observer &o) {
        // The address must equal the stored one: for a class with several bases, that of the
        // QObject given to addObserver, not of another base.
        return o.owner == owner && (name.isEmpty() || o.name == name);
    });
}

void NotificationCenter::post(const QString &name, const void *object, const QVariantMap &userInfo)
{
    post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification &notification)
{
    // Handlers run without the lock, so they may add or remove observers or post again.
    struct Pending
    {
        quint64 id;
        std::shared_ptr<Handler> handler;
    };
    QList<Pending> pending;
    {
        QMutexLocker lock(&d->mutex);
        d->prune();
        for (const Private::Observer &o : std::as_const(d->observers)) {
            if (o.name == notification.name && (!o.object || o.object == notification.object))
                pending.append({o.id, o.handler});
        }
    }
    // Each id is looked up again right before its call, so an observer removed by an earlier
    // handler of this post is not told. One added meanwhile is not in the list and waits for the
    // next post.
    for (const Pending &p : std::as_const(pending)) {
        bool stillObserving = false;
        {
            QMutexLocker lock(&d->mutex);
            for (const Private::Observer &o : std::as_const(d->observers))
                if (o.id == p.id && o.alive()) {
                    stillObserving = true;
                    break;
                }
        }
        if (stillObserving)
            (*p.handler)(notification);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    QMutexLocker lock(&d->mutex);
    int count = 0;
    // Dead entries may still be listed here, since only a post prunes them.
    for (const Private::Observer &o : std::as_const(d->observers))
        if (o.alive() && o.name == name)
            ++count;
    return count;
}

} // namespace platform
