#pragma once

class ContactViewModel;

namespace kit {
class ImageView;
class Label;
} // namespace kit

// The skin's look of the directory rows' views, applied once when a view is connected, and the
// texts of one person, shared by both row cells.
namespace personrow {

void styleNameLabel(kit::Label *label);
void styleJobLabel(kit::Label *label);
void styleDepartmentLabel(kit::Label *label);
void styleNavigationIcon(kit::ImageView *icon);
// Name, job and department; the department's colour only when there is a department.
void fillTexts(const ContactViewModel &model, kit::Label *name, kit::Label *job, kit::Label *department);
void clearTexts(kit::Label *name, kit::Label *job, kit::Label *department);

} // namespace personrow
