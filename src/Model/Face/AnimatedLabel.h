#pragma once

#include "platform/kit/Label.h"

#include <QString>

#include <functional>
#include <memory>

class ZLNumberFormatter;

// A label that shows a number by counting up to it: over a duration its text runs from 0 to the
// target, one update per frame (or per `frameInterval` frames), and ends on the exact target.
// The updates run on the kit clock's frame callbacks and read the time from a monotonic clock.
class AnimatedLabel : public kit::Label
{
public:
    explicit AnimatedLabel(const QString &text = {}, QWidget *parent = nullptr);
    ~AnimatedLabel() override;

    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    double finalValue() const { return m_finalValue; }
    // Also stops a running count.
    void setFinalValue(double value);
    // Seconds of the monotonic clock at the start of the count; 0 or less: the next update
    // starts it.
    double initialTime() const { return m_initialTime; }
    void setInitialTime(double seconds) { m_initialTime = seconds; }
    // Frames per update, 1 at creation; taken when a count starts.
    qint64 frameInterval() const { return m_frameInterval; }
    void setFrameInterval(qint64 frames) { m_frameInterval = frames; }

    // Made on first use: whole numbers, grouping size 3 with "," (grouping itself off).
    const std::shared_ptr<ZLNumberFormatter> &numberFormatter();
    void setNumberFormatter(std::shared_ptr<ZLNumberFormatter> formatter) { m_numberFormatter = std::move(formatter); }

    // Counts from 0 to `value` over `seconds`.
    void animateWithDurationToValue(double seconds, double value);
    // Counts to the stored target. A duration of 0 shows the target at once; so does a target
    // or duration that is not finite (a tile value "nan" or "inf"), whose count would never
    // reach its end, and a count while the kit clock makes animations instant.
    void animateWithDuration(double seconds);
    bool isCounting() const { return m_displayLink != 0; }

    // Any text set from outside ends a running count. The count's own updates go past it.
    void setText(const QString &text);
    QString formattedText(double value);
    // One update of the count; the frame callback runs it every `frameInterval` frames.
    void updateLabel();

    // The clock the count reads, in seconds; a steady clock unless a test sets another (an
    // empty function restores it).
    static double now();
    static void setClock(std::function<double()> clock);

private:
    void stopDisplayLink();

    double m_duration = 0;
    double m_finalValue = 0;
    double m_initialTime = 0;
    qint64 m_frameInterval = 1;
    qint64 m_linkInterval = 1;
    qint64 m_framesSinceUpdate = 0;
    int m_displayLink = 0;
    std::shared_ptr<ZLNumberFormatter> m_numberFormatter;
};
