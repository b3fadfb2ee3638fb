#include "Model/ZLCrashContext.h"

#include <array>
#include <optional>
#include <utility>

namespace {

struct State
{
    ZLCrashContext::Recorder recorder;
    // Only read until a recorder is connected.
    std::array<std::optional<QString>, 4> kept;
};

State &state()
{
    static State instance;
    return instance;
}

} // namespace

void ZLCrashContext::set(Item item, const QString &value)
{
    State &s = state();
    if (s.recorder)
        s.recorder(item, value);
    else
        s.kept[size_t(item)] = value;
}

void ZLCrashContext::setReport(const QString &name)
{
    set(Item::Report, name);
}

void ZLCrashContext::setTemplate(const QString &name)
{
    set(Item::Template, name);
}

void ZLCrashContext::setTab(const QString &name)
{
    set(Item::Tab, name);
}

void ZLCrashContext::setScreen(const QString &name)
{
    set(Item::Screen, name);
}

void ZLCrashContext::connect(Recorder recorder)
{
    State &s = state();
    s.recorder = std::move(recorder);
    if (!s.recorder)
        return;
    for (size_t i = 0; i < s.kept.size(); ++i)
        if (auto value = std::exchange(s.kept[i], std::nullopt))
            s.recorder(Item(i), *value);
}
