/*
 * Runs a table of predicates over the same four books twice, first on unsaved objects in memory
 * and then as SQL in a fresh context, and expects the same matches both times. A case names its
 * expected books by page count, and the matches are sorted by that count so that plain lists can
 * be compared. Separate tests cover text full of SQL syntax and comparison with an object.
 */
#include "StoreTestSupport.h"

#include <functional>

using namespace storetest;

namespace {

struct Case
{
    const char *name;
    // A function and not a finished predicate, so it is built while the test runs and not during
    // static initialization of the table.
    std::function<Predicate()> predicate;
    QList<int> pages; // the books that match, by their unique page count
};

// Test lines name a case by its name.
void PrintTo(const Case &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Four books: Alpha (42), beta (7), Gamma (0) and an untitled one (100).
void fill(Context &context)
{
    Ref<Library> main = context.insert<Library>();
    main->setName(QStringLiteral("Main"));
    Ref<Library> branch = context.insert<Library>();
    branch->setName(QStringLiteral("Branch"));
    struct Row
    {
        const char *title;
        int pages;
        // An empty optional leaves the price unset, which the nil cases rely on: Gamma and the
        // untitled book have no price.
        std::optional<double> price;
        bool available;
        Library *library;
        QStringList headings;
    };
    const Row rows[] = {
        {"Alpha", 42, 1.5, true, main.get(), {QStringLiteral("Intro")}},
        {"beta", 7, 0.5, false, branch.get(), {QStringLiteral("Body"), QStringLiteral("End")}},
        {"Gamma", 0, std::nullopt, false, nullptr, {}},
        {nullptr, 100, std::nullopt, false, nullptr, {}},
    };
    for (const Row &r : rows) {
        Ref<Book> b = context.insert<Book>();
        if (r.title)
            b->setTitle(QString::fromLatin1(r.title));
        b->setPages(r.pages);
        if (r.price)
            b->setPrice(*r.price);
        b->setAvailable(r.available);
        // The year follows from the pages: 42 and 7 leave 2 and give 2022, 0 and 100 leave 0 and
        // give 2020. DateComparison, with its limit in June 2021, therefore matches 0 and 100.
        b->setPublished(QDateTime(QDate(2020 + (r.pages % 5), 1, 1), QTime(0, 0), Qt::UTC));
        b->setLibrary(r.library);
        for (const QString &h : r.headings) {
            Ref<Chapter> c = context.insert<Chapter>();
            c->setHeading(h);
            c->setBook(b);
        }
    }
}

// Sorts by pages, so the expected lists in the table must be in ascending order.
QList<int> matching(Context &context, const Predicate &predicate)
{
    QList<int> pages;
    for (const Ref<Book> &b : context.fetch<Book>(FetchRequest(Book::entityName()).where(predicate).sortedBy(QStringLiteral("pages"))))
        pages << b->pages();
    return pages;
}

Key key(const char *path)
{
    return Key(QString::fromLatin1(path));
}

// A comparison with nil is false and its negation true: price > 1 matches 42, and the negated form
// matches 0, 7 and 100, two of which have no price. A key path through a missing library counts as
// nil. A book without chapters has no matching member, so NotAnyMember keeps it and drops just
// book 7, whose heading "Body" begins with b when case is ignored.
const Case cases[] = {
    {"TextEquality", [] { return key("title") == "Alpha"; }, {42}},
    {"TextNumberMatchesIntegerAttribute", [] { return key("pages") == "42"; }, {42}},
    {"NumberMatchesTextAttribute", [] { return key("title") == QVariant(7); }, {}},
    {"InListWithNilMatchesNil", [] { return key("title").in(QVariantList{QStringLiteral("Alpha"), QVariant()}); }, {42, 100}},
    {"EmptyInListMatchesNothing", [] { return key("title").in(QVariantList{}); }, {}},
    {"NotEqualIncludesNil", [] { return key("title") != "Alpha"; }, {0, 7, 100}},
    {"GreaterSkipsNil", [] { return key("price") > 1; }, {42}},
    {"NotOfComparisonWithNilIsTrue", [] { return !(key("price") > 1); }, {0, 7, 100}},
    {"RangeWithAnd", [] { return key("pages") >= 7 && key("pages") < 100; }, {7, 42}},
    {"Or", [] { return key("title") == "beta" || key("pages") == 0; }, {0, 7}},
    {"KeyPathThroughToOne", [] { return key("library.name") == "Main"; }, {42}},
    {"ToOneIsNull", [] { return key("library").isNull(); }, {0, 100}},
    {"KeyPathThroughMissingToOneIsNil", [] { return key("library.name").isNull(); }, {0, 100}},
    {"AnyMemberOfToMany", [] { return key("chapters").any(key("heading") == "End"); }, {7}},
    {"NotAnyMember", [] { return !key("chapters").any(key("heading").beginsWith(QStringLiteral("b"), CaseSensitivity::Insensitive)); }, {0, 42, 100}},
    {"BeginsWithCaseInsensitive", [] { return key("title").beginsWith(QStringLiteral("AL"), CaseSensitivity::Insensitive); }, {42}},
    {"BeginsWithCaseSensitive", [] { return key("title").beginsWith(QStringLiteral("AL")); }, {}},
    {"Contains", [] { return key("title").contains(QStringLiteral("amm")); }, {0}},
    {"ContainsCaseInsensitive", [] { return key("title").contains(QStringLiteral("ET"), CaseSensitivity::Insensitive); }, {7}},
    {"BooleanEquality", [] { return key("available") == true; }, {42}},
    {"BooleanDefault", [] { return key("available") == false; }, {0, 7, 100}},
    {"DateComparison", [] { return key("published") < QDateTime(QDate(2021, 6, 1), QTime(0, 0), Qt::UTC); }, {0, 100}},
    {"Always", [] { return Predicate::always(); }, {0, 7, 42, 100}},
    {"Never", [] { return Predicate::never(); }, {}},
};

class PredicateCases : public ::testing::TestWithParam<Case>
{
};

} // namespace

// A new case needs just a row in the table; this body checks it in memory, as SQL and as a count.
TEST_P(PredicateCases, SqlAndMemoryGiveTheSameAnswer)
{
    Stack stack;
    fill(*stack.main);
    const Case &c = GetParam();
    // Unsaved: the fetch evaluates in memory.
    EXPECT_EQ(matching(*stack.main, c.predicate()), c.pages) << "in memory: " << c.predicate().description().toStdString();
    ASSERT_TRUE(stack.main->save());
    // Saved, in a fresh context: the predicate runs as SQL.
    auto fresh = stack.newContext();
    EXPECT_EQ(matching(*fresh, c.predicate()), c.pages) << "in SQL: " << c.predicate().description().toStdString();
    FetchRequest count(Book::entityName());
    count.where(c.predicate());
    // The count must agree with the number of fetched books, here without fetching them.
    EXPECT_EQ(fresh->countForFetchRequest(count), c.pages.size());
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Store, PredicateCases, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(Predicate, ValuesAreBoundNotConcatenated)
{
    Stack stack;
    Ref<Book> b = stack.main->insert<Book>();
    // Holds both kinds of quote, a statement end and a comment mark. Pasted into the SQL it would
    // match other rows or break the statement; as a bound value it equals just the same text.
    const QString hostile = QStringLiteral("x' OR '1'='1\"; DROP TABLE Book; --");
    b->setTitle(hostile);
    stack.main->insert<Book>()->setTitle(QStringLiteral("other"));
    ASSERT_TRUE(stack.main->save());
    auto fresh = stack.newContext();
    const QList<Ref<Book>> found = fresh->fetch<Book>(Key(QStringLiteral("title")) == hostile);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->title(), hostile);
    // Both books are still there, so nothing in the text ran as a statement.
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(Book::entityName())), 2);
}

TEST(Predicate, ComparesToOneRelationshipWithAnObject)
{
    Stack stack;
    fill(*stack.main);
    ASSERT_TRUE(stack.main->save());
    auto fresh = stack.newContext();
    // The library is fetched in the same context that then compares with it.
    const Ref<Library> main = fresh->fetchOne<Library>(Key(QStringLiteral("name")) == QStringLiteral("Main"));
    ASSERT_TRUE(main);
    EXPECT_EQ(matching(*fresh, Key(QStringLiteral("library")) == main), QList<int>{42});
    EXPECT_EQ(Key(QStringLiteral("a")).in(QStringList{QStringLiteral("x")}).description(), QStringLiteral("a IN {\"x\"}"));
}
