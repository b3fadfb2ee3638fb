/*
 * Sets up the survey screen and keeps it in step with its form. The form must be in place before
 * the view loads, because viewDidLoad decides from it between the no-data label and a survey. The
 * embed segue supplies the question table and makes this screen its data source and delegate;
 * viewDidLoad then builds the view models, puts on the page header and reloads the table. The page
 * list, the flat question list and the initial values are replaced together, and a pull to refresh
 * consults them before any answer is discarded.
 */
#include "forms/ZLFormViewController.h"

#include "forms/FormWelcomeView.h"

#include "Model/CoreData/ZLFormModel.h"
#include "ui/PageHeaderView.h"

#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Nib.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QPushButton>
#include <QUuid>

// Null without a form, and also when the storyboard or its scene can't be had, so callers check
// the result.
kit::Ref<ZLFormViewController> ZLFormViewController::initWithModelObject(const platform::store::Ref<ZLFormModel> &form)
{
    if (!form)
        return {};
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<ZLFormViewController> screen = board ? board->instantiate<ZLFormViewController>(Identifier) : nullptr;
    // The form goes in before the screen is handed out, ahead of the caller showing it.
    if (screen)
        screen->setFormModelObject(form);
    return screen;
}

ZLFormViewController::ZLFormViewController() = default;

// A welcome view that still has a parent is deleted by that parent. The guarded pointer reads null
// if the view is already gone, so it is not deleted twice.
ZLFormViewController::~ZLFormViewController()
{
    // A welcome view taken out of the screen (started, or replaced by a reset) has no parent.
    if (m_welcomeView && !m_welcomeView->parentWidget())
        delete m_welcomeView;
}

FormWelcomeView *ZLFormViewController::welcomeView() const
{
    return m_welcomeView;
}

// Null until the embed segue has run, which is why callers test it.
kit::TableView *ZLFormViewController::tableView() const
{
    return m_tableViewController ? m_tableViewController->tableView() : nullptr;
}

// The first read fixes the identifier; later reads return the same text for as long as the member
// is not emptied.
QString ZLFormViewController::executionID()
{
    // The platform's identifier text is upper case; QUuid writes lower case.
    if (m_executionID.isEmpty())
        m_executionID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return m_executionID;
}

void ZLFormViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender)
{
    TabContainerViewController::prepareForSegue(segue, sender);
    if (segue.identifier() != TableSegue)
        return;
    auto destination = std::dynamic_pointer_cast<ZLFormTableViewController>(segue.destinationRef());
    if (!destination)
        return;
    // Kept from here on: tableView() finds the table through this reference.
    m_tableViewController = destination;
    // The returned view is not used; the call is there so that the view exists before its table is
    // asked for.
    destination->view();
    kit::TableView *table = destination->tableView();
    if (!table)
        return;
    table->setDataSource(this);
    table->setTableDelegate(this);
    table->setEstimatedRowHeight(EstimatedRowHeight);
    table->setRowHeight(kit::TableView::AutomaticDimension);
    kit::RefreshControl *refresh = reportRefreshControl();
    // This screen owns the table controller, and through it the table and its refresh action. A
    // strong reference in the action would close a circle and keep the screen alive. If the screen
    // is gone when the action runs, the spinner is simply stopped.
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    QPointer<kit::RefreshControl> guarded(refresh);
    refresh->setAction([weak, guarded] {
        if (auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock()))
            self->refreshSurvey(guarded);
        else if (guarded)
            guarded->endRefreshing();
    });
    table->setRefreshControl(refresh);
    // Lets a page shorter than the screen be pulled too, so refresh works on short surveys.
    table->setAlwaysBounceVertical(true);
    kit::view::setAutoresizingMask(table, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
}

void ZLFormViewController::viewDidLoad()
{
    // Not the base's: a survey does not listen for data-item updates.
    kit::ViewController::viewDidLoad();
    // A survey needs at least one question and one page. Otherwise no models are built, the page
    // list stays empty and no header is installed.
    if (!m_formModelObject || m_formModelObject->questionsCount() == 0 || m_formModelObject->pagesCount() == 0) {
        showNoDataLabelWithFrame(view()->rect());
        return;
    }
    m_welcomeView = configureWelcomeView(m_formModelObject);
    if (m_welcomeView)
        kit::view::addSubview(view(), m_welcomeView);
    m_hasSectionHeader = false;
    // Matches buildViewModels, which makes the first page current but leaves the index to its
    // caller.
    m_currentPageIndex = 0;
    // Must precede the header, which takes its title and position from the current page and the
    // page list.
    buildViewModels();
    installPageHeader();
    // The table took its first look while the embed segue placed it, before there was a page.
    if (kit::TableView *table = tableView())
        table->reloadData();
}

// Replaces all answers with defaults. With no pages the current page becomes null.
void ZLFormViewController::buildViewModels()
{
    m_pagesViewModels = makePagesViewModels();
    m_currentPage = m_pagesViewModels.value(0);
    m_formViewModels = createFormViewModelsForForm(m_pagesViewModels);
    // The keys are plain addresses. Old entries must go, because a new model may be placed where a
    // freed one was and would then be compared with the wrong value.
    m_initialValues.clear();
    for (const FormViewModelRef &model : std::as_const(m_formViewModels))
        m_initialValues.insert(model.get(), model->value());
}

void ZLFormViewController::installPageHeader()
{
    if (kit::TableView *table = tableView(); table && m_currentPage)
        table->setTableHeaderView(configurePageHeader(m_currentPage));
}

void ZLFormViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // A welcome view already taken out after the start button is left alone.
    if (m_welcomeView && m_welcomeView->parentWidget() == view())
        kit::view::setFrame(m_welcomeView, QRect(QPoint(0, 0), size));
    if (kit::TableView *table = tableView())
        table->reloadData();
}

// Null when the form asks for no welcome screen or the nib gives no view; viewDidLoad then shows
// the questions directly.
FormWelcomeView *ZLFormViewController::configureWelcomeView(const platform::store::Ref<ZLFormModel> &form)
{
    if (!form || !form->showWelcomeScreen())
        return nullptr;
    FormWelcomeView *welcome = kit::Nib::loadFirst<FormWelcomeView>(FormWelcomeView::NibName, kit::NibOwner(this));
    if (!welcome)
        return nullptr;
    kit::view::setFrame(welcome, view()->rect());
    welcome->setFormModel(form);
    if (QPushButton *start = welcome->startButton()) {
        std::weak_ptr<kit::ViewController> weak = weak_from_this();
        // The welcome view is the connection's context, so the connection ends with it. The weak
        // reference keeps the button from holding the screen alive.
        QObject::connect(start, &QPushButton::clicked, welcome, [weak] {
            if (auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock()))
                self->removeWelcomeView();
        });
    }
    kit::view::setAutoresizingMask(welcome, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    return welcome;
}

void ZLFormViewController::removeWelcomeView()
{
    // The animation works on its own guarded copy, so a change of the member during the fade
    // doesn't redirect it to another view.
    QPointer<FormWelcomeView> welcome = m_welcomeView;
    if (!welcome || !welcome->parentWidget())
        return;
    // The end step only takes the view out of its parent; it stays allocated, and the destructor
    // deletes it.
    kit::animate(
        WelcomeFadeDuration, 0, kit::AnimationOptionCurveEaseOut, [welcome] { kit::view::setAlpha(welcome, 0); },
        [welcome](bool) {
            if (welcome)
                kit::view::removeFromSuperview(welcome);
        });
}

QWidget *ZLFormViewController::configurePageHeader(const FormViewModelPageRef &page)
{
    // The zero-based position is shown one higher: the first of three pages gives 1 and 3. A null
    // or unknown page gives -1, which becomes 0 and so stays valid as an unsigned number. The
    // total is the stored page count, not the length of the model list.
    const qsizetype position = page ? m_pagesViewModels.indexOf(page) : -1;
    const int storedPages = m_formModelObject ? m_formModelObject->pagesCount() : 0;
    QWidget *container = PageHeaderView::makeTableHeader(view()->width(), page ? page->pageTitle() : QString(),
                                                         qulonglong(position + 1), qulonglong(storedPages));
    // The header is made at the view's width of the moment (the scene's, before the first
    // layout); the table sizes the container, and the header follows it.
    if (auto *header = container->findChild<PageHeaderView *>(QString(), Qt::FindDirectChildrenOnly))
        kit::view::setAutoresizingMask(header, kit::view::FlexibleWidth);
    return container;
}

void ZLFormViewController::refreshSurvey(kit::RefreshControl *control)
{
    // The rebuilt page keeps nothing of the answers, so a survey that holds some asks first.
    if (!hasAnswers()) {
        refreshReport(control);
        return;
    }
    // The spinner stops before the question is put, since the user may cancel and no refresh would
    // follow to end it. The confirmed refresh therefore gets no control.
    if (control)
        control->endRefreshing();
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(
        QStringLiteral("Refresh survey?"), QStringLiteral("Refreshing the report throws away the answers you have given."));
    alert->addAction(kit::AlertAction::create(QStringLiteral("Cancel"), kit::AlertAction::Style::Cancel));
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    alert->addAction(kit::AlertAction::create(QStringLiteral("Refresh"), kit::AlertAction::Style::Destructive,
                                              [weak](kit::AlertAction &) {
                                                  if (auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock()))
                                                      self->refreshReport(nullptr);
                                              }));
    present(alert, true);
}
