/*
 * Gives popups their rounded card, their button look and their way to report a choice. Both button
 * methods fetch a colour from the current skin and pass it to one shared helper, and
 * actionSelected hands the action code to the delegate. The card's radius stays 0 until
 * awakeFromNib runs, so a view painted before that has square corners.
 */
#include "ui/BasePopupView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

void setPopupButtonLook(QPushButton *button, const QColor &titleColor)
{
    if (!button)
        return;
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().popupButtonText())
        button->setFont(*font);
    QPalette palette = button->palette();
    // Active and Inactive are separate palette groups, so both are set to keep the title's colour
    // when the window loses focus. The Disabled group is left as it was.
    palette.setColor(QPalette::Active, QPalette::ButtonText, titleColor);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, titleColor);
    button->setPalette(palette);
}

} // namespace

BasePopupView::BasePopupView(QWidget *parent) : QWidget(parent) {}

void BasePopupView::awakeFromNib()
{
    m_cornerRadius = 8;
    m_clipsToBounds = true;
    update();
}

void BasePopupView::setAppearanceForButton(QPushButton *button)
{
    setPopupButtonLook(button, SkinManager::defaultManager().colors().cellSelectedColor());
}

void BasePopupView::setAppearanceForCancelButton(QPushButton *button)
{
    setPopupButtonLook(button, SkinManager::defaultManager().colors().cellGeneralTextColor());
}

void BasePopupView::actionSelected(unsigned action)
{
    // Without a delegate the action is dropped silently.
    if (PopupViewDelegate *popupDelegate = delegate())
        popupDelegate->popupViewSelectedPopupAction(this, action);
}

// The background is the rounded card; its corners stay clear.
void BasePopupView::paintEvent(QPaintEvent *)
{
    const QColor background = kit::view::backgroundColor(this);
    if (!background.isValid() || background.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(path, background);
}
