/*
 * Simulates a fingerprint check for a desktop process. The settings and the record of the last
 * check live in one process-wide state behind a mutex, shared by every Context; a Context itself
 * holds just its fallback title. evaluatePolicy records what it was asked, fixes the result under
 * the lock and replies later from the global queue. configureFromArguments fills the same settings
 * from the command line through the public setters.
 */
#include "platform/biometrics/Biometrics.h"

#include "platform/foundation/Dispatch.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform::biometrics {

namespace {

// Shared by all contexts and reached from several threads, so each field is read or written with
// `mutex` held.
struct StandInState
{
    QMutex mutex;
    bool available = false;
    Outcome outcome = Outcome::Success;
    QString lastReason;
    std::optional<Policy> lastPolicy;
    std::optional<QString> lastFallbackTitle;
};

StandInState &standIn()
{
    static StandInState state;
    return state;
}

std::optional<Outcome> outcomeNamed(const QString &name)
{
    if (name == QLatin1String("success"))
        return Outcome::Success;
    if (name == QLatin1String("failure"))
        return Outcome::Failure;
    if (name == QLatin1String("cancel"))
        return Outcome::Cancel;
    return std::nullopt;
}

} // namespace

bool Context::canEvaluatePolicy(Policy) const
{
    return isAvailable();
}

void Context::evaluatePolicy(Policy policy, const QString &localizedReason, Reply reply) const
{
    StandInState &state = standIn();
    // With no sensor available the check ends as Failure, even though the configured outcome
    // starts as Success.
    Outcome result = Outcome::Failure;
    {
        QMutexLocker lock(&state.mutex);
        state.lastReason = localizedReason;
        state.lastPolicy = policy;
        state.lastFallbackTitle = m_fallbackTitle;
        if (state.available)
            result = state.outcome;
    }
    // The result is captured by value, so a setOutcome call made after this point does not change
    // a check already started. The lock is released by now, so a reply may call the static getters
    // and setters.
    dispatch::Queue::global()->async([reply = std::move(reply), result] {
        if (reply)
            reply(result == Outcome::Success, result);
    });
}

void Context::setAvailable(bool available)
{
    QMutexLocker lock(&standIn().mutex);
    standIn().available = available;
}

bool Context::isAvailable()
{
    QMutexLocker lock(&standIn().mutex);
    return standIn().available;
}

void Context::setOutcome(Outcome outcome)
{
    QMutexLocker lock(&standIn().mutex);
    standIn().outcome = outcome;
}

Outcome Context::outcome()
{
    QMutexLocker lock(&standIn().mutex);
    return standIn().outcome;
}

QString Context::lastReason()
{
    QMutexLocker lock(&standIn().mutex);
    return standIn().lastReason;
}

std::optional<Policy> Context::lastPolicy()
{
    QMutexLocker lock(&standIn().mutex);
    return standIn().lastPolicy;
}

std::optional<QString> Context::lastFallbackTitle()
{
    QMutexLocker lock(&standIn().mutex);
    return standIn().lastFallbackTitle;
}

bool Context::configureFromArguments(const QStringList &arguments)
{
    static const QString kOption = QStringLiteral("--biometrics");
    // The first usable option decides and later ones are not read. A bare option in last place has
    // no value and is passed over.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString value;
        // The option has 12 characters, so mid(13) of "--biometrics=none" leaves "none".
        if (arguments.at(i).startsWith(kOption + QLatin1Char('=')))
            value = arguments.at(i).mid(kOption.size() + 1);
        else if (arguments.at(i) == kOption && i + 1 < arguments.size())
            value = arguments.at(i + 1);
        else
            continue;
        if (value == QLatin1String("none")) {
            setAvailable(false);
            return true;
        }
        const std::optional<Outcome> outcome = outcomeNamed(value);
        if (!outcome)
            return false;
        setAvailable(true);
        setOutcome(*outcome);
        return true;
    }
    return true;
}

} // namespace platform::biometrics
