#pragma once

#include <QList>
#include <QString>

#include <optional>

class ZLActionParameter;
class ZLReportParameter;

// Where a dependent list takes an input value from: the device's clock or location, the
// signed-in user, another parameter of the form, or a column of the row an action form was
// opened with. `mapToParameterName` is the name the value is sent under (absent when the source
// record gives none).
class ParameterSourceType
{
public:
    enum class Kind { dateTime, gpsCoords, login, parameter, column };

    static ParameterSourceType dateTime(std::optional<QString> mapToParameterName = std::nullopt);
    static ParameterSourceType gpsCoords(std::optional<QString> mapToParameterName = std::nullopt);
    static ParameterSourceType login(std::optional<QString> mapToParameterName = std::nullopt);
    static ParameterSourceType parameter(const QString &parameterID, std::optional<QString> mapToParameterName = std::nullopt);
    static ParameterSourceType column(const QString &columnID, std::optional<QString> mapToParameterName = std::nullopt);

    Kind kind() const { return m_kind; }
    const std::optional<QString> &mapToParameterName() const { return m_mapToParameterName; }
    // The payload of `parameter`; empty for the other kinds.
    QString parameterID() const { return m_kind == Kind::parameter ? m_id : QString(); }
    // The payload of `column`; empty for the other kinds.
    QString columnID() const { return m_kind == Kind::column ? m_id : QString(); }

    bool operator==(const ParameterSourceType &) const = default;

    // The kinds of a dynamic-collection parameter's one source, or of a parameterized list's
    // sources in the order the store yields them; the empty list for every other parameter.
    // Read on the thread of the parameter's context.
    static QList<ParameterSourceType> sourcesForParameter(const ZLActionParameter &parameter);
    static QList<ParameterSourceType> sourcesForParameter(const ZLReportParameter &parameter);

private:
    ParameterSourceType(Kind kind, QString id, std::optional<QString> mapToParameterName)
        : m_kind(kind), m_id(std::move(id)), m_mapToParameterName(std::move(mapToParameterName))
    {
    }

    // The source type text compared whole, ignoring letter case and not trimmed. "Column" and
    // "Parameter" need a source ID. Nothing for a text that names no kind.
    static std::optional<ParameterSourceType> parameterSourceTypeForType(const QString &type,
                                                                         const std::optional<QString> &mapToParameterName,
                                                                         const std::optional<QString> &sourceID);
    template <class DynamicCollection, class Parameterized, class Parameter>
    static QList<ParameterSourceType> sourcesOf(const Parameter &parameter);

    Kind m_kind;
    QString m_id;
    std::optional<QString> m_mapToParameterName;
};
