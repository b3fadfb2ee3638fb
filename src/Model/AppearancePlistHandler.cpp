/*
 * Loads an appearance property list and a default one, and answers lookups from the first before
 * the second. Each list has its own cache, filled on first use under one shared mutex. File
 * reading and parsing go through `readList`, which turns every failure into `nullopt`; a cache
 * left at `nullopt` makes the next access read again. The lookups work on the dictionaries these
 * caches return, so a value missing from the chosen list costs a read of the default list only the
 * first time it loads.
 */
#include "Model/AppearancePlistHandler.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QMutexLocker>

AppearancePlistHandler &AppearancePlistHandler::defaultHandler()
{
    // Built on the first call and without a bundle, so `bundle()` resolves to the main bundle on
    // each use.
    static AppearancePlistHandler handler;
    return handler;
}

AppearancePlistHandler::AppearancePlistHandler(std::optional<platform::Bundle> bundle)
    : m_bundle(std::move(bundle))
{
}

platform::Bundle AppearancePlistHandler::bundle() const
{
    return m_bundle ? *m_bundle : platform::Bundle::main();
}

QString AppearancePlistHandler::plistFilePath() const
{
    const platform::Bundle package = bundle();
    const QVariant named = package.objectForInfoDictionaryKey(kAppearancePlistInfoKey);
    const QString name = named.isValid() ? named.toString() : kDefaultPlistName;
    return package.pathForResource(name, kPlistType);
}

std::optional<QVariantMap> AppearancePlistHandler::readList(const QString &path, const char *function, int line) const
{
    // A path that is empty or cannot be opened leaves `data` empty and still goes through the
    // parser, so every kind of failure ends in the same log line below.
    QByteArray data;
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    }
    platform::Error error;
    const QVariant root = platform::PropertyList::fromData(data, &error);
    if (root.typeId() == QMetaType::QVariantMap)
        return root.toMap();
    // The parser can succeed and still yield an array or a text as root; it then sets no error, so
    // one is made here for the log.
    if (!error)
        error = platform::Error(platform::PropertyList::ErrorDomain, platform::PropertyList::ReadError,
                                QStringLiteral("the root of the list is not a dictionary"));
    // The property-list reader tells no format for data it cannot read: 0, as the platform did.
    platform::log::write(platform::log::Level::Error, function, line,
                         QStringLiteral("Error reading plist: %1, format: %2").arg(error.localizedDescription()).arg(0));
    return std::nullopt;
}

std::optional<QVariantMap> AppearancePlistHandler::importPlistDictionary() const
{
    // `__func__` and `__LINE__` are passed along so that the log entry names the load that failed,
    // not `readList`.
    if (const std::optional<QVariantMap> chosen = readList(plistFilePath(), __func__, __LINE__))
        return chosen;
    return importDefaultPlistDictionary();
}

std::optional<QVariantMap> AppearancePlistHandler::importDefaultPlistDictionary() const
{
    return readList(bundle().pathForResource(kDefaultPlistName, kPlistType), __func__, __LINE__);
}

QVariantMap AppearancePlistHandler::appearanceValuesDict()
{
    // The lock is held through the load, so threads that ask at the same time read the file once.
    // The mutex is not recursive: nothing called from here may take it again.
    QMutexLocker lock(&m_mutex);
    if (!m_appearanceValues)
        m_appearanceValues = importPlistDictionary();
    return m_appearanceValues.value_or(QVariantMap());
}

QVariantMap AppearancePlistHandler::defaultAppearanceValuesDict()
{
    QMutexLocker lock(&m_mutex);
    if (!m_defaultAppearanceValues)
        m_defaultAppearanceValues = importDefaultPlistDictionary();
    return m_defaultAppearanceValues.value_or(QVariantMap());
}

void AppearancePlistHandler::refreshValuesDict()
{
    // Read before locking, so that lookups on other threads don't wait for the file. If the read
    // fails, the cache becomes empty and the next `appearanceValuesDict()` loads the chosen list
    // again.
    std::optional<QVariantMap> fresh = importDefaultPlistDictionary();
    QMutexLocker lock(&m_mutex);
    m_appearanceValues = std::move(fresh);
}

QVariant AppearancePlistHandler::valueForKey(const QString &key)
{
    const QVariantMap chosen = appearanceValuesDict();
    const auto found = chosen.constFind(key);
    if (found != chosen.cend() && found->isValid())
        return *found;
    return defaultAppearanceValuesDict().value(key);
}

QVariant AppearancePlistHandler::valueForKey(const QString &section, const QString &key, int requiredType)
{
    const auto lookUp = [&](const QVariantMap &root) -> QVariant {
        const QVariant values = root.value(section);
        if (values.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariant value = values.toMap().value(key);
        // Type ids are compared exactly, with no conversion: an Int stored where Double is
        // required falls through to the default list.
        if (requiredType != QMetaType::UnknownType && value.typeId() != requiredType)
            return {};
        return value;
    };
    const QVariant chosen = lookUp(appearanceValuesDict());
    if (chosen.isValid())
        return chosen;
    return lookUp(defaultAppearanceValuesDict());
}

bool AppearancePlistHandler::boolForKey(const QString &key)
{
    return boolValue(valueForKey(key));
}

bool AppearancePlistHandler::boolValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Any number other than zero is true, so 0.5 counts as true and is not cut down to 0.
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        // Leading blanks, then an optional sign and zeros, then Y, T or a digit 1-9.
        const QString text = value.toString();
        // Traced: " -01" skips the blank, the sign and the zero, stops at "1" and is true; "no"
        // stops at "N" and is false.
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            ++i;
        while (i < text.size() && text.at(i) == QLatin1Char('0'))
            ++i;
        // Nothing is left after blanks, sign and zeros, as with "", "+" or "000".
        if (i >= text.size())
            return false;
        const QChar c = text.at(i).toUpper();
        return c == QLatin1Char('Y') || c == QLatin1Char('T') || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    }
    default:
        return false;
    }
}
