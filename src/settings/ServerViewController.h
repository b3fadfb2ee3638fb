#pragma once

#include "settings/ServerEditViewController.h"
#include "settings/ServerTableViewCell.h"

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

// The publisher servers and the authentication servers the user may sign in to, each section
// the skin's built-in server first, then the saved ones, then an add row; the chosen server of
// each kind carries the selected look. A tap chooses, a swipe edits or deletes, an add row
// opens the edit form. Every change of the lists, the labels or a choice is stored at once.
class ServerViewController : public kit::ViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public ServerEditViewControllerDelegate,
                             public ServerSwitchTableViewCellDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ServerViewController");
    static inline const QString NavigationIdentifier = QStringLiteral("NavServerViewController");
    static inline const QString AddSegue = QStringLiteral("addNewUrlSegue");
    static inline const QString EditSegue = QStringLiteral("editUrlSegue");
    static inline const QString EditGatewaySegue = QStringLiteral("editGatewayUrlSegue");
    static inline const QString AddCellIdentifier = QStringLiteral("addCell");

    ServerViewController();
    ~ServerViewController() override;

    // --- State; each assignment writes through to storage ---
    const QString &selectedUrl() const { return m_selectedUrl; }
    void setSelectedUrl(const QString &url);
    bool useGateway() const { return m_useGateway; }
    void setUseGateway(bool useGateway);
    const QString &gatewaySelectedUrl() const { return m_gatewaySelectedUrl; }
    void setGatewaySelectedUrl(const QString &url);
    // The skin's gateway name, else "Gateway".
    QString gatewayName() const;
    std::optional<int> editIndex() const { return m_editIndex; }
    void setEditIndex(std::optional<int> index) { m_editIndex = index; }
    bool isGatewayServer() const { return m_isGatewayServer; }
    void setIsGatewayServer(bool isGatewayServer) { m_isGatewayServer = isGatewayServer; }
    const QStringList &allUrls() const { return m_allUrls; }
    void setAllUrls(const QStringList &urls);
    const QStringList &allGatewayUrls() const { return m_allGatewayUrls; }
    void setAllGatewayUrls(const QStringList &urls);
    const QMap<QString, QString> &allNamesDict() const { return m_allNamesDict; }
    void setAllNamesDict(const QMap<QString, QString> &names);
    kit::TableView *urlsTableView() const { return m_urlsTableView; }
    void setUrlsTableView(kit::TableView *table);

    // --- Storage of the saved lists (the built-in address of a kind is never saved) ---
    static void storeServerUrls(const QStringList &urls);
    static void storeGatewayServerUrls(const QStringList &urls);
    static std::optional<QStringList> getServerUrls();
    static std::optional<QStringList> getGatewayServerUrls();

    void close();
    void addUrl(const QString &url);
    void addGatewayUrl(const QString &url);
    void selectUrl(const QString &url);
    void selectGatewayUrl(const QString &url);
    void switchCell(ServerSwitchTableViewCell *cell, bool DidChnageToState) override;

    // --- The edit form's results: each applies once the form has gone ---
    void serverEditViewControllerDidSelectNewUrl(ServerEditViewController *form, const QString &label, const QString &url) override;
    void serverEditViewControllerDidEditUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                            const std::optional<QString> &forUrl) override;
    void serverEditViewControllerDidSelectNewGatewayUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                                        const QString &envValue) override;
    void serverEditViewControllerDidEditGatewayUrl(ServerEditViewController *form, const QString &label, const QString &url,
                                                   const QString &envValue, const std::optional<QString> &forUrl) override;

    // --- The table ---
    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    QString titleForHeaderInSection(kit::TableView *table, int section) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    bool canEditRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    std::vector<kit::TableViewRowAction> editActionsForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void commitEditingStyle(kit::TableView *table, kit::TableViewCellEditingStyle style, const kit::IndexPath &indexPath) override;

    void viewDidLoad() override;
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    static void registerInterfaceFile();

protected:
    void loadView() override;

private:
    // A one-button alert over the list on a later turn, while the list lives.
    void notifyUser(const QString &message);
    void storeNames();
    void deleteRow(int section, int row);
    // Forgets the client settings, version and routing environment kept for an address that no
    // entry of either list holds any more.
    void forgetGatewayValuesIfUnlisted(const QString &url);
    void applyAfterDismissal(ServerEditViewController *form, std::function<void(ServerViewController &)> change);

    QString m_selectedUrl;
    bool m_useGateway = false;
    QString m_gatewaySelectedUrl;
    std::optional<int> m_editIndex;
    bool m_isGatewayServer = false;
    QStringList m_allUrls;
    QStringList m_allGatewayUrls;
    QMap<QString, QString> m_allNamesDict;
    QPointer<kit::TableView> m_urlsTableView;
};
