// Texts whose UTF-16 is not well formed (a reply's lone surrogates) through every way the store
// writes text: a context's save, the bulk writer's rows and a fetch's bound values.
#include "tests/platform/store/StoreTestSupport.h"

#include "platform/store/BulkWriter.h"

#include <sqlite3.h>

namespace storetest {
namespace {

// `given` is what a test writes; `stored` is what the file and a later read must hold.
struct TextCase
{
    const char *name;
    QString given;
    QString stored;
};

QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (char16_t unit : list)
        text.append(QChar(unit));
    return text;
}

// U+FFFD, which is the three bytes EF BF BD in UTF-8.
const QChar Replacement(QChar::ReplacementCharacter);

// The rule behind the expected texts: each unpaired surrogate becomes one replacement character,
// and everything else stays as it was. So DC00 D800, a pair in the wrong order, gives two
// replacements, while D800 D83D DE00 gives one followed by the intact pair. The NUL cases fail if
// a text is cut at its first zero, and the long case puts its bad unit behind 5000 plain letters
// and an accent.
std::vector<TextCase> textCases()
{
    // These two units together encode U+1F600, four bytes in UTF-8.
    const QString pair = units({0xD83D, 0xDE00});
    return {
        {"lone high surrogate before digits", units({0xD800}) + QStringLiteral("85000.00"), Replacement + QStringLiteral("85000.00")},
        {"leading lone high surrogate", units({0xD800}) + QStringLiteral("orthwind Traders"), Replacement + QStringLiteral("orthwind Traders")},
        {"trailing lone high surrogate", QStringLiteral("Traders") + units({0xDBFF}), QStringLiteral("Traders") + Replacement},
        {"lone low surrogate in the middle", QStringLiteral("ab") + units({0xDC00}) + QStringLiteral("cd"), QStringLiteral("ab") + Replacement + QStringLiteral("cd")},
        {"leading lone low surrogate", units({0xDFFF}) + QStringLiteral("x"), Replacement + QStringLiteral("x")},
        {"pair in reverse order", units({0xDC00, 0xD800}), QString(2, Replacement)},
        {"high surrogate before a pair", units({0xD800}) + pair, Replacement + pair},
        {"pair kept whole", QStringLiteral("a") + pair + QStringLiteral("b"), QStringLiteral("a") + pair + QStringLiteral("b")},
        {"only a pair", pair, pair},
        {"NUL inside", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"NUL before a lone surrogate", QString(QChar(0)) + units({0xD800}), QString(QChar(0)) + Replacement},
        {"well formed text", QStringLiteral("Northwind Traders"), QStringLiteral("Northwind Traders")},
        {"accents after plain letters", QStringLiteral("Z\u00fcrich Stra\u00dfe"), QStringLiteral("Z\u00fcrich Stra\u00dfe")},
        {"three-byte letters only", QStringLiteral("\u65e5\u672c\u8a9e"), QStringLiteral("\u65e5\u672c\u8a9e")},
        {"long text with accents and a lone surrogate", QString(5000, QLatin1Char('a')) + QStringLiteral("\u00e9") + units({0xDC00}),
         QString(5000, QLatin1Char('a')) + QStringLiteral("\u00e9") + Replacement},
        {"lone surrogate after an accent", QStringLiteral("\u00e9") + units({0xD800}) + QStringLiteral("x"),
         QStringLiteral("\u00e9") + Replacement + QStringLiteral("x")},
        {"empty text", QStringLiteral(""), QStringLiteral("")},
    };
}

// The title's bytes as the file holds them, bypassing every context.
QByteArray storedBytes(const QString &path, qint64 key)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    QByteArray bytes;
    // The cast hands over the text's bytes as a blob, so no text conversion on reading can hide
    // what was written.
    if (sqlite3_prepare_v2(db, "SELECT CAST(title AS BLOB) FROM Book WHERE Z_PK = ?", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(s, 1, key);
        // The length comes from SQLite, so bytes after a NUL are kept. A NULL title or a missing
        // row leaves the array empty, just as an empty text does.
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return bytes;
}

// Checks one saved book three ways: its bytes in the file, its title read through another context,
// and a fetch by the text as it was given. The fetch expects exactly one match, so the store must
// hold no other book with that title.
void expectStored(const Stack &stack, const ObjectID &id, const TextCase &c)
{
    EXPECT_EQ(storedBytes(stack.path, id.key), c.stored.toUtf8());
    // The saving context may still hold the book with its title as set, so the read goes through a
    // new one.
    auto other = stack.newContext();
    const Ref<Book> read = ref_cast<Book>(other->objectWithID(id));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title(), c.stored);
    // A fetch for the text as given binds it the same way, so it finds the row.
    EXPECT_EQ(other->fetch<Book>(Key(QStringLiteral("title")) == c.given).size(), 1);
}

TEST(StoredText, ContextSave_StoresLoneSurrogatesAsReplacementCharacters)
{
    for (const TextCase &c : textCases()) {
        SCOPED_TRACE(c.name);
        // A new file for each case keeps the books of earlier cases out of the fetch's count.
        Stack stack;
        Ref<Book> book = stack.main->insert<Book>();
        book->setTitle(c.given);
        platform::Error error;
        ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
        expectStored(stack, book->objectID(), c);
    }
}

TEST(StoredText, BulkWriterRows_StoreLoneSurrogatesAsReplacementCharacters)
{
    for (const TextCase &c : textCases()) {
        SCOPED_TRACE(c.name);
        Stack stack;
        Ref<Library> library = stack.main->insert<Library>();
        ASSERT_TRUE(stack.main->save());
        // Taken after the save, because the key is written into the book's row and has to refer to
        // a saved library.
        const ObjectID id = library->objectID();
        const EntityDescription *book = stack.coordinator->model()->entity(QStringLiteral("Book"));
        ASSERT_NE(book, nullptr);
        Context *context = stack.main.get();
        // The lambda captures by value, so the new key gets back to the test through a shared
        // pointer. It stays 0 until the write has run.
        auto key = std::make_shared<qint64>(0);
        const QString given = c.given;
        // The row is written during the second save below, not here, so `*key` may be read only
        // after that save. Returning false reports that the write failed.
        BulkWriter::addWrite(*stack.main, id, [=](BulkWriter::Session &session, platform::Error *error) {
            BulkWriter::Insert *insert = session.insert(QStringLiteral("Book"), {QStringLiteral("title"), QStringLiteral("library")}, error);
            if (!insert)
                return false;
            // Bind positions count from 0 in the order of the column list above: 0 is the title, 1
            // the library.
            insert->bindText(0, given);
            insert->bindInteger(1, id.key);
            *key = BulkWriter::newKey(*context, QStringLiteral("Book"));
            if (!insert->step(*key, error))
                return false;
            // The row is inserted without a Book object or a call on the library, so the change to
            // the library's `books` is announced by hand.
            session.noteToManyChanged(id, library->entity(), {QStringLiteral("books")});
            return true;
        });
        platform::Error error;
        ASSERT_TRUE(stack.main->save(&error)) << error.localizedDescription().toStdString();
        // No Book object was made for this row, so its id is put together from the root entity and
        // the key.
        expectStored(stack, ObjectID{book->root(), *key}, c);
    }
}

} // namespace
} // namespace storetest
