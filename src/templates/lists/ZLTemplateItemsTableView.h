#pragma once

#include "templates/base/RowViewModel.h"
#include "templates/lists/ZLTemplatesBaseTableViewCellDelegate.h"

#include "ui/KOVPanItemType.h"

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QList>
#include <QRect>

class ZLTemplateItemsTableView;
class ZLGridColumn;

// The owner of a template items table. All four are required.
class ZLTemplateItemsTableViewDelegate
{
public:
    virtual ~ZLTemplateItemsTableViewDelegate() = default;
    // A row was selected and the tap is the cell's action; `sourceRect` is in the cell's
    // coordinates.
    virtual void templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *table, const CellViewModelRef &model,
                                                      QWidget *originView, const QRect &sourceRect) = 0;
    // The full text of a cell was asked for.
    virtual void templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *table, const CellViewModelRef &model) = 0;
    // An item of a row's swipe panel was tapped.
    virtual void templatesTableViewDidTap(ZLTemplateItemsTableView *table, const CellViewModelRef &model,
                                          KOVPanItemType itemType, QWidget *originView, const QRect &sourceRect) = 0;
    // The button of a section header was tapped.
    virtual void templatesTableViewDidClickHeder(ZLTemplateItemsTableView *table) = 0;
};

// The table that shows whole data rows column by column: a section per row model, a row per
// cell model, each drawn by the row cell that suits the column's type. It is its own data source
// and delegate and the owner of the cells it hands out, and passes their events to its owner.
class ZLTemplateItemsTableView : public kit::TableView,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public ZLTemplatesBaseTableViewCellDelegate
{
public:
    // Reuse identifiers.
    static inline const QString MapCell = QStringLiteral("mapCell");
    static inline const QString PlainCell = QStringLiteral("plainCell");
    static inline const QString IconCell = QStringLiteral("iconCell");
    static inline const QString SparkCell = QStringLiteral("sparkCell");
    static inline const QString SmartCell = QStringLiteral("smartCell");
    static inline const QString PhoneCell = QStringLiteral("phoneSmartCell");
    static inline const QString CellularPhoneCell = QStringLiteral("phoneCellularSmartCell");
    static inline const QString AddressCell = QStringLiteral("addressSmartCell");
    static inline const QString BoxFolderCell = QStringLiteral("boxSmartCell");
    static inline const QString ActionCell = QStringLiteral("actionCell");
    static inline const QString ImageCell = QStringLiteral("imageCell");
    static inline const QString FontCell = QStringLiteral("fontCell");
    static inline const QString DetailsHeader = QStringLiteral("detailsHeader");

    explicit ZLTemplateItemsTableView(QWidget *parent = nullptr);
    using kit::TableView::cellForRowAtIndexPath;
    using kit::TableView::numberOfRowsInSection;
    ~ZLTemplateItemsTableView() override;

    const QList<RowViewModelRef> &rowsModels() const { return m_rowsModels; }
    // Every assignment reloads the table.
    void setRowsModels(QList<RowViewModelRef> rowsModels);
    bool isDetailed() const { return m_isDetailed; }
    void setIsDetailed(bool isDetailed) { m_isDetailed = isDetailed; }
    bool isForCalculation() const { return m_isForCalculation; }
    void setIsForCalculation(bool isForCalculation) { m_isForCalculation = isForCalculation; }
    const QList<int> &openedCellsIndexesArray() const { return m_openedCellsIndexesArray; }
    void setOpenedCellsIndexesArray(QList<int> indexes) { m_openedCellsIndexesArray = std::move(indexes); }
    // Held without ownership.
    ZLTemplateItemsTableViewDelegate *modelDelegate() const { return m_modelDelegate.get(); }
    void setModelDelegate(ZLTemplateItemsTableViewDelegate *delegate) { m_modelDelegate.set(delegate); }
    void setModelDelegate(const kit::Ref<ZLTemplateItemsTableViewDelegate> &delegate) { m_modelDelegate.set(delegate); }

    // Empties the opened rows and reloads.
    void reset();
    // The header's button: tells the owner.
    void headerSelected();

    // The reuse identifier of the row cell for a column (its interface file is the cell class's).
    static QString reuseIdentifierForColumn(const ZLGridColumn *column);
    // The row height for a column, in points; AutomaticDimension for rows that size themselves.
    static int heightForColumn(const ZLGridColumn *column);
    static int estimatedHeightForColumn(const ZLGridColumn *column);
    // The section header's and footer's heights in points: 0.1 stands for none.
    double headerHeight() const;
    static double footerHeight() { return 0.1; }

    // Data source and table delegate.
    int numberOfSectionsInTableView(kit::TableView *) override;
    int numberOfRowsInSection(kit::TableView *, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override;
    int estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *, int section) override;
    double heightForFooterInSection(kit::TableView *, int section) override;
    QWidget *viewForHeaderInSection(kit::TableView *, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(kit::ScrollView *) override;

    // Cell owner.
    void ZLTemplateCell(ZLTemplatesBaseTableViewCell *cell, const CellViewModelRef &model, KOVPanItemType itemType) override;
    void ZLTemplateCelldidPressMore(ZLTemplatesBaseTableViewCell *cell, const CellViewModelRef &model) override;

private:
    void commonInit();
    // The cell model at an index path; none outside the rows.
    CellViewModelRef modelAt(const kit::IndexPath &indexPath) const;

    QList<RowViewModelRef> m_rowsModels;
    bool m_isDetailed = false;
    bool m_isForCalculation = false;
    QList<int> m_openedCellsIndexesArray;
    kit::DelegateRef<ZLTemplateItemsTableViewDelegate> m_modelDelegate;
};
