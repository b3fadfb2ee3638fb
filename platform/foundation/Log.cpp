/*
 * Formats each message once and, under one mutex, passes it to stderr, the log file and the live
 * captures in turn. That mutex also guards the capture list and the entries of each capture, so
 * lines keep the same order in the file and in the captures. The file gets a time and level in
 * front; captures keep the bare text with its level beside it.
 */
#include "platform/foundation/Log.h"

#include "platform/foundation/FileLocations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace platform::log {

namespace {

QMutex &logMutex()
{
    static QMutex m;
    return m;
}

QList<Capture *> &captures()
{
    static QList<Capture *> list;
    return list;
}

const char *levelName(Level level)
{
    switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    }
    return "";
}

// Kept open for the process; reopened when the data folder moves (tests change it).
struct LogFile
{
    QString path;
    QFile file;
};

LogFile &logFile()
{
    static LogFile f;
    return f;
}

void appendToFile(const QByteArray &bytes)
{
    LogFile &f = logFile();
    const QString path = logFilePath();
    // True for the first message and after the data folder has moved. The path is stored before
    // opening, so a failed open is reported once per path.
    if (f.path != path) {
        f.file.close();
        f.path = path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        f.file.setFileName(path);
        if (!f.file.open(QIODevice::Append | QIODevice::Text))
            std::fprintf(stderr, "cannot open log file %s\n", qPrintable(path));
    }
    if (f.file.isOpen()) {
        f.file.write(bytes);
        // Flushing each line keeps it in the file even if the process crashes next.
        f.file.flush();
    }
}

} // namespace

QString logFilePath()
{
    return FileLocations::dataFolder() + QStringLiteral("/Logs/zenlark.log");
}

void write(Level level, const char *function, int line, const QString &message)
{
    // The message is filled in last, so a "%1" inside it stays as written.
    const QString text = QStringLiteral("%1 [Line %2] %3").arg(QString::fromUtf8(function)).arg(line).arg(message);
    const QByteArray stamped = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' '
            + levelName(level) + ' ' + text.toUtf8() + '\n';

    QMutexLocker lock(&logMutex());
    // The variable only affects stderr: debug lines reach the file and the captures either way.
    if (level != Level::Debug || qEnvironmentVariableIsSet("ZENLARK_DEBUG_LOG"))
        std::fwrite(stamped.constData(), 1, size_t(stamped.size()), stderr);
    appendToFile(stamped);
    for (Capture *capture : captures())
        capture->add(level, text);
}

Capture::Capture()
{
    QMutexLocker lock(&logMutex());
    captures().append(this);
}

Capture::~Capture()
{
    // The list holds plain pointers, so a capture must leave it before its memory goes; the lock
    // waits for a write in progress.
    QMutexLocker lock(&logMutex());
    captures().removeAll(this);
}

void Capture::add(Level level, const QString &line)
{
    // Takes no lock, because write() calls it with the non-recursive log mutex already held.
    m_entries.append({level, line});
}

QStringList Capture::lines() const
{
    QMutexLocker lock(&logMutex());
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.line;
    return out;
}

QStringList Capture::lines(Level level) const
{
    QMutexLocker lock(&logMutex());
    QStringList out;
    for (const Entry &e : m_entries)
        if (e.level == level)
            out << e.line;
    return out;
}

bool Capture::contains(const QString &text) const
{
    // Searches a copy, since lines() takes and releases the mutex itself.
    const QStringList all = lines();
    for (const QString &l : all)
        if (l.contains(text))
            return true;
    return false;
}

void Capture::clear()
{
    QMutexLocker lock(&logMutex());
    m_entries.clear();
}

} // namespace platform::log
