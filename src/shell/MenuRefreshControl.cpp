/*
 * Builds the refresh control and its title label, both coloured from the skin's general cell text
 * colour. The colour is read during the call, so a control made earlier has to be coloured again
 * or rebuilt after a skin change.
 */
#include "shell/MenuRefreshControl.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"

#include <QPointer>

kit::RefreshControl *makeMenuRefreshControl(int tag, const QString &title, const std::optional<QFont> &titleFont,
                                            std::function<void(kit::RefreshControl *)> action)
{
    SkinManager &skin = SkinManager::defaultManager();
    auto *refresh = new kit::RefreshControl();
    kit::view::setTag(refresh, tag);
    refresh->setTintColor(skin.colors().cellGeneralTextColor());
    auto *label = new kit::Label(title, refresh);
    if (titleFont)
        label->setFont(*titleFont);
    label->setTextColor(skin.colors().cellGeneralTextColor());
    label->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("refreshTitle"));
    kit::view::setFrame(label, QRect(0, 0, 320, kit::RefreshControl::Height - 4));
    label->setAutoFillBackground(false);
    kit::view::setAutoresizingMask(label, kit::view::FlexibleWidth);
    // The control stores this closure, so the closure refers back through a QPointer, which turns
    // null when the control is destroyed instead of dangling.
    QPointer<kit::RefreshControl> control(refresh);
    refresh->setAction([action = std::move(action), control] { action(control); });
    return refresh;
}
