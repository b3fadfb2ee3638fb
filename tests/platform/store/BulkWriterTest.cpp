/*
 * Writes, deletes and reads rows in bulk below the managed objects and checks that contexts still
 * agree with the store. A write is queued with addWrite under an owner object and runs inside the
 * next save() of its context, where a Session inserts or deletes rows; returning false from it
 * fails the save. What the save changed comes with its notification, is kept in BulkStack and is
 * merged by hand into other contexts. The tests follow that path through statement reuse, delete
 * rules, batches and rollbacks; the last one checks which attribute types an existing store file
 * may be opened with.
 */
#include "tests/platform/store/StoreTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/store/BulkWriter.h"
#include "platform/store/SqliteConnection_p.h"

#include <sqlite3.h>

namespace storetest {
namespace {

// Books written under a library by the bulk writer, as an import writes rows under their item.
struct BulkStack : Stack
{
    // The handler keeps a pointer to this object, so a BulkStack must stay where it was built.
    BulkStack()
    {
        platform::NotificationCenter::defaultCenter().addObserver(
            owner, Context::DidSaveNotification,
            [this](const platform::Notification &n) { changes = Context::changeSetFromNotification(n); }, main.get());
    }
    // Only queues the write; the rows reach the store in the next save(). That is after this call
    // has returned, hence the capture by copy: references to the parameters would be dangling by
    // then.
    void addBooks(const Ref<Library> &library, const QStringList &titles, const QString &entity = QStringLiteral("Book"))
    {
        const ObjectID id = library->objectID();
        Context *context = main.get();
        BulkWriter::addWrite(*main, id, [=](BulkWriter::Session &session, platform::Error *error) {
            // The order of the members here sets the bind indexes: 0 is the title, 1 the library,
            // which is stored as the key of its row.
            BulkWriter::Insert *insert = session.insert(entity, {QStringLiteral("title"), QStringLiteral("library")}, error);
            if (!insert)
                return false;
            for (const QString &title : titles) {
                insert->bindText(0, title);
                insert->bindInteger(1, id.key);
                if (!insert->step(BulkWriter::newKey(*context, entity), error))
                    return false;
            }
            // The rows bypass the library object, so the write itself has to tell that its books
            // have changed.
            session.noteToManyChanged(id, library->entity(), {QStringLiteral("books")});
            return true;
        });
    }
    static QStringList titles(const Ref<Library> &library)
    {
        QStringList result;
        for (const Ref<Book> &book : library->books())
            result << book->title();
        result.sort();
        return result;
    }
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    ChangeSetRef changes;
};

TEST(BulkWriter, RowsWrittenInTheSave_AreReadAsObjectsEverywhere)
{
    BulkStack stack;
    Ref<Library> library = stack.main->insert<Library>();
    library->setName(QStringLiteral("City"));
    ASSERT_TRUE(stack.main->save());
    auto other = stack.newContext();
    const Ref<Library> seen = other->fetchOne<Library>();
    ASSERT_TRUE(seen);
    // Reading the count now makes this context know the library as empty; the titles read after
    // the merge then show that it was refreshed.
    EXPECT_EQ(seen->booksCount(), 0);

    stack.addBooks(library, {QStringLiteral("A"), QStringLiteral("B")});
    // A Novel is a Book too: C is counted with the three inserted rows, appears among the
    // library's books and can be fetched by its own entity.
    stack.addBooks(library, {QStringLiteral("C")}, QStringLiteral("Novel"));
    EXPECT_TRUE(BulkWriter::hasPendingWrites(*stack.main, library->objectID()));
    EXPECT_TRUE(stack.main->hasChanges());
    platform::Error error;
    ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(BulkWriter::hasPendingWrites(*stack.main, library->objectID()));
    ASSERT_TRUE(stack.changes);
    EXPECT_EQ(stack.changes->inserted.size(), 3u);

    EXPECT_EQ(BulkStack::titles(library), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    other->mergeChangesFromContextDidSave(*stack.changes);
    EXPECT_EQ(BulkStack::titles(seen), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(other->fetch<Novel>().size(), 1);
}

// Inserts compiled on the context's connection and kept there (by the context or for reuse),
// as a save that writes nothing else sees them.
int compiledInserts(Context &context)
{
    // Stays -1 unless the callback runs, so a count of zero can be told from no count at all.
    int count = -1;
    context.addStoreWrite([&count](SqliteConnection &db, ChangeSet &, platform::Error *) {
        count = 0;
        // Passing null asks SQLite for the first statement prepared on the connection, and passing
        // a statement asks for the one after it; finalized ones are no longer listed.
        for (sqlite3_stmt *s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) {
            const QByteArray sql(sqlite3_sql(s));
            if (sql.startsWith("INSERT INTO") || sql.startsWith("INSERT OR FAIL INTO"))
                ++count;
        }
        return true;
    });
    return context.save() ? count : -1;
}

// A save's bulk insert is compiled once and kept on the connection: the saves after it take
// that statement again, bound afresh, and every save's rows arrive whole.
TEST(BulkWriter, TheInsert_IsCompiledOnceForTheSavesThatFollow)
{
    BulkStack stack;
    Ref<Library> library = stack.main->insert<Library>();
    library->setName(QStringLiteral("City"));
    ASSERT_TRUE(stack.main->save());
    const int before = compiledInserts(*stack.main);
    ASSERT_GE(before, 0);

    stack.addBooks(library, {QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_TRUE(stack.main->save());
    EXPECT_EQ(compiledInserts(*stack.main), before + 1);
    // One row, then two, the last with text outside ASCII and a character outside the 16-bit
    // range. addBooks announces no row count, so the size of the batch does not ask for another
    // statement.
    const QStringList later[] = {{QStringLiteral("C")}, {QStringLiteral("D"), QStringLiteral("\u00c9t\u00e9 \u2014 \U0001F600")}};
    for (const QStringList &titles : later) {
        stack.addBooks(library, titles);
        ASSERT_TRUE(stack.main->save());
        EXPECT_EQ(compiledInserts(*stack.main), before + 1);
    }
    EXPECT_EQ(BulkStack::titles(library),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QStringLiteral("\u00c9t\u00e9 \u2014 \U0001F600")}));
}

TEST(BulkWriter, DeleteMembers_FollowsTheDeleteRules_AndInvalidatesHeldCopies)
{
    BulkStack stack;
    Ref<Library> library = stack.main->insert<Library>();
    Ref<Library> keep = stack.main->insert<Library>();
    Ref<Author> author = stack.main->insert<Author>();
    author->setName(QStringLiteral("Ann"));
    // Two like branches, each a library with one book and its chapter, and one author shared by
    // both books. Deleting on one side must take that book and chapter, leave the other side alone
    // and bring the author from two books to one.
    for (const Ref<Library> &owner : {library, keep}) {
        Ref<Book> book = stack.main->insert<Book>();
        book->setLibrary(owner);
        book->addAuthorsObject(author.get());
        Ref<Chapter> chapter = stack.main->insert<Chapter>();
        chapter->setBook(book);
    }
    ASSERT_TRUE(stack.main->save());
    auto other = stack.newContext();
    const QList<Ref<Chapter>> heldChapters = other->fetch<Chapter>();
    ASSERT_EQ(heldChapters.size(), 2);
    const Ref<Author> heldAuthor = other->fetchOne<Author>();
    ASSERT_EQ(heldAuthor->booksCount(), 2);

    const ObjectID id = library->objectID();
    // Deletes the books whose library is this key; the library itself stays, with a count of 0.
    BulkWriter::addWrite(*stack.main, id, [id](BulkWriter::Session &session, platform::Error *error) {
        return session.deleteMembers(QStringLiteral("Book"), QStringLiteral("library"), id.key, error);
    });
    ASSERT_TRUE(stack.main->save());
    other->mergeChangesFromContextDidSave(*stack.changes);
    EXPECT_EQ(other->fetch<Book>().size(), 1);
    EXPECT_EQ(other->fetch<Chapter>().size(), 1);
    // The fetch had no sort order, so either chapter may be the deleted one; exactly one must have
    // become invalid.
    EXPECT_EQ(int(!heldChapters[0]->isValid()) + int(!heldChapters[1]->isValid()), 1);
    EXPECT_EQ(heldAuthor->booksCount(), 1);
    EXPECT_EQ(library->booksCount(), 0);
    EXPECT_EQ(keep->booksCount(), 1);
    auto fresh = stack.newContext();
    EXPECT_EQ(fresh->fetchOne<Author>()->booksCount(), 1);
}

TEST(BulkWriter, AFailingWrite_RollsTheWholeSaveBack)
{
    BulkStack stack;
    Ref<Library> library = stack.main->insert<Library>();
    library->setName(QStringLiteral("Unsaved"));
    // The library has never been saved: its own insert, the row of A and the write that fails all
    // belong to one save.
    stack.addBooks(library, {QStringLiteral("A")});
    BulkWriter::addWrite(*stack.main, library->objectID(), [](BulkWriter::Session &session, platform::Error *error) {
        return session.insert(QStringLiteral("Book"), {QStringLiteral("noSuchMember")}, error) != nullptr;
    });
    platform::Error error;
    EXPECT_FALSE(stack.main->save(&error));
    EXPECT_TRUE(error);
    auto fresh = stack.newContext();
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(Library::entityName())), 0);
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(Book::entityName())), 0);
    stack.main->rollback();
    EXPECT_FALSE(BulkWriter::hasPendingWrites(*stack.main, library->objectID()));
}

// Rows announced to the insert go several to a statement, the last of a batch in smaller ones,
// and rows stepped beyond those announced one to a statement: however the batch divides, every
// row lands once, with its own members (texts of any length, a null one, numbers), in the order
// stepped, and the save's change set names each.
TEST(BulkWriter, AnnouncedRows_AllLandWithTheirOwnMembers_HoweverTheBatchDivides)
{
    struct Case
    {
        const char *name;
        int announced;
        int stepped;
    };
    // With 32 rows to a full statement, 50 leaves 18 and 71 (two full ones) leaves 7 for smaller
    // statements. In the last case 5 rows are announced and the other 4 are stepped singly.
    const Case cases[] = {
        {"none announced", 0, 3},  {"one", 1, 1},          {"a full statement", 32, 32},
        {"fifty", 50, 50},         {"seventy-one", 71, 71}, {"more stepped than announced", 5, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BulkStack stack;
        Ref<Library> library = stack.main->insert<Library>();
        library->setName(QStringLiteral("City"));
        ASSERT_TRUE(stack.main->save());
        const ObjectID id = library->objectID();
        Context *context = stack.main.get();
        std::vector<qint64> keys;
        BulkWriter::addWrite(*stack.main, id, [&](BulkWriter::Session &session, platform::Error *error) {
            BulkWriter::Insert *insert = session.insert(
                QStringLiteral("Book"), {QStringLiteral("title"), QStringLiteral("pages"), QStringLiteral("library")},
                error, c.announced);
            if (!insert)
                return false;
            // Leaving row 3 unbound checks that a title does not carry over from row 2. The cases
            // of 3 and 1 rows end before it; the long text at row 20 comes up in the cases of 32
            // rows and more.
            for (int i = 0; i < c.stepped; ++i) {
                // Row 3 has no title; the others' lengths vary, one runs past a text block.
                if (i != 3)
                    insert->bindText(0, QStringLiteral("\u00c9t\u00e9 %1 ").arg(i) + QString(i == 20 ? 6000 : i, QLatin1Char('x')));
                // Distinct and rising, so sorting by pages later brings the rows back in the order
                // they were stepped.
                insert->bindInteger(1, 1000 + i);
                insert->bindInteger(2, id.key);
                keys.push_back(BulkWriter::newKey(*context, QStringLiteral("Book")));
                if (!insert->step(keys.back(), error))
                    return false;
            }
            session.noteToManyChanged(id, library->entity(), {QStringLiteral("books")});
            return true;
        });
        platform::Error error;
        ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
        ASSERT_TRUE(stack.changes);
        std::vector<qint64> inserted;
        for (const ObjectID &object : stack.changes->inserted)
            inserted.push_back(object.key);
        EXPECT_EQ(inserted, keys);

        auto fresh = stack.newContext();
        const QList<Ref<Book>> books = fresh->fetch<Book>(FetchRequest(Book::entityName()).sortedBy(QStringLiteral("pages")));
        ASSERT_EQ(books.size(), c.stepped);
        for (int i = 0; i < c.stepped; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(books.at(i)->objectID().key, keys.at(size_t(i)));
            EXPECT_EQ(books.at(i)->pages(), 1000 + i);
            if (i == 3) {
                EXPECT_TRUE(books.at(i)->title().isNull());
            } else {
                EXPECT_EQ(books.at(i)->title(), QStringLiteral("\u00c9t\u00e9 %1 ").arg(i) + QString(i == 20 ? 6000 : i, QLatin1Char('x')));
            }
        }
        EXPECT_EQ(library->booksCount(), c.stepped);
    }
}

// Rows of a statement are written with its last row: a write that steps fewer rows than it
// announced, or whose statement the store refuses, fails the save, and none of its rows stay.
TEST(BulkWriter, AnnouncedRowsLeftUnwrittenOrRefused_FailTheWholeSave)
{
    struct Case
    {
        const char *name;
        int announced;
        int stepped;
        int refused; // the row the store refuses, or -1
    };
    // 35 of 40 rows are one full statement of 32 and 3 more that wait for a statement never
    // completed, so no step fails and the save itself must. Row 7 lies among the first 32; row 49
    // is the last of all, reached once earlier rows have been written.
    const Case cases[] = {
        {"fewer stepped than announced", 40, 35, -1},
        {"a row of the first statement refused", 50, 50, 7},
        {"a row of the last statement refused", 50, 50, 49},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BulkStack stack;
        Ref<Library> library = stack.main->insert<Library>();
        library->setName(QStringLiteral("City"));
        ASSERT_TRUE(stack.main->save());
        RawConnection raw(stack.path);
        if (c.refused >= 0) {
            // The trigger sits in the store file, so it also acts on inserts made by the context's
            // connection. It aborts the statement that carries the row with the refused title.
            ASSERT_EQ(raw.exec(QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON Book WHEN NEW.title = 'Book %1' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused row'); END")
                                   .arg(c.refused)),
                      SQLITE_OK);
        }
        const ObjectID id = library->objectID();
        Context *context = stack.main.get();
        bool stepFailed = false;
        BulkWriter::addWrite(*stack.main, id, [&](BulkWriter::Session &session, platform::Error *error) {
            BulkWriter::Insert *insert =
                session.insert(QStringLiteral("Book"), {QStringLiteral("title"), QStringLiteral("library")}, error, c.announced);
            if (!insert)
                return false;
            for (int i = 0; i < c.stepped; ++i) {
                insert->bindText(0, QStringLiteral("Book %1").arg(i));
                insert->bindInteger(1, id.key);
                if (!insert->step(BulkWriter::newKey(*context, QStringLiteral("Book")), error)) {
                    // The step that fails is the one that completes the statement, which can come
                    // later than the refused row, so the test notes only that some step failed.
                    stepFailed = true;
                    return false;
                }
            }
            return true;
        });
        platform::Error error;
        EXPECT_FALSE(stack.main->save(&error));
        EXPECT_TRUE(error);
        EXPECT_EQ(stepFailed, c.refused >= 0);
        if (c.refused >= 0) {
            EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("refused row")))
                << error.localizedDescription().toStdString();
        }
        // Counted over a connection of its own, which sees committed rows only; with row 49
        // refused, the 32 rows written before it must be gone as well.
        EXPECT_EQ(raw.number(QStringLiteral("SELECT COUNT(*) FROM Book")), 0);
        // The queued write refers to locals of this pass, so it is dropped before they go out of
        // scope.
        stack.main->rollback();
    }
}

TEST(BulkWriter, ReadMembers_ReadsTheStoredRowsDirectlyOrThroughAnOwner)
{
    BulkStack stack;
    Ref<Library> library = stack.main->insert<Library>();
    for (int i = 1; i <= 2; ++i) {
        Ref<Book> book = stack.main->insert<Book>();
        book->setTitle(QStringLiteral("B%1").arg(i));
        book->setLibrary(library);
        Ref<Chapter> chapter = stack.main->insert<Chapter>();
        chapter->setHeading(QStringLiteral("H%1").arg(i));
        chapter->setBook(book);
    }
    ASSERT_TRUE(stack.main->save());
    platform::Error error;
    const auto books = BulkWriter::readMembers(*stack.main, QStringLiteral("Book"), QStringLiteral("library"),
                                               library->objectID().key, {QStringLiteral("title")}, &error);
    ASSERT_TRUE(books);
    ASSERT_EQ(books->size(), 2u);
    EXPECT_EQ((*books)[0].values[0].toString(), QStringLiteral("B1"));
    EXPECT_EQ((*books)[0].entity->name(), QStringLiteral("Book"));
    // The key given is the library's, not a book's. The last two arguments name the step between:
    // chapters whose book has this library.
    const auto chapters = BulkWriter::readMembers(*stack.main, QStringLiteral("Chapter"), QStringLiteral("book"), library->objectID().key,
                                                  {QStringLiteral("heading")}, &error, QStringLiteral("Book"), QStringLiteral("library"));
    ASSERT_TRUE(chapters);
    EXPECT_EQ(chapters->size(), 2u);
    // The books' chapters do not lead to an owner, so the read fails with an error.
    EXPECT_FALSE(BulkWriter::readMembers(*stack.main, QStringLiteral("Book"), QStringLiteral("chapters"), 1, {}, &error));
    EXPECT_TRUE(error);
}

TEST(Coordinator, AWholeNumberAttributeMayWiden_OtherRetypesStayIncompatible)
{
    auto modelWith = [](const char *type) {
        // The type is spliced in between two raw strings, giving for example "type": "int32"; the
        // rest of the model stays the same.
        const QByteArray json = QByteArray(R"({"entities": [{"name": "Row", "attributes": [{"name": "rowID", "type": ")") + type
                                + R"("}]}]})";
        platform::Error error;
        auto model = Model::fromJson(json, &error);
        EXPECT_TRUE(model) << error.localizedDescription().toStdString();
        return model;
    };
    const QString path = freshStorePath();
    {
        Stack first(path, modelWith("int32"));
        first.main->insertNewObject(QStringLiteral("Row"))->setValueForKey(qint64(7), QStringLiteral("rowID"));
        ASSERT_TRUE(first.main->save());
    }
    {
        auto coordinator = std::make_shared<Coordinator>(modelWith("int64"));
        platform::Error error;
        // Going from int32 to int64 loses no value, so the file opens and the 7 written before
        // reads back.
        ASSERT_TRUE(coordinator->addSQLiteStore(path, {}, &error)) << error.localizedDescription().toStdString();
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        const QList<Ref<ManagedObject>> rows = context->executeFetchRequest(FetchRequest(QStringLiteral("Row")));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first()->valueForKey(QStringLiteral("rowID")).toLongLong(), 7);
    }
    // The same file with a text type in place of the number is refused with a code of its own.
    auto coordinator = std::make_shared<Coordinator>(modelWith("string"));
    platform::Error error;
    EXPECT_FALSE(coordinator->addSQLiteStore(path, {}, &error));
    EXPECT_EQ(error.code(), Coordinator::IncompatibleModelError);
}

} // namespace
} // namespace storetest
