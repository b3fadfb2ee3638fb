/*
 * Decides which widget a mouse press belongs to, and redirects the window's mouse events where
 * Qt's choice by geometry differs. An event filter on the application compares touchTarget with
 * QWidget::childAt at each new press and leaves the event alone when they agree. Otherwise it
 * consumes the event and sends a copy to the chosen widget, then does the same with the moves and
 * releases until no button is down.
 */
#include "platform/kit/HitTest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace kit {

bool view::pointInside(const QWidget *view, const QPointF &local)
{
    if (!view)
        return false;
    if (const auto *area = dynamic_cast<const TouchArea *>(view))
        return area->pointInside(local);
    const QPoint point = local.toPoint();
    if (!view->rect().contains(point))
        return false;
    const QRegion mask = view->mask();
    // An empty region means no mask is set, so the rectangle alone decides.
    return mask.isEmpty() || mask.contains(point);
}

namespace {

QWidget *targetAmongChildren(QWidget *parent, const QPointF &point)
{
    const QObjectList &children = parent->children();
    // Qt keeps children in stacking order with the topmost last, so the backward walk meets the
    // front one first.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *child = qobject_cast<QWidget *>(*it);
        if (!child || child->isWindow() || child->isHidden() || child->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QPointF local = point - QPointF(child->pos());
        if (!view::pointInside(child, local))
            continue;
        // The first child touched ends the search: siblings behind it are not asked, even when
        // none of its own children is touched.
        QWidget *deeper = targetAmongChildren(child, local);
        return deeper ? deeper : child;
    }
    return nullptr;
}

// Presses that the window would give to another view than touchTarget's go to touchTarget's
// view instead, and so does the rest of that press, up to its release.
class TouchTargetFilter : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease)
            return false;
        // The copies sent by forward() pass through this filter too, but their receiver is a
        // widget, so they leave here and are not forwarded again.
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // Another button of the same press; a press with no other button down starts anew,
            // also when the release of the last one never came.
            if (m_taken && mouse->buttons() != mouse->button())
                return forward(mouse);
            m_taken = false;
            m_target = nullptr;
            QWidget *root = rootOf(window);
            if (!root)
                return false;
            const QPoint point = mouse->position().toPoint();
            QWidget *target = view::touchTarget(root, point);
            QWidget *byGeometry = root->childAt(point);
            if (target == byGeometry)
                return false;
            m_taken = true;
            // With no child touched, the press goes to the root, not to the child childAt found.
            m_target = target ? target : root;
            return forward(mouse);
        }
        if (!m_taken)
            return false;
        // Forwarding comes before the reset below, because the last release still needs m_target.
        const bool handled = forward(mouse);
        if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) {
            m_taken = false;
            m_target = nullptr;
        }
        return handled;
    }

private:
    static QWidget *rootOf(QWindow *window)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
        return nullptr;
    }

    // The view may have gone while the finger was down: the rest of the press then goes nowhere.
    bool forward(QMouseEvent *mouse)
    {
        // True consumes the event, so the window cannot deliver the rest of the press to another
        // widget.
        if (!m_target)
            return true;
        QPointer<QWidget> target = m_target;
        const QPointF local = target->mapFromGlobal(mouse->globalPosition());
        QMouseEvent copy(mouse->type(), local, local, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                         mouse->modifiers(), mouse->pointingDevice());
        copy.setTimestamp(mouse->timestamp());
        QApplication::sendEvent(target, &copy);
        return true;
    }

    bool m_taken = false;
    QPointer<QWidget> m_target;
};

} // namespace

QWidget *view::touchTarget(QWidget *root, const QPoint &point)
{
    if (!root || !pointInside(root, QPointF(point)))
        return nullptr;
    return targetAmongChildren(root, QPointF(point));
}

void detail::installTouchTargetFilter()
{
    static TouchTargetFilter *filter = nullptr;
    // A call made before the application object exists installs nothing and leaves a later call
    // free to do so.
    if (!filter && qApp) {
        filter = new TouchTargetFilter;
        qApp->installEventFilter(filter);
    }
}

} // namespace kit
