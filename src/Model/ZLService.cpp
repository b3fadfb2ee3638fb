#include "Model/ZLService.h"

#include "Model/UIDevice.h"
#include "Model/ZLFormats.h"
#include "Model/ZLImageLoader.h"
#include "Model/ZLNumberFormatter.h"
#include "Model/ZLStringExtensions.h"

#include <QDateTime>
#include <QBuffer>
#include <QImageReader>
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
        // By code point, not by UTF-16 unit: a character beyond the basic plane sorts after
        // U+E000..U+FFFF, where its surrogates alone would put it before them.
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            // Surrogates are lifted above U+E000..U+FFFF unit by unit, which orders the UTF-16
            // texts as their code points without decoding them.
            const auto codePointRank = [](char16_t unit) -> char16_t {
                if (unit >= 0xE000)
                    return char16_t(unit - 0x800);
                if (unit >= 0xD800)
                    return char16_t(unit + 0x2000);
                return unit;
            };
            return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [&](QChar x, QChar y) {
                return codePointRank(x.unicode()) < codePointRank(y.unicode());
            });
        });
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

namespace {

// Pictures inside row data are small; text that claims a huge one (a few bytes can declare
// 20,000 by 20,000 pixels) is refused before anything that size is allocated.
constexpr int kDataItemImageLimitMegabytes = 64;

QImage decodedDataItemImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kDataItemImageLimitMegabytes);
    return reader.read();
}

} // namespace

void ZLService::imageForModelType(const QString &modelType, const QString &imageContent, const QImage &defaultImage,
                                  const std::function<void(const QImage &)> &completion)
{
    if (!completion)
        return;
    const QString type = modelType.toLower();
    if (type == QLatin1String("url")) {
        // As the platform's URL parser would take it: strictly, and the empty text is no address.
        // Only web addresses are fetched: the network layer would also read file: and qrc:
        // addresses, which server data must never make the app open.
        const QUrl address(imageContent, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (imageContent.isEmpty() || !address.isValid()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            completion(defaultImage);
            return;
        }
        ZLImageLoader::load(imageContent, completion);
        return;
    }
    if (type == QLatin1String("dataitem")) {
        const QByteArray bytes = ZLFormats::hexStringToData(imageContent);
        const QImage image = bytes.isNull() ? QImage() : decodedDataItemImage(bytes);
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
