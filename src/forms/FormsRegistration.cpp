/*
 * Connects the survey screens to the loaders that create them by name. Interface files are
 * registered as functions that build their widgets, and screens as scenes with a controller
 * factory and, for some, a view builder. The survey scene embeds the question table through a
 * segue that finds its container by identifier. Registering the pages first registers the
 * interface files, then maps two page types to the survey controller.
 */
#include "forms/FormsRegistration.h"

#include "forms/FormFooterView.h"
#include "forms/FormFooterViewTwoButtons.h"
#include "forms/FormHeaderView.h"
#include "forms/FormWelcomeView.h"
#include "forms/ZLFormConfirmationScene.h"
#include "forms/ZLFormConfirmationViewController.h"
#include "forms/ZLFormTableViewController.h"
#include "forms/ZLFormViewController.h"
#include "forms/cells/FormCellsRegistration.h"

#include "pickers/PickersRegistration.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "ui/UiRegistration.h"

#include "Model/CoreData/ZLFormModel.h"

#include "platform/kit/Nib.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>

namespace {

QPushButton *footerButton(QWidget *parent, const char *identifier)
{
    auto *button = new QPushButton(parent);
    kit::view::setAccessibilityIdentifier(button, QString::fromLatin1(identifier));
    return button;
}

QList<QWidget *> buildFooter(const kit::NibOwner &)
{
    auto *footer = new FormFooterView;
    footer->resize(375, FormFooterView::Height);
    // The card is created before the button so that it stacks beneath it; the same order holds in
    // the two-button footer.
    footer->setBackgroundHelper(new FormCardView(footer));
    footer->setFooterButton(footerButton(footer, "footer.button"));
    return {footer};
}

QList<QWidget *> buildFooterTwoButtons(const kit::NibOwner &)
{
    auto *footer = new FormFooterViewTwoButtons;
    // The starting size is shared with the one-button footer, including its height constant.
    footer->resize(375, FormFooterView::Height);
    footer->setRigthBackgroundHelper(new FormCardView(footer));
    footer->setLeftBackgroundHelper(new FormCardView(footer));
    footer->setLeftButton(footerButton(footer, "footer.left"));
    footer->setRightButton(footerButton(footer, "footer.right"));
    return {footer};
}

// The survey screen: a container that the embed segue fills with the question table.
void buildFormScreen(kit::ViewController &controller)
{
    auto *root = new QWidget;
    root->resize(768, 1024);
    auto *container = new QWidget(root);
    container->setGeometry(root->rect());
    kit::view::setAutoresizingMask(container, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    // The embed segue registered below names its container with this same constant. If the two
    // differed, the segue would name a container this view does not have.
    kit::view::setAccessibilityIdentifier(container, ZLFormViewController::TableContainer);
    controller.setView(root);
}

} // namespace

void registerFormsInterfaceFiles()
{
    // These two run on every call, ahead of the check, so they have to cope with repeated calls
    // themselves. The pickers' registration at the end runs only when the check is passed.
    registerUiInterfaceFiles();
    registerFormCellsInterfaceFiles();
    // One name stands for the whole set: once the welcome view is registered, everything below is
    // taken as done. An interface file or scene added below is therefore covered without a check
    // of its own.
    if (kit::Nib::isRegistered(FormWelcomeView::NibName))
        return;
    kit::Nib::registerNib(FormWelcomeView::NibName, [](const kit::NibOwner &) { return QList<QWidget *>{FormWelcomeView::build()}; });
    kit::Nib::registerNib(FormHeaderView::NibName, [](const kit::NibOwner &) { return QList<QWidget *>{FormHeaderView::build()}; });
    kit::Nib::registerNib(FormFooterView::NibName, buildFooter);
    kit::Nib::registerNib(FormFooterViewTwoButtons::NibName, buildFooterTwoButtons);

    kit::SceneSpec table;
    table.identifier = ZLFormTableViewController::Identifier;
    // The factory makes a new controller on each call, so screens do not share one instance.
    table.create = [] { return std::make_shared<ZLFormTableViewController>(); };
    kit::Storyboard::registerScene(ZLFormViewController::StoryboardName, std::move(table));
    kit::SceneSpec form;
    form.identifier = ZLFormViewController::Identifier;
    form.create = [] { return std::make_shared<ZLFormViewController>(); };
    form.buildView = buildFormScreen;
    kit::SegueSpec embed;
    embed.identifier = ZLFormViewController::TableSegue;
    embed.destination = ZLFormTableViewController::Identifier;
    embed.kind = kit::SegueKind::Embed;
    embed.containerView = ZLFormViewController::TableContainer;
    // The segue has to be added before the scene is moved into the storyboard, since the local
    // spec must not be relied on afterwards.
    form.segues.push_back(embed);
    kit::Storyboard::registerScene(ZLFormViewController::StoryboardName, std::move(form));
    kit::SceneSpec confirmation;
    confirmation.identifier = ZLFormConfirmationViewController::Identifier;
    confirmation.create = [] { return std::make_shared<ZLFormConfirmationViewController>(); };
    confirmation.buildView = buildFormConfirmationScene;
    kit::Storyboard::registerScene(ZLFormConfirmationViewController::StoryboardName, std::move(confirmation));
    registerPickersInterfaceFiles();
}

void registerFormsPages()
{
    // Registered first so that the scenes and interface files exist before a page factory can be
    // asked for a survey screen.
    registerFormsInterfaceFiles();
    for (const QString &type : {QStringLiteral("Survey"), QStringLiteral("DynamicSurvey")})
        ZLTemplateDispatch::registerPageFactory(type, [](const platform::store::Ref<ZLTemplate> &model) {
            // Both page types go through the same cast, so a model of either type has to be a
            // ZLFormModel.
            return kit::Ref<TabContainerViewController>(
                ZLFormViewController::initWithModelObject(platform::store::ref_cast<ZLFormModel>(model)));
        });
}
