#pragma once

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/IndexPath.h"
#include "platform/kit/ScrollView.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kit {

class TableView;

// A section header or footer: its views go into contentView(), which fills it; per-section
// state is reset in prepareForReuse().
class TableViewHeaderFooterView : public QWidget
{
public:
    explicit TableViewHeaderFooterView(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString &identifier) { m_reuseIdentifier = identifier; }
    QWidget *contentView() const { return m_contentView; }
    virtual void prepareForReuse() {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_reuseIdentifier;
    QWidget *m_contentView = nullptr;
};

// One row's widget. Subclasses add their views to contentView() and reset per-row state in
// prepareForReuse(), which runs each time the table hands the cell out again.
class TableViewCell : public QWidget
{
public:
    enum class Style { Default, Value1, Value2, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
    enum class SelectionStyle { None, Blue, Gray, Default };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString &identifier) { m_reuseIdentifier = identifier; }
    virtual void prepareForReuse();

    QWidget *contentView() const { return m_contentView; }
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *detailTextLabel() const { return m_detailLabel; }
    QLabel *imageView() const { return m_imageView; }

    AccessoryType accessoryType() const { return m_accessory; }
    void setAccessoryType(AccessoryType type);
    QWidget *accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget *view);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    QColor selectedBackgroundColor() const { return m_selectedColor; }
    void setSelectedBackgroundColor(const QColor &color) { m_selectedColor = color; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);

    // Where the separator under the cell starts and ends (left and right count), and the
    // margins a cell that lays itself out keeps its content in.
    QMargins separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const QMargins &inset);
    QMargins layoutMargins() const { return m_layoutMargins; }
    void setLayoutMargins(const QMargins &margins) { m_layoutMargins = margins; }
    bool preservesSuperviewLayoutMargins() const { return m_preservesSuperviewLayoutMargins; }
    void setPreservesSuperviewLayoutMargins(bool preserves) { m_preservesSuperviewLayoutMargins = preserves; }

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Places the content view and the standard labels; subclasses that lay out themselves
    // override it.
    virtual void layoutSubviews();

private:
    Style m_style;
    QString m_reuseIdentifier;
    QWidget *m_contentView;
    QLabel *m_textLabel;
    QLabel *m_detailLabel;
    QLabel *m_imageView;
    AccessoryType m_accessory = AccessoryType::None;
    QWidget *m_accessoryView = nullptr;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_selectedColor = QColor(217, 217, 217);
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_editing = false;
    QMargins m_separatorInset;
    QMargins m_layoutMargins;
    bool m_preservesSuperviewLayoutMargins = true;
};

// A button shown behind a row swiped to the left.
struct TableViewRowAction
{
    enum class Style { Default, Destructive, Normal };
    // The faces an action takes without its own colour; white titles read on both at 4.5:1.
    static QColor defaultBackgroundColor(Style style)
    {
        return style == Style::Normal ? QColor(110, 110, 115) : QColor(215, 0, 21);
    }
    Style style = Style::Default;
    QString title;
    QColor backgroundColor; // invalid: red for destructive and default, grey for normal
    QColor titleColor;      // invalid: white
    QImage image;           // shown above the title
    int cellHeight = 0;     // the cell height it was laid out for; the button fills the row
    int width = 0;          // in points; 0: the table's standard button width
    std::function<void(const TableViewRowAction &, const IndexPath &)> handler;
};

enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *) { return 1; }
    virtual int numberOfRowsInSection(TableView *table, int section) = 0;
    virtual TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView *, int) { return {}; }
    virtual QString titleForFooterInSection(TableView *, int) { return {}; }
    virtual bool canEditRowAtIndexPath(TableView *, const IndexPath &) { return false; }
    virtual void commitEditingStyle(TableView *, TableViewCellEditingStyle, const IndexPath &) {}
};

class TableViewDelegate : public ScrollViewDelegate
{
public:
    // Negative: the table's own value (rowHeight, sectionHeaderHeight, ...).
    virtual int heightForRowAtIndexPath(TableView *, const IndexPath &) { return -1; }
    virtual int estimatedHeightForRowAtIndexPath(TableView *, const IndexPath &) { return -1; }
    // In points, fractions kept (a 0.1-point header is the platform's "none" and still adds up).
    virtual double heightForHeaderInSection(TableView *, int) { return -1; }
    virtual double heightForFooterInSection(TableView *, int) { return -1; }
    // The table owns what these return. Once the section is off screen it deletes the view, or
    // keeps it for dequeueReusableHeaderFooterView when its reuse identifier is registered.
    virtual QWidget *viewForHeaderInSection(TableView *, int) { return nullptr; }
    virtual QWidget *viewForFooterInSection(TableView *, int) { return nullptr; }
    // The row to select instead, or none to refuse the selection.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
    {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView *, const IndexPath &) {}
    virtual void didDeselectRowAtIndexPath(TableView *, const IndexPath &) {}
    virtual void willDisplayCell(TableView *, TableViewCell *, const IndexPath &) {}
    virtual void didEndDisplayingCell(TableView *, TableViewCell *, const IndexPath &) {}
    // Empty: a "Delete" action when the data source lets the row be edited.
    virtual std::vector<TableViewRowAction> editActionsForRowAtIndexPath(TableView *, const IndexPath &) { return {}; }
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView *, const IndexPath &)
    {
        return TableViewCellEditingStyle::Delete;
    }
};

// A scrolling list of rows in sections. Only the rows on screen (and a small margin) have cell
// widgets; they come from the data source, which takes them from the table's reuse queues, so a
// table of a hundred thousand rows holds about as many widgets as fit on the screen.
class TableView : public ScrollView, public TouchObserver, private GestureRecognizerDelegate
{
public:
    enum class Style { Plain, Grouped };
    enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    static constexpr int AutomaticDimension = -1;
    // Widgets kept beyond the visible rows, in points above and below.
    static constexpr int PreloadMargin = 44;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    // Both held weakly (see DelegateRef): a data source that has gone leaves the table without
    // rows, and one that has gone is never called.
    void setDataSource(const Ref<TableViewDataSource> &dataSource) { m_dataSource.set(dataSource); }
    void setDataSource(TableViewDataSource *dataSource) { m_dataSource.set(dataSource); }
    TableViewDataSource *dataSource() const { return m_dataSource.get(); }
    void setTableDelegate(const Ref<TableViewDelegate> &delegate);
    void setTableDelegate(TableViewDelegate *delegate);
    TableViewDelegate *tableDelegate() const { return m_tableDelegate.get(); }

    int rowHeight() const { return m_rowHeight; }
    // AutomaticDimension: each row as tall as its cell wants at the table's width, estimated
    // until it is first shown.
    void setRowHeight(int height) { m_rowHeight = height; }
    int estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(int height) { m_estimatedRowHeight = height; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }
    void setSeparatorColor(const QColor &color) { m_separatorColor = color; }
    void setSeparatorStyleNone(bool none) { m_separatorNone = none; }

    // Cells by reuse identifier: registered by class (a factory) or by interface file.
    using CellFactory = std::function<TableViewCell *()>;
    void registerCellClass(const QString &reuseIdentifier, CellFactory factory);
    void registerNib(const QString &nibName, const QString &reuseIdentifier);
    // A queued cell of that identifier, or a new one when registered; nullptr otherwise.
    TableViewCell *dequeueReusableCell(const QString &reuseIdentifier);
    // Always a cell: a registration is required, as it is on the phone.
    TableViewCell *dequeueReusableCell(const QString &reuseIdentifier, const IndexPath &indexPath);
    // Section headers and footers by reuse identifier, from an interface file whose first view is
    // a TableViewHeaderFooterView. A view of a registered identifier that leaves the screen waits
    // for reuse instead of being deleted.
    void registerNibForHeaderFooterViewReuseIdentifier(const QString &nibName, const QString &reuseIdentifier);
    // A queued view of that identifier (after its prepareForReuse()), or a new one when
    // registered; nullptr otherwise.
    TableViewHeaderFooterView *dequeueReusableHeaderFooterView(const QString &reuseIdentifier);

    QWidget *tableHeaderView() const { return m_headerView; }
    // The table takes it; its height is kept, its width follows the table.
    void setTableHeaderView(QWidget *view);
    QWidget *tableFooterView() const { return m_footerView; }
    void setTableFooterView(QWidget *view);

    void reloadData();
    void reloadRows(const std::vector<IndexPath> &indexPaths, RowAnimation animation = RowAnimation::Automatic);
    void reloadSections(const std::vector<int> &sections, RowAnimation animation = RowAnimation::Automatic);
    void insertRows(const std::vector<IndexPath> &indexPaths, RowAnimation animation = RowAnimation::Automatic);
    void deleteRows(const std::vector<IndexPath> &indexPaths, RowAnimation animation = RowAnimation::Automatic);
    void insertSections(const std::vector<int> &sections, RowAnimation animation = RowAnimation::Automatic);
    void deleteSections(const std::vector<int> &sections, RowAnimation animation = RowAnimation::Automatic);
    // Changes between these apply together; an empty pair re-reads the row heights and animates
    // the rows to them.
    void beginUpdates();
    void endUpdates();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;
    // The cell of a row on screen; nullptr for rows that have none.
    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    std::vector<TableViewCell *> visibleCells() const;
    // Rows that intersect the bounds, in order.
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPoint &contentPoint) const;
    QRect rectForRowAtIndexPath(const IndexPath &indexPath) const;
    QRect rectForHeaderInSection(int section) const;
    QWidget *headerViewForSection(int section) const;
    void scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated);
    // Cell widgets alive, shown or queued: what the table costs.
    int liveCellCount() const;
    // The row cell that `view` is, or lies inside, up to this table; nullptr for a touch on the
    // table's own views (headers, the empty area, the swipe buttons, the table header view).
    TableViewCell *cellContainingView(QWidget *view) const;
    // Every press on the table or inside it, before the gesture recognizers see it.
    void touchWillBegin(QWidget *) override {}

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // As the code does it: no delegate call. Selection stays until deselected.
    void selectRow(const std::optional<IndexPath> &indexPath, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath &indexPath, bool animated);

    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated);
    // The row whose swipe actions are open, if any.
    std::optional<IndexPath> swipedRow() const { return m_swiped; }
    void closeSwipedRow();

protected:
    void contentOffsetChanged() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A desktop has no swipe a person would think of: a right-click (or the menu key) on a row
    // opens the same actions, and closes them again.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The table's header or footer view `slot` becomes `view` (the old one goes), in the rows' content.
    void replaceTableEndView(QWidget *&slot, QWidget *view);
    struct Section
    {
        int rows = 0;
        // Fractional points, rounded only where they reach the screen (onScreen()).
        double top = 0;
        double header = 0;
        double footer = 0;
        int uniformHeight = -1;      // all rows this tall; rowTops unused
        std::vector<int> rowTops;    // rows + 1 entries otherwise
        std::vector<char> measured;  // automatic heights: measured once shown
        int rowsHeight() const { return uniformHeight >= 0 ? uniformHeight * rows : rowTops.back(); }
        double height() const { return header + rowsHeight() + footer; }
        double rowsStart() const { return top + header; }
    };

    bool shouldRecognizeSimultaneously(GestureRecognizer *, GestureRecognizer *) override { return true; }
    void rebuild();
    void dropRowsIfDataSourceGone();
    void forgetRows();
    void buildSection(int index, Section &section);
    void placeSections();
    void layoutRows(bool animatedMoves = false);
    void layoutHeaders();
    // A header or footer view that left the screen: queued for reuse, or deleted.
    void retireSectionView(QWidget *view);
    TableViewCell *makeCell(const IndexPath &indexPath);
    void enqueue(TableViewCell *cell, const IndexPath &indexPath);
    bool measure(const IndexPath &indexPath, TableViewCell *cell);
    int rowsTop() const;
    // A position in points as drawn: on the device's pixel grid, in whole points of the widgets.
    int onScreen(double points) const;
    void applySelectionLook(const IndexPath &indexPath, bool selected, bool animated);
    void tapped(GestureRecognizer &recognizer);
    void swiped(GestureRecognizer &recognizer);
    void openSwipe(const IndexPath &indexPath);
    struct Update;
    void apply(Update &update);

    Style m_style;
    DelegateRef<TableViewDataSource> m_dataSource;
    DelegateRef<TableViewDelegate> m_tableDelegate;
    int m_rowHeight = 44;
    int m_estimatedRowHeight = 44;
    double m_sectionHeaderHeight = -1;
    double m_sectionFooterHeight = -1;
    QColor m_separatorColor = QColor(200, 199, 204);
    bool m_separatorNone = false;
    std::vector<Section> m_sections;
    int m_contentHeight = 0;
    bool m_loaded = false;
    bool m_laying = false;
    std::map<IndexPath, TableViewCell *> m_visible;
    // Rows an update took away, fading out where they stood until their animation ends; each
    // with the serial its completion knows it by.
    struct Leaving
    {
        QPointer<TableViewCell> cell;
        IndexPath indexPath;
        int serial = 0;
    };
    std::vector<Leaving> m_leaving;
    int m_leavingSerial = 0;
    // Ends the fades of rows earlier updates took away: they go back to the queue at once.
    void finishLeaving();
    QHash<QString, std::vector<TableViewCell *>> m_queues;
    QHash<QString, CellFactory> m_factories;
    std::map<int, QWidget *> m_headers;
    std::map<int, QWidget *> m_footers;
    using HeaderFooterFactory = std::function<TableViewHeaderFooterView *()>;
    QHash<QString, HeaderFooterFactory> m_headerFooterFactories;
    QHash<QString, std::vector<QPointer<TableViewHeaderFooterView>>> m_headerFooterQueues;
    QWidget *m_headerView = nullptr;
    QWidget *m_footerView = nullptr;
    std::vector<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    bool m_allowsSelectionDuringEditing = false;
    bool m_editing = false;
    Ref<TapGestureRecognizer> m_tap;
    Ref<SwipeGestureRecognizer> m_swipe;
    std::optional<IndexPath> m_swiped;
    QWidget *m_actionsPanel = nullptr;
    int m_updateDepth = 0;
    std::unique_ptr<Update> m_pending;
};

} // namespace kit
