// A scratch child that replaces an owner's members wholesale (deleteMembers) and saves into its
// parent, as the import of a server list does.

#include "StoreTestSupport.h"

#include <sqlite3.h>

using namespace storetest;
using platform::Error;

namespace {

// A saved library of three books with two chapters each, the first and the last by one author,
// and a second library.
struct Shelves : Stack
{
    Shelves()
    {
        library = main->insert<Library>();
        library->setName(QStringLiteral("City"));
        other = main->insert<Library>();
        other->setName(QStringLiteral("Town"));
        author = main->insert<Author>();
        author->setName(QStringLiteral("Ann"));
        for (int i = 0; i < 3; ++i) {
            Ref<Book> book = main->insert<Book>();
            book->setTitle(QStringLiteral("Old %1").arg(i));
            book->setLibrary(library);
            if (i != 1)
                book->addAuthorsObject(author.get());
            for (int c = 1; c <= 2; ++c) {
                Ref<Chapter> chapter = main->insert<Chapter>();
                chapter->setOrdinal(c);
                chapter->setBook(book);
            }
            books.push_back(book);
        }
        platform::Error error;
        EXPECT_TRUE(main->save(&error)) << error.localizedDescription().toStdString();
    }
    qint64 count(const QString &table) const
    {
        return RawConnection(path).number(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    }
    // Runs a statement over a connection of its own, as another process would.
    int exec(const QString &sql) const { return RawConnection(path).exec(sql); }
    Ref<Library> library, other;
    Ref<Author> author;
    std::vector<Ref<Book>> books;
};

TEST(ChildMemberDeletion, DeletedMembers_GoInTheParentWithTheirRules_HeldObjectsEndInvalid)
{
    Shelves shelves;
    // What a screen holds of the old list, from the parent.
    const Ref<Book> heldBook = shelves.books[0];
    const Ref<Chapter> heldChapter = heldBook->chapters().first();
    ASSERT_EQ(shelves.author->booksCount(), 2);

    auto child = Context::createChild(Context::ConcurrencyType::MainQueue, shelves.main);
    const Ref<Library> library = ref_cast<Library>(child->objectWithID(shelves.library->objectID()));
    const Ref<Library> other = ref_cast<Library>(child->objectWithID(shelves.other->objectID()));
    ASSERT_TRUE(library && other);
    // The child holds one book and moves it away first: it stays where the child put it.
    const Ref<Book> moved = ref_cast<Book>(child->objectWithID(shelves.books[2]->objectID()));
    moved->setLibrary(other);
    ASSERT_TRUE(child->deleteMembers(library.get(), QStringLiteral("books")));
    EXPECT_EQ(library->booksCount(), 0);
    Ref<Book> added = child->insert<Book>();
    added->setTitle(QStringLiteral("New"));
    added->setLibrary(library);
    Ref<Chapter> addedChapter = child->insert<Chapter>();
    addedChapter->setBook(added);
    EXPECT_EQ(sortedTitles(library->books()), QStringList{QStringLiteral("New")});

    Error error;
    ASSERT_TRUE(child->save(&error)) << error.localizedDescription().toStdString();
    // Nothing is read into the child that it did not ask for.
    EXPECT_EQ(shelves.library->booksCount(), 1);
    EXPECT_EQ(sortedTitles(shelves.library->books()), QStringList{QStringLiteral("New")});
    EXPECT_EQ(sortedTitles(shelves.other->books()), QStringList{QStringLiteral("Old 2")});
    EXPECT_TRUE(heldBook->isDeleted());
    EXPECT_TRUE(heldChapter->isDeleted());
    EXPECT_TRUE(shelves.books[2]->isValid());
    EXPECT_FALSE(shelves.books[2]->isDeleted());

    ASSERT_TRUE(shelves.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(heldBook->isValid());
    EXPECT_FALSE(heldChapter->isValid());
    EXPECT_EQ(heldBook->title(), QString());
    EXPECT_EQ(shelves.count(QStringLiteral("Book")), 2);
    EXPECT_EQ(shelves.count(QStringLiteral("Chapter")), 3); // the moved book's two and the new one
    EXPECT_EQ(shelves.author->booksCount(), 1);
    const QString joinTable = testModel()->entity(Book::entityName())->relationship(QStringLiteral("authors"))->joinTable;
    EXPECT_EQ(shelves.count(joinTable), 1);

    auto fresh = shelves.newContext();
    const Ref<Library> city = fresh->fetchOne<Library>(Key(QStringLiteral("name")) == QStringLiteral("City"));
    ASSERT_TRUE(city);
    EXPECT_EQ(sortedTitles(city->books()), QStringList{QStringLiteral("New")});
    EXPECT_EQ(city->books().first()->chaptersCount(), 1);
}

TEST(ChildMemberDeletion, MembersTheChildHolds_AreDeletedThereAndTheRestByTheParent)
{
    Shelves shelves;
    auto child = Context::createChild(Context::ConcurrencyType::MainQueue, shelves.main);
    const Ref<Library> library = ref_cast<Library>(child->objectWithID(shelves.library->objectID()));
    const Ref<Book> held = ref_cast<Book>(child->objectWithID(shelves.books[1]->objectID()));
    ASSERT_TRUE(library && held);
    ASSERT_TRUE(child->deleteMembers(library.get(), QStringLiteral("books")));
    EXPECT_TRUE(held->isDeleted());
    EXPECT_TRUE(child->hasChanges());
    // A child whose only change is a wholesale deletion has something to save.
    Error error;
    ASSERT_TRUE(child->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(held->isValid());
    EXPECT_EQ(shelves.library->booksCount(), 0);
    ASSERT_TRUE(shelves.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(shelves.count(QStringLiteral("Book")), 0);
    EXPECT_EQ(shelves.count(QStringLiteral("Chapter")), 0);
    EXPECT_EQ(shelves.count(QStringLiteral("Library")), 2);
}

TEST(ChildMemberDeletion, AChildOfAChild_PassesTheDeletionOnToTheStoresContext)
{
    Shelves shelves;
    auto middle = Context::createChild(Context::ConcurrencyType::MainQueue, shelves.main);
    // The middle context holds one of the old books; the inner one holds none.
    const Ref<Book> heldInMiddle = ref_cast<Book>(middle->objectWithID(shelves.books[0]->objectID()));
    ASSERT_TRUE(heldInMiddle);
    auto inner = Context::createChild(Context::ConcurrencyType::MainQueue, middle);
    const Ref<Library> library = ref_cast<Library>(inner->objectWithID(shelves.library->objectID()));
    ASSERT_TRUE(library);
    ASSERT_TRUE(inner->deleteMembers(library.get(), QStringLiteral("books")));
    Ref<Book> added = inner->insert<Book>();
    added->setTitle(QStringLiteral("New"));
    added->setLibrary(library);
    Error error;
    ASSERT_TRUE(inner->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_TRUE(heldInMiddle->isDeleted());
    EXPECT_FALSE(shelves.main->hasChanges());

    ASSERT_TRUE(middle->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(sortedTitles(shelves.library->books()), QStringList{QStringLiteral("New")});
    ASSERT_TRUE(shelves.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(shelves.count(QStringLiteral("Book")), 1);
    EXPECT_EQ(shelves.count(QStringLiteral("Chapter")), 0);
}

TEST(ChildMemberDeletion, APushThatCannotBeDone_ChangesNothingAndTheChildStaysUsable)
{
    Shelves shelves;
    auto child = Context::createChild(Context::ConcurrencyType::MainQueue, shelves.main);
    const Ref<Library> library = ref_cast<Library>(child->objectWithID(shelves.library->objectID()));
    const Ref<Library> other = ref_cast<Library>(child->objectWithID(shelves.other->objectID()));
    ASSERT_TRUE(library && other);
    ASSERT_TRUE(child->deleteMembers(library.get(), QStringLiteral("books")));
    Ref<Book> added = child->insert<Book>();
    added->setTitle(QStringLiteral("New"));
    added->setLibrary(other);
    // The library the new book goes to is gone from the parent meanwhile.
    shelves.main->deleteObject(shelves.other.get());
    ASSERT_TRUE(shelves.main->save());

    Error error;
    EXPECT_FALSE(child->save(&error));
    EXPECT_EQ(error.code(), ObjectNotFoundError) << error.localizedDescription().toStdString();
    EXPECT_FALSE(shelves.main->hasChanges());
    EXPECT_EQ(shelves.library->booksCount(), 3);
    EXPECT_FALSE(shelves.books[0]->isDeleted());
    EXPECT_TRUE(child->hasChanges());
    EXPECT_EQ(added->managedObjectContext(), child.get());

    // Its changes thrown away, the child does the work again and saves it.
    child->rollback();
    EXPECT_FALSE(added->isValid());
    ASSERT_TRUE(child->deleteMembers(library.get(), QStringLiteral("books")));
    Ref<Book> again = child->insert<Book>();
    again->setTitle(QStringLiteral("New"));
    again->setLibrary(library);
    ASSERT_TRUE(child->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(sortedTitles(shelves.library->books()), QStringList{QStringLiteral("New")});
    ASSERT_TRUE(shelves.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(shelves.count(QStringLiteral("Book")), 1);
    EXPECT_EQ(shelves.count(QStringLiteral("Chapter")), 0);
}

// Members that cannot be read are not taken for none: neither when the child deletes them nor
// when its save has the parent delete them.
TEST(ChildMemberDeletion, MembersThatCannotBeRead_FailTheDeletionOrThePushAndNothingChanges)
{
    Shelves shelves;
    auto child = Context::createChild(Context::ConcurrencyType::MainQueue, shelves.main);
    const Ref<Library> library = ref_cast<Library>(child->objectWithID(shelves.library->objectID()));
    ASSERT_TRUE(library);
    shelves.main->refreshObject(shelves.library.get(), true); // its books are read again at their next use
    ASSERT_EQ(shelves.exec(QStringLiteral("ALTER TABLE Book RENAME TO Away")), SQLITE_OK);
    Error error;
    EXPECT_FALSE(child->deleteMembers(library.get(), QStringLiteral("books"), &error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(child->hasChanges());
    ASSERT_EQ(shelves.exec(QStringLiteral("ALTER TABLE Away RENAME TO Book")), SQLITE_OK);

    ASSERT_TRUE(child->deleteMembers(library.get(), QStringLiteral("books"), &error)) << error.localizedDescription().toStdString();
    Ref<Book> added = child->insert<Book>();
    added->setTitle(QStringLiteral("New"));
    added->setLibrary(library);
    shelves.main->refreshObject(shelves.library.get(), true);
    ASSERT_EQ(shelves.exec(QStringLiteral("ALTER TABLE Book RENAME TO Away")), SQLITE_OK);
    error = Error();
    EXPECT_FALSE(child->save(&error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(shelves.main->hasChanges());
    EXPECT_FALSE(shelves.books[0]->isDeleted());
    EXPECT_EQ(added->managedObjectContext(), child.get());
    ASSERT_EQ(shelves.exec(QStringLiteral("ALTER TABLE Away RENAME TO Book")), SQLITE_OK);

    ASSERT_TRUE(child->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(sortedTitles(shelves.library->books()), QStringList{QStringLiteral("New")});
    ASSERT_TRUE(shelves.main->save(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(shelves.count(QStringLiteral("Book")), 1);
}

} // namespace
