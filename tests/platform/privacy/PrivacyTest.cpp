/*
 * Checks how access to a resource is decided, answered and remembered. A request is settled on a
 * later turn of the main queue, by the prompt if one is set and otherwise by the policy, and a yes
 * or no is then kept as the resource's status. The statuses live in a file in the data folder,
 * while the prompt and the policy are process-wide settings; the fixture resets all three.
 * Statuses can also be set directly or from a text, without a request.
 */
#include "platform/privacy/Privacy.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace platform::privacy;
using platform::dispatch::runMainUntil;

namespace {

class PrivacyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removing the file is what takes every resource back to NotDetermined. The result is
        // ignored because the file need not exist yet.
        QFile::remove(QDir(platform::FileLocations::dataFolder()).filePath(QStringLiteral("Privacy.json")));
        Privacy::setPrompt({});
        Privacy::setPolicy(Policy::Allow);
    }
    // Also drops a prompt that refers to a finished test's local variables.
    void TearDown() override { SetUp(); }
};

TEST_F(PrivacyTest, StatusesStartUndeterminedAndAreKeptPerResourceInTheDataFolder)
{
    for (Resource resource : {Resource::Camera, Resource::PhotoLibrary, Resource::Contacts})
        EXPECT_EQ(Privacy::authorizationStatus(resource), AuthorizationStatus::NotDetermined);
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Denied));
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Contacts, AuthorizationStatus::Restricted));
    EXPECT_EQ(Privacy::authorizationStatus(Resource::Camera), AuthorizationStatus::Denied);
    // The resource between the two that were set stays undetermined, so one status does not spill
    // into another.
    EXPECT_EQ(Privacy::authorizationStatus(Resource::PhotoLibrary), AuthorizationStatus::NotDetermined);
    EXPECT_EQ(Privacy::authorizationStatus(Resource::Contacts), AuthorizationStatus::Restricted);
    QFile file(QDir(platform::FileLocations::dataFolder()).filePath(QStringLiteral("Privacy.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Reads the raw file and not the status, which pins the stored form: a lower-case resource
    // name and a number, here 2 for Denied. Files already kept would be misread if either changed.
    EXPECT_TRUE(stored.contains("\"camera\": 2")) << stored.toStdString();
}

TEST_F(PrivacyTest, RequestAnswersLaterOnTheMainQueueByPolicyAndRemembersTheAnswer)
{
    struct Case
    {
        Policy policy;
        bool granted;
        AuthorizationStatus stored;
    };
    for (const Case &c : {Case{Policy::Allow, true, AuthorizationStatus::Authorized}, Case{Policy::Deny, false, AuthorizationStatus::Denied}}) {
        // The first case leaves Authorized behind. Without a reset the second would start from a
        // kept answer instead of asking the Deny policy.
        SetUp();
        Privacy::setPolicy(c.policy);
        std::optional<bool> answer;
        int calls = 0;
        Privacy::requestAccess(Resource::PhotoLibrary, [&](bool granted) {
            answer = granted;
            ++calls;
        });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        ASSERT_TRUE(runMainUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.granted);
        // The handler has run once by now; 20 ms more would let a second call raise the count.
        platform::dispatch::runMainFor(20);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Privacy::authorizationStatus(Resource::PhotoLibrary), c.stored);
    }
}

TEST_F(PrivacyTest, APromptIsAskedInsteadOfThePolicyAndASecondAnswerIsIgnored)
{
    // The policy would refuse, so a granted result can only have come from the prompt.
    Privacy::setPolicy(Policy::Deny);
    std::optional<Resource> asked;
    Privacy::setPrompt([&](Resource resource, Privacy::Answer answer) {
        asked = resource;
        // Only the first answer counts. If the second got through, the handler would see true and
        // then false, and the kept status would end as Denied.
        answer(true);
        answer(false);
    });
    std::vector<bool> answers;
    Privacy::requestAccess(Resource::Contacts, [&](bool granted) { answers.push_back(granted); });
    EXPECT_FALSE(asked.has_value()) << "the prompt runs on a later turn";
    ASSERT_TRUE(runMainUntil([&] { return !answers.empty(); }));
    platform::dispatch::runMainFor(20);
    EXPECT_EQ(asked, Resource::Contacts);
    // Comparing the whole vector checks the value and the number of calls in one go.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Privacy::authorizationStatus(Resource::Contacts), AuthorizationStatus::Authorized);
}

TEST_F(PrivacyTest, AQuestionLeftUnansweredKeepsNothingAndIsAskedAgain)
{
    int questions = 0;
    Privacy::setPrompt([&](Resource, Privacy::Answer answer) {
        ++questions;
        // An empty answer stands for a question closed without a choice. The handler still gets
        // its call, with false, but the status stays NotDetermined, unlike a real refusal, which
        // is kept as Denied.
        answer(std::nullopt);
    });
    std::optional<bool> answer;
    Privacy::requestAccess(Resource::Location, [&](bool granted) { answer = granted; });
    ASSERT_TRUE(runMainUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(Privacy::authorizationStatus(Resource::Location), AuthorizationStatus::NotDetermined);
    EXPECT_EQ(questions, 1);
}

TEST_F(PrivacyTest, TheStartOptionSetsTheKeptAnswer)
{
    struct Case
    {
        const char *text;
        bool accepted;
        AuthorizationStatus status;
    };
    const Case cases[] = {
        {"granted", true, AuthorizationStatus::Authorized},
        {"denied", true, AuthorizationStatus::Denied},
        {"ask", true, AuthorizationStatus::NotDetermined},
        {"maybe", false, AuthorizationStatus::Denied}, // refused: the last one stays
    };
    // Begins at Denied so that the refused text at the end has a known status to leave alone.
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Location, AuthorizationStatus::Denied));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Privacy::setAuthorizationFromText(Resource::Location, QString::fromLatin1(c.text)), c.accepted);
        EXPECT_EQ(Privacy::authorizationStatus(Resource::Location), c.status);
        // Puts Denied back after a text that changed it. "granted" gives Authorized and "ask"
        // gives NotDetermined; without this step "maybe" would find NotDetermined, and its row
        // expects Denied.
        if (c.accepted && c.status != AuthorizationStatus::Denied) {
            ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Location, AuthorizationStatus::Denied));
        }
    }
}

} // namespace
