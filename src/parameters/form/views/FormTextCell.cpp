/*
 * Shows a parameter's name and its chosen text in a row. The setters style each view as it is
 * attached, draw copies the texts from the model, prepareForReuse blanks them, and layoutSubviews
 * places the labels and the separator.
 */
#include "parameters/form/views/FormTextCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

void FormTextCell::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_sepHeight = std::move(constraint);
    formlooks::styleSeparatorHeight(m_sepHeight);
}

void FormTextCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormTextCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), true);
}

void FormTextCell::setSubtitleLabel(kit::Label *label)
{
    m_subtitleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellSelectedColor(), true);
}

void FormTextCell::draw()
{
    FormBaseTableViewCell::draw();
    const ParameterViewModel::Ref &m = model();
    // Without a model the labels keep what they show; blanking them is the work of
    // prepareForReuse.
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
    if (m_subtitleLabel)
        m_subtitleLabel->setText(m->selectedText());
}

void FormTextCell::prepareForReuse()
{
    FormBaseTableViewCell::prepareForReuse();
    // The labels are tested each time because a row may be drawn or reused before they are
    // attached.
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    if (m_subtitleLabel)
        m_subtitleLabel->setText(QStringLiteral(""));
}

void FormTextCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    // While no constraint is attached the separator counts as 1 high.
    formlooks::layoutTitleAndValue(contentView(), m_titleLabel, m_subtitleLabel, m_separatorView, m_sepHeight ? m_sepHeight->constant() : 1);
}
