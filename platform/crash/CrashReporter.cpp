#include "platform/crash/CrashReporter.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::crash {

namespace {
// A long-running session must not grow the file without end: the oldest errors go first.
constexpr int MaximumRecordedErrors = 200;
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
    QFile::remove(reportPath());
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
    const QByteArray data = PropertyList::toData(report, PropertyList::Format::Xml, &error);
    QString why = error.localizedDescription();
    if (data.isEmpty() || !FileLocations::writeAtomically(path, data, &why))
        ZLOG_WARNING(QStringLiteral("Could not keep the crash report: %1").arg(why));
}

} // namespace platform::crash
