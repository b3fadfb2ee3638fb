/*
 * Implements the shared behaviour of a report page: the slicers and tab filter it works with, its
 * overlays, its refresh control and its popups. New filters are stored by reloadWithReportFilter,
 * which then calls the filter() hook for a subclass to act on. A data-item change travels as a
 * notification from postUpdateNotifForDataItem to the pages registered since viewDidLoad, and ends
 * in their updateDataItemID hook. Popups pass through presentPopup, which measures a frame, keeps
 * the transitioning object in the page and presents a turn later. Refreshes and row details go to
 * the template delegate, provided it answers that operation.
 */
#include "templates/base/TabContainerViewController.h"

#include "ui/EmptyDataView.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/kit/BlurView.h"

#include <QProgressBar>
#include "ui/ZLEmptyStateView.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLCrashContext.h"
#include "Model/ZLViewExtensions.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Application.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/Nib.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"
#include "platform/kit/Window.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

TabContainerViewController::TabContainerViewController() = default;

TabContainerViewController::TabContainerViewController(const platform::store::Ref<ZLTemplate> &modelObject)
{
    // A template without a tab, like a null one, leaves the title unset.
    if (modelObject && modelObject->tab())
        setTitle(modelObject->tab()->name());
}

TabContainerViewController::~TabContainerViewController()
{
    // No shared pointer to the page exists any more at this point, so the removal goes by the
    // object's address, which is still valid here.
    unRegisterForDataItemID();
    m_indicationViewController.reset();
}

std::vector<kit::Ref<kit::GestureRecognizer>> TabContainerViewController::parentGestures() const
{
    // The recognizers are held weakly, so those already destroyed are skipped and the result can
    // be shorter than the list that was set.
    std::vector<kit::Ref<kit::GestureRecognizer>> gestures;
    for (const auto &weak : m_parentGestures)
        if (auto gesture = weak.lock())
            gestures.push_back(gesture);
    return gestures;
}

void TabContainerViewController::setParentGestures(const std::vector<kit::Ref<kit::GestureRecognizer>> &gestures)
{
    // Replaces the earlier list; each strong reference becomes a weak one, so the page does not
    // keep the pager's recognizers alive.
    m_parentGestures.assign(gestures.begin(), gestures.end());
}

void TabContainerViewController::setParentPanEnabled(bool enabled)
{
    if (auto pan = m_parentPan.lock())
        pan->setEnabled(enabled);
}

bool TabContainerViewController::templatesPageViewControllerShouldBeginScroll(TemplatesPageViewController *)
{
    return true;
}

void TabContainerViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Registration needs the page to be owned by a shared pointer, because weak_from_this() is
    // empty during construction. That is why it is not done in a constructor.
    registerForDataItemID();
}

void TabContainerViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // Where the user is: this page, and its tab ("Detailed" for a page without one).
    ZLCrashContext::setTemplate(className());
    ZLCrashContext::setTab(m_tabName.isEmpty() ? QStringLiteral("Detailed") : m_tabName);
}

QString TabContainerViewController::className() const
{
    // typeid on the dereferenced object gives the dynamic type, so a subclass reports its own name
    // without overriding this.
    const char *mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
    // the status is not 0 and the mangled name is returned instead.
    const std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

ZLSlicerValuesDict TabContainerViewController::slicersDictForTemplate(const ZLTemplate *templ) const
{
    ZLSlicerValuesDict result;
    const platform::store::Ref<ZLTab> tab = templ ? templ->tab() : nullptr;
    const platform::store::Ref<ZLReport> report = tab ? tab->report() : nullptr;
    if (!report)
        return result;
    result.reserve(m_slicersDict.size());
    // Translates slicer identifiers into column identifiers. With slicers A and B selected, where
    // A maps to column "c1" on this template and B maps to none, the result holds "c1" with A's
    // values and nothing for B. A slicer the report does not know is dropped too.
    for (auto it = m_slicersDict.constBegin(); it != m_slicersDict.constEnd(); ++it) {
        const platform::store::Ref<ZLSlicer> slicer = report->slicerByID(it.key());
        if (!slicer)
            continue;
        const QString columnID = slicer->dataItemColumIdMappingForTabId(templ->templateID());
        if (!columnID.isEmpty())
            result.insert(columnID, it.value());
    }
    return result;
}

void TabContainerViewController::reloadWithReportFilter(const SlicersDict &reportFilter,
                                                        const std::optional<FilterDict> &tabFilter, bool filtersTab)
{
    m_slicersDict = reportFilter;
    // Without filtersTab the previous tab filter stays in force and tabFilter is ignored. With it,
    // an empty optional clears the tab filter.
    if (filtersTab)
        m_filterDict = tabFilter;
    // Runs last so that an override sees both new values together.
    filter();
}

void TabContainerViewController::registerForDataItemID()
{
    // The handler captures the page weakly, so the notification center does not prolong its life.
    // The cast is needed because weak_from_this() yields the ViewController base.
    std::weak_ptr<kit::ViewController> weakPage = weak_from_this();
    platform::NotificationCenter::defaultCenter().addObserver(
        sharedLifetime(), kUpdateDataItemNotifName, [weakPage](const platform::Notification &notification) {
            if (auto page = std::dynamic_pointer_cast<TabContainerViewController>(weakPage.lock()))
                page->didReciveDataItemUpdateNotif(notification);
        });
}

void TabContainerViewController::unRegisterForDataItemID()
{
    // Observations are keyed by the screen's shared lifetime, which is its ViewController part.
    platform::NotificationCenter::defaultCenter().removeObserver(static_cast<const kit::ViewController *>(this),
                                                               kUpdateDataItemNotifName);
}

void TabContainerViewController::postUpdateNotifForDataItem(const QString &dataItemID)
{
    if (dataItemID.isEmpty())
        return;
    // The identifier travels in the user info under kUpdateDataItemID, the key
    // didReciveDataItemUpdateNotif reads. A page that posts while registered is an observer like
    // the others.
    platform::NotificationCenter::defaultCenter().post(kUpdateDataItemNotifName, nullptr,
                                                       {{kUpdateDataItemID, dataItemID}});
}

void TabContainerViewController::didReciveDataItemUpdateNotif(const platform::Notification &notification)
{
    updateDataItemID(notification.userInfo.value(kUpdateDataItemID).toString());
}

void TabContainerViewController::showEmptyStateView(const QString &message, const QImage &image, const QMargins &insets)
{
    // The previous view goes first, so repeated calls do not stack overlays.
    if (m_emptyStateView)
        kit::view::removeFromSuperview(m_emptyStateView);
    QWidget *page = view();
    // The member is overwritten even when loading fails; it is then null, and hideEmptyStateView
    // has nothing to remove.
    m_emptyStateView = kit::Nib::loadFirst<ZLEmptyStateView>(QStringLiteral("ZLEmptyStateView"));
    if (!m_emptyStateView)
        return;
    kit::view::addSubview(page, m_emptyStateView);
    // A null image leaves the picture the view was loaded with.
    if (!image.isNull() && m_emptyStateView->imageView())
        m_emptyStateView->imageView()->setImage(image);
    if (!message.isEmpty() && m_emptyStateView->msgLabel())
        m_emptyStateView->msgLabel()->setText(message);
    const QRect bounds = page->rect();
    // On a page of 400 by 600 with insets of 10 left, 20 top, 10 right and 30 bottom, the view
    // sits at (10, 20) and measures 380 by 550.
    kit::view::setFrame(m_emptyStateView, QRect(insets.left(), insets.top(),
                                                bounds.width() - insets.left() - insets.right(),
                                                bounds.height() - insets.top() - insets.bottom()));
    // Fixed margins on all four sides keep it pinned to the page as the page resizes.
    kit::view::setAutoresizingMask(m_emptyStateView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    m_emptyStateView->show();
}

void TabContainerViewController::hideEmptyStateView()
{
    if (!m_emptyStateView || !m_emptyStateView->parentWidget())
        return;
    kit::view::removeFromSuperview(m_emptyStateView);
    m_emptyStateView = nullptr;
}

void TabContainerViewController::showNoDataLabelWithFrame(const QRect &frame)
{
    // Clears an earlier view first, through the virtual method, so an override of the removal also
    // runs here.
    removeNoDataLabel();
    // Shrinks the frame by 40 at each side and 50 at top and bottom: 400 by 600 at the origin
    // becomes 320 by 500 at (40, 50).
    m_emptyDataView = new EmptyDataView(frame.adjusted(40, 50, -40, -50));
    kit::view::setAutoresizingMask(m_emptyDataView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(view(), m_emptyDataView);
    m_emptyDataView->show();
}

void TabContainerViewController::showNoDataLabelWithFrame(const QRect &frame, const QString &text)
{
    // Goes through the virtual overload, so a subclass can supply its own display. It may create
    // no EmptyDataView, hence the check before setting the text.
    showNoDataLabelWithFrame(frame);
    if (m_emptyDataView)
        m_emptyDataView->setText(text);
}

void TabContainerViewController::removeNoDataLabel()
{
    if (m_emptyDataView)
        kit::view::removeFromSuperview(m_emptyDataView);
    m_emptyDataView = nullptr;
}

kit::RefreshControl *TabContainerViewController::reportRefreshControl()
{
    const SkinManager &skin = SkinManager::defaultManager();
    auto *control = new kit::RefreshControl;
    kit::view::setTag(control, RefreshControlTag);
    control->setTintColor(skin.colors().cellGeneralTextColor());
    control->setTitle(QStringLiteral("Refreshing..."));
    if (const auto font = skin.fonts().cellSubTitle())
        control->setTitleFont(*font);
    control->setTitleColor(skin.colors().cellGeneralTextColor());
    std::weak_ptr<kit::ViewController> weakPage = weak_from_this();
    // The action may run after the control is deleted; the QPointer then reads as null instead of
    // dangling.
    QPointer<kit::RefreshControl> guarded(control);
    control->setAction([weakPage, guarded] {
        // When the page is gone nobody can refresh, but a control that still exists must stop
        // spinning, so the other branch ends it.
        if (auto page = std::dynamic_pointer_cast<TabContainerViewController>(weakPage.lock()))
            page->refreshReport(guarded);
        else if (guarded)
            guarded->endRefreshing();
    });
    return control;
}

void TabContainerViewController::refreshReport(kit::RefreshControl *control)
{
    if (auto delegate = m_templateDelegate.lock();
        delegate && delegate->answers(ZLTemplateDelegate::Operation::TemplateRightMenuDidSelectAction))
        delegate->templateRightMenuDidSelectAction(QStringLiteral("Refresh"));
    // Ends as soon as the delegate call returns, and also when no delegate answered; the spinner
    // does not follow the progress of the refresh.
    if (control)
        control->endRefreshing();
}

void TabContainerViewController::openDetailedForGrid(const platform::store::Ref<ZLTemplate> &grid,
                                                     const platform::store::Ref<ZLDIRow> &row)
{
    // Without a delegate that answers this operation, the request is dropped silently.
    if (auto delegate = m_templateDelegate.lock();
        delegate && delegate->answers(ZLTemplateDelegate::Operation::MoveToDetailedViewWithGridAndRow))
        delegate->moveToDetailedViewWithGrid(grid, row);
}

kit::Ref<ZLActivityIndicatorViewController> TabContainerViewController::indicationViewController()
{
    // Created once and then reused, so repeated calls share one wait screen until the page is
    // destroyed.
    if (!m_indicationViewController)
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
    return m_indicationViewController;
}

// --- Popups ---

namespace {

// A point of `view` in the key window's coordinates; the point as it is without a key window.
QPoint popupPointInKeyWindow(QWidget *view, const QPoint &point)
{
    const kit::Window *window = kit::Application::shared().keyWindow();
    if (!view || !window)
        return point;
    // Global coordinates serve as the common ground, since the view and the key window need not be
    // in the same widget tree.
    return window->mapFromGlobal(view->mapToGlobal(point));
}

} // namespace

QRect TabContainerViewController::popupFrame(QWidget *screenView, PopupViewController *popup,
                                             const kit::TraitCollection &traits, PopupPlacement placement)
{
    if (!screenView || !popup)
        return {};
    // The popup's wanted height is capped at the screen view's height less 40. In a view 600 high,
    // a popup asking for 700 gets 560, which leaves 20 above and 20 below when anchored at the
    // top.
    QSize size = popup->sizeForTraitCollection(traits);
    const int tallest = screenView->height() - 40;
    if (size.height() > tallest)
        size.setHeight(tallest);

    switch (popup->anchorType()) {
    case PopupAnchorTop: {
        // Centred across the view: a popup 300 wide in a view 400 wide starts at x = 50. The point
        // is then converted to key-window coordinates.
        const QPoint topLeft((screenView->width() - size.width()) / 2, 20);
        return QRect(popupPointInKeyWindow(screenView, topLeft), size);
    }
    case PopupAnchorAtOriginatingView: {
        // Without an originating view the popup starts from (0, 0), and the placement offset is
        // still added.
        QPoint origin = popup->originatingView() ? ZLViewExtensions::keyWindowOrigin(popup->originatingView()) : QPoint();
        origin += QPoint(placement.originatingViewOffset, placement.originatingViewOffset);
        return QRect(origin, size);
    }
    case PopupAnchorAlongOriginatingView: {
        QWidget *originating = popup->originatingView();
        if (!originating)
            return {};
        // This case ignores the size computed above: top and height come from the originating
        // view, the width from the screen view.
        QRect frame = ZLViewExtensions::keyWindowFrame(originating);
        // moveLeft shifts the rectangle without changing its width, which is set just after.
        if (placement.alongFromScreenEdge)
            frame.moveLeft(ZLViewExtensions::keyWindowOrigin(screenView).x());
        frame.setWidth(screenView->width());
        // A side effect of asking for the frame: the popup's content size is set to match, so its
        // content fills the strip.
        popup->setContentSize(frame.size());
        return frame;
    }
    default: {
        // Centres in the key window instead of the screen view: a popup of 300 by 200 in a window
        // of 1000 by 800 lands at (350, 300). The screen view's size stands in when there is no
        // key window.
        const kit::Window *window = kit::Application::shared().keyWindow();
        const QSize area = window ? window->size() : screenView->size();
        return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    }
    }
}

void TabContainerViewController::presentPopup(const kit::Ref<PopupViewController> &popup)
{
    if (!popup)
        return;
    auto transitioning = std::make_shared<PopupViewControllerTransitioning>();
    transitioning->setPopupDelegate(this);
    // The frame is computed now from the page's current traits; an absent one becomes an empty
    // rectangle.
    transitioning->setDesiredFrame(frameForPopupViewController(popup.get(), traitCollection()).value_or(QRect()));
    // This member is the strong reference that keeps the object alive after this method returns.
    // Presenting another popup replaces it.
    m_transitioningDelegate = transitioning;
    popup->setModalPresentationStyle(kit::ModalPresentationStyle::Custom);
    popup->setTransitioningDelegate(transitioning);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The popup is captured strongly because nothing else may hold it until the next turn. The
    // page is captured weakly, and if it is gone by then nothing is presented.
    kit::runLater([weak, popup] {
        if (auto self = weak.lock())
            self->present(popup, true);
    });
}

void TabContainerViewController::dismissPickersViewController(kit::ViewController *controller)
{
    if (!controller)
        return;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The transitioning object is released in the completion, not before, because the popup still
    // needs it while it is being dismissed.
    controller->dismiss(true, [weak] {
        if (auto self = std::dynamic_pointer_cast<TabContainerViewController>(weak.lock()))
            self->m_transitioningDelegate.reset();
    });
}

std::optional<QRect> TabContainerViewController::frameForPopupViewController(PopupViewController *popup,
                                                                             const kit::TraitCollection &traits)
{
    // The default placement means no offset from the originating view, and a full-width popup that
    // keeps that view's left edge.
    return popupFrame(view(), popup, traits, {});
}

void TabContainerViewController::popupViewControllerDidCancel(PopupViewController *popup)
{
    dismissPickersViewController(popup);
}

std::optional<QRect> TabContainerViewController::popupViewPresentationControllerRectForPopupForTraitCollection(
    kit::PresentationController *controller, const kit::TraitCollection &traits)
{
    // A null controller, or one presenting something other than a popup, ends up as a null pointer
    // here and gets the fixed 100 by 100 rectangle.
    auto *popup = dynamic_cast<PopupViewController *>(controller ? controller->presentedViewController() : nullptr);
    if (!popup)
        return QRect(0, 0, 100, 100);
    // Calls the virtual method, so a subclass that changes the frame rule affects this answer and
    // presentPopup alike.
    return frameForPopupViewController(popup, traits);
}
