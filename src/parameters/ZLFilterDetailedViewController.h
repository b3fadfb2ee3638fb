#pragma once

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Ref.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class FilterDetailedTableViewCell;

// The values of one slicer under a search bar. The user picks one value (single select: the
// screen closes) or any number; every change hands the slicer's whole selection to
// `selectionCompletion` at once, and leaving the screen hands nothing over.
class ZLFilterDetailedViewController : public kit::ViewController,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate,
                                       public kit::SearchBarDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("ZLFilterDetailedViewController");
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static inline const QString SelectAllTitle = QStringLiteral("Select All");
    static inline const QString DeselectAllTitle = QStringLiteral("Deselect All");

    ZLFilterDetailedViewController();
    ~ZLFilterDetailedViewController() override;

    // Set before the view loads. Setting the values lists them all again (the table reloads later).
    const std::optional<QStringList> &valuesArray() const { return m_valuesArray; }
    void setValuesArray(const std::optional<QStringList> &values);
    const std::optional<QHash<QString, int>> &valuesCountDict() const { return m_valuesCountDict; }
    void setValuesCountDict(const std::optional<QHash<QString, int>> &counts) { m_valuesCountDict = counts; }
    bool isSingleSelect() const { return m_isSingleSelect; }
    void setIsSingleSelect(bool single) { m_isSingleSelect = single; }
    const QStringList &selectedValuesArray() const { return m_selectedValuesArray; }
    void setSelectedValuesArray(const QStringList &values) { m_selectedValuesArray = values; }
    using SelectionCompletion = std::function<void(const QStringList &)>;
    void setSelectionCompletion(SelectionCompletion completion) { m_selectionCompletion = std::move(completion); }

    // What is listed now: all values, or those the search matches.
    const std::optional<QStringList> &filteredArray() const { return m_filteredArray; }
    kit::SearchBar *searchBar() const { return m_searchBar; }
    // The toolbar above the keyboard while the search is edited ("Clear", "Done").
    QWidget *keyboardToolbar() const { return m_searchBar ? m_searchBar->inputAccessoryView() : nullptr; }

    // The scene's outlet.
    kit::TableView *tableView() const { return m_tableView; }
    void setTableView(kit::TableView *table);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void scrollViewDidScroll(kit::ScrollView *scrollView) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didDeselectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void searchBarTextDidChange(kit::SearchBar *searchBar, const QString &text) override;

    void addKeyboardAccesories();
    void clearSearch();
    void closeSearch();
    // Select All, or Deselect All, by the button's title.
    void SelectAll(kit::BarButtonItem *sender);

private:
    void setCellSelected(FilterDetailedTableViewCell *cell);
    void setUnCellSelected(FilterDetailedTableViewCell *cell);
    void selectAllValues();
    void deSelectAllValues();
    void filterValues(const QString &byString);
    void reportSelection();
    void close();

    std::optional<QStringList> m_valuesArray;
    std::optional<QStringList> m_filteredArray;
    std::optional<QHash<QString, int>> m_valuesCountDict;
    bool m_isSingleSelect = false;
    QStringList m_selectedValuesArray;
    SelectionCompletion m_selectionCompletion;
    QPointer<kit::TableView> m_tableView;
    QPointer<kit::SearchBar> m_searchBar;
    bool m_appeared = false;
};
