// The store when SQLite fails: statements made to fail by triggers, tables taken away under a
// live context, a second connection holding the write lock, a file that cannot be opened.

#include "StoreTestSupport.h"

#include "platform/foundation/Log.h"
#include "platform/store/SqliteConnection_p.h"

#include <QFile>

#include <functional>

#include <sqlite3.h>

using namespace storetest;
using platform::Error;

namespace {

// A store whose busy waits are short, a main context on it, and a raw connection beside it.
class StoreFaultTest : public ::testing::Test
{
protected:
    // The store is added before the raw connection opens, so raw finds the file already set up.
    // The member initializers have run by then, which is why the path can be used here.
    StoreFaultTest()
    {
        coordinator = std::make_shared<Coordinator>(testModel());
        StoreOptions options;
        // The lock test waits this long before its save gives up, so a short value keeps it quick.
        options.busyTimeoutMilliseconds = 50;
        Error error;
        EXPECT_TRUE(coordinator->addSQLiteStore(path, options, &error)) << error.localizedDescription().toStdString();
        main = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        raw = std::make_unique<RawConnection>(path);
    }

    // A book with two chapters, saved, read back into a fresh context as unread objects.
    Ref<Book> savedBookWithChapters()
    {
        Ref<Book> book = main->insert<Book>();
        book->setTitle(QStringLiteral("Dune"));
        for (int i = 1; i <= 2; ++i) {
            Ref<Chapter> chapter = main->insert<Chapter>();
            chapter->setOrdinal(i);
            chapter->setBook(book);
        }
        EXPECT_TRUE(main->save());
        main->reset();
        // Fetches without a predicate, so the store must hold no other book when this helper is
        // used.
        return main->fetchOne<Book>();
    }

    // Makes every statement on `table` fail (a statement that no longer compiles) until restored.
    void takeAway(const QString &table) { ASSERT_EQ(raw->exec(QStringLiteral("ALTER TABLE %1 RENAME TO Away").arg(table)), SQLITE_OK); }
    // Undoes takeAway. Both use the one name Away, so a second table cannot be taken away before
    // the first is back, and a test must give its table back before it reads from it again.
    void giveBack(const QString &table) { ASSERT_EQ(raw->exec(QStringLiteral("ALTER TABLE Away RENAME TO %1").arg(table)), SQLITE_OK); }

    // Stands before the other members because members are initialized in order of declaration and
    // destroyed in reverse, so the raw connection goes before the context and the coordinator.
    QString path = freshStorePath();
    std::shared_ptr<Coordinator> coordinator;
    std::shared_ptr<Context> main;
    std::unique_ptr<RawConnection> raw;
    platform::log::Capture capture; // failed reads log; keep the test output quiet
};

} // namespace

// Makes a read fail in the middle of evaluating a predicate. The fetch has to report that failure
// and not treat the unreadable book as one that does not match.
TEST_F(StoreFaultTest, FailedFaultRead_FailsTheFetchKeepsTheObjectAndALaterReadSucceeds)
{
    Ref<Book> book = savedBookWithChapters();
    ASSERT_TRUE(book);
    const QList<Ref<Chapter>> chapters = book->chapters();
    ASSERT_EQ(chapters.size(), 2);
    main->refreshObject(book.get(), false); // its next use reads its row again
    chapters.first()->setHeading(QStringLiteral("Changed")); // the fetch then evaluates in memory

    takeAway(QStringLiteral("Book"));
    Error error;
    const QList<Ref<Chapter>> found = main->fetch<Chapter>(Key(QStringLiteral("book.title")) == QStringLiteral("Dune"), &error);
    EXPECT_TRUE(found.isEmpty());
    ASSERT_TRUE(error);
    // The book's failed read reaches the caller of the chapter fetch, with SQLite's own message in
    // the description.
    EXPECT_EQ(error.code(), FileReadError);
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("no such table"))) << error.localizedDescription().toStdString();
    EXPECT_TRUE(book->isValid());
    // Still a fault, so the next use tries the read again; that is what lets the second fetch
    // below succeed.
    EXPECT_TRUE(book->isFault());

    giveBack(QStringLiteral("Book"));
    // Cleared, so that the check after the second fetch cannot see the first failure.
    error = Error();
    EXPECT_EQ(main->fetch<Chapter>(Key(QStringLiteral("book.title")) == QStringLiteral("Dune"), &error).size(), 2);
    EXPECT_FALSE(error);
    EXPECT_EQ(book->title(), QStringLiteral("Dune"));
    EXPECT_FALSE(book->isFault());
}

// A read that fails says nothing about the row, so the object must stay valid. A read that works
// but finds no row means the object is gone.
TEST_F(StoreFaultTest, FailedOrMissingRow_OnlyAMissingRowInvalidatesTheObject)
{
    struct Case
    {
        const char *name;
        bool rowDeleted;
        bool validAfterwards;
    };
    for (const Case &c : {Case{"read fails", false, true}, Case{"row gone", true, false}}) {
        SCOPED_TRACE(c.name);
        main->reset();
        // Removes the row the previous case may have left, so each case starts with one library.
        ASSERT_EQ(raw->exec(QStringLiteral("DELETE FROM Library")), SQLITE_OK);
        Ref<Library> library = main->insert<Library>();
        library->setName(QStringLiteral("City"));
        ASSERT_TRUE(main->save());
        // Turns the object back into a fault, so that asking for its name below has to go to the
        // store.
        main->refreshObject(library.get(), false);
        if (c.rowDeleted)
            ASSERT_EQ(raw->exec(QStringLiteral("DELETE FROM Library")), SQLITE_OK);
        else
            takeAway(QStringLiteral("Library"));
        // With the table away the name still answers "City", the value from before the refresh.
        // With the row deleted it answers an empty string.
        EXPECT_EQ(library->name(), c.validAfterwards ? QStringLiteral("City") : QString());
        EXPECT_EQ(library->isValid(), c.validAfterwards);
        if (!c.rowDeleted) {
            EXPECT_TRUE(library->isFault()); // read again at the next use
            giveBack(QStringLiteral("Library"));
            EXPECT_EQ(library->name(), QStringLiteral("City"));
            EXPECT_FALSE(library->isFault());
        }
    }
}

// The predicate needs the book's chapters, and these cannot be read. The count must then be an
// error, not 0 as if no chapter matched.
TEST_F(StoreFaultTest, FailedToManyRead_FailsTheCountAndIsReadAgainLater)
{
    Ref<Book> book = savedBookWithChapters();
    ASSERT_TRUE(book);
    book->setPages(10); // a pending change: the count evaluates in memory
    takeAway(QStringLiteral("Chapter"));
    Error error;
    const qint64 count = main->countForFetchRequest(
        FetchRequest(Book::entityName()).where(Key(QStringLiteral("chapters")).any(Key(QStringLiteral("ordinal")) == 2)), &error);
    // -1 marks the failure, since 0 would be a valid count.
    EXPECT_EQ(count, -1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error.code(), FileReadError);
    EXPECT_TRUE(book->isValid());

    giveBack(QStringLiteral("Chapter"));
    error = Error();
    // One book has a chapter with ordinal 2, so the count is 1. The failed read was not kept as an
    // empty list of chapters.
    EXPECT_EQ(main->countForFetchRequest(
                  FetchRequest(Book::entityName()).where(Key(QStringLiteral("chapters")).any(Key(QStringLiteral("ordinal")) == 2)), &error),
              1);
    EXPECT_FALSE(error);
    EXPECT_EQ(book->chaptersCount(), 2);
}

// An empty list is also what a fetch without matches returns, so the error is what tells a failure
// apart. The three ways of asking are checked alike.
TEST_F(StoreFaultTest, FailedFetchStatement_AnswersAnErrorNotAnEmptyResult)
{
    Ref<Book> book = savedBookWithChapters();
    ASSERT_TRUE(book);
    takeAway(QStringLiteral("Chapter"));
    struct Case
    {
        const char *name;
        // Answers whether the call returned its failure value: an empty list for the fetches, -1
        // for the count. The error is checked separately.
        std::function<bool(Error *)> failed;
    };
    const std::vector<Case> cases{
        {"fetch", [&](Error *e) { return main->fetch<Chapter>(Predicate(), e).isEmpty(); }},
        {"count", [&](Error *e) { return main->countForFetchRequest(FetchRequest(Chapter::entityName()), e) == -1; }},
        {"dictionary", [&](Error *e) {
             return main->executeDictionaryFetchRequest(FetchRequest(Chapter::entityName()).properties({QStringLiteral("ordinal")}), e).isEmpty();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_TRUE(c.failed(&error));
        EXPECT_TRUE(error);
    }
    giveBack(QStringLiteral("Chapter"));
    // The same context reads both chapters once the table is back, so the failures left nothing
    // behind that blocks it.
    EXPECT_EQ(main->fetch<Chapter>().size(), 2);
}

TEST_F(StoreFaultTest, MemberValuesThatCannotBeRead_AnswerAnErrorAndAreReadOnceTheStoreIsBack)
{
    Ref<Book> book = savedBookWithChapters();
    ASSERT_TRUE(book);
    // The order matters: the visitor asks for values by position in this list, 0 for the ordinal
    // and 2 for the book.
    const QStringList members{QStringLiteral("ordinal"), QStringLiteral("heading"), QStringLiteral("book")};
    QStringList read;
    // Notes one line per visited chapter. The owner is the position of the book in the list passed
    // in, 0 for the single book here, so the first chapter gives "0 1 in the book".
    const auto visit = [&](qsizetype owner, const Context::StoredMember &chapter) {
        read << QStringLiteral("%1 %2 %3").arg(owner).arg(chapter.value(0).toInt()).arg(chapter.toOneKey(2) == book->objectID().key ? QStringLiteral("in the book") : QStringLiteral("elsewhere"));
    };
    takeAway(QStringLiteral("Chapter"));
    Error error;
    EXPECT_FALSE(main->readMemberValues({book}, QStringLiteral("chapters"), members, visit, &error));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("no such table"))) << error.localizedDescription().toStdString();
    // The visitor must not have been called before the failure was reported.
    EXPECT_TRUE(read.isEmpty());
    EXPECT_TRUE(book->isValid());

    giveBack(QStringLiteral("Chapter"));
    error = Error();
    EXPECT_TRUE(main->readMemberValues({book}, QStringLiteral("chapters"), members, visit, &error))
        << error.localizedDescription().toStdString();
    EXPECT_FALSE(error);
    // Sorted because the test does not depend on the order in which chapters are visited.
    read.sort();
    EXPECT_EQ(read, QStringList({QStringLiteral("0 1 in the book"), QStringLiteral("0 2 in the book")}));
}

TEST_F(StoreFaultTest, UnopenableFile_FetchAndSaveOfANewContextAnswerErrors)
{
    // Moving the file aside makes it impossible to open under its path. The checks up to the
    // rename back are EXPECTs, which go on after a failure, so the file is put back in either
    // case.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".aside")));
    auto other = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    Error error;
    EXPECT_TRUE(other->fetch<Book>(Predicate(), &error).isEmpty());
    EXPECT_TRUE(error);
    error = Error();
    EXPECT_EQ(other->countForFetchRequest(FetchRequest(Book::entityName()), &error), -1);
    EXPECT_TRUE(error);
    Ref<Book> book = other->insert<Book>();
    book->setTitle(QStringLiteral("Nowhere"));
    error = Error();
    EXPECT_FALSE(other->save(&error));
    EXPECT_TRUE(error);
    // The failed save keeps the new book as an unsaved change.
    EXPECT_TRUE(other->hasChanges());
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".aside"), path));
}

// A trigger per table and operation that aborts the statement: the save fails, nothing of it
// reaches the file, the changes stay unsaved, and the same save succeeds once the fault is gone.
TEST_F(StoreFaultTest, AbortedStatement_SaveFailsWritesNothingAndCanBeRepeated)
{
    // The starting point for each round: one saved book with one chapter, and an author not yet
    // linked to it.
    Ref<Book> kept = main->insert<Book>();
    kept->setTitle(QStringLiteral("Kept"));
    Ref<Chapter> old = main->insert<Chapter>();
    old->setBook(kept);
    Ref<Author> author = main->insert<Author>();
    author->setName(QStringLiteral("Herbert"));
    ASSERT_TRUE(main->save());
    // The table of the many-to-many link is named by the model, so the test asks for it instead of
    // writing the name out.
    const QString joinTable = testModel()->entity(Book::entityName())->relationship(QStringLiteral("authors"))->joinTable;

    struct Case
    {
        QString table;
        const char *operation;
    };
    // One fault per kind of write in the save, so the failure comes at different points and what
    // was written before it has to be undone.
    const std::vector<Case> cases{{QStringLiteral("Book"), "INSERT"},
                                  {QStringLiteral("Chapter"), "INSERT"},
                                  {QStringLiteral("Book"), "UPDATE"},
                                  {QStringLiteral("Chapter"), "DELETE"},
                                  {joinTable, "INSERT"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + c.operation);
        // One save touching every table: a new book with a chapter, a changed book, a deleted
        // chapter, a new author link.
        Ref<Book> added = main->insert<Book>();
        added->setTitle(QStringLiteral("Added"));
        Ref<Chapter> chapter = main->insert<Chapter>();
        chapter->setBook(added);
        // Raised by one in each round and not set back at the end, which is why the value in the
        // file is read anew before the save.
        kept->setPages(kept->pages() + 1);
        main->deleteObject(old.get());
        kept->addAuthorsObject(author.get());

        // RAISE(ABORT) stops the statement and passes its text on as the error message, which the
        // test looks for below.
        ASSERT_EQ(raw->exec(QStringLiteral("CREATE TRIGGER injected BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                               .arg(QLatin1String(c.operation), c.table)),
                  SQLITE_OK);
        const qint64 booksBefore = raw->number(QStringLiteral("SELECT COUNT(*) FROM Book"));
        const qint64 pagesBefore = raw->number(QStringLiteral("SELECT pages FROM Book WHERE title = 'Kept'"));
        Error error;
        EXPECT_FALSE(main->save(&error));
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("injected fault"))) << error.localizedDescription().toStdString();
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), booksBefore);
        // The one chapter is the old one: its deletion did not reach the file, and neither did the
        // new chapter.
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 1);
        EXPECT_EQ(raw->number(QStringLiteral("SELECT pages FROM Book WHERE title = 'Kept'")), pagesBefore);
        // Zero holds in each round because the cleanup at the end removes the author link again.
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(joinTable)), 0);
        EXPECT_TRUE(main->hasChanges());
        EXPECT_TRUE(added->isInserted());

        ASSERT_EQ(raw->exec(QStringLiteral("DROP TRIGGER injected")), SQLITE_OK);
        // Saves the same pending changes again without touching the objects, so the failed attempt
        // must have left them complete.
        ASSERT_TRUE(main->save(&error)) << error.localizedDescription().toStdString();
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), booksBefore + 1);
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(joinTable)), 1);
        // Back to the starting point for the next case.
        kept->removeAuthorsObject(author.get());
        main->deleteObject(added.get());
        // The old chapter was deleted by the save, so the next round needs another one to delete.
        old = main->insert<Chapter>();
        old->setBook(kept);
        ASSERT_TRUE(main->save());
    }
}

// Large saves write each entity's objects many rows per statement: a row that fails anywhere in a
// full statement or in the rest after the last one fails the whole save.
TEST_F(StoreFaultTest, ManyInsertsAndDeletes_FailingAnywhereWriteNothingAndTheSaveCanBeRepeated)
{
    constexpr int kBooks = 1234; // many full statements and a rest, for either operation
    const QString joinTable = testModel()->entity(Book::entityName())->relationship(QStringLiteral("authors"))->joinTable;
    const QString joinCount = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(joinTable);
    Ref<Library> library = main->insert<Library>();
    library->setName(QStringLiteral("City"));
    Ref<Author> author = main->insert<Author>();
    author->setName(QStringLiteral("Ann"));
    ASSERT_TRUE(main->save());

    // Builds the books with known counts: 13 novels (7, 107, up to 1207), 5 chapters (0, 250, 500,
    // 750, 1000) and 412 author links (multiples of 3 up to 1233). The checks below rely on these
    // numbers. The returned list also keeps the objects alive.
    auto addBooks = [&](const QString &prefix) {
        std::vector<Ref<Book>> books;
        for (int i = 0; i < kBooks; ++i) {
            // Novels and chapters among the books: each entity goes in statements of its own.
            Ref<Book> book = i % 100 == 7 ? Ref<Book>(main->insert<Novel>()) : main->insert<Book>();
            book->setTitle(prefix + QString::number(i));
            book->setPages(i);
            book->setPrice(i + 0.5);
            book->setLibrary(library);
            if (i % 3 == 0)
                book->addAuthorsObject(author.get());
            if (i % 250 == 0) {
                Ref<Chapter> chapter = main->insert<Chapter>();
                chapter->setOrdinal(i);
                chapter->setBook(book);
            }
            books.push_back(book);
        }
        return books;
    };
    const std::vector<Ref<Book>> books = addBooks(QStringLiteral("Book "));
    // The first row, one amid the others and the last one (index 1233 of 1234). The same unsaved
    // books are used for all three, so each round also checks that the failure before it lost no
    // change.
    for (const int failing : {0, 70, 1233}) {
        SCOPED_TRACE(failing);
        ASSERT_EQ(raw->exec(QStringLiteral("CREATE TRIGGER injected BEFORE INSERT ON Book WHEN NEW.title = 'Book %1' "
                                           "BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                                .arg(failing)),
                  SQLITE_OK);
        Error error;
        EXPECT_FALSE(main->save(&error));
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("injected fault"))) << error.localizedDescription().toStdString();
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), 0);
        // Books and chapters belong to one save, so a failing book must keep the chapters out of
        // the file too.
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 0);
        EXPECT_TRUE(books.front()->isInserted());
        ASSERT_EQ(raw->exec(QStringLiteral("DROP TRIGGER injected")), SQLITE_OK);
    }
    Error error;
    ASSERT_TRUE(main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), kBooks);
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book WHERE Z_ENT = 'Novel'")), 13);
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 5);
    // The pages run from 0 to 1233, so the sum is 1234 * 1233 / 2 = 760761. A lost or doubled page
    // count would change it even if the number of rows were right.
    EXPECT_EQ(raw->number(QStringLiteral("SELECT SUM(pages) FROM Book")), qint64(kBooks) * (kBooks - 1) / 2);

    // What a fresh context reads is what each object held.
    auto fresh = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    // Pages equal the index a book was created with, so after sorting read[i] is book i.
    const QList<Ref<Book>> read = fresh->fetch<Book>(FetchRequest(Book::entityName()).sortedBy(QStringLiteral("pages")));
    ASSERT_EQ(read.size(), kBooks);
    // Samples 13 books, from 0 up to 1164, instead of comparing all of them.
    for (int i = 0; i < kBooks; i += 97) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->title(), QStringLiteral("Book %1").arg(i));
        EXPECT_DOUBLE_EQ(read[i]->price(), i + 0.5);
        EXPECT_EQ(read[i]->library()->name(), QStringLiteral("City"));
        EXPECT_EQ(bool(ref_cast<Novel>(read[i])), i % 100 == 7);
    }
    // Rounds 1234 / 3 up: (1234 + 2) / 3 = 412, the number of indexes divisible by 3, counting 0.
    EXPECT_EQ(fresh->fetchOne<Author>()->booksCount(), (kBooks + 2) / 3);

    // Deleting them: the rows and their join rows go, or, when one fails, none of them.
    for (const Ref<Book> &book : books)
        main->deleteObject(book.get());
    // The deletions stay pending through the failed saves, so the books need not be deleted again
    // for the next round.
    for (const int failing : {0, 600, 1233}) {
        SCOPED_TRACE(failing);
        ASSERT_EQ(raw->exec(QStringLiteral("CREATE TRIGGER injected BEFORE DELETE ON Book WHEN OLD.title = 'Book %1' "
                                           "BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                                .arg(failing)),
                  SQLITE_OK);
        EXPECT_FALSE(main->save(&error));
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("injected fault"))) << error.localizedDescription().toStdString();
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), kBooks);
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 5);
        // The join rows must survive along with the books, or the file would have lost links of
        // books that still exist.
        EXPECT_EQ(raw->number(joinCount), (kBooks + 2) / 3);
        EXPECT_TRUE(books.back()->isDeleted());
        // A deleted object stays valid until its deletion is saved; after the successful save
        // below it no longer is.
        EXPECT_TRUE(books.back()->isValid());
        ASSERT_EQ(raw->exec(QStringLiteral("DROP TRIGGER injected")), SQLITE_OK);
    }
    ASSERT_TRUE(main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), 0);
    // The test did not delete the chapters itself: they go with their books.
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 0);
    EXPECT_EQ(raw->number(joinCount), 0);
    EXPECT_FALSE(books.front()->isValid());
    // The author object was in the context all along and must drop the deleted books from its own
    // count too, while its row stays in the file.
    EXPECT_EQ(author->booksCount(), 0);
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Author")), 1);
}

// A row the file refuses by a constraint of its own (another connection took the key of a new
// object), first, amid a full statement or in the rest after the last one: the save fails with
// SQLite's reason, none of its rows stay in the file, and it succeeds once the key is free again.
TEST_F(StoreFaultTest, ManyInserts_ARowWhoseKeyIsTaken_FailsTheWholeSaveAndWritesNothing)
{
    // The index 1233 used below is the last book, so the two numbers must change together.
    constexpr int kBooks = 1234;
    std::vector<Ref<Book>> books;
    for (int i = 0; i < kBooks; ++i) {
        Ref<Book> book = main->insert<Book>();
        book->setTitle(QStringLiteral("Book %1").arg(i));
        book->setPages(i);
        if (i % 250 == 0) {
            Ref<Chapter> chapter = main->insert<Chapter>();
            chapter->setOrdinal(i);
            chapter->setBook(book);
        }
        books.push_back(book);
    }
    for (const int taken : {0, 70, 1233}) {
        SCOPED_TRACE(taken);
        // A new object already has its key before it is saved, which lets the other connection
        // take that key first.
        const qint64 key = books[size_t(taken)]->objectID().key;
        ASSERT_EQ(raw->exec(QStringLiteral("INSERT INTO Book (Z_PK, Z_ENT, title) VALUES (%1, 'Book', 'Squatter')").arg(key)), SQLITE_OK);
        Error error;
        EXPECT_FALSE(main->save(&error));
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("constraint"))) << error.localizedDescription().toStdString();
        // The one row is the squatter, so none of the new books stayed, not even those ahead of
        // the refused one.
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), 1);
        EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 0);
        EXPECT_TRUE(books.front()->isInserted());
        EXPECT_TRUE(books.back()->isInserted());
        // Frees the key; otherwise the next round would fail on this row and find two squatters'
        // worth of rows in its count.
        ASSERT_EQ(raw->exec(QStringLiteral("DELETE FROM Book WHERE Z_PK = %1").arg(key)), SQLITE_OK);
    }
    Error error;
    ASSERT_TRUE(main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), kBooks);
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Chapter")), 5);
    EXPECT_EQ(raw->number(QStringLiteral("SELECT SUM(pages) FROM Book")), qint64(kBooks) * (kBooks - 1) / 2);
    // After the successful save the books no longer count as inserted.
    EXPECT_FALSE(books.back()->isInserted());
}

TEST_F(StoreFaultTest, WriteLockHeldElsewhere_SaveFailsBusyAndSucceedsOnceReleased)
{
    Ref<Book> book = main->insert<Book>();
    book->setTitle(QStringLiteral("Waiting"));
    // Takes the write lock at once; a plain BEGIN would wait until the first statement that needs
    // it.
    ASSERT_EQ(raw->exec(QStringLiteral("BEGIN IMMEDIATE")), SQLITE_OK);
    Error error;
    EXPECT_FALSE(main->save(&error));
    // The store reports this code for a failed save as well; the SQLite reason has to be taken
    // from the user info.
    EXPECT_EQ(error.code(), FileReadError);
    // The low byte is the primary result code. An extended code such as 517 (SQLITE_BUSY_SNAPSHOT)
    // gives 5, which is SQLITE_BUSY.
    EXPECT_EQ(error.userInfo().value(QStringLiteral("NSSQLiteErrorDomain")).toInt() & 0xff, SQLITE_BUSY);
    EXPECT_TRUE(book->isInserted());
    // The other connection wrote nothing, so its commit just releases the lock and the count stays
    // 0.
    ASSERT_EQ(raw->exec(QStringLiteral("COMMIT")), SQLITE_OK);
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), 0);

    ASSERT_TRUE(main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(raw->number(QStringLiteral("SELECT COUNT(*) FROM Book")), 1);
}

// A child's save pushes into its parent, and a changed object needs its row there. If that row
// cannot be had, the parent must take over nothing, not even the objects that would have gone
// through.
TEST_F(StoreFaultTest, ChildSaveThatCannotPush_AnswersFalseAndChangesNothingInTheParent)
{
    Ref<Library> library = main->insert<Library>();
    library->setName(QStringLiteral("City"));
    ASSERT_TRUE(main->save());
    main->reset(); // the parent holds no copy: the push has to read the row
    struct Case
    {
        const char *name;
        bool rowDeleted; // else: the parent cannot read it
        // Two different codes let a caller tell a store that cannot be read from an object that no
        // longer exists.
        int code;
    };
    for (const Case &c : {Case{"read fails", false, FileReadError}, Case{"row gone", true, ObjectNotFoundError}}) {
        SCOPED_TRACE(c.name);
        main->reset();
        // Clears both tables, so that fetchOne in the child can find just the library of this
        // round.
        ASSERT_EQ(raw->exec(QStringLiteral("DELETE FROM Library; DELETE FROM Book")), SQLITE_OK);
        Ref<Library> stored = main->insert<Library>();
        stored->setName(QStringLiteral("City"));
        ASSERT_TRUE(main->save());
        main->reset();

        auto child = Context::createChild(Context::ConcurrencyType::MainQueue, main);
        Ref<Library> mine = child->fetchOne<Library>();
        ASSERT_TRUE(mine);
        mine->setName(QStringLiteral("Town"));
        Ref<Book> added = child->insert<Book>();
        added->setTitle(QStringLiteral("New"));
        added->setLibrary(mine);
        // Fetching in the child may have left the library in the parent. Dropping it forces the
        // push to read the row, after it has been made unreadable or deleted.
        main->reset();
        if (c.rowDeleted)
            ASSERT_EQ(raw->exec(QStringLiteral("DELETE FROM Library")), SQLITE_OK);
        else
            takeAway(QStringLiteral("Library"));

        Error error;
        EXPECT_FALSE(child->save(&error));
        EXPECT_EQ(error.code(), c.code) << error.localizedDescription().toStdString();
        EXPECT_FALSE(main->hasChanges()); // not even the new book arrived
        EXPECT_TRUE(child->hasChanges());
        // In the other case the table was not renamed, so there is nothing to give back.
        if (!c.rowDeleted)
            giveBack(QStringLiteral("Library"));
    }
}

TEST(StoreConnection, VaryingTextsKeepABoundedCacheAndNoTwoHoldersShareAStatement)
{
    Error error;
    std::unique_ptr<SqliteConnection> connection = SqliteConnection::open(freshStorePath(), true, 50, &error);
    ASSERT_TRUE(connection) << error.localizedDescription().toStdString();
    // Three times as many different texts as the cache may hold. Each statement goes back at the
    // end of its round, so one is borrowed at a time and the idle ones fill the cache exactly to
    // its limit.
    for (int i = 0; i < 3 * SqliteConnection::IdleStatementLimit; ++i) {
        const BorrowedStatement s = connection->borrow(QStringLiteral("SELECT %1").arg(i), &error);
        ASSERT_TRUE(s);
    }
    EXPECT_EQ(connection->idleStatementCount(), SqliteConnection::IdleStatementLimit);
    {
        // Both are held at once with the same text. Sharing one statement would let one holder
        // step or reset it under the other.
        const BorrowedStatement first = connection->borrow(QStringLiteral("SELECT 1"), &error);
        const BorrowedStatement second = connection->borrow(QStringLiteral("SELECT 1"), &error);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get());
    }
    EXPECT_LE(connection->idleStatementCount(), SqliteConnection::IdleStatementLimit);
    // A text that does not compile gives an empty statement and an error instead of something that
    // fails later.
    EXPECT_FALSE(connection->borrow(QStringLiteral("SELECT FROM nowhere"), &error));
    EXPECT_TRUE(error);
}

// Proves that the prefetch read everything by taking the table away afterwards: a book whose
// chapters were left out would then have to read them and fail.
TEST_F(StoreFaultTest, PrefetchOfManyOwners_ReadsEveryOwnersMembersThroughOneStatementText)
{
    std::vector<Ref<Book>> books;
    for (int i = 0; i < 1100; ++i) {
        Ref<Book> book = main->insert<Book>();
        book->setTitle(QString::number(i));
        Ref<Chapter> chapter = main->insert<Chapter>();
        // The ordinal repeats the number in the book's title, so a chapter handed to the wrong
        // book is noticed.
        chapter->setOrdinal(i);
        chapter->setBook(book);
        books.push_back(book);
    }
    ASSERT_TRUE(main->save());
    main->reset();
    const QList<Ref<Book>> fetched = main->fetch<Book>();
    ASSERT_EQ(fetched.size(), 1100);
    main->prefetchToMany(fetched, QStringLiteral("chapters"));
    takeAway(QStringLiteral("Chapter")); // everything needed is read already
    for (const Ref<Book> &book : fetched) {
        const QList<Ref<Chapter>> chapters = book->chapters();
        ASSERT_EQ(chapters.size(), 1);
        // The fetch was not sorted, so the chapter is matched with its book by title and not by
        // position.
        EXPECT_EQ(QString::number(chapters.first()->ordinal()), book->title());
    }
    giveBack(QStringLiteral("Chapter"));
}

#ifndef QT_NO_DEBUG
// Compiled in debug builds alone, since the check on the queue is expected to stop the program
// there.
TEST_F(StoreFaultTest, ContextUsedOffItsQueue_StopsDebugBuilds)
{
    // This style runs the test program again for the death test instead of just forking, which
    // suits a process that may have other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto background = Context::create(Context::ConcurrencyType::PrivateQueue, coordinator);
    // The call runs in a child process, which must die with a message containing "own queue"; the
    // context in this process stays as it was.
    EXPECT_DEATH((void)background->fetch<Book>(), "own queue");
    EXPECT_DEATH((void)background->insert<Book>(), "own queue");
    // On its queue all is well.
    background->performAndWait([&] { EXPECT_TRUE(background->fetch<Book>().isEmpty()); });
}
#endif
