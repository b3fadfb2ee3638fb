#pragma once

#include "parameters/form/views/BaseFormPickerViewController.h"

#include "platform/kit/Layout.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

#include <memory>

#include "parameters/form/views/ZLTopBarSearchBar.h"

// The form's list picker: the model's values as rows with a check mark on the chosen ones. In
// single-choice mode one tap chooses and reports; otherwise taps toggle and Save reports. The
// choice is held as value indexes, in the order it was made, and is reported unsorted. The
// search field takes text but filters nothing.
class FormListPickerViewController : public BaseFormPickerViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public kit::SearchBarDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("FormListPickerViewController");
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static constexpr int KeyboardBarHeight = 44;
    static constexpr double SectionSpacing = 0.1;

    struct Entry
    {
        qint64 index = 0;
        QString value;
    };

    ZLTopBarSearchBar *searchBar() const { return m_searchBar; }
    void setSearchBar(ZLTopBarSearchBar *bar);
    kit::TableView *valuesTableView() const { return m_valuesTableView; }
    void setValuesTableView(kit::TableView *table);
    QWidget *selectAllView() const { return m_selectAllView; }
    void setSelectAllView(QWidget *view) { m_selectAllView = view; }
    QWidget *selectAllBottomSep() const { return m_selectAllBottomSep; }
    void setSelectAllBottomSep(QWidget *view);
    const std::shared_ptr<kit::LayoutConstraint> &sepHeight() const { return m_sepHeight; }
    void setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint);
    const std::shared_ptr<kit::LayoutConstraint> &selectAllHeight() const { return m_selectAllHeight; }
    void setSelectAllHeight(std::shared_ptr<kit::LayoutConstraint> constraint) { m_selectAllHeight = std::move(constraint); }
    QPushButton *selectAllButton() const { return m_selectAllButton; }
    void setSelectAllButton(QPushButton *button);
    QPushButton *clearAllButton() const { return m_clearAllButton; }
    void setClearAllButton(QPushButton *button);
    QWidget *selectAllSep() const { return m_selectAllSep; }
    void setSelectAllSep(QWidget *view);

    // The rows shown, in row order (tests).
    const QList<Entry> &filteredValues() const { return m_filteredValues; }
    // The chosen indexes in the order held.
    const QList<qint64> &selectedIndexes() const { return m_selectedIndexes; }

    void setup() override;
    void saveButtonPressed() override;
    void selectAll();
    void selectNone();

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;

    // The search field: it shows its scope bar and cancel button while edited.
    void addKeyboardAccesories();
    void clearSearch();
    void closeSearch();
    void searchBarTextDidChange(kit::SearchBar *bar, const QString &text) override;
    bool searchBarShouldBeginEditing(kit::SearchBar *bar) override;
    bool searchBarShouldEndEditing(kit::SearchBar *bar) override;
    void searchBarCancelButtonClicked(kit::SearchBar *bar) override;

private:
    void setSourceValues(QList<Entry> values);
    QList<qint64> allFilteredIndexes() const;
    void endSelection();
    void endEditing();
    std::optional<int> rowOfIndex(qint64 index) const;

    QPointer<ZLTopBarSearchBar> m_searchBar;
    QPointer<kit::TableView> m_valuesTableView;
    QPointer<QWidget> m_selectAllView;
    QPointer<QWidget> m_selectAllBottomSep;
    std::shared_ptr<kit::LayoutConstraint> m_sepHeight;
    QList<Entry> m_sourceValues;
    std::shared_ptr<kit::LayoutConstraint> m_selectAllHeight;
    QPointer<QPushButton> m_selectAllButton;
    QPointer<QPushButton> m_clearAllButton;
    QPointer<QWidget> m_selectAllSep;
    QList<Entry> m_filteredValues;
    QList<qint64> m_selectedIndexes;
};
