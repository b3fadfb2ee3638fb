#pragma once

#include "platform/box/BoxClient.h"
#include "platform/kit/Ref.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QLabel>
#include <QList>
#include <QPointer>

class BoxFolderViewController;

// What a Box folder view asks of the screen that shows it, and tells it.
class BoxFolderViewControllerDelegate
{
public:
    virtual ~BoxFolderViewControllerDelegate() = default;
    virtual bool folderViewShouldShowCloseButton(BoxFolderViewController *) { return false; }
    virtual bool folderViewShouldShowItem(BoxFolderViewController *, const platform::box::BoxItem &) { return true; }
    virtual bool folderViewShouldEnableItem(BoxFolderViewController *, const platform::box::BoxItem &) { return true; }
    virtual bool folderViewWillNavigateToFolder(BoxFolderViewController *, const platform::box::BoxItem &) { return true; }
    virtual void folderViewDidTapFolder(BoxFolderViewController *, const platform::box::BoxItem &) {}
    virtual void folderViewDidTapFile(BoxFolderViewController *, const platform::box::BoxItem &,
                                      const QList<platform::box::BoxItem> &) {}
    virtual void folderViewDidTapCloseButton(BoxFolderViewController *) {}
    virtual bool folderViewShouldShowChooseFolderButton(BoxFolderViewController *) { return false; }
    virtual bool folderViewShouldShowCreateFolderButton(BoxFolderViewController *) { return false; }
    virtual bool folderViewShouldShowDeleteButtonForItem(BoxFolderViewController *, const platform::box::BoxItem &) { return false; }
    virtual bool folderViewShouldShowSearchBar(BoxFolderViewController *) { return false; }
};

// One Box folder as a table: its items page by page (a page is fetched as the list nears its
// end), a search in the folder and below, folders opening in a folder view of their own, and a
// delete that asks first. Names are shown as plain text.
class BoxFolderViewController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public kit::SearchBarDelegate
{
public:
    static constexpr int PageSize = 1000;
    static constexpr int RowHeight = 56;
    static inline const QString RootTitle = QStringLiteral("All Files");

    BoxFolderViewController(platform::box::BoxClient &client, const QString &folderID, const QString &folderName = QString());

    QString folderID() const { return m_folderID; }
    BoxFolderViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(BoxFolderViewControllerDelegate *delegate) { m_delegate.set(delegate); }

    // The items shown: the folder's, or the search's while one is under way.
    const QList<platform::box::BoxItem> &items() const { return m_searching ? m_found : m_items; }
    // Whether every page of the folder has come.
    bool hasAllItems() const { return m_totalCount && m_fetched >= *m_totalCount; }
    bool isLoading() const { return m_loading; }
    kit::TableView *tableView() const { return m_tableView; }
    kit::SearchBar *searchBar() const { return m_searchBar; }
    // The failure shown in place of the list, or none.
    QLabel *messageLabel() const { return m_messageLabel; }

    // Fetches the next page, when there is one and none is on its way.
    void loadNextPage();
    void search(const QString &query);
    // Asks whether to delete the item at `row`, then deletes it.
    void confirmDeleteItemAtRow(int row);

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &) override { return RowHeight; }
    std::vector<kit::TableViewRowAction> editActionsForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    void searchBarTextDidChange(kit::SearchBar *bar, const QString &text) override;
    void searchBarSearchButtonClicked(kit::SearchBar *bar) override;
    void searchBarCancelButtonClicked(kit::SearchBar *bar) override;

protected:
    void loadView() override;

private:
    const platform::box::BoxItem *itemAt(int row) const;
    void showMessage(const QString &text);
    void deleteItem(const platform::box::BoxItem &item);
    static QString detailText(const platform::box::BoxItem &item);

    platform::box::BoxClient &m_client;
    QString m_folderID;
    QString m_folderName;
    kit::DelegateRef<BoxFolderViewControllerDelegate> m_delegate;
    QList<platform::box::BoxItem> m_items;
    QList<platform::box::BoxItem> m_found;
    std::optional<qint64> m_totalCount;
    // Items of the folder fetched so far, shown or not.
    qint64 m_fetched = 0;
    bool m_loading = false;
    bool m_searching = false;
    // Answers to an older listing or search are dropped.
    quint64 m_listGeneration = 0;
    quint64 m_searchGeneration = 0;
    QPointer<kit::TableView> m_tableView;
    QPointer<kit::SearchBar> m_searchBar;
    QPointer<QLabel> m_messageLabel;
};
