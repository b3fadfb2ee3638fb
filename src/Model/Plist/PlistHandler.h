#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariantMap>

// The user's settings that outlive a launch, kept in "Settings.plist" in the documents folder.
// Until the first write creates that file, the package's default "Settings.plist" is read.
// Every write keeps exactly seven keys; any other key is dropped.
class PlistHandler
{
public:
    PlistHandler() = delete;

    static inline const QString RememberMeKey = QStringLiteral("Remember me");
    static inline const QString ServerKey = QStringLiteral("Server");
    static inline const QString PlistVersionKey = QStringLiteral("PlistVersion");
    static inline const QString OrganizationServerKey = QStringLiteral("Organization Server");
    static inline const QString TimeOutKey = QStringLiteral("TimeOut");
    static inline const QString ActionsAlertKey = QStringLiteral("Actions alert");
    static inline const QString ActionByMailKey = QStringLiteral("Action by mail");
    // The two texts of the "Organization Server" dictionary.
    static inline const QString ServerNameKey = QStringLiteral("ServerName");
    static inline const QString ServerUrlKey = QStringLiteral("ServerUrl");
    // The layout version the launch sequence brings every file to.
    static inline const QString CurrentPlistVersion = QStringLiteral("2.0");

    // The user's file, else the package default; read anew at every call. An unreadable or
    // unparsable list is logged and gives an empty map, so every setting counts as absent.
    static QVariantMap getPlistDictionary();

    // Merges the given keys into the current settings and replaces the user's file with the
    // seven kept keys. "Organization Server" is taken only as a dictionary whose "ServerName"
    // and "ServerUrl" are both non-empty texts. A key found neither in `dictionary` nor in the
    // current settings is left out. A file that already holds exactly these settings is not
    // written again.
    static void WriteToPlistWithDictionary(const QVariantMap &dictionary);
    // The same, answering why nothing was written; the old file then stays as it was.
    [[nodiscard]] static platform::Error writeToPlistWithDictionary(const QVariantMap &dictionary);

    static void turnRememberMe(bool rememberMe);

    // For the launch sequence: when the stored "PlistVersion" is not "2.0", writes the file again
    // with "PlistVersion" "2.0", every kept value as it was and, for a kept key the old file
    // lacks, the package default. The new file replaces the old one in one step, so a failed
    // write (reported through `error`) leaves the old file and its settings as they were.
    // Answers whether the file was rewritten.
    static bool updatePlistVersionIfNeeded(platform::Error *error = nullptr);

    // The package's default settings.
    static QVariantMap packageDefaults();

    // "Settings.plist" in the documents folder, whether or not it exists yet.
    static QString userPlistPath();
};
