/*
 * Counts a label's text from 0 to a target on frame callbacks of the kit clock.
 * animateWithDuration registers a callback that runs updateLabel, which scales the target by the
 * elapsed time and removes the callback once the target is reached. A nonzero m_displayLink marks
 * a running count. Updates write through kit::Label::setText, because this class's own setText
 * ends the count.
 */
#include "Model/Face/AnimatedLabel.h"

#include "Model/ZLNumberFormatter.h"

#include "platform/kit/AnimationClock.h"

#include <QPointer>

#include <chrono>
#include <cmath>

namespace {

std::function<double()> &animatedLabelClock()
{
    static std::function<double()> clock;
    return clock;
}

} // namespace

AnimatedLabel::AnimatedLabel(const QString &text, QWidget *parent) : kit::Label(text, parent) {}

AnimatedLabel::~AnimatedLabel()
{
    stopDisplayLink();
}

double AnimatedLabel::now()
{
    if (const auto &clock = animatedLabelClock())
        return clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void AnimatedLabel::setClock(std::function<double()> clock)
{
    animatedLabelClock() = std::move(clock);
}

void AnimatedLabel::setFinalValue(double value)
{
    m_finalValue = value;
    stopDisplayLink();
}

const std::shared_ptr<ZLNumberFormatter> &AnimatedLabel::numberFormatter()
{
    // Also covers a formatter that was set to null: the next use makes the default one again.
    if (!m_numberFormatter) {
        m_numberFormatter = std::make_shared<ZLNumberFormatter>();
        m_numberFormatter->setNumberStyle(ZLNumberFormatter::Style::None);
        m_numberFormatter->setGroupingSize(3);
        m_numberFormatter->setGroupingSeparator(QStringLiteral(","));
    }
    return m_numberFormatter;
}

void AnimatedLabel::animateWithDurationToValue(double seconds, double value)
{
    m_duration = seconds;
    setFinalValue(value);
    // Makes the first update take its own time as the start, so the count begins with that frame
    // and not with this call.
    m_initialTime = -1;
    animateWithDuration(seconds);
}

void AnimatedLabel::animateWithDuration(double seconds)
{
    // A target or duration that is not finite never meets the end test: the count would run
    // for ever. Such a count, like one of no length, shows its end at once.
    const bool endless = !std::isfinite(seconds) || !std::isfinite(m_finalValue);
    if (seconds == 0 || endless || kit::AnimationClock::shared().mode() == kit::AnimationClock::Mode::Instant) {
        setText(formattedText(m_finalValue));
        return;
    }
    m_duration = seconds;
    stopDisplayLink();
    // Blank until the first update. This must precede the registration below, since setText
    // removes a registered callback.
    setText(QString());
    // Fixed for this count; an interval of 0 or less updates on each frame.
    m_linkInterval = std::max<qint64>(m_frameInterval, 1);
    m_framesSinceUpdate = 0;
    QPointer<AnimatedLabel> guard(this);
    m_displayLink = kit::AnimationClock::shared().addFrameCallback([guard](double) {
        if (!guard)
            return;
        if (++guard->m_framesSinceUpdate < guard->m_linkInterval)
            return;
        guard->m_framesSinceUpdate = 0;
        guard->updateLabel();
    });
}

void AnimatedLabel::setText(const QString &text)
{
    stopDisplayLink();
    kit::Label::setText(text);
}

QString AnimatedLabel::formattedText(double value)
{
    return numberFormatter()->stringFromNumber(value);
}

void AnimatedLabel::updateLabel()
{
    const double time = now();
    if (m_initialTime <= 0)
        m_initialTime = time;
    const double elapsed = time - m_initialTime;
    // A negative target at no time elapsed gives -0, which the formatter would write "-0".
    double value = m_finalValue / m_duration * elapsed + 0.0;
    // Magnitudes are compared so that negative targets work: for -200 over 2 seconds, 0.5 seconds
    // give -50 and the count goes on, while 2.1 seconds give -210, which becomes -200 and ends it.
    // A target of 0 ends at the first update.
    if (!(std::fabs(value) < std::fabs(m_finalValue))) {
        value = m_finalValue;
        stopDisplayLink();
    }
    kit::Label::setText(formattedText(value));
}

void AnimatedLabel::stopDisplayLink()
{
    if (m_displayLink)
        kit::AnimationClock::shared().removeFrameCallback(m_displayLink);
    // Cleared so that a second stop does nothing and isCounting() turns false.
    m_displayLink = 0;
}
