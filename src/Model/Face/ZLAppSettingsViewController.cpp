#include "Model/Face/ZLAppSettingsViewController.h"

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

// The user's answer to one question; "no" when the question goes away unanswered (the alert
// could not be shown, or was taken away without a tap), so the caller always hears once.
class PendingPermissionAnswer
{
public:
    explicit PendingPermissionAnswer(Privacy::Answer answer) : m_answer(std::move(answer)) {}
    ~PendingPermissionAnswer() { give(false); }
    PendingPermissionAnswer(const PendingPermissionAnswer &) = delete;
    PendingPermissionAnswer &operator=(const PendingPermissionAnswer &) = delete;

    void give(bool granted)
    {
        Privacy::Answer answer = std::move(m_answer);
        m_answer = {};
        if (answer)
            answer(granted);
    }

private:
    Privacy::Answer m_answer;
};

} // namespace

void ZLAppSettingsViewController::askForPermission(Resource resource, Privacy::Answer answer)
{
    auto pending = std::make_shared<PendingPermissionAnswer>(std::move(answer));
    kit::ViewController *top = kit::Application::shared().topViewController();
    const SettingsRow *row = settingsRow(resource);
    if (!top || !row) {
        // Nobody to ask: the app goes without, as after a refusal.
        ZLOG_WARNING(QStringLiteral("No screen to ask for %1 on").arg(Privacy::key(resource)));
        pending->give(false);
        return;
    }
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString::fromLatin1(row->question), QString(),
                                                                        kit::AlertController::Style::Alert);
    alert->addAction(kit::AlertAction::create(QStringLiteral("Don't Allow"), kit::AlertAction::Style::Default,
                                              [pending](kit::AlertAction &) { pending->give(false); }));
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default,
                                              [pending](kit::AlertAction &) { pending->give(true); }));
    top->present(alert, true);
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
