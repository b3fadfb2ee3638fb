// The report screen's navigation: the entry a page's cell (or the refresh) hands a navigation
// to, the record of where the user was, the target's card layouts, the rebuild in place on a
// stored report, and the way back through the back stack.

// Complete types for the guarded view pointers of the headers below.
#include "platform/kit/BlurView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/ZLEmptyStateView.h"
#include <QProgressBar>

#include "report/TemplatesViewController.h"
#include "templates/base/ParametrizedScreenInput.h"
#include "templates/base/ZLTemplateDispatch.h"

#include "report/TemplatesPageViewController.h"

#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLPersons.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/CoreData/ZLTab.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/Guid.h"
#include "import/ZLCoreDataImport.h"
#include "server/ReplyOnce.h"
#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/View.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/net/NetError.h"

#include <QJsonArray>
#include <QSysInfo>

namespace {

constexpr qint64 kCardsUnchanged = 51111;

platform::Error navigationError(const QString &message)
{
    return platform::Error(QStringLiteral("Zenlark"), 555, message);
}

} // namespace

// --- Entry ---

void TemplatesViewController::didSelectNavigationItem(const QVariantMap &navigation)
{
    sendNavigationRequest(navigation, [](const platform::Error &) {});
}

void TemplatesViewController::sendNavigationRequest(const QVariantMap &navigation, ActionCompletion completion)
{
    // A navigation still under way when another starts ends first, with the user's cancel.
    if (m_navigationCompletion) {
        ActionCompletion earlier = std::move(m_navigationCompletion);
        m_navigationCompletion = nullptr;
        earlier(ReplyOnce::cancelledError());
    }
    m_navigationCompletion = std::move(completion);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    auto step = [weak, navigation] {
        if (auto screen = weak.lock())
            screen->navigationStep(navigation);
    };
    if (kit::Ref<ZLActivityIndicatorViewController> wait = indicationViewController()) {
        wait->setIsCancelable(true);
        wait->presentFrom(this, true, step);
    } else {
        step();
    }
}

QVariantMap TemplatesViewController::slicerStrings() const
{
    QVariantMap strings;
    for (auto it = m_slicersDict.begin(); it != m_slicersDict.end(); ++it) {
        QVariantList values;
        for (const platform::store::Ref<ZLSlicerValue> &value : it.value())
            if (value)
                values << value->value();
        strings.insert(it.key(), values);
    }
    return strings;
}

void TemplatesViewController::navigationStep(const QVariantMap &navigation)
{
    NavigationRequest request;
    const QString reportID = navigation.value(QStringLiteral("openReportID")).toString();
    request.templateID = navigation.value(QStringLiteral("openTemplateID")).toString();
    request.slicers = navigation.value(QStringLiteral("slicersDict")).toMap();
    request.prefilledParameters = navigation.value(QStringLiteral("prefilledParameters")).toMap();
    request.isNavBack = navigation.value(QStringLiteral("navBack")).toBool();
    request.isRefresh = navigation.value(QStringLiteral("refresh")).toBool();
    // A refresh starts the navigation over: the back stack empties at once, and the report
    // reopened records itself again when its request brings it. A failed save is logged; the
    // refresh goes on, as the report on show is what the user asked for.
    if (request.isRefresh)
        (void)ZLCoreData::deleteAllBackStackItems();
    if (!request.isNavBack && !request.isRefresh) {
        QString shownTemplateID;
        if (m_pageViewController && !m_pageViewController->viewControllers().empty())
            if (auto *page = dynamic_cast<TabContainerViewController *>(m_pageViewController->viewControllers().front().get()))
                shownTemplateID = page->templateID();
        // The navigation goes on without the selection kept for the way back; the failed save
        // is logged.
        (void)ZLCoreData::updateRecentItemSlicerDict(slicerStrings(), shownTemplateID);
    }
    request.report = ZLCoreData::slimReportWithID(reportID);
    if (!request.report) {
        failNavigation(QStringLiteral("Navigation to report"), QStringLiteral("Report not found,\nPlease contact your administrator."));
        return;
    }
    platform::UserDefaults::standard().setValue(QStringLiteral("execid"), Guid::randomGuid().stringValue());
    if (!request.report->cardsNames().isEmpty())
        navigationWithXibsToReport(request);
    else
        navigationWithoutXibsToReport(request);
}

void TemplatesViewController::navigationWithXibsToReport(const NavigationRequest &request)
{
    const platform::store::Ref<ZLReport> &report = request.report;
    QJsonArray cards;
    for (const platform::store::Ref<ZLXib> &xib : report->allXibsSet())
        if (xib)
            cards.append(QJsonObject{{QStringLiteral("Key"), xib->xibID()}, {QStringLiteral("Value"), xib->updateID()}});
    const platform::store::Ref<ZLFolder> folder = report->folder();
    const platform::store::Ref<ZLApplication> application = folder ? folder->application() : platform::store::Ref<ZLApplication>();
    const bool pad = traitCollection().userInterfaceIdiom == kit::UserInterfaceIdiom::Pad;
    const QJsonObject body{
        {QStringLiteral("CardUpdateIDs"), cards},
        {QStringLiteral("DeviceType"), pad ? QStringLiteral("ipad") : QStringLiteral("iphone")},
        {QStringLiteral("DeviceOS"), QStringLiteral("iOS %1").arg(QSysInfo::productVersion().section(QLatin1Char('.'), 0, 0).toInt()).toLower()},
        {QStringLiteral("ApplicationID"), application ? application->appID() : QString()},
        {QStringLiteral("ReportID"), report->reportID()},
    };
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::CardUIFiles, body,
        [weak, request](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &,
                        const platform::Error &error) {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (error || !reply) {
                if (platform::net::URLError::isCancelled(error)) {
                    screen->finishNavigation(error);
                    return;
                }
                const platform::Error shown = error ? error : ServerManager::generalError();
                ZLOG_ERROR(QStringLiteral("getReportCardsError %1").arg(shown.localizedDescription()));
                screen->failNavigation(QString(), shown.localizedDescription(), shown);
                return;
            }
            const qint64 status = replyStatusCode(*reply);
            if (status == kCardsUnchanged) {
                screen->navigationWithoutXibsToReport(request);
                return;
            }
            if (!ServerManager::isStatusSuccess(status)) {
                const QString message = replyMessage(*reply, QStringLiteral("Error receiving data,\nPlease try again."));
                ZLOG_ERROR(QStringLiteral("getReportCardsError %1").arg(message));
                screen->failNavigation(QString(), message);
                return;
            }
            if (auto wait = screen->indicationViewController())
                wait->setIsCancelable(false);
            screen->saveCards(reply->value(QLatin1String("CardUIFiles")), request.report, [weak, request](bool saved) {
                auto screen = weak.lock();
                if (!screen)
                    return;
                if (!saved) {
                    screen->failNavigation(QString(), QStringLiteral("Error receiving data,\nPlease try again."));
                    return;
                }
                if (auto wait = screen->indicationViewController())
                    wait->setIsCancelable(true);
                screen->navigationWithoutXibsToReport(request);
            });
        });
}

void TemplatesViewController::saveCards(const QJsonValue &cards, const platform::store::Ref<ZLReport> &report,
                                        std::function<void(bool)> completion)
{
    ZLCoreDataImport::saveCards(cards, report ? report->reportID() : QString(), std::move(completion));
}

void TemplatesViewController::navigationWithoutXibsToReport(const NavigationRequest &request)
{
    const QString type = request.report->type();
    if (type == QLatin1String("Parameterized") && !request.isRefresh) {
        RequestParameterizedReport(request.report, request.templateID, request.isNavBack, request.prefilledParameters);
    } else if (type == QLatin1String("Parameterized")) {
        QVariantList values;
        for (const platform::store::Ref<ZLReportParameter> &parameter : request.report->fullParametersArray())
            values << parameter->parameterValuesAndIds();
        NavigationRequest current = request;
        current.member = NavigationRequest::Member::CurrentValues;
        current.templateID = QString();
        current.slicers = {};
        current.parameters = values;
        startRequest(current, false);
    } else if (type == QLatin1String("SharedSlicers")) {
        NavigationRequest regular = request;
        regular.member = NavigationRequest::Member::Regular;
        startRequest(regular, false);
    } else {
        // Nothing to send for another type: the wait screen stays until the user cancels it.
        ZLOG_WARNING(QStringLiteral("no report request for the type \"%1\"").arg(type));
        finishNavigation(navigationError(QStringLiteral("Error receiving data.")));
    }
}

// --- Ends ---

void TemplatesViewController::afterWaitScreen(std::function<void()> then)
{
    kit::Ref<ZLActivityIndicatorViewController> wait = m_indicationViewController;
    if (wait && wait->presentingViewController())
        wait->dismiss(true, std::move(then));
    else
        then();
}

void TemplatesViewController::finishNavigation(const platform::Error &error)
{
    if (!m_navigationCompletion)
        return;
    ActionCompletion completion = std::move(m_navigationCompletion);
    m_navigationCompletion = nullptr;
    completion(error);
}

void TemplatesViewController::failNavigation(const QString &title, const QString &message, const platform::Error &error)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    const platform::Error ended = error ? error : navigationError(message);
    afterWaitScreen([weak, title, message, ended] {
        auto screen = weak.lock();
        if (!screen)
            return;
        if (!message.isEmpty())
            screen->showPlainAlert(title, message);
        screen->finishNavigation(ended);
    });
}

// --- Rebuild ---

void TemplatesViewController::navigationRequestDidFinishWithReportID(const QString &reportID, const QVariantMap &slicers,
                                                                     const QString &templateID, bool isAnimationBack)
{
    clearUI();
    m_isFirstLoad = true;
    m_reportID = reportID;
    m_report = ZLCoreData::reportWithID(reportID);
    if (!m_report) {
        // A later import took the report away: a blank or stale screen would be all that is
        // left, so the user is told and taken back to the reports menu.
        ZLOG_ERROR(QStringLiteral("report %1 is no longer stored").arg(reportID));
        buildReportUI();
        kit::Ref<kit::AlertController> alert = kit::AlertController::create(
            QStringLiteral("Navigation to report"), QStringLiteral("Report not found,\nPlease contact your administrator."));
        std::weak_ptr<TemplatesViewController> weak = weakSelf();
        alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
            if (auto screen = weak.lock()) {
                // Leaving for the reports menu goes on; the next report opened from there clears
                // the stack again, and the failed save is logged.
                (void)ZLCoreData::deleteAllBackStackItems();
                screen->pushBack(true);
            }
        }));
        present(alert, true);
        return;
    }
    QStringList unmatched;
    TabContainerViewController::SlicersDict resolved;
    for (auto it = slicers.begin(); it != slicers.end(); ++it) {
        const platform::store::Ref<ZLSlicer> slicer = m_report->slicerByID(it.key());
        QList<platform::store::Ref<ZLSlicerValue>> values;
        for (const QVariant &entry : it.value().toList()) {
            const QString text = entry.toString();
            const platform::store::Ref<ZLSlicerValue> value = slicer ? slicer->slicerValueForString(text) : platform::store::Ref<ZLSlicerValue>();
            if (value)
                values << value;
            else
                unmatched << text;
        }
        resolved.insert(it.key(), values);
    }
    m_slicersDict = unmatched.isEmpty() ? resolved : TabContainerViewController::SlicersDict();
    if (kit::NavigationController *navigation = navigationController())
        navigation->popToViewController(this, true);
    buildReportUI();
    const int index = m_report->indexNumberForTemplateID(templateID.isEmpty() ? QString() : templateID);
    // Pages follow tabs, except where a tab has no page.
    int page = pageForTabIndex(index);
    if (page == NotFound)
        page = 0;
    if (page != getCurrentPage())
        moveToPage(page);
    updateTitleIndicationForPage(page);
    alertForBadSlicerValues(unmatched);
    m_lastRebuildTransition = isAnimationBack ? QStringLiteral("reveal-from-left") : QStringLiteral("fade");
    // The new report fades in, or on the way back slides in from the left over 0.35 s.
    QWidget *shown = view();
    const QRect frame = kit::view::frame(shown);
    if (isAnimationBack)
        kit::view::setFrame(shown, frame.translated(-frame.width(), 0));
    else
        kit::view::setAlpha(shown, 0.0);
    kit::animate(0.35, 0, kit::AnimationOptionCurveEaseOut, [shown, frame, isAnimationBack] {
        if (isAnimationBack)
            kit::view::setFrame(shown, frame);
        else
            kit::view::setAlpha(shown, 1.0);
    });
    if (m_titleView)
        m_titleView->setNeedsLayout();
}

// --- Back ---

void TemplatesViewController::pushBack(bool animated)
{
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(animated);
}

bool TemplatesViewController::goBackToReportsIfEmpDir()
{
    const platform::store::Ref<ZLTemplate> shown = templateForPage(getCurrentPage());
    if (!dynamic_cast<ZLPersons *>(shown.get()))
        return false;
    // Leaving for the reports menu goes on; the next report opened from there clears the stack
    // again, and the failed save is logged.
    (void)ZLCoreData::deleteAllBackStackItems();
    pushBack(true);
    return true;
}

void TemplatesViewController::openRecentReport()
{
    if (goBackToReportsIfEmpDir())
        return;
    const platform::store::Ref<ZLBackNavStackItem> target = ZLCoreData::navigateBackToItem();
    if (!target) {
        // Nothing to go back to: leave for the reports menu, as the back item does.
        pushBack(true);
        return;
    }
    const QString reportID = target->reportID();
    const QVariantMap slicers = target->slicersDict();
    const QString templateID = target->templateID();
    // The way back goes on; an entry the failed save kept is logged and stays on the stack.
    (void)ZLCoreData::deleteBackStackMostRecentNavItem();
    navigationRequestDidFinishWithReportID(reportID, slicers, templateID, true);
}

// --- Further screens ---

void TemplatesViewController::moveToDetailedViewWithGrid(const platform::store::Ref<ZLTemplate> &templ,
                                                         const platform::store::Ref<ZLDIRow> &row)
{
    QVariantMap sender;
    if (auto *grid = dynamic_cast<ZLGrid *>(templ.get()); grid && grid->detailedXibID().isEmpty()) {
        // The row detail screen, made by the list library for the grid and the row, pushed as
        // the detail segue shows it.
        const Page details = ZLTemplateDispatch::detailForGridAndRow(templ, row);
        kit::NavigationController *navigation = navigationController();
        if (!details || !navigation) {
            ZLOG_WARNING(QStringLiteral("the row detail screen is not available"));
            return;
        }
        details->setTemplateDelegate(this);
        navigation->pushViewController(details, true);
    } else if (grid) {
        // The card detail, made by the cards library for the grid and the row, pushed as the
        // detail segue shows it.
        const Page card = ZLTemplateDispatch::xibDetailForGridAndRow(templ, row);
        kit::NavigationController *navigation = navigationController();
        if (!card || !navigation) {
            ZLOG_WARNING(QStringLiteral("the card detail screen is not available"));
            return;
        }
        card->setTemplateDelegate(this);
        navigation->pushViewController(card, true);
    } else if (dynamic_cast<ZLPersons *>(templ.get())) {
        // The person card, made by the directory library for the template and the row, pushed
        // as "SegueToPesonDetails" shows it.
        const Page card = ZLTemplateDispatch::personCardForPersonsAndRow(templ, row);
        kit::NavigationController *navigation = navigationController();
        if (!card || !navigation) {
            ZLOG_WARNING(QStringLiteral("the person card is not available"));
            return;
        }
        sender.insert(QStringLiteral("personsManagedObject"), QVariant::fromValue(templ));
        sender.insert(QStringLiteral("row"), QVariant::fromValue(row));
        kit::StoryboardSegue segue(QStringLiteral("SegueToPesonDetails"), shared_from_this(), card);
        prepareForSegue(segue, sender);
        card->setTemplateDelegate(this);
        navigation->pushViewController(card, true);
    }
}

// The report screen is made in code rather than from the storyboard, so it performs
// "FilterSegue" itself: the slicer list's container of "Main" as a popover at the slicer button,
// prepared by prepareForSegue as the storyboard's segue would be.
void TemplatesViewController::launchSlicersPopUp()
{
    const QString board = QStringLiteral("Main");
    const QString container = QStringLiteral("FilterNavID");
    if (!kit::Storyboard::hasScene(board, container)) {
        ZLOG_WARNING(QStringLiteral("the slicer list is not available"));
        return;
    }
    kit::Ref<kit::ViewController> list = kit::Storyboard::storyboardWithName(board)->instantiateViewControllerWithIdentifier(container);
    if (!list)
        return;
    list->setModalPresentationStyle(kit::ModalPresentationStyle::Popover);
    if (kit::PopoverPresentationController *popover = list->popoverPresentationController()) {
        popover->setBarButtonItem(slicerBarButtonItem());
        popover->setSourceView(slicerBarButtonItem()->customView());
    }
    kit::StoryboardSegue segue(QStringLiteral("FilterSegue"), shared_from_this(), list);
    prepareForSegue(segue, {});
    present(list, true);
}

void TemplatesViewController::openParameterizedScreen()
{
    if (!m_report || m_report->parametersArray().isEmpty())
        return;
    if (!kit::Storyboard::hasScene(QStringLiteral("Parameters"), QStringLiteral("ParametrizedScreenViewController"))) {
        ZLOG_WARNING(QStringLiteral("the parameter screen is not available"));
        return;
    }
    kit::Ref<kit::ViewController> parameters =
        kit::Storyboard::storyboardWithName(QStringLiteral("Parameters"))->instantiateViewControllerWithIdentifier(
            QStringLiteral("ParametrizedScreenViewController"));
    auto *input = dynamic_cast<ParametrizedScreenInput *>(parameters.get());
    if (!parameters || !input)
        return;
    // The values the report was opened with stay and are shown; a new answer rebuilds this
    // report in place.
    const QString reportID = m_report->reportID();
    input->setReportID(reportID);
    input->setClearParametersValues(false);
    input->setIsNavBack(false);
    input->setIsOnTemplate(true);
    std::weak_ptr<TemplatesViewController> weakScreen = weakSelf();
    input->setSubmitCompletion([weakScreen, reportID] {
        if (auto screen = weakScreen.lock())
            screen->navigationRequestDidFinishWithReportID(reportID, {}, QString(), false);
    });
    auto navigation = std::make_shared<kit::NavigationController>(parameters);
    navigation->navigationBar()->setTranslucent(false);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    platform::dispatch::Queue::main()->async([weak, navigation] {
        if (auto screen = weak.lock()) {
            kit::ViewController *presenter = screen->navigationController() ? static_cast<kit::ViewController *>(screen->navigationController()) : screen.get();
            presenter->present(navigation, true);
        }
    });
}
