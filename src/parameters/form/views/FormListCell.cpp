/*
 * Shows a list parameter's chosen names and turns the state of its fetch into looks: a spinner
 * while waiting, a red background on error. Each draw sets both from the model afresh, so neither
 * outlasts the state that caused it.
 */
#include "parameters/form/views/FormListCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include <QStringList>

QString FormListCell::valueText(const ParameterViewModel &model) const
{
    // Names are joined in list order with a bare comma, so "Red" and "Blue" give "Red,Blue"; a
    // missing or empty list gives an empty string.
    QStringList names;
    if (model.selectedValuesList())
        for (const ParameterListValue &value : *model.selectedValuesList())
            names.append(value.itemName);
    return names.join(QLatin1Char(','));
}

void FormListCell::draw()
{
    FormTitleValueCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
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
    FormTitleValueCell::prepareForReuse();
    // A recycled row may have been red, so the skin's normal background is put back here.
    formlooks::setBackground(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
    if (m_requestIndicator)
        m_requestIndicator->hide();
}

void FormListCell::layoutSubviews()
{
    FormTitleValueCell::layoutSubviews();
    // The spinner is 20 square, 20 in from the right edge and centred in height: in a 320 by 44
    // row it sits at x 280, y 12.
    if (m_requestIndicator && contentView())
        m_requestIndicator->setGeometry(contentView()->width() - 40, (contentView()->height() - 20) / 2, 20, 20);
}
