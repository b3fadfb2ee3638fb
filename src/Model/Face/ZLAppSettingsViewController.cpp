#include "Model/Face/ZLAppSettingsViewController.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Application.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Font.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Screen.h"
#include "platform/kit/Switch.h"
#include "platform/kit/Window.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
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

QString privacySettingsActionName()
{
    return QStringLiteral("privacy-settings");
}

const SettingsRow *settingsRow(Resource resource)
{
    for (const SettingsRow &row : settingsRows)
        if (row.resource == resource)
            return &row;
    return nullptr;
}

// Ctrl+, anywhere in the app opens the system's privacy settings, unless they are up already.
class SystemSettingsKey : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Comma || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        if (!key->isAutoRepeat())
            openUnlessShown();
        return true;
    }

public:
    static void openUnlessShown()
    {
        if (!shownPage().lock())
            kit::Application::shared().openURL(QUrl(platform::privacy::OpenSettingsURLString));
    }

    static std::weak_ptr<kit::ViewController> &shownPage()
    {
        static std::weak_ptr<kit::ViewController> page;
        return page;
    }
};

} // namespace

ZLAppSettingsViewController::ZLAppSettingsViewController()
{
    setTitle(QStringLiteral("Privacy"));
}

void ZLAppSettingsViewController::install()
{
    Privacy::setPrompt(&ZLAppSettingsViewController::askForPermission);
    kit::Application::shared().setSchemeHandler(QUrl(platform::privacy::OpenSettingsURLString).scheme(),
                                                [](const QUrl &) { return show(); });
    static SystemSettingsKey *key = nullptr;
    if (!key && qApp) {
        key = new SystemSettingsKey;
        qApp->installEventFilter(key);
        // A key nobody sees is found by nobody: the window's own menu (a right click anywhere
        // the screen has no menu of its own) names the page and its key.
        QWidget *window = kit::Screen::main().widget();
        auto *entry = new QAction(QStringLiteral("Privacy Settings\tCtrl+,"), window);
        entry->setObjectName(privacySettingsActionName());
        QObject::connect(entry, &QAction::triggered, entry, [] { SystemSettingsKey::openUnlessShown(); });
        window->addAction(entry);
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

QAction *ZLAppSettingsViewController::windowMenuEntry()
{
    return kit::Screen::main().widget()->findChild<QAction *>(privacySettingsActionName(), Qt::FindDirectChildrenOnly);
}

bool ZLAppSettingsViewController::show()
{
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
    SystemSettingsKey::shownPage() = page;
    top->present(navigation, true);
    return true;
}

namespace {

// The user's answer to one question; none when the question could not be shown, so the caller
// always hears once and nothing is kept for a question nobody answered.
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

// The platform's question comes above whatever the app shows and stays until it is answered.
// Here it is an alert in the presentation stack: while it is unanswered it is looked at every
// little while, and shown again on the screen then on top whenever it is not up (it was refused
// while another presentation took its turn, or went with the wait screen it was shown on).
// Only a question that finds no screen to be shown on for a whole minute ends unanswered.
constexpr int PermissionCheckMilliseconds = 300;
constexpr int PermissionAttempts = 200;

// A new alert each time the question is shown: an alert once taken down is not shown again.
kit::Ref<kit::AlertController> permissionQuestion(const QString &question, const std::shared_ptr<PendingPermissionAnswer> &pending)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(question, QString(), kit::AlertController::Style::Alert);
    std::weak_ptr<PendingPermissionAnswer> weak = pending;
    alert->addAction(kit::AlertAction::create(QStringLiteral("Don't Allow"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
        if (const auto answer = weak.lock())
            answer->give(false);
    }));
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
        if (const auto answer = weak.lock())
            answer->give(true);
    }));
    return alert;
}

void keepPermissionQuestionUp(const QString &question, kit::Ref<kit::AlertController> alert,
                              const std::shared_ptr<PendingPermissionAnswer> &pending, QPointer<kit::Window> window,
                              int attemptsLeft, bool wasUp)
{
    if (pending->answered())
        return;
    // The question belongs to the window it was asked in: with that window gone (the app's
    // one window closes), it ends unanswered.
    if (!window || kit::Application::shared().keyWindow() != window.data()) {
        pending->give(std::nullopt);
        return;
    }
    const bool up = alert && (alert->presentingViewController() || alert->isBeingPresented());
    if (up) {
        attemptsLeft = PermissionAttempts;
    } else if (wasUp) {
        // Just gone: a tapped answer arrives once the alert is down, on a later turn; it is
        // given that time before the question comes back.
    } else if (attemptsLeft <= 0) {
        ZLOG_WARNING(QStringLiteral("The permission question could not be shown"));
        pending->give(std::nullopt);
        return;
    } else {
        --attemptsLeft;
        kit::ViewController *top = kit::Application::shared().topViewController();
        if (top && !top->isBeingDismissed() && !top->isBeingPresented()) {
            alert = permissionQuestion(question, pending);
            top->present(alert, true);
        }
    }
    platform::dispatch::Queue::main()->after(PermissionCheckMilliseconds, [question, alert, pending, window, attemptsLeft, up] {
        keepPermissionQuestionUp(question, alert, pending, window, attemptsLeft, up);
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
    keepPermissionQuestionUp(QString::fromLatin1(row->question), nullptr, pending,
                             QPointer<kit::Window>(kit::Application::shared().keyWindow()), PermissionAttempts, false);
}

kit::Switch *ZLAppSettingsViewController::switchFor(Resource resource) const
{
    const auto found = m_switches.find(resource);
    if (found == m_switches.end() || Privacy::authorizationStatus(resource) == AuthorizationStatus::NotDetermined)
        return nullptr;
    return found->second;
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
    // The system's body text.
    const QFont body = kit::fontWithSize(page->font(), 17);
    auto *nothingAsked = new QLabel(QStringLiteral("No access has been asked for yet."));
    nothingAsked->setTextFormat(Qt::PlainText);
    nothingAsked->setFont(body);
    rows->addWidget(nothingAsked);
    m_nothingAsked = nothingAsked;
    for (const SettingsRow &row : settingsRows) {
        auto *holder = new QWidget;
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto *title = new QLabel(QString::fromLatin1(row.title));
        title->setTextFormat(Qt::PlainText);
        title->setFont(body);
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
        rows->addWidget(holder);
        m_switches[row.resource] = toggle;
        m_rows[row.resource] = holder;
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
    bool anyAsked = false;
    for (const auto &[resource, toggle] : m_switches) {
        const AuthorizationStatus status = Privacy::authorizationStatus(resource);
        toggle->setOn(status == AuthorizationStatus::Authorized || status == AuthorizationStatus::AuthorizedWhenInUse);
        const bool asked = status != AuthorizationStatus::NotDetermined;
        m_rows[resource]->setVisible(asked);
        anyAsked = anyAsked || asked;
    }
    if (m_nothingAsked)
        m_nothingAsked->setVisible(!anyAsked);
}
