#include "bench/support/Frame.h"

#include "platform/kit/Layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench {

namespace {

// A frame whose events keep posting more past this many passes is left there: an animation
// that posts itself each turn would never let the queue run dry.
constexpr int kMostPasses = 64;

// The view's paint as the app gets it: its whole area asked for, and painted by the window's
// update request, which the event loop delivers after the events posted before it (a widget
// shown during the input asks for its paint so), so that each widget is painted once.
void askForPaint(QWidget *view)
{
    kit::layoutIfNeeded(view);
    view->update();
}

} // namespace

FrameScope::FrameScope()
{
    QCoreApplication::instance()->installEventFilter(this);
    m_watching = true;
}

FrameScope::~FrameScope()
{
    if (m_watching)
        QCoreApplication::instance()->removeEventFilter(this);
}

FrameCounts FrameScope::finish()
{
    // A pass leaves what was posted during it for the next: the frame is over when a pass
    // finds nothing.
    for (int pass = 0; pass < kMostPasses; ++pass) {
        m_delivered = 0;
        QCoreApplication::sendPostedEvents();
        if (m_delivered == 0)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    m_watching = false;
    return m_counts;
}

bool FrameScope::eventFilter(QObject *receiver, QEvent *event)
{
    ++m_delivered;
    if (event->type() == QEvent::UpdateLater) {
        // Before the frame's paint it only adds to what that paint covers.
        if (!m_painted.empty())
            ++m_counts.laterPaints;
    } else if (event->type() == QEvent::Paint) {
        if (std::find(m_painted.begin(), m_painted.end(), receiver) != m_painted.end())
            ++m_counts.paintedTwice;
        else
            m_painted.push_back(receiver);
    }
    return false;
}

FrameCounts frame(QWidget *view)
{
    FrameScope scope;
    askForPaint(view);
    return scope.finish();
}

Frames::Frames(benchmark::State &state) : m_state(&state)
{
    m_nanoseconds.reserve(std::size_t(std::clamp<benchmark::IterationCount>(state.max_iterations, 1, 1 << 20)));
}

Frames::Frames() = default;

Frames::~Frames()
{
    if (!m_state || m_nanoseconds.empty())
        return;
    m_state->counters["p95Frame"] = percentile95();
    m_state->counters["worstFrame"] = worst();
    m_state->counters["laterPaints"] = double(m_laterPaints) / double(m_nanoseconds.size());
    m_state->counters["paintedTwice"] = double(m_paintedTwice) / double(m_nanoseconds.size());
}

std::vector<double> Frames::milliseconds() const
{
    std::vector<double> figures;
    figures.reserve(m_nanoseconds.size());
    for (long long ns : m_nanoseconds)
        figures.push_back(double(ns) / 1e6);
    return figures;
}

double Frames::percentile95() const
{
    return bench::percentile95(milliseconds());
}

double Frames::worst() const
{
    return m_nanoseconds.empty() ? 0 : double(*std::max_element(m_nanoseconds.begin(), m_nanoseconds.end())) / 1e6;
}

void Frames::finishFrame(QWidget *view, FrameScope &scope, long long started)
{
    askForPaint(view);
    const FrameCounts counts = scope.finish();
    add(now() - started, counts);
}

void Frames::add(long long nanoseconds, FrameCounts counts)
{
    m_nanoseconds.push_back(nanoseconds);
    m_laterPaints += counts.laterPaints;
    m_paintedTwice += counts.paintedTwice;
}

long long Frames::now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double percentile95(std::vector<double> figures)
{
    if (figures.empty())
        return 0;
    std::sort(figures.begin(), figures.end());
    const auto rank = std::size_t(std::ceil(0.95 * double(figures.size())));
    return figures[std::clamp<std::size_t>(rank, 1, figures.size()) - 1];
}

} // namespace bench
