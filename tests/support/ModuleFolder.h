#pragma once

#include "platform/modules/Modules.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests {

// For a test of the app without one of its modules: while it lives, modules are looked for in
// an empty folder, so one this process has not loaded yet cannot be. A module an earlier test
// of the same process loaded stays loaded; such a test asks isLoaded first and skips, unless it
// runs alone (CTest runs every test in a process of its own, so there it never skips).
class WithoutModules
{
public:
    WithoutModules() { platform::modules::setFolder(m_empty.path()); }
    ~WithoutModules() { platform::modules::setFolder(QString()); }
    WithoutModules(const WithoutModules &) = delete;
    WithoutModules &operator=(const WithoutModules &) = delete;

    bool isValid() const { return m_empty.isValid(); }

    // Whether the module's file ("zenlark-camera.so") is mapped into this process.
    static bool isLoaded(const char *fileName)
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileName);
    }
    // Whether this process runs this one test only, as CTest runs each test: then no earlier
    // test can have loaded the module, and finding it loaded is a fault, not a reason to skip.
    static bool runsAlone() { return ::testing::UnitTest::GetInstance()->test_to_run_count() == 1; }

private:
    QTemporaryDir m_empty;
};

} // namespace tests
