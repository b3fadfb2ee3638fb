// Object fetches that name properties: the named attributes are read at once, the rest of the row
// at the first use of any other member, and the objects answer exactly what a whole fetch
// answers, also once changed, saved, merged or refreshed.

#include "StoreTestSupport.h"

#include <QColor>

#include <sqlite3.h>

using namespace storetest;
using platform::Error;

namespace {

// Has a millisecond part, so the compared dates are not whole seconds. With addDays(i) the two
// books get 9 and 10 March 2024.
const QDateTime kPublished = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7, 250), Qt::LocalTime);

// Two books and a novel, saved; the context is reset, so nothing of them is registered.
void seedShelf(Context &context)
{
    Ref<Library> library = context.insert<Library>();
    library->setName(QStringLiteral("Central"));
    // The index shifts most values, so a value read from the wrong row shows up: book 0 has 100
    // pages and edition 2, book 1 has 101 pages and edition 3.
    for (int i = 0; i < 2; ++i) {
        Ref<Book> book = context.insert<Book>();
        book->setTitle(QStringLiteral("Book %1").arg(i));
        book->setPages(100 + i);
        book->setEdition(2 + i);
        book->setIsbn(9780000000000LL + i);
        book->setPrice(12.5 + i);
        book->setRating(4.25f);
        book->setAvailable(i == 0);
        book->setPublished(kPublished.addDays(i));
        book->setBlob(QByteArray("\x01\x02", 2));
        book->setTint(QColor(10, 20, 30));
        book->setExtras({1, QStringLiteral("two")});
        book->setLibrary(library);
    }
    Ref<Novel> novel = context.insert<Novel>();
    novel->setTitle(QStringLiteral("Novel"));
    novel->setGenre(QStringLiteral("Mystery"));
    novel->setPages(300);
    // A failed ASSERT in a helper returns from the helper, not from the test that called it.
    ASSERT_TRUE(context.save());
    context.reset();
}

// Sorting by title fixes the order the tests index by: Book 0, Book 1, Novel. An empty list leaves
// the request without named properties, which makes it a whole fetch.
FetchRequest byTitle(const QStringList &properties = {})
{
    FetchRequest request(Book::entityName());
    request.sortedBy(QStringLiteral("title"));
    if (!properties.isEmpty())
        request.properties(properties);
    return request;
}

// Every attribute and the library of each book, as key-value reads see them.
QList<QVariantMap> everything(const QList<Ref<Book>> &books)
{
    QList<QVariantMap> all;
    for (const Ref<Book> &book : books) {
        QVariantMap values;
        // The list comes from the object's own entity, so a novel fetched as a Book adds its genre
        // to the map as well.
        for (const AttributeDescription &a : book->entity()->attributes())
            values.insert(a.name, book->valueForKey(a.name));
        // A book without a library gets an empty name, so the key is present in each map and two
        // maps can be compared directly.
        values.insert(QStringLiteral("library"), book->library() ? book->library()->name() : QString());
        all.append(values);
    }
    return all;
}

// Reads the same rows through two contexts, one fetching whole objects and one naming properties,
// and compares the resulting maps for each list of names.
TEST(PartialFetch, AnswersEveryAttributeAsAWholeFetchDoes)
{
    Stack stack;
    seedShelf(*stack.main);
    struct Case
    {
        QString entity;
        QStringList properties;
    };
    const Case cases[] = {
        {Book::entityName(), {QStringLiteral("title")}},
        {Book::entityName(), {QStringLiteral("published"), QStringLiteral("price")}},
        {Book::entityName(), {QStringLiteral("tint"), QStringLiteral("extras"), QStringLiteral("blob")}},
        // A subentity's own attribute, and one it inherits.
        {Novel::entityName(), {QStringLiteral("genre"), QStringLiteral("pages")}},
    };
    // A context of its own keeps the wholly fetched objects apart from those of the partial fetch
    // under test.
    const auto whole = stack.newContext();
    for (const Case &c : cases) {
        SCOPED_TRACE((c.entity + QLatin1Char(' ') + c.properties.join(QLatin1Char(','))).toStdString());
        FetchRequest request = byTitle();
        request.entityName = c.entity;
        Error error;
        whole->reset();
        const QList<QVariantMap> expected = everything(whole->fetch<Book>(request, &error));
        ASSERT_FALSE(error);
        // A fetch of Book also returns the novel, hence 3; a fetch of Novel returns that one
        // object.
        ASSERT_EQ(expected.size(), c.entity == Book::entityName() ? 3 : 1);
        // The previous case left objects in this context whose rows have been read by now. The
        // reset lets this case start from unread ones.
        stack.main->reset();
        request.properties(c.properties);
        const QList<Ref<Book>> books = stack.main->fetch<Book>(request, &error);
        ASSERT_FALSE(error);
        EXPECT_EQ(everything(books), expected);
    }
}

// Tells the two kinds of read apart by changing the row through a second connection: an old value
// proves that the fetch brought it, a new one that the row was read later.
TEST(PartialFetch, NamedAttributesAreReadAtOnce_AnyOtherUseReadsTheWholeRow)
{
    Stack stack;
    seedShelf(*stack.main);
    Error error;
    const QList<Ref<Book>> books = stack.main->fetch<Book>(byTitle({QStringLiteral("title"), QStringLiteral("pages")}), &error);
    ASSERT_FALSE(error);
    ASSERT_EQ(books.size(), 3);
    const Ref<Book> &book = books.first();
    EXPECT_TRUE(book->isFault());
    // The row changes under the context: what was read stays, the rest is read when first used.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(stack.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const EntityDescription *entity = book->entity();
    // Table and column names come from the model, the table from the root entity because
    // subentities are stored in its table. There is no WHERE, so all three rows change.
    const QByteArray update = QStringLiteral("UPDATE \"%1\" SET \"%2\" = 'Changed', \"%3\" = 99.5")
                                  .arg(entity->root()->tableName(), entity->attribute(QStringLiteral("title"))->columnName,
                                       entity->attribute(QStringLiteral("price"))->columnName)
                                  .toUtf8();
    // The result is kept and checked after the close, so a failing assertion does not leave the
    // connection open.
    const int rc = sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    ASSERT_EQ(rc, SQLITE_OK);
    EXPECT_EQ(book->title(), QStringLiteral("Book 0"));
    EXPECT_EQ(book->pages(), 100);
    EXPECT_TRUE(book->isFault()) << "reading named attributes reads nothing";
    // The price was not named in the fetch, so this use reads the row and finds 99.5 instead of
    // the seeded 12.5.
    EXPECT_DOUBLE_EQ(book->price(), 99.5);
    EXPECT_FALSE(book->isFault());
    EXPECT_EQ(book->title(), QStringLiteral("Changed")) << "the whole row is read, the named attributes too";
    // The to-one relationship is another member: it too reads the row.
    EXPECT_TRUE(books.at(1)->isFault());
    ASSERT_TRUE(books.at(1)->library());
    EXPECT_FALSE(books.at(1)->isFault());
}

// Saving a partly read object must not overwrite the columns it has not read. One book changes a
// member that was not named, the other the one that was.
TEST(PartialFetch, AChangedAndSavedObject_KeepsItsOtherStoredValues)
{
    Stack stack;
    seedShelf(*stack.main);
    const auto whole = stack.newContext();
    Error error;
    QList<QVariantMap> expected = everything(whole->fetch<Book>(byTitle(), &error));
    const QList<Ref<Book>> books = stack.main->fetch<Book>(byTitle({QStringLiteral("title")}), &error);
    ASSERT_EQ(books.size(), 3);
    books.at(0)->setPages(7);
    books.at(1)->setTitle(QStringLiteral("Book 1, revised"));
    ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
    // The maps follow the title order, so 0 is Book 0. The revised title still sorts between Book
    // 0 and Novel, so the indexes hold after the save too.
    expected[0][QStringLiteral("pages")] = 7;
    expected[1][QStringLiteral("title")] = QStringLiteral("Book 1, revised");
    // Without the reset the context would still hold its objects from before the save.
    whole->reset();
    EXPECT_EQ(everything(whole->fetch<Book>(byTitle(), &error)), expected);
}

TEST(PartialFetch, WhatItReadIsReplacedByAMergeAndByARefresh)
{
    Stack stack;
    seedShelf(*stack.main);
    Error error;
    const QList<Ref<Book>> books = stack.main->fetch<Book>(byTitle({QStringLiteral("title")}), &error);
    ASSERT_EQ(books.size(), 3);

    auto background = stack.newContext(Context::ConcurrencyType::PrivateQueue);
    // Set up before the save, so that the change set is there to merge once performAndWait
    // returns.
    SavedChanges saved(background.get());
    background->performAndWait([&] {
        const QList<Ref<Book>> theirs = background->fetch<Book>(byTitle());
        theirs.at(0)->setTitle(QStringLiteral("Merged"));
        theirs.at(1)->setTitle(QStringLiteral("Refreshed"));
        ASSERT_TRUE(background->save());
    });
    ASSERT_TRUE(saved.changes);
    stack.main->mergeChangesFromContextDidSave(*saved.changes);
    // The partial fetch had brought "Book 0"; after the merge that value must no longer answer.
    EXPECT_EQ(books.at(0)->title(), QStringLiteral("Merged"));
    // Not in the merge (another context's change set): a refresh reads it again.
    stack.main->refreshObject(books.at(1).get(), false);
    EXPECT_EQ(books.at(1)->title(), QStringLiteral("Refreshed"));
    EXPECT_EQ(books.at(2)->title(), QStringLiteral("Novel"));
}

// The filter uses pages, which is not among the named properties, and must still apply. Over 100
// are Added (150), Book 1 (101) and Novel (300); Book 0 has exactly 100 and drops out.
TEST(PartialFetch, WithUnsavedChanges_AndInAChildContext_AnswersTheSame)
{
    Stack stack;
    seedShelf(*stack.main);
    Error error;
    Ref<Book> added = stack.main->insert<Book>();
    added->setTitle(QStringLiteral("Added"));
    added->setPages(150);
    FetchRequest thick = byTitle({QStringLiteral("title")});
    thick.where(Key("pages") > 100);
    QStringList titles;
    for (const Ref<Book> &b : stack.main->fetch<Book>(thick, &error))
        titles << b->title();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Added"), QStringLiteral("Book 1"), QStringLiteral("Novel")}));

    // The inserted book is unsaved, so the child can get it from its parent but not from the file.
    const auto child = Context::createChild(Context::ConcurrencyType::MainQueue, stack.main);
    titles.clear();
    QList<int> pages;
    for (const Ref<Book> &b : child->fetch<Book>(thick, &error)) {
        titles << b->title();
        pages << b->pages();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Added"), QStringLiteral("Book 1"), QStringLiteral("Novel")}));
    // Pages were not named in the fetch, so they are read here at first use; they come in title
    // order, not by size.
    EXPECT_EQ(pages, (QList<int>{150, 101, 300}));
}

TEST(PartialFetch, APropertyTheEntityDoesNotHave_FailsTheFetch)
{
    Stack stack;
    seedShelf(*stack.main);
    // Unknown, a relationship, and an attribute of a subentity only.
    for (const char *name : {"nope", "library", "genre"}) {
        SCOPED_TRACE(name);
        Error error;
        // The valid title stands beside the wrong name to show that one bad name fails the whole
        // fetch instead of being skipped.
        const QList<Ref<Book>> books = stack.main->fetch<Book>(byTitle({QStringLiteral("title"), QString::fromLatin1(name)}), &error);
        EXPECT_TRUE(error);
        EXPECT_TRUE(books.isEmpty());
    }
}

} // namespace
