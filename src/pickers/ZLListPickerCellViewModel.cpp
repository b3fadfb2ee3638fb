/*
 * Turns option texts into shared models whose index is fixed here, so that a narrowed list of the
 * same models still leads back to the original positions.
 */
#include "pickers/ZLListPickerCellViewModel.h"

QList<std::shared_ptr<ZLListPickerCellViewModel>> ZLListPickerCellViewModel::modelsFromStrings(const QStringList &strings)
{
    QList<std::shared_ptr<ZLListPickerCellViewModel>> models;
    models.reserve(strings.size());
    for (qsizetype i = 0; i < strings.size(); ++i) {
        auto model = std::make_shared<ZLListPickerCellViewModel>();
        model->setValue(strings.at(i));
        model->setIndex(i);
        models.append(std::move(model));
    }
    return models;
}
