/*
 * Holds two process-wide callbacks and forwards to them: one makes the form for an action, the
 * other links a made form to its opener. Setting either replaces the one before. With no provider
 * a request ends in an error, and with no linker linking does nothing.
 */
#include "actions/ZLActionFormSource.h"

#include "Model/CoreData/ZLAction.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace {

// A function-local static is built on first use, so a provider can be set even while other files'
// globals are still being initialised.
ZLActionFormSource::Provider &provider()
{
    static ZLActionFormSource::Provider shared;
    return shared;
}

ZLActionFormSource::Linker &linker()
{
    static ZLActionFormSource::Linker shared;
    return shared;
}

} // namespace

void ZLActionFormSource::setProvider(Provider made)
{
    provider() = std::move(made);
}

bool ZLActionFormSource::hasProvider()
{
    return bool(provider());
}

void ZLActionFormSource::actionsViewControllerForAction(const platform::store::Ref<ZLAction> &action,
                                                        const platform::store::Ref<ZLDIRow> &row, Completion completion)
{
    // With nobody to receive the form, the provider is not asked at all.
    if (!completion)
        return;
    if (provider()) {
        provider()(action, row, std::move(completion));
        return;
    }
    ZLOG_ERROR(QStringLiteral("No action form is registered (%1)").arg(action ? action->actionID() : QString()));
    // Queued so that on this path the completion does not run inside the caller's own call. A
    // provider decides its own timing.
    platform::dispatch::Queue::main()->async([completion = std::move(completion)] {
        completion({}, platform::Error(QStringLiteral("Zenlark"), 100, QStringLiteral("Error receiving data.")));
    });
}

void ZLActionFormSource::setLinker(Linker made)
{
    linker() = std::move(made);
}

void ZLActionFormSource::linkForm(const kit::Ref<kit::ViewController> &form, const platform::store::Ref<ZLAction> &action,
                                  const platform::store::Ref<ZLDIRow> &row, ZLTemplateDelegate *templateDelegate,
                                  std::function<void(bool)> syncCompletionBlock)
{
    // If the form or the linker is absent, syncCompletionBlock is dropped without being called.
    if (form && linker())
        linker()(form, action, row, templateDelegate, std::move(syncCompletionBlock));
}
