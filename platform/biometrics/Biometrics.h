#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::biometrics {

// What the device may use to check the owner; the raw values are the platform's.
enum class Policy : int {
    // Fingerprint only.
    DeviceOwnerAuthenticationWithBiometrics = 1,
    // Fingerprint, with the device passcode allowed to stand in.
    DeviceOwnerAuthentication = 2,
};

// How the next check ends.
enum class Outcome { Success, Failure, Cancel };

// The desktop has no fingerprint sensor the app may use, so this context stands in for one:
// whether a sensor with an enrolled finger is present and how each check ends are settings of
// the process (tests, or the command-line option "--biometrics"). Without a setting no sensor
// is present. A check answers on a background queue, never on the caller's thread, as a system
// prompt would.
class Context
{
public:
    using Reply = std::function<void(bool success, Outcome outcome)>;

    // Whether `policy` can be evaluated now: a sensor is present and a finger is enrolled.
    bool canEvaluatePolicy(Policy policy) const;
    // An empty text hides the prompt's fallback button.
    void setLocalizedFallbackTitle(const QString &title) { m_fallbackTitle = title; }
    const std::optional<QString> &localizedFallbackTitle() const { return m_fallbackTitle; }
    // Runs the check and calls `reply` once, on a background queue.
    void evaluatePolicy(Policy policy, const QString &localizedReason, Reply reply) const;

    // --- The stand-in's settings, process-wide ---
    static void setAvailable(bool available);
    static bool isAvailable();
    static void setOutcome(Outcome outcome);
    static Outcome outcome();
    // The reason of the last check, as a prompt would have shown it.
    static QString lastReason();
    // The policy of the last check and the fallback title its context had (none when unset);
    // no check yet: no policy.
    static std::optional<Policy> lastPolicy();
    static std::optional<QString> lastFallbackTitle();
    // Reads "--biometrics=<none|success|failure|cancel>" (or the value as the next argument);
    // "none" means no sensor, any other value a sensor whose checks end that way. False for an
    // unknown value, which changes nothing.
    static bool configureFromArguments(const QStringList &arguments);

private:
    std::optional<QString> m_fallbackTitle;
};

} // namespace platform::biometrics
