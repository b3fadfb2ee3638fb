#pragma once

#include "Model/ZLKeyboardType.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QWidget;
class ZLDateFormatter;
class ZLNumberFormatter;

// How an image is meant to be shown relative to its stored pixels (the camera's raw values).
enum class ZLImageOrientation : int {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// One camera frame as its pixel buffer holds it: 32-bit BGRA, premultiplied alpha.
struct ZLSampleBuffer
{
    const uchar *baseAddress = nullptr;
    int width = 0;
    int height = 0;
    qsizetype bytesPerRow = 0;
};

// Reading and writing the dates, numbers and colours of the server and the appearance lists,
// glyph strings of the icon fonts, small text tests and icon images, the same way everywhere.
// Class-level only; the shared formatters are its one state.
class ZLFormats
{
public:
    ZLFormats() = delete;

    // ---- Dates and numbers ----

    // The date that stands for every text the date reader cannot read: earlier than any real
    // date. It is the earliest date that both QDateTime and the ICU calendars hold.
    static QDateTime invalidDate();
    static bool isInvalidDate(const QDateTime &date);

    // Reads "Jan-05-2017 13:45:00" (also "Jan-05-2017", or "13:45:00" with `isOnlyTime`) in the
    // device time zone. Never answers an invalid QDateTime: unreadable texts give invalidDate().
    static QDateTime dateFromCformatIsOnlyTime(bool isOnlyTime, const QString &string);

    // The shared formatters, one of each per thread, so that threads never interleave their
    // settings. Each caller sets the pattern it needs just before use; settings stay afterwards.
    // The date formatter has the locale "en" and the device time zone.
    static ZLDateFormatter &defaultDateFormatter();
    // No style, the device locale; each request allows fractions again.
    static ZLNumberFormatter &defaultNumberFormatter();
    // A second formatter of the same kind, kept for the number tests.
    static ZLNumberFormatter &testNumberFormatter();

    static bool isNumeric(const QString &string);
    static bool isDecimal(const QString &string);
    // Leaves fractions disallowed on the default number formatter until its next request.
    static bool isInt(const QString &string);

    static ZLKeyboardType keyBoardTypeForDataType(const QString &dataType);

    // "1.5 K", "2,500 M", "999": a short label for chart axes.
    static QString kButtifyNumber(double number);

    // "2.5.13" gives "2005013": the first part as it is, every further part as three digits.
    static QString getFormatedVersion(const QString &version);

    // ---- Colours ----

    // Optional "#" and 3 (RGB), 4 (ARGB), 6 (RRGGBB) or 8 (AARRGGBB) digits; white otherwise.
    static QColor colorWithHexString(const QString &hexString);
    static double colorComponentFrom(const QString &string, int start, int length);
    // The first character is skipped, the rest scanned as RRGGBB; a value that is not a text
    // gives the skin's container background colour.
    static QColor colorFromHexString(const QVariant &hexString);
    static bool isValidHexColor(const QString &hexString);
    static QList<QColor> arrayOfColorsFrom(const QColor &from, const QColor &to, int numberOfItems);

    // ---- Glyphs and texts ----

    static QString unicodeForValue(const QString &value);
    static QString unicodeStringFromHex(const QString &hex);
    static bool checkRegex(const QString &regex, const QString &string);
    static QString chengeRegexForString(const QString &string);
    static QString removeSpacesFromString(const QString &string);
    static QStringList contentsInParenthesis(const QString &string);
    static QStringList contentsInSpaces(const QString &string);
    static QString ValuesStringFromArray(const QVariantList &array);
    // A null QByteArray for a null or empty text.
    static QByteArray hexStringToData(const QString &string);
    static bool isValidUrl(const QString &string);

    // ---- Images ----

    // The text key under which imageFromSampleBuffer() records the orientation (its integer).
    static inline const QString ImageOrientationKey = QStringLiteral("ZLImageOrientation");

    // A null image when either argument is missing (null image, invalid colour).
    static QImage maskedIcon(const QImage &image, const QColor &color);
    static QImage maskedEmptyIcon(const QImage &image);
    static QImage imageWithColor(const QColor &color);
    // A snapshot of the widget at its device pixel ratio; a null image for no widget.
    static QImage imageWithView(QWidget *view, bool isOpaqe, bool is3D);
    static QImage imageFromLayer(QWidget *layer);
    // The frame's pixels as they are (not rotated), at scale 1, tagged with the orientation.
    static QImage imageFromSampleBuffer(const ZLSampleBuffer &sampleBuffer, ZLImageOrientation orientation);
    static QImage iconForType(int type, const QString &templateType);
    static QColor imageColorForCollectionType(const QString &templateType, int iconType);
    static QImage maskedIconForType(int type, const QString &templateType, bool isDisabled);
    // "priority_star_1" to "priority_star_5"; a null image for any other value.
    static QImage setImageForPriority(const QVariant &priority);
    static bool needsMask(const QString &imageName);
    // Hooks kept for callers to come: whatever the text, they answer no object (a null image,
    // no formatter).
    static QImage setUserDefinedImageWithImageName(const QString &imageName);
    static ZLNumberFormatter *numberFormaterValidateForDataType(const QString &dataType);

    // An image of the application package by name ("<name>.png", or a "@2x"/"@3x" variant);
    // a null image when there is none.
    static QImage imageNamed(const QString &name);
};
