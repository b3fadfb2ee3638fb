#pragma once

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/ViewController.h"

#include <memory>

// How the server screens tell the user what they refused or could not store: an untitled alert
// with "OK".
inline kit::Ref<kit::AlertController> serverScreenAlert(const QString &message)
{
    auto alert = kit::AlertController::create(QString(), message, kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    return alert;
}

// The same alert presented by `screen` on a later turn of the main queue, while it still lives.
inline void presentServerScreenAlertLater(const std::weak_ptr<kit::ViewController> &screen, const QString &message)
{
    platform::dispatch::Queue::main()->async([screen, message] {
        if (const auto self = screen.lock())
            self->present(serverScreenAlert(message), true);
    });
}
