#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace samplepublisher {

// A stand-in for the notification hub: it checks each request's shared-access signature against
// its key and records the device registrations it is sent. Configured by "hub.json" in the data
// folder ({"HubName": ..., "KeyName": ..., "Key": ...}); without that file there is no hub. The
// key is never logged or recorded. Safe from any thread.
class FakeNotificationHub
{
public:
    struct Registration
    {
        QString registrationID;
        QString deviceToken;
        QStringList tags;
    };
    struct Answer
    {
        int httpStatus;
        QByteArray body;
    };

    // Nothing when the folder has no readable "hub.json".
    static std::optional<FakeNotificationHub> load(const QString &dataFolder, QString *error = nullptr);
    FakeNotificationHub(QString hubName, QString keyName, QByteArray key);
    FakeNotificationHub(const FakeNotificationHub &other);

    QString hubName() const { return m_hubName; }

    // `resource` is the address the request went to, without its query, as the client signed it.
    Answer registerDevice(const QString &resource, const QByteArray &authorization, const QByteArray &body,
                          const QDateTime &now = QDateTime::currentDateTimeUtc());
    Answer unregisterDevice(const QString &resource, const QByteArray &authorization, const QString &deviceToken,
                            const QDateTime &now = QDateTime::currentDateTimeUtc());

    std::vector<Registration> registrations() const;
    QJsonArray registrationsJson() const;
    void clear();

    // Whether `authorization` is a valid, unexpired signature of `resource` with the hub's key.
    bool isAuthorized(const QString &resource, const QByteArray &authorization, const QDateTime &now) const;

private:
    QString m_hubName;
    QString m_keyName;
    QByteArray m_key;
    mutable QMutex m_mutex;
    std::vector<Registration> m_registrations;
    int m_next = 1;
};

} // namespace samplepublisher
