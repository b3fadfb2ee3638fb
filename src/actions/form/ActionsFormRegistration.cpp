/*
 * Builds the action form's scene and the row of an action list in code, and installs the callbacks
 * through which other code obtains and fills a form. The single registration function treats the
 * presence of the form's scene as the mark that it has already run. The builders are only handed
 * over there; the form's builder expects a controller made by the scene's create function and
 * gives it a table and two bar buttons. Of the two callbacks given to the form source, one makes a
 * form for an action and a row, the other passes the form its data.
 */
#include "actions/form/ActionsFormRegistration.h"

#include "actions/form/ActionCollectionScreenViewCell.h"
#include "actions/form/ActionViewController.h"
#include "actions/form/ItemsCompositorViewController.h"
#include "actions/form/ZLActionCollectionViewController.h"
#include "actions/form/ZLTemplateHelper.h"

#include "actions/ZLActionFormSource.h"
#include "parameters/ParametersRegistration.h"
#include "templates/base/ZLTemplateDispatch.h"
#include "ui/UiRegistration.h"

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"

#include <QLabel>

namespace {

// The cast is unchecked: it holds because the scene spec pairs this builder with a create function
// that makes an ActionViewController.
void buildActionForm(kit::ViewController &controller)
{
    auto &form = static_cast<ActionViewController &>(controller);
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    table->resize(540, 620);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("actionForm.table"));
    form.setTableView(table);
    controller.setView(table);
    // The buttons end up held by the form itself, so a strong pointer in their handlers would form
    // a cycle and keep the form alive. Taking it from shared_from_this needs a form already owned
    // by a shared_ptr, as make_shared in the scene's create function ensures.
    std::weak_ptr<ActionViewController> weak = std::static_pointer_cast<ActionViewController>(form.shared_from_this());
    kit::Ref<kit::BarButtonItem> submit =
        kit::BarButtonItem::withTitle(QStringLiteral("Submit"), kit::BarButtonItem::Style::Done, [weak](kit::BarButtonItem &) {
            if (auto screen = weak.lock())
                screen->submitButtonPressed();
        });
    submit->setAccessibilityIdentifier(QStringLiteral("actionForm.submit"));
    kit::Ref<kit::BarButtonItem> cancel =
        kit::BarButtonItem::withTitle(QStringLiteral("Cancel"), kit::BarButtonItem::Style::Plain, [weak](kit::BarButtonItem &) {
            if (auto screen = weak.lock())
                screen->cancelAction();
        });
    cancel->setAccessibilityIdentifier(QStringLiteral("actionForm.cancel"));
    // The submit button is the right one: the parameter-list activity turns it off and on.
    form.navigationItem().setRightBarButtonItem(submit);
    form.navigationItem().setLeftBarButtonItem(cancel);
    form.setBarItems(cancel, submit);
}

// Returns the cell as the one top-level object. The label and the arrow are children of its
// content view, so Qt deletes them together with the cell.
QList<QWidget *> buildActionRow(const kit::NibOwner &)
{
    auto *cell = new ActionCollectionScreenViewCell;
    cell->resize(375, ZLActionCollectionViewController::RowHeight);
    auto *label = new QLabel(cell->contentView());
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("actionCollection.name"));
    auto *arrow = new kit::ImageView({}, cell->contentView());
    arrow->setContentMode(kit::ImageView::ContentMode::Center);
    kit::view::setAccessibilityIdentifier(arrow, QStringLiteral("actionCollection.arrow"));
    cell->setTextLabel(label);
    cell->setIconImageView(arrow);
    return {cell};
}

} // namespace

void registerActionForms()
{
    // The form's scene is registered further down in this same function, so finding it here means
    // the steps below have already run.
    if (kit::Storyboard::hasScene(ActionViewController::StoryboardName, ActionViewController::Identifier))
        return;
    registerUiInterfaceFiles();
    registerParameterEntryViews();
    registerParameterScreen();
    kit::SceneSpec form;
    form.identifier = ActionViewController::Identifier;
    form.create = [] { return std::make_shared<ActionViewController>(); };
    form.buildView = buildActionForm;
    kit::Storyboard::registerScene(ActionViewController::StoryboardName, std::move(form));
    registerItemsCompositor();
    kit::Nib::registerNib(ActionCollectionScreenViewCell::NibName, buildActionRow);
    ZLTemplateDispatch::registerPageFactory(QStringLiteral("ActionCollection"), [](const platform::store::Ref<ZLTemplate> &model) {
        return kit::Ref<TabContainerViewController>(ZLActionCollectionViewController::initWithModelObject(model));
    });
    ZLActionFormSource::setProvider([](const platform::store::Ref<ZLAction> &action, const platform::store::Ref<ZLDIRow> &row,
                                       ZLActionFormSource::Completion completion) {
        // The completion is moved into the inner lambda, since the helper reports through a
        // callback and the form source's own parameter is gone once this lambda returns.
        ZLTemplateHelper::actionsViewControllerForAction(
            action, row, [completion = std::move(completion)](const kit::Ref<ActionViewController> &made, const platform::Error &error) {
                completion(made, error);
            });
    });
    ZLActionFormSource::setLinker([](const kit::Ref<kit::ViewController> &form, const platform::store::Ref<ZLAction> &action,
                                     const platform::store::Ref<ZLDIRow> &row, ZLTemplateDelegate *templateDelegate,
                                     std::function<void(bool)> syncCompletionBlock) {
        // The linker receives the base controller type, so the real type is checked here. A null
        // form or another kind of controller is left as it is.
        auto actionForm = std::dynamic_pointer_cast<ActionViewController>(form);
        if (!actionForm)
            return;
        actionForm->setAction(action);
        actionForm->setRow(row);
        actionForm->setTemplateDelegate(templateDelegate);
        actionForm->setSyncCompletionBlock(std::move(syncCompletionBlock));
    });
}
