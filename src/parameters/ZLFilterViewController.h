#pragma once

#include "Model/FilterKey.h"
#include "ui/ZLFilterHandOff.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The slicer list: a section of the report's slicers and one of the current tab's column
// filters, one row per slicer with its selected count over its values. A row opens the values
// screen of its slicer; every change there, and Clear, reaches the delegate at once. Closing
// the list hands nothing over.
class ZLFilterViewController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public kit::PopoverPresentationControllerDelegate,
                               public ZLFilterDestination
{
public:
    // A slicer's key to the texts of its values (all of them, or the selected ones).
    using FilterValues = QHash<FilterKeyRef, QStringList>;
    // Column ID to value text to the number of rows holding it.
    using CountsDict = QHash<QString, QHash<QString, int>>;

    struct DataSourceKeys
    {
        static inline const QString reportKey = QStringLiteral("Report slicers");
        static inline const QString tabKey = QStringLiteral("Tab slicers");
    };

    static inline const QString StoryboardName = QStringLiteral("Main");
    static inline const QString Identifier = QStringLiteral("ZLFilterViewController");
    static inline const QString NavigationIdentifier = QStringLiteral("FilterNavID");
    static inline const QString DetailSegue = QStringLiteral("FilterDetailSegue");
    static inline const QString CellIdentifier = QStringLiteral("cell");
    // Read from the application's information list on phones only.
    static inline const QString StatusBarFlag = QStringLiteral("ZLIsStatusBarBlack");

    ZLFilterViewController() = default;
    ~ZLFilterViewController() override;

    kit::TableView *filterTableView() const { return m_filterTableView; }
    void setFilterTableView(kit::TableView *table);
    ZLFilterViewControllerDelegate *delegate() const { return m_delegate.get(); }
    // Held weakly.
    void setDelegate(ZLFilterViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<ZLFilterViewControllerDelegate> &delegate) { m_delegate.set(delegate); }
    const std::optional<FilterValues> &reportFilterValues() const { return m_reportFilterValues; }
    void setReportFilterValues(const std::optional<FilterValues> &values) { m_reportFilterValues = values; }
    const std::optional<FilterValues> &tabFilterValues() const { return m_tabFilterValues; }
    void setTabFilterValues(const std::optional<FilterValues> &values) { m_tabFilterValues = values; }
    const std::optional<CountsDict> &dataItemCountsDict() const { return m_dataItemCountsDict; }
    void setDataItemCountsDict(const std::optional<CountsDict> &counts) { m_dataItemCountsDict = counts; }
    const FilterValues &reportSelectedFilterValues() const { return m_reportSelectedFilterValues; }
    void setReportSelectedFilterValues(const FilterValues &values) { m_reportSelectedFilterValues = values; }
    const FilterValues &tabSelectedFilterValues() const { return m_tabSelectedFilterValues; }
    void setTabSelectedFilterValues(const FilterValues &values) { m_tabSelectedFilterValues = values; }

    // What the report screen hands over as the list opens, and the screen to tell.
    void setFilterHandOff(const ZLFilterHandOff &handOff) override;
    void setFilterDelegate(const std::weak_ptr<kit::ViewController> &delegate) override;

    // Recomputed on every call: the sections with values, and both selections, by section key.
    QHash<QString, FilterValues> dataSourceDict() const;
    QHash<QString, FilterValues> selectedDataSourceDict() const;

    void setBarAppearance();
    QString dataSourceKey(int section) const;
    FilterValues filterDictForSection(int section) const;
    QStringList valuesArrayForIndexPath(const kit::IndexPath &indexPath) const;
    // Rows sorted by name, localized and ignoring case; nullptr past the end.
    FilterKeyRef filterKeyForIndexPath(const kit::IndexPath &indexPath) const;
    QStringList selectedValuesFor(const FilterKeyRef &key, const QString &dataSource) const;
    void updateNumberOfFilters();

    void Clear(kit::BarButtonItem *sender);
    void done(kit::BarButtonItem *sender);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    QString titleForHeaderInSection(kit::TableView *table, int section) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    bool popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *controller) override;
    // Full screen where the width is compact; a popover elsewhere.
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                         const kit::TraitCollection &traits) override;
    void presentationControllerWillPresentWithAdaptiveStyle(kit::PresentationController *controller,
                                                            kit::ModalPresentationStyle style,
                                                            kit::TransitionCoordinator *coordinator) override;

private:
    // The selection map of a section key.
    FilterValues &selectionFor(const QString &dataSource);
    void takeSelection(const QString &dataSource, const FilterKeyRef &key, const QStringList &values);
    void reportToDelegate();
    void close();

    QPointer<kit::TableView> m_filterTableView;
    kit::DelegateRef<ZLFilterViewControllerDelegate> m_delegate;
    std::optional<FilterValues> m_reportFilterValues;
    std::optional<FilterValues> m_tabFilterValues;
    std::optional<CountsDict> m_dataItemCountsDict;
    FilterValues m_reportSelectedFilterValues;
    FilterValues m_tabSelectedFilterValues;
};

// True when two keys stand for one slicer of a section: report slicers by slicer ID, column
// filters by the column they filter (two missing IDs are the same).
bool filterKeysMatch(const FilterKey &a, const FilterKey &b, const QString &dataSource);
