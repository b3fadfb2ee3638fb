#pragma once

#include "platform/store/Ref.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace platform::store {
class Context;
}
class ZLUser;

// Performance records of events that come often (one per server reply), where a save each would
// cost the app more than the event itself: timed when recorded, kept with others and written in
// one background save per 250 ms or per kRecordsPerSave records, into the store they were made
// for. A crash loses at most the records not written yet; a clean exit none:
// savePendingPerformance runs before the performance-log upload, at sign-out and at quit, and a
// store stack writes them as it goes.
class ZLPerformanceBatch
{
public:
    // A save's fixed part (its transaction, the user's lookup, the wake-up of the store's queue
    // and the main context's save after it) costs as much as tens of rows: a burst of replies
    // fills a batch this large before its timer ends it.
    static constexpr int kRecordsPerSave = 200;

    // One timed event as ZLCoreData::createPerformance records it.
    struct Event
    {
        QDateTime startDate;
        QDateTime endDate;
        QString eventName;
        int eventType = 0;
        QString elementName;
        QString elementID;
        bool isReport = false;
        float elementSize = 0;
        bool isOnline = false;
        QString methodName;
        QString eventCategory;
        QVariantMap infoDict;
        QString executionID;
    };

    // The arguments of ZLCoreData::createPerformance. Returns at once.
    static void createPerformance(const QDateTime &startDate, const QString &eventName, int eventType,
                                  const QString &elenemtName, const QString &elementID, bool isReport,
                                  float elementSize, bool isOnline, const QString &methodName,
                                  const QString &eventCategory, const QVariantMap &infoDict = {});
    // Writes the waiting records now. `completion` (may be empty) runs once on the main queue with
    // the outcome once the main context sees them; at once when none waits.
    static void savePendingPerformance(std::function<void(bool)> completion = {});

    // Inserts the record of `event` into `context`, on its queue.
    static void write(platform::store::Context &context, const platform::store::Ref<ZLUser> &user, const Event &event);
    // Adds the records of `events` to the context's next save: as rows written in that save where
    // the context is over the store file itself, else as objects. On the context's queue.
    static bool writeAll(platform::store::Context &context, const platform::store::Ref<ZLUser> &user,
                         const QList<Event> &events);
};
