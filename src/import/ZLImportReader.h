#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Type-tested reads of reply values. A missing key, a JSON null or a value of another type
// counts as absent and gives the default; texts are taken as sent.
class ZLImportReader
{
public:
    static QString text(const QJsonObject &object, QLatin1StringView key, const QString &fallback = QStringLiteral(""));
    static bool isText(const QJsonObject &object, QLatin1StringView key);
    // A number is a JSON boolean, whole number or decimal; its integer part, bounded to 64 bits.
    static std::optional<qint64> number(const QJsonValue &value);
    static qint64 integer(const QJsonObject &object, QLatin1StringView key, qint64 fallback = 0);
    // The integer part bounded to the 32-bit range, for the stored 32-bit whole numbers.
    static int integer32(const QJsonObject &object, QLatin1StringView key, int fallback = 0);
    // A number's truth value; false when absent.
    static bool flag(const QJsonObject &object, QLatin1StringView key);
    // A flag that may also come as text: true when it starts with "Y", "y", "T", "t" or a digit
    // from 1 to 9.
    static bool flagOrText(const QJsonObject &object, QLatin1StringView key);
    static std::optional<QJsonArray> array(const QJsonObject &object, QLatin1StringView key);
    static std::optional<QJsonObject> object(const QJsonObject &object, QLatin1StringView key);
    // A date text of the form "MMM-dd-yyyy HH:mm:ss" (English month names, device time zone);
    // none when it is absent or does not read.
    static std::optional<QDateTime> date(const QJsonObject &object, QLatin1StringView key);
    // A hex colour text through the shared colour reading (white for a text it cannot read);
    // none when the key holds no text.
    static std::optional<QColor> color(const QJsonObject &object, QLatin1StringView key);
};
