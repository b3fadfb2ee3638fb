#pragma once

#include "platform/store/Ref.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ZLActionParameter;
class ZLDIRow;
class ZLParameter;
class ZLReportParameter;

// Class-level operations on the values of one report or action parameter, the same for every
// list kind: the texts of all values, the positions of the chosen ones, a new selection from
// positions, the display text of a selection, the default value of a parameter that has none and
// the emptying of an action parameter after its value was sent.
//
// Positions are zero-based in the kind's value list: members by memberID compared as texts, data
// rows by rowID, a dynamic collection's filtered rows. A position that is negative or not below
// the list's count names no value and is skipped by every fill, add and remove.
class ZLParametersHelper
{
public:
    using Positions = QList<qint64>;

    ZLParametersHelper() = delete;

    // --- Lists and selections ---

    // The texts of all values in list order; nothing for a parameter of neither family.
    static std::optional<QStringList> stringsArrayOfAllValuesOfParameter(const platform::store::Ref<ZLParameter> &parameter);
    // The same texts; empty for a parameter of neither family. An array, as its callers read it.
    static QStringList allValuesStringForParameter(const platform::store::Ref<ZLParameter> &parameter);
    static unsigned allValuesCountForParameter(const platform::store::Ref<ZLParameter> &parameter);
    // The positions of the chosen values, in list order; a chosen value no longer listed has none.
    static Positions indexesArrayOfSelectedValuesOfParameter(const platform::store::Ref<ZLParameter> &parameter);
    static Positions selectedValuesArrayForParameter(const platform::store::Ref<ZLParameter> &parameter);
    // Replaces the selection with the values at the positions and rewrites selectedValue; an
    // empty array leaves no selection and selectedValue "" for every type.
    static void fillValuesForParameter(const platform::store::Ref<ZLParameter> &parameter, const Positions &indexes);
    // allValuesStringForParameter and selectedValuesArrayForParameter together, from one reading
    // of the list: what a row recomputes each time it is drawn.
    struct ValuesAndSelection
    {
        QStringList values;
        Positions selected;
    };
    static ValuesAndSelection valuesAndSelectionForParameter(const platform::store::Ref<ZLParameter> &parameter);

    static QStringList stringsArrayOfAllValuesOfReportParameter(const platform::store::Ref<ZLReportParameter> &parameter);
    static QStringList stringsArrayOfAllValuesOfActionParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    static Positions indexesArrayOfSelectedValuesOfReportParameter(const platform::store::Ref<ZLReportParameter> &parameter);
    static Positions indexesArrayOfSelectedValuesOfActionParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    static void fillValuesForReportParameter(const platform::store::Ref<ZLReportParameter> &parameter, const Positions &indexes);
    static void fillValuesForActionParameter(const platform::store::Ref<ZLActionParameter> &parameter, const Positions &indexes);

    // One tap on an inline list row: a single-select parameter takes the new value in place of
    // the old one; removing the only value of a single select leaves none.
    static void addSelectedIndex(qint64 index, const platform::store::Ref<ZLParameter> &toParameter);
    static void removeSelectedIndex(qint64 index, const platform::store::Ref<ZLParameter> &toParameter);

    // The display text of the current selection; "" for the kinds without one.
    static QString presentationStringOfSelectedValuesForActionParameter(const platform::store::Ref<ZLActionParameter> &parameter);
    // The names of the parameters a dependent list waits for, joined by ",".
    static QString sourceParametersNamesForParameter(const platform::store::Ref<ZLParameter> &parameter);
    // "MMM-dd-yyyy HH:mm" for exactly "DateAndTime", else "MMM-dd-yyyy".
    static QString setDateParameterFormat(const QString &visualization);

    // --- Defaults and clearing ---

    // Gives a parameter without a value its initial one, and decides whether a list has
    // anything to offer (isEnabled). A parameter with a value passes through unchanged.
    static void fillDefaultValueForParameter(const platform::store::Ref<ZLParameter> &parameter, const platform::store::Ref<ZLDIRow> &andRow = {});
    static void fillDefaultValueForReportParameter(const platform::store::Ref<ZLReportParameter> &parameter,
                                                   const platform::store::Ref<ZLDIRow> &withRow = {});
    static void fillDefaultValueForActionParameter(const platform::store::Ref<ZLActionParameter> &parameter,
                                                   const platform::store::Ref<ZLDIRow> &withRow = {});
    // Empties an action parameter once its value has been sent.
    static void clearSelectedValuesForActionParameter(const platform::store::Ref<ZLActionParameter> &parameter);
};
