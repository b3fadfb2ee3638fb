/*
 * Shows a parameter's name and its selected text, and blanks both before reuse. The setters apply
 * the skin's colours when a view is handed over; draw changes only the texts.
 */
#include "parameters/form/views/FormQRCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

void FormQRCell::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    // The argument is moved from, so the member is what gets styled.
    m_sepHeight = std::move(constraint);
    formlooks::styleSeparatorHeight(m_sepHeight);
}

void FormQRCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormQRCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), true);
}

void FormQRCell::setQrValueLabel(kit::Label *label)
{
    m_qrValueLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellSelectedColor(), true);
}

void FormQRCell::draw()
{
    FormBaseTableViewCell::draw();
    // Without a model the labels keep their present texts.
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
    if (m_qrValueLabel)
        m_qrValueLabel->setText(m->selectedText());
}

void FormQRCell::prepareForReuse()
{
    FormBaseTableViewCell::prepareForReuse();
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    if (m_qrValueLabel)
        m_qrValueLabel->setText(QStringLiteral(""));
}

void FormQRCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    // With no height constraint the separator is 1 high; a fractional constant such as 0.5 is
    // rounded up to 1 by the shared layout.
    formlooks::layoutTitleAndValue(contentView(), m_titleLabel, m_qrValueLabel, m_separatorView, m_sepHeight ? m_sepHeight->constant() : 1);
}
