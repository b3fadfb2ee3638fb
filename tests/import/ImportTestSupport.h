#pragma once

#include "tests/Model/SharedStoreTest.h"
#include "tests/support/TestEnvironment.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "import/ZLCoreDataImport.h"
#include "platform/foundation/Dispatch.h"
#include "platform/store/FetchRequest.h"

#include "tools/sample-publisher/PublisherData.h"
#include "tools/sample-publisher/PublisherService.h"
#include "tools/sample-publisher/WriteBackTracker.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace importtest {

using platform::store::Ref;

// The sample publisher's own replies, answered in process from the repository's sample data.
class Publisher
{
public:
    static Publisher &shared()
    {
        static Publisher publisher;
        return publisher;
    }
    // The reply of one purpose for the demo user, whom the sample applications are all open to.
    QJsonObject reply(int purpose, const QJsonObject &body = {})
    {
        return m_service->handle(purpose, body, QStringLiteral("demo@zenlark.example")).body;
    }
    QJsonObject catalogue() { return reply(1); }
    QJsonObject report(const QString &reportID) { return reply(2, QJsonObject{{QStringLiteral("ReportID"), reportID}}); }
    samplepublisher::PublisherData &data() { return *m_data; }

private:
    Publisher()
    {
        QString error;
        m_data = samplepublisher::PublisherData::load(tests::sourcePath(QStringLiteral("samples/publisher")), &error);
        if (!m_data)
            qFatal("sample data: %s", qPrintable(error));
        m_service = std::make_unique<samplepublisher::PublisherService>(*m_data, m_writeBacks);
    }
    std::unique_ptr<samplepublisher::PublisherData> m_data;
    samplepublisher::WriteBackTracker m_writeBacks;
    std::unique_ptr<samplepublisher::PublisherService> m_service;
};

// What a completion saw: how often it ran, with which flag, and whether always on the main thread.
struct CompletionRecord
{
    int calls = 0;
    bool flag = false;
    bool onMainThread = true;

    ZLCoreDataImport::Completion callback()
    {
        return [this](bool value) {
            ++calls;
            flag = value;
            onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
    // Waits for the first call, then a little longer, so that a second call would be seen.
    bool wait()
    {
        const bool called = platform::dispatch::runMainUntil([this] { return calls > 0; }, 20000);
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        return called;
    }
};

// Progress values as a callback sees them, from any thread.
struct ProgressRecord
{
    std::shared_ptr<std::vector<float>> values = std::make_shared<std::vector<float>>();
    std::shared_ptr<QMutex> mutex = std::make_shared<QMutex>();

    ZLCoreDataImport::Progress callback()
    {
        return [values = values, mutex = mutex](float value) {
            QMutexLocker lock(mutex.get());
            values->push_back(value);
        };
    }
    std::vector<float> taken() const
    {
        QMutexLocker lock(mutex.get());
        return *values;
    }
};

// A fresh store with the signed-in user's row.
class ImportTest : public SharedStoreTest
{
protected:
    void SetUp() override
    {
        SharedStoreTest::SetUp();
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(QStringLiteral("demo@zenlark.example"));
        save();
    }

    static QJsonObject json(const char *text)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
        return document.object();
    }

    // Imports the catalogue and waits for its completion.
    static CompletionRecord importCatalogue(const QJsonObject &reply)
    {
        CompletionRecord record;
        ZLCoreDataImport::saveApplicationsList(reply, record.callback());
        EXPECT_TRUE(record.wait());
        return record;
    }

    static CompletionRecord importReportData(const QJsonObject &data, const ZLCoreDataImport::Progress &progress = {})
    {
        CompletionRecord record;
        ZLCoreDataImport::saveData(data, progress, record.callback(), Ref<ZLReport>());
        EXPECT_TRUE(record.wait());
        return record;
    }

    static CompletionRecord importMetadata(const QJsonObject &metadata, const QString &reportID,
                                           const ZLCoreDataImport::Progress &progress = {})
    {
        CompletionRecord record;
        ZLCoreDataImport::saveReport(metadata, reportID, progress, record.callback());
        EXPECT_TRUE(record.wait());
        return record;
    }

    template <class T>
    static qint64 countOf()
    {
        platform::Error error;
        const qint64 count = main()->countForFetchRequest(platform::store::FetchRequest(T::entityName()), &error);
        EXPECT_FALSE(error) << error.localizedDescription().toStdString();
        return count;
    }

    static QString storeFile()
    {
        return ZLCoreData::stack().applicationDocumentsDirectory() + QStringLiteral("/ZLDatabaseModel.sqlite");
    }

    // Runs SQL on the store file through a connection of its own.
    static int rawSql(const QString &sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(storeFile().toUtf8().constData(), &db);
        sqlite3_busy_timeout(db, 5000);
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    }

    // Opens both contexts' connections, so a table renamed afterwards fails their statements.
    static void openConnections()
    {
        EXPECT_TRUE(ZLCoreData::currentUser());
        ZLCoreData::backgroundContext()->performAndWait([] { ZLCoreData::currentUserBack(); });
    }
};

inline void expectProgress(const std::vector<float> &actual, const std::vector<float> &expected)
{
    ASSERT_EQ(actual.size(), expected.size()) << "values: " << ::testing::PrintToString(actual);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << "value " << i;
}

} // namespace importtest
