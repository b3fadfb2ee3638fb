/*
 * Turns the signed-in user's applications into home-screen shortcuts and passes a chosen shortcut
 * on to whoever observes. A shortcut's user information travels one of two ways:
 * didRecieveQuickActionDict posts it at once, while addPendingActionDict holds it until
 * registerObserver has an observer to give it to. Both end in post, under one notification name.
 * Where shortcuts are unavailable, the public methods that register, store, deliver or set items
 * return without effect.
 */
#include "shell/ZLQuickActionsManager.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"

#include "platform/app/ShortcutItems.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Screen.h"

ZLQuickActionsManager &ZLQuickActionsManager::defaultManager()
{
    static ZLQuickActionsManager manager;
    return manager;
}

bool ZLQuickActionsManager::iOS9AndUp()
{
    return kit::Screen::main().profile().systemVersionIsAtLeast(9);
}

bool ZLQuickActionsManager::isQuickActionsAvailable()
{
    return iOS9AndUp() && kit::Screen::main().traitCollection().forceTouchCapability == kit::ForceTouchCapability::Available;
}

void ZLQuickActionsManager::post(const QVariantMap &dict)
{
    platform::NotificationCenter::defaultCenter().post(kQuickActionNotificationName, &dict, dict);
}

void ZLQuickActionsManager::registerObserver(const std::shared_ptr<const void> &observer,
                                             std::function<void(const QVariantMap &)> handler)
{
    if (!isQuickActionsAvailable() || !observer)
        return;
    platform::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<const void>(observer), kQuickActionNotificationName,
        [handler](const platform::Notification &notification) {
            if (handler)
                handler(notification.userInfo);
        });
    // The observer has to be in place before the held shortcut is posted, or that post would miss
    // it. The field is emptied first, so a handler that registers again is not handed the same
    // shortcut twice.
    if (m_pendingActionDict) {
        const QVariantMap dict = *m_pendingActionDict;
        m_pendingActionDict.reset();
        post(dict);
    }
}

void ZLQuickActionsManager::unRegisterObserver(const void *observer)
{
    if (!isQuickActionsAvailable())
        return;
    platform::NotificationCenter::defaultCenter().removeObserver(observer, kQuickActionNotificationName);
}

std::optional<QString> ZLQuickActionsManager::pendingAppID() const
{
    if (!m_pendingActionDict)
        return std::nullopt;
    // A missing key gives an invalid QVariant, which fails the type check just as a number does;
    // neither is turned into text. Reading leaves the shortcut pending.
    const QVariant value = m_pendingActionDict->value(kQuickActionAppID);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void ZLQuickActionsManager::addPendingActionDict(const QVariantMap &dict)
{
    if (!isQuickActionsAvailable())
        return;
    // One shortcut is held at a time: a second call before registration replaces the first.
    m_pendingActionDict = dict;
}

void ZLQuickActionsManager::didRecieveQuickActionDict(const QVariantMap &dict)
{
    if (!isQuickActionsAvailable())
        return;
    post(dict);
}

void ZLQuickActionsManager::clearAllQuickActions()
{
    if (!isQuickActionsAvailable())
        return;
    platform::app::ShortcutItems::set({});
}

void ZLQuickActionsManager::updateShourtCutItems()
{
    if (!isQuickActionsAvailable() || !iOS9AndUp())
        return;
    const platform::store::Ref<ZLUser> user = ZLCoreData::currentUser();
    // Without a user the items set earlier stay; clearAllQuickActions is what removes them. A user
    // with no applications gets an empty list instead.
    if (!user)
        return;
    const QList<platform::store::Ref<ZLApplication>> applications = user->applicationsArray();
    std::vector<kit::ShortcutItem> items;
    const platform::Bundle &bundle = platform::Bundle::main();
    for (const platform::store::Ref<ZLApplication> &application : applications) {
        if (!application)
            continue;
        kit::ShortcutItem item;
        item.type = kQuickActionAppType;
        item.localizedTitle = application->name();
        item.localizedSubtitle = application->reportsNames().join(QStringLiteral(" , "));
        if (const platform::store::Ref<ZLAppIcon> icon = application->appIcon()) {
            const QString glyph = icon->value().toLower();
            // Only a plain file name is looked up, so the data cannot point elsewhere.
            const bool plainName = !glyph.isEmpty() && !glyph.contains(QLatin1Char('/')) && !glyph.contains(QLatin1String(".."));
            // An icon value of "Home" is looked up as "home" with type png; "a/b", an empty value
            // or a name the bundle lacks gives "e900".
            item.iconTemplateName = plainName && !bundle.pathForResource(glyph, QStringLiteral("png")).isEmpty()
                ? glyph
                : QStringLiteral("e900");
        }
        // pendingAppID reads this same key when the shortcut comes back.
        item.userInfo = {{kQuickActionAppID, application->appID()}};
        items.push_back(std::move(item));
    }
    platform::app::ShortcutItems::set(std::move(items));
}
