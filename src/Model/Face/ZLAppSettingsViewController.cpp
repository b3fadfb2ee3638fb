#include "Model/Face/ZLAppSettingsViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using platform::privacy::AuthorizationStatus;
using platform::privacy::Privacy;
using platform::privacy::Resource;

namespace {

struct SettingsRow
{
    Resource resource;
    const char *title;
    const char *question;
};

constexpr SettingsRow settingsRows[] = {
    {Resource::Camera, "Camera", "This app would like to access the camera."},
    {Resource::PhotoLibrary, "Photos", "This app would like to access your photos."},
    {Resource::Contacts, "Contacts", "This app would like to access your contacts."},
    {Resource::Location, "Location", "Allow this app to use your location, also in the background?"},
};

const SettingsRow *settingsRow(Resource resource)
{
    for (const SettingsRow &row : settingsRows)
        if (row.resource == resource)
            return &row;
    return nullptr;
}

} // namespace

ZLAppSettingsViewController::ZLAppSettingsViewController()
{
    setTitle(QStringLiteral("Settings"));
}

void ZLAppSettingsViewController::install()
{
    Privacy::setPrompt(&ZLAppSettingsViewController::askForPermission);
    kit::Application::shared().setSchemeHandler(QUrl(platform::privacy::OpenSettingsURLString).scheme(), [](const QUrl &) {
        kit::ViewController *top = kit::Application::shared().topViewController();
        if (!top)
            return false;
        auto page = std::make_shared<ZLAppSettingsViewController>();
        auto navigation = std::make_shared<kit::NavigationController>(page);
        std::weak_ptr<kit::ViewController> weakPage = page;
        page->navigationItem().setRightBarButtonItem(kit::BarButtonItem::withSystemItem(kit::BarButtonItem::SystemItem::Done, [weakPage](kit::BarButtonItem &) {
            if (auto shown = weakPage.lock())
                shown->dismiss(true);
        }));
        top->present(navigation, true);
        return true;
    });
}

namespace {

// The user's answer to one question; none when the question goes away unanswered (its screen
// was taken away without a tap, or it never could be shown), so the caller always hears once
// and nothing is kept for a question nobody answered.
class PendingPermissionAnswer
{
public:
    explicit PendingPermissionAnswer(Privacy::Answer answer) : m_answer(std::move(answer)) {}
    ~PendingPermissionAnswer() { give(std::nullopt); }
    PendingPermissionAnswer(const PendingPermissionAnswer &) = delete;
    PendingPermissionAnswer &operator=(const PendingPermissionAnswer &) = delete;

    void give(std::optional<bool> granted)
    {
        Privacy::Answer answer = std::move(m_answer);
        m_answer = {};
        if (answer)
            answer(granted);
    }
    bool answered() const { return !m_answer; }

private:
    Privacy::Answer m_answer;
};

// How often, and how long, a question that could not be shown yet is tried again: the
// platform's question comes above whatever the app shows, while here it waits for the screen
// on top to be free (a wait screen or another presentation taking its turn).
constexpr int PermissionRetryMilliseconds = 300;
constexpr int PermissionRetries = 200;

void showPermissionQuestion(const kit::Ref<kit::AlertController> &alert, const std::shared_ptr<PendingPermissionAnswer> &pending,
                            int retriesLeft)
{
    if (pending->answered())
        return;
    if (!alert->presentingViewController() && !alert->isBeingPresented()) {
        if (kit::ViewController *top = kit::Application::shared().topViewController(); top && !top->isBeingDismissed())
            top->present(alert, true);
    }
    // Seen again a moment later: shown, or refused (then asked again on the screen then on top).
    // The question is held only by this check and by its screen, so one taken away unanswered
    // lets its answer go as none.
    std::weak_ptr<PendingPermissionAnswer> weakPending = pending;
    platform::dispatch::Queue::main()->after(PermissionRetryMilliseconds, [alert, weakPending, retriesLeft] {
        const std::shared_ptr<PendingPermissionAnswer> waiting = weakPending.lock();
        if (!waiting || waiting->answered() || alert->presentingViewController() || alert->isBeingPresented())
            return;
        if (retriesLeft <= 0) {
            ZLOG_WARNING(QStringLiteral("The permission question could not be shown"));
            waiting->give(std::nullopt);
            return;
        }
        showPermissionQuestion(alert, waiting, retriesLeft - 1);
    });
}

} // namespace

void ZLAppSettingsViewController::askForPermission(Resource resource, Privacy::Answer answer)
{
    auto pending = std::make_shared<PendingPermissionAnswer>(std::move(answer));
    const SettingsRow *row = settingsRow(resource);
    if (!kit::Application::shared().topViewController() || !row) {
        // Nobody to ask: the app goes without this time, and asks again next time.
        ZLOG_WARNING(QStringLiteral("No screen to ask for %1 on").arg(Privacy::key(resource)));
        pending->give(std::nullopt);
        return;
    }
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString::fromLatin1(row->question), QString(),
                                                                        kit::AlertController::Style::Alert);
    // The answer lives with the question: a question dropped unanswered lets it go as none.
    alert->addAction(kit::AlertAction::create(QStringLiteral("Don't Allow"), kit::AlertAction::Style::Default,
                                              [pending](kit::AlertAction &) { pending->give(false); }));
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default,
                                              [pending](kit::AlertAction &) { pending->give(true); }));
    showPermissionQuestion(alert, pending, PermissionRetries);
}

kit::Switch *ZLAppSettingsViewController::switchFor(Resource resource) const
{
    const auto found = m_switches.find(resource);
    return found == m_switches.end() ? nullptr : found->second;
}

void ZLAppSettingsViewController::loadView()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor(239, 239, 244));
    page->setPalette(colours);
    auto *rows = new QVBoxLayout(page);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(12);
    for (const SettingsRow &row : settingsRows) {
        auto *line = new QHBoxLayout;
        auto *title = new QLabel(QString::fromLatin1(row.title));
        title->setTextFormat(Qt::PlainText);
        auto *toggle = new kit::Switch;
        toggle->setObjectName(QStringLiteral("privacy.") + Privacy::key(row.resource));
        const Resource resource = row.resource;
        toggle->setAction([resource](bool on) {
            if (!Privacy::setAuthorizationStatus(resource, on ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied))
                ZLOG_WARNING(QStringLiteral("The setting for %1 is not kept").arg(Privacy::key(resource)));
        });
        line->addWidget(title);
        line->addStretch();
        line->addWidget(toggle);
        rows->addLayout(line);
        m_switches[row.resource] = toggle;
    }
    rows->addStretch();
    setView(page);
}

void ZLAppSettingsViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    refresh();
}

void ZLAppSettingsViewController::refresh()
{
    for (const auto &[resource, toggle] : m_switches)
        toggle->setOn(Privacy::authorizationStatus(resource) == AuthorizationStatus::Authorized
                      || Privacy::authorizationStatus(resource) == AuthorizationStatus::AuthorizedWhenInUse);
}
