#pragma once

#include "platform/kit/Label.h"
#include "platform/kit/Ref.h"
#include "platform/kit/ScrollView.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

namespace kit {

class FrozenGridView;
class TapGestureRecognizer;

// A place in a frozen-column grid: a section (side by side, left to right), a row (shared by
// every section) and a column within the section. Headers have row -1.
struct GridIndexPath
{
    int section = 0;
    int row = 0;
    int column = 0;
    friend bool operator==(const GridIndexPath &, const GridIndexPath &) = default;
    friend auto operator<=>(const GridIndexPath &, const GridIndexPath &) = default;
};

// The base of the grid's data, header and footer cells: a text label and three background
// colours (normal, plain and, while selected, selected).
class FrozenGridViewCell : public QWidget
{
public:
    explicit FrozenGridViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    Label *textLabel() const { return m_textLabel; }
    // Replaces the label (the old one is deleted); the cell takes the new one.
    void setTextLabel(Label *label);

    QColor normalBackgroundColor() const { return m_normal; }
    void setNormalBackgroundColor(const QColor &colour);
    QColor plainBackgroundColor() const { return m_plain; }
    void setPlainBackgroundColor(const QColor &colour);
    QColor selectedBackgroundColor() const { return m_selectedColour; }
    void setSelectedBackgroundColor(const QColor &colour);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // Called as the cell goes back to its pool.
    virtual void prepareForReuse() {}

protected:
    void paintEvent(QPaintEvent *event) override;
    // The colour the cell's ground is filled with; none (invalid) where it lets what lies under
    // it show.
    QColor groundColour() const;

private:
    QString m_reuseIdentifier;
    QPointer<Label> m_textLabel;
    QColor m_normal;
    QColor m_plain;
    QColor m_selectedColour;
    bool m_selected = false;
};

class FrozenGridViewDataSource
{
public:
    virtual ~FrozenGridViewDataSource() = default;
    virtual int numberOfSectionsInGridView(FrozenGridView *grid) = 0;
    virtual double widthForSection(FrozenGridView *grid, int section) = 0;
    virtual int numberOfRowsInGridView(FrozenGridView *grid) = 0;
    virtual int numberOfColumnsInSection(FrozenGridView *grid, int section) = 0;
    virtual double widthForColumnAtIndexPath(FrozenGridView *grid, const GridIndexPath &indexPath) = 0;
    // The grid takes the cell; nothing leaves the place empty.
    virtual FrozenGridViewCell *cellForIndexPath(FrozenGridView *grid, const GridIndexPath &indexPath) = 0;
    virtual FrozenGridViewCell *headerCellForIndexPath(FrozenGridView * /*grid*/, const GridIndexPath & /*indexPath*/)
    {
        return nullptr;
    }
    virtual FrozenGridViewCell *footerCellForIndexPath(FrozenGridView * /*grid*/, const GridIndexPath & /*indexPath*/)
    {
        return nullptr;
    }
};

class FrozenGridViewDelegate
{
public:
    virtual ~FrozenGridViewDelegate() = default;
    virtual void didSelectHeaderAtIndexPath(FrozenGridView * /*grid*/, const GridIndexPath & /*indexPath*/) {}
    // `point` in the grid view's coordinates.
    virtual void didSelectCellAtIndexPath(FrozenGridView * /*grid*/, const GridIndexPath & /*indexPath*/,
                                          const QPoint & /*point*/)
    {
    }
    virtual bool shouldDeselectCellAtIndexPath(FrozenGridView * /*grid*/, const GridIndexPath & /*indexPath*/) { return true; }
};

// A spreadsheet view: its sections side by side at the widths the data source gives, section 0
// pinned at the left when there are two or more while the others scroll sideways, every section
// sharing one vertical offset, a header row pinned above the rows. Only visible cells exist;
// they come from reuse pools by identifier.
class FrozenGridView : public ScrollView
{
public:
    enum class SelectionMode { Cell, Row };
    enum class ScrollPosition { None, Top };

    explicit FrozenGridView(const QRect &frame = {}, QWidget *parent = nullptr);
    ~FrozenGridView() override;

    // Held weakly.
    void setDataSource(FrozenGridViewDataSource *source) { m_dataSource.set(source); }
    void setDataSource(const Ref<FrozenGridViewDataSource> &source) { m_dataSource.set(source); }
    void setGridDelegate(FrozenGridViewDelegate *delegate) { m_delegate.set(delegate); }
    void setGridDelegate(const Ref<FrozenGridViewDelegate> &delegate) { m_delegate.set(delegate); }

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);
    int footerHeight() const { return m_footerHeight; }
    void setFooterHeight(int height);
    SelectionMode selectionMode() const { return m_selectionMode; }
    void setSelectionMode(SelectionMode mode) { m_selectionMode = mode; }
    // Off: a tap on a data cell selects nothing and is not reported; header taps still are.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    // Bounce in both directions even when the content fits.
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }

    // Reads the structure again and asks for every visible cell anew; drops the selection.
    void reloadData();
    // A cell of that identifier from its pool, or nothing.
    FrozenGridViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);
    // The visible cell at the place (a header with row -1), or nothing.
    FrozenGridViewCell *cellForIndexPath(const GridIndexPath &indexPath) const;
    // Moves the rows so that the row of `indexPath` is at the top (Top) or just visible (None);
    // the sideways offset stays.
    void scrollToIndexPath(const GridIndexPath &indexPath, ScrollPosition position, bool animated);
    std::optional<GridIndexPath> selectedIndexPath() const { return m_selected; }
    // The place under a point of the grid view (a header with row -1), if any.
    std::optional<GridIndexPath> indexPathAtPoint(const QPoint &point) const;
    // What a tap at `point` (grid view coordinates) does: selects and tells the delegate.
    void tapAtPoint(const QPoint &point);

    // The shadow along the right edge of the pinned section, painted over the visible rows
    // only (never as tall as all rows). Nothing removes it.
    struct EdgeShadow
    {
        QPointF offset;
        double radius = 2.0;
        double opacity = 0.4;
        QColor colour = Qt::black;
        // The rows it runs along from the top; below 0, every row.
        int rowCount = -1;
    };
    void setFrozenEdgeShadow(std::optional<EdgeShadow> shadow);
    const std::optional<EdgeShadow> &frozenEdgeShadow() const { return m_shadow; }
    QWidget *frozenEdgeShadowView() const;

    // Cells that exist: shown, and waiting in the pools.
    int visibleCellCount() const { return int(m_cells.size() + m_headers.size()); }
    int pooledCellCount() const;
    // The x of the pinned section's right edge (0 without one).
    int pinnedWidth() const;

protected:
    void contentOffsetChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct SectionLayout
    {
        int x = 0;       // left edge in the grid view
        int width = 0;   // viewport width
        bool pinned = false;
        std::vector<int> columnX; // column left edges within the section's content, plus the end
        QPointer<QWidget> body;   // clips the section's rows
        QPointer<QWidget> header; // clips the section's headers
    };
    void readStructure();
    void layoutCells();
    void placeCell(FrozenGridViewCell *cell, QWidget *layer, const QRect &frame);
    void recycle(FrozenGridViewCell *cell);
    void hideUnusedPooledCells();
    void applySelection(const GridIndexPath &indexPath, FrozenGridViewCell *cell) const;
    void updateShadow();
    int rowsTop() const { return m_headerHeight; }

    DelegateRef<FrozenGridViewDataSource> m_dataSource;
    DelegateRef<FrozenGridViewDelegate> m_delegate;
    int m_rowHeight = 44;
    int m_headerHeight = 44;
    int m_footerHeight = 0;
    SelectionMode m_selectionMode = SelectionMode::Cell;
    bool m_allowsSelection = true;
    bool m_alwaysBounceHorizontal = false;
    int m_rows = 0;
    std::vector<SectionLayout> m_sections;
    std::map<GridIndexPath, QPointer<FrozenGridViewCell>> m_cells;
    std::map<GridIndexPath, QPointer<FrozenGridViewCell>> m_headers;
    QHash<QString, std::vector<QPointer<FrozenGridViewCell>>> m_pool;
    std::optional<GridIndexPath> m_selected;
    std::optional<EdgeShadow> m_shadow;
    QPointer<QWidget> m_shadowView;
    Ref<TapGestureRecognizer> m_tap;
    bool m_laying = false;
    std::vector<GridIndexPath> m_wanted;
    std::vector<GridIndexPath> m_wantedHeaders;
};

} // namespace kit
