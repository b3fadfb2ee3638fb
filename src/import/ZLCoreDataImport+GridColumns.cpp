// A template's columns and what hangs off them: formats, gauges, spark charts, navigation to
// other reports, and conditional-format rules.
#include "import/ZLCoreDataImport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLConditionOperand.h"
#include "Model/CoreData/ZLConditionOperator.h"
#include "Model/CoreData/ZLConditionEvaluator.h"
#include "Model/CoreData/ZLConditionUIFormat.h"
#include "Model/CoreData/ZLConditionalRule.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLGauge.h"
#include "Model/CoreData/ZLGaugeRange.h"
#include "Model/CoreData/ZLGaugeValue.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLNavigationMapping.h"
#include "Model/CoreData/ZLReportParameterMapping.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/ZLFormats.h"
#include "import/ZLImportReader.h"
#include "platform/foundation/Log.h"
#include "platform/store/Context.h"

#include <QVariant>

using R = ZLImportReader;

namespace {

// A JSON number or boolean's truth value; `fallback` for anything else.
bool columnTruth(const QJsonObject &object, QLatin1StringView key, bool fallback)
{
    // An absent key reads as an undefined value, which is neither a boolean nor a number, so it
    // ends at the fallback just as null and text do.
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    // Every number except zero is true: 1, 2 and -0.5 all count, and 0 gives false even where the
    // fallback is true.
    if (value.isDouble())
        return value.toDouble() != 0.0;
    return fallback;
}

// Tells whether the key holds a number or a boolean at all. The parsers use it to refuse an object
// before inserting anything, because columnTruth cannot tell an absent key from one that holds the
// fallback.
bool columnIsNumber(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() || value.isDouble();
}

// A number as the server's own number objects print: a boolean as "1" or "0", a whole number
// without a decimal point, a fraction in its shortest exact form.
QString gaugeNumberText(const QJsonValue &value)
{
    // Booleans go first because their own variant text would be "true" or "false", not the digit
    // wanted here.
    if (value.isBool())
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // 75 becomes "75" and 0.25 becomes "0.25".
    return value.toVariant().toString();
}

// One of the gauge's four values: only when its text is there; the flag says whether the text
// names a data-item column.
platform::store::Ref<ZLGaugeValue> gaugeValueFrom(const QJsonObject &dict, QLatin1StringView valueKey, QLatin1StringView flagKey)
{
    // Checked before the insert, so a gauge without this value leaves no empty object in the
    // background context. The caller then leaves the relation unset.
    if (!R::isText(dict, valueKey))
        return {};
    platform::store::Ref<ZLGaugeValue> made = ZLCoreData::backgroundContext()->insert<ZLGaugeValue>();
    if (!made)
        return {};
    made->setValue(R::text(dict, valueKey));
    // Without a flag the text is taken as the value itself, not as a column.
    made->setIsFromDataItem(columnTruth(dict, flagKey, false));
    return made;
}

// Makes one end of a colour range. Unlike the gauge's four values, a bound arrives as a JSON
// number and has no flag beside it, so it is turned into text and marked as a plain value: a Max
// of 75 is kept as "75". Anything but a number or boolean gives no bound.
platform::store::Ref<ZLGaugeValue> gaugeBoundFrom(const QJsonObject &range, QLatin1StringView key)
{
    if (!columnIsNumber(range, key))
        return {};
    platform::store::Ref<ZLGaugeValue> made = ZLCoreData::backgroundContext()->insert<ZLGaugeValue>();
    if (!made)
        return {};
    made->setValue(gaugeNumberText(range.value(key)));
    made->setIsFromDataItem(false);
    return made;
}

// A navigation mapping with this slicer identifier is refused in the same way as one without any
// slicer text.
const QString kNoSlicerID = QStringLiteral("00000000-0000-0000-0000-000000000000");

} // namespace

// The types parseColumn lets through unchanged. The comparison is exact, so "kpi" is not "KPI",
// and a type missing from this list is stored as "Text".
QStringList ZLCoreDataImport::supportedGridColumnTypes()
{
    return {QStringLiteral("Text"),      QStringLiteral("KPI"),        QStringLiteral("MiniChart"),
            QStringLiteral("Icon"),      QStringLiteral("FontIcon"),   QStringLiteral("SparkChart"),
            QStringLiteral("Address"),   QStringLiteral("URL"),        QStringLiteral("Phone"),
            QStringLiteral("Email"),     QStringLiteral("BoxFolder"),  QStringLiteral("OutGridActions"),
            QStringLiteral("Gauge"),     QStringLiteral("Image"),      QStringLiteral("DeepLink")};
}

// Builds one column in the background context and returns none only when it has no ID text or
// cannot be inserted. The nested parts have parsers of their own, and a part that is refused
// leaves its relation unset without costing the column. The caller has to add the result to its
// template, as parseGridTemplate and parseCoverFlowTemplate do.
ZLCoreDataImport::Ref<ZLGridColumn> ZLCoreDataImport::parseColumn(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("ID")))
        return {};
    const ContextRef background = ZLCoreData::backgroundContext();
    Ref<ZLGridColumn> column = background->insert<ZLGridColumn>();
    if (!column)
        return {};
    QString columnType = R::text(dict, QLatin1StringView("ColumnType"));
    // Only a type that is named but unknown is logged and replaced: "Sparkline" would be stored as
    // "Text". A column without any type text skips this branch and keeps what the reading gave.
    if (R::isText(dict, QLatin1StringView("ColumnType")) && !supportedGridColumnTypes().contains(columnType)) {
        ZLOG(QStringLiteral("Column Type Not Found : %1").arg(columnType));
        columnType = QStringLiteral("Text");
    }
    // One server field serves several purposes: it is stored both as the credential identifier and
    // as the content, and further down it is compared with "ShowMap".
    const QString additional = R::text(dict, QLatin1StringView("AdditionalData1"));
    // A column that does not say otherwise is primary. parseGridTemplate relies on being able to
    // change this afterwards for simple grids.
    const bool isPrimary = columnTruth(dict, QLatin1StringView("IsPrimary"), true);
    // Only a primary column can stay in place while the others scroll.
    const bool isFrozen = isPrimary && columnTruth(dict, QLatin1StringView("IsFrozen"), false);
    Ref<ZLAppIcon> fontIcon;
    if (const std::optional<QJsonObject> icon = R::object(dict, QLatin1StringView("IconStyle")))
        fontIcon = parseAppIconFromDict(*icon);

    column->setColumnID(R::text(dict, QLatin1StringView("ID")));
    column->setColumnType(columnType);
    column->setCredentialID(additional);
    column->setColumnFriendlyName(R::text(dict, QLatin1StringView("ColumnFriendlyName")));
    // Set only when the text is there, so a column without an action keeps the entity's own
    // starting value. The trending column below is handled in the same way.
    if (R::isText(dict, QLatin1StringView("ActionID")))
        column->setActionID(R::text(dict, QLatin1StringView("ActionID")));
    column->setDataItemColumnID(R::text(dict, QLatin1StringView("DataItemColumnID")));
    column->setDataType(R::text(dict, QLatin1StringView("DataType")));
    column->setContent(additional);
    column->setSubject(R::text(dict, QLatin1StringView("AdditionalData2")));
    column->setOrdinal(R::integer32(dict, QLatin1StringView("Ordnial")));
    column->setIsVisible(columnTruth(dict, QLatin1StringView("IsVisible"), true));
    column->setIsPrimary(isPrimary);
    column->setIsFrozen(isFrozen);
    // Only the identifier is kept here, since this method has no report to search.
    // parseGridTemplate links the slicer object once the column is back.
    column->setSlicerID(R::text(dict, QLatin1StringView("SlicerID")));
    if (R::isText(dict, QLatin1StringView("TrendsDataItemColumnID")))
        column->setTrendingDataItemColumnID(R::text(dict, QLatin1StringView("TrendsDataItemColumnID")));
    // The match is exact: "ShowMap" turns the map on, while "showmap" or any other content leaves
    // it off.
    column->setShowMapIfAddress(!additional.isEmpty() && additional == QLatin1String("ShowMap"));
    column->setPhoneType(R::text(dict, QLatin1StringView("PhoneType"), QStringLiteral("Mobile")));
    if (fontIcon)
        column->setFontIcon(fontIcon);

    // This part and the three after it follow one pattern: the outer test skips an absent object,
    // the inner one a part its parser refused. Each stands alone, so a navigation without a report
    // to open does not keep the gauge from being read.
    if (const std::optional<QJsonObject> navigation = R::object(dict, QLatin1StringView("Navigation")))
        if (const Ref<ZLNavigation> made = parseNavigation(*navigation))
            column->setNavigation(made);
    if (const std::optional<QJsonObject> format = R::object(dict, QLatin1StringView("ColumnFormat")))
        if (const Ref<ZLGridColumnFormat> made = parseColumnFormat(*format))
            column->setFormat(made);
    if (const std::optional<QJsonObject> spark = R::object(dict, QLatin1StringView("SparkChart")))
        if (const Ref<ZLSparkChart> made = parseColumnSparkChart(*spark))
            column->setSparkChart(made);
    if (const std::optional<QJsonObject> gauge = R::object(dict, QLatin1StringView("GaugeObj")))
        if (const Ref<ZLGauge> made = parseGauge(*gauge))
            column->setGauge(made);
    return column;
}

// No key is required here: an empty object still gives a gauge of type "Full" with no values and
// no ranges. None is returned only when the insert fails, so whoever reads a gauge must expect any
// of its four values to be unset.
ZLCoreDataImport::Ref<ZLGauge> ZLCoreDataImport::parseGauge(const QJsonObject &dict)
{
    const ContextRef background = ZLCoreData::backgroundContext();
    Ref<ZLGauge> gauge = background->insert<ZLGauge>();
    if (!gauge)
        return {};
    const QString gaugeType = R::text(dict, QLatin1StringView("GaugeType"), QStringLiteral("Full"));
    const bool asPercent = columnTruth(dict, QLatin1StringView("DisplayAsPercentage"), false);
    // The value and its flag are read as a pair by gaugeValueFrom. A value that is absent is
    // skipped without affecting the other three.
    if (const Ref<ZLGaugeValue> value = gaugeValueFrom(dict, QLatin1StringView("ActualValue"), QLatin1StringView("IsActualValueFromDI")))
        gauge->setActualValue(value);
    if (const Ref<ZLGaugeValue> value = gaugeValueFrom(dict, QLatin1StringView("MaxValue"), QLatin1StringView("IsMaxValueFromDI")))
        gauge->setMaximunValue(value);
    if (const Ref<ZLGaugeValue> value = gaugeValueFrom(dict, QLatin1StringView("MinValue"), QLatin1StringView("IsMinValueFromDI")))
        gauge->setMinimumValue(value);
    if (const Ref<ZLGaugeValue> value = gaugeValueFrom(dict, QLatin1StringView("TargetValue"), QLatin1StringView("IsTargetValueFromDI")))
        gauge->setTargetValue(value);
    if (const std::optional<QJsonArray> ranges = R::array(dict, QLatin1StringView("ColorRanges"))) {
        for (const QJsonValue &entry : *ranges) {
            // An entry that is not an object is passed over and the ranges after it are still
            // read.
            if (!entry.isObject())
                continue;
            const QJsonObject object = entry.toObject();
            Ref<ZLGaugeRange> range = background->insert<ZLGaugeRange>();
            if (!range)
                continue;
            if (R::isText(object, QLatin1StringView("Color"))) {
                QString hex = R::text(object, QLatin1StringView("Color"));
                // Spaces are removed wherever they stand, so "FF 7B 00" reaches the colour reading
                // as "FF7B00".
                hex.remove(u' ');
                range->setColor(ZLFormats::colorWithHexString(hex));
            }
            // Each bound is optional on its own. A range with Min 0 and Max 50 gets the start "0"
            // and the end "50", because zero is a number like any other. With Max missing, the
            // range keeps its start and has no end value.
            if (const Ref<ZLGaugeValue> end = gaugeBoundFrom(object, QLatin1StringView("Max")))
                range->setEndValue(end);
            if (const Ref<ZLGaugeValue> start = gaugeBoundFrom(object, QLatin1StringView("Min")))
                range->setStartValue(start);
            // The range is added whatever it lacked, even with neither colour nor bounds.
            gauge->addRangesObject(range.get());
        }
    }
    gauge->setGaugeType(gaugeType);
    gauge->setDisplaysAsPercent(asPercent);
    return gauge;
}

// Only the format type is required. The format string and currency sign are stored as read, so
// their absence does not refuse the format.
ZLCoreDataImport::Ref<ZLGridColumnFormat> ZLCoreDataImport::parseColumnFormat(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("FormatType")))
        return {};
    Ref<ZLGridColumnFormat> format = ZLCoreData::backgroundContext()->insert<ZLGridColumnFormat>();
    if (!format)
        return {};
    format->setType(R::text(dict, QLatin1StringView("FormatType")));
    format->setFormatString(R::text(dict, QLatin1StringView("FormatString")));
    format->setCurrencySign(R::text(dict, QLatin1StringView("CurrencySign")));
    return format;
}

// A chart without a type text is refused before the insert, and parseColumn then leaves the column
// without a spark chart.
ZLCoreDataImport::Ref<ZLSparkChart> ZLCoreDataImport::parseColumnSparkChart(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("Type")))
        return {};
    Ref<ZLSparkChart> spark = ZLCoreData::backgroundContext()->insert<ZLSparkChart>();
    if (!spark)
        return {};
    spark->setType(R::text(dict, QLatin1StringView("Type")));
    // Without a colour text the reading gives the skin's container background colour; the skin
    // guards its lazily read colours with a lock of its own, so this queue may ask for them.
    const QJsonValue color = dict.value(QLatin1String("Color"));
    spark->setColor(ZLFormats::colorFromHexString(color.isString() ? QVariant(color.toString()) : QVariant()));
    // The identifiers keep the reply's order and any repeats, and entries that are not text are
    // dropped: "C1", 5, "C2" gives "C1", "C2". Without the array an empty list is stored.
    QStringList ids;
    if (const std::optional<QJsonArray> list = R::array(dict, QLatin1StringView("DataItemColumnIDs")))
        for (const QJsonValue &entry : *list)
            if (entry.isString())
                ids << entry.toString();
    spark->setDataSourceIds(ids);
    return spark;
}

// The navigation of a grid column and, through a call from the map templates, of a map. A report
// to open is the one thing it cannot do without. The template identifier is not checked, and a
// refused mapping is dropped while the navigation stays.
ZLCoreDataImport::Ref<ZLNavigation> ZLCoreDataImport::parseNavigation(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("OpenReport")))
        return {};
    Ref<ZLNavigation> navigation = ZLCoreData::backgroundContext()->insert<ZLNavigation>();
    if (!navigation)
        return {};
    navigation->setOpenReportID(R::text(dict, QLatin1StringView("OpenReport")));
    navigation->setOpenTemplateID(R::text(dict, QLatin1StringView("OpenTemplate")));
    if (const std::optional<QJsonArray> mappings = R::array(dict, QLatin1StringView("NavigationMappings")))
        for (const QJsonValue &entry : *mappings)
            if (entry.isObject())
                if (const Ref<ZLNavigationMapping> mapping = parseNavigationMappings(entry.toObject()))
                    navigation->addNavigationMappingsObject(mapping.get());
    if (const std::optional<QJsonArray> mappings = R::array(dict, QLatin1StringView("NavigationParametersMappings")))
        for (const QJsonValue &entry : *mappings)
            if (entry.isObject())
                if (const Ref<ZLReportParameterMapping> mapping = parseReportParameterMappings(entry.toObject()))
                    navigation->addReportParametersMappingsObject(mapping.get());
    return navigation;
}

// Ties a slicer of the opened report to a value from the source. Both tests come before the
// insert, so a refused mapping leaves nothing in the context.
ZLCoreDataImport::Ref<ZLNavigationMapping> ZLCoreDataImport::parseNavigationMappings(const QJsonObject &dict)
{
    const QString slicerID = R::text(dict, QLatin1StringView("SlicerID"));
    if (!R::isText(dict, QLatin1StringView("SlicerID")) || slicerID == kNoSlicerID)
        return {};
    Ref<ZLNavigationMapping> mapping = ZLCoreData::backgroundContext()->insert<ZLNavigationMapping>();
    if (!mapping)
        return {};
    QString value = R::text(dict, QLatin1StringView("Value"));
    // The result is stored as a source column's identifier, and "(ALL)" names no column, so it is
    // replaced by empty text. Only this exact spelling is replaced.
    if (value == QLatin1String("(ALL)"))
        value = QStringLiteral("");
    mapping->setSlicerID(slicerID);
    mapping->setValueFromSourceColumnID(value);
    return mapping;
}

// Only the parameter's identifier is required. The source column is stored unchecked, and without
// a CompareByID flag the mapping is not by identifier.
ZLCoreDataImport::Ref<ZLReportParameterMapping> ZLCoreDataImport::parseReportParameterMappings(const QJsonObject &dict)
{
    if (!R::isText(dict, QLatin1StringView("ReportParameterID")))
        return {};
    Ref<ZLReportParameterMapping> mapping = ZLCoreData::backgroundContext()->insert<ZLReportParameterMapping>();
    if (!mapping)
        return {};
    mapping->setParameterID(R::text(dict, QLatin1StringView("ReportParameterID")));
    mapping->setDataItemColumnID(R::text(dict, QLatin1StringView("DataItemColumnID")));
    mapping->setIsByID(columnTruth(dict, QLatin1StringView("CompareByID"), false));
    return mapping;
}

// An operand or operator that is absent and one that is refused are treated differently: without
// the key the rule is made and that relation stays unset, but a part that is there and cannot be
// parsed refuses the whole rule. The ordinal is required.
ZLCoreDataImport::Ref<ZLConditionalRule> ZLCoreDataImport::parseConditionalRule(const QJsonObject &dict)
{
    if (!columnIsNumber(dict, QLatin1StringView("ExecutionOrdinal")))
        return {};
    // The parts are parsed before the rule is inserted, and a part that is refused takes the
    // parts made before it along: no half-built rule is ever saved.
    const ContextRef background = ZLCoreData::backgroundContext();
    // Held as the common base type so that one loop can delete operands and operator alike.
    QList<Ref<platform::store::ManagedObject>> parts;
    // Captures by reference, so it sees whatever parts have been added by the time it is called.
    // The parsers have already inserted these objects into the context, which is why they are
    // deleted there and not merely forgotten.
    const auto dropParts = [&] {
        for (const Ref<platform::store::ManagedObject> &part : parts)
            background->deleteObject(part.get());
        return Ref<ZLConditionalRule>();
    };
    Ref<ZLConditionOperand> left;
    Ref<ZLConditionOperand> right;
    Ref<ZLConditionOperator> conditionOperator;
    if (const std::optional<QJsonObject> object = R::object(dict, QLatin1StringView("LeftOperand"))) {
        left = parseConditionOperand(*object);
        if (!left)
            return dropParts();
        parts << left;
    }
    // If the left operand was good and this one has no value text, the list holds just the left
    // one, which is deleted before none is returned.
    if (const std::optional<QJsonObject> object = R::object(dict, QLatin1StringView("RightOperand"))) {
        right = parseConditionOperand(*object);
        if (!right)
            return dropParts();
        parts << right;
    }
    if (const std::optional<QJsonObject> object = R::object(dict, QLatin1StringView("ConditionOperator"))) {
        conditionOperator = parseConditionOperator(*object);
        if (!conditionOperator)
            return dropParts();
        parts << conditionOperator;
    }
    // Even a failed insert of the rule itself has to give back the parts, up to three of them.
    Ref<ZLConditionalRule> rule = background->insert<ZLConditionalRule>();
    if (!rule)
        return dropParts();
    rule->setExecutionOrdinal(R::integer32(dict, QLatin1StringView("ExecutionOrdinal")));
    if (left)
        rule->setLeftOperand(left);
    if (right)
        rule->setRightOperand(right);
    if (conditionOperator)
        rule->setConditionOperator(conditionOperator);
    // Read last because it cannot refuse the rule: if no format comes back, the rule is kept
    // without one.
    if (const std::optional<QJsonObject> object = R::object(dict, QLatin1StringView("UiFormat")))
        if (const Ref<ZLConditionUIFormat> format = parseConditionUIFormat(*object))
            rule->setUiFormat(format);
    return rule;
}

// Builds sample rules as plain variant data, under the key "ConditionalFormatRules". Nothing is
// inserted into the store here.
QVariantMap ZLCoreDataImport::conditionsDemoRules()
{
    static const QStringList colors = {QStringLiteral("00FF00"), QStringLiteral("ACFF00"), QStringLiteral("FDD017"),
                                       QStringLiteral("FF7B00"), QStringLiteral("FF0000")};
    QVariantList rules;
    // Ordinals start at 1 and the colour list at 0, hence the subtraction: rule 1 takes "00FF00"
    // and rule 5 takes "FF0000". The loop's end follows the list, so one more colour makes one
    // more rule.
    for (int ordinal = 1; ordinal <= int(colors.size()); ++ordinal)
        rules << ZLConditionEvaluator::createConditionRuleTestDictWithExecutionOrdinal(
            ordinal, QStringLiteral("C5"), QString::number(ordinal), 0, 4, colors.at(ordinal - 1), {QStringLiteral("GC5")});
    return {{QStringLiteral("ConditionalFormatRules"), rules}};
}

ZLCoreDataImport::Ref<ZLConditionOperand> ZLCoreDataImport::parseConditionOperand(const QJsonObject &dict)
{
    // Both keys are checked before anything is inserted.
    if (!columnIsNumber(dict, QLatin1StringView("IsValueDIColumnID")) || !R::isText(dict, QLatin1StringView("Value")))
        return {};
    Ref<ZLConditionOperand> operand = ZLCoreData::backgroundContext()->insert<ZLConditionOperand>();
    if (!operand)
        return {};
    // The fallback never applies here, because an operand without a usable flag was refused above.
    operand->setIsValueDIColumnID(columnTruth(dict, QLatin1StringView("IsValueDIColumnID"), false));
    operand->setValue(R::text(dict, QLatin1StringView("Value")));
    return operand;
}

// Both numbers are required, since neither has a default to fall back on. They are stored as they
// come, without a check that the pair names a known operator. A refusal here makes
// parseConditionalRule drop the whole rule.
ZLCoreDataImport::Ref<ZLConditionOperator> ZLCoreDataImport::parseConditionOperator(const QJsonObject &dict)
{
    if (!columnIsNumber(dict, QLatin1StringView("Category")) || !columnIsNumber(dict, QLatin1StringView("OperatorRawValue")))
        return {};
    Ref<ZLConditionOperator> made = ZLCoreData::backgroundContext()->insert<ZLConditionOperator>();
    if (!made)
        return {};
    made->setCategory(R::integer32(dict, QLatin1StringView("Category")));
    made->setOperatorRawValue(R::integer32(dict, QLatin1StringView("OperatorRawValue")));
    return made;
}

// Has no required key. A colour that is absent or cannot be read stays unset, so a format may
// carry one colour, both or neither.
ZLCoreDataImport::Ref<ZLConditionUIFormat> ZLCoreDataImport::parseConditionUIFormat(const QJsonObject &dict)
{
    Ref<ZLConditionUIFormat> format = ZLCoreData::backgroundContext()->insert<ZLConditionUIFormat>();
    if (!format)
        return {};
    if (const std::optional<QColor> color = R::color(dict, QLatin1StringView("ForegroundColor")))
        format->setForegroundColor(*color);
    if (const std::optional<QColor> color = R::color(dict, QLatin1StringView("BackgroundColor")))
        format->setBackgroundColor(*color);
    return format;
}
