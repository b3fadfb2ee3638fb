#include "platform/crash/CrashReporter.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <optional>

namespace platform::crash {

namespace {
// A long-running session must not grow the file without end: the oldest errors go first.
constexpr int MaximumRecordedErrors = 200;

// Writes the report behind the main thread: each write flushes the file to disk, which on a busy
// disk takes many milliseconds, and the report changes at every screen. Only the newest report is
// written; one that a newer replaced before its turn is dropped.
class ReportWriter
{
public:
    // Lives as long as the process: a write may still run while the program ends.
    static ReportWriter &shared()
    {
        static ReportWriter *writer = new ReportWriter;
        return *writer;
    }

    void write(const QString &path, QByteArray data)
    {
        QMutexLocker lock(&m_mutex);
        m_next = Report{path, std::move(data), m_generation};
        if (m_draining)
            return;
        m_draining = true;
        platform::dispatch::Queue::global()->async([this] { drain(); });
    }

    // Drops what is not written yet and removes the file; no write from before outlives this.
    void discard(const QString &path)
    {
        {
            QMutexLocker lock(&m_mutex);
            m_next.reset();
            ++m_generation;
        }
        // Waits for a write under way (tests only).
        QMutexLocker writing(&m_fileMutex);
        QFile::remove(path);
    }

private:
    struct Report
    {
        QString path;
        QByteArray data;
        quint64 generation = 0;
    };

    void drain()
    {
        for (;;) {
            std::optional<Report> report;
            {
                QMutexLocker lock(&m_mutex);
                report.swap(m_next);
                if (!report) {
                    m_draining = false;
                    return;
                }
            }
            QMutexLocker writing(&m_fileMutex);
            {
                QMutexLocker lock(&m_mutex);
                if (report->generation != m_generation)
                    continue;
            }
            QString why;
            if (!FileLocations::writeAtomically(report->path, report->data, &why))
                ZLOG_WARNING(QStringLiteral("Could not keep the crash report: %1").arg(why));
        }
    }

    QMutex m_mutex;
    std::optional<Report> m_next;
    quint64 m_generation = 0;
    bool m_draining = false;
    // Held while the file is written or removed.
    QMutex m_fileMutex;
};

} // namespace

CrashReporter &CrashReporter::shared()
{
    static CrashReporter reporter;
    return reporter;
}

QString CrashReporter::reportPath()
{
    return QDir(FileLocations::dataFolder()).filePath(QStringLiteral("CrashReports/Report.plist"));
}

void CrashReporter::start()
{
    m_started = true;
    save();
}

void CrashReporter::setUserName(const QString &userName)
{
    m_userName = userName;
    save();
}

void CrashReporter::setAttribute(const QString &key, const QString &value)
{
    m_attributes.insert(key, value);
    save();
}

void CrashReporter::recordError(const Error &error, const QVariantMap &userInfo)
{
    QVariantMap record{{QStringLiteral("domain"), error.domain()},
                       {QStringLiteral("code"), error.code()},
                       {QStringLiteral("description"), error.localizedDescription()},
                       {QStringLiteral("date"), QDateTime::currentDateTimeUtc()}};
    if (!userInfo.isEmpty())
        record.insert(QStringLiteral("userInfo"), userInfo);
    m_errors.append(record);
    while (m_errors.size() > MaximumRecordedErrors)
        m_errors.removeFirst();
    save();
}

void CrashReporter::reset()
{
    m_started = false;
    m_userName.clear();
    m_attributes.clear();
    m_errors.clear();
    ReportWriter::shared().discard(reportPath());
}

void CrashReporter::save() const
{
    if (!m_started)
        return; // nothing is kept before the service starts, as a service that is off records nothing
    const QString path = reportPath();
    QVariantMap report{{QStringLiteral("attributes"), m_attributes}, {QStringLiteral("errors"), m_errors}};
    if (!m_userName.isNull())
        report.insert(QStringLiteral("userName"), m_userName);
    Error error;
    QByteArray data = PropertyList::toData(report, PropertyList::Format::Xml, &error);
    if (data.isEmpty()) {
        ZLOG_WARNING(QStringLiteral("Could not keep the crash report: %1").arg(error.localizedDescription()));
        return;
    }
    ReportWriter::shared().write(path, std::move(data));
}

} // namespace platform::crash
