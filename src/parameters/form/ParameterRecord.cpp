/*
 * Copies one stored parameter into a record that holds nothing of the store. Both fromParameter
 * overloads let fillCommon read the fields shared by action and report parameters, then add the
 * input sources; the action overload also adds the owner's ID and the raw data type.
 */
#include "parameters/form/ParameterRecord.h"

#include "parameters/form/ParameterListValues.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLSearchSource.h"

#include <limits>

namespace {

QString textOrEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// A stored number, or `absent` when the store holds none.
qint64 numberOr(const ZLParameter &parameter, const char *key, qint64 absent)
{
    // Reading by key as a QVariant lets an absent number be told from a stored 0: an image size
    // that is absent becomes 1, while a stored 0 stays 0.
    const QVariant value = parameter.valueForKey(QLatin1String(key));
    return value.isNull() || !value.isValid() ? absent : value.toLongLong();
}

bool flag(const ZLParameter &parameter, const char *key)
{
    return numberOr(parameter, key, 0) != 0;
}

// `Parameterized` is the action or report class that can carry a search source; it plays no part
// in the other fields.
template <class Parameterized>
void fillCommon(ParameterRecord &record, const ZLParameter &parameter)
{
    // A value outside 32 bits becomes none of the kinds rather than wrapping onto one.
    const qint64 disclosure = numberOr(parameter, "disclosureType", 0);
    // For example 4294967300 is 2^32 + 4 and would wrap to 4, the QR scanner; as -1 it gets the
    // picker kind `none`. An absent number reads as 0, the date kind.
    record.disclosureType = disclosure < std::numeric_limits<qint32>::min() || disclosure > std::numeric_limits<qint32>::max()
                                ? -1
                                : qint32(disclosure);
    record.parameterID = textOrEmpty(parameter.parameterID());
    record.dataType = textOrEmpty(parameter.dataType());
    record.destinatonParametersIDs = parameter.destinatonParametersIDs();
    record.type = textOrEmpty(parameter.type());
    record.isMultiSelect = flag(parameter, "isMultiSelect");
    record.isMandatory = flag(parameter, "isMandatory");
    record.name = textOrEmpty(parameter.name());
    record.ordinal = numberOr(parameter, "ordinal", 0);
    record.imageSize = numberOr(parameter, "imageSize", 1);
    record.defaultValue = textOrEmpty(parameter.defaultValue());
    record.sourceListValues = ParameterListValues::sourcelistValues(parameter);
    record.listValues = ParameterListValues::listValues(parameter);
    if (const auto *parameterized = dynamic_cast<const Parameterized *>(&parameter))
        record.hasSearchSource = bool(parameterized->searchSource());
}

} // namespace

ParameterRecord ParameterRecord::fromParameter(const ZLActionParameter &parameter)
{
    ParameterRecord record;
    fillCommon<ZLActionParameterizedParameter>(record, parameter);
    record.sources = ParameterSourceType::sourcesForParameter(parameter);
    record.isAction = true;
    // A parameter without an action keeps the empty ID but is still marked as an action's.
    if (const platform::store::Ref<ZLAction> action = parameter.action())
        record.actionID = textOrEmpty(action->actionID());
    // The same text as in dataType: the builder converts that one to a unit and hands this one on
    // unchanged.
    record.studioDataType = textOrEmpty(parameter.dataType());
    return record;
}

// isAction stays false, so the builder sets neither an action ID nor a studio data type on the
// model.
ParameterRecord ParameterRecord::fromParameter(const ZLReportParameter &parameter)
{
    ParameterRecord record;
    fillCommon<ZLReportParameterizedParameter>(record, parameter);
    record.sources = ParameterSourceType::sourcesForParameter(parameter);
    return record;
}
