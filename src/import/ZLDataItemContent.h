#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/Ref.h"

#include <QJsonArray>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace platform::store {
class Context;
}

class ZLDataItem;

// The columns, rows and cells of one data item as a reply gives them, written under the item
// without an object per row or cell: the store's bulk writer replaces the stored ones inside
// the import's save, and screens read them back as objects on demand. When the stored content
// is already the same, nothing is written.
class ZLDataItemContent
{
public:
    struct Column
    {
        QString columnID;
        QString name;
        QString dataType;
        QString columnWidestValue;
    };
    struct Cell
    {
        QString columnID;
        QString value;
    };
    struct Row
    {
        std::optional<qint64> rowID;
        std::vector<Cell> cells;
    };

    // The row entity of a structure type word, or the empty text for a word outside the five.
    static QString rowEntityFor(const QString &type);

    void setRowEntity(const QString &entity) { m_rowEntity = entity; }
    const QString &rowEntity() const { return m_rowEntity; }
    // Reads one column dictionary; false, and nothing added, when it names no "DataItemColumnID"
    // text. A repeated identifier: both columns stay, the later one takes the cells.
    bool addColumn(const QJsonObject &dict);
    // Reads one row dictionary: a text under any key is a cell, a number under "ID" the row's
    // identifier (all 64 bits), anything else is passed over.
    void addRow(const QJsonObject &dict);
    void reserveRows(qsizetype count) { m_rows.reserve(size_t(count)); }

    qsizetype columnCount() const { return qsizetype(m_columns.size()); }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }

    // Whether the item's stored columns, rows and cells are already these (same kinds, values,
    // identifiers; no cell carries a status or colour of a later update). Nothing, with `error`
    // set, when the store cannot be read.
    std::optional<bool> matchesStored(platform::store::Context &context, qint64 itemKey, platform::Error *error) const;

    // Replaces what the item stores by this content in the context's next save.
    static void scheduleReplace(platform::store::Context &context, const platform::store::Ref<ZLDataItem> &item,
                                std::shared_ptr<const ZLDataItemContent> content);

private:
    QString m_rowEntity;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};
