/*
 * Gives a store test a SQLite file of its own, a coordinator over it and a main-queue context,
 * with helpers that fill a context with linked objects. What a save did can then be checked from
 * outside the context, through a separate SQLite connection or through the change set of the
 * did-save notification. The model is shared by the stacks built with default arguments, while
 * each default path is new. addBook leaves its book unsaved; addShelf saves before it returns.
 */
#pragma once

#include "Book.h"
#include "Library.h"
#include "Novel.h"
#include "Chapter.h"
#include "Author.h"
#include "BadgeObject.h"
#include "TestModelEntities.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/store/Context.h"
#include "platform/store/Coordinator.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace storetest {

using namespace platform::store;

inline std::shared_ptr<const Model> testModel()
{
    // A function-local static: the classes are registered and the model is loaded on the first
    // call only. A failed load is reported once, in the test that came first, and its empty result
    // is kept for later calls.
    static const std::shared_ptr<const Model> model = [] {
        registerTestModelClasses();
        platform::Error error;
        auto m = Model::load(QStringLiteral(TEST_MODEL_PATH), &error);
        EXPECT_TRUE(m) << error.localizedDescription().toStdString();
        return m;
    }();
    return model;
}

inline QString freshStorePath()
{
    return tests::dataRoot() + QStringLiteral("/store-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".sqlite");
}

// A coordinator over a new file and a main-queue context on it.
// A book in `context`, not yet saved.
inline Ref<Book> addBook(Context &context, const QString &title, int pages = 0)
{
    Ref<Book> book = context.insert<Book>();
    book->setTitle(title);
    book->setPages(pages);
    return book;
}

// Books "B0".."B<n-1>", book i with i % 3 + 1 chapters and, for even i, one author; saved.
inline void addShelf(Context &context, int books)
{
    Ref<Author> author = context.insert<Author>();
    author->setName(QStringLiteral("Shared"));
    for (int i = 0; i < books; ++i) {
        Ref<Book> book = addBook(context, QStringLiteral("B%1").arg(i), i);
        // The bound is inclusive, so four books get 1 + 2 + 3 + 1 = 7 chapters, with ordinals from
        // 0 within each book.
        for (int c = 0; c <= i % 3; ++c) {
            Ref<Chapter> chapter = context.insert<Chapter>();
            chapter->setOrdinal(c);
            chapter->setBook(book);
        }
        if (i % 2 == 0)
            book->addAuthorsObject(author.get());
    }
    platform::Error error;
    // ASSERT_TRUE returns from this helper alone; after a failed save the calling test runs on.
    ASSERT_TRUE(context.save(&error)) << error.localizedDescription().toStdString();
}

// The books' titles in alphabetical order.
inline QStringList sortedTitles(const QList<Ref<Book>> &books)
{
    QStringList titles;
    for (const Ref<Book> &book : books)
        titles << book->title();
    // The order is by character, not by number: "B10" comes before "B2".
    titles.sort();
    return titles;
}

struct Stack
{
    explicit Stack(QString storePath = freshStorePath(), std::shared_ptr<const Model> model = testModel())
        : path(std::move(storePath))
    {
        coordinator = std::make_shared<Coordinator>(std::move(model));
        platform::Error error;
        // A constructor cannot use the ASSERT macros, which return, so a store that fails to open
        // is recorded and `main` is still created.
        EXPECT_TRUE(coordinator->addSQLiteStore(path, {}, &error)) << error.localizedDescription().toStdString();
        main = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    }
    std::shared_ptr<Context> newContext(Context::ConcurrencyType type = Context::ConcurrencyType::MainQueue) const
    {
        return Context::create(type, coordinator);
    }
    QString path;
    std::shared_ptr<Coordinator> coordinator;
    std::shared_ptr<Context> main;
};

// A second connection on the store file, as another process would hold one.
class RawConnection
{
public:
    explicit RawConnection(const QString &path)
    {
        // Without SQLITE_OPEN_CREATE a missing file is not created, so the store has to exist
        // before this connection is made.
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        // A statement that meets a lock retries for up to two seconds before it gives SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~RawConnection() { sqlite3_close_v2(m_db); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    int exec(const QString &sql) { return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    // The first column of the first row, or -1 if the statement does not prepare or yields no row.
    // A NULL reads as 0.
    qint64 number(const QString &sql)
    {
        sqlite3_stmt *s = nullptr;
        qint64 result = -1;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            result = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

// The change set of a context's last save, as its did-save notification gives it.
struct SavedChanges
{
    explicit SavedChanges(const Context *context)
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            owner, Context::DidSaveNotification,
            [this](const platform::Notification &n) { changes = Context::changeSetFromNotification(n); }, context);
    }
    // The callback holds this object's address, so a copy would never be updated by it.
    SavedChanges(const SavedChanges &) = delete;
    SavedChanges &operator=(const SavedChanges &) = delete;
    ChangeSetRef changes;

private:
    // The observation ends with this.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

} // namespace storetest
