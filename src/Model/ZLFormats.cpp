/*
 * Converts texts and variants into dates, numbers, colours, glyphs and images, and numbers back
 * into short labels. The helpers in zlformats do the scanning, saturating and recolouring that the
 * ZLFormats methods build on. Formatters exist once per thread and keep their settings between
 * calls, so a caller sets what it depends on before each use. Input that can't be read mostly
 * yields a fixed substitute: the sentinel date, white, an empty text or a null image. Recoloured
 * and decoded pictures are kept in tables shared by all threads, each behind its own mutex.
 */
#include "Model/ZLFormats.h"

#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats_p.h"
#include "Model/ZLNumberFormatter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include <locale.h>

namespace zlformats {

// ICU's calendars start here; QDateTime reaches further back, but a date the formatters
// cannot write would not behave "like any other date".
constexpr qint64 kEarliestCalendarMillis = -184303902528000000LL;

// Created on first use and kept for the life of the process. Parsing with it reads English month
// names such as "Jan" whatever locale the process runs in.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The character must already have passed isHexDigit; anything else gives a meaningless number.
// hexDigitValue is the variant that checks, with -1 for other characters.
int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    return c.unicode() - 'A' + 10;
}

int hexDigitValue(QChar c)
{
    return isHexDigit(c) ? hexValue(c) : -1;
}

// An integer from the start of the text: leading white space and a sign are accepted,
// reading stops at the first non-digit, the result saturates at the 32-bit limits.
int leadingInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    qint64 value = 0;
    // The cap is one above INT_MAX so that "-2147483648" keeps its exact value after the sign is
    // applied, while "2147483648" is clamped to 2147483647. Capping at each digit also keeps the
    // product within 64 bits for a text of any length.
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = std::min<qint64>(value * 10 + (text.at(i).unicode() - '0'), qint64(INT_MAX) + 1);
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

int truncatedInt(double value)
{
    // Converting NaN or an out-of-range double to int is undefined in C++, so these cases are
    // settled before the cast. The cast itself drops the fraction: -1.9 gives -1.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int intValue(const QVariant &value)
{
    // Texts go through leadingInt, so "3.7" gives 3 and "abc" gives 0. Types not listed, an
    // invalid variant among them, give 0.
    switch (value.typeId()) {
    case QMetaType::QString:
        return leadingInt(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        // The detour through double is harmless for 64-bit integers: the values it rounds are far
        // beyond the int range and saturate anyway.
        return truncatedInt(value.toDouble());
    default:
        return 0;
    }
}

const QColor &white()
{
    static const QColor color = QColor::fromRgbF(1, 1, 1, 1);
    return color;
}

// One formatter per thread, configured on that thread's first call. Callers get a mutable
// reference, so any setting changed through it would show in every later label of the thread.
ZLNumberFormatter &shortLabelFormatter()
{
    thread_local ZLNumberFormatter formatter;
    thread_local bool configured = false;
    if (!configured) {
        formatter.setUsesGroupingSeparator(true);
        formatter.setGroupingSeparator(QStringLiteral(","));
        formatter.setGroupingSize(3);
        formatter.setMaximumFractionDigits(1);
        formatter.setRoundingMode(ZLNumberFormatter::RoundingMode::HalfEven);
        configured = true;
    }
    return formatter;
}


quint32 scanHexInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // The prefix is passed over only when a hex digit follows it. A bare "0x" therefore reads as
    // its leading digit 0.
    if (i + 2 < text.size() && text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0
        && isHexDigit(text.at(i + 2)))
        i += 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size() && isHexDigit(text.at(i)); ++i) {
        value = value * 16 + quint64(hexValue(text.at(i)));
        // Once over 32 bits the value stays at the maximum, so "1FFFFFFFF" gives 0xFFFFFFFF.
        // Pinning it also keeps the next multiplication within 64 bits.
        if (value > std::numeric_limits<quint32>::max())
            overflow = true, value = std::numeric_limits<quint32>::max();
    }
    return overflow ? std::numeric_limits<quint32>::max() : quint32(value);
}

// Draws the picture first and then lays the colour over it, with the mode deciding how the two
// combine. SourceIn leaves only the colour, shaped by the picture's alpha; SourceAtop blends it
// onto the picture. A null image or an invalid colour gives a null image.
QImage recoloured(const QImage &image, const QColor &color, QPainter::CompositionMode mode)
{
    if (image.isNull() || !color.isValid())
        return {};
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The painter works in logical units once the pixel ratio is set: a 40-pixel picture at ratio
    // 2 is drawn and filled as 20 units. Using the pixel size here would enlarge it past the
    // edges.
    const QRectF bounds(QPointF(0, 0), image.deviceIndependentSize());
    painter.drawImage(bounds, image);
    painter.setCompositionMode(mode);
    painter.fillRect(bounds, color);
    painter.end();
    return result;
}

} // namespace zlformats

// ---- Dates and numbers ----

QDateTime ZLFormats::invalidDate()
{
    // This sentinel is a valid QDateTime, so isValid() does not reveal it; callers have to ask
    // isInvalidDate.
    static const QDateTime date = QDateTime::fromMSecsSinceEpoch(zlformats::kEarliestCalendarMillis, QTimeZone::utc());
    return date;
}

bool ZLFormats::isInvalidDate(const QDateTime &date)
{
    // Compares the instant, so the sentinel is still recognised after conversion to another time
    // zone. A QDateTime that is itself invalid is not the sentinel and gives false.
    return date.isValid() && date.toMSecsSinceEpoch() == zlformats::kEarliestCalendarMillis;
}

// Reads texts such as "Mar-05-2024 10:30:00" as local time. With isOnlyTime the text is just the
// time, and "08:30:00" becomes that time on 1 January 1970. Empty or unreadable text gives the
// sentinel from invalidDate, not an invalid QDateTime.
QDateTime ZLFormats::dateFromCformatIsOnlyTime(bool isOnlyTime, const QString &string)
{
    QString text = isOnlyTime ? QStringLiteral("Jan-01-1970 ") + string : string;
    QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return invalidDate();
    // Eleven bytes is the length of "Mar-05-2024". Both text and bytes are extended because
    // strptime_l reads the bytes and the fallback further down reads the text.
    if (!isOnlyTime && bytes.size() == 11) {
        // A day without a time stands for its midnight.
        text += QStringLiteral(" 00:00:00");
        bytes += " 00:00:00";
    }

    char buffer[25] = {};
    // At most 24 of the 25 zeroed bytes are filled, so the buffer always ends in a zero. The full
    // pattern needs 20 bytes; whatever follows the seconds is ignored by strptime_l.
    std::memcpy(buffer, bytes.constData(), std::min<size_t>(size_t(bytes.size()), 24));
    std::tm fields {};
    // Let the system decide whether daylight saving applies on that day.
    fields.tm_isdst = -1;
    if (!strptime_l(buffer, "%b-%d-%Y %T", &fields, zlformats::cLocale()))
        return invalidDate();

    // mktime interprets the fields in the device's time zone.
    const std::time_t seconds = std::mktime(&fields);
    if (seconds != std::time_t(-1))
        return QDateTime::fromSecsSinceEpoch(qint64(seconds));

    // -1 is also one second before 1970 in UTC; the formatter tells it from a failure.
    ZLDateFormatter &formatter = defaultDateFormatter();
    // The pattern stays on this thread's shared formatter afterwards, so other users of it can't
    // count on a pattern they set earlier.
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    const QDateTime date = formatter.dateFromString(text);
    return date.isValid() ? date : invalidDate();
}

// Each thread has its own instance, which makes it usable without a lock as long as the reference
// is not handed to another thread.
ZLDateFormatter &ZLFormats::defaultDateFormatter()
{
    thread_local ZLDateFormatter formatter;
    return formatter;
}

ZLNumberFormatter &ZLFormats::defaultNumberFormatter()
{
    thread_local ZLNumberFormatter formatter;
    // Set at each request, because isInt switches fractions off on this same instance.
    formatter.setAllowsFloats(true);
    return formatter;
}

ZLNumberFormatter &ZLFormats::testNumberFormatter()
{
    // Separate from the default formatter, so a pattern or locale that a screen sets there does
    // not change what isNumeric accepts.
    thread_local ZLNumberFormatter formatter;
    formatter.setAllowsFloats(true);
    return formatter;
}

bool ZLFormats::isNumeric(const QString &string)
{
    return testNumberFormatter().numberFromString(string).has_value();
}

bool ZLFormats::isDecimal(const QString &string)
{
    return isNumeric(string);
}

bool ZLFormats::isInt(const QString &string)
{
    // The shared formatter is left as every caller knows it: fractions off until its next
    // request. Its pattern and locale are whatever the last screen set ("#,##0.00%" would refuse
    // "12"), so the reading itself uses a formatter that nobody else configures.
    defaultNumberFormatter().setAllowsFloats(false);
    thread_local ZLNumberFormatter integers;
    integers.setAllowsFloats(false);
    return integers.numberFromString(string).has_value();
}

ZLKeyboardType ZLFormats::keyBoardTypeForDataType(const QString &dataType)
{
    // Type names must match exactly, including case; an unlisted name gets the default keyboard.
    static const QStringList numberPad = {
        QStringLiteral("System.Int64"),  QStringLiteral("System.Int32"),  QStringLiteral("System.Int16"),
        QStringLiteral("System.Int"),    QStringLiteral("System.UInt32"), QStringLiteral("System.UInt16"),
        QStringLiteral("System.UInt64"), QStringLiteral("System.Byte"),
        QStringLiteral("System.DateTime"), QStringLiteral("System.TimeSpan"),
    };
    // "System.Single" is a floating-point type: a value such as 1.5 must be accepted.
    static const QStringList decimalPad = {QStringLiteral("System.Double"), QStringLiteral("System.Decimal"),
                                           QStringLiteral("System.Single")};
    if (dataType.isEmpty())
        return ZLKeyboardType::Default;
    if (numberPad.contains(dataType, Qt::CaseSensitive))
        return ZLKeyboardType::NumberPad;
    if (decimalPad.contains(dataType, Qt::CaseSensitive))
        return ZLKeyboardType::DecimalPad;
    return ZLKeyboardType::Default;
}

QString ZLFormats::kButtifyNumber(double number)
{
    // Only positive infinity exceeds the largest double. NaN fails every comparison in this method
    // and ends as "0" through truncatedInt.
    if (number > std::numeric_limits<double>::max())
        return QStringLiteral("");
    // The quotient is taken in single precision, so 1050 gives 1.0499999523 and reads "1 K".
    if (number >= 1000 && number < 1000000) {
        const float thousands = float(number) / 1000.0f;
        return QStringLiteral("%1 K").arg(zlformats::shortLabelFormatter().stringFromNumber(double(thousands)));
    }
    // 2500000 gives 2.5 and reads "2.5 M". There is no larger unit, so the grouping separator
    // takes over: 1500000000 reads "1,500 M".
    if (number >= 1000000) {
        const float millions = float(number) / 1000000.0f;
        return QStringLiteral("%1 M").arg(zlformats::shortLabelFormatter().stringFromNumber(double(millions)));
    }
    // Numbers below 1000 lose their fraction, so 999.9 reads "999". Negative numbers also end here
    // and are never shortened: -5000 reads "-5000".
    return QString::number(zlformats::truncatedInt(number));
}

QString ZLFormats::getFormatedVersion(const QString &version)
{
    // The result travels to the server, so its digits never follow the device locale.
    thread_local ZLNumberFormatter formatter;
    thread_local bool configured = false;
    if (!configured) {
        formatter.setLocale(QStringLiteral("en_US_POSIX"));
        configured = true;
    }
    const QStringList parts = version.split(QLatin1Char('.'));
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Later parts are padded to three digits so that they keep their place when joined:
        // "2.10.3" becomes "2010003". The first part gets no padding.
        formatter.setPositiveFormat(i == 0 ? QStringLiteral("###") : QStringLiteral("000"));
        result += formatter.stringFromNumber(zlformats::leadingInt(parts.at(i)));
    }
    return result;
}

// ---- Colours ----

QColor ZLFormats::colorWithHexString(const QString &hexString)
{
    if (hexString.isNull()) {
        ZLOG_WARNING(QStringLiteral("ZLFormats::colorWithHexString - NULL Hex Color"));
        return zlformats::white();
    }
    const QString digits = QString(hexString).remove(QLatin1Char('#')).toUpper();
    double alpha = 1, red = 0, green = 0, blue = 0;
    // With four or eight digits alpha comes first, so "80FF0000" is full red at alpha 128/255.
    // Other lengths, including that of an empty text, give white.
    switch (digits.size()) {
    case 3:
        red = colorComponentFrom(digits, 0, 1);
        green = colorComponentFrom(digits, 1, 1);
        blue = colorComponentFrom(digits, 2, 1);
        break;
    case 4:
        alpha = colorComponentFrom(digits, 0, 1);
        red = colorComponentFrom(digits, 1, 1);
        green = colorComponentFrom(digits, 2, 1);
        blue = colorComponentFrom(digits, 3, 1);
        break;
    case 6:
        red = colorComponentFrom(digits, 0, 2);
        green = colorComponentFrom(digits, 2, 2);
        blue = colorComponentFrom(digits, 4, 2);
        break;
    case 8:
        alpha = colorComponentFrom(digits, 0, 2);
        red = colorComponentFrom(digits, 2, 2);
        green = colorComponentFrom(digits, 4, 2);
        blue = colorComponentFrom(digits, 6, 2);
        break;
    default:
        ZLOG_WARNING(QStringLiteral("ZLFormats::colorWithHexString - Invalid Hex Color"));
        return zlformats::white();
    }
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

double ZLFormats::colorComponentFrom(const QString &string, int start, int length)
{
    const QString substring = string.mid(start, length);
    // A single digit is doubled so that "F" reaches the full 255; "8" becomes 0x88 = 136, or about
    // 0.533.
    const QString full = length == 2 ? substring : substring + substring;
    // A component that holds no hex digit has no value of its own; it counts as 0.
    return std::min<double>(zlformats::scanHexInt(full), 255.0) / 255.0;
}

bool ZLFormats::isValidHexColor(const QString &hexString)
{
    if (hexString.isNull())
        return false;
    const qsizetype length = QString(hexString).remove(QLatin1Char('#')).size();
    // These lengths mirror the cases in colorWithHexString and have to change together with them.
    return length == 3 || length == 4 || length == 6 || length == 8;
}

QList<QColor> ZLFormats::arrayOfColorsFrom(const QColor &from, const QColor &to, int numberOfItems)
{
    QList<QColor> colors;
    if (numberOfItems <= 0)
        return colors;
    const QColor start = from.toRgb();
    const QColor end = to.toRgb();
    // Dividing by the number of items means the last colour stops one step short of the end
    // colour. White to black in 4 items gives 1, 0.75, 0.5 and 0.25. The results are opaque
    // whatever alpha the ends have.
    const double redStep = (start.redF() - end.redF()) / numberOfItems;
    const double greenStep = (start.greenF() - end.greenF()) / numberOfItems;
    const double blueStep = (start.blueF() - end.blueF()) / numberOfItems;
    colors.reserve(numberOfItems);
    for (int i = 0; i < numberOfItems; ++i)
        colors.append(QColor::fromRgbF(float(start.redF() - i * redStep), float(start.greenF() - i * greenStep),
                                       float(start.blueF() - i * blueStep), 1.0f));
    return colors;
}

// ---- Glyphs and texts ----

QString ZLFormats::unicodeForValue(const QString &value)
{
    if (value.isNull())
        return QStringLiteral("");
    const QByteArray bytes = value.toUtf8();
    const long code = std::strtol(bytes.constData(), nullptr, 16);
    // "e900" gives the single character U+E900. Only the low 16 bits are kept, so "1F600" gives
    // U+F600, and a text without hex digits gives a one-character string holding U+0000, not an
    // empty one.
    return QString(QChar(char16_t(quint64(code) & 0xFFFF)));
}

QString ZLFormats::unicodeStringFromHex(const QString &hex)
{
    if (hex.isNull())
        return QStringLiteral("");
    // Unlike strtol in unicodeForValue, scanHexInt accepts no sign: "-1" gives U+0000 here and
    // U+FFFF there.
    return QString(QChar(char16_t(zlformats::scanHexInt(hex) & 0xFFFF)));
}

bool ZLFormats::checkRegex(const QString &regex, const QString &string)
{
    if (regex.isNull() || string.isNull())
        return false;
    // Anchoring requires the whole text to match, so "[0-9]{3}" accepts "123" but refuses "1234".
    const QRegularExpression expression(QRegularExpression::anchoredPattern(regex));
    if (!expression.isValid()) {
        ZLOG_WARNING(QStringLiteral("Invalid regular expression: %1").arg(expression.errorString()));
        return false;
    }
    return expression.match(string).hasMatch();
}

QString ZLFormats::chengeRegexForString(const QString &string)
{
    if (string.isNull())
        return {};
    QString digits;
    digits.reserve(string.size());
    for (QChar c : string) {
        // Compared against the ASCII range because QChar::isDigit would also let digits of other
        // scripts through.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

QString ZLFormats::removeSpacesFromString(const QString &string)
{
    if (string.isNull())
        return {};
    return QString(string).remove(QLatin1Char(' '));
}

QStringList ZLFormats::contentsInParenthesis(const QString &string)
{
    QStringList pieces;
    QString rest = string;
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (open < 0 || close < 0 || open > close)
            break;
        // The brackets stay in the piece: "a[b]c[d]" gives "[b]" and "[d]". Pairs are not nested,
        // so "[a[b]]" gives "[a[b]" and the leftover "]" ends the loop.
        pieces.append(rest.mid(open, close - open + 1));
        rest = rest.mid(close + 1);
    }
    return pieces;
}

QStringList ZLFormats::contentsInSpaces(const QString &string)
{
    if (string.isNull())
        return {};
    // Two spaces in a row leave an empty piece between them, and an empty text gives one empty
    // piece.
    return string.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

QString ZLFormats::ValuesStringFromArray(const QVariantList &array)
{
    QStringList texts;
    texts.reserve(array.size());
    // QVariant would write a bool as "true" or "false"; here it becomes 1 or 0.
    for (const QVariant &value : array)
        texts.append(value.typeId() == QMetaType::Bool ? QString::number(value.toBool() ? 1 : 0) : value.toString());
    return texts.join(QLatin1Char(','));
}

QByteArray ZLFormats::hexStringToData(const QString &string)
{
    if (string.isEmpty())
        return {};
    const QString text = string.toLower();
    QByteArray data("");
    qsizetype i = 0;
    // Stopping before the last character guarantees that the second read below has one to take.
    // "<0a 1b>" gives the bytes 0A and 1B, while the final digit of "abc" is left out.
    while (i < text.size() - 1) {
        const QChar c = text.at(i++);
        if (!zlformats::isHexDigit(c))
            continue;
        const QChar next = text.at(i++);
        const int high = zlformats::hexValue(c);
        // A digit followed by something else stands for a whole byte, and that other character is
        // used up with it: "a bc" gives 0A and BC.
        const int value = zlformats::isHexDigit(next) ? high * 16 + zlformats::hexValue(next) : high;
        data.append(char(value));
    }
    return data;
}

bool ZLFormats::isValidUrl(const QString &string)
{
    if (string.isEmpty())
        return false;
    const QUrl url(string, QUrl::StrictMode);
    // A scheme and a host are both required: "example.com" parses as a relative path and is
    // refused, as is "mailto:name" for want of a host.
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

// ---- Images ----

QImage ZLFormats::maskedIcon(const QImage &image, const QColor &color)
{
    // Screens recolour the same icon in the same colour again and again (the login screen at
    // each appearance, a field's icon at each change of focus): the last few results are kept.
    // An image's cache key names its pixels as they are now (any change to them gives another
    // key); its scale and colour space may change under the same key, so they are compared too.
    // A kept result is then the very picture the masking would draw again.
    struct Kept
    {
        qint64 key;
        qreal ratio;
        QColorSpace colorSpace;
        QColor color;
        QImage masked;
    };
    static constexpr size_t keptAtMost = 16;
    static QMutex mutex;
    static std::vector<Kept> kept;
    if (image.isNull())
        return zlformats::recoloured(image, color, QPainter::CompositionMode_SourceIn);
    const qint64 key = image.cacheKey();
    {
        // The lock covers only the lookup, so drawing never holds up other threads. Two threads
        // missing at once may both draw and store the same picture, which costs a slot but changes
        // no result.
        QMutexLocker lock(&mutex);
        for (const Kept &k : kept)
            if (k.key == key && k.ratio == image.devicePixelRatio() && k.color == color && k.colorSpace == image.colorSpace())
                return k.masked;
    }
    QImage masked = zlformats::recoloured(image, color, QPainter::CompositionMode_SourceIn);
    QMutexLocker lock(&mutex);
    // The entry stored first goes first; a hit does not move an entry back in the queue.
    if (kept.size() >= keptAtMost)
        kept.erase(kept.begin());
    kept.push_back({key, image.devicePixelRatio(), image.colorSpace(), color, masked});
    return masked;
}

QImage ZLFormats::imageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    // An invalid colour gives a transparent pixel.
    image.fill(color.isValid() ? color : QColor(Qt::transparent));
    return image;
}

// Renders a widget with its children at the screen's pixel density. As it works on a QWidget, it
// belongs on the GUI thread. A missing view or one without an area gives a null image.
QImage ZLFormats::imageWithView(QWidget *view, bool isOpaqe, bool is3D)
{
    if (!view || view->width() <= 0 || view->height() <= 0)
        return {};
    if (is3D) {
        // Pending layout first, so the snapshot shows the hierarchy as it is about to be drawn.
        view->ensurePolished();
        QCoreApplication::sendPostedEvents(view, QEvent::LayoutRequest);
    }
    const qreal ratio = view->devicePixelRatioF();
    // The widget's size is in logical units: 100 by 50 at ratio 2 needs 200 by 100 pixels. Setting
    // the ratio on the image then lets render() fill all of them.
    QImage image((QSizeF(view->size()) * ratio).toSize(),
                 isOpaqe ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // QImage starts with uninitialised pixels, so areas that the widget does not paint would
    // otherwise show garbage.
    image.fill(isOpaqe ? QColor(Qt::black) : QColor(Qt::transparent));
    // Only a widget that paints its own ground has one in the snapshot.
    QWidget::RenderFlags flags = QWidget::DrawChildren;
    if (view->autoFillBackground())
        flags |= QWidget::DrawWindowBackground;
    view->render(&image, QPoint(), QRegion(), flags);
    return image;
}

QImage ZLFormats::imageFromLayer(QWidget *layer)
{
    return imageWithView(layer, false, false);
}

QImage ZLFormats::imageFromSampleBuffer(const ZLSampleBuffer &sampleBuffer, ZLImageOrientation orientation)
{
    // A row must hold four bytes per pixel. Widening before the multiplication keeps a very large
    // width from overflowing int.
    if (!sampleBuffer.baseAddress || sampleBuffer.width <= 0 || sampleBuffer.height <= 0
        || sampleBuffer.bytesPerRow < qsizetype(sampleBuffer.width) * 4)
        return {};
    // BGRA bytes with premultiplied alpha are one 0xAARRGGBB word per pixel on little-endian hosts.
    const QImage wrapped(sampleBuffer.baseAddress, sampleBuffer.width, sampleBuffer.height,
                         sampleBuffer.bytesPerRow, QImage::Format_ARGB32_Premultiplied);
    // The wrapper only points at the caller's bytes; the deep copy lets the result outlive the
    // sample buffer.
    QImage image = wrapped.copy();
    image.setDevicePixelRatio(1.0);
    // The pixels are not rotated. The orientation travels as text on the image, and whoever draws
    // it has to apply it.
    image.setText(ImageOrientationKey, QString::number(int(orientation)));
    return image;
}

QImage ZLFormats::iconForType(int type, const QString &templateType)
{
    Q_UNUSED(type)
    Q_UNUSED(templateType)
    return imageNamed(QStringLiteral("action_icon"));
}

QImage ZLFormats::setImageForPriority(const QVariant &priority)
{
    const int value = zlformats::intValue(priority);
    // Only 1 to 5 have a picture. The number 3 and the text "3" give the same one, and a missing
    // priority counts as 0 and gives a null image.
    if (value < 1 || value > 5)
        return {};
    return imageNamed(QStringLiteral("priority_star_%1").arg(value));
}

// Flags and names containing "category" are reported as not to be masked; every other name gets
// true. Flag names must match exactly, whereas "category" may stand anywhere in the name.
bool ZLFormats::needsMask(const QString &imageName)
{
    static const QStringList flags = {
        QStringLiteral("icon_canada"), QStringLiteral("icon_china"),  QStringLiteral("icon_france"),
        QStringLiteral("icon_germany"), QStringLiteral("icon_israel"), QStringLiteral("icon_italy"),
        QStringLiteral("icon_japan"),  QStringLiteral("icon_russia"), QStringLiteral("icon_spain"),
        QStringLiteral("icon_swizerland"), QStringLiteral("icon_uk"), QStringLiteral("icon_usa"),
    };
    if (flags.contains(imageName))
        return false;
    return !imageName.contains(QStringLiteral("category"));
}

QImage ZLFormats::setUserDefinedImageWithImageName(const QString &)
{
    return {};
}

ZLNumberFormatter *ZLFormats::numberFormaterValidateForDataType(const QString &)
{
    return nullptr;
}

namespace {

// The package's pictures are decoded once while their file stays the same: rows that draw the
// same icon or stock picture again and again share one image. Any thread.
QImage decodedPackageImage(const QString &path, qreal ratio)
{
    // The file's time and size at decoding, with the resulting picture. Both must still match for
    // the picture to be reused.
    struct Entry
    {
        QDateTime modified;
        qint64 size = 0;
        QImage image;
    };
    static QMutex mutex;
    static QHash<QString, Entry> decoded;
    constexpr qsizetype kMostEntries = 256;
    const QFileInfo file(path);
    // Taken before decoding: if the file is replaced in between, the entry carries the old stamp
    // and the next call decodes again.
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    {
        QMutexLocker lock(&mutex);
        const auto found = decoded.constFind(path);
        if (found != decoded.constEnd() && found->modified == modified && found->size == size)
            return found->image;
    }
    // The package's pictures are PNG files. Read as PNG, they need none of Qt's image format
    // plugins, which finding the format from the content loads and asks one by one; a file that
    // is no PNG after all is read that way, as before.
    QImage image;
    {
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        if (!reader.read(&image))
            image = QImage(path);
    }
    // A failed decoding is not stored, so the next request tries the file again.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    QMutexLocker lock(&mutex);
    // A full table is emptied as a whole. Images already handed out stay valid, since QImage
    // shares its pixels by reference count.
    if (decoded.size() >= kMostEntries)
        decoded.clear();
    decoded.insert(path, Entry{modified, size, image});
    return image;
}

} // namespace

QImage ZLFormats::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    const platform::Bundle &bundle = platform::Bundle::main();
    struct Variant
    {
        const char *suffix;
        qreal ratio;
    };
    // The plain name is tried first, and a denser picture is used only when no earlier one was
    // found and could be decoded. The ratio makes a 40-pixel "@2x" picture count as 20 units.
    for (const Variant &variant : {Variant {"", 1.0}, Variant {"@2x", 2.0}, Variant {"@3x", 3.0}}) {
        const QString path = bundle.pathForResource(name + QLatin1String(variant.suffix), QStringLiteral("png"));
        if (path.isEmpty())
            continue;
        const QImage image = decodedPackageImage(path, variant.ratio);
        if (image.isNull())
            continue;
        return image;
    }
    return {};
}
