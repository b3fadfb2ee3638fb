#pragma once

#include "settings/SettingsDetailedTableViewCell.h"
#include "settings/SettingsTableViewController.h"

#include "login/ChangePasswordTableViewController.h"

#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The General settings screen: the signed-in user, fingerprint sign-in, the Salesforce sign-in,
// password change, server, push registration, connection time-out, mailing of action
// parameters, credits, privacy policy and version. Sections and rows are named by fixed texts
// that are at once their keys and what the user reads.
class SettingsDetailedTableViewController : public kit::ViewController,
                                            public kit::TableViewDataSource,
                                            public kit::TableViewDelegate,
                                            public SettingsDetailedTableViewCellDelegate,
                                            public ChangePasswordTableViewControllerDelegate,
                                            public SettingsDetailedTableViewControllerDelegateHolder
{
public:
    static inline const QString Identifier = QStringLiteral("SettingsDetailedTableViewController");
    static inline const QString AdvancedSettingsIdentifier = QStringLiteral("AdvancedSettingsViewController");
    static inline const QString ChangePasswordIdentifier = QStringLiteral("ChangePasswordTableViewController");

    struct SectionsKeys
    {
        static inline const QString kUserSettings = QStringLiteral("User Settings");
        static inline const QString kServerSettings = QStringLiteral("Server Settings");
        static inline const QString kAbout = QStringLiteral("About");
        static inline const QStringList sectionKeysOrderedArray{kUserSettings, kServerSettings, kAbout};
    };

    struct RowDetails
    {
        std::optional<QString> infoDescription;
        SettingCellType cellType = SettingCellType::Detailed;
    };

    struct RowKeys
    {
        static inline const QString kLogin = QStringLiteral("Login");
        static inline const QString kLoginTime = QStringLiteral("Last Login Time");
        static inline const QString kRememberMe = QStringLiteral("Remember Me");
        static inline const QString kTouchID = QStringLiteral("Use Touch ID");
        static inline const QString kSalesForce = QStringLiteral("Forget Salesforce");
        static inline const QString kChangePassword = QStringLiteral("Change Password");
        static inline const QString kDefaultReport = QStringLiteral("Default Report");
        static inline const QString kServer = QStringLiteral("Server");
        static inline const QString kPushNotif = QStringLiteral("Push Notifications");
        static inline const QString kTimeout = QStringLiteral("Connection Timeout");
        static inline const QString kActionsByMail = QStringLiteral("Send action parameters by email");
        static inline const QString kCredits = QStringLiteral("Credits");
        static inline const QString kPrivacy = QStringLiteral("Privacy policy");
        static inline const QString kVersion = QStringLiteral("Version");

        // The row's description and cell kind; none and "Detailed" for a text that is no row
        // key. Read afresh at every call: the user's rows follow the store.
        static RowDetails detailsForRowKey(const QString &rowKey);
        // " : N sec" for an integer "TimeOut", the short version for "Version"; else none.
        static std::optional<QString> dynamicTextForRowKey(const QString &rowKey);
    };

    // The date pattern the "Last Login Time" row leaves on the shared formatter.
    static inline const QString LoginTimeFormat = QStringLiteral("MMM-dd-yyyy HH:mm:ss");
    static inline const QString SampleAccountAlert = QStringLiteral("You cannot change password for Sample account.");

    SettingsDetailedTableViewController();
    ~SettingsDetailedTableViewController() override;

    std::shared_ptr<SettingsDetailedTableViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SettingsDetailedTableViewControllerDelegate> &delegate) override
    {
        m_delegate = delegate;
    }
    // The row keys of each section, computed once on the first read.
    const QHash<QString, QStringList> &rowKeysDict();
    void setRowKeysDict(const QHash<QString, QStringList> &rowKeys) { m_rowKeysDict = rowKeys; }

    static QHash<QString, QStringList> settingsData();
    static bool isSampleAccount();

    kit::TableView *tableView() const { return m_tableView; }

    // SettingsDetailedTableViewCellDelegate
    void detailedCelldidSelect(SettingsDetailedTableViewCell *cell, const QString &rowKey) override;
    void detailedCelldidSelectInfo(SettingsDetailedTableViewCell *cell, const QString &rowKey) override;
    bool detailedCellSwitchStateForRowKey(const QString &rowKey) override;
    void detailedCellDidSwitchState(SettingsDetailedTableViewCell *cell, bool state, const QString &rowKey) override;

    void closeInfo();
    void openChangePassword();
    void openDefaultReport();
    void openServer();
    void openPushNotif();
    void openCredits();
    void openPrivacy();
    void openVersion();
    void showChangePassword();
    void openAdvancedSettingsForType(const QString &type);

    // ChangePasswordTableViewControllerDelegate
    void changePasswordTableViewController(kit::ViewController *controller, const QString &newPassword) override;

    // Table data source and delegate.
    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    QString titleForHeaderInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;

    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;

    static void registerInterfaceFile();

    void viewDidLoad() override;

protected:
    void loadView() override;

private:
    // Pushes onto the navigation stack that holds this screen; presents without one.
    void showController(const kit::Ref<kit::ViewController> &controller);
    QString sectionKey(int section) const;

    std::weak_ptr<SettingsDetailedTableViewControllerDelegate> m_delegate;
    std::optional<QHash<QString, QStringList>> m_rowKeysDict;
    QPointer<kit::TableView> m_tableView;
};
