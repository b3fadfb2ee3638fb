#include "platform/kit/BlurView.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace kit {

namespace {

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
}

BlurView::~BlurView()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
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
    watchWindow();
    scheduleGrab();
}

// Any repaint in the window may be of what lies under the view; a grab that finds the same
// picture repaints nothing, so the view's own repaints end there.
bool BlurView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::UpdateRequest && !m_grabbing)
        scheduleGrab();
    return QWidget::eventFilter(watched, event);
}

void BlurView::watchWindow()
{
    QWidget *top = window();
    if (top == this || top == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    top->installEventFilter(this);
    connect(top, &QObject::destroyed, this, [this, top] {
        if (m_watchedWindow == top)
            m_watchedWindow = nullptr;
    });
}

// Grabbing runs on a later turn, never inside a paint event: Qt refuses to draw widgets from
// inside another widget's painting.
void BlurView::scheduleGrab()
{
    if (m_grabScheduled)
        return;
    m_grabScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_grabScheduled = false;
        grabUnderlay();
    });
}

void BlurView::grabUnderlay()
{
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    watchWindow();
    const qreal scale = devicePixelRatioF();
    QImage under(size() * scale, QImage::Format_ARGB32_Premultiplied);
    under.setDevicePixelRatio(scale);
    under.fill(Qt::transparent);
    m_grabbing = true;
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
    m_grabbing = false;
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
