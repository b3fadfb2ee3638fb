#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class ZLDIRow;
namespace platform::store {
template <class T>
class Ref;
}

// Class-level helpers shared across the app: images, chart palettes, and the search and grouping
// of data item rows.
class GeneralHelpers
{
public:
    // ---- Images ----

    // The image redrawn at `newSize` points into a transparent bitmap at the screen's scale, the
    // bitmap stretched to `newSize` with each side rounded up; the result has scale 1. A null
    // image for a null image or an empty size.
    static QImage resizeImage(const QImage &image, const QSizeF &newSize);
    // The image, turned upright, fitted to `boundingSize` (up or down), as JPEG of quality 90
    // written in lower-case hex digits; the empty text when no JPEG can be made.
    static QString dataStringForImage(const QImage &image, const QSizeF &boundingSize);
    // "#" and six upper-case hex digits, each drawn uniformly from the system's random source.
    static QString randomHexString();
    // `secondIng` stretched over `first`, in an image of the first one's size and scale.
    static QImage combineImages(const QImage &first, const QImage &secondIng);
    // Every visible pixel multiplied by `color`; transparency kept; the image's size and scale.
    static QImage imageWithFillColor(const QImage &image, const QColor &color);
    // The image's stored pixels turned as its orientation tag (ZLFormats::ImageOrientationKey)
    // says, tag removed; the image itself when it has none.
    static QImage uprightImage(const QImage &image);
    // The image as JPEG of the highest quality carrying the metadata of the photo-library item
    // at `assetURL` (ZLImageMetadata's library), the comment put into its Exif group and the
    // description into its TIFF group when the item's metadata has them. `completion` runs once,
    // where the library answers (the main queue), with nothing when the lookup fails (logged),
    // finds no item or the image cannot be encoded; an item without metadata gives the JPEG
    // without any.
    static void imageDataFromImage(const QImage &image, const QUrl &assetURL, const std::optional<QString> &userComment,
                                   const std::optional<QString> &imageDescription,
                                   std::function<void(std::optional<QByteArray>)> completion);

    // ---- Chart palettes ----

    static const QStringList &defaultColorsHex();
    static const QStringList &vornColorsHex();
    static const QList<QColor> &defaultColors();
    static const QList<QColor> &vornColors();
    // `numberOfElements` colours taken from `colors` in turn; an empty list takes the palette of
    // the skin's appearance.
    static QList<QColor> colorsForPieChart(const QList<QColor> &colors, int numberOfElements);

    // ---- Rows (defined with the entities, GeneralHelpers+Rows.cpp in Model/CoreData) ----

    using Rows = QList<platform::store::Ref<ZLDIRow>>;
    // Rows whose values in the columns hold every blank-separated word of `text`, ignoring case.
    static Rows searchText(const QString &text, const Rows &rows, const QStringList &columnsIDs);
    // Rows whose value in the column equals `key`, ignoring case.
    static Rows searchKey(const QString &key, const Rows &rows, const QString &inColumnsIDs);
    // Whether each word is part of some value, ignoring case.
    static bool isDestArray(const QStringList &values, const QStringList &containsSubObjectsOf);
    static bool isDestinationArray(const QStringList &values, const QString &containsSubObjectsOf);
    // Rows by the upper-cased first character of their first value in the columns, "#" for none;
    // each group ordered by that value.
    static QHash<QString, Rows> groupRows(const Rows &rows, const QStringList &byColumnsIDs);
    // The pieces of the two above, for screens that prepare each row once and search often: the
    // words of a search text, a text folded as both compare it, whether a folded word stands in
    // a folded value, and the group key of a first value.
    static QStringList searchWords(const QString &text);
    static QString foldedSearchText(const QString &text);
    static bool foldedValueContainsWord(const QString &foldedValue, const QString &foldedWord);
    static QString groupKeyForValue(const QString &value);
};

// The size scaled (up or down) to touch `box` on at least one side, keeping its aspect ratio.
QSizeF aspectFitSizeBoundedBy(const QSizeF &size, const QSizeF &box);
QSizeF sizeScaledBy(const QSizeF &size, qreal factor);
