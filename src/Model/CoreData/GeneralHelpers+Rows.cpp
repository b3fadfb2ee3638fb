/*
 * Filters and groups rows by the text of their cells. Searches fold both sides to lower case in
 * composed form first; the word search then accepts a match only between whole user-perceived
 * characters, while the key search compares entire values. Grouping picks one value per row, files
 * the row under that value's first character and sorts inside each group. Null rows and cells are
 * skipped while scanning, and the input order is kept wherever sorting does not decide. The last
 * few methods expose the same splitting, folding and matching steps, so callers that use them get
 * the same results.
 */
#include "Model/GeneralHelpers.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIRow.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <utility>

using platform::store::Ref;

namespace {

// Lower case by the full Unicode mapping, composed, so that canonically equivalent texts
// compare equal.
QString foldedRowText(const QString &text)
{
    // Composing comes last because lower-casing can itself leave text uncomposed. "E" followed by
    // U+0301 and the single "É" both end as "é".
    return text.toLower().normalized(QString::NormalizationForm_C);
}

// Whether `word` (folded) stands in `value` (folded) from one user-perceived character's start to
// another's end: "e" is not part of "é", even where no composed form exists.
bool containsOnCharacterBoundaries(const QString &value, const QString &word)
{
    // An empty word stands in every value, even an empty one.
    if (word.isEmpty())
        return true;
    // In plain ASCII every position but the one inside CR LF is a character boundary.
    const bool plain = std::all_of(value.cbegin(), value.cend(),
                                   [](QChar c) { return c.unicode() < 0x80 && c != QLatin1Char('\r'); });
    if (plain)
        return value.contains(word);
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, value);
    // Advancing by one rather than by the word's length also tries overlapping occurrences after a
    // rejected one. With "x" plus U+0302 as value and "x" as word, the match starts on a boundary
    // but ends before the combining mark, so it is refused.
    for (qsizetype at = value.indexOf(word); at >= 0; at = value.indexOf(word, at + 1)) {
        boundaries.setPosition(at);
        if (!boundaries.isAtBoundary())
            continue;
        boundaries.setPosition(at + word.size());
        if (boundaries.isAtBoundary())
            return true;
    }
    return false;
}

QStringList wordsOfSearchText(const QString &text)
{
    // Only the space character separates words; a tab stays inside its word. Text made of spaces
    // alone gives an empty list.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString firstCharacter(const QString &value)
{
    // An ASCII character followed by another (CR LF aside) is a character of its own.
    if (value.size() == 1
        || (value.size() > 1 && value[0].unicode() < 0x80 && value[1].unicode() < 0x80
            && !(value[0] == QLatin1Char('\r') && value[1] == QLatin1Char('\n'))))
        return value.left(1);
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, value);
    const qsizetype end = boundaries.toNextBoundary();
    return value.left(end > 0 ? end : value.size());
}

} // namespace

bool GeneralHelpers::isDestArray(const QStringList &values, const QStringList &containsSubObjectsOf)
{
    // The values are folded once here, not again for each word. Every word has to stand in some
    // value, but different words may stand in different ones: "par" and "red" match the values
    // "Red Car" and "Paris". No words at all gives true; a word with no values gives false.
    QStringList folded;
    folded.reserve(values.size());
    for (const QString &value : values)
        folded.append(foldedRowText(value));
    for (const QString &word : containsSubObjectsOf) {
        const QString foldedWord = foldedRowText(word);
        const bool found = std::any_of(folded.cbegin(), folded.cend(),
                                       [&](const QString &value) { return containsOnCharacterBoundaries(value, foldedWord); });
        if (!found)
            return false;
    }
    return true;
}

bool GeneralHelpers::isDestinationArray(const QStringList &values, const QString &containsSubObjectsOf)
{
    return isDestArray(values, wordsOfSearchText(containsSubObjectsOf));
}

GeneralHelpers::Rows GeneralHelpers::searchText(const QString &text, const Rows &rows, const QStringList &columnsIDs)
{
    // Empty text means no filter and returns the list untouched, null entries included. This test
    // comes first, so it wins over an empty column list, which otherwise selects nothing.
    if (text.isEmpty())
        return rows;
    if (rows.isEmpty() || columnsIDs.isEmpty())
        return {};
    const QStringList words = wordsOfSearchText(text);
    Rows selected;
    for (const Ref<ZLDIRow> &row : rows) {
        if (!row)
            continue;
        QStringList values;
        for (const Ref<ZLDICell> &cell : row->cells()) {
            if (!cell)
                continue;
            const QString columnID = cell->columnID();
            const QString value = cell->value();
            if (columnID.isNull() || value.isEmpty() || !columnsIDs.contains(columnID))
                continue;
            values.append(value);
        }
        // Words may be spread over several of the row's wanted columns. For text of spaces only,
        // `words` is empty and every non-null row is selected.
        if (isDestArray(values, words))
            selected.append(row);
    }
    return selected;
}

GeneralHelpers::Rows GeneralHelpers::searchKey(const QString &key, const Rows &rows, const QString &inColumnsIDs)
{
    if (key.isEmpty() || inColumnsIDs.isEmpty())
        return rows;
    const QString foldedKey = foldedRowText(key);
    Rows selected;
    for (const Ref<ZLDIRow> &row : rows) {
        if (!row)
            continue;
        for (const Ref<ZLDICell> &cell : row->cells()) {
            if (!cell || cell->columnID() != inColumnsIDs)
                continue;
            const QString value = cell->value();
            // The whole value must equal the key, unlike the word search. The loop goes on after a
            // match, so a row is added once for each matching cell.
            if (!value.isNull() && foldedRowText(value) == foldedKey)
                selected.append(row);
        }
    }
    return selected;
}

QHash<QString, GeneralHelpers::Rows> GeneralHelpers::groupRows(const Rows &rows, const QStringList &byColumnsIDs)
{
    QHash<QString, Rows> groups;
    if (rows.isEmpty() || byColumnsIDs.isEmpty())
        return groups;
    const QString none = QStringLiteral("#");
    QHash<QString, QList<std::pair<QString, Ref<ZLDIRow>>>> sorting;
    for (const Ref<ZLDIRow> &row : rows) {
        if (!row)
            continue;
        QString sortValue;
        // The order of the column ids is a preference: the first column with a non-empty value
        // decides both the group and the sort position.
        for (const QString &columnID : byColumnsIDs) {
            const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(columnID);
            if (cell && !cell->value().isEmpty()) {
                sortValue = cell->value();
                break;
            }
        }
        // Rows without a value share the "#" group with values that really begin with "#". Having
        // "#" as their sort value, they come before a value such as "#1".
        QString key = none;
        if (sortValue.isEmpty())
            sortValue = none;
        else
            key = groupKeyForValue(sortValue);
        sorting[key].append({sortValue, row});
    }
    // The comparison is case-sensitive although the group key is not: group "A" holds "Apple",
    // "Axe", "avocado" in that order, as capitals sort before small letters.
    for (auto it = sorting.begin(); it != sorting.end(); ++it) {
        // Plain text order of the values, not localized; equal values keep the given order.
        std::stable_sort(it->begin(), it->end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        Rows &group = groups[it.key()];
        group.reserve(it->size());
        for (const auto &entry : *it)
            group.append(entry.second);
    }
    return groups;
}

QStringList GeneralHelpers::searchWords(const QString &text)
{
    return wordsOfSearchText(text);
}

QString GeneralHelpers::foldedSearchText(const QString &text)
{
    return foldedRowText(text);
}

bool GeneralHelpers::foldedValueContainsWord(const QString &foldedValue, const QString &foldedWord)
{
    // Both arguments must have gone through `foldedSearchText` already; nothing is folded here, so
    // "Red" would not match "red".
    return containsOnCharacterBoundaries(foldedValue, foldedWord);
}

QString GeneralHelpers::groupKeyForValue(const QString &value)
{
    // Upper case puts "apple" and "Apple" under "A", and composing gives both spellings of "é" one
    // key. A key can be longer than one character: "ß" becomes "SS".
    return firstCharacter(value).toUpper().normalized(QString::NormalizationForm_C);
}
