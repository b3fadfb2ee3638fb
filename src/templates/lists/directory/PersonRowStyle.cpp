/*
 * Puts the skin's look and a person's texts on the views of a directory row. The functions keep no
 * state and skip null views, so a cell may pass whatever it has connected.
 */
#include "templates/lists/directory/PersonRowStyle.h"

#include "templates/lists/directory/ContactViewModel.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <optional>

namespace personrow {

void styleNameLabel(kit::Label *label)
{
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // The skin may have no font for this; the label then keeps its own, while the colour is set
    // regardless.
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        label->setFont(*font);
    label->setTextColor(skin.colors().employeeNameColor());
}

void styleJobLabel(kit::Label *label)
{
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().employeeJobtitle())
        label->setFont(*font);
    label->setTextColor(skin.colors().employeeJobtitleColor());
}

// Sets the font alone, because the colour depends on the person and comes from fillTexts().
void styleDepartmentLabel(kit::Label *label)
{
    if (!label)
        return;
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().employeeDepartment())
        label->setFont(*font);
}

void styleNavigationIcon(kit::ImageView *icon)
{
    if (icon)
        icon->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("navigation_icon_arrow")),
                                             SkinManager::defaultManager().colors().cellGeneralActionColor()));
}

void fillTexts(const ContactViewModel &model, kit::Label *name, kit::Label *job, kit::Label *department)
{
    if (name)
        name->setText(model.fullName());
    if (job)
        job->setText(model.jobTitle());
    if (department) {
        department->setText(model.departmentTitle());
        // With an empty title the previous colour stays, which does not show because there is no
        // text to paint.
        if (!model.departmentTitle().isEmpty())
            department->setTextColor(model.departmentColor());
    }
}

// Fonts and colours stay, since they are set on connection and not again on reuse.
void clearTexts(kit::Label *name, kit::Label *job, kit::Label *department)
{
    for (kit::Label *label : {name, job, department})
        if (label)
            label->setText(QString());
}

} // namespace personrow
