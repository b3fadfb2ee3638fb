/*
 * Gives a composed table's row its value text: the count of composed models, or an empty text
 * while the model has none.
 */
#include "parameters/form/views/FormTableComposeCell.h"

QString FormTableComposeCell::valueText(const ParameterViewModel &model) const
{
    if (!model.selectedComposedModels())
        return QStringLiteral("");
    return QString::number(model.selectedComposedModels()->size()) + QStringLiteral(" items");
}
