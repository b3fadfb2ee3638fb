#include "settings/ServerViewController.h"

#include "settings/ServerAlerts.h"

#include "config/Coffer.h"
#include "config/ServerAddressMatch.h"
#include "config/ZLCredentialHelper.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "server/ServerLists.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QLabel>

namespace {

SkinUrls &skinUrls()
{
    return SkinManager::defaultManager().urls();
}

// The shown publisher list: the built-in address, then the saved ones; with nothing saved, the
// organization's address when it is another one (never an empty text: no organization, or a
// store that could not be read, is no server).
QStringList buildPublisherList()
{
    const QString builtIn = skinUrls().productionUrl();
    QStringList urls{builtIn.isNull() ? QStringLiteral("") : builtIn};
    if (const std::optional<QStringList> saved = ServerLists::getServerUrls()) {
        urls += *saved;
        return urls;
    }
    const QString organization = ZLCoreData::organizationUrl();
    const QString address = organization.isEmpty() ? QString() : organization.chopped(1);
    if (!address.isEmpty() && !serveraddress::matchingEntry({builtIn}, address)) {
        (void)ServerLists::storeServerUrls({address});
        urls.append(address);
    }
    return urls;
}

QStringList buildGatewayList()
{
    const QString builtIn = skinUrls().gatewayDefaultUrl();
    QStringList urls{builtIn.isNull() ? QStringLiteral("") : builtIn};
    if (const std::optional<QStringList> saved = ServerLists::getGatewayServerUrls())
        urls += *saved;
    return urls;
}

// Labels are texts; a stored value of another kind is no label.
QMap<QString, QString> loadNames()
{
    QMap<QString, QString> names;
    const std::optional<QVariantMap> stored = Coffer::loadDictForKey(ServerLists::UrlsNamesKey);
    if (!stored)
        return names;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it)
        if (it.value().typeId() == QMetaType::QString)
            names.insert(it.key(), it.value().toString());
    return names;
}

void styleAddCell(kit::TableViewCell *cell, const QString &text)
{
    SkinManager &skin = SkinManager::defaultManager();
    QLabel *label = cell->textLabel();
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        label->setFont(*font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().generalTextColor());
    label->setPalette(palette);
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
}

} // namespace

ServerViewController::ServerViewController()
{
    const QString organization = ZLCoreData::organizationUrl();
    m_selectedUrl = organization.isEmpty() ? organization : organization.chopped(1);
    m_useGateway = skinUrls().useGatway();
    m_gatewaySelectedUrl = skinUrls().gatewaySelectedUrl();
    m_allUrls = buildPublisherList();
    m_allGatewayUrls = buildGatewayList();
    m_allNamesDict = loadNames();
}

ServerViewController::~ServerViewController() = default;

// ---- State ----

void ServerViewController::setSelectedUrl(const QString &url)
{
    m_selectedUrl = url;
    // The choice stays shown (the change stays pending on the main context for its next save),
    // and the user hears that it was not stored.
    if (const platform::Error error = ZLCoreData::changeOrgUrl(url))
        notifyUser(error.localizedDescription());
}

void ServerViewController::notifyUser(const QString &message)
{
    presentServerScreenAlertLater(weak_from_this(), message);
}

void ServerViewController::setUseGateway(bool useGateway)
{
    m_useGateway = useGateway;
    skinUrls().setUseGateway(useGateway);
}

void ServerViewController::setGatewaySelectedUrl(const QString &url)
{
    m_gatewaySelectedUrl = url;
    skinUrls().setGatewaySelectedUrl(url);
}

QString ServerViewController::gatewayName() const
{
    const QString name = skinUrls().gatewayName();
    return name.isNull() ? QStringLiteral("Gateway") : name;
}

void ServerViewController::setAllUrls(const QStringList &urls)
{
    m_allUrls = urls;
    storeServerUrls(urls.mid(1));
}

void ServerViewController::setAllGatewayUrls(const QStringList &urls)
{
    m_allGatewayUrls = urls;
    storeGatewayServerUrls(urls.mid(1));
}

void ServerViewController::setAllNamesDict(const QMap<QString, QString> &names)
{
    m_allNamesDict = names;
    storeNames();
}

void ServerViewController::storeNames()
{
    QVariantMap stored;
    for (auto it = m_allNamesDict.cbegin(); it != m_allNamesDict.cend(); ++it)
        stored.insert(it.key(), it.value());
    (void)Coffer::setDict(stored, ServerLists::UrlsNamesKey);
}

void ServerViewController::setUrlsTableView(kit::TableView *table)
{
    m_urlsTableView = table;
    if (!table)
        return;
    table->setRowHeight(kit::TableView::AutomaticDimension);
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setAllowsMultipleSelection(false);
    table->registerCellClass(AddCellIdentifier, [] { return new kit::TableViewCell(kit::TableViewCell::Style::Default, AddCellIdentifier); });
    // The prototypes of the interface file.
    table->registerCellClass(ServerTableViewCell::ReuseIdentifier, [] { return new ServerTableViewCell(); });
    table->registerCellClass(ServerDetailedTableViewCell::ReuseIdentifier, [] { return new ServerDetailedTableViewCell(); });
    kit::view::setBackgroundColor(table, SkinManager::defaultManager().colors().containerBackgroundColor());
}

// ---- Storage ----

void ServerViewController::storeServerUrls(const QStringList &urls)
{
    (void)ServerLists::storeServerUrls(urls);
}

void ServerViewController::storeGatewayServerUrls(const QStringList &urls)
{
    (void)ServerLists::storeGatewayServerUrls(urls);
}

std::optional<QStringList> ServerViewController::getServerUrls()
{
    return ServerLists::getServerUrls();
}

std::optional<QStringList> ServerViewController::getGatewayServerUrls()
{
    return ServerLists::getGatewayServerUrls();
}

// ---- Operations ----

void ServerViewController::close()
{
    dismiss(true);
}

void ServerViewController::addUrl(const QString &url)
{
    setAllUrls(m_allUrls + QStringList{url});
    selectUrl(url);
}

void ServerViewController::addGatewayUrl(const QString &url)
{
    setAllGatewayUrls(m_allGatewayUrls + QStringList{url});
    selectGatewayUrl(url);
}

void ServerViewController::selectUrl(const QString &url)
{
    setSelectedUrl(url);
    if (m_urlsTableView)
        m_urlsTableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
}

void ServerViewController::selectGatewayUrl(const QString &url)
{
    setGatewaySelectedUrl(url);
    if (m_urlsTableView)
        m_urlsTableView->reloadSections({1}, kit::TableView::RowAnimation::Automatic);
}

void ServerViewController::switchCell(ServerSwitchTableViewCell *, bool DidChnageToState)
{
    setUseGateway(DidChnageToState);
    if (!m_urlsTableView)
        return;
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::transition(m_urlsTableView, 0.3, kit::AnimationOptionTransitionCrossDissolve, [weak] {
        if (const auto self = std::static_pointer_cast<ServerViewController>(weak.lock()))
            if (self->m_urlsTableView)
                self->m_urlsTableView->reloadData();
    });
}

// ---- View ----

void ServerViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    kit::view::setBackgroundColor(view(), SkinManager::defaultManager().colors().containerBackgroundColor());
    setPreferredContentSize(QSize(400, 400));
    // The chosen publisher: its own entry, or the entry that is it followed by one "/" (which
    // then is chosen with its own text); else the built-in publisher.
    if (const std::optional<QString> entry = serveraddress::matchingEntry(m_allUrls, m_selectedUrl)) {
        if (*entry != m_selectedUrl)
            setSelectedUrl(*entry);
    } else {
        setSelectedUrl(m_allUrls.value(0));
    }
    navigationItem().setLeftBarButtonItem(nullptr);
}

// ---- Table ----

int ServerViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return 2;
}

int ServerViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    return int(section == 1 ? m_allGatewayUrls.size() : m_allUrls.size()) + 1;
}

kit::TableViewCell *ServerViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const bool gateways = indexPath.section == 1;
    const QStringList &urls = gateways ? m_allGatewayUrls : m_allUrls;
    const int row = indexPath.row;
    if (row < 0 || row >= urls.size()) {
        kit::TableViewCell *add = table->dequeueReusableCell(AddCellIdentifier, indexPath);
        styleAddCell(add, gateways ? ServerEditViewController::AddGatewayTitle : ServerEditViewController::AddPublisherTitle);
        return add;
    }
    const QString &url = urls.at(row);
    const QString builtIn = gateways ? skinUrls().gatewayDefaultUrl() : skinUrls().productionUrl();
    const bool chosen = url == (gateways ? m_gatewaySelectedUrl : m_selectedUrl);
    if (url == builtIn) {
        auto *cell = static_cast<ServerTableViewCell *>(table->dequeueReusableCell(ServerTableViewCell::ReuseIdentifier, indexPath));
        cell->urlLabel()->setText(gateways ? QStringLiteral("Default ") + gatewayName() + QStringLiteral(" Server")
                                           : QStringLiteral("Default Server"));
        chosen ? cell->selectedCell() : cell->unSelectedCell();
        return cell;
    }
    auto *cell =
        static_cast<ServerDetailedTableViewCell *>(table->dequeueReusableCell(ServerDetailedTableViewCell::ReuseIdentifier, indexPath));
    cell->nameLabel()->setText(m_allNamesDict.value(url, QStringLiteral("")));
    cell->urlLabel()->setText(url);
    chosen ? cell->selectedCell() : cell->unSelectedCell();
    return cell;
}

void ServerViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const bool gateways = indexPath.section == 1;
    const QStringList &urls = gateways ? m_allGatewayUrls : m_allUrls;
    const int row = indexPath.row;
    if (row == urls.size()) {
        m_isGatewayServer = gateways;
        performSegue(AddSegue, QVariant());
        return;
    }
    if (row < 0 || row > urls.size())
        return;
    if (gateways) {
        setGatewaySelectedUrl(urls.at(row));
        m_urlsTableView->reloadSections({1}, kit::TableView::RowAnimation::Automatic);
    } else {
        setSelectedUrl(urls.at(row));
        m_urlsTableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
    }
}

int ServerViewController::estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
}

QString ServerViewController::titleForHeaderInSection(kit::TableView *, int section)
{
    return section == 1 ? QStringLiteral("Authentication Server") : QStringLiteral("Publisher");
}

double ServerViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return 45;
}

double ServerViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.01;
}

void ServerViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender)
{
    kit::ViewController::prepareForSegue(segue, sender);
    auto *navigation = dynamic_cast<kit::NavigationController *>(segue.destination());
    if (!navigation)
        return;
    navigation->setPreferredContentSize(preferredContentSize());
    if (navigation->viewControllers().empty())
        return;
    auto *form = dynamic_cast<ServerEditViewController *>(navigation->viewControllers().front().get());
    if (!form)
        return;
    form->setDelegate(static_cast<ServerEditViewControllerDelegate *>(this));
    const QStringList labels = m_allNamesDict.values();
    const QString identifier = segue.identifier();
    if (identifier == AddSegue) {
        form->setTitle(m_isGatewayServer ? ServerEditViewController::AddGatewayTitle : ServerEditViewController::AddPublisherTitle);
        form->setIsGatewayServer(m_isGatewayServer);
        form->setDisAllowedNames(labels);
        form->setDisAllowedUrls(m_allUrls + m_allGatewayUrls);
    } else if (identifier == EditSegue) {
        form->setTitle(ServerEditViewController::EditPublisherTitle);
        form->setDisAllowedNames(labels);
        form->setDisAllowedUrls(m_allUrls);
        form->setNamesDict(m_allNamesDict);
        if (m_editIndex && *m_editIndex >= 0 && *m_editIndex < m_allUrls.size())
            form->setEditUrl(m_allUrls.at(*m_editIndex));
    } else if (identifier == EditGatewaySegue) {
        form->setTitle(ServerEditViewController::EditGatewayTitle);
        form->setIsGatewayServer(true);
        form->setDisAllowedNames(labels);
        form->setDisAllowedUrls(m_allGatewayUrls);
        form->setNamesDict(m_allNamesDict);
        if (m_editIndex && *m_editIndex >= 0 && *m_editIndex < m_allGatewayUrls.size())
            form->setEditUrl(m_allGatewayUrls.at(*m_editIndex));
    }
}

void ServerViewController::loadView()
{
    auto *root = new kit::LayoutView();
    auto *table = new kit::TableView(kit::TableView::Style::Grouped, root);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("urlsTableView"));
    kit::view::setAutoresizingMask(table, 18);
    table->setGeometry(root->rect());
    setView(root);
    setUrlsTableView(table);
    // The interface file's bar: a title, a left button the screen removes, and the close control.
    setTitle(QStringLiteral("Servers"));
    navigationItem().setLeftBarButtonItem(kit::BarButtonItem::withTitle(QStringLiteral("Back")));
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    auto closeItem = kit::BarButtonItem::withTitle(QStringLiteral("Close"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &) {
        if (const auto self = std::static_pointer_cast<ServerViewController>(weak.lock()))
            self->close();
    });
    closeItem->setAccessibilityIdentifier(QStringLiteral("close"));
    navigationItem().setRightBarButtonItem(closeItem);
}

void ServerViewController::registerInterfaceFile()
{
    ServerEditViewController::registerInterfaceFile();
    if (kit::Storyboard::hasScene(StoryboardName, Identifier))
        return;
    kit::SceneSpec list;
    list.identifier = Identifier;
    list.create = [] { return std::make_shared<ServerViewController>(); };
    for (const QString &segue : {AddSegue, EditSegue, EditGatewaySegue}) {
        kit::SegueSpec spec;
        spec.identifier = segue;
        spec.destination = ServerEditViewController::NavigationIdentifier;
        spec.kind = kit::SegueKind::Modal;
        spec.presentationStyle = kit::ModalPresentationStyle::FormSheet;
        list.segues.push_back(spec);
    }
    kit::Storyboard::registerScene(StoryboardName, std::move(list));
    kit::Storyboard::registerNavigationScene(StoryboardName, NavigationIdentifier, Identifier);
}
