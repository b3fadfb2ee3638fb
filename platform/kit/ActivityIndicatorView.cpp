/*
 * Draws a wheel of twelve spokes whose brightness pattern turns with m_phase. Starting registers
 * one callback on the shared frame clock and keeps its id in m_ticking, where zero means stopped;
 * stopping, which the destructor also does, removes it. The callback advances the phase and asks
 * for a repaint.
 */
#include "platform/kit/ActivityIndicatorView.h"

#include "platform/kit/AnimationClock.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace kit {

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget *parent)
    : QWidget(parent), m_style(style), m_color(style == Style::Gray ? QColor(120, 120, 120) : QColor(Qt::white))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    // An explicit hide also keeps the wheel hidden when its parent is shown later.
    setVisible(!m_hidesWhenStopped && parent);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    stopAnimating();
}

QSize ActivityIndicatorView::sizeHint() const
{
    return m_style == Style::WhiteLarge ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::startAnimating()
{
    show();
    // A second callback would turn the wheel twice as fast, and its id would replace the first,
    // which could then not be removed.
    if (m_ticking)
        return;
    QPointer<ActivityIndicatorView> guard(this);
    m_ticking = AnimationClock::shared().addFrameCallback([guard](double seconds) {
        if (!guard)
            return;
        guard->m_phase = std::fmod(guard->m_phase + seconds, 1.0);
        guard->update();
    });
}

void ActivityIndicatorView::stopAnimating()
{
    if (m_ticking)
        AnimationClock::shared().removeFrameCallback(m_ticking);
    m_ticking = 0;
    if (m_hidesWhenStopped)
        hide();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (hides && !m_ticking)
        hide();
}

void ActivityIndicatorView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0;
    const int spokes = 12;
    const int lead = int(m_phase * spokes);
    for (int i = 0; i < spokes; ++i) {
        const double angle = 2 * M_PI * i / spokes - M_PI / 2;
        QColor color = m_color;
        // At phase 0.5 the lead is 6: spoke 6 is faintest at 0.25 and spoke 5 brightest at 0.25 +
        // 0.75 * 11 / 12 = 0.9375. Adding `spokes` keeps the remainder from going negative.
        color.setAlphaF(float(0.25 + 0.75 * double((i - lead + spokes) % spokes) / spokes));
        painter.setPen(QPen(color, radius / 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 0.45,
                         centre + QPointF(std::cos(angle), std::sin(angle)) * radius * 0.9);
    }
}

} // namespace kit
