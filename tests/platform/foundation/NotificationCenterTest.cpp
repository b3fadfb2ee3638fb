#include "platform/foundation/NotificationCenter.h"

#include <QObject>

#include <gtest/gtest.h>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, Post_ReachesObserversOfThatNameInOrder)
{
    NotificationCenter center;
    QObject owner;
    QStringList seen;
    center.addObserver(&owner, QStringLiteral("operationsPost"), [&](const Notification &n) {
        seen << QStringLiteral("a:%1").arg(n.userInfo.value(QStringLiteral("isQActive")).toBool());
    });
    center.addObserver(&owner, QStringLiteral("operationsPost"), [&](const Notification &) { seen << QStringLiteral("b"); });
    center.addObserver(&owner, QStringLiteral("other"), [&](const Notification &) { seen << QStringLiteral("other"); });

    center.post(QStringLiteral("operationsPost"), nullptr, {{QStringLiteral("isQActive"), true}});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a:1"), QStringLiteral("b")}));
}

TEST(NotificationCenter, ObjectFilter_MatchesOnlyThatSender)
{
    NotificationCenter center;
    QObject owner;
    int senderA = 0;
    int senderB = 0;
    int count = 0;
    center.addObserver(&owner, QStringLiteral("n"), [&](const Notification &) { ++count; }, &senderA);
    center.post(QStringLiteral("n"), &senderB);
    center.post(QStringLiteral("n"), nullptr);
    EXPECT_EQ(count, 0);
    center.post(QStringLiteral("n"), &senderA);
    EXPECT_EQ(count, 1);
}

TEST(NotificationCenter, QObjectOwner_IsRemovedWhenDestroyed)
{
    NotificationCenter center;
    int count = 0;
    {
        QObject owner;
        center.addObserver(&owner, QStringLiteral("n"), [&](const Notification &) { ++count; });
        center.post(QStringLiteral("n"));
    }
    center.post(QStringLiteral("n"));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(center.observerCount(QStringLiteral("n")), 0);
}

TEST(NotificationCenter, SharedOwner_IsRemovedWithItsLastReference)
{
    NotificationCenter center;
    int count = 0;
    auto owner = std::make_shared<int>(0);
    center.addObserver(std::weak_ptr<const void>(owner), QStringLiteral("n"), [&](const Notification &) { ++count; });
    center.post(QStringLiteral("n"));
    owner.reset();
    center.post(QStringLiteral("n"));
    EXPECT_EQ(count, 1);
}

TEST(NotificationCenter, RemoveObserver_ByNameOrAll)
{
    NotificationCenter center;
    QObject owner;
    int a = 0;
    int b = 0;
    center.addObserver(&owner, QStringLiteral("a"), [&](const Notification &) { ++a; });
    center.addObserver(&owner, QStringLiteral("b"), [&](const Notification &) { ++b; });
    center.removeObserver(&owner, QStringLiteral("a"));
    center.post(QStringLiteral("a"));
    center.post(QStringLiteral("b"));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    center.removeObserver(&owner);
    center.post(QStringLiteral("b"));
    EXPECT_EQ(b, 1);
}

TEST(NotificationCenter, HandlerMayRemoveItselfAndOthersWhilePosting)
{
    NotificationCenter center;
    QObject first;
    QObject second;
    int secondCalls = 0;
    center.addObserver(&first, QStringLiteral("n"), [&](const Notification &) {
        center.removeObserver(&first);
        center.removeObserver(&second);
    });
    center.addObserver(&second, QStringLiteral("n"), [&](const Notification &) { ++secondCalls; });
    center.post(QStringLiteral("n"));
    center.post(QStringLiteral("n"));
    EXPECT_EQ(secondCalls, 0);
}
