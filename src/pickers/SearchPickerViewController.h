#pragma once

#include "pickers/PickerBaseViewController.h"

#include "Model/CoreData/ZLDataItemSL.h"

#include "platform/kit/Layout.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

class QLabel;
class QTimer;
class ZLActivityIndicatorViewController;

// The picker of parameterized lists whose values come from a search on the server: the typed
// text goes out with the list request body the opening screen stored in the parameter, the found
// rows come back as a data item, and one or several of them are chosen. A message bar under the
// search bar shows the server's remark about the result, alternating with a fixed hint.
//
// The table lists only the rows that have an item name, while the parameter and the receivers
// count positions among all rows of the data item: each listed row keeps its position in the
// data item, and the hand-back and the restored choice go through it.
class SearchPickerViewController : public PickerBaseViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public kit::SearchBarDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("SearchPickerViewController");
    static inline const QString StaticMessage = QStringLiteral("Narrow down results by modifying search");
    static inline const QString ReceiveError = QStringLiteral("Error receiving data.");
    // Only the return key searches, and the desktop draws no keyboard whose key says so: the
    // empty field tells it.
    static inline const QString SearchPlaceholder = QStringLiteral("Type, then press Enter to search");
    static constexpr int SearchBarHeight = 44;
    // How long a single-select choice shows its mark before the picker finishes, in ms.
    static constexpr int SingleSelectFinishDelay = 300;
    static constexpr double BarSlideDuration = 0.2;
    static constexpr double BarFlipDuration = 1.5;
    // The message label's perspective entry (m34), one over 500.
    static constexpr double BarLabelPerspective = 0.002;
    static constexpr int BarAlternationInterval = 5000;
    static constexpr double CloseMarkPointSize = 20.0;

    SearchPickerViewController();
    ~SearchPickerViewController() override;

    // The scene "SearchPickerViewControllerNAV" of the storyboard "Pickers".
    static kit::Ref<kit::NavigationController> createFormNib();
    // Adds that scene to the storyboard; the pickers' registration calls it.
    static void registerScene();

    // --- Outlets; each connection configures its view ---
    kit::TableView *resultTableView() const { return m_resultTableView; }
    void setResultTableView(kit::TableView *table);
    kit::SearchBar *searchBar() const { return m_searchBar; }
    void setSearchBar(kit::SearchBar *bar);
    QLabel *barLabel() const { return m_barLabel; }
    void setBarLabel(QLabel *label);
    const kit::Ref<kit::LayoutConstraint> &barTop() const { return m_barTop; }
    void setBarTop(kit::Ref<kit::LayoutConstraint> constraint) { m_barTop = std::move(constraint); }
    QWidget *barView() const { return m_barView; }
    void setBarView(QWidget *view) { m_barView = view; }
    QLabel *barCloseLabel() const { return m_barCloseLabel; }
    void setBarCloseLabel(QLabel *label);

    // The close mark's action: hides the bar; the message stays in the parameter.
    void closeBarView();

    // --- State ---
    QString dynamicMsg() const { return m_dynamicMsg; }
    void setDynamicMsg(const QString &message);
    QString staticMsg() const { return StaticMessage; }
    QString searchString() const { return m_searchString; }
    void setSearchString(const QString &text) { m_searchString = text; }
    bool didUseSearch() const { return m_didUseSearch; }
    void setDidUseSearch(bool used) { m_didUseSearch = used; }
    bool isSingleSelect() const { return m_isSingleSelect; }
    void setIsSingleSelect(bool single);
    const platform::store::Ref<ZLDataItemSL> &dataItem() const { return m_dataItem; }
    void setDataItem(const platform::store::Ref<ZLDataItemSL> &item);
    const QStringList &resultValues() const { return m_resultValues; }
    // Positions in resultValues, in the order chosen.
    const QList<qint64> &selectedIndexes() const { return m_selectedIndexes; }
    void setSelectedIndexes(const QList<qint64> &indexes);
    // For each row of resultValues, its position among the data item's rows.
    const std::vector<qint64> &rowPositions() const { return m_rowPositions; }
    // selectedIndexes as positions among the data item's rows, in the same order.
    QList<qint64> selectedRowPositions() const;
    bool allSelected() const { return m_allSelected; }
    // The wait screen, made on the first read and kept for the picker's life.
    ZLActivityIndicatorViewController *indicationViewController();
    bool hasIndicationViewController() const { return bool(m_indicationViewController); }
    // The alternation's timer while it runs; owned by the picker.
    QTimer *alertTimer() const { return m_alertTimer; }
    // Whether the bar stands shown (its top offset is 0).
    bool isMessageBarShown() const;

    // The search body for the typed text, or nothing when the parameter, its stored body or the
    // body's "Parameters" cannot be read.
    std::optional<QJsonObject> requestDictForSearchText(const QString &text) const;
    void requestDataItemForSearchText(const QString &text);

    // --- Picker ---
    void dataSourceParameterDidSet() override;
    void didEndSelecting() override;
    void didCancel() override;

    // --- Search bar ---
    void searchBarTextDidChange(kit::SearchBar *searchBar, const QString &text) override;
    bool searchBarShouldBeginEditing(kit::SearchBar *) override { return true; }
    bool searchBarShouldEndEditing(kit::SearchBar *) override { return true; }
    void searchBarSearchButtonClicked(kit::SearchBar *searchBar) override;

    // --- Table ---
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didDeselectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void scrollViewWillBeginDragging(kit::ScrollView *scrollView) override;

    // The header's button.
    void selectAllAction();
    // One tick of the alternation: the label flips to the other text.
    void flipBarLabel();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void presentAlert(const QString &message);
    void selectAllValues();
    void deSelectAllValues();
    void chooseRow(int row, bool chosen);
    void showBarMessage(const QString &message, bool animated);
    void hideMessagesBarAnimated(bool animated);
    void animateMessageBar();
    void stopMessageBarAnimation();
    // Dismisses the wait screen, then runs `then` (at once when it is not up).
    void dismissIndication(std::function<void()> then);

    QPointer<kit::TableView> m_resultTableView;
    QPointer<kit::SearchBar> m_searchBar;
    QPointer<QLabel> m_barLabel;
    kit::Ref<kit::LayoutConstraint> m_barTop;
    QPointer<QWidget> m_barView;
    QPointer<QLabel> m_barCloseLabel;

    kit::Ref<ZLActivityIndicatorViewController> m_indicationViewController;
    QString m_dynamicMsg;
    QString m_searchString;
    bool m_didUseSearch = false;
    bool m_isSingleSelect = false;
    platform::store::Ref<ZLDataItemSL> m_dataItem;
    QStringList m_resultValues;
    std::vector<qint64> m_rowPositions;
    QList<qint64> m_selectedIndexes;
    // One flag per row of resultValues: whether selectedIndexes holds it.
    std::vector<char> m_chosen;
    bool m_allSelected = false;
    bool m_appearedOnce = false;
    QPointer<QTimer> m_alertTimer;
};
