/*
 * Shows one data row as a table of its columns and passes on what the user does there: table taps
 * go to inherited action methods, menu choices to the template delegate. The row, grid and table
 * are to be set before viewDidLoad(), which builds the single row model and hands it to the table;
 * later redraws reuse that model. The model is created with m_work, whose cache is emptied on a
 * size change and which is cancelled when the screen is destroyed.
 */
#include "templates/lists/DetailsViewController.h"

#include "actions/ActionsRightMenuViewController.h"
#include "actions/DetailActionsMenu.h"

#include "ui/KOVPanContainer.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"


DetailsViewController::DetailsViewController() = default;

DetailsViewController::~DetailsViewController()
{
    // Members are still alive in the destructor's body, so the work is cancelled before the row,
    // grid and model are released.
    m_work.cancel();
}

void DetailsViewController::setGridManagedObject(const platform::store::Ref<ZLGrid> &grid)
{
    // Setting the same grid again costs no redraw.
    if (grid.get() == m_gridManagedObject.get())
        return;
    m_gridManagedObject = grid;
    if (m_rowTabelView)
        m_rowTabelView->reloadData();
}

RowViewModelRef DetailsViewController::createRowModel()
{
    // Without a grid the model is made with an empty column list, so the method can be called
    // before one is set.
    const QList<platform::store::Ref<ZLGridColumn>> columns =
        m_gridManagedObject ? m_gridManagedObject->columnsArray() : QList<platform::store::Ref<ZLGridColumn>>();
    return RowViewModel::createRowModelForRow(m_row, columns, m_work);
}

void DetailsViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    setMenuButton();
    m_currentRowModel = createRowModel();
    if (m_rowTabelView) {
        m_rowTabelView->setModelDelegate(static_cast<ZLTemplateItemsTableViewDelegate *>(this));
        kit::view::setBackgroundColor(m_rowTabelView, SkinManager::defaultManager().colors().containerBackgroundColor());
        // The table takes a list of rows; this screen gives it just one.
        m_rowTabelView->setRowsModels({m_currentRowModel});
    }
}

void DetailsViewController::viewWillAppear(bool animated)
{
    TabContainerViewController::viewWillAppear(animated);
    // Runs at each appearance, so the table is also redrawn on coming back from another screen.
    if (m_rowTabelView)
        m_rowTabelView->reloadData();
}

void DetailsViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // The animation block may run after the screen has closed. A weak pointer neither keeps the
    // screen alive nor dangles; the block simply returns when the screen is gone.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    coordinator.animateAlongsideTransition([weak](kit::TransitionContext &) {
        auto self = std::static_pointer_cast<DetailsViewController>(weak.lock());
        if (!self)
            return;
        platform::NotificationCenter::defaultCenter().post(kPanItemClose);
        // Pictures and maps are made again for the new width.
        if (const PageCacheRef &cache = self->m_work.sharedCache())
            cache->removeAllObjects();
        // Must follow the emptying of the cache, as cells made again before it could pick up
        // pictures of the old width.
        if (self->m_rowTabelView)
            self->m_rowTabelView->reset();
    });
}

// The ID is not used: the call redraws the table from the present row model.
void DetailsViewController::updateDataItemID(const QString &)
{
    if (m_rowTabelView)
        m_rowTabelView->reloadData();
}

void DetailsViewController::setMenuButton()
{
    // The callback is handed the screen, so the lambda captures nothing and the button holds no
    // reference back to it. The cast holds because *this is the screen passed here.
    m_menuButton = DetailActionsMenu::placeMenuButton(*this, QStringLiteral("detailsMenuButton"), [](kit::ViewController &screen) {
        static_cast<DetailsViewController &>(screen).openMenu();
    });
}

void DetailsViewController::openMenu()
{
    // Filled anew at each opening, so the menu gets the row and grid of that moment; without a
    // grid its action list is empty.
    DetailActionsMenu menu;
    menu.segueIdentifier = ActionsRightMenuSegue;
    menu.menuButton = m_menuButton;
    menu.detailedDelegate = static_cast<ZLDetailedDelegate *>(this);
    menu.popoverDelegate = static_cast<kit::PopoverPresentationControllerDelegate *>(this);
    menu.row = m_row;
    menu.actions = m_gridManagedObject ? m_gridManagedObject->outGridActionsArray() : QList<platform::store::Ref<ZLAction>>();
    // Kept weakly, so actionsMenu() gives null once the menu has been destroyed.
    m_actionsMenu = menu.open(*this);
}

std::optional<kit::ModalPresentationStyle> DetailsViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                           const kit::TraitCollection &)
{
    return kit::ModalPresentationStyle::None;
}

// Claims every operation, so one added to the interface would be reported as answered here too and
// needs an implementation in this class.
bool DetailsViewController::answers(ZLDetailedDelegate::Operation) const
{
    return true;
}

void DetailsViewController::screenCaptureButtonAction()
{
    ZLTemplateDelegate *delegate = templateDelegate();
    // The delegate is optional and may not offer the operation; in either case the tap does
    // nothing.
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::ScreenCaptureButtonAction))
        delegate->screenCaptureButtonAction();
}

void DetailsViewController::actionsRightMenuDidSelectAction(const platform::store::Ref<ZLAction> &action)
{
    ZLTemplateDelegate *delegate = templateDelegate();
    // The menu reports the action alone; the row it applies to is added here.
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
        delegate->launchActionViewControllerWithAction(action, m_row);
}

void DetailsViewController::templatesTableViewDidSelectCellModel(ZLTemplateItemsTableView *, const CellViewModelRef &model,
                                                                 QWidget *originView, const QRect &sourceRect)
{
    // The table argument is dropped, as the screen has a single table. The view and rectangle of
    // the tap go along with the model.
    performActionForCellModel(model, originView, sourceRect);
}

void DetailsViewController::templatesTableViewDidSelectMoreText(ZLTemplateItemsTableView *, const CellViewModelRef &model)
{
    openMoreTextForCellModel(model);
}

void DetailsViewController::templatesTableViewDidTap(ZLTemplateItemsTableView *, const CellViewModelRef &model,
                                                     KOVPanItemType itemType, QWidget *originView, const QRect &sourceRect)
{
    // Unlike a plain cell tap, the pan item's type is passed on as well, since one cell can offer
    // several.
    performActionForPanItemType(itemType, model, originView, sourceRect);
}
