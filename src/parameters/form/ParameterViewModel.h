#pragma once

#include "parameters/form/ParameterListValue.h"
#include "parameters/form/ParameterPickerType.h"
#include "parameters/form/ParameterSourceType.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/DataTypeUnit.h"
#include "platform/store/Ref.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ZLActionParameter;
class ZLDateFormatter;
class ZLReportParameter;
struct ParameterRecord;

// The state of one report or action parameter in the parameters form: what it is, what can be
// chosen, what is chosen and the state of its row. One shared instance per parameter for the
// life of a form; made only by the class-level builders.
//
// Every write of a field runs its observer, also when the value does not change and for a list
// changed in place (the `modify…` operations), so lists change only through these members.
// The observers: `defaultTextValue` fills `defaultDate` (dates) or `selectedText` (texts, QR),
// `defaultDate` fills `selectedDate`, `valuesList` selects its default entries, an error in
// `listError` empties `infoMsg`, and a new `parentID` (seen before it is stored) narrows
// `sourceValuesList` into `valuesList`.
class ParameterViewModel
{
public:
    using Ref = std::shared_ptr<ParameterViewModel>;
    using ValuesList = std::optional<QList<ParameterListValue>>;
    using SourceValuesList = std::optional<QList<SourceListValue>>;
    using Models = std::optional<QList<Ref>>;
    using ComposedModels = std::optional<QList<QList<Ref>>>;
    using Photos = std::optional<QList<platform::store::Ref<ZLPhoto>>>;
    using Completion = std::function<void(const QList<Ref> &viewModels)>;

    ParameterViewModel() = delete;
    virtual ~ParameterViewModel();
    ParameterViewModel(const ParameterViewModel &) = delete;
    ParameterViewModel &operator=(const ParameterViewModel &) = delete;

    // ---- Building (ParameterViewModel+Build.cpp) ----

    // One model per parameter, sorted by ordinal, handed to `completion` once, later, on the
    // call's "Zenlark.Parameters" queue (concurrent for actions, serial for reports), never on
    // the main thread; also for no parameters. Called on the main thread: the stored values are
    // copied there, and the queued work touches no stored object.
    static void viewModelsForParameters(const QList<platform::store::Ref<ZLActionParameter>> &parameters, Completion completion);
    static void viewModelsForParameters(const QList<platform::store::Ref<ZLReportParameter>> &parameters, Completion completion);
    // The same from copies already made (on the thread of the parameters' context).
    static void viewModelsForRecords(const QList<ParameterRecord> &records, bool forActions, Completion completion);
    // One model made from a copy, its kind known; the builders' own step, on any thread.
    static Ref viewModelForRecord(const ParameterRecord &record, ParameterPickerType pickerType);

    // ---- The shared date formatter ----

    // "MMM-dd-yyyy HH:mm:ss", locale "en", the device's time zone; made once, on first use.
    // Reads and writes go through one lock, since models are built on several threads at once
    // and an ICU formatter is not for sharing.
    static QDateTime dateFromString(const QString &text);
    static QString stringFromDate(const QDateTime &date);
    // Replaces the formatter (nothing in the app does); null restores the default.
    static void setDateFormatter(std::unique_ptr<ZLDateFormatter> formatter);

    // ---- Stored fields ----

    const QString &parameterID() const { return m_parameterID; }

    const QString &parameterName() const { return m_parameterName; }
    virtual void setParameterName(const QString &value) { m_parameterName = value; }
    const QString &parameterType() const { return m_parameterType; }
    virtual void setParameterType(const QString &value) { m_parameterType = value; }
    bool hasSearchSource() const { return m_hasSearchSource; }
    virtual void setHasSearchSource(bool value) { m_hasSearchSource = value; }
    qint64 ordinal() const { return m_ordinal; }
    virtual void setOrdinal(qint64 value) { m_ordinal = value; }
    const std::optional<DataTypeUnit> &dataType() const { return m_dataType; }
    virtual void setDataType(const std::optional<DataTypeUnit> &value) { m_dataType = value; }
    ParameterPickerType pickerType() const { return m_pickerType; }
    virtual void setPickerType(ParameterPickerType value) { m_pickerType = value; }
    bool isSingleSelect() const { return m_isSingleSelect; }
    virtual void setIsSingleSelect(bool value) { m_isSingleSelect = value; }
    bool isMandatory() const { return m_isMandatory; }
    virtual void setIsMandatory(bool value) { m_isMandatory = value; }
    const QStringList &destinationParametersIDs() const { return m_destinationParametersIDs; }
    virtual void setDestinationParametersIDs(const QStringList &value) { m_destinationParametersIDs = value; }
    void modifyDestinationParametersIDs(const std::function<void(QStringList &)> &change);
    const QList<ParameterSourceType> &sources() const { return m_sources; }
    virtual void setSources(const QList<ParameterSourceType> &value) { m_sources = value; }
    void modifySources(const std::function<void(QList<ParameterSourceType> &)> &change);
    bool isExpanded() const { return m_isExpanded; }
    virtual void setIsExpanded(bool value) { m_isExpanded = value; }
    bool isWaiting() const { return m_isWaiting; }
    virtual void setIsWaiting(bool value) { m_isWaiting = value; }
    const ParameterListError &listError() const { return m_listError; }
    virtual void setListError(const ParameterListError &value);
    const QString &infoMsg() const { return m_infoMsg; }
    virtual void setInfoMsg(const QString &value) { m_infoMsg = value; }
    const QString &defaultTextValue() const { return m_defaultTextValue; }
    virtual void setDefaultTextValue(const QString &value);
    const QString &selectedText() const { return m_selectedText; }
    virtual void setSelectedText(const QString &value) { m_selectedText = value; }
    const QString &parentID() const { return m_parentID; }
    virtual void setParentID(const QString &value);
    const SourceValuesList &sourceValuesList() const { return m_sourceValuesList; }
    virtual void setSourceValuesList(const SourceValuesList &value) { m_sourceValuesList = value; }
    void modifySourceValuesList(const std::function<void(SourceValuesList &)> &change);
    const ValuesList &valuesList() const { return m_valuesList; }
    virtual void setValuesList(const ValuesList &value);
    void modifyValuesList(const std::function<void(ValuesList &)> &change);
    const ValuesList &selectedValuesList() const { return m_selectedValuesList; }
    virtual void setSelectedValuesList(const ValuesList &value) { m_selectedValuesList = value; }
    void modifySelectedValuesList(const std::function<void(ValuesList &)> &change);

    // The `index` of each selected entry, in order; absent while the selection is.
    std::optional<QList<qint64>> selectedIndexes() const;

    const Models &composeSourceModels() const { return m_composeSourceModels; }
    virtual void setComposeSourceModels(const Models &value) { m_composeSourceModels = value; }
    void modifyComposeSourceModels(const std::function<void(Models &)> &change);
    const ComposedModels &selectedComposedModels() const { return m_selectedComposedModels; }
    virtual void setSelectedComposedModels(const ComposedModels &value) { m_selectedComposedModels = value; }
    void modifySelectedComposedModels(const std::function<void(ComposedModels &)> &change);
    const std::optional<QDateTime> &defaultDate() const { return m_defaultDate; }
    virtual void setDefaultDate(const std::optional<QDateTime> &value);
    const std::optional<QDateTime> &selectedDate() const { return m_selectedDate; }
    virtual void setSelectedDate(const std::optional<QDateTime> &value) { m_selectedDate = value; }
    qint64 photoSize() const { return m_photoSize; }
    virtual void setPhotoSize(qint64 value) { m_photoSize = value; }
    const Photos &selectedPhotos() const { return m_selectedPhotos; }
    virtual void setSelectedPhotos(const Photos &value) { m_selectedPhotos = value; }
    void modifySelectedPhotos(const std::function<void(Photos &)> &change);
    const QString &actionID() const { return m_actionID; }
    virtual void setActionID(const QString &value) { m_actionID = value; }
    const QString &studioDataType() const { return m_studioDataType; }
    virtual void setStudioDataType(const QString &value) { m_studioDataType = value; }

    // ---- Derived, read afresh each time ----

    // A date or time row opens in place.
    virtual bool isExpandable() const;
    // No row for the automatic types "Login", "GPSLocation" and "MobileDateTime" (exactly so).
    virtual bool isVisible() const;
    virtual bool hasSelectedValue() const;
    virtual bool hasValues() const;
    virtual qreal preferredCellHeight() const;

    // ---- Request values (ParameterViewModel+Values.cpp) ----

    // The value as the server takes it: what the user saw and what the server matches on.
    struct ValuesAndIds
    {
        QString valueLabels = QStringLiteral("");
        QString valueIDs = QStringLiteral("");
    };
    // The first rule that applies: list types, "Table", then the picker kinds date, text and QR,
    // then "Login", "GPSLocation", "MobileDateTime", "Signature", "Image"; else two empty texts.
    // Nothing is quoted or escaped: "," "\"" "{" "}" inside a value go as they are, which is the
    // server's own format. On the main thread (the login is read from the main context).
    virtual ValuesAndIds parameterModelValuesAndIds() const;
    // {"ParameterID", "ParameterLabel", "ValueID", "ValueLabel"}: one entry per parameter.
    virtual QVariantMap reportParameterValues() const;
    // {"DataType", "DefaultValue", "Type", "ParameterID", "ParameterText", "ActionID",
    // "SelectedValue"}: the IDs only, no labels.
    virtual QVariantMap actionParameterValues() const;
    // A coordinate as positions travel: up to 15 significant digits, ".0" after a whole number.
    static QString positionText(double degrees);

    // Selects the entries of `valuesList` whose index is given, in list order; an index given
    // once selects one entry at most, an unknown one nothing. Without a list the selection is
    // only emptied.
    virtual void selectIndexes(const QList<qint64> &indexes);

    // Text equality as the form compares texts: exact, with canonically equivalent texts equal.
    static bool sameText(const QString &a, const QString &b);

protected:
    explicit ParameterViewModel(const QString &parameterID);

private:
    void valuesListDidSet();
    ValuesAndIds valuesAndIdsByRule() const;

    const QString m_parameterID;
    QString m_parameterName = QStringLiteral("");
    QString m_parameterType = QStringLiteral("");
    bool m_hasSearchSource = false;
    qint64 m_ordinal = 0;
    std::optional<DataTypeUnit> m_dataType;
    ParameterPickerType m_pickerType = ParameterPickerType::none;
    bool m_isSingleSelect = false;
    bool m_isMandatory = false;
    QStringList m_destinationParametersIDs;
    QList<ParameterSourceType> m_sources;
    bool m_isExpanded = false;
    bool m_isWaiting = false;
    ParameterListError m_listError;
    QString m_infoMsg = QStringLiteral("");
    QString m_defaultTextValue = QStringLiteral("");
    QString m_selectedText = QStringLiteral("");
    QString m_parentID = QStringLiteral("");
    SourceValuesList m_sourceValuesList;
    ValuesList m_valuesList;
    ValuesList m_selectedValuesList;
    Models m_composeSourceModels;
    ComposedModels m_selectedComposedModels;
    std::optional<QDateTime> m_defaultDate;
    std::optional<QDateTime> m_selectedDate;
    qint64 m_photoSize = 1;
    Photos m_selectedPhotos;
    QString m_actionID = QStringLiteral("");
    QString m_studioDataType = QStringLiteral("");
};
