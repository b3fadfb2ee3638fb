#pragma once

#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLDataItem.h"

#include "platform/kit/FrozenGridView.h"
#include "platform/kit/Ref.h"
#include "ui/ZLFilterHandOff.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;

// One data item as a plain grid of texts, a column per data-item column: the activity log (which
// asks the server for the history of submitted actions and stores it as "History") and the raw
// data view of a report page (which shows the data item it is given and asks for nothing).
class DIGridViewController : public TabContainerViewController,
                             public kit::FrozenGridViewDataSource,
                             public kit::FrozenGridViewDelegate,
                             public ZLFilterViewControllerDelegate
{
public:
    using Rows = QList<platform::store::Ref<ZLDIRow>>;
    static inline const QString SettingsStoryboard = QStringLiteral("Settings");
    static inline const QString Identifier = QStringLiteral("DIGridViewController");
    static inline const QString RawDataStoryboard = QStringLiteral("SharedViewControllers");
    static inline const QString RawDataIdentifier = QStringLiteral("TemplatesGridVC");
    static inline const QString HistoryDataItemID = QStringLiteral("History");
    static constexpr int FirstReloadDelayMilliseconds = 10;
    static constexpr double FirstColumnAllowance = 14.0;
    static constexpr double CellMargin = 20.0;

    DIGridViewController();
    ~DIGridViewController() override;

    const platform::store::Ref<ZLDataItem> &dataItem() const { return m_dataItem; }
    void setDataItem(const platform::store::Ref<ZLDataItem> &item) { m_dataItem = item; }
    const std::optional<Rows> &dataRows() const { return m_dataRows; }
    const QList<double> &columnWidthArray() const { return m_columnWidthArray; }
    double tableWidth() const { return m_tableWidth; }
    QString showDataFilterForColumnID() const { return m_showDataFilterForColumnID; }
    kit::FrozenGridView *gridView() const { return m_gridView; }
    QLabel *noDataLabel() const { return m_noDataLabel; }
    // Requests sent for the history, for tests.
    int historyRequests() const { return m_historyRequests; }

    // The history request's body: today's date as "/Date(yyyy-MM-dd)/" in the device's time
    // zone, always in the Gregorian calendar with Latin digits (the server reads it so).
    static QJsonObject historyRequestBody(const QDateTime &now);

    void loadFromServer();
    void getHistoryFromServer();
    void refreshData();
    void done();
    void fullReload();
    void reload();
    QList<double> getTableColumnsWidthArray();
    void filterButtonFix(bool full);
    // The filter popover over the columns' distinct values; nothing without a filter column or
    // columns.
    void showDataFilterPopUp();
    // The filter's glyph button in the activity log's bar; none elsewhere.
    const kit::Ref<kit::BarButtonItem> &filterButton() const { return m_filterButton; }
    // What the filter popover is given: every column with an identifier, its distinct values and
    // their counts, and the filter in force.
    ZLFilterHandOff filterHandOff() const;
    // The popover's choice: the grid shows the rows that pass it, or all rows without one.
    void ZLFilterViewController(::ZLFilterViewController *list, const std::optional<QHash<QString, QStringList>> &didFilterReport,
                                const std::optional<ZLFilterHandOff::Values> &tabDict) override;
    using TabContainerViewController::showNoDataLabelWithFrame;
    void showNoDataLabelWithFrame(const QRect &frame) override;
    void removeNoDataLabel() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    int numberOfSectionsInGridView(kit::FrozenGridView *grid) override;
    double widthForSection(kit::FrozenGridView *grid, int section) override;
    int numberOfRowsInGridView(kit::FrozenGridView *grid) override;
    int numberOfColumnsInSection(kit::FrozenGridView *grid, int section) override;
    double widthForColumnAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    kit::FrozenGridViewCell *cellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    kit::FrozenGridViewCell *headerCellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;

    // Sends the history request; the server client unless set (a test's stand-in).
    using HistorySender = std::function<void(const QJsonObject &body,
                                             std::function<void(const std::optional<QJsonObject> &reply, const platform::Error &error)>)>;
    void setHistorySender(HistorySender sender) { m_historySender = std::move(sender); }
    // The cancel of the wait screen: ends this request only, without an alert.
    void cancelHistory();

private:
    void dismissWaitScreen(std::function<void()> then);
    void historyReplied(quint64 generation, const std::optional<QJsonObject> &reply, const platform::Error &error);
    void updateNoDataLabel();
    const QList<platform::store::Ref<ZLDIColumn>> &columns() const { return m_columns; }

    platform::store::Ref<ZLDataItem> m_dataItem;
    std::optional<Rows> m_dataRows;
    QList<platform::store::Ref<ZLDIColumn>> m_columns;
    QList<double> m_columnWidthArray;
    double m_tableWidth = 0;
    QString m_showDataFilterForColumnID;
    QPointer<kit::FrozenGridView> m_gridView;
    // The width the columns were last measured for.
    int m_laidOutWidth = -1;
    QPointer<QLabel> m_noDataLabel;
    // The history request in flight; a cancel or a newer request moves it on, so an earlier
    // answer is let go.
    quint64 m_historyGeneration = 0;
    bool m_historyInFlight = false;
    int m_historyRequests = 0;
    HistorySender m_historySender;
    kit::Ref<kit::BarButtonItem> m_filterButton;
};
