/*
 * Makes the parameters form available to the storyboard, both as a scene of its own and as the
 * root of a navigation scene. Registration only stores the recipes: a factory creates the
 * controller, and the builder then gives it its table and two bar buttons. The buttons call back
 * into the form, which also keeps the submit button and the table for later use.
 */
#include "parameters/form/screen/ParametersFormRegistration.h"

#include "parameters/form/screen/ParametersFormViewController.h"
#include "parameters/form/views/FormViewsRegistration.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"

namespace {

// The table fills the screen; "Cancel" on the left and "Submit" on the right of its bar.
void buildFormView(kit::ViewController &controller)
{
    // The cast holds because the scene's own factory creates exactly this class.
    auto &form = static_cast<ParametersFormViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(320, 480);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("parametersForm.table"));
    // The form holds the buttons through its navigation item, so a strong pointer in their
    // handlers would form a cycle and keep the form alive.
    const std::weak_ptr<kit::ViewController> weak = form.weak_from_this();
    kit::Ref<kit::BarButtonItem> cancel =
        kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &item) {
            if (auto self = std::dynamic_pointer_cast<ParametersFormViewController>(weak.lock()))
                self->cancelButtonPressed(&item);
        });
    cancel->setAccessibilityIdentifier(QStringLiteral("parametersForm.cancel"));
    kit::Ref<kit::BarButtonItem> submit =
        kit::BarButtonItem::withTitle(QStringLiteral("Submit"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &item) {
            if (auto self = std::dynamic_pointer_cast<ParametersFormViewController>(weak.lock()))
                self->submitButtonPressed(&item);
        });
    submit->setAccessibilityIdentifier(QStringLiteral("parametersForm.submit"));
    form.navigationItem().setLeftBarButtonItem(cancel);
    form.navigationItem().setRightBarButtonItem(submit);
    // The form switches this button off while parameter requests are active, so it must be handed
    // over.
    form.setSubmitButton(submit);
    form.setParamsTableView(table);
    controller.setView(table);
}

} // namespace

void registerParametersForm()
{
    static bool registered = false;
    if (registered)
        return;
    // A second call returns above, so scenes and row views are registered once.
    registered = true;
    registerParametersFormViews();
    kit::Storyboard::registerScene(
        ParametersFormViewController::StoryboardName,
        kit::SceneSpec{ParametersFormViewController::Identifier, [] { return std::make_shared<ParametersFormViewController>(); },
                       buildFormView, {}});
    kit::Storyboard::registerNavigationScene(ParametersFormViewController::StoryboardName,
                                             ParametersFormViewController::NavigationIdentifier,
                                             ParametersFormViewController::Identifier);
}
