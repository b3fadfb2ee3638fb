#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::log {

enum class Level { Debug, Info, Warning, Error };

// Writes one line "<function> [Line <line>] <message>" to standard error and the log file.
// Callers never pass secrets (passwords, tokens, client secrets) in `message`.
void write(Level level, const char *function, int line, const QString &message);

// The log file in the app's data folder ("Logs/zenlark.log").
QString logFilePath();

// Collects every line written while it lives, for tests.
class Capture
{
public:
    Capture();
    ~Capture();
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    QStringList lines() const;
    QStringList lines(Level level) const;
    bool contains(const QString &text) const;
    void clear();

private:
    struct Entry
    {
        Level level;
        QString line;
    };
    void add(Level level, const QString &line);
    QList<Entry> m_entries;
    friend void write(Level, const char *, int, const QString &);
};

} // namespace platform::log

#define ZLOG_DEBUG(message) ::platform::log::write(::platform::log::Level::Debug, __func__, __LINE__, (message))
#define ZLOG(message) ::platform::log::write(::platform::log::Level::Info, __func__, __LINE__, (message))
#define ZLOG_WARNING(message) ::platform::log::write(::platform::log::Level::Warning, __func__, __LINE__, (message))
#define ZLOG_ERROR(message) ::platform::log::write(::platform::log::Level::Error, __func__, __LINE__, (message))
