/*
 * Turns what a parameter currently holds into two texts, labels and IDs, and packs them into the
 * maps for reports and actions. Both map builders call parameterModelValuesAndIds, which lets
 * valuesAndIdsByRule pick one source and then replaces null texts with empty ones. A table calls
 * the same method on its cells, so the path is recursive. The model is not changed here, but
 * position, time and user are read at the moment of the call, so two calls can differ.
 */
#include "parameters/form/ParameterViewModel.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/GeneralHelpers.h"
#include "Model/ZLLocationHandler.h"

#include <QSizeF>

#include <cmath>

namespace {

bool isListType(const QString &type)
{
    static const QStringList listTypes{QStringLiteral("DataItemSimpleList"), QStringLiteral("DataItemColorSimpleList"),
                                       QStringLiteral("DynamicCollection"), QStringLiteral("ParameterizedList"),
                                       QStringLiteral("List")};
    return listTypes.contains(type, Qt::CaseSensitive);
}

ParameterViewModel::ValuesAndIds same(const QString &text)
{
    const QString value = text.isNull() ? QStringLiteral("") : text;
    return {value, value};
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Entries with IDs 7 and 9 and names Red and Blue give the labels "Red,Blue" and the IDs "7,9".
// Both lists are filled in one pass, so the nth label belongs to the nth ID.
ParameterViewModel::ValuesAndIds listValues(const ParameterViewModel::ValuesList &list)
{
    if (!list)
        return {};
    QStringList ids, names;
    for (const ParameterListValue &value : *list) {
        ids.append(value.itemID);
        names.append(value.itemName);
    }
    return {names.join(QLatin1Char(',')), ids.join(QLatin1Char(','))};
}

// Two rows of two cells with the IDs 1 to 4 become {"1","2"},{"3","4"}, and the labels take the
// same shape. A row without cells becomes {}.
ParameterViewModel::ValuesAndIds tableValues(const ParameterViewModel::ComposedModels &rows)
{
    if (!rows)
        return {};
    QStringList rowIDs, rowLabels;
    for (const QList<ParameterViewModel::Ref> &row : *rows) {
        QStringList cellIDs, cellLabels;
        for (const ParameterViewModel::Ref &cell : row) {
            // A null cell still adds a quoted empty text, so the cells after it keep their column.
            const ParameterViewModel::ValuesAndIds values = cell ? cell->parameterModelValuesAndIds() : ParameterViewModel::ValuesAndIds();
            cellIDs.append(quoted(values.valueIDs));
            cellLabels.append(quoted(values.valueLabels));
        }
        rowIDs.append(QLatin1Char('{') + cellIDs.join(QLatin1Char(',')) + QLatin1Char('}'));
        rowLabels.append(QLatin1Char('{') + cellLabels.join(QLatin1Char(',')) + QLatin1Char('}'));
    }
    return {rowLabels.join(QLatin1Char(',')), rowIDs.join(QLatin1Char(','))};
}

ParameterViewModel::ValuesAndIds currentPosition()
{
    // Permission is checked first, so without it the location is not even asked for.
    if (!ZLLocationHandler::hasPerrmition())
        return {};
    const std::optional<ZLLocation> location = ZLLocationHandler::defaultHandler().getCurrentLocation();
    // A position that is not a number on both axes is no position.
    if (!location || !std::isfinite(location->latitude) || !std::isfinite(location->longitude))
        return {};
    return same(ParameterViewModel::positionText(location->latitude) + QLatin1Char(',') +
                ParameterViewModel::positionText(location->longitude));
}

// Just the first photo is sent; further ones in the list are ignored.
ParameterViewModel::ValuesAndIds photoValues(const ParameterViewModel::Photos &photos, const QSizeF &box)
{
    if (!photos || photos->isEmpty() || !photos->first())
        return {};
    const QImage image = photos->first()->image();
    if (image.isNull())
        return {};
    return same(GeneralHelpers::dataStringForImage(image, box));
}

// Any size other than 1 or 2, zero and negative ones included, gets the largest box.
QSizeF imageBox(qint64 photoSize)
{
    switch (photoSize) {
    case 1:
        return {100, 100};
    case 2:
        return {200, 200};
    default:
        return {300, 300};
    }
}

} // namespace

QString ParameterViewModel::positionText(double degrees)
{
    // Qt writes a negative zero without its sign; the number's own text keeps it.
    if (degrees == 0 && std::signbit(degrees))
        return QStringLiteral("-0.0");
    // The 'g' format drops trailing zeros, so 13 comes out as "13" and becomes "13.0" below, while
    // 52.25 stays as it is. A text with an exponent, such as "1e-05", must not get the suffix, nor
    // must "inf" or "nan".
    QString text = QString::number(degrees, 'g', 15);
    const bool plainWhole = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
                            !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan"));
    if (plainWhole)
        text += QStringLiteral(".0");
    return text;
}

// Table cells and both map builders come through this virtual method, so an override changes all
// of them.
ParameterViewModel::ValuesAndIds ParameterViewModel::parameterModelValuesAndIds() const
{
    // Both texts always present: an empty join or an absent store text is the empty text.
    ValuesAndIds values = valuesAndIdsByRule();
    if (values.valueLabels.isNull())
        values.valueLabels = QStringLiteral("");
    if (values.valueIDs.isNull())
        values.valueIDs = QStringLiteral("");
    return values;
}

// The order of the tests decides: the list types and "Table" win over the picker kind, and the
// picker kind wins over the type names below it. A "Login" parameter whose picker kind is text
// therefore sends m_selectedText, not the user name.
ParameterViewModel::ValuesAndIds ParameterViewModel::valuesAndIdsByRule() const
{
    const QString &type = m_parameterType;
    if (isListType(type))
        return listValues(m_selectedValuesList);
    if (type == QLatin1String("Table"))
        return tableValues(m_selectedComposedModels);
    if (m_pickerType == ParameterPickerType::date)
        return m_selectedDate ? same(stringFromDate(*m_selectedDate)) : ValuesAndIds();
    if (m_pickerType == ParameterPickerType::text || m_pickerType == ParameterPickerType::qr)
        return same(m_selectedText);
    if (type == QLatin1String("Login")) {
        // No stored user (nobody signed in, or several rows) sends nothing rather than a guess.
        const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
        return user ? same(user->userName()) : ValuesAndIds();
    }
    if (type == QLatin1String("GPSLocation"))
        return currentPosition();
    // Uses the shared formatter, so the current time has the same form as a date the user picked.
    if (type == QLatin1String("MobileDateTime"))
        return same(stringFromDate(QDateTime::currentDateTime()));
    if (type == QLatin1String("Signature"))
        return photoValues(m_selectedPhotos, QSizeF(300, 300));
    if (type == QLatin1String("Image"))
        return photoValues(m_selectedPhotos, imageBox(m_photoSize));
    return {};
}

QVariantMap ParameterViewModel::reportParameterValues() const
{
    // Asked for once, so that ID and label come from the same moment; two calls for
    // "MobileDateTime" could straddle a second.
    const ValuesAndIds values = parameterModelValuesAndIds();
    return QVariantMap{
        {QStringLiteral("ParameterID"), m_parameterID},
        {QStringLiteral("ParameterLabel"), m_parameterName},
        {QStringLiteral("ValueID"), values.valueIDs},
        {QStringLiteral("ValueLabel"), values.valueLabels},
    };
}

QVariantMap ParameterViewModel::actionParameterValues() const
{
    const ValuesAndIds values = parameterModelValuesAndIds();
    // DefaultValue is the default text as it was given, even if it could not be read as a date or
    // was not valid for the data type.
    return QVariantMap{
        {QStringLiteral("DataType"), m_studioDataType},
        {QStringLiteral("DefaultValue"), m_defaultTextValue},
        {QStringLiteral("Type"), m_parameterType},
        {QStringLiteral("ParameterID"), m_parameterID},
        {QStringLiteral("ParameterText"), m_parameterName},
        {QStringLiteral("ActionID"), m_actionID},
        {QStringLiteral("SelectedValue"), values.valueIDs},
    };
}
