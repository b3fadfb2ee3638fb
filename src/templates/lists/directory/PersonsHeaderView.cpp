/*
 * Styles the views of a section header from the skin as they are connected. It sets no title text;
 * that is left to the user of titleLabel().
 */
#include "templates/lists/directory/PersonsHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <optional>

PersonsHeaderView::PersonsHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
}

void PersonsHeaderView::setBackView(QWidget *view)
{
    m_backView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().employeeHeaderBackgroundColor());
}

void PersonsHeaderView::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    // The pointer is stored before this check, so passing null disconnects the label.
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    label->setTextColor(skin.colors().cellSelectedColor());
    // Without a font in the skin the label keeps its own.
    if (const std::optional<QFont> font = skin.fonts().employeeSectionHeader())
        label->setFont(*font);
}
