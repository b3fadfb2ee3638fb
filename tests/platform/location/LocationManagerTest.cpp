#include "platform/location/LocationManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/privacy/Privacy.h"

#include <gtest/gtest.h>

using platform::location::Coordinate;
using platform::location::LocationManager;

TEST(LocationManager, StatusesZeroToFourAreKeptWithThePrivacyAnswers)
{
    for (int status = 0; status <= 4; ++status) {
        ASSERT_TRUE(LocationManager::setAuthorizationStatus(status));
        EXPECT_EQ(LocationManager::authorizationStatus(), status);
        EXPECT_EQ(int(platform::privacy::Privacy::authorizationStatus(platform::privacy::Resource::Location)), status);
    }
}

TEST(LocationManager, AsksOnceWhileNotDetermined_AndStoresTheAnswer)
{
    ASSERT_TRUE(LocationManager::setAuthorizationStatus(LocationManager::NotDetermined));
    int asked = 0;
    platform::privacy::Privacy::setPrompt([&](platform::privacy::Resource, platform::privacy::Privacy::Answer answer) {
        ++asked;
        answer(false);
    });
    std::vector<int> told;
    LocationManager &manager = LocationManager::shared();
    manager.setAuthorizationHandler([&](int status) { told.push_back(status); });
    manager.requestAlwaysAuthorization();
    manager.requestAlwaysAuthorization();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !told.empty(); }, 20000));
    manager.requestAlwaysAuthorization();
    platform::dispatch::runMainUntil([] { return false; }, 50);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(told, std::vector<int>{LocationManager::Denied});
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationManager::Denied);
    manager.setAuthorizationHandler({});
    platform::privacy::Privacy::setPrompt({});
}

TEST(LocationManager, FixedSourceGivesItsFixWhileWanted_NoSourceGivesNone)
{
    LocationManager &manager = LocationManager::shared();
    manager.setSource(LocationManager::Source::None);
    manager.setLocation(std::nullopt);
    manager.startUpdatingLocation();
    EXPECT_FALSE(manager.location());
    manager.stopUpdatingLocation();

    ASSERT_TRUE(manager.configureFromOptions(QStringLiteral("47.6097,-122.3331"), QString()));
    EXPECT_FALSE(manager.location()) << "nothing before anyone wants a position";
    std::vector<Coordinate> observed;
    const int key = manager.addObserver([&](const Coordinate &fix) { observed.push_back(fix); });
    manager.startUpdatingLocation();
    ASSERT_TRUE(manager.location());
    EXPECT_DOUBLE_EQ(manager.location()->latitude, 47.6097);
    EXPECT_EQ(observed.size(), 1u);
    manager.stopUpdatingLocation();
    manager.removeObserver(key);
    manager.setSource(LocationManager::Source::None);
    manager.setLocation(std::nullopt);
}

TEST(LocationManager, RefusesAFixedPositionThatIsNotOne)
{
    for (const char *text : {"abc", "47.1", "200,10", "nan,1"})
        EXPECT_FALSE(LocationManager::shared().configureFromOptions(QString::fromLatin1(text), QString())) << text;
    LocationManager::shared().setSource(LocationManager::Source::None);
}
