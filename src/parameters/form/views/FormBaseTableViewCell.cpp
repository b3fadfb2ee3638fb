#include "parameters/form/views/FormBaseTableViewCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

FormBaseTableViewCell::FormBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
}

void FormBaseTableViewCell::setModel(const ParameterViewModel::Ref &model)
{
    m_model = model;
    draw();
}

void FormBaseTableViewCell::setMandatoryView(QWidget *view)
{
    m_mandatoryView = view;
    if (!view)
        return;
    // A dot whose corners are half its height, drawn by the view's own style sheet.
    const QColor color = SkinManager::defaultManager().colors().mandatoryColor();
    view->setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;")
                            .arg(color.name(QColor::HexArgb))
                            .arg(view->height() / 2));
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->hide();
}

void FormBaseTableViewCell::draw()
{
    if (m_mandatoryView)
        m_mandatoryView->setVisible(m_model && m_model->isMandatory());
}

void FormBaseTableViewCell::awakeFromNib()
{
    m_designedHeight = height();
    formlooks::setBackground(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

int FormBaseTableViewCell::heightForWidth(int width) const
{
    return m_designedHeight > 0 ? m_designedHeight : kit::TableViewCell::heightForWidth(width);
}

void FormBaseTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_mandatoryView)
        m_mandatoryView->hide();
}

void FormBaseTableViewCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    if (m_mandatoryView && contentView())
        m_mandatoryView->move(6, 17);
}
