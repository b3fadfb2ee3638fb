#pragma once

#include "platform/foundation/Bundle.h"

#include <QString>
#include <QVariantMap>

namespace skintest {

// A package folder assembled for one test from the fixture lists in tests/data/skin.
class TestBundle
{
public:
    // An empty package with an information list; `chosenList` names the appearance list in
    // "ZLAppearancePlist" unless it is null.
    explicit TestBundle(const QString &chosenList = QString());

    // Copies the fixture `fixture` (a file name in tests/data/skin) into the package as `name`.plist.
    TestBundle &withFixture(const QString &fixture, const QString &name);
    TestBundle &withDefaultFixture(const QString &fixture = QStringLiteral("default.plist"));
    // Writes `values` into the package as `name`.plist.
    TestBundle &withList(const QVariantMap &values, const QString &name);

    QString path() const { return m_path; }
    platform::Bundle bundle() const { return platform::Bundle(m_path); }

private:
    QString m_path;
};

// Installs a managed configuration in the user defaults while it lives.
class ManagedConfiguration
{
public:
    explicit ManagedConfiguration(const QVariantMap &configuration);
    ~ManagedConfiguration();
    ManagedConfiguration(const ManagedConfiguration &) = delete;
    ManagedConfiguration &operator=(const ManagedConfiguration &) = delete;
    void replace(const QVariantMap &configuration);
};

// Removes every trace of managed configuration and gateway choices (secure store, user defaults).
void clearManagedState();

} // namespace skintest
