/*
 * Prepares a timed event for upload: jsonDescription reads the stored members and passes them
 * through the local helpers, which replace missing texts, non-finite numbers and numeric codes
 * with values fit for the JSON body. Two static functions serve the other end of a record's life:
 * ZLPerformanceBatch calls qualityForSize and statusSuffix while it fills a record, so their
 * results are already stored when the upload is built.
 */
#include "Model/CoreData/ZLPerformance.h"

#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace {

const QString zeroIdentifier = QStringLiteral("00000000-0000-0000-0000-000000000000");

// Missing texts and the placeholder "-" become the default.
QString textOr(const QString &text, const QString &fallback)
{
    // Empty text is kept as it is; only null and "-" are replaced.
    if (text.isNull() || text == QLatin1String("-"))
        return fallback;
    return text;
}

// The upload body is JSON, which has no infinity or not-a-number.
double finiteDouble(double value) { return std::isfinite(value) ? value : 0.0; }

// The double whose shortest text is the float's shortest text, so 0.1f travels as 0.1 and not as
// 0.10000000149011612.
double finiteFloat(float value)
{
    if (!std::isfinite(value))
        return 0.0;
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    // Starts as the plain widening, which stays in place if the text cannot be read back.
    double wide = value;
    std::from_chars(std::begin(text), written.ptr, wide);
    return wide;
}

QString eventTypeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Build UI");
    case 2: return QStringLiteral("Request");
    case 3: return QStringLiteral("Parse");
    default: return QString(QLatin1String(""));
    }
}

QString qualityName(std::optional<int> quality)
{
    // No quality and quality 0 both end in the default, so an offline event is sent with empty
    // text.
    switch (quality.value_or(0)) {
    case 1: return QStringLiteral("Bad");
    case 2: return QStringLiteral("Medium");
    case 3: return QStringLiteral("Good");
    default: return QString(QLatin1String(""));
    }
}

} // namespace

std::optional<int> ZLPerformance::storedQuality() const
{
    // Asks for the value by key, so that a quality never set can be told from a stored 0.
    const QVariant value = valueForKey(QString::fromLatin1(Keys::quality));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}

// A moment of 1700000000400 ms with an offset of "+0200" gives "/Date(1700000000000+0200)/": the
// 400 ms are rounded away.
QString ZLPerformance::uploadDateText(const QDateTime &date)
{
    // An invalid date is sent as the start of 1970, which gives "/Date(0000" before the offset.
    const QDateTime moment = date.isValid() ? date : QDateTime::fromSecsSinceEpoch(0);
    ZLDateFormatter &formatter = ZLFormats::defaultDateFormatter();
    formatter.setDateFormat(QStringLiteral("Z"));
    const QString offset = formatter.stringFromDate(moment);
    // asprintf writes without the locale, and "%.0f" rounds the way the server's readers expect.
    return QString::asprintf("/Date(%.0f000", double(moment.toMSecsSinceEpoch()) / 1000.0) + offset
        + QStringLiteral(")/");
}

std::optional<int> ZLPerformance::qualityForSize(float sizeKB, float rateKBs)
{
    // The first two rate bounds are compared in double precision, every other one in single.
    const double wideRate = rateKBs;
    // The widened rate never equals 0.2: 0.2f is slightly above it as a double, so a 5 KB event at
    // that rate gets 2.
    if (sizeKB < 10.0f) {
        if (wideRate > 0.5)
            return 3;
        if (wideRate > 0.2)
            return 2;
        if (wideRate < 0.2)
            return 1;
    }
    // A rate of exactly 5 meets none of the three tests here, and sizes below 75 skip the next
    // block too, so 50 KB at 5 gives none.
    if (sizeKB < 75.0f) {
        if (rateKBs > 15.0f)
            return 3;
        if (rateKBs > 5.0f)
            return 2;
        if (rateKBs < 5.0f)
            return 1;
    }
    if (sizeKB > 75.0f) {
        if (rateKBs > 20.0f)
            return 3;
        if (rateKBs > 10.0f)
            return 2;
        if (rateKBs < 10.0f)
            return 1;
    }
    // Also reached by a rate that is not a number, as from 0 KB in zero seconds, because every
    // comparison with it is false.
    return std::nullopt;
}

QString ZLPerformance::statusSuffix(qint64 status)
{
    switch (status) {
    case 51059:
    case 51084:
        return QStringLiteral(" -> (MetaData & Data)");
    case 51060:
    case 51085:
        return QStringLiteral(" -> (MetaData)");
    case 51061:
    case 51067:
    case 51068:
    case 51075:
    case 51086:
        return QStringLiteral(" -> (No Updates)");
    case 51062:
    case 51069:
    case 51087:
        return QStringLiteral(" -> (Data)");
    case 51077:
        return QStringLiteral(" -> (Parameters)");
    case 51078:
        return QStringLiteral(" -> (Parameters + Data)");
    // Null text appended to the event name leaves the name as it was.
    default:
        return {};
    }
}

QVariantMap ZLPerformance::jsonDescription() const
{
    const QString empty(QLatin1String(""));
    QVariantMap record;
    record.insert(QStringLiteral("ExecutionID"), textOr(executionID(), zeroIdentifier));
    // A "-" session identifier is sent as it is; only a missing one gets the zero identifier.
    record.insert(QStringLiteral("SessionID"), requestID().isNull() ? zeroIdentifier : requestID());
    record.insert(QStringLiteral("ElementID"), textOr(elementID(), zeroIdentifier));
    record.insert(QStringLiteral("ElementName"), textOr(elementName(), empty));
    record.insert(QStringLiteral("EventDate"), uploadDateText(eventStartDate()));
    record.insert(QStringLiteral("EventName"), textOr(eventName(), empty));
    record.insert(QStringLiteral("EventType"), eventTypeName(eventType()));
    record.insert(QStringLiteral("EventCategory"), textOr(eventCategory(), empty));
    record.insert(QStringLiteral("ServerMethodName"), textOr(methodName(), empty));
    record.insert(QStringLiteral("Duration"), finiteDouble(eventTime()));
    // Counts travel as text because one record may hold a count for each tab of a report, or words
    // such as "12 Parameters".
    record.insert(QStringLiteral("Rows"), textOr(lines(), empty));
    record.insert(QStringLiteral("Columns"), textOr(columns(), empty));
    record.insert(QStringLiteral("Cells"), textOr(cells(), empty));
    record.insert(QStringLiteral("ResponseRequestSize"), finiteFloat(elementSize()));
    record.insert(QStringLiteral("TransferRate"), finiteFloat(transferRate()));
    record.insert(QStringLiteral("IsOnline"), isOnline());
    record.insert(QStringLiteral("Quality"), qualityName(storedQuality()));
    record.insert(QStringLiteral("Network"), textOr(network(), empty));
    return record;
}
