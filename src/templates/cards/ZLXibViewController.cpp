/*
 * Shows one row of a grid on a detail screen, as a card centred at the top of a scroll view, and
 * turns taps on the card into actions. Loading reads the size rules and the shadow flag from one
 * throwaway build of the layout, binds the card to a view model, then fits it. Transitions and
 * plain resizes run the same fit again, and the last fitted size is kept so that a plain resize to
 * that size is skipped. Taps come back from the card by tag and go either to the template delegate
 * or to the cell action path. The screen must be owned by a shared pointer, since its callbacks
 * and its model's delegate are taken from it.
 */
#include "templates/cards/ZLXibViewController.h"

#include "templates/cards/CardLabels.h"
#include "templates/cards/ZLXibContainer.h"
#include "templates/cards/ZLXibView.h"

#include "templates/base/CellViewModel.h"
#include "templates/base/ZLTemplateDelegate.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "actions/DetailActionsMenu.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/CoreData/ZLXibMapping.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"
#include "platform/modules/Modules.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>

#include <cmath>
#include <functional>

using platform::store::Ref;

namespace xibviewcontroller {

// The layout's first top-level view, newly built; nothing without a layout.
std::unique_ptr<QWidget> detailRoot(const ZLGrid *grid, platform::Error *error = nullptr)
{
    const Ref<ZLXib> xib = grid ? grid->xibWithID(grid->detailedXibID()) : nullptr;
    // A null grid, a missing layout and an empty document leave here with the error untouched, so
    // viewDidLoad raises its alert only for a failure that the loader itself reported.
    if (!xib || xib->nibData().isEmpty())
        return nullptr;
    // Has to come before the load, because the callers expect the built root to be a
    // ZLXibContainer and not a plain widget.
    registerCardLayoutClasses();
    return kit::InterfaceDocumentLoader::load(xib->nibData(), error);
}

// Tells its owner when the watched view has taken a new size.
class ResizeWatcher : public QObject
{
public:
    // The watcher is a child of the view it watches, so Qt deletes both together and the creator
    // need not keep a pointer to it.
    ResizeWatcher(QWidget *watched, std::function<void()> resized)
        : QObject(watched)
        , m_resized(std::move(resized))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt runs this filter before the view handles the event, yet the view's size() is already
        // the new one, so the callback can measure the view directly.
        if (event->type() == QEvent::Resize && watched == parent() && m_resized)
            m_resized();
        // False passes the event on; true would swallow it, and the view would never react to its
        // own resize.
        return false;
    }

private:
    std::function<void()> m_resized;
};

} // namespace xibviewcontroller

using namespace xibviewcontroller;

ZLXibViewController::ZLXibViewController() = default;

ZLXibViewController::~ZLXibViewController()
{
    // The card's queued pictures and maps stop with the screen: its model shares these tokens.
    cancel(m_imageTaskQCancelled);
    cancel(m_mapTaskQCancelled);
    // xibView() creates the card without a parent, and it gets one only in viewDidLoad. A card
    // that was requested but never placed has no widget to delete it, so it is deleted here; a
    // placed one is left to its parent.
    if (m_xibView && !m_xibView->parentWidget())
        delete m_xibView.data();
}

ZLXibView *ZLXibViewController::xibView()
{
    if (!m_xibView)
        m_xibView = new ZLXibView;
    return m_xibView;
}

// Created on first use and then handed to each model this screen makes, so a rebind of the card
// continues with the same cache.
const CardSharedCacheRef &ZLXibViewController::sharedCache()
{
    if (!m_sharedCache)
        m_sharedCache = std::make_shared<CardSharedCache>();
    return m_sharedCache;
}

const std::shared_ptr<PageWorkQueue> &ZLXibViewController::imageTaskQ()
{
    // The queue is built on the same token that makeViewModel puts in the model and the destructor
    // cancels. Maps have a token of their own, so either kind of work can be cancelled alone.
    if (!m_imageTaskQ)
        m_imageTaskQ = std::make_shared<PageWorkQueue>(QString(), m_imageTaskQCancelled);
    return m_imageTaskQ;
}

const std::shared_ptr<PageWorkQueue> &ZLXibViewController::mapTaskQ()
{
    if (!m_mapTaskQ)
        m_mapTaskQ = std::make_shared<PageWorkQueue>(QString(), m_mapTaskQCancelled);
    return m_mapTaskQ;
}

// Builds a new tree on each call and gives it to the caller. A root of another class is destroyed
// on return, and the caller gets nullptr.
std::unique_ptr<ZLXibContainer> ZLXibViewController::containerXibView() const
{
    std::unique_ptr<QWidget> root = detailRoot(m_modelManagedObject.get());
    if (!qobject_cast<ZLXibContainer *>(root.get()))
        return nullptr;
    // The qobject_cast above has proved the type, so the static_cast holds; release() hands over
    // ownership without deleting the tree.
    return std::unique_ptr<ZLXibContainer>(static_cast<ZLXibContainer *>(root.release()));
}

// Returns a new object each time on purpose: ZLXibView ignores a model it already shows, so
// changing the current one in place would not refresh the card.
ZLXibViewModelRef ZLXibViewController::makeViewModel()
{
    auto model = std::make_shared<ZLXibViewModel>();
    model->modelManagedObject = m_modelManagedObject;
    model->row = m_row;
    model->imageTaskQ = imageTaskQ();
    model->mapTaskQ = mapTaskQ();
    model->mapTaskQCancelled = m_mapTaskQCancelled;
    model->imageTaskQCancelled = m_imageTaskQCancelled;
    model->sharedCache = sharedCache();
    model->xibID = m_modelManagedObject ? m_modelManagedObject->detailedXibID() : QString();
    // The model holds its delegate weakly, so card and screen do not keep each other alive.
    // shared_from_this() needs an existing shared owner, which rules out calling this from the
    // constructor.
    model->delegate = std::dynamic_pointer_cast<ZLXibViewDelegate>(shared_from_this());
    return model;
}

void ZLXibViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    setMenuButton();
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(view(), skin.colors().containerBackgroundColor());

    ZLXibView *card = xibView();
    platform::Error error;
    // This tree is never shown. It supplies the size rules and the shadow flag and is then
    // dropped; the visible card builds its own from the model bound below.
    std::unique_ptr<QWidget> root = detailRoot(m_modelManagedObject.get(), &error);
    if (!root && error.domain() == platform::modules::ErrorDomain)
        alertUnavailableFacility(error);
    if (auto *container = qobject_cast<ZLXibContainer *>(root.get())) {
        m_viewSizeModel = container->sizeModel();
        if (container->hasShadow()) {
            auto *shadow = new QGraphicsDropShadowEffect(card);
            shadow->setBlurRadius(2.0);
            shadow->setOffset(0, 1);
            // An alpha of 51 out of 255 is black at 20 percent opacity.
            shadow->setColor(QColor(0, 0, 0, 51));
            card->setGraphicsEffect(shadow);
        }
    } else {
        // Without a card container there are no size rules: the card area stays empty, a frame
        // of no size at the top centre.
        ZLOG_WARNING(QStringLiteral("The detail card layout \"%1\" has no card container at its root; no card is shown")
                         .arg(m_modelManagedObject ? m_modelManagedObject->detailedXibID() : QString()));
    }
    root.reset();

    card->setViewModel(makeViewModel());
    ++m_bindCount;
    kit::view::setBackgroundColor(card, Qt::transparent);
    // Only its distance to the top is kept: the scroll view's content view here grows with the
    // content size too, and a card that followed its width would leave its fitted frame. Every
    // size change fits the card again instead.
    kit::view::setAutoresizingMask(card, kit::view::FlexibleBottomMargin);

    auto *scroll = new kit::ScrollView(view());
    m_containerSV = scroll;
    scroll->setGeometry(view()->rect());
    kit::view::setAutoresizingMask(scroll, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setBackgroundColor(scroll, Qt::transparent);
    scroll->setBounces(true);
    kit::view::addSubview(view(), scroll);
    kit::view::addSubview(scroll->contentView(), card);

    // The first fit must follow the creation of the scroll view and the card, since it skips
    // whichever is missing. It also precedes the watcher, so the set-up above triggers no extra
    // fit.
    calculateContentSizeForTraitCollection(traitCollection(), QSizeF(view()->size()));
    // The view owns the watcher and the screen owns the view, so a strong pointer in the callback
    // would close a cycle and keep the screen alive for good.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    new ResizeWatcher(view(), [weak] {
        if (auto self = std::dynamic_pointer_cast<ZLXibViewController>(weak.lock()))
            self->viewResized();
    });
}

// Sizes the card for the given traits and area, centres it horizontally and updates the scrollable
// extent. Each path that changes the size ends here, so m_fittedSize and m_cardFrame are written
// together.
void ZLXibViewController::calculateContentSizeForTraitCollection(kit::TraitCollection traits, const QSizeF &size)
{
    if (traits.horizontalSizeClass == kit::SizeClass::Unspecified)
        traits = kit::Screen::main().traitCollection();
    // A default QSizeF is -1 by -1. Without size rules it stays so, and the clamp below turns it
    // into 0 by 0; in a view 640 wide the empty frame then sits at x 320.
    QSizeF card;
    if (m_viewSizeModel) {
        m_viewSizeModel->fitToTraitsCollectionAndSize(traits, size);
        card = m_viewSizeModel->prefferedSize;
    }
    // Infinite and NaN sizes become 0 as well, because rounding them to an integer further down
    // has no defined result.
    const double w = std::isfinite(card.width()) ? std::max(0.0, card.width()) : 0.0;
    const double h = std::isfinite(card.height()) ? std::max(0.0, card.height()) : 0.0;
    m_fittedSize = size;
    m_cardFrame = QRectF((size.width() - w) / 2, 0, w, h);
    // The scroll view's frame is its autoresizing's alone: a fit that runs on the view's own
    // resize comes before that autoresizing, which would add the change to a frame set here
    // once more (a view that went from 640 to 375 points left its scroll view 110 wide).
    if (m_containerSV)
        m_containerSV->setContentSize(QSize(int(std::ceil(w)), int(std::ceil(h))));
    // The card is rounded to the nearest pixel but the content size is rounded up, so the content
    // is never smaller than the card. In a view 375 wide, a card of 300.4 by 200.2 gets x 37 (from
    // 37.3) and 300 by 200, inside content of 301 by 201.
    if (m_xibView)
        m_xibView->setGeometry(QRect(int(std::lround(m_cardFrame.x())), 0, int(std::lround(w)), int(std::lround(h))));
}

void ZLXibViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits,
                                                          kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::willTransitionToTraitCollection(traits, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The new traits are captured by value because the fit runs later, in the animation. The size
    // is read only then, and only if the view is loaded.
    coordinator.animateAlongsideTransition([weak, traits](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<ZLXibViewController>(weak.lock());
        if (self && self->isViewLoaded())
            self->calculateContentSizeForTraitCollection(traits, QSizeF(self->view()->size()));
    });
}

// The fit records the target size, so a resize event that later brings the view to that same size
// finds it in m_fittedSize and does not fit again.
void ZLXibViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The size the view has in the animation: the one it is going to.
    coordinator.animateAlongsideTransition([weak, size](kit::TransitionContext &) {
        auto self = std::dynamic_pointer_cast<ZLXibViewController>(weak.lock());
        if (self && self->isViewLoaded())
            self->calculateContentSizeForTraitCollection(self->traitCollection(), QSizeF(size));
    });
}

void ZLXibViewController::viewResized()
{
    // Placed or resized without a transition (pushed into a navigation stack, or a window resized
    // by hand): fitted to the new size once.
    if (QSizeF(view()->size()) != m_fittedSize)
        calculateContentSizeForTraitCollection(traitCollection(), QSizeF(view()->size()));
}

void ZLXibViewController::xibViewDidselectTagForSubView(ZLXibView *card, quint64 tag, QWidget *subView)
{
    if (!card || !card->viewModel() || !m_modelManagedObject)
        return;
    // A tag has meaning only within one layout, so the lookup uses the layout ID of the model the
    // card is showing.
    const Ref<ZLXibMapping> mapping = m_modelManagedObject->xibMappingWithViewTag(tag, card->viewModel()->xibID);
    if (!mapping)
        return;
    const Ref<ZLGridColumn> column = m_modelManagedObject->columnWithID(mapping->gridColumnID());
    // A mapping with an action ID is settled here. If the action is not found or the delegate does
    // not answer, the tap ends without falling back to the column's own action.
    if (!mapping->actionID().isEmpty()) {
        const Ref<ZLAction> action = m_modelManagedObject->actionWithID(mapping->actionID());
        ZLTemplateDelegate *delegate = templateDelegate();
        if (action && delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
            delegate->launchActionViewControllerWithAction(action, m_row);
        return;
    }
    performActionForGridColumn(column, subView);
}

void ZLXibViewController::performActionForGridColumn(const Ref<ZLGridColumn> &column, QWidget *view)
{
    QString type = column ? column->columnType() : QString();
    // Only the type given to the cell model changes; the column keeps "Text". A text that fits its
    // label stays "Text", while one that is cut off is handled as "Long text".
    if (type == QLatin1String("Text") && cardLabelIsTruncated(qobject_cast<QLabel *>(view)))
        type = QStringLiteral("Long text");
    CellViewModelRef model = CellViewModel::create();
    model->setColumnType(type);
    // The cell is looked up through the column's data item column ID, so a missing row or column
    // gives a null cell while the action is still performed.
    model->setDiCell(m_row && column ? m_row->DIcellForDIcolumnID(column->dataItemColumnID()) : nullptr);
    model->setMetaDataColumn(column);
    model->setDiRow(m_row);
    performActionForCellModel(model, view, view ? view->rect() : QRect());
}

void ZLXibViewController::updateDataItemID(const QString &dataItemID)
{
    const Ref<ZLDataItem> item = m_row ? m_row->dataItem() : nullptr;
    // Updates for other data items are ignored. The member is tested directly, as xibView() would
    // create a card for a screen that has not loaded; viewDidLoad binds the row anyway.
    if (!item || item->dataItemID() != dataItemID || !m_xibView)
        return;
    m_xibView->setViewModel(makeViewModel());
    ++m_bindCount;
}

void ZLXibViewController::setMenuButton()
{
    m_menuButton = DetailActionsMenu::placeMenuButton(*this, QStringLiteral("xibMenuButton"), [](kit::ViewController &screen) {
        // The cast relies on the callback receiving the same screen that was passed in as *this.
        static_cast<ZLXibViewController &>(screen).openMenu();
    });
}

void ZLXibViewController::openMenu()
{
    DetailActionsMenu menu;
    menu.segueIdentifier = ActionsRightMenuSegue;
    menu.menuButton = m_menuButton;
    menu.detailedDelegate = static_cast<ZLDetailedDelegate *>(this);
    menu.popoverDelegate = static_cast<kit::PopoverPresentationControllerDelegate *>(this);
    menu.row = m_row;
    // Without a grid the menu still opens, with an empty list of actions.
    menu.actions = m_modelManagedObject ? m_modelManagedObject->outGridActionsArray() : QList<Ref<ZLAction>>();
    menu.open(*this);
}

bool ZLXibViewController::answers(ZLDetailedDelegate::Operation) const
{
    // Claims every operation, whatever the template delegate supports; the handlers below ask that
    // delegate themselves and do nothing if it does not answer.
    return true;
}

void ZLXibViewController::actionsRightMenuDidSelectAction(const Ref<ZLAction> &action)
{
    ZLTemplateDelegate *delegate = templateDelegate();
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
        delegate->launchActionViewControllerWithAction(action, m_row);
}

void ZLXibViewController::screenCaptureButtonAction()
{
    ZLTemplateDelegate *delegate = templateDelegate();
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::ScreenCaptureButtonAction))
        delegate->screenCaptureButtonAction();
}

std::optional<kit::ModalPresentationStyle> ZLXibViewController::adaptivePresentationStyle(kit::PresentationController *,
                                                                                        const kit::TraitCollection &)
{
    // None asks for no adaptation, so the actions menu stays a popover in compact widths instead
    // of filling the screen.
    return kit::ModalPresentationStyle::None;
}

bool ZLXibViewController::popoverPresentationControllerShouldDismissPopover(kit::PopoverPresentationController *)
{
    return true;
}

void registerCardDetail()
{
    // The static initialiser runs once, so repeated calls to this function register the factory a
    // single time.
    static const bool registered = [] {
        ZLTemplateDispatch::registerXibDetailFactory([](const Ref<ZLTemplate> &model, const Ref<ZLDIRow> &row) {
            const Ref<ZLGrid> grid = platform::store::ref_cast<ZLGrid>(model);
            // A template that is not a grid yields a null screen, so callers of the factory have
            // to check the result.
            if (!grid)
                return kit::Ref<TabContainerViewController>();
            // The grid and row are set before the screen is handed out, because viewDidLoad reads
            // both. make_shared provides the owner that shared_from_this() depends on.
            auto screen = std::make_shared<ZLXibViewController>();
            screen->setModelManagedObject(grid);
            screen->setRow(row);
            return kit::Ref<TabContainerViewController>(screen);
        });
        return true;
    }();
    (void)registered;
}
