#pragma once

#include "pickers/PickerBaseViewController.h"

#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class PickerTableHeaderView;
class PickerTableViewCell;

// The picker of list parameters: every value of the parameter as one row, one or several chosen,
// the rows narrowed to those containing a typed text, and for a multi-select list a header that
// selects or deselects all shown rows. It hands back the positions of the chosen values in the
// parameter's full list.
//
// The choice is held as positions in that full list, not as value texts: two customers named
// alike are two rows, and choosing one chooses only that one. The filter maps the rows it shows
// back to those positions.
class TablePickerViewController : public PickerBaseViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::SearchBarDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("TablePickerViewController");
    static inline const QString HeaderIdentifier = QStringLiteral("header");
    static constexpr int SearchBarHeight = 44;
    static constexpr int PreferredWidth = 320;
    // How long a single-select choice shows its mark before the picker finishes.
    static constexpr int SingleSelectFinishDelay = 300;

    TablePickerViewController();
    ~TablePickerViewController() override;

    // The scene "TablePickerViewControllerNAV" of the storyboard "Pickers".
    static kit::Ref<kit::NavigationController> createFormNib();

    // The scene's outlets. Assigning the table configures it for the parameter.
    kit::TableView *tableView() const { return m_tableView; }
    void setTableView(kit::TableView *table);
    kit::SearchBar *searchBar() const { return m_searchBar; }

    const std::optional<QStringList> &valuesArray() const { return m_valuesArray; }
    void setValuesArray(const std::optional<QStringList> &values);
    // The texts shown as rows, in list order.
    QStringList filteredArray() const;
    // The positions in valuesArray of the rows shown.
    const std::vector<int> &filteredPositions() const { return m_filteredPositions; }
    bool isSingleSelect() const { return m_isSingleSelect; }
    // The chosen positions, ascending.
    QList<qint64> selectedIndexesArray() const;
    // The starting choice: the positions given, in their order; also what the choice becomes.
    void setSelectedIndexesArray(const QList<qint64> &positions);
    const QList<qint64> &originalSelectedIndexesArray() const { return m_originalSelectedIndexesArray; }
    bool isPositionSelected(int position) const;
    bool allSelected() const { return m_allSelected; }

    // --- Picker ---
    void dataSourceParameterDidSet() override;
    void didEndSelecting() override;

    // --- Table ---
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didDeselectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void scrollViewDidScroll(kit::ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;

    // --- Search ---
    void searchBarTextDidChange(kit::SearchBar *searchBar, const QString &text) override;
    void clearSearch();
    void closeSearch();
    void addKeyboardAccesories() {}
    void sizeHeaderToFit();

    // The header's button.
    void selectAllAction();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

private:
    void configureTable();
    void setCellSelected(PickerTableViewCell *cell);
    void setUnCellSelected(PickerTableViewCell *cell);
    void selectAllValues();
    void deSelectAllValues();
    void filterValues(const QString &text);
    void choosePosition(int position, bool chosen);
    int positionOfRow(int row) const;
    void updatePreferredContentSize();

    QPointer<kit::TableView> m_tableView;
    std::optional<QStringList> m_valuesArray;
    // The filter's shown rows as positions in valuesArray.
    std::vector<int> m_filteredPositions;
    bool m_isSingleSelect = false;
    // One flag per position of valuesArray, and how many are set.
    std::vector<char> m_selected;
    int m_selectedCount = 0;
    QList<qint64> m_originalSelectedIndexesArray;
    QPointer<kit::SearchBar> m_searchBar;
    bool m_doneOnce = false;
    int m_searchFieldTop = 0;
    bool m_allSelected = false;
};
