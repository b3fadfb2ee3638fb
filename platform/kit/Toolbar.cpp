/*
 * Keeps one process-wide toolbar look and puts it on a bar and its buttons through their palettes.
 * A bar takes the look at the moment applyAppearance runs, so a later setAppearance leaves bars
 * already done as they are.
 */
#include "platform/kit/Toolbar.h"

#include <QAbstractButton>
#include <QPalette>
#include <QWidget>

namespace kit::toolbar {

namespace {

ToolbarAppearance &sharedAppearance()
{
    // Built on first use with both colours invalid, so applyAppearance changes nothing until an
    // appearance is set.
    static ToolbarAppearance appearance;
    return appearance;
}

} // namespace

const ToolbarAppearance &appearance()
{
    return sharedAppearance();
}

void setAppearance(const ToolbarAppearance &appearance)
{
    sharedAppearance() = appearance;
}

void applyAppearance(QWidget *bar)
{
    if (!bar)
        return;
    const ToolbarAppearance &look = sharedAppearance();
    if (look.barTintColor.isValid()) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, look.barTintColor);
        bar->setPalette(palette);
        bar->setAutoFillBackground(true);
    }
    if (look.tintColor.isValid()) {
        // The search is recursive, so buttons inside nested containers are tinted too.
        for (QAbstractButton *button : bar->findChildren<QAbstractButton *>()) {
            // A disabled button keeps its greyed title.
            QPalette palette = button->palette();
            palette.setColor(QPalette::Active, QPalette::ButtonText, look.tintColor);
            palette.setColor(QPalette::Inactive, QPalette::ButtonText, look.tintColor);
            button->setPalette(palette);
        }
    }
}

} // namespace kit::toolbar
