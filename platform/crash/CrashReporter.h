#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace platform::crash {

// The crash and usage reporting service. There is no remote service on this desktop: what a
// report would carry (the user name, named attributes and recorded non-fatal errors) is kept in
// "CrashReports/Report.plist" of the data folder, so nothing, the user name included, leaves
// the machine. The file is written behind the main thread, soon after each change. Main thread
// only.
class CrashReporter
{
public:
    static CrashReporter &shared();

    // Starts the service; the attributes, user and errors set before are kept.
    void start();
    bool isStarted() const { return m_started; }

    void setUserName(const QString &userName);
    void setAttribute(const QString &key, const QString &value);
    void recordError(const Error &error, const QVariantMap &userInfo = {});

    QString userName() const { return m_userName; }
    QVariantMap attributes() const { return m_attributes; }
    QVariantList recordedErrors() const { return m_errors; }

    // The file the report is kept in.
    static QString reportPath();
    // Forgets everything and removes the file, waiting for a write under way (tests).
    void reset();

private:
    CrashReporter() = default;
    void save() const;

    bool m_started = false;
    QString m_userName;
    QVariantMap m_attributes;
    QVariantList m_errors;
};

} // namespace platform::crash
