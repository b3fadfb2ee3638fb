#include "parameters/form/views/FormListCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QStringList>

void FormListCell::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_sepHeight = std::move(constraint);
    formlooks::styleSeparatorHeight(m_sepHeight);
}

void FormListCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormListCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), true);
}

void FormListCell::setSubtitleLabel(kit::Label *label)
{
    m_subtitleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellSelectedColor(), true);
}

void FormListCell::draw()
{
    FormBaseTableViewCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
    QStringList names;
    if (m->selectedValuesList())
        for (const ParameterListValue &value : *m->selectedValuesList())
            names.append(value.itemName);
    if (m_subtitleLabel)
        m_subtitleLabel->setText(names.join(QLatin1Char(',')));
    SkinColors &colors = SkinManager::defaultManager().colors();
    formlooks::setBackground(contentView(), m->listError().hasError ? QColor(Qt::red) : colors.cellBackgroundColor());
    if (m_requestIndicator) {
        if (m->isWaiting()) {
            m_requestIndicator->show();
            m_requestIndicator->startAnimating();
        } else {
            m_requestIndicator->hide();
            m_requestIndicator->stopAnimating();
        }
    }
}

void FormListCell::prepareForReuse()
{
    FormBaseTableViewCell::prepareForReuse();
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    if (m_subtitleLabel)
        m_subtitleLabel->setText(QStringLiteral(""));
    formlooks::setBackground(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
    if (m_requestIndicator)
        m_requestIndicator->hide();
}

void FormListCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    formlooks::layoutTitleAndValue(contentView(), m_titleLabel, m_subtitleLabel, m_separatorView,
                                   m_sepHeight ? m_sepHeight->constant() : 1);
    if (m_requestIndicator && contentView())
        m_requestIndicator->setGeometry(contentView()->width() - 40, (contentView()->height() - 20) / 2, 20, 20);
}
