// The report screen's direct write-back: the action of its menu or its single action, sent
// through the write-back every screen shares; a "sync" action keeps the wait screen up until
// its polling has ended and then refreshes the report when it says so.

#include "report/TemplatesViewController.h"

#include "actions/ZLActionWriteBack.h"
#include "actions/form/ActionViewController.h"

QVariantMap TemplatesViewController::actionWriteBackInfo(const platform::store::Ref<ZLAction> &action)
{
    return ZLActionWriteBack::userInfo(action);
}

QJsonObject TemplatesViewController::actionWriteBackBody(const platform::store::Ref<ZLAction> &action,
                                                         const platform::store::Ref<ZLDIRow> &row)
{
    return ZLActionWriteBack::writeBackBody(action, row, false);
}

namespace {

// Builds the options used both when the action is sent and when a reply is handled on its own, so
// the two paths treat polling, transport errors and late messages alike. The refresh and the alert
// come in as callables because refreshButtonAction and showPlainAlert are private: a lambda
// written inside a member function may call them, this free function may not.
ZLActionWriteBack::RowOptions optionsFor(const std::weak_ptr<TemplatesViewController> &screen,
                                         std::function<void(TemplatesViewController &)> refresh,
                                         std::function<void(TemplatesViewController &, const QString &, const QString &)> tell)
{
    ZLActionWriteBack::RowOptions options;
    options.waitsForSyncPolling = true;
    // The report screen has no words for a failed request: it is told as a refusal.
    options.tellsTransportErrorAsRefusal = true;
    // The screen is locked only when the polling ends, so waiting for it does not keep the screen
    // alive, and a refresh for a screen that has gone does nothing.
    options.refreshAfterSyncPolling = [screen, refresh] {
        if (auto alive = screen.lock())
            refresh(*alive);
    };
    options.tellLater = [screen, tell](const QString &title, const QString &message) {
        if (auto alive = screen.lock())
            tell(*alive, title, message);
    };
    return options;
}

} // namespace

// Static and handed the screen weakly, so a reply can still be worked through after the screen has
// gone; of what is passed on here, only the refresh and the alert need it alive.
void TemplatesViewController::actionWriteBackDidReply(const std::weak_ptr<TemplatesViewController> &screen,
                                                      const platform::store::Ref<ZLAction> &action, const QJsonObject &body,
                                                      const std::optional<QJsonObject> &reply, const platform::Error &error,
                                                      std::function<void(const platform::Error &error)> completion)
{
    ZLActionWriteBack::rowWriteBackDidReply(
        action, body, reply, error,
        optionsFor(screen, [](TemplatesViewController &alive) { alive.refreshButtonAction(); },
                   [](TemplatesViewController &alive, const QString &title, const QString &message) { alive.showPlainAlert(title, message); }),
        std::move(completion));
}

void TemplatesViewController::sendActionWriteBack(const platform::store::Ref<ZLAction> &action,
                                                  const platform::store::Ref<ZLDIRow> &row, ActionCompletion completion)
{
    ZLActionWriteBack::sendRowWriteBack(
        action, row,
        optionsFor(weakSelf(), [](TemplatesViewController &alive) { alive.refreshButtonAction(); },
                   [](TemplatesViewController &alive, const QString &title, const QString &message) { alive.showPlainAlert(title, message); }),
        std::move(completion));
}

void TemplatesViewController::configureActionForm(const kit::Ref<kit::ViewController> &form,
                                                  const platform::store::Ref<ZLAction> &action,
                                                  const platform::store::Ref<ZLDIRow> &row)
{
    // The form source hands over a plain view controller. One of another class is left
    // unconfigured, and the caller still presents it.
    auto actionForm = std::dynamic_pointer_cast<ActionViewController>(form);
    if (!actionForm)
        return;
    actionForm->setAction(action);
    actionForm->setRow(row);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    // The delegate is passed as a shared pointer, so the weak one has to be locked first; the cast
    // only goes up to a base class and needs no runtime check.
    if (auto screen = weak.lock())
        actionForm->setTemplateDelegate(std::static_pointer_cast<ZLTemplateDelegate>(screen));
    // The form stores this block, so it captures the screen weakly: a strong capture would let the
    // form keep the report screen alive.
    actionForm->setSyncCompletionBlock([weak](bool refresh) {
        if (!refresh)
            return;
        if (auto screen = weak.lock())
            screen->refreshButtonAction();
    });
}
