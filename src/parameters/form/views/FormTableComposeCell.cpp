#include "parameters/form/views/FormTableComposeCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

void FormTableComposeCell::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_sepHeight = std::move(constraint);
    formlooks::styleSeparatorHeight(m_sepHeight);
}

void FormTableComposeCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormTableComposeCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), true);
}

void FormTableComposeCell::setItemsLabel(kit::Label *label)
{
    m_itemsLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellSelectedColor(), true);
}

void FormTableComposeCell::draw()
{
    FormBaseTableViewCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
    QString items = QStringLiteral("");
    if (m->selectedComposedModels())
        items = QString::number(m->selectedComposedModels()->size()) + QStringLiteral(" items");
    if (m_itemsLabel)
        m_itemsLabel->setText(items);
}

void FormTableComposeCell::prepareForReuse()
{
    FormBaseTableViewCell::prepareForReuse();
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    if (m_itemsLabel)
        m_itemsLabel->setText(QStringLiteral(""));
}

void FormTableComposeCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    formlooks::layoutTitleAndValue(contentView(), m_titleLabel, m_itemsLabel, m_separatorView, m_sepHeight ? m_sepHeight->constant() : 1);
}
