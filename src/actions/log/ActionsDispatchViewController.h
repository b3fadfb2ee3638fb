#pragma once

#include "actions/log/ActionDispatchTableViewCellDelegate.h"
#include "actions/log/TextPair.h"

#include "Model/CoreData/DispatchStatus.h"
#include "Model/ZLDateFormatter.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"
#include "platform/store/Ref.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class ZLAction;
class ZLActionDispatch;
class ZLActivityIndicatorViewController;

// How a row shows a status: its text, the text's colour, and whether its buttons work.
struct DispatchStatusVariables
{
    QString description;
    QColor color;
    bool isEnabled = true;
};

// The activity center's list of kept actions: those that wait, are being resent or failed, each
// with its time and status and its resend, discard and details buttons, and a bar button that
// resends them all. It follows the dispatch center's "DispatchUpdated".
class ActionsDispatchViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public ActionDispatchTableViewCellDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("Settings");
    static inline const QString Identifier = QStringLiteral("ActionsDispatchViewController");
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static inline const QString LastVisitKey = QStringLiteral("zlactivitylogrecentload");
    static inline const QString OfflineMessage = QStringLiteral("The Internet connection appears to be offline.");
    static constexpr int EstimatedRowHeight = 206;

    using Record = platform::store::Ref<ZLActionDispatch>;

    ActionsDispatchViewController();
    ~ActionsDispatchViewController() override;

    // Outlets; each setter styles its view from the skin as it is connected.
    kit::TabBarItem &actionsLogBarItem() { return tabBarItem(); }
    kit::BarButtonItem *doneBarButton() const { return m_doneBarButton.get(); }
    void setDoneBarButton(const kit::Ref<kit::BarButtonItem> &item);
    kit::BarButtonItem *resendBarButton() const { return m_resendBarButton.get(); }
    void setResendBarButton(const kit::Ref<kit::BarButtonItem> &item);
    QLabel *noActionsToDisplay() const { return m_noActionsToDisplay; }
    void setNoActionsToDisplay(QLabel *label);
    QWidget *noActivityView() const { return m_noActivityView; }
    void setNoActivityView(QWidget *view) { m_noActivityView = view; }
    kit::TableView *actionsTableView() const { return m_actionsTableView; }
    void setActionsTableView(kit::TableView *table);

    // Made on first use; cancelling it cancels every running server request.
    kit::Ref<ZLActivityIndicatorViewController> indicationViewController();
    void setIndicationViewController(const kit::Ref<ZLActivityIndicatorViewController> &controller)
    {
        m_indicationViewController = controller;
    }
    const QList<Record> &dispatchesDataSource() const { return m_dispatchesDataSource; }
    const QHash<QString, platform::store::Ref<ZLAction>> &actionsDict() const { return m_actionsDict; }
    ZLDateFormatter &dateFormatter() { return *m_dateFormatter; }

    void viewDidLoad() override;
    // Rebuilds the list and redraws the table.
    void reloadData();
    // The list's rebuilds so far (each "DispatchUpdated" turn of the main queue makes one).
    int rebuildCount() const { return m_rebuildCount; }

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;

    void actionCellDidSelectDelete(ActionDispatchTableViewCell *cell, int index) override;
    void actionCellDidSelectReSubmit(ActionDispatchTableViewCell *cell, int index) override;
    void actionCellDidSelectMoreDetails(ActionDispatchTableViewCell *cell, int index) override;
    void openActionVCForDispatch(const Record &record);
    void resendAll();
    void done();
    static DispatchStatusVariables statusVariablesForDispatchStatus(DispatchStatus status);
    void openDetailedWithData(const TextPairs &general, const TextPairs &parameters, const QString &title);

    // The details of a record: where it was run from, and what it was sent with.
    static TextPairs generalDetails(const ZLActionDispatch &record);
    static TextPairs parameterDetails(const ZLActionDispatch &record);
    // The name a row shows: the stored action's, else the one its body was sent under.
    QString actionNameForRecord(const ZLActionDispatch &record) const;

    static void registerInterfaceFile();

private:
    void resetData();
    // "DispatchUpdated" arrives once per status change; a resend of many records makes many in
    // one turn of the main queue, and one rebuild after them shows the same.
    void scheduleReload();
    void showOfflineAlert();
    bool hasResendButton();

    kit::Ref<kit::BarButtonItem> m_doneBarButton;
    kit::Ref<kit::BarButtonItem> m_resendBarButton;
    QPointer<QLabel> m_noActionsToDisplay;
    QPointer<QWidget> m_noActivityView;
    QPointer<kit::TableView> m_actionsTableView;
    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    QList<Record> m_dispatchesDataSource;
    QHash<QString, platform::store::Ref<ZLAction>> m_actionsDict;
    std::unique_ptr<ZLDateFormatter> m_dateFormatter;
    bool m_reloadScheduled = false;
    int m_rebuildCount = 0;
};
