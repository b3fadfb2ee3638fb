/*
 * Shows a list of strings as a single-choice table and acts as that table's data source and
 * delegate. awakeFromNib connects the table; setDataSourceArray and then setSelectedArray fill it,
 * in that order, because the selection is checked against the strings. A tap enters at
 * didSelectRowAtIndexPath, which stores the row, reloads the table and calls submit() to pass the
 * choice to the table delegate.
 */
#include "ui/PlainTablePopupView.h"

#include "ui/ZLCellSelectionView.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"

#include <QLabel>
#include <QPointer>

#include <cmath>

namespace {

// The rows, the starting size in build() and the popup's preferred height all use this one rounded
// figure, so the total matches the sum of the rows.
int plainTableRowHeight()
{
    return int(std::lround(SkinManager::defaultManager().dimensions().standardRowHeight()));
}

// A row of the plain table: its string, and the selection view behind it while selected.
class PlainTablePopupCell : public kit::TableViewCell
{
public:
    PlainTablePopupCell() : kit::TableViewCell(Style::Default, PlainTablePopupView::CellIdentifier)
    {
        // The row marks its choice with m_selectedBackground, so the kit's own selection style is
        // turned off.
        setSelectionStyle(SelectionStyle::None);
    }

    QWidget *selectedBackgroundView() const { return m_selectedBackground; }
    void setSelectedBackgroundView(QWidget *view)
    {
        // The cell owns its background and deletes the old one first, so a reused cell does not
        // pile them up. The view passed in must therefore not be the one already held. The pointer
        // is null if that view has gone in the meantime, and deleting null does nothing.
        delete m_selectedBackground.data();
        m_selectedBackground = view;
        if (!view)
            return;
        view->setParent(this);
        view->setGeometry(rect());
        // Takes up the present state, as setSelected may have run before there was a background to
        // show.
        view->setVisible(isSelected());
        // Puts the view beneath the cell's other children, so the text is painted over it.
        view->lower();
    }
    void setSelected(bool selected, bool animated) override
    {
        kit::TableViewCell::setSelected(selected, animated);
        if (m_selectedBackground)
            m_selectedBackground->setVisible(selected);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        kit::TableViewCell::resizeEvent(event);
        if (m_selectedBackground)
            m_selectedBackground->setGeometry(rect());
    }

private:
    QPointer<QWidget> m_selectedBackground;
};

} // namespace

PlainTablePopupView::PlainTablePopupView(QWidget *parent) : BasePopupView(parent) {}

PlainTablePopupView *PlainTablePopupView::build(const kit::NibOwner &owner)
{
    auto *view = new PlainTablePopupView;
    // A starting size of three rows; popupPrefferedSize() gives the height for the real number of
    // strings.
    view->resize(PreferredWidth, 3 * plainTableRowHeight());
    kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellBackgroundColor());
    auto *table = new kit::TableView(kit::TableView::Style::Plain, view);
    table->setGeometry(view->rect());
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("plainTablePopup.table"));
    view->setDisplayTableView(table);
    // The interface file connects the view's delegate to its owner, so the view's actions
    // (a cancel) reach the controller that loads it.
    if (owner.controller) {
        if (auto *popupDelegate = dynamic_cast<PopupViewDelegate *>(owner.controller)) {
            // The lock yields null when no shared pointer owns the controller, and then only the
            // plain pointer can be handed over. Otherwise the Ref shares the controller's
            // ownership while pointing at its delegate base.
            if (auto shared = owner.controller->weak_from_this().lock())
                view->setDelegate(kit::Ref<PopupViewDelegate>(shared, popupDelegate));
            else
                view->setDelegate(popupDelegate);
        }
    } else if (auto *popupDelegate = owner.as<PopupViewDelegate>()) {
        view->setDelegate(popupDelegate);
    }
    return view;
}

void PlainTablePopupView::awakeFromNib()
{
    BasePopupView::awakeFromNib();
    if (!m_displayTableView)
        return;
    m_displayTableView->setDataSource(this);
    m_displayTableView->setTableDelegate(this);
    // The identifier must be registered before cellForRowAtIndexPath first dequeues a cell by it.
    m_displayTableView->registerCellClass(CellIdentifier, [] { return new PlainTablePopupCell; });
}

void PlainTablePopupView::resizeEvent(QResizeEvent *event)
{
    BasePopupView::resizeEvent(event);
    if (m_displayTableView)
        m_displayTableView->setGeometry(rect());
}

void PlainTablePopupView::setDataSourceArray(const QStringList &strings)
{
    // Stored before the reload, which makes the table ask this view for the new rows. The selected
    // rows stay as they were, so setSelectedArray has to follow for the choice to match the new
    // strings.
    m_strings = strings;
    if (m_displayTableView)
        m_displayTableView->reloadData();
}

void PlainTablePopupView::setSelectedArray(const QList<int> &rows)
{
    // The list is kept even when its row is turned down below: with three strings, a list holding
    // 5 selects nothing, yet submit() would still report 5.
    m_selectedIndexes = rows;
    if (!m_displayTableView)
        return;
    const int row = rows.isEmpty() ? 0 : rows.first();
    // The row comes from the caller's state (a page index, a stored choice): one the table does
    // not have would be a selection of nothing that a later tap could not clear.
    if (row < 0 || row >= m_strings.size()) {
        ZLOG_WARNING(QStringLiteral("No row %1 among the popup's %2 rows to select").arg(row).arg(m_strings.size()));
        m_displayTableView->selectRow(std::nullopt, false, kit::TableView::ScrollPosition::None);
        return;
    }
    m_displayTableView->selectRow(kit::IndexPath::forRow(row, 0), false, kit::TableView::ScrollPosition::None);
}

QSize PlainTablePopupView::popupPrefferedSize() const
{
    // With rows 44 high, four strings give 280 by 176; no strings give a height of 0.
    return QSize(PreferredWidth, int(m_strings.size()) * plainTableRowHeight());
}

void PlainTablePopupView::submit()
{
    // The delegate gets its own copy, so a call back into setSelectedArray cannot change the list
    // it is reading.
    if (PlainTablePopupViewDelegate *delegate = tableDelegate())
        delegate->popupPlainTableViewSelectedResultsArray(this, QList<int>(m_selectedIndexes));
}

int PlainTablePopupView::numberOfRowsInSection(kit::TableView *, int)
{
    return int(m_strings.size());
}

kit::TableViewCell *PlainTablePopupView::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *cell = table->dequeueReusableCell(CellIdentifier, indexPath);
    const int row = indexPath.row;
    // A string holding angle brackets is shown as written and not taken for rich text.
    cell->textLabel()->setTextFormat(Qt::PlainText);
    // An index outside the strings gives an empty row instead of a read past the list.
    cell->textLabel()->setText(row >= 0 && row < m_strings.size() ? m_strings.at(row) : QString());
    if (auto *plainCell = dynamic_cast<PlainTablePopupCell *>(cell))
        plainCell->setSelectedBackgroundView(new ZLCellSelectionView(SelectionSeparatorInset));
    return cell;
}

int PlainTablePopupView::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return plainTableRowHeight();
}

double PlainTablePopupView::heightForHeaderInSection(kit::TableView *, int)
{
    // popupPrefferedSize() counts rows alone, so a header or footer of real height would leave too
    // little room for the last row.
    return 0.1;
}

double PlainTablePopupView::heightForFooterInSection(kit::TableView *, int)
{
    return 0.1;
}

void PlainTablePopupView::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    // Single choice: the earlier rows are dropped, so the list holds just the tapped one.
    m_selectedIndexes.clear();
    m_selectedIndexes.append(indexPath.row);
    table->reloadData();
    // Reported last, with the stored choice and the table already updated, since the delegate may
    // respond by closing the popup.
    submit();
}
