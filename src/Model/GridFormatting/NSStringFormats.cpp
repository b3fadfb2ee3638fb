#include "Model/GridFormatting/NSStringFormats.h"

#include "Model/CoreData/ZLConditionEvaluator.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLNumberFormatter.h"

#include <optional>

namespace nsstringformats {

// The number written with the default number formatter after reading `text` with it as it
// stands and then switching it to `pattern`. What an earlier user left on that formatter (a
// pattern with a sign or suffix, another locale) may refuse a text that is a number all the
// same; `reread` then reads it, so a value never shows unformatted only because of the column
// drawn before it. Nothing when the formatter cannot write at all.
std::optional<QString> reformattedNumber(const QString &text, const QString &pattern,
                                         std::optional<double> (*reread)(const QString &))
{
    ZLNumberFormatter &formatter = ZLFormats::defaultNumberFormatter();
    std::optional<double> number = formatter.numberFromString(text);
    formatter.setPositiveFormat(pattern);
    if (!number)
        number = reread(text);
    if (!number)
        return std::nullopt;
    const QString written = formatter.stringFromNumber(*number);
    if (written.isNull())
        return std::nullopt;
    return written;
}

// A value that the number test accepted, read again by that same test.
std::optional<double> numericValue(const QString &text)
{
    return ZLFormats::testNumberFormatter().numberFromString(text);
}

// A text written locale-free with "%f".
std::optional<double> plainNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString percentage(const QString &value, const QString &pattern)
{
    // Single precision throughout, so 0.256 becomes 25.6000003815 and then "25.600000".
    const float product = float(ZLConditionEvaluator::leadingNumber(value)) * 100.0f;
    const QString text = QString::number(double(product), 'f', 6);
    const std::optional<QString> written =
        reformattedNumber(text, pattern.isEmpty() ? QStringLiteral("#,##0.#") : pattern, plainNumber);
    return written ? *written + QLatin1Char('%') : value;
}

QImage tintedKpiImage(const QString &value, const QString &prefix)
{
    if (value.isEmpty())
        return {};
    SkinColors &colors = SkinManager::defaultManager().colors();
    const double number = ZLConditionEvaluator::leadingNumber(value);
    QString name;
    QColor tint;
    if (number > 0) {
        name = QStringLiteral("green");
        tint = colors.kpiGreen();
    } else if (number < 0) {
        name = QStringLiteral("red");
        tint = colors.kpiRed();
    } else {
        name = QStringLiteral("yellow");
        tint = colors.kpiYellow();
    }
    return ZLFormats::maskedIcon(ZLFormats::imageNamed(prefix + name), tint);
}

} // namespace nsstringformats

QString NSStringFormats::formatForGridColumn(const QString &value, const ZLGridColumn *column)
{
    if (value.isNull())
        return {};
    const platform::store::Ref<ZLGridColumnFormat> format = column ? column->format() : nullptr;
    const QString pattern = format ? format->formatString() : QString();
    const QString type = format ? format->type() : QString();
    const QString dataType = column ? column->dataType() : QString();

    QString result = value;
    if (!pattern.isEmpty()) {
        const bool isDate = dataType == QLatin1String("System.DateTime");
        const bool isTime = dataType == QLatin1String("System.TimeSpan");
        if (isDate || isTime) {
            const QDateTime date = ZLFormats::dateFromCformatIsOnlyTime(isTime, value);
            ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
            formatter.setDateFormat(pattern);
            result = formatter.stringFromDate(date);
        } else if (ZLFormats::isNumeric(value)) {
            result = nsstringformats::reformattedNumber(value, pattern, nsstringformats::numericValue).value_or(value);
        }
    }

    if (ZLFormats::isNumeric(value)) {
        if (type == QLatin1String("Percentage")) {
            result = nsstringformats::percentage(value, pattern);
        } else if (type == QLatin1String("Currency")) {
            // A currency format without a sign puts nothing before the amount.
            const QString sign = format->currencySign();
            result = sign + (result.isEmpty() ? value : result);
        }
    }
    return result;
}

QString NSStringFormats::replaceTextWithArray(const QString &text, const QStringList &placeholders, const ZLDIRow *row)
{
    if (text.isNull())
        return {};
    QString result = text;
    for (const QString &placeholder : placeholders) {
        if (placeholder.size() < 2)
            continue;
        const QString columnID = placeholder.mid(1, placeholder.size() - 2);
        const platform::store::Ref<ZLDICell> cell = row ? row->DIcellForDIcolumnID(columnID) : nullptr;
        const QString value = cell ? cell->value() : QString();
        result.replace(placeholder, value.isNull() ? QStringLiteral("") : value);
    }
    return result;
}

QString NSStringFormats::getSMSForGridColumn(const ZLGridColumn *column, const ZLDIRow *row)
{
    if (!column)
        return {};
    const QString content = column->content();
    if (content.isNull())
        return {};
    const QStringList placeholders = ZLFormats::contentsInParenthesis(content);
    if (placeholders.isEmpty())
        return content;
    return replaceTextWithArray(content, placeholders, row);
}

QImage NSStringFormats::imageNamed(const QString &name)
{
    const QString lowered = name.toLower();
    const QImage image = ZLFormats::imageNamed(lowered);
    if (image.isNull() || !ZLFormats::needsMask(lowered))
        return image;
    return ZLFormats::maskedIcon(image, SkinManager::defaultManager().colors().cellSubTitleColor());
}

QImage NSStringFormats::kpiImage(const QString &value)
{
    return nsstringformats::tintedKpiImage(value, QStringLiteral("kpi_"));
}

QImage NSStringFormats::dashboardKpiImage(const QString &value)
{
    return nsstringformats::tintedKpiImage(value, QStringLiteral("dash_kpi_"));
}
