// Adding, editing and deleting servers from the server list: the rows that may be edited, their
// "Delete" and "Edit" actions, and the edit form's results, applied once the form has gone.

#include "settings/ServerViewController.h"

#include "config/ZLCredentialHelper.h"
#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"

#include "platform/foundation/Dispatch.h"

bool ServerViewController::canEditRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    const bool gateways = indexPath.section == 1;
    const int count = int(gateways ? m_allGatewayUrls.size() : m_allUrls.size());
    if (indexPath.row < 0 || indexPath.row >= count)
        return false;
    if (indexPath.row == 0) {
        if (!gateways)
            return false;
        return SkinManager::defaultManager().urls().gatewayMethod().toLower() != QStringLiteral("zl");
    }
    return true;
}

std::vector<kit::TableViewRowAction> ServerViewController::editActionsForRowAtIndexPath(kit::TableView *table,
                                                                                        const kit::IndexPath &indexPath)
{
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    const QPointer<kit::TableView> guardedTable(table);
    kit::TableViewRowAction edit;
    edit.style = kit::TableViewRowAction::Style::Normal;
    edit.title = QStringLiteral("Edit");
    edit.handler = [weak, guardedTable](const kit::TableViewRowAction &, const kit::IndexPath &path) {
        platform::dispatch::Queue::main()->async([weak, guardedTable, path] {
            const auto self = std::static_pointer_cast<ServerViewController>(weak.lock());
            if (!self)
                return;
            if (guardedTable)
                guardedTable->setEditing(false, false);
            self->m_editIndex = path.row;
            self->performSegue(path.section == 1 ? EditGatewaySegue : EditSegue, QVariant());
        });
    };
    if (indexPath.section == 1 && indexPath.row == 0)
        return {edit};
    kit::TableViewRowAction remove;
    remove.style = kit::TableViewRowAction::Style::Destructive;
    remove.title = QStringLiteral("Delete");
    remove.handler = [weak](const kit::TableViewRowAction &, const kit::IndexPath &path) {
        if (const auto self = std::static_pointer_cast<ServerViewController>(weak.lock()))
            self->deleteRow(path.section, path.row);
    };
    return {remove, edit};
}

void ServerViewController::commitEditingStyle(kit::TableView *, kit::TableViewCellEditingStyle, const kit::IndexPath &)
{
}

// The tapped row's own entry goes, also when the same address is listed twice.
void ServerViewController::deleteRow(int section, int row)
{
    const bool gateways = section == 1;
    const QStringList &urls = gateways ? m_allGatewayUrls : m_allUrls;
    if (row < 0 || row >= urls.size())
        return;
    const QString url = urls.at(row);
    QMap<QString, QString> names = m_allNamesDict;
    names.remove(url);
    setAllNamesDict(names);
    QStringList kept = urls;
    kept.removeAt(row);
    SkinUrls &skin = SkinManager::defaultManager().urls();
    bool wasChosen;
    if (gateways) {
        setAllGatewayUrls(kept);
        // A second entry with the same address keeps it chosen.
        wasChosen = m_gatewaySelectedUrl == url && !kept.contains(url);
        if (wasChosen)
            setGatewaySelectedUrl(skin.gatewayDefaultUrl().isNull() ? QStringLiteral("") : skin.gatewayDefaultUrl());
    } else {
        setAllUrls(kept);
        wasChosen = m_selectedUrl == url && !kept.contains(url);
        if (wasChosen)
            setSelectedUrl(skin.productionUrl());
    }
    forgetGatewayValuesIfUnlisted(url);
    if (!m_urlsTableView)
        return;
    if (wasChosen)
        m_urlsTableView->reloadSections({section}, kit::TableView::RowAnimation::Automatic);
    else
        m_urlsTableView->deleteRows({kit::IndexPath{section, row}}, kit::TableView::RowAnimation::Automatic);
}

// What the form and the list kept for an authentication server (client ID and secret, version,
// routing environment) goes with its address, once no entry of either list holds it: else it
// would stay under an address nothing shows, and come back with whoever adds it again.
void ServerViewController::forgetGatewayValuesIfUnlisted(const QString &url)
{
    if (m_allUrls.contains(url) || m_allGatewayUrls.contains(url))
        return;
    ZLCredentialHelper::removeTagCIDForUrl(url);
    ZLCredentialHelper::removeTagCSForUrl(url);
    ZLCredentialHelper::removeTagVersionForUrl(url);
    ZLCredentialHelper::removeTagEnvironmetForUrl(url);
}

void ServerViewController::applyAfterDismissal(ServerEditViewController *form, std::function<void(ServerViewController &)> change)
{
    const std::weak_ptr<kit::ViewController> weak = weak_from_this();
    const auto apply = [weak, change = std::move(change)] {
        if (const auto self = std::static_pointer_cast<ServerViewController>(weak.lock()))
            change(*self);
    };
    if (form)
        form->dismiss(true, apply);
    else
        apply();
}

namespace {

// The edited row: the one "Edit" opened when it still holds the address, else the first entry
// with it.
int editedRow(const QStringList &urls, const std::optional<int> &editIndex, const QString &forUrl)
{
    if (editIndex && *editIndex >= 0 && *editIndex < urls.size() && urls.at(*editIndex) == forUrl)
        return *editIndex;
    return int(urls.indexOf(forUrl));
}

} // namespace

void ServerViewController::serverEditViewControllerDidSelectNewUrl(ServerEditViewController *form, const QString &label, const QString &url)
{
    applyAfterDismissal(form, [label, url](ServerViewController &self) {
        QMap<QString, QString> names = self.m_allNamesDict;
        names.insert(url, label);
        self.setAllNamesDict(names);
        self.addUrl(url);
    });
}

void ServerViewController::serverEditViewControllerDidSelectNewGatewayUrl(ServerEditViewController *form, const QString &label,
                                                                          const QString &url, const QString &envValue)
{
    applyAfterDismissal(form, [label, url, envValue](ServerViewController &self) {
        QMap<QString, QString> names = self.m_allNamesDict;
        names.insert(url, label);
        self.setAllNamesDict(names);
        self.addGatewayUrl(url);
        if (!envValue.isEmpty())
            ZLCredentialHelper::addTagEnvironmet(envValue, url);
    });
}

void ServerViewController::serverEditViewControllerDidEditUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                                              const std::optional<QString> &forUrl)
{
    applyAfterDismissal(form, [label, url, forUrl](ServerViewController &self) {
        if (!forUrl)
            return;
        const int row = editedRow(self.m_allUrls, self.m_editIndex, *forUrl);
        if (row < 0)
            return;
        QMap<QString, QString> names = self.m_allNamesDict;
        names.remove(*forUrl);
        self.setAllNamesDict(names);
        names.insert(url, label);
        self.setAllNamesDict(names);
        QStringList urls = self.m_allUrls;
        urls[row] = url;
        self.setAllUrls(urls);
        if (self.m_selectedUrl == *forUrl)
            self.setSelectedUrl(url);
        if (self.m_urlsTableView)
            self.m_urlsTableView->reloadSections({0}, kit::TableView::RowAnimation::Automatic);
    });
}

void ServerViewController::serverEditViewControllerDidEditGatewayUrl(ServerEditViewController *form, const QString &label,
                                                                     const QString &url, const QString &envValue,
                                                                     const std::optional<QString> &forUrl)
{
    applyAfterDismissal(form, [label, url, envValue, forUrl](ServerViewController &self) {
        if (!forUrl)
            return;
        const int row = editedRow(self.m_allGatewayUrls, self.m_editIndex, *forUrl);
        if (row < 0)
            return;
        QMap<QString, QString> names = self.m_allNamesDict;
        names.remove(*forUrl);
        self.setAllNamesDict(names);
        names.insert(url, label);
        self.setAllNamesDict(names);
        QStringList urls = self.m_allGatewayUrls;
        urls[row] = url;
        self.setAllGatewayUrls(urls);
        if (self.m_gatewaySelectedUrl == *forUrl)
            self.setGatewaySelectedUrl(url);
        if (envValue.isEmpty())
            ZLCredentialHelper::removeTagEnvironmetForUrl(url);
        else
            ZLCredentialHelper::addTagEnvironmet(envValue, url);
        if (url != *forUrl)
            self.forgetGatewayValuesIfUnlisted(*forUrl);
        if (self.m_urlsTableView)
            self.m_urlsTableView->reloadSections({1}, kit::TableView::RowAnimation::Automatic);
    });
}
