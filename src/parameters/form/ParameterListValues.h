#pragma once

#include "parameters/form/ParameterListValue.h"

#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

class ZLParameter;

// The choices of the form's list parameters as plain records: from the stored parameters (the
// rows of a simple list's data item, a list's allowed members, a dynamic collection's two-level
// rows) and from a list-data reply read as it came. What the form adds to the store's
// parameter class and store gateway, kept beside the form.
class ParameterListValues
{
public:
    ParameterListValues() = delete;

    using Completion = std::function<void(const std::optional<QList<ParameterListValue>> &values)>;

    // A simple list's rows by rowID, else a list's members by memberID as text; the empty list
    // for every other kind. Index: the position. On the thread of the parameter's context.
    static QList<ParameterListValue> listValues(const ZLParameter &parameter);
    // A dynamic collection's rows by rowID (parent, item); the empty list for other kinds.
    static QList<SourceListValue> sourcelistValues(const ZLParameter &parameter);

    // The "Rows" of a list-data reply: "ID" (an integer number, else the position) as the
    // index, "C1" (a text, not empty, else the row is left out), "C2" (a text, else "C1"),
    // "C3" (a text holding an integer other than 0: a default). Nothing when "Rows" is missing
    // or is not an array of objects. `comp` runs once, before the call returns; any thread.
    static void parseListValuesFromDataItem(const QJsonObject &dataItem, const Completion &comp);
};
