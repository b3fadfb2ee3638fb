#pragma once

#include "parameters/form/ParameterViewModel.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// What the parameters form needs of the report or action whose parameters it takes: the view
// models, the title and the body of a dependent list's request. Called on the main thread.
class ParametersFormDataSource
{
public:
    // One entry per source of a parameterized list: "ParameterName", "ValueID", "ValueLabel".
    using SourcesArray = QList<QMap<QString, QString>>;

    virtual ~ParametersFormDataSource() = default;

    // Calls `completion` later, once, with the models (off the main thread).
    virtual void parametersViewModels(ParameterViewModel::Completion completion) = 0;
    // Nothing: no title.
    virtual std::optional<QString> formTitle() = 0;
    // The body of the list-values request (purpose 11) of one parameter.
    virtual QJsonObject parameterizedRequestDictForParameterID(const QString &parameterID, const SourcesArray &sourcesArray) = 0;
};
