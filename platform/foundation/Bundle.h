#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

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
};

} // namespace platform
