#pragma once

#include "platform/foundation/Bundle.h"

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Finds, reads and keeps the build's appearance property list and the default one behind it.
//
// The build names its list by the information-list key "ZLAppearancePlist"; without it, and
// for every key the chosen list lacks, the package's "AppearancePlistDefault.plist" answers.
class AppearancePlistHandler
{
public:
    static inline const QString kAppearancePlistInfoKey = QStringLiteral("ZLAppearancePlist");
    static inline const QString kDefaultPlistName = QStringLiteral("AppearancePlistDefault");
    static inline const QString kPlistType = QStringLiteral("plist");
    static inline const QString kColorsKey = QStringLiteral("Colors");
    static inline const QString kFontsKey = QStringLiteral("Fonts");

    // The shared loader over the main bundle.
    static AppearancePlistHandler &defaultHandler();

    // A loader over `bundle`; without one it reads the main bundle at each load.
    explicit AppearancePlistHandler(std::optional<platform::Bundle> bundle = std::nullopt);

    // The chosen list's root dictionary, or the default list's when the chosen one is unreadable;
    // empty when neither can be read. Filled on first use and kept; a failed load is retried.
    QVariantMap appearanceValuesDict();
    // The default list's root dictionary; empty while it cannot be read.
    QVariantMap defaultAppearanceValuesDict();

    // Package path of the chosen list; empty when the package lacks it.
    QString plistFilePath() const;
    // Reads the chosen list, falling back to the default list; nullopt when neither reads.
    std::optional<QVariantMap> importPlistDictionary() const;
    // Reads the default list; nullopt (and one log line) when it cannot.
    std::optional<QVariantMap> importDefaultPlistDictionary() const;
    // Replaces the chosen list's values with a fresh read of the default list.
    void refreshValuesDict();

    // The lookup every skin value follows: the object under `key` at the top level of the chosen
    // list, else of the default list; invalid when neither holds one.
    QVariant valueForKey(const QString &key);
    // The same lookup inside the dictionary `section` ("Colors", "Fonts") of each list. With a
    // `requiredType`, a value of another type counts as missing from its list.
    QVariant valueForKey(const QString &section, const QString &key, int requiredType = QMetaType::UnknownType);
    // A flag read by the same lookup; false when absent from both lists.
    bool boolForKey(const QString &key);

    // The truth of a property-list object as the platform reads it: booleans and numbers by
    // value, texts by their first character ("YES", "true", "1"); anything else is false.
    static bool boolValue(const QVariant &value);

private:
    platform::Bundle bundle() const;
    std::optional<QVariantMap> readList(const QString &path, const char *function, int line) const;

    std::optional<platform::Bundle> m_bundle;
    QMutex m_mutex;
    std::optional<QVariantMap> m_appearanceValues;
    std::optional<QVariantMap> m_defaultAppearanceValues;
};
