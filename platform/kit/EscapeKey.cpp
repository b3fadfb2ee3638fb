#include "platform/kit/EscapeKey_p.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/HitTest.h"
#include "platform/kit/Presenter_p.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <array>
#include <optional>

namespace kit::detail {

namespace {

// The presentation on top of the screen: the front one of the highest shown window that has one.
std::shared_ptr<Presentation> topPresentation()
{
    const std::vector<Window *> windows = Screen::main().windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (!*window || !(*window)->isVisible())
            continue;
        const auto presentations = (*window)->presentations();
        if (!presentations.empty())
            return presentations.back();
    }
    return nullptr;
}

// A point of the presentation's container, on the screen, that the presented view does not
// cover: where a finger tapping outside it would land. None when it covers everything.
std::optional<QPoint> outsidePoint(const Presentation &presentation, QWidget *presentedView)
{
    QWidget *screen = Screen::main().widget();
    QWidget *container = presentation.container;
    if (!screen || !container || !container->isVisible())
        return std::nullopt;
    const QRect area = container->rect();
    const int inset = 2;
    const std::array<QPoint, 8> candidates{
        area.topLeft() + QPoint(inset, inset),       area.topRight() + QPoint(-inset, inset),
        area.bottomLeft() + QPoint(inset, -inset),   area.bottomRight() + QPoint(-inset, -inset),
        QPoint(area.center().x(), area.top() + inset), QPoint(area.center().x(), area.bottom() - inset),
        QPoint(area.left() + inset, area.center().y()), QPoint(area.right() - inset, area.center().y()),
    };
    for (const QPoint &local : candidates) {
        const QPoint onScreen = container->mapTo(screen, local);
        QWidget *hit = view::touchTarget(screen, onScreen);
        // Only what the presentation put there (its dimming or the popover's catcher) counts:
        // a tap on the screen below would do something else.
        if (!hit || !(hit == container || container->isAncestorOf(hit)))
            continue;
        if (presentedView && (hit == presentedView || presentedView->isAncestorOf(hit)))
            continue;
        return onScreen;
    }
    return std::nullopt;
}

void tapOutside(const QPoint &onScreen)
{
    QWidget *screen = Screen::main().widget();
    QPointer<QWidget> target = view::touchTarget(screen, onScreen);
    if (!target)
        return;
    // Distinct stamps: the touch router drops a repeated event as the same one.
    static quint64 stamp = 1;
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        if (!target)
            return;
        const QPointF local = target->mapFrom(screen, onScreen);
        const QPointF global = screen->mapToGlobal(onScreen);
        QMouseEvent event(type, local, local, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        event.setTimestamp(stamp++);
        QApplication::sendEvent(target, &event);
    }
}

// The focus goes back to the screen the presentation leaves, unless it is there already.
void focusBelow(const Ref<ViewController> &presenter)
{
    QWidget *view = presenter ? presenter->viewIfLoaded() : nullptr;
    if (!view || !view->isVisible())
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == view || view->isAncestorOf(focus)))
        return;
    view->setFocus(Qt::OtherFocusReason);
}

// Only once the tap has set the presentation going (at once, or on a later turn as screens that
// defer their dismissal do): one that refuses keeps the focus it has.
void focusBelowOnceClosing(const std::weak_ptr<Presentation> &watched, const WeakRef<ViewController> &presenter)
{
    auto closing = [watched] {
        const std::shared_ptr<Presentation> presentation = watched.lock();
        return !presentation || presentation->phase != Presentation::Phase::Presented || !presentation->container;
    };
    if (closing()) {
        focusBelow(presenter.lock());
        return;
    }
    auto *timer = new QTimer(qApp);
    auto turns = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, turns, closing, presenter] {
        // A second is more than any deferred dismissal waits.
        const bool done = closing();
        if (done)
            focusBelow(presenter.lock());
        if (done || ++*turns > 100) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Escape, seen before any widget: a desktop stands in for the tap outside a popover or a dimmed
// presentation with it, and for an alert's cancel button.
class EscapeKeyFilter : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const std::shared_ptr<Presentation> presentation = topPresentation();
        if (!presentation)
            return false;
        if (key->isAutoRepeat() || presentation->phase != Presentation::Phase::Presented)
            return true;
        const Ref<ViewController> presented = presentation->presented.lock();
        const Ref<ViewController> presenter = presentation->presenter.lock();
        if (!presented)
            return false;
        if (auto *alert = dynamic_cast<AlertController *>(presented.get())) {
            // An alert answers Escape with its cancel button only; a modal one without it stays.
            for (const Ref<AlertAction> &action : alert->actions())
                if (action->style() == AlertAction::Style::Cancel) {
                    if (alert->triggerAction(action.get()))
                        focusBelow(presenter);
                    return true;
                }
            if (alert->preferredStyle() == AlertController::Style::Alert)
                return true;
        }
        if (presented->closeOnEscape()) {
            focusBelowOnceClosing(presentation, presenter);
            return true;
        }
        // A sheet or a full-screen screen has no outside that closes it: its Cancel button does.
        if (presentation->style != ModalPresentationStyle::Popover) {
            ViewController *top = presented.get();
            if (auto *navigation = dynamic_cast<NavigationController *>(top); navigation && navigation->topViewController())
                top = navigation->topViewController();
            if (const Ref<BarButtonItem> cancel = top->navigationItem().leftBarButtonItem();
                cancel && cancel->systemItem() == BarButtonItem::SystemItem::Cancel && cancel->isEnabled()) {
                cancel->trigger();
                focusBelowOnceClosing(presentation, presenter);
                return true;
            }
        }
        QWidget *presentedView = presentation->controller && presentation->controller->presentedView()
            ? presentation->controller->presentedView()
            : presented->viewIfLoaded();
        const std::optional<QPoint> outside = outsidePoint(*presentation, presentedView);
        if (!outside)
            return false;
        tapOutside(*outside);
        focusBelowOnceClosing(presentation, presenter);
        return true;
    }
};

} // namespace

void installEscapeKey()
{
    static EscapeKeyFilter *filter = nullptr;
    if (!filter && qApp) {
        filter = new EscapeKeyFilter;
        qApp->installEventFilter(filter);
    }
}

} // namespace kit::detail
