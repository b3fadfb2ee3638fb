/*
 * Supplies the parameters form with a report's view models, its title and the body of a dependent
 * list's request. The parameter list is read from the report once, in the constructor, and is what
 * the view models are built from; the title and the request body ask the report itself at each
 * call. Replacing the report therefore leaves the earlier parameters in place until they are
 * replaced too.
 */
#include "parameters/form/ReportParametersFormDataSource.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"

#include <QJsonArray>

namespace {

QString bodyText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

ReportParametersFormDataSource::ReportParametersFormDataSource(const platform::store::Ref<ZLReport> &report)
    : m_report(report), m_parameters(report ? report->fullParametersArray() : QList<platform::store::Ref<ZLReportParameter>>())
{
    Q_ASSERT(report);
}

ReportParametersFormDataSource::~ReportParametersFormDataSource() = default;

void ReportParametersFormDataSource::parametersViewModels(ParameterViewModel::Completion completion)
{
    ParameterViewModel::viewModelsForParameters(m_parameters, std::move(completion));
}

std::optional<QString> ReportParametersFormDataSource::formTitle()
{
    // A null name gives no title, while an empty but non-null name is passed on as an empty title.
    if (!m_report || m_report->name().isNull())
        return std::nullopt;
    return m_report->name();
}

QJsonObject ReportParametersFormDataSource::parameterizedRequestDictForParameterID(const QString &parameterID,
                                                                                   const SourcesArray &sourcesArray)
{
    const QString appID = ZLCoreData::currentAppID();
    const platform::store::Ref<ZLReportParameter> parameter = m_report ? m_report->parameterWithID(parameterID)
                                                                       : platform::store::Ref<ZLReportParameter>();
    QJsonArray sources;
    for (const QMap<QString, QString> &source : sourcesArray) {
        QJsonObject entry;
        for (auto it = source.begin(); it != source.end(); ++it)
            entry.insert(it.key(), it.value());
        sources.append(entry);
    }
    // A source with ID "7" and label "North" for "Region" becomes {"ParameterName": "Region",
    // "ValueID": "7", "ValueLabel": "North"} in "Parameters", in the caller's order.
    return QJsonObject{
        {QStringLiteral("ApplicationID"), appID.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(appID)},
        {QStringLiteral("ReportID"), bodyText(m_report ? m_report->reportID() : QString())},
        {QStringLiteral("ParameterID"), parameter ? bodyText(parameter->parameterID()) : QStringLiteral("")},
        {QStringLiteral("Parameters"), sources},
    };
}
