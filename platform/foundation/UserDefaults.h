#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// Small typed settings kept in a property-list file, written atomically on every change.
// Each change posts DidChangeNotification on the default notification centre.
class UserDefaults
{
public:
    static inline const QString DidChangeNotification = QStringLiteral("NSUserDefaultsDidChangeNotification");

    // The app's defaults, in "UserDefaults.plist" of the data folder. Reloaded when the data
    // folder moves (tests give each run its own).
    static UserDefaults &standard();

    explicit UserDefaults(QString path);

    QString path() const { return m_path; }

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    QString string(const QString &key) const;          // null when missing or not a text
    qint64 integer(const QString &key) const;          // 0 when missing
    double real(const QString &key) const;             // 0 when missing
    bool boolean(const QString &key) const;            // false when missing
    QByteArray data(const QString &key) const;
    QVariantMap dictionary(const QString &key) const;
    QVariantList array(const QString &key) const;
    QVariantMap dictionaryRepresentation() const;

    // A null or invalid value removes the key.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Values that someone else owns (the configuration a device administrator installs): they
    // read like the others and win over the app's own value of the same key, but are never
    // written to the file. A null or invalid value removes the key from this domain.
    void setVolatileValue(const QString &key, const QVariant &value);
    // Re-reads the file (another process, or a test, may have written it).
    void reload();

    // While one lives, changes are kept and announced as ever but the file is written once, when
    // the last batch on these defaults ends: a launch sets several values in a row, and each
    // write is a flush to disk before the first screen shows.
    class SaveBatch
    {
    public:
        explicit SaveBatch(UserDefaults &defaults);
        ~SaveBatch();
        SaveBatch(const SaveBatch &) = delete;
        SaveBatch &operator=(const SaveBatch &) = delete;

    private:
        UserDefaults &m_defaults;
    };

private:
    void load();
    void save();
    void changed();

    QString m_path;
    mutable QMutex m_mutex;
    QVariantMap m_values;
    QVariantMap m_volatileValues;
    int m_saveBatches = 0;
    bool m_unsaved = false;
};

} // namespace platform
