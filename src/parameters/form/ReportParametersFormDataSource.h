#pragma once

#include "parameters/form/ParametersFormDataSource.h"

#include "platform/store/Ref.h"

#include <QList>

class ZLReport;
class ZLReportParameter;

// The form's data source for a report: its parameters as they were when it was made.
class ReportParametersFormDataSource : public ParametersFormDataSource
{
public:
    // `report` must not be null.
    explicit ReportParametersFormDataSource(const platform::store::Ref<ZLReport> &report);
    ~ReportParametersFormDataSource() override;

    const platform::store::Ref<ZLReport> &report() const { return m_report; }
    void setReport(const platform::store::Ref<ZLReport> &report) { m_report = report; }
    const QList<platform::store::Ref<ZLReportParameter>> &parameters() const { return m_parameters; }
    void setParameters(const QList<platform::store::Ref<ZLReportParameter>> &parameters) { m_parameters = parameters; }

    // New models on every call, through the report builder, sorted by ordinal.
    void parametersViewModels(ParameterViewModel::Completion completion) override;
    // The report's name.
    std::optional<QString> formTitle() override;
    // {"ApplicationID" (null when there is no current application ID at all), "ReportID",
    // "ParameterID" (of the one parameter with that ID, else empty), "Parameters"}.
    QJsonObject parameterizedRequestDictForParameterID(const QString &parameterID, const SourcesArray &sourcesArray) override;

private:
    platform::store::Ref<ZLReport> m_report;
    QList<platform::store::Ref<ZLReportParameter>> m_parameters;
};
