#pragma once

#include "Model/DataTypeUnit.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// Class-level services shared by the screens: server data types, the device's model name, link
// titles and row images.
class ZLService
{
public:
    ZLService() = delete;

    // ---- Server data types ----

    // Lower-case .NET type names; "system.single" counts as an integer.
    static QStringList intTypes();
    static QStringList decimalTypes();
    static QStringList stringTypes();
    static QStringList dateTypes();

    // The kind of a server type name in any letter case, not trimmed; unknown names are texts.
    static DataTypeUnit dataTypeUnit(const QString &dataType);
    // A sorted copy in ascending order for the kind: numbers after the texts that are none,
    // dates after the texts that are none, texts by code point.
    static QStringList sortArray(const QStringList &array, const DataTypeUnit &dataType);

    // ---- Device ----

    // The model name, worked out on the first read and kept for the process.
    static QString deviceModel();

    // ---- Links and images ----

    // A null text counts as the empty text.
    static QString hrefLinkTitle(const QString &string);

    // The image of a row for its model type ("URL", "DataItem", "Avatar", "None", any case):
    // downloaded, decoded from hex digits or built in. A null image stands for nothing. The
    // completion runs before the call returns, except for a download, which completes later on
    // the main queue (or never, when cancelled).
    static void imageForModelType(const QString &modelType, const QString &imageContent, const QImage &defaultImage,
                                  const std::function<void(const QImage &)> &completion);
};
