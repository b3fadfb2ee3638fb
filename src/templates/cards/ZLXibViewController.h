#pragma once

#include "templates/cards/ZLXibContainerSizeModel.h"
#include "templates/cards/ZLXibViewModel.h"

#include "templates/base/TabContainerViewController.h"

#include "actions/ZLDetailedDelegate.h"

#include "platform/kit/PopoverPresentationController.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGrid.h"

#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

class ZLAction;
class ZLGridColumn;
class ZLXibContainer;
class ZLXibView;
namespace kit {
class BarButtonItem;
class ScrollView;
}

// The card detail of one data row of a grid template: the row bound to the template's detail
// card layout, centred at the top of a vertical scroll view and fitted to the size classes
// again on every size change. Taps on its elements run the mapping's action or the column's
// tap, the menu button offers the template's out-grid actions for the row, and a write-back to
// the row's data item binds the row again.
class ZLXibViewController : public TabContainerViewController,
                            public ZLXibViewDelegate,
                            public ZLDetailedDelegate,
                            public kit::PopoverPresentationControllerDelegate
{
public:
    static inline const QString SegueIdentifier = QStringLiteral("SegueToXibDetailedView");
    static inline const QString ActionsRightMenuSegue = QStringLiteral("XibActionsRightMenu");

    ZLXibViewController();
    ~ZLXibViewController() override;

    const platform::store::Ref<ZLGrid> &modelManagedObject() const { return m_modelManagedObject; }
    void setModelManagedObject(const platform::store::Ref<ZLGrid> &grid) { m_modelManagedObject = grid; }
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }

    // Made empty on first access.
    ZLXibView *xibView();
    kit::ScrollView *containerSV() const { return m_containerSV; }
    const std::optional<ZLXibContainerSizeModel> &viewSizeModel() const { return m_viewSizeModel; }
    const CardSharedCacheRef &sharedCache();
    const std::shared_ptr<PageWorkQueue> &imageTaskQ();
    const std::shared_ptr<PageWorkQueue> &mapTaskQ();
    bool imageTaskQCancelled() const { return isCancelled(m_imageTaskQCancelled); }
    bool mapTaskQCancelled() const { return isCancelled(m_mapTaskQCancelled); }
    const kit::Ref<kit::BarButtonItem> &menuButton() const { return m_menuButton; }
    // Where the card was placed last, in points, before rounding to whole pixels of the view.
    QRectF cardFrame() const { return m_cardFrame; }
    // How many times the row was bound to the card (once at loading, once per update).
    int bindCount() const { return m_bindCount; }

    void viewDidLoad() override;
    void willTransitionToTraitCollection(const kit::TraitCollection &traits, kit::TransitionCoordinator &coordinator) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void calculateContentSizeForTraitCollection(kit::TraitCollection traits, const QSizeF &size);
    // The detail layout's root, newly built, when it is a card container; nothing else.
    std::unique_ptr<ZLXibContainer> containerXibView() const;

    void xibViewDidselectTagForSubView(ZLXibView *xibView, quint64 tag, QWidget *subView) override;
    void performActionForGridColumn(const platform::store::Ref<ZLGridColumn> &column, QWidget *view);
    void updateDataItemID(const QString &dataItemID) override;

    void setMenuButton();
    // The row's actions menu, by "XibActionsRightMenu".
    void openMenu();

    // What the actions menu reports; both pass on to the report screen.
    bool answers(ZLDetailedDelegate::Operation operation) const override;
    void actionsRightMenuDidSelectAction(const platform::store::Ref<ZLAction> &action) override;
    void screenCaptureButtonAction() override;

    // Popovers stay popovers on compact widths, and a tap outside one closes it.
    std::optional<kit::ModalPresentationStyle> adaptivePresentationStyle(kit::PresentationController *controller,
                                                                         const kit::TraitCollection &traits) override;
    bool popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *controller) override;

private:
    ZLXibViewModelRef makeViewModel();
    void viewResized();

    platform::store::Ref<ZLGrid> m_modelManagedObject;
    platform::store::Ref<ZLDIRow> m_row;
    QPointer<ZLXibView> m_xibView;
    QPointer<kit::ScrollView> m_containerSV;
    std::optional<ZLXibContainerSizeModel> m_viewSizeModel;
    CardSharedCacheRef m_sharedCache;
    std::shared_ptr<PageWorkQueue> m_imageTaskQ;
    std::shared_ptr<PageWorkQueue> m_mapTaskQ;
    CancelToken m_imageTaskQCancelled = makeCancelToken();
    CancelToken m_mapTaskQCancelled = makeCancelToken();
    kit::Ref<kit::BarButtonItem> m_menuButton;
    QRectF m_cardFrame;
    QSizeF m_fittedSize;
    int m_bindCount = 0;
};

// Registers the card detail as the screen of rows whose template has a detail card layout;
// once per process.
void registerCardDetail();
