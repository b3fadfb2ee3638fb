/*
 * Decides whether a sign-in runs the fingerprint check, and runs it. Two flags in the user
 * defaults carry the state between sign-ins: whether the question was put, and the answer.
 * askUserToUseTouchIDPresentOnVC() reads them and reports a choice, and authenticateUser() does
 * the check itself. Early answers call the completion at once on the caller's thread, while alert
 * and check results arrive later on the main queue, so callers must cope with both.
 */
#include "config/ZLTouchIDManager.h"

#include "platform/biometrics/Biometrics.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Screen.h"

using platform::biometrics::Context;
using platform::biometrics::Policy;

namespace {

// The task holds its own copy of the completion, so the caller's may be gone by the time it runs.
// An empty completion is skipped, since calling an empty std::function throws.
void postToMain(const ZLTouchIDManager::Completion &completion, bool value)
{
    platform::dispatch::Queue::main()->async([completion, value] {
        if (completion)
            completion(value);
    });
}

} // namespace

bool ZLTouchIDManager::hasTouchID() const
{
    return Context().canEvaluatePolicy(Policy::DeviceOwnerAuthenticationWithBiometrics);
}

void ZLTouchIDManager::authenticateUser(Completion completion) const
{
    // This asks for biometrics even where policy() would accept the passcode, so a device with a
    // passcode but no enrolled finger gets false here.
    if (!hasTouchID()) {
        if (completion)
            completion(false);
        return;
    }
    const Policy checked = Policy(policy());
    Context context;
    // The fingerprint alone: the prompt offers no fallback button.
    if (checked == Policy::DeviceOwnerAuthenticationWithBiometrics)
        context.setLocalizedFallbackTitle(QStringLiteral(""));
    context.evaluatePolicy(checked, Constants::reason,
                           [completion = std::move(completion)](bool success, platform::biometrics::Outcome) {
                               postToMain(completion, success);
                           });
}

int ZLTouchIDManager::policy()
{
    // System version 9 gives DeviceOwnerAuthentication, 8 the biometric policy. The value travels
    // as an int, which keeps the biometrics header out of the class's header; authenticateUser()
    // casts it back.
    return int(kit::Screen::main().profile().systemVersionIsAtLeast(9) ? Policy::DeviceOwnerAuthentication
                                                                        : Policy::DeviceOwnerAuthenticationWithBiometrics);
}

bool ZLTouchIDManager::didAskUserToUseTouchID() const
{
    return platform::UserDefaults::standard().boolean(Constants::kDidAsk);
}

bool ZLTouchIDManager::userWantsToUseTouchID() const
{
    return platform::UserDefaults::standard().boolean(Constants::kUserWants);
}

void ZLTouchIDManager::setUserWantsToUseTouchID(bool wants)
{
    platform::UserDefaults::standard().setValue(Constants::kUserWants, wants);
}

void ZLTouchIDManager::askUserToUseTouchIDPresentOnVC(kit::ViewController *presenter, Completion completion)
{
    if (!hasTouchID()) {
        if (completion)
            completion(false);
        return;
    }
    // Nowhere to ask: this sign-in goes on without the check and the question waits.
    if (!presenter) {
        if (completion)
            completion(false);
        return;
    }
    // Once asked, the stored answer is reported without an alert.
    if (didAskUserToUseTouchID()) {
        if (completion)
            completion(userWantsToUseTouchID());
        return;
    }
    // Set before the alert shows, so another call while it is open takes the branch above instead
    // of putting a second question.
    platform::UserDefaults::standard().setValue(Constants::kDidAsk, true);
    const kit::Ref<kit::AlertController> alert = kit::AlertController::create(
        QStringLiteral("Touch ID"), Constants::question, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel,
                                              [this, completion](kit::AlertAction &) {
                                                  // The answer is stored before the completion is
                                                  // queued, so a completion that reads it sees the new
                                                  // value. The handler keeps a plain `this`, so the
                                                  // manager must outlive the alert.
                                                  setUserWantsToUseTouchID(false);
                                                  postToMain(completion, false);
                                              }));
    // The sign-in under way goes on without the check; the choice counts from the next one.
    alert->addAction(kit::AlertAction::create(QStringLiteral("Yes"), kit::AlertAction::Style::Default,
                                              [this, completion](kit::AlertAction &) {
                                                  setUserWantsToUseTouchID(true);
                                                  postToMain(completion, false);
                                              }));
    presenter->present(alert, true);
}
