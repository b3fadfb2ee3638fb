/*
 * Shows an error's description in an alert over the screen that is currently on top.
 */
#include "Model/ZLError.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/Window.h"

void ZLError::showErrorMessage() const
{
    if (m_localizedDescription.isEmpty())
        return;
    kit::Window *window = kit::Application::shared().keyWindow();
    if (!window || !window->rootViewController())
        return;
    kit::ViewController *top = window->rootViewController().get();
    // Follows the presented screens to the last one, so the alert lands above a screen that
    // already covers the root.
    while (kit::ViewController *presented = top->presentedViewController())
        top = presented;
    const kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString(), m_localizedDescription);
    alert->addAction(kit::AlertAction::create(QStringLiteral("Ok"), kit::AlertAction::Style::Default));
    top->present(alert, true);
}
