#pragma once

#include "import/DashboardLayout.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Turns a dashboard's stored dictionary of orientation layouts into layouts by orientation key,
// filling in a lone "Landscape" or "Portrait" for the other; or builds the default layout of five
// cells a page from a template's column identifiers. Main thread.
class DashboardLayoutParser
{
public:
    using Layouts = QHash<QString, DashboardLayoutRef>;

    static inline const QString MismatchMessage = QStringLiteral("Not all layouts have the same amount of cells");

    DashboardLayoutParser() = default;
    static DashboardLayoutParser initWithDictionary(const QVariantMap &dictionary);
    // The JSON text of such a dictionary; a text that is no JSON object leaves the parser empty.
    static DashboardLayoutParser initWithLayout(const QString &text);
    static DashboardLayoutParser initWIthColumnIds(const QStringList &columnIds);

    // Two units wide, four high, the identifiers in five-cell pages; the same layout object under
    // "Portrait" and "Landscape".
    static QVariantMap layoutWithColumnIds(const QStringList &columnIds);
    // A copy of default cell 0 to 4; an empty map for any other number.
    static QVariantMap cellForIndex(qint64 index);
    static QVariantMap origin(const QPointF &point);
    static QVariantMap size(const QSizeF &size);
    static QVariantMap previous(const QPointF &point);

    // None until a parse ran.
    const std::optional<Layouts> &layouts() const { return m_layouts; }
    DashboardLayoutRef layoutForOrientation(qint64 orientation) const;

    void parseLayout(const QString &text);
    void parseDictionary(const QVariantMap &dictionary);

    QString description() const;

private:
    std::optional<Layouts> m_layouts;
    // The keys in the order the dictionary gave them.
    QStringList m_order;
};
