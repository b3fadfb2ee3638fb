#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {

// The application package: the resources folder with its information list "Info.plist".
// The main bundle is found, in order, at $ZENLARK_RESOURCES, next to the binary
// ("resources", "../share/zenlark/resources") or in the source tree the binary was built from.
class Bundle
{
public:
    static Bundle &main();
    // Points the main bundle at another folder (tests).
    static void setMainPath(const QString &path);

    explicit Bundle(QString path);

    QString resourcePath() const { return m_path; }
    QVariantMap infoDictionary() const { return m_info; }
    QVariant objectForInfoDictionaryKey(const QString &key) const { return m_info.value(key); }
    // Information-list flags as the bundle writes them: booleans, or texts such as "YES".
    bool boolForInfoDictionaryKey(const QString &key) const;

    // The path of "<name>.<extension>" in the folder, in `subdirectory` when given, else at the
    // top or in any folder below; empty when missing. `extension` may be empty or given in `name`.
    QString pathForResource(const QString &name, const QString &extension = {},
                            const QString &subdirectory = {}) const;

private:
    QString m_path;
    QVariantMap m_info;
    // Every file below the folder by its name, the first one a walk of the folder meets, made at
    // the first lookup that needs it: the package does not change while the app runs, and walking
    // it for each image name (and each of its missing scale variants) was a sixth of a start.
    // Copies of a bundle share it.
    struct FileIndex
    {
        QMutex mutex;
        std::optional<QHash<QString, QString>> filesByName;
    };
    std::shared_ptr<FileIndex> m_index = std::make_shared<FileIndex>();
};

} // namespace platform
