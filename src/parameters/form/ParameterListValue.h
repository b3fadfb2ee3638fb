#pragma once

#include <QString>

// One entry of a list the form offers: `index` is what selections refer to it by.
struct ParameterListValue
{
    qint64 index = 0;
    QString itemID;
    QString itemName;
    bool isDefault = false;

    bool operator==(const ParameterListValue &) const = default;
};

// One entry of a dependent list, before it is narrowed to the entries of one parent value. The
// two name fields keep their capital letter.
struct SourceListValue
{
    qint64 index = 0;
    QString parentItemID;
    QString ParentItemName;
    QString itemID;
    QString ItemName;
    bool isDefault = false;

    bool operator==(const SourceListValue &) const = default;
};

// How the last list request of a parameter ended.
struct ParameterListError
{
    bool hasError = false;
    QString description = QStringLiteral("");

    bool operator==(const ParameterListError &) const = default;
};
