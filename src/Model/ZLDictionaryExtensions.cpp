/*
 * Searches nested variant maps and cleans their keys. The search calls itself on maps and on maps
 * held in lists, with the two type checks deciding what it enters; the cleaning copies one level.
 */
#include "Model/ZLDictionaryExtensions.h"

#include <QVariantList>

namespace {

bool isDictionaryValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

bool isListValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

} // namespace

namespace ZLDictionaryExtensions {

QVariant recursiveObjectForKey(const QVariantMap &dictionary, const QString &key)
{
    const auto own = dictionary.constFind(key);
    // Presence decides here: a key with an invalid value still ends the search at this level,
    // while the same result from a deeper level counts as not found.
    if (own != dictionary.constEnd())
        return *own;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        if (isDictionaryValue(*it)) {
            const QVariant found = recursiveObjectForKey(it->toMap(), key);
            if (found.isValid())
                return found;
        } else if (isListValue(*it)) {
            for (const QVariant &element : it->toList()) {
                if (!isDictionaryValue(element))
                    continue;
                const QVariant found = recursiveObjectForKey(element.toMap(), key);
                if (found.isValid())
                    return found;
            }
        }
    }
    return {};
}

QVariantMap fixDictionaryKeys(const QVariantMap &dictionary)
{
    QVariantMap fixed;
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        QString key = it.key();
        key.remove(QLatin1Char('@'));
        // With "@id" and "id" both present, "id" sorts later and replaces the first value.
        fixed.insert(key, *it);
    }
    return fixed;
}

} // namespace ZLDictionaryExtensions
