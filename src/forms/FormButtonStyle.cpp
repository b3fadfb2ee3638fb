/*
 * Applies the skin's font and colours to a survey button and to the separate view behind it; a
 * null argument is ignored, so setters can pass one to clear a part.
 */
#include "forms/FormButtonStyle.h"

#include "forms/base/FormCardView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include <QPushButton>

namespace FormButtonStyle {

void styleTitle(QPushButton *button)
{
    if (!button)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // A skin without this font leaves the button's own in place.
    if (const std::optional<QFont> font = skin.fonts().formButtonsText())
        button->setFont(*font);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // HexArgb writes alpha first, so opaque white becomes "#ffffffff" and a translucent skin
    // colour keeps its alpha.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }")
                              .arg(skin.colors().formButtonTextColor().name(QColor::HexArgb)));
}

void styleBackground(FormCardView *background)
{
    if (!background)
        return;
    background->setFillColor(SkinManager::defaultManager().colors().formGeneralButtonColor());
    background->setCornerRadius(2);
    background->setClipsToBounds(true);
}

} // namespace FormButtonStyle
