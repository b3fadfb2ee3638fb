#include "ui/InfiniteImageView.h"

#include "platform/kit/AnimationClock.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

InfiniteImageView::InfiniteImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
}

InfiniteImageView::~InfiniteImageView()
{
    stopScroll();
}

void InfiniteImageView::setImage(const QImage &image)
{
    m_image = image;
    if (m_image.isNull())
        stopScroll();
    update();
}

void InfiniteImageView::animateScroll(double duration)
{
    stopScroll();
    m_offset = 0;
    m_duration = duration;
    if (m_image.isNull() || duration <= 0)
        return;
    QPointer<InfiniteImageView> guard(this);
    m_frameCallback = kit::AnimationClock::shared().addFrameCallback([guard](double elapsed) {
        if (!guard || guard->m_image.isNull())
            return;
        const double width = guard->m_image.width() / guard->m_image.devicePixelRatio();
        if (width <= 0)
            return;
        guard->m_offset = std::fmod(guard->m_offset + width * elapsed / guard->m_duration, width);
        guard->update();
    });
}

void InfiniteImageView::stopScroll()
{
    if (m_frameCallback != 0)
        kit::AnimationClock::shared().removeFrameCallback(m_frameCallback);
    m_frameCallback = 0;
}

void InfiniteImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    const QPixmap tile = QPixmap::fromImage(m_image);
    painter.drawTiledPixmap(rect(), tile, QPointF(m_offset, 0));
}
