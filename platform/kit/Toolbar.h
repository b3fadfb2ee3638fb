#pragma once

#include <QColor>

class QWidget;

namespace kit {

// The look every toolbar takes unless it is given its own; the app sets it once at start-up.
// An invalid colour leaves the toolbar's own.
struct ToolbarAppearance
{
    // The title colour of the toolbar's buttons.
    QColor tintColor;
    // The toolbar's background.
    QColor barTintColor;
};

// Screens build their toolbars as a row of buttons in a plain widget; this gives such a row the
// look of the appearance.
namespace toolbar {

// Main thread only.
const ToolbarAppearance &appearance();
void setAppearance(const ToolbarAppearance &appearance);

// Fills the bar with the appearance's bar tint and gives the buttons in it (made by then) the
// appearance's tint; a part the appearance leaves unset keeps its look.
void applyAppearance(QWidget *bar);

} // namespace toolbar

} // namespace kit
