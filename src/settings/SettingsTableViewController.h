#pragma once

// Complete for the inline members of the shell's headers.
#include "platform/kit/Label.h"
#include "shell/MainScreenViewController.h"

#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class SettingsDetailedTableViewController;
class SettingsInternalDelegate;

// What the General settings screen tells the menu that pushed it: an action text ("Privacy
// policy" is the only one the menu acts on).
class SettingsDetailedTableViewControllerDelegate
{
public:
    virtual ~SettingsDetailedTableViewControllerDelegate() = default;
    virtual void settingsDetailedTableViewControllerDidSelectAction(SettingsDetailedTableViewController *controller,
                                                                    const QString &action) = 0;
};

// What the menu sets on the General screen it pushes, without knowing its class.
class SettingsDetailedTableViewControllerDelegateHolder
{
public:
    virtual ~SettingsDetailedTableViewControllerDelegateHolder() = default;
    virtual void setDelegate(const std::shared_ptr<SettingsDetailedTableViewControllerDelegate> &delegate) = 0;
};

// The settings menu, first screen of the settings panel: "General", "Performance", "Send
// feedback", "Activity center" (with the badge of actions waiting since the activity center was
// last opened) and the log-out control. "General" pushes the General screen; every other choice
// goes to the panel as an action, on the next turn of the main queue.
class SettingsTableViewController : public kit::ViewController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate,
                                    public SettingsDetailedTableViewControllerDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("SettingsTableViewController");
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static inline const QString GeneralSegue = QStringLiteral("GeneralSegue");
    static inline const QString GeneralIdentifier = QStringLiteral("SettingsDetailedTableViewController");
    static inline const QString ActivityCenterTitle = QStringLiteral("Activity center");
    static inline const QString PrivacyPolicyAction = QStringLiteral("Privacy policy");
    static inline const QString LastVisitKey = QStringLiteral("zlactivitylogrecentload");

    SettingsTableViewController();
    ~SettingsTableViewController() override;

    std::shared_ptr<SettingsInternalDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SettingsInternalDelegate> &delegate) { m_delegate = delegate; }

    QLabel *logoutBack() const { return m_logoutBack; }
    void setLogoutBack(QLabel *label);
    kit::TableView *settingsTableView() const { return m_settingsTableView; }
    void setSettingsTableView(kit::TableView *table);
    QLabel *logOutLabel() const { return m_logOutLabel; }
    void setLogOutLabel(QLabel *label);
    const QStringList &dataSource() const { return m_dataSource; }

    void logoutSelected();
    void done();

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void willDisplayCell(kit::TableView *table, kit::TableViewCell *cell, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    void settingsDetailedTableViewControllerDidSelectAction(SettingsDetailedTableViewController *controller,
                                                            const QString &action) override;
    static void updateDetailLabelForDispatchCount(QLabel *label, int dispatchCount);

    // The actions waiting since the last visit of the activity center.
    static int waitingActionsCount();
    // The moment after which a waiting action counts, in seconds since 1970: the stored text,
    // 0 when nothing is stored, now when the text is not a (finite) number.
    static double lastVisitThreshold(const QString &stored, double nowSeconds);
    // Of these dispatch dates (invalid: none), how many are strictly after `threshold`.
    static int countAfter(const QList<QDateTime> &dispatchDates, double threshold);
    // The badge's text for a count above 0.
    static QString badgeText(int count);

    static void registerInterfaceFile();

protected:
    void loadView() override;

private:
    void selectRow(int row);

    std::weak_ptr<SettingsInternalDelegate> m_delegate;
    QPointer<QLabel> m_logoutBack;
    QPointer<kit::TableView> m_settingsTableView;
    QPointer<QLabel> m_logOutLabel;
    const QStringList m_dataSource{QStringLiteral("General"), QStringLiteral("Performance"),
                                   QStringLiteral("Send feedback"), QStringLiteral("Activity center")};
};
