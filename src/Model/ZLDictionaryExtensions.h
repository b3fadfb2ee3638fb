#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Lookups in the dictionaries that JSON replies and property lists give.
namespace ZLDictionaryExtensions {

// The value under `key`, searched depth first: this level first, then each value in key order
// (dictionaries, and the dictionaries directly inside lists). An invalid QVariant when none.
QVariant recursiveObjectForKey(const QVariantMap &dictionary, const QString &key);

// The top-level keys without any "@"; values (nested dictionaries too) stay as they are. When
// two keys become one, the later key wins.
QVariantMap fixDictionaryKeys(const QVariantMap &dictionary);

} // namespace ZLDictionaryExtensions
