#pragma once

#include "actions/ZLDetailedDelegate.h"
#include "platform/kit/PopoverPresentationController.h"
#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"
#include "templates/base/TabContainerViewController.h"
#include "templates/lists/ZLTemplateItemsTableView.h"

#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

class ActionsRightMenuViewController;
class ZLAction;
class ZLDIRow;
class ZLGrid;

namespace kit {
class BarButtonItem;
}

// The detail screen of one data row of a grid template: every column, primary or not, one under
// the other, with a menu button for the template's out-grid actions on this row. The report
// screen opens it on a phone when a list or a grid asks for a row's detail.
class DetailsViewController : public TabContainerViewController,
                              public ZLTemplateItemsTableViewDelegate,
                              public ZLDetailedDelegate,
                              public kit::PopoverPresentationControllerDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("DetailsViewController");
    static inline const QString ActionsRightMenuSegue = QStringLiteral("ActionsRightMenu");

    DetailsViewController();
    ~DetailsViewController() override;

    const platform::store::Ref<ZLGrid> &gridManagedObject() const { return m_gridManagedObject; }
    // A different grid is stored and the table redrawn; the row model is not rebuilt.
    void setGridManagedObject(const platform::store::Ref<ZLGrid> &grid);
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }
    ZLTemplateItemsTableView *rowTabelView() const { return m_rowTabelView; }
    void setRowTabelView(ZLTemplateItemsTableView *table) { m_rowTabelView = table; }
    const kit::Ref<kit::BarButtonItem> &menuButton() const { return m_menuButton; }
    const RowViewModelRef &currentRowModel() const { return m_currentRowModel; }
    PageWork &pageWork() { return m_work; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void updateDataItemID(const QString &dataItemID) override;

    void setMenuButton();
    void openMenu();
    RowViewModelRef createRowModel();

    // What the actions menu reports.
    bool answers(ZLDetailedDelegate::Operation operation) const override;
    void screenCaptureButtonAction() override;
    void actionsRightMenuDidSelectAction(const platform::store::Ref<ZLAction> &action) override;
    // The actions menu stays a popover on compact widths too; a tap outside closes it.
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                         const kit::TraitCollection &traits) override;
    // The menu shown from the menu button, until it closes.
    kit::Ref<ActionsRightMenuViewController> actionsMenu() const { return m_actionsMenu.lock(); }

    void templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *table, const CellViewModelRef &model,
                                              QWidget *originView, const QRect &sourceRect) override;
    void templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *table, const CellViewModelRef &model) override;
    void templatesTableViewDidTap(ZLTemplateItemsTableView *table, const CellViewModelRef &model, KOVPanItemType itemType,
                                  QWidget *originView, const QRect &sourceRect) override;
    void templatesTableViewDidClickHeder(ZLTemplateItemsTableView *) override {}

private:
    platform::store::Ref<ZLGrid> m_gridManagedObject;
    platform::store::Ref<ZLDIRow> m_row;
    QPointer<ZLTemplateItemsTableView> m_rowTabelView;
    kit::Ref<kit::BarButtonItem> m_menuButton;
    RowViewModelRef m_currentRowModel;
    // Its queues have no label.
    PageWork m_work{QString(), QString()};
    std::weak_ptr<ActionsRightMenuViewController> m_actionsMenu;
};
