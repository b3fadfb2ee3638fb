/*
 * Fills, blanks and lays out a row made of a name over a value text. The setters style the views
 * as they arrive, so a builder only has to create them and hand them over. draw takes the name
 * from the model and the value from the virtual valueText, which is where a subclass changes what
 * is shown.
 */
#include "parameters/form/views/FormTitleValueCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

void FormTitleValueCell::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_sepHeight = std::move(constraint);
    formlooks::styleSeparatorHeight(m_sepHeight);
}

void FormTitleValueCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormTitleValueCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), true);
}

void FormTitleValueCell::setValueLabel(kit::Label *label)
{
    m_valueLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellSelectedColor(), true);
}

void FormTitleValueCell::draw()
{
    FormBaseTableViewCell::draw();
    const ParameterViewModel::Ref &m = model();
    // Nothing is cleared here: a row without a model keeps its old texts until prepareForReuse.
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
    // The test also covers rows that set no value label; valueText is then not called at all.
    if (m_valueLabel)
        m_valueLabel->setText(valueText(*m));
}

void FormTitleValueCell::prepareForReuse()
{
    FormBaseTableViewCell::prepareForReuse();
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    if (m_valueLabel)
        m_valueLabel->setText(QStringLiteral(""));
}

void FormTitleValueCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    // The value label may be null here as well. A missing height constraint counts as a separator
    // 1 high.
    formlooks::layoutTitleAndValue(contentView(), m_titleLabel, m_valueLabel, m_separatorView, m_sepHeight ? m_sepHeight->constant() : 1);
}
