#include "forms/cells/SectionHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <algorithm>

namespace {
constexpr int SectionTitleMargin = 15;
}

SectionHeaderView::SectionHeaderView(QWidget *parent) : kit::TableViewHeaderFooterView(ReuseIdentifier, parent) {}

void SectionHeaderView::setSectionBackgroundHelper(QWidget *view)
{
    m_sectionBackgroundHelper = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().formSectionHeaderBackgroundColor());
}

void SectionHeaderView::setSectionTitleLabel(kit::Label *label)
{
    m_sectionTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formSectionHeaderText())
        label->setFont(*font);
    label->setTextColor(skin.colors().formSectionHeaderTextColor());
    label->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setTextInsets(QMargins(0, 0, 0, 6));
}

void SectionHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::TableViewHeaderFooterView::resizeEvent(event);
    if (m_sectionBackgroundHelper)
        m_sectionBackgroundHelper->setGeometry(rect());
    if (m_sectionTitleLabel)
        m_sectionTitleLabel->setGeometry(SectionTitleMargin, 0, std::max(0, width() - 2 * SectionTitleMargin), height());
}
