#include "platform/mail/MailComposer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform::mail;

namespace {

class MailComposerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(MailComposer::outboxFolder()).removeRecursively();
        platform::UserDefaults::standard().remove(MailComposer::kTransportKey);
        MailComposer::setCanSendMail(true);
    }
    void TearDown() override { platform::UserDefaults::standard().remove(MailComposer::kCanSendKey); }

    static QStringList outbox() { return QDir(MailComposer::outboxFolder()).entryList(QDir::Files); }

    // Composes and waits for the one answer.
    static std::pair<Result, platform::Error> compose(const Message &message, int *answers = nullptr)
    {
        int count = 0;
        Result result = Result::Cancelled;
        platform::Error error;
        MailComposer::compose(message, [&](Result r, const platform::Error &e) {
            ++count;
            result = r;
            error = e;
            EXPECT_TRUE(platform::dispatch::Queue::main()->isCurrent());
        });
        EXPECT_EQ(count, 0) << "the answer comes on a later turn";
        platform::dispatch::runMainUntil([&] { return count > 0; }, 20000);
        platform::dispatch::runMainFor(20);
        if (answers)
            *answers = count;
        return {result, error};
    }
};

TEST_F(MailComposerTest, CanSend_FollowsItsSetting)
{
    MailComposer::setCanSendMail(false);
    EXPECT_FALSE(MailComposer::canSendMail());
    MailComposer::setCanSendMail(true);
    EXPECT_TRUE(MailComposer::canSendMail());
}

TEST_F(MailComposerTest, Compose_WritesOnePrivateEmlFileAndAnswersSentOnce)
{
    Message message;
    message.recipients = {QStringLiteral("ann@example.com")};
    message.subject = QStringLiteral("Orders");
    message.body = QStringLiteral("See the capture");
    message.attachments = {{QByteArray("\x89PNG", 4), QStringLiteral("image/png"), QStringLiteral("ZLAttachment.png")}};
    int answers = 0;
    const auto [result, error] = compose(message, &answers);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(result, Result::Sent);
    EXPECT_FALSE(error);
    const QStringList files = outbox();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.front().endsWith(QLatin1String(".eml")));
    const QString path = QDir(MailComposer::outboxFolder()).filePath(files.front());
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray eml = file.readAll();
    EXPECT_TRUE(eml.contains("To: ann@example.com\r\n"));
    EXPECT_TRUE(eml.contains("Subject: Orders\r\n"));
    EXPECT_TRUE(eml.contains("Content-Type: image/png; name=\"ZLAttachment.png\""));
    EXPECT_TRUE(eml.contains(QByteArray("See the capture").toBase64()));
}

TEST_F(MailComposerTest, Fields_AreEncodedSoNoneAddsAHeader)
{
    struct Case
    {
        const char *name;
        Message message;
        QByteArray absent;
    };
    const Case cases[] = {
        {"subject with a line break", {{QStringLiteral("ann@example.com")}, QStringLiteral("Hi\r\nBcc: eve@example.com"), {}, false, {}},
         "\r\nBcc:"},
        {"recipient with a second address", {{QStringLiteral("ann@example.com\r\nBcc: eve@example.com")}, QStringLiteral("Hi"), {}, false, {}},
         "eve@example.com"},
        {"attachment name with a path", {{}, QStringLiteral("Hi"), {}, false, {{QByteArray("x"), QStringLiteral("image/png"), QStringLiteral("../../evil.png")}}},
         "../"},
        {"type with parameters", {{}, QStringLiteral("Hi"), {}, false, {{QByteArray("x"), QStringLiteral("text/html; charset=\"x\"\r\nX: y"), QStringLiteral("a.png")}}},
         "\r\nX: y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray eml = MailComposer::emlBytes(c.message);
        EXPECT_FALSE(eml.contains(c.absent)) << eml.toStdString();
    }
    Message accented;
    accented.subject = QStringLiteral("Ventes été");
    EXPECT_TRUE(MailComposer::emlBytes(accented).contains("Subject: =?UTF-8?B?" + QStringLiteral("Ventes été").toUtf8().toBase64() + "?="));
}

TEST_F(MailComposerTest, Failures_AnswerFailedWithAnErrorAndLeaveNoFile)
{
    struct Case
    {
        const char *name;
        bool canSend;
        QString recipient;
    };
    const Case cases[] = {
        {"no mail account", false, QStringLiteral("ann@example.com")},
        {"a recipient that reads as an option", true, QStringLiteral("--attach=/etc/passwd")},
        {"two addresses in one", true, QStringLiteral("ann@example.com, eve@example.com")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MailComposer::setCanSendMail(c.canSend);
        Message message;
        message.recipients = {c.recipient};
        int answers = 0;
        const auto [result, error] = compose(message, &answers);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(result, Result::Failed);
        EXPECT_TRUE(error);
        EXPECT_TRUE(outbox().isEmpty());
    }
}

TEST_F(MailComposerTest, Observers_SeeEveryMessageUntilRemoved)
{
    std::vector<QString> seen;
    const int token = MailComposer::addObserver([&](const Message &m) { seen.push_back(m.subject); });
    Message message;
    message.subject = QStringLiteral("first");
    compose(message);
    MailComposer::removeObserver(token);
    message.subject = QStringLiteral("second");
    compose(message);
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("first")});
}

} // namespace
