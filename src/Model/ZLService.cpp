#include "Model/ZLService.h"

#include "Model/UIDevice.h"
#include "Model/ZLFormats.h"
#include "Model/ZLImageLoader.h"
#include "Model/ZLNumberFormatter.h"
#include "Model/ZLStringExtensions.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

QStringList ZLService::intTypes()
{
    return {QStringLiteral("system.int"),    QStringLiteral("system.int16"),  QStringLiteral("system.int32"),
            QStringLiteral("system.int64"),  QStringLiteral("system.uint16"), QStringLiteral("system.uint32"),
            QStringLiteral("system.uint64"), QStringLiteral("system.single"), QStringLiteral("system.byte")};
}

QStringList ZLService::decimalTypes()
{
    return {QStringLiteral("system.double"), QStringLiteral("system.decimal")};
}

QStringList ZLService::stringTypes()
{
    return {QStringLiteral("system.string")};
}

QStringList ZLService::dateTypes()
{
    return {QStringLiteral("system.datetime"), QStringLiteral("system.timespan")};
}

DataTypeUnit ZLService::dataTypeUnit(const QString &dataType)
{
    const QString name = dataType.toLower();
    if (intTypes().contains(name)) {
        DataTypeUnit unit {DataType::Int, 8, false};
        if (name.endsWith(QLatin1String("16"))) {
            unit.dataLength = 16;
        } else if (name.endsWith(QLatin1String("32"))) {
            unit.dataLength = 32;
        } else if (name.endsWith(QLatin1String("64"))) {
            unit.dataLength = 64;
        } else if (name.endsWith(QLatin1String("single"))) {
            unit.dataLength = 32;
        } else if (name.endsWith(QLatin1String("byte"))) {
            unit.dataLength = 2;
            unit.isUnsigned = true;
        }
        if (name.contains(QLatin1String("uint")))
            unit.isUnsigned = true;
        return unit;
    }
    if (decimalTypes().contains(name))
        return {DataType::Decimal, std::nullopt, std::nullopt};
    if (dateTypes().contains(name))
        return {DataType::Date, std::nullopt, std::nullopt};
    return {DataType::String, std::nullopt, std::nullopt};
}

QStringList ZLService::sortArray(const QStringList &array, const DataTypeUnit &dataType)
{
    QStringList sorted = array;
    switch (dataType.dataType) {
    case DataType::Int:
    case DataType::Decimal: {
        // One reader for the call; fractions stay allowed for integer kinds too.
        const ZLNumberFormatter formatter;
        std::vector<std::pair<std::optional<double>, QString>> keyed;
        keyed.reserve(size_t(array.size()));
        for (const QString &text : array)
            keyed.emplace_back(formatter.numberFromString(text), text);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            if (!b.first)
                return false;
            return !a.first || *a.first < *b.first;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            sorted[qsizetype(i)] = keyed[i].second;
        break;
    }
    case DataType::Date: {
        // Unreadable texts get the reader's earliest date, so they come first.
        std::vector<std::pair<QDateTime, QString>> keyed;
        keyed.reserve(size_t(array.size()));
        for (const QString &text : array)
            keyed.emplace_back(ZLFormats::dateFromCformatIsOnlyTime(false, text), text);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            sorted[qsizetype(i)] = keyed[i].second;
        break;
    }
    case DataType::String:
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
        break;
    }
    return sorted;
}

QString ZLService::deviceModel()
{
    static const QString model = UIDevice::modelName();
    return model;
}

QString ZLService::hrefLinkTitle(const QString &string)
{
    if (string.isNull())
        return QStringLiteral("");
    return ZLStringExtensions::hrefLinkTitle(string);
}

void ZLService::imageForModelType(const QString &modelType, const QString &imageContent, const QImage &defaultImage,
                                  const std::function<void(const QImage &)> &completion)
{
    if (!completion)
        return;
    const QString type = modelType.toLower();
    if (type == QLatin1String("url")) {
        // As the platform's URL parser would take it: strictly, and the empty text is no address.
        if (imageContent.isEmpty() || !QUrl(imageContent, QUrl::StrictMode).isValid()) {
            completion(defaultImage);
            return;
        }
        ZLImageLoader::load(imageContent, completion);
        return;
    }
    if (type == QLatin1String("dataitem")) {
        const QByteArray bytes = ZLFormats::hexStringToData(imageContent);
        const QImage image = bytes.isNull() ? QImage() : QImage::fromData(bytes);
        completion(image.isNull() ? defaultImage : image);
        return;
    }
    if (type == QLatin1String("avatar")) {
        const QString gender = imageContent.toLower();
        QString name = QStringLiteral("employee_other");
        if (gender == QLatin1String("m") || gender == QLatin1String("male"))
            name = QStringLiteral("employee_male");
        else if (gender == QLatin1String("f") || gender == QLatin1String("female"))
            name = QStringLiteral("employee_female");
        completion(ZLFormats::imageNamed(name));
        return;
    }
    if (type == QLatin1String("none")) {
        completion(QImage());
        return;
    }
    completion(defaultImage);
}
