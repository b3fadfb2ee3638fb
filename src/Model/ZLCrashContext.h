#pragma once

#include <QString>

#include <functional>

// Where the user is, for a crash report: the report, the template screen on show and its tab, and
// the screen. Screens of every layer tell it here; the app connects the recorder once at launch.
// Until then the latest value of each is kept and handed over on connecting, so a screen that
// came up first is not lost. Main thread only.
class ZLCrashContext
{
public:
    enum class Item { Report, Template, Tab, Screen };
    using Recorder = std::function<void(Item item, const QString &value)>;

    static void setReport(const QString &name);
    static void setTemplate(const QString &name);
    static void setTab(const QString &name);
    static void setScreen(const QString &name);

    // Hands over what was kept, then forwards each value as it is set. An empty recorder
    // disconnects: values are kept again for the next one.
    static void connect(Recorder recorder);

private:
    static void set(Item item, const QString &value);
};
