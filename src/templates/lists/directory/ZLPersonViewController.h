#pragma once

#include "templates/base/TabContainerViewController.h"
#include "templates/lists/directory/ContactViewModel.h"
#include "templates/lists/directory/PageTableView.h"
#include "templates/lists/directory/PersonPictures.h"

#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/Ref.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class ZLDIRow;
class ZLPersons;

// The employee directory page of a report tab: every row of the template's data item is a
// person, listed under the first letter of their first searched value, narrowed by the search
// bar's words; a row swipes open to Call, Text and Mail, and a tap opens the person's card
// through the report screen.
class ZLPersonViewController : public TabContainerViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public PageTableViewTouchDelegate,
                               public kit::SearchBarDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLPersonViewController");
    static constexpr int RowHeight = 88;
    static constexpr int HeaderHeight = 24;
    static constexpr int SearchBarHeight = 44;
    static constexpr int SwipeCellHeight = 100;
    static inline const QString kNoData = QStringLiteral("No Data");
    static inline const QString kNoMatch = QStringLiteral("No Matching Found\nPlease try to modify the search");

    using RowRef = platform::store::Ref<ZLDIRow>;
    using Rows = QList<RowRef>;

    ZLPersonViewController();
    ~ZLPersonViewController() override;

    // The page for the tab's directory template, from the interface file's scene; none for no
    // template.
    static kit::Ref<ZLPersonViewController> initWithModelObject(const platform::store::Ref<ZLPersons> &persons);

    bool hasImages() const { return m_hasImages; }
    const QHash<QString, Rows> &sectionsDict() const { return m_sectionsDict; }
    const QStringList &sectionsKeys() const { return m_sectionsKeys; }
    const platform::store::Ref<ZLPersons> &personsModelObject() const { return m_personsModelObject; }
    void setPersonsModelObject(const platform::store::Ref<ZLPersons> &persons);
    // One model per data row, keyed by the row itself.
    const QHash<const ZLDIRow *, ContactViewModelRef> &personsModels() const { return m_personsModels; }
    const Rows &rowsArray() const { return m_rowsArray; }
    const QString &searchString() const { return m_searchString; }
    const PersonPicturesRef &sharedCache();
    PageTableView *personsTableView() const { return m_personsTableView; }
    kit::SearchBar *personsSearchBar() const { return m_personsSearchBar; }
    void setOutlets(PageTableView *table, kit::SearchBar *searchBar);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    void filter() override;
    void createModels();
    // The report's slicer selections by the data-item column each maps to for this template.
    // The directory lists every person whatever the slicers: nothing filters by it.
    ZLSlicerValuesDict getDISlicersDict() const;
    // Last, first and middle name, job title and department; the identifiers the template lacks
    // are left out.
    QStringList dataItemSearchColumnsByPriority() const;
    bool templatesPageViewControllerShouldBeginScroll(TemplatesPageViewController *) override { return true; }

    // The row and its model at an index path; none past the sections' ends.
    RowRef rowAtIndexPath(const kit::IndexPath &indexPath) const;
    ContactViewModelRef modelForRow(const ZLDIRow *row) const;

    // Table.
    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(kit::TableView *, const kit::IndexPath &) override { return true; }
    void commitEditingStyle(kit::TableView *, kit::TableViewCellEditingStyle, const kit::IndexPath &) override {}
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    double heightForHeaderInSection(kit::TableView *, int) override { return HeaderHeight; }
    int heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &) override { return RowHeight; }
    std::vector<kit::TableViewRowAction> editActionsForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;

    // Search bar.
    void searchBarTextDidChange(kit::SearchBar *searchBar, const QString &text) override;
    bool searchBarShouldBeginEditing(kit::SearchBar *searchBar) override;
    bool searchBarShouldEndEditing(kit::SearchBar *searchBar) override;
    void searchBarCancelButtonClicked(kit::SearchBar *searchBar) override;

    // Row swipe against page swipe.
    void pageTableWantsToSwipeCell(PageTableView *table) override;
    void pageTableDontWantToSwipeCell(PageTableView *table) override;

private:
    void runSwipeAction(const QString &title, const kit::IndexPath &indexPath);
    void endViewEditing();
    void setParentPan(bool enabled);
    // The search and grouping over the prepared models (the same results as the base's
    // filterRows and groupRowsAsContacts, which serve while the models are not built yet).
    Rows searchModels(const Rows &rows) const;
    QHash<QString, Rows> groupModels(const Rows &rows) const;
    void prepareSearchTexts(ContactViewModel &model, const ZLDIRow &row, const QStringList &columns) const;

    bool m_hasImages = true;
    QHash<QString, Rows> m_sectionsDict;
    QStringList m_sectionsKeys;
    platform::store::Ref<ZLPersons> m_personsModelObject;
    QHash<const ZLDIRow *, ContactViewModelRef> m_personsModels;
    Rows m_rowsArray;
    QString m_searchString = QStringLiteral("");
    PersonPicturesRef m_sharedCache;
    QPointer<PageTableView> m_personsTableView;
    QPointer<kit::SearchBar> m_personsSearchBar;
};
