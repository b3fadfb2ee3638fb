/*
 * Reads the one-to-many members of many owners in bulk and compares the result with a walk over
 * the same owners' objects. One context saves the libraries and books. A second one reads them
 * with readMemberTexts or readMemberValues, and both sides turn each member into a line of text,
 * so comparing two sorted lists covers owner position, key and values at once. Other tests check
 * which owners are passed over, which requests are refused before a member is visited, and when
 * storeShowsMembers says that unsaved changes could make the store differ from the objects. Setup
 * has to be saved before another context can read it.
 */
#include "StoreTestSupport.h"

#include "platform/store/BulkWriter.h"

using namespace storetest;
using platform::Error;

// Reads of many owners' one-to-many members at once (their texts, their values and to-one
// keys), against what walking the objects shows, and when the store may answer for them.

namespace {

// What a walk over each owner's members sees: "position <title>", or "position null".
QStringList walkedTitles(const QList<Ref<Library>> &owners)
{
    // Lines carry the owner's position in the list as given, counting null and repeated entries.
    // Owners {null, L} therefore give lines that start with 1, which is how the bulk read numbers
    // them too.
    QStringList result;
    QSet<const Library *> seen;
    for (qsizetype i = 0; i < owners.size(); ++i) {
        if (!owners[i] || seen.contains(owners[i].get()))
            continue;
        // An owner is recognised by its address, which works because a repeated owner in these
        // lists is the same object.
        seen.insert(owners[i].get());
        for (const Ref<Book> &book : owners[i]->books())
            result << (book->title().isNull() ? QStringLiteral("%1 null").arg(i) : QStringLiteral("%1 <%2>").arg(i).arg(book->title()));
    }
    // Neither side promises an order of members, so both lists are sorted. Duplicates stay in, so
    // a member visited twice still shows up as a difference.
    result.sort();
    return result;
}

// Gives what readMemberTexts hands over, in the same line format as walkedTitles. A failed read is
// reported here, so callers can compare the result directly.
QStringList readTitles(Context &context, const QList<Ref<Library>> &owners, bool *ok = nullptr)
{
    QStringList result;
    Error error;
    // A list of libraries is not a list of ManagedObject references, so the owners are copied into
    // one of the type the read takes.
    const bool read = context.readMemberTexts(
        QList<Ref<ManagedObject>>(owners.cbegin(), owners.cend()), QStringLiteral("books"), QStringLiteral("title"),
        [&](qsizetype owner, const char *text, int size) {
            // A null pointer stands for a title that is not set, while an empty title comes with a
            // pointer and size 0. The first becomes "1 null" and the second "1 <>". The bytes are
            // decoded as UTF-8 using the size given.
            result << (text ? QStringLiteral("%1 <%2>").arg(owner).arg(QString::fromUtf8(text, size)) : QStringLiteral("%1 null").arg(owner));
        },
        &error);
    EXPECT_TRUE(read) << error.localizedDescription().toStdString();
    if (ok)
        *ok = read;
    result.sort();
    return result;
}

// Four libraries, L0 to L3, and 14,000 books among them, saved: members of the first three
// written close together for more than one slice of keys, then a long stretch of library 3's
// (never asked about), then members scattered among others; some books belong to none. Titles
// from `texts` in turn; some books are novels, some have pages and a date. Answers how many
// books the first three libraries hold.
int shelveManyBooks(Context &writer, const QStringList &texts)
{
    // Indexes 0 to 2 are the libraries that askedLibraries looks up by name; index 3 takes the
    // books that no read may return.
    QList<Ref<Library>> libraries;
    for (int l = 0; l < 4; ++l) {
        Ref<Library> library = writer.insert<Library>();
        library->setName(QStringLiteral("L%1").arg(l));
        libraries.append(library);
    }
    // Numbers the books across all three calls of addBooks, while i starts again at 0 in each. The
    // choice of title, pages, date and library depends on n, the spacing of members on i.
    int n = 0;
    int members = 0;
    const auto addBooks = [&](int count, int every, bool novels) {
        for (int i = 0; i < count; ++i, ++n) {
            // Every seventh book is a Novel where novels are wanted, so a read of books must also
            // return members of the subentity.
            Ref<Book> book = novels && n % 7 == 0 ? Ref<Book>(writer.insert<Novel>()) : writer.insert<Book>();
            const QString &title = texts[n % texts.size()];
            // A null text leaves the title unset, which is a different case from setting it to an
            // empty string.
            if (!title.isNull())
                book->setTitle(title);
            // The same remainder picks the library of a member below, so the members of L0 all
            // lack pages, while those of L1 and L2 all have them.
            if (n % 3 != 0)
                book->setPages(n);
            // The dates differ only by n milliseconds, so a value read from the wrong book is
            // noticed only if milliseconds are compared.
            if (n % 4 == 0)
                book->setPublished(QDateTime::fromMSecsSinceEpoch(1700000000000 + n, Qt::UTC));
            // Skips before the member is counted, so a book without a library never enters the
            // total returned.
            if (n % 13 == 0)
                continue;
            const bool member = i % every == 0;
            members += member ? 1 : 0;
            book->setLibrary(libraries[member ? n % 3 : 3]);
        }
    };
    // Each of the 6000 is a member unless n divides by 13. That drops 462 books, 0 included, and
    // leaves 5538.
    addBooks(6000, 1, true);
    // i % 1000000 is 0 for i = 0 alone, so book 6000 still goes to L0 and the others go to L3 or
    // to no library.
    addBooks(5000, 1000000, false);
    // Every 37th of the 3000 is a candidate, 82 in all. Seven of them have an n that divides by
    // 13, such as 11037 = 13 * 849, which leaves 75 members and a total of 5538 + 1 + 75 = 5614.
    addBooks(3000, 37, true);
    // The readers are other contexts, which see these books only once they are in the store.
    EXPECT_TRUE(writer.save());
    return members;
}

// Libraries 2, 0 and 1 as another context reads them, library 0 given again at the end: an
// owner given twice counts at its first place.
QList<Ref<Library>> askedLibraries(Context &reader)
{
    QList<Ref<Library>> asked;
    for (int l : {2, 0, 1})
        asked.append(reader.fetchOne<Library>(Key(QStringLiteral("name")) == QStringLiteral("L%1").arg(l)));
    // The list is now L2, L0, L1, L0, so the books of L0 belong at position 1 and nothing may
    // appear at position 3.
    asked.append(asked[1]);
    return asked;
}

} // namespace

TEST(Context, MemberTextsOfManyOwnersAreTheTextsTheirSetsHold)
{
    Stack stack;
    // Null and empty must stay apart, "Dune" and "dune" must keep their case, and the accented
    // letter must keep its composed or decomposed spelling, since QString compares code units.
    const QStringList texts{QString(), QStringLiteral(""), QStringLiteral("Dune"), QStringLiteral("dune"), QStringLiteral("\u00e9t\u00e9"),
                            QStringLiteral("e\u0301"), QString(300, QLatin1Char('x'))};
    const int members = shelveManyBooks(*stack.main, texts);
    auto reader = stack.newContext();
    const QList<Ref<Library>> asked = askedLibraries(*reader);
    const QStringList read = readTitles(*reader, asked);
    // The count comes from the writer, so two lists that are wrong in the same way, both empty for
    // instance, do not pass.
    EXPECT_EQ(read.size(), members);
    EXPECT_EQ(read, walkedTitles(asked));
}

TEST(Context, MemberTextsSkipOwnersTheStoreCannotAnswerFor)
{
    Stack stack;
    Ref<Library> saved = stack.main->insert<Library>();
    for (const char *title : {"A", "B"}) {
        Ref<Book> book = stack.main->insert<Book>();
        book->setTitle(QLatin1String(title));
        book->setLibrary(saved);
    }
    ASSERT_TRUE(stack.main->save());
    // Inserted after the save, so this library and its book "C" are not in the store, and "C" must
    // not appear in any result.
    Ref<Library> inserted = stack.main->insert<Library>();
    Ref<Book> unsaved = stack.main->insert<Book>();
    unsaved->setTitle(QStringLiteral("C"));
    unsaved->setLibrary(inserted);
    auto other = stack.newContext();
    // The store holds one library, so this is the same row as `saved`, but as an object of another
    // context. It must not count as the first mention of that owner, or A and B would be lost or
    // appear at position 1 rather than 3.
    const Ref<Library> elsewhere = other->fetchOne<Library>();
    ASSERT_TRUE(elsewhere);

    // The inserted owner and another context's object are passed over, an empty list reads nothing.
    EXPECT_EQ(readTitles(*stack.main, {inserted, elsewhere, Ref<Library>(), saved}), QStringList({"3 <A>", "3 <B>"}));
    EXPECT_EQ(readTitles(*stack.main, {}), QStringList());
    // Having no owner that can be read is a success with no lines, not an error; readTitles checks
    // that the read returns true.
    EXPECT_EQ(readTitles(*stack.main, {inserted}), QStringList());
    EXPECT_EQ(readTitles(*stack.main, {Ref<Library>(), saved}), QStringList({"1 <A>", "1 <B>"}));
}

TEST(Context, MemberTextsRefuseWhatIsNoOneToManyText)
{
    Stack stack;
    addShelf(*stack.main, 3);
    const QList<Ref<Book>> books = stack.main->fetch<Book>(FetchRequest(Book::entityName()));
    const Ref<Library> library = stack.main->insert<Library>();
    ASSERT_TRUE(stack.main->save());
    auto child = Context::createChild(Context::ConcurrencyType::MainQueue, stack.main);
    const struct
    {
        const char *name;
        QList<Ref<ManagedObject>> owners;
        QString relationship;
        QString attribute;
        Context *context;
    } cases[] = {
        {"a to-one relationship", {books.cbegin(), books.cend()}, QStringLiteral("library"), QStringLiteral("name"), stack.main.get()},
        {"a many-to-many relationship", {books.cbegin(), books.cend()}, QStringLiteral("authors"), QStringLiteral("name"), stack.main.get()},
        {"an unknown relationship", {books.cbegin(), books.cend()}, QStringLiteral("shelves"), QStringLiteral("title"), stack.main.get()},
        {"a number", {library}, QStringLiteral("books"), QStringLiteral("pages"), stack.main.get()},
        {"an unknown attribute", {library}, QStringLiteral("books"), QStringLiteral("subtitle"), stack.main.get()},
        {"a child context", {child->fetchOne<Library>()}, QStringLiteral("books"),
         QStringLiteral("title"), child.get()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null owner is passed over rather than refused, so each case needs a real one to test
        // the refusal it names.
        ASSERT_TRUE(c.owners.first());
        int visits = 0;
        Error error;
        EXPECT_FALSE(c.context->readMemberTexts(c.owners, c.relationship, c.attribute, [&](qsizetype, const char *, int) { ++visits; }, &error));
        EXPECT_TRUE(error);
        EXPECT_EQ(visits, 0);
    }
}

namespace {

// The order matters: readMembers and memberLine take the title at index 0, pages at 1, the
// library's key at 2 and the date at 3.
const QStringList kBookMembers{QStringLiteral("title"), QStringLiteral("pages"), QStringLiteral("library"), QStringLiteral("published")};

// One member as "position key <title>|pages|library key|published", a null title as "null" and
// a missing value as "none".
QString memberLine(qsizetype owner, qint64 key, const QString &title, const QVariant &pages, qint64 library, const QVariant &published)
{
    // A title "Dune" under the owner at position 1, with key 42, 7 pages, library 3 and no date,
    // gives "1 42 <Dune>|7|3|none". The date is written with milliseconds because the test dates
    // differ in nothing else.
    return QStringLiteral("%1 %2 %3|%4|%5|%6")
        .arg(owner)
        .arg(key)
        .arg(title.isNull() ? QStringLiteral("null") : QLatin1Char('<') + title + QLatin1Char('>'))
        .arg(pages.isValid() ? pages.toString() : QStringLiteral("none"))
        .arg(library)
        .arg(published.isValid() ? published.toDateTime().toString(Qt::ISODateWithMs) : QStringLiteral("none"));
}

// What walking each owner's books shows.
QStringList walkedMembers(const QList<Ref<Library>> &owners)
{
    QStringList result;
    QSet<const Library *> seen;
    for (qsizetype i = 0; i < owners.size(); ++i) {
        if (!owners[i] || seen.contains(owners[i].get()))
            continue;
        seen.insert(owners[i].get());
        for (const Ref<Book> &book : owners[i]->books()) {
            const Ref<Library> library = book->library();
            // Pages and date are taken as variants, so a value that is not set can be told from 0.
            // A book without a library gets key 0.
            result << memberLine(i, book->objectID().key, book->title(), book->valueForKey(QStringLiteral("pages")),
                                 library ? library->objectID().key : 0, book->valueForKey(QStringLiteral("published")));
        }
    }
    result.sort();
    return result;
}

// What readMemberValues gives for the same owners.
QStringList readMembers(Context &context, const QList<Ref<Library>> &owners, const QStringList &members = kBookMembers)
{
    QStringList result;
    Error error;
    const bool read = context.readMemberValues(
        QList<Ref<ManagedObject>>(owners.cbegin(), owners.cend()), QStringLiteral("books"), members,
        [&](qsizetype owner, const Context::StoredMember &member) {
            // The text is the value, without the value's detour.
            EXPECT_EQ(member.text(0), member.value(0).toString());
            // QString treats a null and an empty string as equal, so the comparison above cannot
            // tell them apart; this one requires a null text exactly where there is no value.
            EXPECT_EQ(member.text(0).isNull(), !member.value(0).isValid());
            // With a single member there is no index 1 to 3 to read, so the line is just position,
            // key and text, as walkedTitleLines writes it.
            if (members.size() == 1)
                result << QStringLiteral("%1 %2 %3").arg(owner).arg(member.key()).arg(member.text(0));
            else
                result << memberLine(owner, member.key(), member.text(0), member.value(1), member.toOneKey(2), member.value(3));
        },
        &error);
    EXPECT_TRUE(read) << error.localizedDescription().toStdString();
    result.sort();
    return result;
}

// Unlike walkedTitles, this neither skips null owners nor drops repeated ones, so it must be given
// distinct, existing owners. An unset title and an empty one look the same in its lines.
QStringList walkedTitleLines(const QList<Ref<Library>> &owners)
{
    QStringList result;
    for (qsizetype i = 0; i < owners.size(); ++i)
        for (const Ref<Book> &book : owners[i]->books())
            result << QStringLiteral("%1 %2 %3").arg(i).arg(book->objectID().key).arg(book->title());
    result.sort();
    return result;
}

} // namespace

TEST(Context, MemberValuesOfManyOwnersAreWhatTheirObjectsShow)
{
    Stack stack;
    // With five texts and a Novel at every seventh book, the novels get each of the texts in turn.
    const QStringList texts{QString(), QStringLiteral(""), QStringLiteral("Dune"), QStringLiteral("\u00e9t\u00e9"), QString(300, QLatin1Char('x'))};
    const int members = shelveManyBooks(*stack.main, texts);
    auto reader = stack.newContext();
    QList<Ref<Library>> asked = askedLibraries(*reader);
    // One not given at all is read as nothing.
    asked.insert(1, Ref<Library>());
    // The reader has changed nothing, so the store may answer, and the null entry does not alter
    // that. With it the list is L2, null, L0, L1, L0, so lines are expected at positions 0, 2 and
    // 3.
    EXPECT_TRUE(reader->storeShowsMembers(QList<Ref<ManagedObject>>(asked.cbegin(), asked.cend()), QStringLiteral("books"), kBookMembers));
    const QStringList read = readMembers(*reader, asked);
    EXPECT_EQ(read.size(), members);
    EXPECT_EQ(read, walkedMembers(asked));
}

TEST(Context, MemberValuesRefuseWhatIsNoOneToManyOrNoMemberOfIt)
{
    Stack stack;
    addShelf(*stack.main, 3);
    const QList<Ref<Book>> books = stack.main->fetch<Book>(FetchRequest(Book::entityName()));
    const Ref<Library> library = stack.main->insert<Library>();
    // Gives the library a member that could be visited, so a visit count of 0 below shows that the
    // refusal came before any row was handed over.
    addBook(*stack.main, QStringLiteral("Member"))->setLibrary(library);
    ASSERT_TRUE(stack.main->save());
    auto child = Context::createChild(Context::ConcurrencyType::MainQueue, stack.main);
    const struct
    {
        const char *name;
        QList<Ref<ManagedObject>> owners;
        QString relationship;
        QStringList members;
        Context *context;
    } cases[] = {
        {"a to-one relationship", {books.cbegin(), books.cend()}, QStringLiteral("library"), {QStringLiteral("name")}, stack.main.get()},
        {"a many-to-many relationship", {books.cbegin(), books.cend()}, QStringLiteral("authors"), {QStringLiteral("name")}, stack.main.get()},
        {"an unknown relationship", {library}, QStringLiteral("shelves"), {QStringLiteral("title")}, stack.main.get()},
        {"a to-many member", {library}, QStringLiteral("books"), {QStringLiteral("title"), QStringLiteral("chapters")}, stack.main.get()},
        {"an unknown member", {library}, QStringLiteral("books"), {QStringLiteral("subtitle")}, stack.main.get()},
        {"a member of a subentity only", {library}, QStringLiteral("books"), {QStringLiteral("genre")}, stack.main.get()},
        {"a child context", {child->fetchOne<Library>()}, QStringLiteral("books"), {QStringLiteral("title")}, child.get()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.owners.first());
        int visits = 0;
        Error error;
        EXPECT_FALSE(c.context->readMemberValues(c.owners, c.relationship, c.members,
                                                 [&](qsizetype, const Context::StoredMember &) { ++visits; }, &error));
        EXPECT_TRUE(error);
        EXPECT_EQ(visits, 0);
    }
    // The read refuses a child context, so this must be false as well, even though nothing is
    // unsaved in the child.
    EXPECT_FALSE(child->storeShowsMembers({child->fetchOne<Library>()}, QStringLiteral("books"), {QStringLiteral("title")}));
}

// The read shows the store as saved: whatever unsaved here could make it differ from the objects
// says so, and what cannot leaves it answering.
TEST(Context, StoreShowsMembersOnlyWhileNothingUnsavedReachesThem)
{
    Stack stack;
    Ref<Library> first = stack.main->insert<Library>();
    first->setName(QStringLiteral("First"));
    Ref<Library> second = stack.main->insert<Library>();
    second->setName(QStringLiteral("Second"));
    for (const char *title : {"A", "B"})
        addBook(*stack.main, QLatin1String(title))->setLibrary(first);
    addBook(*stack.main, QStringLiteral("C"))->setLibrary(second);
    ASSERT_TRUE(stack.main->save());

    // The cases make their changes in a context of their own, so rolling back never touches the
    // saved setup.
    const std::shared_ptr<Context> readerContext = stack.newContext();
    Context &reader = *readerContext;
    const Ref<Library> library = reader.fetchOne<Library>(Key(QStringLiteral("name")) == QStringLiteral("First"));
    const Ref<Library> other = reader.fetchOne<Library>(Key(QStringLiteral("name")) == QStringLiteral("Second"));
    ASSERT_TRUE(library && other);
    const QList<Ref<Library>> owners{library};
    const QList<Ref<ManagedObject>> asked{library};
    const QStringList titles{QStringLiteral("title")};
    // Naming the library as a member widens what counts as a relevant change: renaming Second then
    // makes the answer false, although the books asked about belong to First. With titles alone,
    // even renaming the owner leaves it true.
    const QStringList withLibrary{QStringLiteral("title"), QStringLiteral("library")};
    // Held across all cases. Rollback makes the book usable again after it is deleted or moved, so
    // later cases can change the same object.
    const Ref<Book> book = library->books().first();
    const struct
    {
        const char *what;
        std::function<void()> change;
        QStringList members;
        bool shows;
    } cases[] = {
        {"nothing", [] {}, titles, true},
        {"a member's value", [&] { book->setTitle(QStringLiteral("Changed")); }, titles, false},
        {"a member inserted", [&] { addBook(reader, QStringLiteral("New"))->setLibrary(library); }, titles, false},
        {"a member deleted", [&] { reader.deleteObject(book.get()); }, titles, false},
        {"a member moved away", [&] { book->setLibrary(other); }, titles, false},
        {"an owner deleted", [&] { reader.deleteObject(library.get()); }, titles, false},
        {"an owner's own value", [&] { library->setName(QStringLiteral("Renamed")); }, titles, true},
        {"a named to-one's destination", [&] { other->setName(QStringLiteral("Renamed")); }, withLibrary, false},
        {"a store write waiting for the save",
         [&] { BulkWriter::addWrite(reader, library->objectID(), [](BulkWriter::Session &, Error *) { return true; }); }, titles, false},
        {"another entity", [&] { reader.insert<Author>()->setName(QStringLiteral("Someone")); }, titles, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(reader.storeShowsMembers(asked, QStringLiteral("books"), c.members), c.shows);
        // Where the store is said to show the members, the read must really match the objects
        // while the change is still unsaved.
        if (c.shows) {
            EXPECT_EQ(readMembers(reader, owners, titles), walkedTitleLines(owners));
        }
        reader.rollback();
        // The rollback must bring the answer back to true, the waiting store write included.
        // Otherwise a leftover change could make the next case report false for the wrong reason.
        EXPECT_TRUE(reader.storeShowsMembers(asked, QStringLiteral("books"), c.members));
    }
    // Why it matters: the store still holds the old value.
    book->setTitle(QStringLiteral("Changed"));
    // The read still returns the saved title, A or B, while the walk shows "Changed".
    EXPECT_NE(readMembers(reader, owners, titles), walkedTitleLines(owners));
    reader.rollback();
}
