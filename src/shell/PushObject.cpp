/*
 * Turns a push's title, body and report identifier into an alert, built afresh on each call and
 * left for the caller to present.
 */
#include "shell/PushObject.h"

#include "platform/kit/AlertController.h"

kit::Ref<kit::AlertController> PushObject::alertControllerWithOpenReportHandler(std::function<void()> handler) const
{
    auto alert = kit::AlertController::create(m_title, m_bodyMsg, kit::AlertController::Style::Alert);
    if (m_reportID.isEmpty()) {
        alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Cancel));
        return alert;
    }
    alert->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    // The action owns the handler and captures nothing of the push, so the push may be gone by the
    // time the user taps.
    alert->addAction(kit::AlertAction::create(QStringLiteral("Open report"), kit::AlertAction::Style::Default,
                                              [handler = std::move(handler)](kit::AlertAction &) {
                                                  if (handler)
                                                      handler();
                                              }));
    return alert;
}
