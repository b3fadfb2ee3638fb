#pragma once

// Shared by the table's files: its measures and the plain-text labels of cells, headers and
// footers, and the batch of changes that beginUpdates collects.

#include "platform/kit/TableView.h"
#include "platform/kit/TextBounds.h"

#include <QLabel>

#include <map>
#include <set>

namespace kit {

namespace tableview {

inline constexpr int CellMargin = 15;
inline constexpr int PlainTitleHeaderHeight = 28;
inline constexpr int GroupedHeaderHeight = 35;
inline constexpr int GroupedFooterHeight = 17;
inline constexpr int ActionWidth = 74;
inline constexpr double RowAnimationTime = 0.3;
// A row's entry in its section's `measured`: a row of automatic height not measured yet, or
// measured at the table's width; or a row whose height the delegate fixes.
inline constexpr char UnmeasuredRow = 0;
inline constexpr char MeasuredRow = 1;
inline constexpr char FixedRowHeight = 2;

// Server text: sized and drawn bounded, however long the text a screen sets.
inline QLabel *plainLabel(QWidget *parent, const QString &name)
{
    auto *label = new BoundedLabel(textbounds::CellText, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace tableview

struct TableView::Update
{
    std::set<int> deletedSections;
    std::set<int> insertedSections;
    std::set<int> reloadedSections;
    std::map<int, std::set<int>> deletedRows;  // by old section
    std::map<int, std::set<int>> insertedRows; // by new section
    std::set<IndexPath> reloadedRows;          // old index paths
    RowAnimation animation = RowAnimation::Automatic;
    bool empty() const
    {
        return deletedSections.empty() && insertedSections.empty() && reloadedSections.empty() && deletedRows.empty()
               && insertedRows.empty() && reloadedRows.empty();
    }
};

} // namespace kit
