#pragma once

#include <QFont>
#include <QString>

#include <functional>
#include <optional>

namespace kit {
class RefreshControl;
}

// The menus' pull-to-refresh: a control in the skin's text colour whose title is a label of its
// own ("refreshTitle"), so it can sit at the bottom of the pulled area. `action` is handed the
// control, or nullptr once it is gone.
kit::RefreshControl *makeMenuRefreshControl(int tag, const QString &title, const std::optional<QFont> &titleFont,
                                            std::function<void(kit::RefreshControl *)> action);
