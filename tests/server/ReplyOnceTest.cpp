// One answer per request: a dropped request answers the cancel on the main queue, an answered one
// passes its reply on once, and the reply's status reads the same as number or text.

#include "server/ReplyOnce.h"
#include "server/ServerManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/net/NetError.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace dispatch = platform::dispatch;

struct Answers
{
    int calls = 0;
    std::optional<QJsonObject> reply;
    platform::Error error;
};

ReplyOnce::Deliver recordInto(const std::shared_ptr<Answers> &answers)
{
    return [answers](const std::optional<QJsonObject> &reply, const platform::Error &error) {
        ++answers->calls;
        answers->reply = reply;
        answers->error = error;
    };
}

TEST(ReplyOnce, DroppedUnansweredEndsWithTheCancelOnTheMainQueue)
{
    auto answers = std::make_shared<Answers>();
    { ReplyOnce once(recordInto(answers)); }
    // Not from inside the destructor: the caller's state may be going away with it.
    EXPECT_EQ(answers->calls, 0);
    ASSERT_TRUE(dispatch::runMainUntil([&] { return answers->calls > 0; }));
    dispatch::runMainFor(20);
    EXPECT_EQ(answers->calls, 1);
    EXPECT_FALSE(answers->reply);
    EXPECT_TRUE(platform::net::URLError::isCancelled(answers->error));
}

TEST(ReplyOnce, AnsweredPassesTheFirstAnswerOnOnlyAndNothingOnDrop)
{
    auto answers = std::make_shared<Answers>();
    {
        ReplyOnce once(recordInto(answers));
        once(QJsonObject{{QStringLiteral("Status"), 1}}, {});
        once(std::nullopt, ServerManager::generalError());
    }
    ASSERT_TRUE(dispatch::runMainUntil([&] { return answers->calls > 0; }, 20000));
    // The second answer and the drop add nothing.
    dispatch::runMainFor(20);
    EXPECT_EQ(answers->calls, 1);
    ASSERT_TRUE(answers->reply);
    EXPECT_EQ(answers->reply->value(QLatin1String("Status")).toInt(), 1);
    EXPECT_FALSE(answers->error);
}

TEST(ReplyOnce, AFailureWithoutAnErrorIsAnsweredWithTheGeneralError)
{
    auto answers = std::make_shared<Answers>();
    ReplyOnce once(recordInto(answers));
    once(std::nullopt, {});
    EXPECT_EQ(answers->calls, 1);
    EXPECT_FALSE(answers->reply);
    EXPECT_TRUE(answers->error);
    EXPECT_EQ(answers->error.code(), ServerManager::generalError().code());
    EXPECT_EQ(answers->error.domain(), ServerManager::generalError().domain());
}

TEST(ReplyOnce, StatusReadsAsNumberOrText)
{
    struct Row
    {
        QJsonValue status;
        qint64 code;
        bool success;
    };
    const Row rows[] = {
        {QJsonValue(51018), 51018, true},
        {QJsonValue(QStringLiteral(" 51018 ")), 51018, true},
        {QJsonValue(51066), 51066, false},
        {QJsonValue(QStringLiteral("51066")), 51066, false},
        {QJsonValue(QStringLiteral("ok")), -1, false},
        {QJsonValue(true), -1, false},
        {QJsonValue(), -1, false},
    };
    for (const Row &row : rows) {
        QJsonObject reply;
        if (!row.status.isNull())
            reply.insert(QStringLiteral("Status"), row.status);
        EXPECT_EQ(replyStatusCode(reply), row.code) << row.code;
        EXPECT_EQ(replyStatusIsSuccess(reply), row.success) << row.code;
    }
}

} // namespace
