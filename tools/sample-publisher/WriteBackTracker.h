#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <mutex>

namespace samplepublisher {

// How a write-back of one action ends, as a report file describes it under "WriteBacks".
struct WriteBackOutcome
{
    int pendingPolls = 1;   // status requests answered "in progress" before the outcome
    int result = 3;         // the final "Result": 3 completed, 4 or 5 failed, 6 and above unhandled
    QString message;
    bool showMessage = false;
    bool failStatus = false; // every status request answers a failure "Status" instead
};

// Accepted write-backs and their progress: each execution gets an identifier, and each status
// request for it moves it one step towards its outcome.
class WriteBackTracker
{
public:
    static WriteBackOutcome outcomeFromObject(const QJsonObject &object);

    qint64 start(const QString &userName, const QString &actionID, const QString &actionName,
                 const WriteBackOutcome &outcome);

    struct Poll
    {
        bool known = false;
        bool failStatus = false;
        int result = 0;
        QString message;
        bool showMessage = false;
    };
    Poll poll(qint64 writeBackID);

    // The user's write-backs as the activity history data item.
    QJsonObject history(const QString &userName) const;

    // Identifiers go on after `lastGiven`, so a restarted server never gives one twice.
    void continueAfter(qint64 lastGiven);

private:
    struct Entry
    {
        QString userName;
        QString actionID;
        QString actionName;
        QDateTime started;
        WriteBackOutcome outcome;
        int polls = 0;
        int lastResult = 1;
    };

    mutable std::mutex m_mutex;
    QHash<qint64, Entry> m_entries;
    QList<qint64> m_order;
    qint64 m_nextID = 5001;
};

} // namespace samplepublisher
