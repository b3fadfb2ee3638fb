#include "platform/kit/BlurView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace kit {

namespace {

// A grab renders the widgets under a view, which sends them paint events: no view takes those
// for repaints, or two views over each other would grab in turn for ever.
int grabsUnderWay = 0;

// A frame of the screen: no view grabs more often.
constexpr qint64 kFrameMs = 16;

qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// The widgets of `parent` under `child` in stacking order, which the first children are.
QList<QWidget *> blurWidgetsBelow(QWidget *parent, const QWidget *child)
{
    QList<QWidget *> below;
    for (QObject *object : parent->children()) {
        if (object == child)
            break;
        auto *widget = qobject_cast<QWidget *>(object);
        if (widget && !widget->isWindow() && !widget->isHidden())
            below.append(widget);
    }
    return below;
}

// A widget's background as the screen shows it: only a window or a widget that fills its own
// background draws one; forced on any other, it would paint over what lies under it.
QWidget::RenderFlags blurOwnBackground(const QWidget *widget)
{
    return widget->isWindow() || widget->autoFillBackground() ? QWidget::RenderFlags(QWidget::DrawWindowBackground)
                                                              : QWidget::RenderFlags();
}

} // namespace

BlurView::BlurView(Style style, QWidget *parent) : QWidget(parent), m_style(style), m_content(new QWidget(this))
{
    m_content->setObjectName(QStringLiteral("kit.blur.content"));
    // Paint events tell which widgets were repainted and where; the window's update requests
    // tell only that something was.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

BlurView::~BlurView()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

QColor BlurView::tint() const
{
    switch (m_style) {
    case Style::ExtraLight:
        return QColor(255, 255, 255, 200);
    case Style::Light:
        return QColor(248, 248, 248, 170);
    case Style::Dark:
        return QColor(28, 28, 30, 180);
    }
    return {};
}

void BlurView::resizeEvent(QResizeEvent *)
{
    m_content->setGeometry(rect());
    scheduleGrab();
}

void BlurView::moveEvent(QMoveEvent *)
{
    scheduleGrab();
}

void BlurView::showEvent(QShowEvent *)
{
    scheduleGrab();
}

// The widgets under the view are its ancestors (each draws its own background there) and what
// stands before its branch among their children; the view itself, its subviews and whatever
// stands after it are over it.
BlurView::Layer BlurView::layerOf(QWidget *widget) const
{
    if (widget == this || isAncestorOf(widget))
        return Layer::Over;
    if (widget->window() != window())
        return Layer::Elsewhere;
    if (widget->isAncestorOf(this))
        return Layer::Under;
    QWidget *branch = widget;
    QWidget *common = widget->parentWidget();
    while (common && !common->isAncestorOf(this)) {
        branch = common;
        common = common->parentWidget();
    }
    if (!common)
        return Layer::Elsewhere;
    QWidget *mine = const_cast<BlurView *>(this);
    while (mine->parentWidget() != common)
        mine = mine->parentWidget();
    const QObjectList &children = common->children();
    return children.indexOf(branch) < children.indexOf(mine) ? Layer::Under : Layer::Over;
}

void BlurView::notePainted(QWidget *widget, const QRegion &region)
{
    // Only a widget of the same window maps into it.
    const Layer layer = layerOf(widget);
    if (layer == Layer::Elsewhere)
        return;
    const QRect mine(mapTo(window(), QPoint(0, 0)), size());
    const QRegion covered = region.translated(widget->mapTo(window(), QPoint(0, 0))).intersected(mine);
    if (covered.isEmpty())
        return;
    // Whatever repaints there repaints everything over it too, so a widget over the view that
    // covers all of it (its content view, a panel over it) explains nothing.
    if (layer == Layer::Over && QRect(widget->mapTo(window(), QPoint(0, 0)), widget->size()).contains(mine))
        return;
    (layer == Layer::Under ? m_underPainted : m_overPainted) += covered;
    // A repaint pass paints everything it touches before the next turn: judged then, whole.
    if (m_judgeScheduled)
        return;
    m_judgeScheduled = true;
    QTimer::singleShot(0, this, [this] { judgeRepaints(); });
}

// A widget over the view (a spinner turning on the glass) repaints what lies under it too, and
// a change under the view repaints what is over it there: only a change under the view that no
// smaller widget over it explains is taken for a new underlay.
void BlurView::judgeRepaints()
{
    m_judgeScheduled = false;
    const bool changed = !m_underPainted.subtracted(m_overPainted).isEmpty();
    m_underPainted = QRegion();
    m_overPainted = QRegion();
    if (changed)
        scheduleGrab();
}

bool BlurView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Paint && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show
        && type != QEvent::Hide)
        return false;
    if (grabsUnderWay > 0 || !watched->isWidgetType() || watched == this || !isVisible())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (type == QEvent::Paint) {
        notePainted(widget, static_cast<QPaintEvent *>(event)->region());
        return false;
    }
    // Moved, resized, shown or hidden under the view: what it shows there changed, painted or
    // not (a move may be a copy of pixels).
    if (!widget->isWindow() && widget->parentWidget() && layerOf(widget) == Layer::Under) {
        QRect area = widget->geometry();
        if (type == QEvent::Move)
            area |= QRect(static_cast<QMoveEvent *>(event)->oldPos(), widget->size());
        const QRect mine(mapTo(window(), QPoint(0, 0)), size());
        const QRect inWindow = area.translated(widget->parentWidget()->mapTo(window(), QPoint(0, 0)));
        if (inWindow.intersects(mine))
            scheduleGrab();
    }
    return false;
}

// Grabbing runs on a later turn, never inside a paint event: Qt refuses to draw widgets from
// inside another widget's painting.
void BlurView::scheduleGrab()
{
    if (m_grabScheduled)
        return;
    m_grabScheduled = true;
    // At most once a frame, however often what lies under it changes.
    const qint64 wait = m_lastGrabMs < 0 ? 0 : std::clamp(kFrameMs - (nowMs() - m_lastGrabMs), qint64(0), kFrameMs);
    QTimer::singleShot(int(wait), this, [this] {
        m_grabScheduled = false;
        grabUnderlay();
    });
}

void BlurView::grabUnderlay()
{
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    m_lastGrabMs = nowMs();
    ++m_grabCount;
    const qreal scale = devicePixelRatioF();
    QImage under(size() * scale, QImage::Format_ARGB32_Premultiplied);
    under.setDevicePixelRatio(scale);
    under.fill(Qt::transparent);
    ++grabsUnderWay;
    {
        QPainter painter(&under);
        // From the window down to this view, each level's own background and then its children
        // under the next level: everything under the view, nothing of it or above it.
        QList<QWidget *> chain;
        for (QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget())
            chain.prepend(w);
        const QRect mine(mapTo(window(), QPoint(0, 0)), size());
        for (int level = 0; level + 1 < chain.size(); ++level) {
            QWidget *ancestor = chain.at(level);
            const QPoint origin = ancestor->mapTo(window(), QPoint(0, 0));
            const QRect overlap = QRect(origin, ancestor->size()).intersected(mine);
            if (overlap.isEmpty())
                continue;
            ancestor->render(&painter, overlap.topLeft() - mine.topLeft(), QRegion(overlap.translated(-origin)),
                             blurOwnBackground(ancestor));
            for (QWidget *sibling : blurWidgetsBelow(ancestor, chain.at(level + 1))) {
                const QPoint at = sibling->mapTo(window(), QPoint(0, 0));
                const QRect area = QRect(at, sibling->size()).intersected(mine);
                if (!area.isEmpty())
                    sibling->render(&painter, area.topLeft() - mine.topLeft(), QRegion(area.translated(-at)),
                                    blurOwnBackground(sibling) | QWidget::DrawChildren);
            }
        }
    }
    --grabsUnderWay;
    // Widgets under the glass repaint without changing (a frame callback, a cursor's blink
    // behind a panel): the same picture is neither blurred nor drawn again.
    if (under == m_grabbed)
        return;
    m_grabbed = under;
    ++m_blurCount;
    // Scaled down and up again: a cheap blur.
    const QSize small = (under.size() / 12).expandedTo(QSize(1, 1));
    QImage blurred = under.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .scaled(under.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blurred.setDevicePixelRatio(scale);
    if (blurred == m_underlay)
        return;
    m_underlay = std::move(blurred);
    update();
}

void BlurView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_underlay.isNull())
        painter.drawImage(rect(), m_underlay);
    painter.fillRect(rect(), tint());
}

} // namespace kit
