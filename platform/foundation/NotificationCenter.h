#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QObject;

namespace platform {

struct Notification
{
    QString name;
    const void *object = nullptr; // the sender, compared by identity only
    QVariantMap userInfo;
};

// Synchronous notifications by name. Observers are keyed by an owner: a QObject owner is
// removed when it is destroyed, a shared owner when its last reference goes.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    // `object` non-null: only notifications posted with that sender reach the handler.
    void addObserver(const QObject *owner, const QString &name, Handler handler, const void *object = nullptr);
    void addObserver(std::weak_ptr<const void> owner, const QString &name, Handler handler,
                     const void *object = nullptr);
    // An empty `name` removes every observation of `owner`.
    void removeObserver(const void *owner, const QString &name = {});

    // Runs the matching handlers on the calling thread, in the order they were added.
    void post(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});
    void post(const Notification &notification);

    int observerCount(const QString &name) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
