#pragma once

#include "parameters/form/ParametersFormDataSource.h"

#include "platform/store/Ref.h"

#include <QList>

class ZLAction;
class ZLActionParameter;
class ZLDIRow;

// The form's data source for an action, started from a data-item row or not: the action's
// parameters as they were when it was made, a title that may take values from the row, and the
// dependent lists' request body naming the action and its template. The form reads `row` for
// the sources of kind "Column".
class ActionParametersFormDataSource : public ParametersFormDataSource
{
public:
    // `action` must not be null; `row` may be.
    ActionParametersFormDataSource(const platform::store::Ref<ZLAction> &action, const platform::store::Ref<ZLDIRow> &row);
    ~ActionParametersFormDataSource() override;

    const platform::store::Ref<ZLAction> &action() const { return m_action; }
    void setAction(const platform::store::Ref<ZLAction> &action) { m_action = action; }
    const QList<platform::store::Ref<ZLActionParameter>> &parameters() const { return m_parameters; }
    void setParameters(const QList<platform::store::Ref<ZLActionParameter>> &parameters) { m_parameters = parameters; }
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }

    // New models on every call, through the action builder, sorted by ordinal.
    void parametersViewModels(ParameterViewModel::Completion completion) override;
    // The action's name; for an action offered outside the grid ("OutGrid") each bracketed column
    // token is replaced by the row's value of that column, or by nothing.
    std::optional<QString> formTitle() override;
    // {"ApplicationID" (null when there is no current application ID at all), "ReportID" (of the
    // report whose tab shows the action's template), "ActionID", "ParameterID" (of the one
    // parameter with that ID, else empty), "Parameters", "TabID" (the template's ID)}.
    QJsonObject parameterizedRequestDictForParameterID(const QString &parameterID, const SourcesArray &sourcesArray) override;

private:
    platform::store::Ref<ZLAction> m_action;
    QList<platform::store::Ref<ZLActionParameter>> m_parameters;
    platform::store::Ref<ZLDIRow> m_row;
};
