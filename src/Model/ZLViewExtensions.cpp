/*
 * Borders are drawn by one overlay child per view, found again by its object name, and frames are
 * translated between widget coordinate systems. The overlay watches its view through an event
 * filter, so callers need not update it when the view is resized or gains children.
 */
#include "Model/ZLViewExtensions.h"

#include "platform/kit/Application.h"
#include "platform/kit/Window.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// The border of borderWithColor(): a child over the whole view that follows its size.
class BorderOverlay final : public QWidget
{
public:
    explicit BorderOverlay(QWidget *view) : QWidget(view)
    {
        setObjectName(QStringLiteral("zl.border"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        view->installEventFilter(this);
        // The filter reports only later resizes, so the present size is taken here.
        setGeometry(view->rect());
    }

    void setBorder(const QColor &color, int width)
    {
        m_color = color;
        m_width = width;
        raise();
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                raise();
        }
        // False lets the view handle its event as usual.
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        if (m_width <= 0 || !m_color.isValid())
            return;
        QPainter painter(this);
        // A pen is centred on its path, so the rectangle moves in by half the width: a 4 point
        // border runs along 2 and covers 0 to 4.
        const qreal half = m_width / 2.0;
        painter.setPen(QPen(m_color, m_width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }

private:
    QColor m_color;
    int m_width = 0;
};

} // namespace

namespace ZLViewExtensions {

void borderWithColor(QWidget *view, const QColor &color, int width)
{
    if (!view)
        return;
    // BorderOverlay has no Q_OBJECT, so the name, not the type, picks it out among the child
    // widgets; no other direct child may use it.
    auto *overlay = view->findChild<BorderOverlay *>(QStringLiteral("zl.border"), Qt::FindDirectChildrenOnly);
    if (!overlay) {
        overlay = new BorderOverlay(view);
        // A child added to a view already on screen stays hidden until shown.
        overlay->show();
    }
    overlay->setBorder(color, width);
}

QPointF boundsCenter(const QWidget *view)
{
    if (!view)
        return {};
    return QPointF(view->width() / 2.0, view->height() / 2.0);
}

QRect keyWindowFrame(const QWidget *view)
{
    if (!view)
        return {};
    const QRect frame = view->geometry();
    const QWidget *parent = view->parentWidget();
    const kit::Window *window = kit::Application::shared().keyWindow();
    if (!parent || !window)
        return frame;
    // geometry() is in the parent's coordinates, so the parent, not the view, maps the corner to
    // global ones.
    return QRect(window->mapFromGlobal(parent->mapToGlobal(frame.topLeft())), frame.size());
}

QPoint keyWindowOrigin(const QWidget *view)
{
    return keyWindowFrame(view).topLeft();
}

} // namespace ZLViewExtensions
