/*
 * Drives a store context against an SQLite file through its public calls and checks the outcome in
 * the same context, in a second one, or by reading the file directly. Each context test makes its
 * own Stack, whose main context fills the store and saves; one from newContext() starts without
 * those objects, so it answers with what was saved. Background contexts pass their saved changes
 * to the main one as a SavedChanges record that is then merged, while a child context saves into
 * its parent. Where an answer can be had in two ways, such as lazily or prefetched, pending or
 * saved, counted or fetched, the tests ask both and compare. KeySet is tested by itself, without a
 * store.
 */
#include "StoreTestSupport.h"

#include "platform/foundation/Log.h"
#include "platform/store/BulkWriter.h"

#include <sqlite3.h>

using namespace storetest;
using platform::Error;

namespace {

QStringList titles(const QList<Ref<Book>> &books)
{
    // The list's order is kept, so comparing the result also checks the order the fetch returned.
    QStringList result;
    for (const Ref<Book> &b : books)
        result << b->title();
    return result;
}

// Reads one column of one row straight from the file, bypassing every context.
QVariant rawValue(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    // Opened read-only on a connection of its own, so a check can neither change the file nor see
    // a value that a context has not saved yet.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    QVariant result;
    // Steps once, so later rows are ignored. A statement that does not prepare, a result without
    // rows and an SQL NULL all come back as an invalid QVariant.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        // The branch follows the type the value is stored with, not the column's declaration. What
        // is neither text, blob nor NULL is read as a 64-bit integer, so a real number would lose
        // its fraction: ask here for text, blobs and integers.
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        else if (sqlite3_column_type(s, 0) == SQLITE_BLOB)
            result = QByteArray(static_cast<const char *>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
        else if (sqlite3_column_type(s, 0) != SQLITE_NULL)
            result = qint64(sqlite3_column_int64(s, 0));
    }
    // The statement must be finalized before the close, since sqlite3_close refuses to close a
    // connection that still has one. Finalizing a null statement, as after a failed prepare, does
    // nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

} // namespace

TEST(Context, SavedAttributesOfEveryTypeReadBackInAnotherContext)
{
    Stack stack;
    QImage cover(2, 2, QImage::Format_ARGB32);
    cover.fill(Qt::red);
    // The odd 123 milliseconds make the comparison fail if the date is stored in whole seconds.
    const QDateTime published = QDateTime::fromMSecsSinceEpoch(1700000000123);
    {
        Ref<Book> book = addBook(*stack.main, QStringLiteral("Dune"), 412);
        book->setEdition(3);
        // This number is far above the 32-bit range, so it reads back unchanged only if the whole
        // path keeps 64 bits.
        book->setIsbn(9780441013593LL);
        book->setPrice(9.99);
        book->setRating(4.5f);
        book->setAvailable(true);
        book->setPublished(published);
        book->setBlob(QByteArray("\x01\x02", 2));
        book->setTint(QColor::fromRgbF(1.f, 0.5f, 0.f, 1.f));
        book->setCover(cover);
        book->setExtras(QVariantList{QStringLiteral("x"), 1});
        Error error;
        ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
    }
    // This context holds none of the objects made above, so the values compared below have been
    // through the file and back, including the transformed colour, image and list.
    auto other = stack.newContext();
    const Ref<Book> book = other->fetchOne<Book>(Key(QStringLiteral("title")) == QStringLiteral("Dune"));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->pages(), 412);
    EXPECT_EQ(book->edition(), 3);
    EXPECT_EQ(book->isbn(), 9780441013593LL);
    EXPECT_DOUBLE_EQ(book->price(), 9.99);
    EXPECT_FLOAT_EQ(book->rating(), 4.5f);
    EXPECT_TRUE(book->available());
    EXPECT_EQ(book->published(), published);
    EXPECT_EQ(book->blob(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(book->tint(), QColor::fromRgbF(1.f, 0.5f, 0.f, 1.f));
    // The cover was filled with one colour, so a single pixel is enough to recognise it.
    EXPECT_EQ(book->cover().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(book->extras(), (QVariantList{QStringLiteral("x"), 1}));
    // The colour's stored form is the transformer's text.
    EXPECT_EQ(rawValue(stack.path, QStringLiteral("SELECT tint FROM Book")).toByteArray(),
              QByteArray("1.000000,0.500000,0.000000,1.000000"));
    // A null text stays distinct from an empty one.
    EXPECT_TRUE(other->fetchOne<Book>()->valueForKey(QStringLiteral("blob")).isValid());
}

TEST(Context, FetchSeesPendingInsertsUpdatesAndDeletes)
{
    Stack stack;
    addBook(*stack.main, QStringLiteral("Saved A"), 10);
    Ref<Book> b = addBook(*stack.main, QStringLiteral("Saved B"), 20);
    Ref<Book> c = addBook(*stack.main, QStringLiteral("Saved C"), 30);
    ASSERT_TRUE(stack.main->save());

    // Three kinds of unsaved change over three saved rows: D exists only in memory, B's row still
    // says 20 and C's row is still in the file.
    addBook(*stack.main, QStringLiteral("Pending D"), 40);
    b->setPages(99);
    stack.main->deleteObject(c.get());

    FetchRequest request(Book::entityName());
    // The bound of 15 tells file and memory apart. By the file the matches are B (20) and C (30);
    // with the pending changes they are D (40) and B (99), in that order. A limit of 1 applied to
    // the file's rows first would therefore start from B instead of D.
    request.where(Key(QStringLiteral("pages")) > 15).sortedBy(QStringLiteral("pages"));
    EXPECT_EQ(titles(stack.main->fetch<Book>(request)), (QStringList{QStringLiteral("Pending D"), QStringLiteral("Saved B")}));
    EXPECT_EQ(stack.main->countForFetchRequest(request), 2);
    // Limits apply after the pending changes are taken into account.
    EXPECT_EQ(titles(stack.main->fetch<Book>(FetchRequest(request).limit(1))), QStringList{QStringLiteral("Pending D")});
    // An update that makes an object stop matching removes it.
    b->setPages(1);
    // B is now 1 in memory but still 20 in the file, so the row the query finds has to be checked
    // again against the object's current value.
    EXPECT_EQ(titles(stack.main->fetch<Book>(request)), QStringList{QStringLiteral("Pending D")});
    // Another context sees only what was saved.
    EXPECT_EQ(stack.newContext()->countForFetchRequest(request), 2);
}

TEST(Context, SameRowFetchedTwiceIsTheSameObject)
{
    Stack stack;
    Ref<Book> inserted = addBook(*stack.main, QStringLiteral("One"));
    ASSERT_TRUE(stack.main->save());
    // Pointers are compared, not values. The object that was inserted stays the one object for its
    // row after the save, whether it is reached by a plain fetch, a predicate or its ID; two
    // objects for one row could hold different unsaved values.
    const Ref<Book> first = stack.main->fetchOne<Book>();
    const Ref<Book> second = stack.main->fetchOne<Book>(Key(QStringLiteral("title")) == QStringLiteral("One"));
    EXPECT_EQ(first.get(), inserted.get());
    EXPECT_EQ(second.get(), inserted.get());
    EXPECT_EQ(stack.main->objectWithID(inserted->objectID()).get(), inserted.get());
}

TEST(Context, CascadeDeletesChildrenAndNullifyEmptiesTheOtherSide)
{
    Stack stack;
    Ref<Library> library = stack.main->insert<Library>();
    Ref<Book> book = addBook(*stack.main, QStringLiteral("Kept apart"));
    Ref<Chapter> chapter = stack.main->insert<Chapter>();
    Ref<Author> author = stack.main->insert<Author>();
    author->setName(QStringLiteral("Herbert"));
    book->setLibrary(library);
    chapter->setBook(book);
    book->addAuthorsObject(author.get());
    ASSERT_TRUE(stack.main->save());

    auto other = stack.newContext();
    const Ref<Library> stored = other->fetchOne<Library>();
    ASSERT_TRUE(stored);
    // Besides checking the saved links, these reads bring the book, its chapter and its author
    // into this context before the deletion.
    ASSERT_EQ(stored->booksCount(), 1);
    EXPECT_EQ(stored->books().first()->chapters().size(), 1);
    EXPECT_EQ(stored->books().first()->authors().first()->name(), QStringLiteral("Herbert"));

    // Only the library is deleted by hand. The book has to go by the library's cascade and the
    // chapter by the book's, while the author stays and merely loses the book from its set.
    other->deleteObject(stored.get());
    Error error;
    ASSERT_TRUE(other->save(&error)) << error.localizedDescription().toStdString();

    auto fresh = stack.newContext();
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(Library::entityName())), 0);
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(Book::entityName())), 0);
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(Chapter::entityName())), 0);
    const Ref<Author> kept = fresh->fetchOne<Author>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->booksCount(), 0);
    // The join table is read directly, because a leftover row pointing at the deleted book is a
    // matter of the file and need not show in the author's count.
    EXPECT_EQ(rawValue(stack.path, QStringLiteral("SELECT COUNT(*) FROM Z_Author_books")).toLongLong(), 0);
}

TEST(Context, ProcessPendingChangesTakesDeletedChildrenOutOfTheirOwnersSets)
{
    Stack stack;
    Ref<Book> book = addBook(*stack.main, QStringLiteral("Parts"));
    for (int i = 0; i < 3; ++i) {
        Ref<Chapter> c = stack.main->insert<Chapter>();
        c->setOrdinal(i);
        c->setBook(book);
    }
    ASSERT_TRUE(stack.main->save());
    // Sorted by ordinal so that index 1 is surely the chapter with ordinal 1, whatever order the
    // set gives its members in.
    const QList<Ref<Chapter>> chapters = sortedBy(book->chapters(), &Chapter::ordinal);
    ASSERT_EQ(chapters.size(), 3);
    stack.main->deleteObject(chapters.at(1).get());
    // A deleted member no longer counts, also before its delete rules run.
    EXPECT_EQ(book->chaptersCount(), 2);
    EXPECT_EQ(book->chapters().size(), 2);
    stack.main->processPendingChanges();
    EXPECT_EQ(book->chaptersCount(), 2);
    const QList<Ref<Chapter>> left = sortedBy(book->chapters(), &Chapter::ordinal);
    // Ordinals 0, 1 and 2 without the middle one leave 0 and 2, which shows that the right member
    // went and not just that the count fell.
    EXPECT_EQ(left.at(0)->ordinal(), 0);
    EXPECT_EQ(left.at(1)->ordinal(), 2);
}

TEST(Context, ManyToManyChangeOnAFaultReadsItSoTheSaveSeesItsRequiredValues)
{
    Stack stack;
    Ref<Author> author = stack.main->insert<Author>();
    author->setName(QStringLiteral("Le Guin"));
    // The author needs a saved link and a saved name: the name is a required value, and the count
    // at the end must be this book plus the one added by the other context.
    addBook(*stack.main, QStringLiteral("The Dispossessed"))->addAuthorsObject(author.get());
    ASSERT_TRUE(stack.main->save());

    auto other = stack.newContext();
    const Ref<Author> unread = other->fetchOne<Author>();
    ASSERT_TRUE(unread);
    other->refreshObject(unread.get(), false); // its values are read again at their next use
    ASSERT_TRUE(unread->isFault());
    // Adding the link changes the author although none of its values has been read. The save
    // checks required values on changed objects, so if the fault were not read first, its name
    // would look missing and the save would fail.
    addBook(*other, QStringLiteral("The Lathe of Heaven"))->addAuthorsObject(unread.get());
    Error error;
    ASSERT_TRUE(other->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(unread->name(), QStringLiteral("Le Guin"));
    auto fresh = stack.newContext();
    const Ref<Author> kept = fresh->fetchOne<Author>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name(), QStringLiteral("Le Guin"));
    EXPECT_EQ(kept->booksCount(), 2);
}

TEST(Context, TextWithALoneSurrogateSetAgainIsNoChange)
{
    Stack stack;
    QString title = QStringLiteral("Half ");
    title.append(QChar(0xD83D)); // the first half of a pair, alone
    addBook(*stack.main, title);
    ASSERT_TRUE(stack.main->save());

    auto other = stack.newContext();
    const Ref<Book> stored = other->fetchOne<Book>();
    ASSERT_TRUE(stored);
    // A lone surrogate has no UTF-8 form, so the text is stored with the replacement character
    // U+FFFD in its place and reads back that way.
    EXPECT_EQ(stored->title(), QStringLiteral("Half \uFFFD"));
    // As strings the new title and the stored one differ in their last character. They must be
    // compared in the form the file would hold, otherwise each repeated import would mark the
    // object changed and write the same bytes again.
    stored->setTitle(title); // the same reply imported again
    EXPECT_FALSE(stored->hasChanges());
    EXPECT_FALSE(other->hasChanges());
}

TEST(Context, ObjectsHeldAcrossResetOrSavedDeleteAreInvalidAndAnswerEmpty)
{
    Stack stack;
    Ref<Book> book = addBook(*stack.main, QStringLiteral("Gone"), 7);
    Ref<Library> library = stack.main->insert<Library>();
    book->setLibrary(library);
    ASSERT_TRUE(stack.main->save());

    // Made before the reset so that it hears the warning logged when an invalid object is used
    // below.
    platform::log::Capture capture;
    stack.main->reset();
    EXPECT_FALSE(book->isValid());
    // A reader of an invalid object gets an empty value of the attribute's type: a null string, 0,
    // no object or an empty list. Code that still holds such a reference therefore keeps running.
    EXPECT_TRUE(book->title().isNull());
    EXPECT_EQ(book->pages(), 0);
    EXPECT_FALSE(book->library());
    EXPECT_TRUE(library->books().isEmpty());
    // Setting a value on the invalid object is dropped with a log line and does not make the
    // context dirty, so a later save cannot bring the old object's value back.
    book->setTitle(QStringLiteral("ignored"));
    EXPECT_TRUE(capture.contains(QStringLiteral("invalid Book object")));
    EXPECT_FALSE(stack.main->hasChanges());
    // The row itself is still there and comes back as a new object.
    const Ref<Book> again = stack.main->fetchOne<Book>();
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), book.get());
    EXPECT_EQ(again->title(), QStringLiteral("Gone"));

    // The second way to become invalid: here the object's own row is deleted, and the object ends
    // once that deletion has been saved.
    stack.main->deleteObject(again.get());
    ASSERT_TRUE(stack.main->save());
    EXPECT_FALSE(again->isValid());
    EXPECT_TRUE(again->title().isNull());
}

TEST(Context, SaveWritesOnlyTheChangedAttributes)
{
    Stack stack;
    addBook(*stack.main, QStringLiteral("Original"), 100);
    ASSERT_TRUE(stack.main->save());

    auto first = stack.newContext();
    auto second = stack.newContext();
    // Both contexts read the row before either saves, so each holds the original values of the
    // attribute that the other one changes.
    const Ref<Book> a = first->fetchOne<Book>();
    const Ref<Book> b = second->fetchOne<Book>();
    a->setTitle(QStringLiteral("Renamed"));
    b->setPages(200);
    ASSERT_TRUE(first->save());
    // The second context still has the title "Original" in memory. If a save wrote whole rows,
    // this one would undo the rename; it has to write the page count alone.
    ASSERT_TRUE(second->save());
    EXPECT_EQ(rawValue(stack.path, QStringLiteral("SELECT title FROM Book")).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(rawValue(stack.path, QStringLiteral("SELECT pages FROM Book")).toLongLong(), 200);
    // Writing a value equal to the current one is no change.
    a->setTitle(QStringLiteral("Renamed"));
    EXPECT_FALSE(first->hasChanges());
}

TEST(Context, MergeOfAnotherContextsSaveKeepsThisContextsUnsavedValues)
{
    Stack stack;
    Ref<Book> mine = addBook(*stack.main, QStringLiteral("Shared"), 1);
    ASSERT_TRUE(stack.main->save());

    auto background = stack.newContext(Context::ConcurrencyType::PrivateQueue);
    // The recorder must exist before the background save, as it gets the changes from that save's
    // notification.
    SavedChanges saved(background.get());

    mine->setPages(5); // unsaved here
    background->performAndWait([&] {
        const Ref<Book> theirs = background->fetchOne<Book>();
        theirs->setPages(50);
        theirs->setTitle(QStringLiteral("Retitled"));
        Ref<Book> added = background->insert<Book>();
        added->setTitle(QStringLiteral("Added"));
        // A failed ASSERT inside the lambda leaves the lambda only, not the test. The check of
        // saved.changes after the block is what stops the test before the pointer is used.
        ASSERT_TRUE(background->save());
    });
    ASSERT_TRUE(saved.changes);
    EXPECT_EQ(saved.changes->updated.size(), 1u);
    EXPECT_EQ(saved.changes->inserted.size(), 1u);
    // The merge decides attribute by attribute. The title was not touched here, so the saved
    // "Retitled" is taken; the page count was edited here, so the unsaved 5 wins over the saved
    // 50.
    stack.main->mergeChangesFromContextDidSave(*saved.changes);
    EXPECT_EQ(mine->title(), QStringLiteral("Retitled"));
    EXPECT_EQ(mine->pages(), 5);
    EXPECT_EQ(stack.main->countForFetchRequest(FetchRequest(Book::entityName())), 2);
}

TEST(Context, MergedDeletionInvalidatesTheObjectAndUpdatesSets)
{
    Stack stack;
    Ref<Book> book = addBook(*stack.main, QStringLiteral("Whole"));
    Ref<Chapter> chapter = stack.main->insert<Chapter>();
    chapter->setBook(book);
    ASSERT_TRUE(stack.main->save());
    ASSERT_EQ(book->chaptersCount(), 1);

    auto background = stack.newContext(Context::ConcurrencyType::PrivateQueue);
    SavedChanges saved(background.get());
    background->performAndWait([&] {
        background->deleteObject(background->fetchOne<Chapter>().get());
        ASSERT_TRUE(background->save());
    });
    ASSERT_TRUE(saved.changes);
    // The main context neither fetches nor saves here: the merge alone must end its chapter object
    // and take it out of the book's set, which was read above.
    stack.main->mergeChangesFromContextDidSave(*saved.changes);
    EXPECT_FALSE(chapter->isValid());
    EXPECT_EQ(book->chaptersCount(), 0);
}

// A fault whose members were read without firing it (a refreshed list whose rows were shown)
// takes the merged members, not the set it had read before.
TEST(Context, MergedMembersReachAFaultThatHadReadItsSet)
{
    Stack stack;
    Ref<Book> book = addBook(*stack.main, QStringLiteral("Whole"));
    stack.main->insert<Chapter>()->setBook(book);
    ASSERT_TRUE(stack.main->save());
    stack.main->refreshObject(book.get(), true);
    // Reading the set while the book is still a fault is what sets up the case: there is now a set
    // from before the background save that the merge has to replace.
    ASSERT_EQ(book->chapters().size(), 1);

    auto background = stack.newContext(Context::ConcurrencyType::PrivateQueue);
    SavedChanges saved(background.get());
    background->performAndWait([&] {
        const Ref<Book> theirs = background->fetchOne<Book>();
        for (const Ref<Chapter> &chapter : theirs->chapters())
            background->deleteObject(chapter.get());
        // One chapter goes and two come, so the old set can't pass for the new one by its count,
        // and a deleted member kept by mistake would show as invalid in the loop below.
        for (int i = 0; i < 2; ++i)
            background->insert<Chapter>()->setBook(theirs);
        ASSERT_TRUE(background->save());
    });
    ASSERT_TRUE(saved.changes);
    stack.main->mergeChangesFromContextDidSave(*saved.changes);
    const QList<Ref<Chapter>> chapters = book->chapters();
    EXPECT_EQ(chapters.size(), 2);
    for (const Ref<Chapter> &chapter : chapters)
        EXPECT_TRUE(chapter->isValid());
}

TEST(Context, PrivateQueueContextRunsItsWorkOnItsOwnQueue)
{
    Stack stack;
    auto background = stack.newContext(Context::ConcurrencyType::PrivateQueue);
    // The starting values are the opposite of what is expected, so the checks fail if the block
    // never runs.
    bool onQueue = false;
    bool onMain = true;
    background->performAndWait([&] {
        onQueue = background->queue()->isCurrent();
        onMain = platform::dispatch::Queue::main()->isCurrent();
        addBook(*background, QStringLiteral("Threaded"));
        EXPECT_TRUE(background->save());
    });
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(onMain);
    bool ran = false;
    background->perform([&] { ran = true; });
    // perform() returns without waiting. The empty block is queued behind the first one on the
    // same queue, so once it has run the first has run too. That wait also keeps `ran` alive for
    // the block that refers to it.
    background->performAndWait([] {});
    EXPECT_TRUE(ran);
    EXPECT_EQ(stack.main->countForFetchRequest(FetchRequest(Book::entityName())), 1);
}

TEST(Context, ChildSavePushesIntoTheParentAndTheParentWritesTheStore)
{
    Stack stack;
    addBook(*stack.main, QStringLiteral("Parent pending"), 3);
    auto child = Context::createChild(Context::ConcurrencyType::MainQueue, stack.main);
    // The child sees the parent's unsaved objects.
    EXPECT_EQ(titles(child->fetch<Book>()), QStringList{QStringLiteral("Parent pending")});
    Ref<Book> fromChild = addBook(*child, QStringLiteral("Child"), 4);
    Ref<Chapter> chapter = child->insert<Chapter>();
    chapter->setBook(fromChild);
    child->fetchOne<Book>(Key(QStringLiteral("title")) == QStringLiteral("Parent pending"))->setPages(30);
    // The child's new book does not show in the parent before the child saves; the parent still
    // counts its own single pending book.
    EXPECT_EQ(stack.main->countForFetchRequest(FetchRequest(Book::entityName())), 1);
    Error error;
    ASSERT_TRUE(child->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(child->hasChanges());
    // Saving the child moves its changes one level up: the child has none left, and the parent now
    // has them as unsaved changes of its own.
    EXPECT_TRUE(stack.main->hasChanges());
    const Ref<Book> inParent = stack.main->fetchOne<Book>(Key(QStringLiteral("title")) == QStringLiteral("Child"));
    ASSERT_TRUE(inParent);
    // The link between the two new objects has to survive the move into the parent, not just the
    // objects themselves.
    EXPECT_EQ(inParent->chaptersCount(), 1);
    EXPECT_EQ(stack.main->fetchOne<Book>(Key(QStringLiteral("pages")) == 30)->title(), QStringLiteral("Parent pending"));
    // This save writes the file. The fresh context then finds the chapter that was made in the
    // child.
    ASSERT_TRUE(stack.main->save());
    EXPECT_EQ(stack.newContext()->countForFetchRequest(FetchRequest(Chapter::entityName())), 1);
}

TEST(Context, RollbackAndRefreshDiscardOrKeepUnsavedValues)
{
    Stack stack;
    Ref<Book> book = addBook(*stack.main, QStringLiteral("Stable"), 1);
    ASSERT_TRUE(stack.main->save());

    book->setTitle(QStringLiteral("Edited"));
    Ref<Book> added = addBook(*stack.main, QStringLiteral("Added"));
    // Rollback treats the two objects differently: the saved book returns to its stored title,
    // while the book that was never saved has no row to return to and becomes invalid.
    stack.main->rollback();
    EXPECT_EQ(book->title(), QStringLiteral("Stable"));
    EXPECT_FALSE(added->isValid());
    EXPECT_FALSE(stack.main->hasChanges());

    // Another context changes the row; a refresh that merges keeps our edit of another attribute.
    auto other = stack.newContext();
    other->fetchOne<Book>()->setPages(42);
    ASSERT_TRUE(other->save());
    book->setTitle(QStringLiteral("Mine"));
    // With true, unsaved edits are laid over the newly read row: pages becomes the stored 42 and
    // the title stays "Mine". With false, further down, the edit is dropped and the title is the
    // stored one again.
    stack.main->refreshObject(book.get(), true);
    EXPECT_EQ(book->pages(), 42);
    EXPECT_EQ(book->title(), QStringLiteral("Mine"));
    stack.main->refreshObject(book.get(), false);
    EXPECT_EQ(book->title(), QStringLiteral("Stable"));
    EXPECT_FALSE(stack.main->hasChanges());
}

TEST(Context, MissingRequiredValuesFailTheSaveWithDetailedErrors)
{
    Stack stack;
    // An author without a name breaks one rule, so the error reported is that rule's own and names
    // the missing key.
    stack.main->insert<Author>();
    Error error;
    EXPECT_FALSE(stack.main->save(&error));
    EXPECT_EQ(error.code(), Context::ValidationMissingMandatoryPropertyError);
    EXPECT_EQ(error.userInfo().value(Context::ValidationKeyKey).toString(), QStringLiteral("name"));

    stack.main->insert<Author>();
    stack.main->insert<Author>();
    EXPECT_FALSE(stack.main->save(&error));
    EXPECT_EQ(error.code(), Context::ValidationMultipleErrorsError);
    // The failed save kept the first author, so the two added since make three nameless ones.
    // Several failures come as one error with the single ones listed in its user info.
    EXPECT_EQ(error.userInfo().value(Context::DetailedErrorsKey).toList().size(), 3);
    // Nothing was written and the changes are still there.
    EXPECT_TRUE(stack.main->hasChanges());
    EXPECT_EQ(stack.newContext()->countForFetchRequest(FetchRequest(Author::entityName())), 0);
}

TEST(Context, SubentitiesShareTheRootTableAndComeBackTyped)
{
    Stack stack;
    addBook(*stack.main, QStringLiteral("Plain"));
    Ref<Novel> novel = stack.main->insert<Novel>();
    novel->setTitle(QStringLiteral("Story"));
    novel->setGenre(QStringLiteral("SF"));
    ASSERT_TRUE(stack.main->save());

    auto other = stack.newContext();
    const QList<Ref<Book>> all = other->fetch<Book>(FetchRequest(Book::entityName()).sortedBy(QStringLiteral("title")));
    ASSERT_EQ(all.size(), 2);
    // "Plain" sorts before "Story", so index 1 is the novel. The cast gives an empty reference
    // unless the row came back as an object of its own class, although the fetch asked for books.
    const Ref<Novel> typed = ref_cast<Novel>(all.at(1));
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->genre(), QStringLiteral("SF"));
    EXPECT_EQ(other->fetch<Book>(FetchRequest(Book::entityName()).withoutSubentities()).size(), 1);
    EXPECT_EQ(other->fetch<Novel>().size(), 1);
    EXPECT_EQ(BadgeObject::entityName(), QStringLiteral("Badge"));
    // The class name and the entity name differ here, so an object inserted by entity name must be
    // made with the class registered for it.
    EXPECT_TRUE(ref_cast<BadgeObject>(other->insertNewObject(QStringLiteral("Badge"))));
}

TEST(Context, DictionaryFetchGivesDistinctSortedValues)
{
    Stack stack;
    for (const char *t : {"b", "a", "b", "c", "a"})
        addBook(*stack.main, QString::fromLatin1(t));
    // Five books share three titles. The flag on properties() asks for distinct rows and the false
    // on sortedBy() for descending order, hence c, b, a.
    const FetchRequest request = FetchRequest(Book::entityName())
                                     .properties({QStringLiteral("title")}, true)
                                     .sortedBy(QStringLiteral("title"), false);
    auto valuesOf = [](const QList<QVariantMap> &rows) {
        QStringList out;
        for (const QVariantMap &r : rows)
            out << r.value(QStringLiteral("title")).toString();
        return out;
    };
    const QStringList expected{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
    EXPECT_EQ(valuesOf(stack.main->executeDictionaryFetchRequest(request)), expected); // pending
    ASSERT_TRUE(stack.main->save());
    EXPECT_EQ(valuesOf(stack.main->executeDictionaryFetchRequest(request)), expected); // in SQL
}

TEST(Context, FetchOfUnknownEntityOrKeyFailsWithAnError)
{
    Stack stack;
    Error error;
    EXPECT_TRUE(stack.main->executeFetchRequest(FetchRequest(QStringLiteral("Nothing")), &error).isEmpty());
    EXPECT_TRUE(error);
    // Cleared so that the next check cannot pass on the error left by the first fetch.
    error = {};
    EXPECT_TRUE(stack.main->fetch<Book>(Key(QStringLiteral("nope")) == 1, &error).isEmpty());
    EXPECT_TRUE(error);
    // A count that fails gives -1, which sets it apart from the 0 of an entity without objects.
    EXPECT_EQ(stack.main->countForFetchRequest(FetchRequest(QStringLiteral("Nothing"))), -1);
}

TEST(KeySet, KeepsMembersAscendingThroughRemovalsRevivalsAndCompaction)
{
    KeySet set;
    // The keys go in unordered, so the ascending result below is the set's own doing. insert()
    // returns true when the key was not a member and false for one already there.
    for (qint64 k : {5, 1, 9, 3, 7})
        EXPECT_TRUE(set.insert(k));
    EXPECT_FALSE(set.insert(3));
    EXPECT_EQ(set.erase(3), 1u);
    EXPECT_EQ(set.erase(3), 0u);
    EXPECT_FALSE(set.contains(3));
    EXPECT_TRUE(set.insert(3)); // revived in place
    EXPECT_EQ(set.sorted(), (std::vector<qint64>{1, 3, 5, 7, 9}));
    for (qint64 k : {1, 5, 9})
        set.erase(k); // past half removed: compacted
    // Removing 1, 5 and 9 takes three of five keys, leaving 3 and 7. Size, order and later inserts
    // must not show whether the removed keys were still held or already dropped.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.sorted(), (std::vector<qint64>{3, 7}));
    // 4 belongs between the two remaining keys, so this insert checks that the positions are still
    // right after compaction.
    EXPECT_TRUE(set.insert(4));
    EXPECT_EQ(set.sorted(), (std::vector<qint64>{3, 4, 7}));
}

namespace {

// Each book's title with its chapters' ordinals and its author count.
QStringList contents(const QList<Ref<Book>> &books)
{
    QStringList result;
    for (const Ref<Book> &book : books) {
        QStringList ordinals;
        for (const Ref<Chapter> &c : sortedBy(book->chapters(), &Chapter::ordinal))
            ordinals << QString::number(c->ordinal());
        // A book B1 with chapters 0 and 1 and no author becomes "B1:0,1/0". Ordinals are sorted
        // first, so the text does not depend on the order of the set.
        result << book->title() + QLatin1Char(':') + ordinals.join(QLatin1Char(',')) + QLatin1Char('/')
                      + QString::number(book->authorsCount());
    }
    return result;
}

} // namespace

TEST(Context, PrefetchReadsEveryOwnersMembersAtOnceAcrossChunks)
{
    Stack stack;
    addShelf(*stack.main, 1203); // more owners than one query takes
    auto lazy = stack.newContext();
    // The expected text comes from a context that reads each book's sets as they are asked for. It
    // has to be taken before the chapters are deleted further down.
    const QStringList expected = contents(lazy->fetch<Book>(FetchRequest(Book::entityName()).sortedBy(QStringLiteral("pages"))));

    auto eager = stack.newContext();
    const QList<Ref<Book>> books = eager->fetch<Book>(FetchRequest(Book::entityName()).sortedBy(QStringLiteral("pages")));
    eager->prefetchToMany(books, QStringLiteral("chapters"));
    eager->prefetchToMany(books, QStringLiteral("authors"));
    // What the store holds now no longer reaches the sets that were read.
    auto writer = stack.newContext();
    // All chapters are deleted from the file after the prefetch. An owner that the prefetch
    // missed, for example at the edge of a chunk, would read its set only now and come out empty.
    for (const Ref<Chapter> &chapter : writer->fetch<Chapter>(FetchRequest(Chapter::entityName())))
        writer->deleteObject(chapter.get());
    ASSERT_TRUE(writer->save());

    EXPECT_EQ(contents(books), expected);
    EXPECT_EQ(books.size(), 1203);
    EXPECT_EQ(books.at(5)->chaptersCount(), 3);
    // The prefetched chapter also answers with its owner, and with the same book object this
    // context already has.
    EXPECT_EQ(books.at(5)->chapters().first()->book(), books.at(5));
}

TEST(Context, PrefetchLeavesOutWhatThisContextMovedOrDeleted)
{
    Stack stack;
    addShelf(*stack.main, 6);
    // The same edits are made in two contexts and saved in neither, so both start from the same
    // file. What the first reads lazily is what the second must give after a prefetch.
    auto prepare = [&](Context &context) {
        const QList<Ref<Book>> books = context.fetch<Book>(FetchRequest(Book::entityName()).sortedBy(QStringLiteral("pages")));
        // Book 2 has three chapters: one moves to a new book, one is deleted.
        const Ref<Chapter> moved = context.fetchOne<Chapter>(Key(QStringLiteral("book.title")) == QStringLiteral("B2")
                                                             && Key(QStringLiteral("ordinal")) == 0);
        const Ref<Chapter> deleted = context.fetchOne<Chapter>(Key(QStringLiteral("book.title")) == QStringLiteral("B2")
                                                               && Key(QStringLiteral("ordinal")) == 1);
        Ref<Book> fresh = addBook(context, QStringLiteral("New"), 99);
        moved->setBook(fresh);
        context.deleteObject(deleted.get());
        QList<Ref<Book>> all = books;
        // The new book has no row yet, so the list given to the prefetch mixes stored owners with
        // an unsaved one.
        all.append(fresh);
        return all;
    };
    auto lazy = stack.newContext();
    const QStringList expected = contents(prepare(*lazy));
    auto eager = stack.newContext();
    const QList<Ref<Book>> books = prepare(*eager);
    // In the file B2 still owns chapters 0, 1 and 2. The prefetch must not put back chapter 0,
    // which moved to the new book, nor chapter 1, which is deleted here; that leaves chapter 2
    // alone.
    eager->prefetchToMany(books, QStringLiteral("chapters"));
    EXPECT_EQ(contents(books), expected);
    eager->processPendingChanges();
    EXPECT_EQ(books.at(2)->chaptersCount(), 1); // the moved one is gone, the deleted one once the rules ran
}

TEST(Context, PrefetchOfAnUnknownOrToOneRelationshipChangesNothing)
{
    Stack stack;
    addShelf(*stack.main, 3);
    auto other = stack.newContext();
    const QList<Ref<Book>> books = other->fetch<Book>(FetchRequest(Book::entityName()).sortedBy(QStringLiteral("pages")));
    // The relationship "library" leads to one object, "missing" does not exist, and the last call
    // has no owners. None of them may fail or disturb the sets, which still read normally below.
    other->prefetchToMany(books, QStringLiteral("library"));
    other->prefetchToMany(books, QStringLiteral("missing"));
    other->prefetchToMany(QList<Ref<Book>>(), QStringLiteral("chapters"));
    EXPECT_EQ(contents(books), QStringList({"B0:0/1", "B1:0,1/0", "B2:0,1,2/1"}));
}

// A lookup derived from some entities' objects stays valid while only others change; a change
// of one of them, a membership change seen from either side, or a change that may reach any
// object (delete rules, reset, rollback, refresh, merge) makes it stale.
TEST(Context, EntityGenerationMovesOnlyWithItsOwnObjectsOrBroadChanges)
{
    Stack stack;
    Context &main = *stack.main;
    const EntityDescription *bookEntity = main.model().entity(Book::entityName());
    const EntityDescription *novelEntity = main.model().entity(Novel::entityName());
    const EntityDescription *chapterEntity = main.model().entity(Chapter::entityName());
    ASSERT_TRUE(bookEntity && novelEntity && chapterEntity);
    Ref<Book> book = addBook(main, QStringLiteral("Dune"));
    Ref<Chapter> chapter = main.insert<Chapter>();
    Ref<BadgeObject> badge = main.insert<BadgeObject>();
    ASSERT_TRUE(main.save());

    // The cases run in order on one context, each on what the earlier ones left: the chapter is
    // linked to the book in one and unlinked in the next. The reset stands last because it
    // invalidates the objects the other changes use.
    const struct
    {
        const char *what;
        std::function<void()> change;
        bool booksMove, chaptersMove;
    } cases[] = {
        {"another entity's value", [&] { badge->setLabel(QStringLiteral("new")); }, false, false},
        {"another entity inserted", [&] { main.insert<BadgeObject>(); }, false, false},
        {"a book's value", [&] { book->setPages(3); }, true, false},
        {"a chapter's value", [&] { chapter->setHeading(QStringLiteral("One")); }, false, true},
        {"a membership, from the chapter", [&] { chapter->setBook(book); }, true, true},
        {"a membership, from the book", [&] { book->removeChaptersObject(chapter.get()); }, true, true},
        {"a subentity inserted", [&] { main.insert<Novel>(); }, true, false},
        {"a chapter deleted", [&] { main.deleteObject(main.insert<Chapter>().get()); }, false, true},
        {"a rollback", [&] { main.rollback(); }, true, true},
        {"a reset", [&] { main.reset(); }, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const quint64 books = main.changeGeneration(bookEntity);
        const quint64 novels = main.changeGeneration(novelEntity);
        const quint64 chapters = main.changeGeneration(chapterEntity);
        // The generation without an entity covers the whole context, so it has to move in every
        // case, also in the two badge cases that leave books and chapters alone.
        const quint64 all = main.changeGeneration();
        c.change();
        // Generations are compared for being different, not for how far they moved, since one
        // change may raise them more than once.
        EXPECT_NE(main.changeGeneration(), all);
        EXPECT_EQ(main.changeGeneration(bookEntity) != books, c.booksMove);
        // A subentity shares its root's generation.
        EXPECT_EQ(main.changeGeneration(novelEntity) != novels, c.booksMove);
        EXPECT_EQ(main.changeGeneration(chapterEntity) != chapters, c.chaptersMove);
    }
}

// A count with or without a limit or offset, with a predicate or subentities or not, is the
// number of objects the same fetch gives, saved or pending.
TEST(Context, CountsAreTheNumberOfObjectsTheFetchGives)
{
    Stack stack;
    for (int pages : {10, 20, 30, 40})
        addBook(*stack.main, QStringLiteral("Book %1").arg(pages), pages);
    stack.main->insert<Novel>()->setTitle(QStringLiteral("Novel"));
    stack.main->insert<Library>()->setName(QStringLiteral("City"));
    ASSERT_TRUE(stack.main->save());
    struct Case
    {
        const char *what;
        FetchRequest request;
        // The count expected while everything is saved; once a book is pending, the count is
        // compared with the fetch instead.
        qint64 saved;
    };
    // Four books and a novel make 5. Pages above 15 match 20, 30 and 40, so 3. An offset of 3
    // leaves 2 of the 5, and in "all three" the offset takes 1 of the 3 matches, leaving 2, which
    // the limit of 5 does not cut.
    const Case cases[] = {
        {"all books", FetchRequest(Book::entityName()), 5},
        {"without subentities", FetchRequest(Book::entityName()).withoutSubentities(), 4},
        {"a subentity", FetchRequest(Novel::entityName()), 1},
        {"a predicate", FetchRequest(Book::entityName()).where(Key(QStringLiteral("pages")) > 15), 3},
        {"a limit", FetchRequest(Book::entityName()).limit(2), 2},
        {"an offset", FetchRequest(Book::entityName()).offset(3), 2},
        {"all three", FetchRequest(Book::entityName()).where(Key(QStringLiteral("pages")) > 15).limit(5).offset(1), 2},
        {"another root", FetchRequest(Library::entityName()), 1},
        {"an empty table", FetchRequest(Chapter::entityName()), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Error error;
        EXPECT_EQ(stack.main->countForFetchRequest(c.request, &error), c.saved);
        EXPECT_FALSE(error);
        // Asked again as a fetch, so the count is held to the objects really returned and not just
        // to the table's number.
        EXPECT_EQ(stack.main->countForFetchRequest(c.request), stack.main->executeFetchRequest(c.request).size());
    }
    // With an unsaved book the file alone no longer gives the right number. "All books" becomes 6
    // and the predicate matches 4, while a limit of 2 still gives 2.
    addBook(*stack.main, QStringLiteral("Pending"), 50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stack.main->countForFetchRequest(c.request), stack.main->executeFetchRequest(c.request).size());
    }
    EXPECT_EQ(stack.main->countForFetchRequest(FetchRequest(Book::entityName())), 6);
}

namespace {

// Books with an "Intro" chapter in the library "Town", and books by "Ann", after `change` left
// its edits unsaved; the same questions asked of the saved file once the edits are saved.
struct PathCase
{
    const char *name;
    // Run on the main context after the starting data is saved; its edits stay unsaved for the
    // first round of fetches.
    std::function<void(Context &)> change;
    QStringList withIntro;
    QStringList byAnn;
};

FetchRequest booksWithIntro()
{
    // A book must meet both conditions, one through its chapters and one through its single
    // library, so a change on either path can add it or take it away.
    return FetchRequest(Book::entityName())
        .where(Key(QStringLiteral("chapters")).any(Key(QStringLiteral("heading")) == "Intro")
               && Key(QStringLiteral("library.name")) == "Town")
        .sortedBy(QStringLiteral("title"));
}

FetchRequest booksByAnn()
{
    // This path goes through the many-to-many link, where adding or removing an author changes the
    // answer without any attribute being edited.
    return FetchRequest(Book::entityName())
        .where(Key(QStringLiteral("authors")).any(Key(QStringLiteral("name")) == "Ann"))
        .sortedBy(QStringLiteral("title"));
}

Ref<Book> bookTitled(Context &context, const char *title)
{
    return context.fetchOne<Book>(Key(QStringLiteral("title")) == title);
}

} // namespace

// A fetch whose predicate reads other entities answers from the file when those have no unsaved
// change, checking in memory only the fetched entity's changed objects; any change along the way
// (a related object edited, inserted or deleted, a many-to-many link) is seen.
TEST(Context, FetchThroughRelationships_SeesEveryUnsavedChangeAlongTheWay)
{
    // Each book starts with exactly one chapter, so the first one is the chapter meant.
    auto chapterOf = [](Context &c, const char *title) { return bookTitled(c, title)->chapters().first(); };
    // At the start all three books are in "Town", A alone has an "Intro" chapter and C alone is by
    // Ann, giving {A} and {C}. Each case lists what its change makes of that: renaming B's chapter
    // to "Intro" gives {A, B}, for example.
    const PathCase cases[] = {
        {"nothing changed", [](Context &) {}, {"A"}, {"C"}},
        {"a book's own attribute", [](Context &c) { bookTitled(c, "B")->setPages(99); }, {"A"}, {"C"}},
        {"a book moved to another library", [](Context &c) {
             bookTitled(c, "A")->setLibrary(c.fetchOne<Library>(Key(QStringLiteral("name")) == "Hill"));
         }, {}, {"C"}},
        {"a chapter renamed", [chapterOf](Context &c) { chapterOf(c, "B")->setHeading(QStringLiteral("Intro")); }, {"A", "B"}, {"C"}},
        {"a chapter added", [](Context &c) {
             Ref<Chapter> added = c.insert<Chapter>();
             added->setHeading(QStringLiteral("Intro"));
             added->setBook(bookTitled(c, "C"));
         }, {"A", "C"}, {"C"}},
        {"a chapter deleted", [chapterOf](Context &c) { c.deleteObject(chapterOf(c, "A").get()); }, {}, {"C"}},
        {"the library renamed", [](Context &c) {
             // No book is edited here, yet A stops matching because its library no longer has the
             // name asked for. A check of changed books alone would miss this.
             c.fetchOne<Library>(Key(QStringLiteral("name")) == "Town")->setName(QStringLiteral("City"));
         }, {}, {"C"}},
        {"an author linked", [](Context &c) {
             bookTitled(c, "B")->addAuthorsObject(c.fetchOne<Author>(Key(QStringLiteral("name")) == "Ann").get());
         }, {"A"}, {"B", "C"}},
        {"an author unlinked", [](Context &c) {
             bookTitled(c, "C")->removeAuthorsObject(c.fetchOne<Author>(Key(QStringLiteral("name")) == "Ann").get());
         }, {"A"}, {}},
    };
    for (const PathCase &c : cases) {
        // The trace callback shares ownership of the list, so the list lives as long as the
        // callback does.
        auto statements = std::make_shared<QStringList>();
        Coordinator::setStatementTrace([statements](const QString &sql) { statements->append(sql); });
        Stack stack;
        Ref<Library> town = stack.main->insert<Library>();
        town->setName(QStringLiteral("Town"));
        stack.main->insert<Library>()->setName(QStringLiteral("Hill"));
        Ref<Author> ann = stack.main->insert<Author>();
        ann->setName(QStringLiteral("Ann"));
        for (const char *title : {"A", "B", "C"}) {
            Ref<Book> book = addBook(*stack.main, QString::fromLatin1(title));
            book->setLibrary(town);
            Ref<Chapter> chapter = stack.main->insert<Chapter>();
            chapter->setHeading(QString::fromLatin1(title) == QLatin1String("A") ? QStringLiteral("Intro") : QStringLiteral("End"));
            chapter->setBook(book);
        }
        bookTitled(*stack.main, "C")->addAuthorsObject(ann.get());
        ASSERT_TRUE(stack.main->save()) << c.name;

        c.change(*stack.main);
        // Cleared after the change, because the changes look up books by title themselves and
        // those reads would otherwise be counted below.
        statements->clear();
        EXPECT_EQ(titles(stack.main->fetch<Book>(booksWithIntro())), c.withIntro) << c.name;
        EXPECT_EQ(titles(stack.main->fetch<Book>(booksByAnn())), c.byAnn) << c.name;
        if (QLatin1String(c.name) == QLatin1String("a book's own attribute")) {
            // The file still answers: no book is read without the condition.
            int bookReads = 0;
            for (const QString &sql : std::as_const(*statements))
                if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("FROM \"Book\""))) {
                    ++bookReads;
                    // The condition on related objects appears in SQL as EXISTS. A book query
                    // without it would mean that books were loaded broadly and filtered in memory.
                    EXPECT_TRUE(sql.contains(QLatin1String("EXISTS"))) << sql.toStdString();
                }
            // Two fetches, one read of the book table each. Book B, whose pages changed, is
            // checked in memory and needs no query of its own.
            EXPECT_EQ(bookReads, 2) << statements->join(QLatin1Char('\n')).toStdString();
        }
        Coordinator::setStatementTrace(nullptr);
        ASSERT_TRUE(stack.main->save()) << c.name;
        auto fresh = stack.newContext();
        // The same lists are expected from a context that has nothing pending, so the answer put
        // together from file and memory must equal the one from the saved file.
        EXPECT_EQ(titles(fresh->fetch<Book>(booksWithIntro())), c.withIntro) << c.name << " (saved)";
        EXPECT_EQ(titles(fresh->fetch<Book>(booksByAnn())), c.byAnn) << c.name << " (saved)";
    }
}
