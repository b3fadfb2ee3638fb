/*
 * Lists one Box folder in a table, fetching it page by page, with a search field, deletion after a
 * confirmation and one new screen per folder opened. Two lists feed the table: m_items grows as
 * folder pages arrive, m_found holds the latest search results, and m_searching tells which mode
 * is on. A weakly held delegate filters items as they arrive, decides which rows are enabled or
 * deletable, and hears about taps. Answers from the client and button handlers hold only a weak
 * pointer to the screen, so those that come after it is gone do nothing.
 */
#include "browser/BoxFolderViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"

#include <QLocale>
#include <QVBoxLayout>

using platform::box::BoxClient;
using platform::box::BoxItem;
using platform::box::BoxItemsPage;

namespace {

// Must be the same string when the cell class is registered and when cells are dequeued.
const QString kCellIdentifier = QStringLiteral("BoxItemCell");
// How near the end of what has come a shown row must be for the next page to be asked for.
constexpr int kPrefetchRows = 200;

} // namespace

// The object has to be owned by a shared_ptr before its view loads. Callbacks reach it through
// weak_from_this(), which would otherwise be empty and leave every answer ignored.
BoxFolderViewController::BoxFolderViewController(BoxClient &client, const QString &folderID, const QString &folderName)
    : m_client(client)
    , m_folderID(folderID)
    , m_folderName(folderName)
{
}

// All widgets are children of root, directly or through its layout, so they go when root is
// destroyed.
void BoxFolderViewController::loadView()
{
    auto *root = new QWidget;
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_searchBar = new kit::SearchBar(root);
    m_searchBar->setPlaceholder(QStringLiteral("Search"));
    m_searchBar->setDelegate(static_cast<kit::SearchBarDelegate *>(this));
    kit::view::setAccessibilityIdentifier(m_searchBar, QStringLiteral("box.search"));
    column->addWidget(m_searchBar);
    m_tableView = new kit::TableView(kit::TableView::Style::Plain, root);
    kit::view::setAccessibilityIdentifier(m_tableView, QStringLiteral("box.items"));
    m_tableView->registerCellClass(kCellIdentifier, [] { return new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, kCellIdentifier); });
    m_tableView->setRowHeight(RowHeight);
    m_tableView->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    m_tableView->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    column->addWidget(m_tableView, 1);
    m_messageLabel = new QLabel(root);
    // Error texts come from outside; plain text keeps QLabel from interpreting anything in them
    // that resembles markup.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setContentsMargins(24, 24, 24, 24);
    kit::view::setAccessibilityIdentifier(m_messageLabel, QStringLiteral("box.message"));
    m_messageLabel->hide();
    column->addWidget(m_messageLabel);
    setView(root);
}

void BoxFolderViewController::viewDidLoad()
{
    // Box gives the root folder the identifier "0", so an unnamed "0" gets the fixed title. Any
    // other folder without a name starts with an empty title until folderInfo answers.
    setTitle(m_folderID == QLatin1String("0") && m_folderName.isEmpty() ? RootTitle : m_folderName);
    if (m_folderName.isEmpty() && m_folderID != QLatin1String("0")) {
        // Opened by its identifier alone: the title comes from the folder itself.
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        m_client.folderInfo(m_folderID, [weak](const std::optional<BoxItem> &folder, const platform::Error &) {
            auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock());
            if (screen && folder && screen->m_folderName.isEmpty()) {
                screen->m_folderName = folder->name;
                screen->setTitle(folder->name);
            }
        });
    }
    const auto delegate = m_delegate.lock();
    // Without a delegate the search bar stays hidden and no close button is made.
    if (m_searchBar)
        m_searchBar->setVisible(delegate && delegate->folderViewShouldShowSearchBar(this));
    if (delegate && delegate->folderViewShouldShowCloseButton(this)) {
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        // The handler finds the delegate again at the moment of the tap, so a delegate replaced or
        // destroyed since loading is handled.
        auto close = kit::BarButtonItem::withTitle(QStringLiteral("Close"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &) {
            auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock());
            if (!screen)
                return;
            if (const auto answer = screen->m_delegate.lock())
                answer->folderViewDidTapCloseButton(screen.get());
        });
        close->setAccessibilityIdentifier(QStringLiteral("box.close"));
        navigationItem().setRightBarButtonItem(close);
    }
    loadNextPage();
}

// Asks for the next page, starting at m_fetched. Calling it too often is harmless: it returns at
// once while a request is running or when the listing is complete.
void BoxFolderViewController::loadNextPage()
{
    if (m_loading || hasAllItems())
        return;
    // Set before the request goes out, because many rows near the end can each queue a call here;
    // the first one to run takes the page and the others return.
    m_loading = true;
    const quint64 generation = m_listGeneration;
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    m_client.folderItems(m_folderID, m_fetched, PageSize, [weak, generation](const std::optional<BoxItemsPage> &page, const platform::Error &error) {
        auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock());
        // An answer from an earlier listing is dropped before it touches m_loading, which by then
        // belongs to the newer one.
        if (!screen || generation != screen->m_listGeneration)
            return;
        screen->m_loading = false;
        if (!page) {
            // Nothing more is asked for until the folder is opened again.
            screen->m_totalCount = screen->m_fetched;
            // A failure on a later page leaves the rows already shown in place, without a message.
            if (screen->m_items.isEmpty())
                screen->showMessage(error.localizedDescription());
            return;
        }
        const auto delegate = screen->m_delegate.lock();
        for (const BoxItem &item : page->items)
            if (!delegate || delegate->folderViewShouldShowItem(screen.get(), item))
                screen->m_items.append(item);
        // Counts what the server sent, not what the delegate let through, because this is the
        // offset of the next request. If a page brings 100 items and 30 are hidden, m_items grows
        // by 70 but m_fetched by 100.
        screen->m_fetched += page->items.size();
        // A page that brings nothing ends the listing, whatever the total says.
        screen->m_totalCount = page->items.isEmpty() ? screen->m_fetched : page->totalCount;
        // During a search the new items are only stored; search() reloads the table when the query
        // is cleared, and they appear then.
        if (!screen->m_searching && screen->m_tableView)
            screen->m_tableView->reloadData();
    });
}

void BoxFolderViewController::showMessage(const QString &text)
{
    if (!m_messageLabel)
        return;
    m_messageLabel->setText(text);
    m_messageLabel->setVisible(!text.isEmpty());
}

// Returns null for a row out of range. The pointer leads into the list itself and holds only until
// that list changes, so callers that go on to run other code copy the item first.
const BoxItem *BoxFolderViewController::itemAt(int row) const
{
    const QList<BoxItem> &shown = items();
    return row >= 0 && row < shown.size() ? &shown[row] : nullptr;
}

QString BoxFolderViewController::detailText(const BoxItem &item)
{
    switch (item.type) {
    case BoxItem::Type::Folder:
        return QStringLiteral("Folder");
    case BoxItem::Type::WebLink:
        return QStringLiteral("Web link");
    case BoxItem::Type::File:
        break;
    }
    // The traditional format divides by 1024 but keeps the short unit names: 1536 bytes read as
    // 1.5 kB.
    return QLocale(QLocale::English).formattedDataSize(item.size, 1, QLocale::DataSizeTraditionalFormat);
}

int BoxFolderViewController::numberOfRowsInSection(kit::TableView *, int)
{
    return int(items().size());
}

kit::TableViewCell *BoxFolderViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    kit::TableViewCell *cell = table->dequeueReusableCell(kCellIdentifier, indexPath);
    const BoxItem *item = itemAt(indexPath.row);
    if (!cell || !item)
        return cell;
    cell->textLabel()->setTextFormat(Qt::PlainText);
    cell->textLabel()->setText(item->name);
    cell->detailTextLabel()->setTextFormat(Qt::PlainText);
    cell->detailTextLabel()->setText(detailText(*item));
    // Cells are reused, so the accessory and the enabled state are set both ways for every row;
    // otherwise a file could keep the arrow of a folder shown earlier.
    cell->setAccessoryType(item->isFolder() ? kit::TableViewCell::AccessoryType::DisclosureIndicator
                                            : kit::TableViewCell::AccessoryType::None);
    const auto delegate = m_delegate.lock();
    const bool enabled = !delegate || delegate->folderViewShouldEnableItem(this, *item);
    cell->setEnabled(enabled);
    // With 1000 items loaded, row 800 is the first to ask for more. With fewer than 200 the limit
    // is negative or zero and any row does.
    if (!m_searching && indexPath.row >= m_items.size() - kPrefetchRows && !hasAllItems()) {
        const std::weak_ptr<kit::ViewController> weak = weak_from_this();
        // Not inside the table's own call for a row.
        platform::dispatch::Queue::main()->async([weak] {
            if (auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock()))
                screen->loadNextPage();
        });
    }
    return cell;
}

void BoxFolderViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const BoxItem *found = itemAt(indexPath.row);
    const auto delegate = m_delegate.lock();
    if (!found || (delegate && !delegate->folderViewShouldEnableItem(this, *found)))
        return;
    // Copied because the delegate calls below may change the list that found points into.
    const BoxItem item = *found;
    if (!item.isFolder()) {
        if (delegate)
            delegate->folderViewDidTapFile(this, item, items());
        return;
    }
    // The order matters to the delegate: it hears of the tap first, then may refuse the
    // navigation, for instance to open the folder its own way.
    if (delegate)
        delegate->folderViewDidTapFolder(this, item);
    if (delegate && !delegate->folderViewWillNavigateToFolder(this, item))
        return;
    kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto inner = std::make_shared<BoxFolderViewController>(m_client, item.identifier, item.name);
    // Handed on before the push, since viewDidLoad and the filtering of the first page both
    // consult the delegate.
    inner->m_delegate = m_delegate;
    navigation->pushViewController(inner, true);
}

// Deleting is opt-in: with no delegate, no row can be edited.
bool BoxFolderViewController::canEditRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const BoxItem *item = itemAt(indexPath.row);
    const auto delegate = m_delegate.lock();
    return item && delegate && delegate->folderViewShouldShowDeleteButtonForItem(this, *item);
}

std::vector<kit::TableViewRowAction> BoxFolderViewController::editActionsForRowAtIndexPath(kit::TableView *table,
                                                                                          const kit::IndexPath &indexPath)
{
    if (!canEditRowAtIndexPath(table, indexPath))
        return {};
    kit::TableViewRowAction remove;
    remove.style = kit::TableViewRowAction::Style::Destructive;
    remove.title = QStringLiteral("Delete");
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    remove.handler = [weak](const kit::TableViewRowAction &, const kit::IndexPath &at) {
        if (auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock()))
            screen->confirmDeleteItemAtRow(at.row);
    };
    return {remove};
}

void BoxFolderViewController::confirmDeleteItemAtRow(int row)
{
    const BoxItem *found = itemAt(row);
    if (!found)
        return;
    // The alert may stay open while pages arrive or a search replaces the rows, so the item is
    // kept by value; a row number could then name another item.
    const BoxItem item = *found;
    auto alert = kit::AlertController::create(QStringLiteral("Delete \"%1\"?").arg(item.name),
                                              QStringLiteral("The file is deleted from Box."));
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    alert->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    alert->addAction(kit::AlertAction::create(QStringLiteral("Delete"), kit::AlertAction::Style::Destructive, [weak, item](kit::AlertAction &) {
        if (auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock()))
            screen->deleteItem(item);
    }));
    present(alert, true);
}

void BoxFolderViewController::deleteItem(const BoxItem &item)
{
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    m_client.deleteItem(item, [weak, item](const platform::Error &error) {
        auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock());
        if (!screen)
            return;
        if (error) {
            auto alert = kit::AlertController::create(QString(), error.localizedDescription());
            alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
            screen->present(alert, true);
            return;
        }
        // The type is compared too, so a file and a folder with equal identifiers are not
        // confused.
        auto same = [&](const BoxItem &other) { return other.identifier == item.identifier && other.type == item.type; };
        const qsizetype before = screen->m_items.size();
        screen->m_items.removeIf(same);
        screen->m_found.removeIf(same);
        // The server's later entries move up by one when an item goes. With 200 fetched and one
        // removed the next offset becomes 199; staying at 200 would skip an entry. An item found
        // only by search is not in m_items and changes neither count.
        screen->m_fetched -= before - screen->m_items.size();
        if (screen->m_totalCount)
            *screen->m_totalCount -= before - screen->m_items.size();
        if (screen->m_tableView)
            screen->m_tableView->reloadData();
    });
}

// Each call takes a new number, even for an empty query, so only the latest one can fill the
// table. If "ab" is answered after "abc" was sent, its number is out of date and the answer is
// dropped.
void BoxFolderViewController::search(const QString &query)
{
    const QString trimmed = query.trimmed();
    const quint64 generation = ++m_searchGeneration;
    if (trimmed.isEmpty()) {
        m_searching = false;
        m_found.clear();
        showMessage(QString());
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    m_searching = true;
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Only the first PageSize matches are requested; the paging in loadNextPage() does not apply
    // to searches.
    m_client.search(trimmed, m_folderID, 0, PageSize, [weak, generation](const std::optional<BoxItemsPage> &page, const platform::Error &error) {
        auto screen = std::dynamic_pointer_cast<BoxFolderViewController>(weak.lock());
        if (!screen || generation != screen->m_searchGeneration || !screen->m_searching)
            return;
        screen->m_found.clear();
        const auto delegate = screen->m_delegate.lock();
        if (page)
            for (const BoxItem &item : page->items)
                if (!delegate || delegate->folderViewShouldShowItem(screen.get(), item))
                    screen->m_found.append(item);
        // A failed search leaves m_found empty and shows the error; a successful one clears any
        // earlier message.
        screen->showMessage(page ? QString() : error.localizedDescription());
        if (screen->m_tableView)
            screen->m_tableView->reloadData();
    });
}

void BoxFolderViewController::searchBarTextDidChange(kit::SearchBar *, const QString &text)
{
    search(text);
}

void BoxFolderViewController::searchBarSearchButtonClicked(kit::SearchBar *bar)
{
    search(bar->text());
}

void BoxFolderViewController::searchBarCancelButtonClicked(kit::SearchBar *bar)
{
    bar->setText(QString());
    // Called directly, so leaving search mode does not depend on the bar reporting its own text
    // change.
    search(QString());
}
