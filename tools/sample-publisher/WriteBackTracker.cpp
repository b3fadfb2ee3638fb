/*
 * Keeps accepted write-backs in memory and moves them forward only when they are asked about: no
 * timer is involved, so one that is not polled stays in progress. The outcome is settled when
 * start() files the entry; poll() counts requests against it and notes the result once it is due,
 * and history() reports what poll() last noted. One mutex covers the entries, their order and the
 * identifier counter. Entries are not removed, so the history reaches back to the tracker's
 * creation.
 */
#include "WriteBackTracker.h"

#include <algorithm>

#include <QJsonArray>

namespace samplepublisher {

namespace {

QString resultText(int result)
{
    // The tests run upwards, so each sees only what the earlier ones left: 1 is in progress, 3
    // completed, 4 and 5 failed, and 6 or more unknown.
    if (result < 3)
        return QStringLiteral("In progress");
    if (result == 3)
        return QStringLiteral("Completed");
    if (result <= 5)
        return QStringLiteral("Failed");
    return QStringLiteral("Unknown");
}

// Dates in the publisher's form, built by hand so they never depend on the machine's locale.
QString publisherDate(const QDateTime &time)
{
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The time must be valid, because an invalid date has month 0 and would index before the
    // table. Entries meet this by taking the current time when they start.
    const QDate date = time.date();
    const QTime clock = time.time();
    // Day and clock parts are padded to two digits: 5 March 2024 at 9:07:02 gives "Mar-05-2024
    // 09:07:02".
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year())
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'));
}

} // namespace

// An empty object gives one pending poll and then completion. An "Outcome" word that is not
// recognised also counts as completed.
WriteBackOutcome WriteBackTracker::outcomeFromObject(const QJsonObject &object)
{
    WriteBackOutcome outcome;
    // A negative count becomes 0, which makes the very first poll deliver the outcome.
    outcome.pendingPolls = qMax(0, object.value(QLatin1String("PendingPolls")).toInt(1));
    const QString kind = object.value(QLatin1String("Outcome")).toString(QStringLiteral("Completed"));
    if (kind == QLatin1String("Failed"))
        outcome.result = 4;
    else if (kind == QLatin1String("Unhandled"))
        outcome.result = 6;
    else
        outcome.result = 3;
    // A numeric "Result" overrides the word, so "Failed" together with 5 ends as 5. The type test
    // keeps a missing or textual value from replacing the result chosen above.
    if (object.value(QLatin1String("Result")).isDouble())
        outcome.result = object.value(QLatin1String("Result")).toInt();
    outcome.message = object.value(QLatin1String("Msg")).toString();
    outcome.showMessage = object.value(QLatin1String("ShowMessage")).toBool();
    outcome.failStatus = object.value(QLatin1String("FailStatus")).toBool();
    return outcome;
}

qint64 WriteBackTracker::start(const QString &userName, const QString &actionID,
                               const QString &actionName, const WriteBackOutcome &outcome)
{
    std::lock_guard lock(m_mutex);
    const qint64 id = m_nextID++;
    // The last two values are the number of polls so far and the last result, 1, which history()
    // shows as in progress.
    m_entries.insert(id, Entry{userName, actionID, actionName, QDateTime::currentDateTime(), outcome, 0, 1});
    // A QHash has no insertion order, so this list keeps it for history().
    m_order.append(id);
    return id;
}

void WriteBackTracker::continueAfter(qint64 lastGiven)
{
    std::lock_guard lock(m_mutex);
    // Taking the larger value means the counter cannot go backwards: from 5001, a `lastGiven` of
    // 5010 leads to 5011, while 4000 changes nothing.
    m_nextID = std::max(m_nextID, lastGiven + 1);
}

WriteBackTracker::Poll WriteBackTracker::poll(qint64 writeBackID)
{
    std::lock_guard lock(m_mutex);
    auto it = m_entries.find(writeBackID);
    if (it == m_entries.end())
        return Poll{};
    Entry &entry = *it;
    Poll poll;
    poll.known = true;
    poll.failStatus = entry.outcome.failStatus;
    // With two pending polls, the first and second requests answer 1 and the third gives the
    // outcome, as do all after it. A failing "Status" is reported from the first request on, and
    // those requests count too.
    if (entry.polls < entry.outcome.pendingPolls) {
        ++entry.polls;
        poll.result = 1;
        return poll;
    }
    entry.lastResult = entry.outcome.result;
    poll.result = entry.outcome.result;
    poll.message = entry.outcome.message;
    poll.showMessage = entry.outcome.showMessage;
    return poll;
}

QJsonObject WriteBackTracker::history(const QString &userName) const
{
    std::lock_guard lock(m_mutex);
    QJsonArray rows;
    for (const qint64 id : m_order) {
        // start() adds to the list and the table under one lock, so each listed identifier has its
        // entry.
        const Entry &entry = m_entries[id];
        if (entry.userName.compare(userName, Qt::CaseInsensitive) != 0)
            continue;
        // The message stays empty until a poll has delivered the outcome, so the history does not
        // reveal it early.
        rows.append(QJsonObject{
            {QStringLiteral("ID"), double(id)},
            {QStringLiteral("C1"), entry.actionName},
            {QStringLiteral("C2"), publisherDate(entry.started)},
            {QStringLiteral("C3"), resultText(entry.lastResult)},
            {QStringLiteral("C4"), entry.lastResult >= 3 ? entry.outcome.message : QString()},
        });
    }
    // Each column names its longest value, as a publisher's data items do: the client sizes its
    // grid columns by it (without it a phone's narrow columns cut every date and message).
    auto column = [&rows](const char *id, const char *name, const char *type) {
        // Length is counted in characters, and the first of equally long values wins. With no rows
        // the widest value is empty. The rows must be complete before this runs, as it reads them
        // by reference.
        QString widest;
        for (const QJsonValue &row : rows) {
            const QString value = row.toObject().value(QLatin1String(id)).toString();
            if (value.size() > widest.size())
                widest = value;
        }
        return QJsonObject{{QStringLiteral("DataItemColumnID"), QLatin1String(id)},
                           {QStringLiteral("DataItemColumnName"), QLatin1String(name)},
                           {QStringLiteral("DataType"), QLatin1String(type)},
                           {QStringLiteral("ColumnWidestValue"), widest}};
    };
    return QJsonObject{
        {QStringLiteral("DataItemID"), QStringLiteral("History")},
        {QStringLiteral("StructureType"), QStringLiteral("Regular")},
        {QStringLiteral("Columns"), QJsonArray{column("C1", "Action", "System.String"),
                                              column("C2", "Date", "System.DateTime"),
                                              column("C3", "Status", "System.String"),
                                              column("C4", "Message", "System.String")}},
        {QStringLiteral("Rows"), rows},
    };
}

} // namespace samplepublisher
