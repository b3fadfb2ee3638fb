/*
 * Supplies a form for one action's parameters: the view models of its fields, its title, and the
 * JSON body of a request about a single parameter. The action, its parameter list and the row are
 * fixed at construction, and the three methods only read them, so they can be called in any order.
 */
#include "parameters/form/ActionParametersFormDataSource.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/ZLFormats.h"

#include <QJsonArray>

namespace {

// Turns a null string into an empty one, so a missing ID goes into the request as "".
QString bodyText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// The parameter list is read once here, so parameters added to the action later don't show up.
// Q_ASSERT stops on a null action in debug builds only; elsewhere the list is then empty and the
// methods below check the action themselves.
ActionParametersFormDataSource::ActionParametersFormDataSource(const platform::store::Ref<ZLAction> &action,
                                                               const platform::store::Ref<ZLDIRow> &row)
    : m_action(action), m_parameters(action ? action->fullParametersArray() : QList<platform::store::Ref<ZLActionParameter>>()),
      m_row(row)
{
    Q_ASSERT(action);
}

ActionParametersFormDataSource::~ActionParametersFormDataSource() = default;

void ActionParametersFormDataSource::parametersViewModels(ParameterViewModel::Completion completion)
{
    ParameterViewModel::viewModelsForParameters(m_parameters, std::move(completion));
}

std::optional<QString> ActionParametersFormDataSource::formTitle()
{
    if (!m_action)
        return std::nullopt;
    const QString name = m_action->name();
    if (name.isNull())
        return std::nullopt;
    // Only names of "OutGrid" actions have their tokens replaced, using the row given at
    // construction. Other names, and those without tokens, are returned unchanged.
    if (m_action->actionLocation() != QLatin1String("OutGrid"))
        return name;
    const QStringList tokens = ZLFormats::contentsInParenthesis(name);
    if (tokens.isEmpty())
        return name;
    return NSStringFormats::replaceTextWithArray(name, tokens, m_row.get());
}

// Walks from the action to its template, tab and report, where each link may be missing and then
// yields "" for its ID.
QJsonObject ActionParametersFormDataSource::parameterizedRequestDictForParameterID(const QString &parameterID,
                                                                                   const SourcesArray &sourcesArray)
{
    const QString appID = ZLCoreData::currentAppID();
    platform::store::Ref<ZLTemplate> owner = m_action ? m_action->template_() : platform::store::Ref<ZLTemplate>();
    platform::store::Ref<ZLTab> tab = owner ? owner->tab() : platform::store::Ref<ZLTab>();
    platform::store::Ref<ZLReport> report = tab ? tab->report() : platform::store::Ref<ZLReport>();
    const platform::store::Ref<ZLActionParameter> parameter =
        m_action ? m_action->parameterWithID(parameterID) : platform::store::Ref<ZLActionParameter>();
    // Each source map becomes one object, in the order given; no sources give an empty array.
    QJsonArray sources;
    for (const QMap<QString, QString> &source : sourcesArray) {
        QJsonObject entry;
        for (auto it = source.begin(); it != source.end(); ++it)
            entry.insert(it.key(), it.value());
        sources.append(entry);
    }
    // A missing application ID is sent as JSON null, unlike the other IDs. "ParameterID" comes
    // from the parameter found in the action, so an unknown ID is sent as "" and not as the text
    // passed in. "TabID" carries the template's ID.
    return QJsonObject{
        {QStringLiteral("ApplicationID"), appID.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(appID)},
        {QStringLiteral("ReportID"), bodyText(report ? report->reportID() : QString())},
        {QStringLiteral("ActionID"), bodyText(m_action ? m_action->actionID() : QString())},
        {QStringLiteral("ParameterID"), parameter ? bodyText(parameter->parameterID()) : QStringLiteral("")},
        {QStringLiteral("Parameters"), sources},
        {QStringLiteral("TabID"), bodyText(owner ? owner->templateID() : QString())},
    };
}
