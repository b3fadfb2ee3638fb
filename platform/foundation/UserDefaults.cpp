/*
 * Keeps settings in two maps, the values of the property-list file and volatile ones that hide
 * them, and answers typed reads from whichever holds the key. A change to a stored value goes into
 * its map and then through save(), which writes the whole map as XML or, while a batch is open,
 * only notes that a write is due. One mutex per object guards both maps and the batch state;
 * load() and save() take no lock themselves. Changes are announced after that mutex is released:
 * it is not recursive, so an observer reading a setting would otherwise deadlock.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QMutexLocker>

#include <memory>

namespace platform {

UserDefaults &UserDefaults::standard()
{
    static QMutex mutex;
    static std::unique_ptr<UserDefaults> instance;
    // The data folder's path follows from the root alone: while the root stays, the instance
    // does, without the data folder checked on disk at every read (a write makes the folder
    // again when it has gone).
    static QString instanceRoot;
    const QString root = FileLocations::root();
    {
        QMutexLocker lock(&mutex);
        if (instance && instanceRoot == root)
            return *instance;
    }
    const QString path = FileLocations::dataFolder() + QStringLiteral("/UserDefaults.plist");
    QMutexLocker lock(&mutex);
    instanceRoot = root;
    // Looked at again because the lock was free while the path was worked out: another thread may
    // have built the instance meanwhile. A new root that leads to the same path keeps the instance
    // too.
    if (!instance || instance->path() != path) {
        // A moved data folder means another run of the app's state; older references stay
        // valid until the process ends.
        static std::vector<std::unique_ptr<UserDefaults>> retired;
        if (instance)
            retired.push_back(std::move(instance));
        instance = std::make_unique<UserDefaults>(path);
    }
    return *instance;
}

UserDefaults::UserDefaults(QString path) : m_path(std::move(path))
{
    load();
}

void UserDefaults::load()
{
    // No file is the normal state before the first save, so it empties the map without an error in
    // the log.
    if (!QFile::exists(m_path)) {
        m_values.clear();
        return;
    }
    Error error;
    const QVariant value = PropertyList::fromFile(m_path, &error);
    // A list that parses but has something other than a dictionary at the top counts as unreadable
    // too.
    if (error || value.typeId() != QMetaType::QVariantMap) {
        ZLOG_ERROR(QStringLiteral("user defaults at %1 unreadable, starting empty: %2")
                           .arg(m_path, error.localizedDescription()));
        m_values.clear();
        return;
    }
    m_values = value.toMap();
}

void UserDefaults::reload()
{
    {
        QMutexLocker lock(&m_mutex);
        load();
    }
    changed();
}

UserDefaults::SaveBatch::SaveBatch(UserDefaults &defaults) : m_defaults(defaults)
{
    QMutexLocker lock(&m_defaults.m_mutex);
    ++m_defaults.m_saveBatches;
}

UserDefaults::SaveBatch::~SaveBatch()
{
    QMutexLocker lock(&m_defaults.m_mutex);
    // Batches nest: with two open the count goes 2, 1, 0, and only the step to 0 writes, provided
    // something asked for a save meanwhile.
    if (--m_defaults.m_saveBatches == 0 && m_defaults.m_unsaved)
        m_defaults.save();
}

void UserDefaults::save()
{
    if (m_saveBatches > 0) {
        m_unsaved = true;
        return;
    }
    m_unsaved = false;
    Error error;
    // A failed write is only logged. The values stay in memory, and as the whole map is written
    // each time, the next save carries them again.
    if (!PropertyList::toFile(m_values, m_path, PropertyList::Format::Xml, &error))
        ZLOG_ERROR(QStringLiteral("user defaults not saved: %1").arg(error.localizedDescription()));
}

void UserDefaults::changed()
{
    NotificationCenter::defaultCenter().post(DidChangeNotification, this);
}

QVariant UserDefaults::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_volatileValues.constFind(key);
    return found != m_volatileValues.cend() ? found.value() : m_values.value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_volatileValues.contains(key) || m_values.contains(key);
}

QString UserDefaults::string(const QString &key) const
{
    const QVariant v = value(key);
    // Numbers and booleans are given as text, 5 as "5" and true as "true"; lists, dictionaries,
    // dates and bytes give a null string.
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.toString();
    default:
        return {};
    }
}

qint64 UserDefaults::integer(const QString &key) const
{
    return value(key).toLongLong();
}

double UserDefaults::real(const QString &key) const
{
    return value(key).toDouble();
}

bool UserDefaults::boolean(const QString &key) const
{
    const QVariant v = value(key);
    // QVariant takes a text such as "no" for true, so texts are judged here: "Yes" and "2" are
    // true, while "no" has no number in it, converts to 0 and is false.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed().toLower();
        return text == QLatin1String("yes") || text == QLatin1String("true") || text.toLongLong() != 0;
    }
    return v.toBool();
}

QByteArray UserDefaults::data(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QVariantMap UserDefaults::dictionary(const QString &key) const
{
    return value(key).toMap();
}

QVariantList UserDefaults::array(const QString &key) const
{
    return value(key).toList();
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    QVariantMap all = m_values;
    // The insert overwrites equal keys, which gives the volatile values the same precedence as in
    // value().
    all.insert(m_volatileValues);
    return all;
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        remove(key);
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
        save();
    }
    changed();
}

void UserDefaults::remove(const QString &key)
{
    {
        QMutexLocker lock(&m_mutex);
        // Removing a key that is not stored neither writes the file nor posts a notification.
        if (!m_values.remove(key))
            return;
        save();
    }
    changed();
}

void UserDefaults::setVolatileValue(const QString &key, const QVariant &value)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!value.isValid() || value.isNull()) {
            if (!m_volatileValues.remove(key))
                return;
        } else {
            m_volatileValues.insert(key, value);
        }
    }
    changed();
}

} // namespace platform
