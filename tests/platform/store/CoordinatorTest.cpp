/*
 * Opens real SQLite files at fresh paths and checks how the Coordinator creates, migrates, refuses
 * and reopens them, and how a Model reads its JSON and lays out columns and indexes. A typical
 * test opens a path with one model, works through a Context, and then reopens the path with the
 * same or another model. Results are read back through a new Context or through a plain sqlite3
 * connection that bypasses the code under test. Tests that count SQL statements install a trace on
 * the Coordinator class itself, so it hears whatever coordinator runs and has to be cleared before
 * the test goes on to other work or ends.
 */
#include "StoreTestSupport.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <functional>
#include <vector>

#include <sqlite3.h>

using namespace storetest;
using platform::Error;

namespace {

// The baseline for the migration tests: one entity with one plain string attribute and no index,
// so whatever else a migrated file holds must have come from the later model.
const char *modelV1 = R"({"version": "1", "entities": [
  {"name": "Note", "attributes": [{"name": "text", "type": "string"}]}
]})";

// v1 plus an attribute, an index, an entity and a relationship: all additive.
const char *modelV2 = R"({"version": "2", "entities": [
  {"name": "Note", "attributes": [{"name": "text", "type": "string", "indexed": true},
                                  {"name": "stars", "type": "int32", "default": 3}],
   "relationships": [{"name": "folder", "destination": "Folder", "inverse": "notes"}]},
  {"name": "Folder", "attributes": [{"name": "title", "type": "string"}],
   "relationships": [{"name": "notes", "destination": "Note", "toMany": true, "inverse": "folder"}]}
]})";

// Keeps the entity and attribute names of modelV1 but turns the string into an int64. Nothing is
// added, so a file written with modelV1 cannot be brought to this model by adding columns.
const char *modelTypeChanged = R"({"entities": [
  {"name": "Note", "attributes": [{"name": "text", "type": "int64"}]}
]})";

// A model that does not parse is recorded as a failure and returned as null. EXPECT is used
// because the ASSERT macros return without a value and so cannot stand in a function that returns
// one.
std::shared_ptr<const Model> model(const char *json)
{
    Error error;
    auto m = Model::fromJson(json, &error);
    EXPECT_TRUE(m) << error.localizedDescription().toStdString();
    return m;
}

// Builds a new Model and a new Coordinator at each call, so two opens of one path have just the
// file in common, as two runs of a program would. `out` is filled even when the open fails, which
// lets a test examine a coordinator that has no store. Without `out` the coordinator is let go on
// return.
bool open(const QString &path, const char *json, Error *error, std::shared_ptr<Coordinator> *out = nullptr)
{
    auto coordinator = std::make_shared<Coordinator>(model(json));
    const bool ok = coordinator->addSQLiteStore(path, {}, error);
    if (out)
        *out = coordinator;
    return ok;
}

QString pragma(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *s = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    // The statement must be finalized before the close, because sqlite3_close refuses to close a
    // connection that still has one. Finalizing null after a failed prepare does nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

} // namespace

TEST(Coordinator, AdditiveChangesMigrateAnExistingFileAndKeepItsRows)
{
    const QString path = freshStorePath();
    {
        // These locals live in an inner block so that the first context and coordinator are let go
        // before the file is opened with the newer model.
        std::shared_ptr<Coordinator> coordinator;
        Error error;
        ASSERT_TRUE(open(path, modelV1, &error, &coordinator));
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        context->insertNewObject(QStringLiteral("Note"))->setValueForKey(QStringLiteral("kept"), QStringLiteral("text"));
        ASSERT_TRUE(context->save(&error));
    }
    std::shared_ptr<Coordinator> coordinator;
    Error error;
    ASSERT_TRUE(open(path, modelV2, &error, &coordinator)) << error.localizedDescription().toStdString();
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    const QList<Ref<ManagedObject>> notes = context->executeFetchRequest(FetchRequest(QStringLiteral("Note")));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first()->valueForKey(QStringLiteral("text")).toString(), QStringLiteral("kept"));
    // The migration adds the column but does not fill in the model's default: a row that was there
    // before reads as having no value, not as 3.
    EXPECT_FALSE(notes.first()->valueForKey(QStringLiteral("stars")).isValid());
    Ref<ManagedObject> folder = context->insertNewObject(QStringLiteral("Folder"));
    // Only the to-one side is set here. The other side, the folder's notes, is checked at the end
    // of the test from a second context.
    notes.first()->setValueForKey(objectValue(folder.get()), QStringLiteral("folder"));
    notes.first()->setValueForKey(5, QStringLiteral("stars"));
    ASSERT_TRUE(context->save(&error)) << error.localizedDescription().toStdString();
    // New keys continue after the file's existing ones.
    EXPECT_GT(context->insertNewObject(QStringLiteral("Note"))->objectID().key, notes.first()->objectID().key);
    // The index is named after entity and attribute. modelV1 does not index text, so finding
    // Note_text shows that the migration also adds indexes to a table that already exists.
    EXPECT_FALSE(pragma(path, "SELECT name FROM sqlite_master WHERE name = 'Note_text'").isEmpty());

    // A second context has not seen the objects changed above, so the size of notes reflects what
    // the save stored and not values held in memory.
    auto fresh = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    const Ref<ManagedObject> stored = fresh->executeFetchRequest(FetchRequest(QStringLiteral("Folder"))).value(0);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->valueForKey(QStringLiteral("notes")).toList().size(), 1);
}

TEST(Coordinator, StoreOfAnIncompatibleModelFailsToOpen)
{
    // Both pairs start from a file that opens well with its own model. The second pair runs the
    // additive change backwards: V2 holds things V1 does not describe, and that is refused too.
    struct Variant
    {
        const char *name;
        const char *written;
        const char *opened;
    } variants[] = {
        {"TypeChanged", modelV1, modelTypeChanged},
        {"WrittenByNewerModel", modelV2, modelV1},
    };
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name);
        const QString path = freshStorePath();
        Error error;
        ASSERT_TRUE(open(path, v.written, &error));
        // Refusal has to be reported by the return value, the code and a message together, since a
        // caller may show the message to a user.
        EXPECT_FALSE(open(path, v.opened, &error));
        EXPECT_EQ(error.code(), Coordinator::IncompatibleModelError);
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
}

TEST(Coordinator, CorruptedOrForeignFileFailsWithAClearError)
{
    const QString garbage = freshStorePath();
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A block of repeated letters lacks the header that a SQLite file begins with, so the open
        // must report an invalid file and not an incompatible model.
        file.write(QByteArray(4096, 'x'));
    }
    Error error;
    std::shared_ptr<Coordinator> coordinator;
    EXPECT_FALSE(open(garbage, modelV1, &error, &coordinator));
    EXPECT_EQ(error.code(), Coordinator::InvalidFileError);
    // The coordinator exists although the open returned false, because the helper hands it out
    // either way. It must then report that it has no store.
    EXPECT_FALSE(coordinator->hasStore());
    // A context over a coordinator without a store fails its fetches and saves, and does not crash.
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    Error fetchError;
    EXPECT_TRUE(context->executeFetchRequest(FetchRequest(QStringLiteral("Note")), &fetchError).isEmpty());
    EXPECT_TRUE(fetchError);
    // Inserting fails as well, giving a null reference, so callers need to check the result when a
    // store may be absent.
    EXPECT_FALSE(context->insertNewObject(QStringLiteral("Note")));

    const QString foreign = freshStorePath();
    sqlite3 *db = nullptr;
    sqlite3_open(foreign.toUtf8().constData(), &db);
    // This file is a proper SQLite database whose one table is not part of the model. It must be
    // told apart from garbage: the expected code is the incompatible model one, not the invalid
    // file one.
    sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(open(foreign, modelV1, &error));
    EXPECT_EQ(error.code(), Coordinator::IncompatibleModelError);
}

TEST(Coordinator, FileIsOwnerOnlyAndWritesAheadWithNormalSync)
{
    Stack stack;
    stack.main->insert<Book>()->setTitle(QStringLiteral("x"));
    ASSERT_TRUE(stack.main->save());
    const QFileInfo info(stack.path);
    // The mask keeps the read and write bits of group and others, and none of them may be set. The
    // owner's bits and the execute bits are left out of the comparison.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // SQLite records write-ahead mode in the file itself, so a separate connection can read it
    // back.
    EXPECT_EQ(pragma(stack.path, "PRAGMA journal_mode"), QStringLiteral("wal"));
}

TEST(Model, RejectsDescriptionsThatCannotWork)
{
    // The first four have an unknown parent, an unknown attribute type, a to-many relationship
    // without an inverse, and two entities of one name. The inherited clashes cover all four
    // pairings of attribute and relationship, because both kinds share one set of names within an
    // entity. The last one is not JSON at all.
    const char *bad[] = {
        R"({"entities": [{"name": "A", "parent": "Missing"}]})",
        R"({"entities": [{"name": "A", "attributes": [{"name": "x", "type": "decimal-ish"}]}]})",
        R"({"entities": [{"name": "A", "relationships": [{"name": "b", "destination": "A", "toMany": true}]}]})",
        R"({"entities": [{"name": "A"}, {"name": "A"}]})",
        // An entity's own member under the name of one it inherits.
        R"({"entities": [{"name": "P", "attributes": [{"name": "x", "type": "string"}]},
                         {"name": "C", "parent": "P", "attributes": [{"name": "x", "type": "int32"}]}]})",
        R"({"entities": [{"name": "P", "relationships": [{"name": "r", "destination": "P"}]},
                         {"name": "C", "parent": "P", "attributes": [{"name": "r", "type": "string"}]}]})",
        R"({"entities": [{"name": "P", "relationships": [{"name": "r", "destination": "P"}]},
                         {"name": "C", "parent": "P", "relationships": [{"name": "r", "destination": "C"}]}]})",
        R"({"entities": [{"name": "P", "attributes": [{"name": "r", "type": "string"}]},
                         {"name": "C", "parent": "P", "relationships": [{"name": "r", "destination": "P"}]}]})",
        "not json",
    };
    for (const char *json : bad) {
        Error error;
        // Both signs of failure are required: no model comes back and the error is set. The JSON
        // text is printed with a failure since the loop gives no other hint of the case.
        EXPECT_FALSE(Model::fromJson(json, &error)) << json;
        EXPECT_TRUE(error) << json;
    }
}

TEST(Model, SiblingsSharingAKeyColumnKeepTheirOwnInverseSetsAndCaseClashesGetTheirOwnColumns)
{
    // Grid, Chart and News all live in Template's table. Grid and Chart both call their
    // relationship item, so they can share a key column, while News has Item and Title, which
    // differ from item and the inherited title by case alone. SQLite compares column names without
    // case, so those two need columns under other names.
    const char *json = R"({"entities": [
      {"name": "Owner", "relationships": [
        {"name": "grids", "destination": "Grid", "toMany": true, "inverse": "item"},
        {"name": "charts", "destination": "Chart", "toMany": true, "inverse": "item"},
        {"name": "news", "destination": "News", "toMany": true, "inverse": "Item"}]},
      {"name": "Template", "attributes": [{"name": "title", "type": "string"}]},
      {"name": "Grid", "parent": "Template", "relationships": [{"name": "item", "destination": "Owner", "inverse": "grids"}]},
      {"name": "Chart", "parent": "Template", "relationships": [{"name": "item", "destination": "Owner", "inverse": "charts"}]},
      {"name": "News", "parent": "Template", "attributes": [{"name": "Title", "type": "int32"}],
       "relationships": [{"name": "Item", "destination": "Owner", "inverse": "news"}]}
    ]})";
    std::shared_ptr<Coordinator> coordinator;
    Error error;
    ASSERT_TRUE(open(freshStorePath(), json, &error, &coordinator)) << error.localizedDescription().toStdString();
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    Ref<ManagedObject> owner = context->insertNewObject(QStringLiteral("Owner"));
    for (const char *entity : {"Grid", "Chart", "News"}) {
        Ref<ManagedObject> t = context->insertNewObject(QString::fromLatin1(entity));
        t->setValueForKey(QStringLiteral("t"), QStringLiteral("title"));
        // Comparing through a QByteArray compares the characters; two plain char pointers would be
        // compared by address. The relationship's name depends on the case here, so News needs its
        // own spelling.
        t->setValueForKey(objectValue(owner.get()), entity == QByteArray("News") ? QStringLiteral("Item") : QStringLiteral("item"));
    }
    ASSERT_TRUE(context->save(&error)) << error.localizedDescription().toStdString();
    auto fresh = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    const Ref<ManagedObject> stored = fresh->executeFetchRequest(FetchRequest(QStringLiteral("Owner"))).value(0);
    ASSERT_TRUE(stored);
    // One object of each kind points at the same owner. If grids were looked up in the shared key
    // column by the owner's key alone, the Chart row would match too and the set would have 2
    // members instead of 1.
    for (const char *relationship : {"grids", "charts", "news"})
        EXPECT_EQ(stored->valueForKey(QString::fromLatin1(relationship)).toList().size(), 1) << relationship;
    // The same separation has to hold when the relationship is followed inside a query and the
    // condition reads an attribute that Grid inherits from Template.
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(QStringLiteral("Owner"))
                                              .where(Key(QStringLiteral("grids")).any(Key(QStringLiteral("title")) == "t"))),
              1);
    // A fetch of the parent entity includes its subentities: one Grid, one Chart and one News
    // carry the title t, which makes 3.
    EXPECT_EQ(fresh->countForFetchRequest(FetchRequest(QStringLiteral("Template")).where(Key(QStringLiteral("title")) == "t")), 3);
}

namespace {

// The statements an open runs, heard through the store's trace.
QStringList statementsOfOpen(const QString &path, const char *json, Error *error)
{
    // The list is shared with the trace callback, which holds its own reference. The callback thus
    // never writes to a list that is gone, whatever the order in which the trace and this function
    // end.
    auto sink = std::make_shared<QStringList>();
    Coordinator::setStatementTrace([sink](const QString &sql) { sink->append(sql); });
    const bool opened = open(path, json, error);
    // The trace belongs to the class and not to one coordinator, so leaving it set would add the
    // statements of later opens to this list.
    Coordinator::setStatementTrace(nullptr);
    EXPECT_TRUE(opened) << error->localizedDescription().toStdString();
    return *sink;
}

// Counts by exact, case-sensitive prefix. "CREATE" therefore covers tables and indexes alike,
// "CREATE TABLE" just tables, and a statement that merely contains the word further on is not
// counted.
qsizetype countStarting(const QStringList &statements, const QString &start)
{
    return std::count_if(statements.begin(), statements.end(), [&](const QString &sql) { return sql.startsWith(start); });
}

} // namespace

TEST(Coordinator, AStartWithAnUnchangedModelReadsOneRecordAndCreatesNothing)
{
    const QString path = freshStorePath();
    Error error;
    // The first open creates the file, so it must show CREATE statements. Without this check the
    // zero counts below would also pass if the trace heard nothing.
    const QStringList first = statementsOfOpen(path, modelV2, &error);
    EXPECT_GT(countStarting(first, QStringLiteral("CREATE INDEX")), 0);
    EXPECT_GT(countStarting(first, QStringLiteral("CREATE TABLE")), 0);

    // Goes through a second and a third start, so a second start that left the file needing work
    // would show up in the third.
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        const QStringList again = statementsOfOpen(path, modelV2, &error);
        for (const char *start : {"CREATE", "ALTER", "PRAGMA table_info", "INSERT", "DELETE", "BEGIN"})
            EXPECT_EQ(countStarting(again, QString::fromLatin1(start)), 0) << start << ": " << again.join(QStringLiteral("; ")).toStdString();
        // Exactly one read of the schema record is allowed, and together with the zero counts
        // above it shows that this read is enough to settle that the file fits the model.
        EXPECT_EQ(countStarting(again, QStringLiteral("SELECT Z_SCHEMA")), 1);
    }
}

// The connection that opened the file serves the first context, which then opens nothing; the
// next context opens its own. A file moved away or replaced since is not served by the old one.
TEST(Coordinator, TheOpeningConnectionServesTheFirstContextWhileTheFileIsTheSame)
{
    auto sink = std::make_shared<QStringList>();
    Coordinator::setStatementTrace([sink](const QString &sql) { sink->append(sql); });
    const auto opensOnFirstCount = [&](const std::shared_ptr<Coordinator> &coordinator) {
        sink->clear();
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        Error error;
        EXPECT_GE(context->countForFetchRequest(FetchRequest(QStringLiteral("Note")), &error), 0);
        return countStarting(*sink, QStringLiteral("PRAGMA journal_mode"));
    };
    const QString path = freshStorePath();
    Error error;
    std::shared_ptr<Coordinator> coordinator;
    ASSERT_TRUE(open(path, modelV2, &error, &coordinator)) << error.localizedDescription().toStdString();
    // The opening connection is handed over once: the first context finds it and opens none, the
    // second finds it gone and opens 1.
    EXPECT_EQ(opensOnFirstCount(coordinator), 0);
    EXPECT_EQ(opensOnFirstCount(coordinator), 1);

    // Opening again gives a new coordinator whose opening connection is still unused, which the
    // replacement test below depends on.
    ASSERT_TRUE(open(path, modelV2, &error, &coordinator));
    const QString aside = path + QStringLiteral(".aside");
    // Copying, removing and renaming puts a file with the same bytes at the same path, so neither
    // path nor content gives the swap away. An old connection would go on reading the removed
    // file, and a count of 1 shows that it was dropped in favour of a new one.
    ASSERT_TRUE(QFile::copy(path, aside));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(aside, path));
    EXPECT_EQ(opensOnFirstCount(coordinator), 1) << "served by a connection to the replaced file";
    Coordinator::setStatementTrace(nullptr);
}

// Every connection a context opens keeps a page cache big enough for the indexes that a save of
// a large list walks, so the save does not read the same pages from the file again and again.
TEST(Coordinator, AContextsConnectionKeepsALargePageCache)
{
    auto sink = std::make_shared<QStringList>();
    Coordinator::setStatementTrace([sink](const QString &sql) { sink->append(sql); });
    const QString path = freshStorePath();
    Error error;
    std::shared_ptr<Coordinator> coordinator;
    ASSERT_TRUE(open(path, modelV2, &error, &coordinator)) << error.localizedDescription().toStdString();
    for (int context = 1; context <= 2; ++context) {
        SCOPED_TRACE(context);
        // Clearing here removes whatever the open or the previous round ran, so the count below
        // belongs to this context alone. In SQLite a negative cache_size is in KiB, so -32768 asks
        // for 32 MiB whatever the page size.
        sink->clear();
        auto main = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        EXPECT_GE(main->countForFetchRequest(FetchRequest(QStringLiteral("Note")), &error), 0);
        // The first is served by the connection that opened the file, the second opens its own.
        EXPECT_EQ(countStarting(*sink, QStringLiteral("PRAGMA cache_size=-32768")), context == 2 ? 1 : 0)
            << sink->join(QStringLiteral("; ")).toStdString();
    }
    Coordinator::setStatementTrace(nullptr);
}

TEST(Coordinator, AChangedModelStillMigratesAndThenStartsQuickly)
{
    const QString path = freshStorePath();
    Error error;
    (void)statementsOfOpen(path, modelV1, &error);
    // Note already exists in the file, so its new members arrive by ALTER TABLE and the new index
    // by CREATE INDEX. The single insert into Z_METADATA shows the record being written once for
    // the whole migration.
    const QStringList migration = statementsOfOpen(path, modelV2, &error);
    EXPECT_GT(countStarting(migration, QStringLiteral("ALTER TABLE")), 0) << migration.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(countStarting(migration, QStringLiteral("CREATE INDEX")), 0);
    EXPECT_EQ(countStarting(migration, QStringLiteral("INSERT INTO Z_METADATA")), 1);
    EXPECT_FALSE(pragma(path, "SELECT name FROM sqlite_master WHERE name = 'Note_text'").isEmpty());

    // A migrated file must look unchanged at its next start. If the migration did not store the
    // new model's record, this open would go through the creating statements again.
    const QStringList after = statementsOfOpen(path, modelV2, &error);
    EXPECT_EQ(countStarting(after, QStringLiteral("CREATE")), 0) << after.join(QStringLiteral("; ")).toStdString();
}

// The record an open compares is written without building the document; it must stay the very
// text earlier versions stored, or every existing store would take the slow path at each start.
TEST(Model, SchemaTextIsTheCompactDocumentOfTheSchema)
{
    const char *oddNames = R"({"entities": [
      {"name": "Zeta", "attributes": [{"name": "b", "type": "string"}, {"name": "a", "type": "bool"}],
       "relationships": [{"name": "alpha", "destination": "Alpha", "inverse": "zs"}]},
      {"name": "Caf\u00e9", "attributes": [{"name": "say \"hi\"", "type": "string"}]},
      {"name": "Alpha", "relationships": [{"name": "zs", "destination": "Zeta", "toMany": true, "inverse": "alpha"}]}
    ]})";
    std::vector<std::shared_ptr<const Model>> models{model(modelV1), model(modelV2), model(modelTypeChanged), testModel()};
    Error error;
    // QStringLiteral needs a string literal, so APP_MODEL_PATH has to be a macro that the build
    // defines as a quoted path.
    models.push_back(Model::load(QStringLiteral(APP_MODEL_PATH), &error));
    ASSERT_TRUE(models.back()) << error.localizedDescription().toStdString();
    models.push_back(Model::fromJson(oddNames, &error));
    ASSERT_TRUE(models.back()) << error.localizedDescription().toStdString();
    // A character the writer must not copy as it stands, at the start, the end and the middle of
    // a run of eight characters and in the tail after it, in the name of an entity, an attribute
    // and a relationship's destination.
    for (const char *odd : {"\\\"", "\\\\", "\\u007f", "\\u001f", "\\u00e9", "\\u4e2d", "\\ud83d\\ude00"}) {
        // The odd character goes before letter 1, 8, 9 or 13 of sixteen. Seven characters at four
        // places make 28 models. What is inserted is the JSON escape, which the parser turns into
        // the character, so the place counted here is also its place in the parsed name.
        for (const int at : {0, 7, 8, 12}) {
            const QString name = QStringLiteral("abcdefghijklmnop").insert(at, QString::fromLatin1(odd));
            // One arg() call replaces all the %1 marks, so the same odd name lands in both
            // entities, the attribute and the destination. The prefixes E and F keep the two
            // entity names apart.
            const QString json = QStringLiteral(R"({"entities": [
              {"name": "E%1", "attributes": [{"name": "%1", "type": "string"}],
               "relationships": [{"name": "r", "destination": "F%1"}]},
              {"name": "F%1"}]})").arg(name);
            models.push_back(Model::fromJson(json.toUtf8(), &error));
            ASSERT_TRUE(models.back()) << json.toStdString() << ": " << error.localizedDescription().toStdString();
        }
    }
    for (size_t i = 0; i < models.size(); ++i) {
        // Traces just the index, because most of these models are built in the loop and have no
        // name to print.
        SCOPED_TRACE(i);
        ASSERT_TRUE(models[i]);
        // Qt's own compact writer is the reference. The comparison is exact, so the order of keys,
        // the spacing and the choice of escapes all have to agree.
        EXPECT_EQ(models[i]->schemaText(), QJsonDocument::fromVariant(models[i]->schema()).toJson(QJsonDocument::Compact));
    }
}

// A table is known empty while it held nothing at open and no key of its family went out since;
// anything else may hold rows and must be read.
TEST(Coordinator, MayHoldRows_FalseOnlyForATableEmptyAtOpenWithNoInsertSince)
{
    const QString path = freshStorePath();
    std::shared_ptr<Coordinator> coordinator;
    Error error;
    ASSERT_TRUE(open(path, modelV2, &error, &coordinator)) << error.localizedDescription().toStdString();
    const EntityDescription *note = coordinator->model()->entity(QStringLiteral("Note"));
    const EntityDescription *folder = coordinator->model()->entity(QStringLiteral("Folder"));
    ASSERT_TRUE(note && folder);
    EXPECT_FALSE(coordinator->mayHoldRows(note));
    EXPECT_FALSE(coordinator->mayHoldRows(folder));
    // An entity the coordinator does not know gets the careful answer. A false "may hold rows"
    // costs a read, while a false "empty" would hide stored rows.
    EXPECT_TRUE(coordinator->mayHoldRows(nullptr)) << "no root of the model";

    {
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        // The answer changes at the insert and not at the save, because the new object takes a key
        // at once. Folder has given out no key and still counts as empty.
        Ref<ManagedObject> unsaved = context->insertNewObject(QStringLiteral("Note"));
        ASSERT_TRUE(unsaved);
        EXPECT_TRUE(coordinator->mayHoldRows(note)) << "an insert, saved or not";
        EXPECT_FALSE(coordinator->mayHoldRows(folder));
        ASSERT_TRUE(context->save(&error));
    }

    // A null sql leaves the file as it is; otherwise the statement is run on it between two opens.
    struct Case
    {
        const char *name;
        const char *sql;
        bool noteMayHoldRows;
    };
    // The order of the cases matters as they work on one file: the first finds the row saved
    // above, the second deletes that row and expects the table to be known as empty again.
    for (const Case &c : {Case{"rows at open", nullptr, true}, Case{"all rows deleted before the open", "DELETE FROM Note", false}}) {
        SCOPED_TRACE(c.name);
        // Lets the coordinator go before another connection writes to the file. The note and
        // folder pointers belong to its model and must not be used from here on.
        coordinator.reset();
        if (c.sql) {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        ASSERT_TRUE(open(path, modelV2, &error, &coordinator));
        // Looks the entity up again in the new coordinator's model, since the reopened store comes
        // with a model of its own.
        EXPECT_EQ(coordinator->mayHoldRows(coordinator->model()->entity(QStringLiteral("Note"))), c.noteMayHoldRows);
        EXPECT_FALSE(coordinator->mayHoldRows(coordinator->model()->entity(QStringLiteral("Folder"))));
    }
}

// Where siblings' members land in their root's table: the same name and storage share a column,
// a name that clashes without case (or the store's own columns) gets its entity's prefix, then a
// number; a later member takes the column whose own name it has.
TEST(Model, SiblingMembersShareOrGetColumnsOfTheirOwn)
{
    struct Case
    {
        const char *name;
        const char *siblings; // the members of three siblings A, B, C under one root
        QStringList columns;  // the root's table, after Z_PK and Z_ENT
    };
    // In "same name, other storage" B cannot share A's string column and gets B_x; C matches B in
    // name and type and still gets C_x, so sharing happens at the plain name and not at a prefixed
    // one. In "a prefixed name taken" A holds B_x and B's x takes x, so B's X clashes with x, its
    // prefixed form B_X clashes with B_x, and it ends as B_X2. The last case shows that accented
    // letters are also compared without case.
    const Case cases[] = {
        {"same name and storage", R"([{"name": "x", "type": "string"}], [{"name": "x", "type": "string"}], [])",
         {QStringLiteral("x")}},
        {"same name, other storage", R"([{"name": "x", "type": "string"}], [{"name": "x", "type": "int32"}], [{"name": "x", "type": "int32"}])",
         {QStringLiteral("x"), QStringLiteral("B_x"), QStringLiteral("C_x")}},
        {"clash without case", R"([{"name": "x", "type": "string"}], [{"name": "X", "type": "string"}], [{"name": "X", "type": "string"}])",
         {QStringLiteral("x"), QStringLiteral("B_X"), QStringLiteral("C_X")}},
        {"a prefixed name taken", R"([{"name": "B_x", "type": "int32"}], [{"name": "x", "type": "string"}, {"name": "X", "type": "string"}], [])",
         {QStringLiteral("B_x"), QStringLiteral("x"), QStringLiteral("B_X2")}},
        {"the store's own columns", R"([{"name": "z_pk", "type": "string"}], [{"name": "Z_ENT", "type": "int32"}], [])",
         {QStringLiteral("A_z_pk"), QStringLiteral("B_Z_ENT")}},
        {"names beyond ASCII", R"([{"name": "\u00e9t\u00e9", "type": "string"}], [{"name": "\u00c9T\u00c9", "type": "string"}], [{"name": "\u00e9t\u00e9", "type": "string"}])",
         {QStringLiteral("\u00e9t\u00e9"), QStringLiteral("B_\u00c9T\u00c9")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString members = QString::fromUtf8(c.siblings);
        // The three member lists, split at the top-level "], [".
        const QStringList lists = members.mid(1, members.size() - 2).split(QStringLiteral("], ["));
        // For "[a], [b], []" the outer brackets are cut off and the split gives a, b and an empty
        // string. Empty parts are kept, so a sibling without members still counts and the size is
        // 3.
        ASSERT_EQ(lists.size(), 3);
        // The three lists are put in by one arg() call with three arguments, which does not look
        // for marks in text it has just inserted. Root has no members, so all the columns compared
        // below come from A, B and C.
        const QString json = QStringLiteral(R"({"entities": [{"name": "Root", "abstract": true},
            {"name": "A", "parent": "Root", "attributes": [%1]},
            {"name": "B", "parent": "Root", "attributes": [%2]},
            {"name": "C", "parent": "Root", "attributes": [%3]}]})")
                                 .arg(lists[0], lists[1], lists[2]);
        Error error;
        const std::shared_ptr<const Model> m = Model::fromJson(json.toUtf8(), &error);
        ASSERT_TRUE(m) << error.localizedDescription().toStdString();
        EXPECT_EQ(m->entity(QStringLiteral("Root"))->tableColumns(), c.columns) << m->entity(QStringLiteral("Root"))->tableColumns().join(QLatin1Char(',')).toStdString();
    }
}

// A subentity finds what it inherits at the places its parent has them, then its own members;
// the parent does not see its children's members.
TEST(Model, SubentitiesFindInheritedMembersAtTheirParentsPlacesThenTheirOwn)
{
    // Three levels, each adding something: C extends P with an attribute and a relationship, and G
    // extends C with an attribute alone. Its relationships must therefore equal those of C.
    const std::shared_ptr<const Model> m = model(R"({"entities": [
      {"name": "P", "attributes": [{"name": "a", "type": "string"}, {"name": "b", "type": "int32"}],
       "relationships": [{"name": "link", "destination": "P"}]},
      {"name": "C", "parent": "P", "attributes": [{"name": "c", "type": "bool"}],
       "relationships": [{"name": "other", "destination": "P"}]},
      {"name": "G", "parent": "C", "attributes": [{"name": "d", "type": "double"}]}
    ]})");
    ASSERT_TRUE(m);
    struct Case
    {
        const char *entity;
        QStringList attributes;
        QStringList relationships;
    };
    // The lists are in index order. For G that gives a 0, b 1, c 2 and d 3, and separately link 0
    // and other 1, since attributes and relationships are numbered apart.
    const Case cases[] = {
        {"P", {QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("link")}},
        {"C", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {QStringLiteral("link"), QStringLiteral("other")}},
        {"G", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, {QStringLiteral("link"), QStringLiteral("other")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entity);
        const EntityDescription *e = m->entity(QString::fromLatin1(c.entity));
        ASSERT_TRUE(e);
        ASSERT_EQ(e->attributes().size(), size_t(c.attributes.size()));
        for (int i = 0; i < c.attributes.size(); ++i) {
            EXPECT_EQ(e->attributeIndex(c.attributes[i]), i) << c.attributes[i].toStdString();
            EXPECT_EQ(e->attributes()[size_t(i)].index, i);
            // An attribute's name must not be found among the relationships; -1 is the answer for
            // a name that is not there.
            EXPECT_EQ(e->relationshipIndex(c.attributes[i]), -1);
        }
        for (int i = 0; i < c.relationships.size(); ++i) {
            EXPECT_EQ(e->relationshipIndex(c.relationships[i]), i) << c.relationships[i].toStdString();
            EXPECT_EQ(e->relationship(c.relationships[i])->index, i);
        }
        // Looks from the other side: d is visible in G alone, and other is visible in C and G but
        // not in P, where it would be a child's member.
        EXPECT_EQ(e->attributeIndex(QStringLiteral("d")), QString::fromLatin1(c.entity) == QLatin1String("G") ? 3 : -1);
        EXPECT_EQ(e->relationshipIndex(QStringLiteral("other")), QString::fromLatin1(c.entity) == QLatin1String("P") ? -1 : 1);
    }
}

// Every root's counter starts after the largest key its table holds at open, however many roots
// the model has (the keys are read many tables per statement), and only a table that holds rows
// may hold rows.
TEST(Coordinator, KeysOfEveryRootContinueAfterTheLargestStoredOne)
{
    // With a single root the one table stays empty, three roots mix empty and filled tables, and
    // 230 give a model with far more tables than the others.
    for (const int roots : {1, 3, 230}) {
        SCOPED_TRACE(roots);
        QStringList entities;
        for (int i = 0; i < roots; ++i)
            entities << QStringLiteral(R"({"name": "T%1", "attributes": [{"name": "v", "type": "int32", "indexed": true}]})").arg(i);
        const QByteArray json = QStringLiteral(R"({"entities": [%1]})").arg(entities.join(QLatin1Char(','))).toUtf8();
        const QString path = freshStorePath();
        Error error;
        std::shared_ptr<Coordinator> coordinator = std::make_shared<Coordinator>(model(json.constData()));
        // This open just creates the tables. The coordinator is let go right after it, so the rows
        // are added while no store is open here and the next open has to find them.
        ASSERT_TRUE(coordinator->addSQLiteStore(path, {}, &error)) << error.localizedDescription().toStdString();
        coordinator.reset();

        // Rows written by an earlier run: a table's largest key, after deleted ones, in some tables.
        auto largestKey = [](int table) -> qint64 { return table % 3 == 0 ? 0 : qint64(table) * 1000 + 7; };
        // In largestKey, 0 stands for a table left empty, which is every third one: T0 and T3 stay
        // empty, while T1 gets 1007, T2 gets 2007 and T4 gets 4007.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        for (int i = 0; i < roots; ++i) {
            if (largestKey(i) == 0)
                continue;
            // For T1 this inserts the keys 1, 1007 and 1012 and then deletes 1012. The largest key
            // still stored is 1007, so the next one must be 1008: neither the low key nor the
            // deleted one may decide it.
            const QByteArray sql = QStringLiteral(R"(INSERT INTO "T%1" (Z_PK, Z_ENT, v) VALUES (1, 'T%1', 1), (%2, 'T%1', 2), (%3, 'T%1', 3);
                                                     DELETE FROM "T%1" WHERE Z_PK = %3)")
                                       .arg(i).arg(largestKey(i)).arg(largestKey(i) + 5).toUtf8();
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        }
        sqlite3_close(db);

        coordinator = std::make_shared<Coordinator>(model(json.constData()));
        ASSERT_TRUE(coordinator->addSQLiteStore(path, {}, &error)) << error.localizedDescription().toStdString();
        for (int i = 0; i < roots; ++i) {
            const EntityDescription *root = coordinator->model()->entity(QStringLiteral("T%1").arg(i));
            ASSERT_TRUE(root);
            // Has to be asked before nextPrimaryKey, because handing out a key makes the table one
            // that may hold rows, and an empty table would then no longer answer false.
            EXPECT_EQ(coordinator->mayHoldRows(root), largestKey(i) > 0) << i;
            // An empty table has 0 as its largest key, so its numbering starts at 1.
            EXPECT_EQ(coordinator->nextPrimaryKey(root), largestKey(i) + 1) << i;
        }
    }
}

namespace {

// The statements an open with `options` runs.
QStringList statementsOfOpenWith(const QString &path, const char *json, const StoreOptions &options,
                                 std::shared_ptr<Coordinator> *out = nullptr)
{
    auto sink = std::make_shared<QStringList>();
    Coordinator::setStatementTrace([sink](const QString &sql) { sink->append(sql); });
    auto coordinator = std::make_shared<Coordinator>(model(json));
    Error error;
    const bool opened = coordinator->addSQLiteStore(path, options, &error);
    // Cleared before the coordinator is handed out, so what the caller does with it later is not
    // added to the list.
    Coordinator::setStatementTrace(nullptr);
    EXPECT_TRUE(opened) << error.localizedDescription().toStdString();
    if (out)
        *out = coordinator;
    return *sink;
}

// Every table and index of the file, as created.
QStringList schemaOf(const QString &path)
{
    // Reads through a plain connection, ordered by name, so two files compare equal when they hold
    // the same objects whatever the order of creation. The SQL text is included, so a difference
    // in a column or its type shows as well.
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt *s = nullptr;
    QStringList result;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            result << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0))) + QLatin1Char(' ')
                          + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))) + QLatin1Char(' ')
                          + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 2)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

qsizetype notesIn(const std::shared_ptr<Coordinator> &coordinator)
{
    // A new context at each call, so the count comes from the store and not from objects that
    // another context holds.
    auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
    return context->countForFetchRequest(FetchRequest(QStringLiteral("Note")));
}

} // namespace

// The first new store leaves a copy of itself, empty; a later new store starts as that copy and
// runs no statement that creates anything, yet holds the same tables and indexes and works as one
// created statement by statement. What the first store then holds stays out of the copy.
TEST(Coordinator, ANewStoreStartsAsTheKeptEmptyCopy_WhichHoldsTheSchemaOnly)
{
    StoreOptions options;
    // One path in the options is used for all the opens of this test. The first open finds no copy
    // there and leaves one, and later new stores start from it.
    options.emptyStoreCopy = freshStorePath();
    const QString first = freshStorePath();
    std::shared_ptr<Coordinator> coordinator;
    EXPECT_GT(countStarting(statementsOfOpenWith(first, modelV2, options, &coordinator), QStringLiteral("CREATE TABLE")), 0);
    ASSERT_TRUE(QFileInfo::exists(options.emptyStoreCopy));
    {
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        // Saved after the copy was made. A copy that followed the live store would bring this row
        // into the second store.
        context->insertNewObject(QStringLiteral("Note"))->setValueForKey(QStringLiteral("the first user's"), QStringLiteral("text"));
        Error error;
        ASSERT_TRUE(context->save(&error)) << error.localizedDescription().toStdString();
    }

    const QString second = freshStorePath();
    const QStringList statements = statementsOfOpenWith(second, modelV2, options, &coordinator);
    for (const char *start : {"CREATE", "ALTER", "PRAGMA table_info", "INSERT", "BEGIN"})
        EXPECT_EQ(countStarting(statements, QString::fromLatin1(start)), 0) << start << ": " << statements.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(schemaOf(second), schemaOf(first));
    EXPECT_EQ(notesIn(coordinator), 0);
    // The store began as a copy of another file, and its permissions must still keep group and
    // others from reading it.
    EXPECT_EQ(QFileInfo(second).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    {
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        context->insertNewObject(QStringLiteral("Note"))->setValueForKey(QStringLiteral("the second user's"), QStringLiteral("text"));
        Error error;
        ASSERT_TRUE(context->save(&error)) << error.localizedDescription().toStdString();
        auto fresh = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        const QList<Ref<ManagedObject>> notes = fresh->executeFetchRequest(FetchRequest(QStringLiteral("Note")));
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes[0]->valueForKey(QStringLiteral("text")).toString(), QStringLiteral("the second user's"));
    }
    // An existing store is opened as it is, never replaced by the copy.
    statementsOfOpenWith(first, modelV2, options, &coordinator);
    // The first store's path exists already, so its one note must still be there. Starting from
    // the empty copy here would lose stored data.
    EXPECT_EQ(notesIn(coordinator), 1);

    // A third store shows that writing to the second, which started from the copy, has not changed
    // the copy itself.
    const QString third = freshStorePath();
    statementsOfOpenWith(third, modelV2, options, &coordinator);
    EXPECT_EQ(notesIn(coordinator), 0);
}

// An open that holds the copy back writes nothing until told; what the store gets meanwhile stays
// out of the copy, which is the store as the open created it.
TEST(Coordinator, AnEmptyCopyHeldBackIsWrittenWhenTold_AsTheOpenMadeIt)
{
    StoreOptions options;
    options.emptyStoreCopy = freshStorePath();
    // With this off, the open creates the store but leaves the writing of the copy to a later
    // keepEmptyCopy() call.
    options.keepsEmptyCopyAtOpen = false;
    std::shared_ptr<Coordinator> coordinator;
    statementsOfOpenWith(freshStorePath(), modelV2, options, &coordinator);
    EXPECT_FALSE(QFileInfo::exists(options.emptyStoreCopy));
    {
        auto context = Context::create(Context::ConcurrencyType::MainQueue, coordinator);
        context->insertNewObject(QStringLiteral("Note"))->setValueForKey(QStringLiteral("meanwhile"), QStringLiteral("text"));
        Error error;
        ASSERT_TRUE(context->save(&error)) << error.localizedDescription().toStdString();
    }
    // By now the store holds a saved note, so copying the file as it stands would carry that note
    // along. The count of 0 at the end shows that the copy has the state from the open.
    coordinator->keepEmptyCopy();
    ASSERT_TRUE(QFileInfo::exists(options.emptyStoreCopy));

    const QString next = freshStorePath();
    EXPECT_EQ(countStarting(statementsOfOpenWith(next, modelV2, options, &coordinator), QStringLiteral("CREATE")), 0);
    EXPECT_EQ(notesIn(coordinator), 0);
}

// A kept copy that is no database, or the empty store of an older model, is not used: the new
// store is created statement by statement, and the copy is made again for the model of now.
TEST(Coordinator, AKeptCopyOfAnotherModelOrNoDatabaseIsMadeAgain)
{
    struct Case
    {
        // Puts an unusable file at the copy's path before the store is opened. The functions
        // return nothing, which is what allows ASSERT inside them.
        const char *name;
        std::function<void(const QString &copy)> leave;
    };
    const std::vector<Case> cases{
        {"no database", [](const QString &copy) {
             QFile file(copy);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(8192, 'x'));
         }},
        {"cut short", [](const QString &copy) {
             // Makes a real copy by opening a throwaway store and then cuts it in half, so the
             // file still begins like a database but its later pages are gone.
             StoreOptions older;
             older.emptyStoreCopy = copy;
             statementsOfOpenWith(freshStorePath(), modelV2, older);
             QFile file(copy);
             ASSERT_TRUE(file.resize(file.size() / 2));
         }},
        {"another model", [](const QString &copy) {
             // This copy is a sound database whose schema belongs to modelV1, so it has to be
             // turned down by comparing models and not by a read error.
             StoreOptions older;
             older.emptyStoreCopy = copy;
             statementsOfOpenWith(freshStorePath(), modelV1, older);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoreOptions options;
        options.emptyStoreCopy = freshStorePath();
        c.leave(options.emptyStoreCopy);
        // An ASSERT that fails inside the function ends that function alone, so the test checks
        // here that the unusable copy is really in place.
        ASSERT_TRUE(QFileInfo::exists(options.emptyStoreCopy));

        const QString path = freshStorePath();
        std::shared_ptr<Coordinator> coordinator;
        // CREATE TABLE statements show that the copy was not used, and the open must still
        // succeed: a bad copy costs time but does not fail the new store.
        EXPECT_GT(countStarting(statementsOfOpenWith(path, modelV2, options, &coordinator), QStringLiteral("CREATE TABLE")), 0);
        EXPECT_EQ(notesIn(coordinator), 0);
        EXPECT_FALSE(pragma(path, "SELECT name FROM sqlite_master WHERE name = 'Note_text'").isEmpty());

        const QString next = freshStorePath();
        // The next new store runs no CREATE, so the open before it must have replaced the bad copy
        // with one for the current model.
        EXPECT_EQ(countStarting(statementsOfOpenWith(next, modelV2, options, &coordinator), QStringLiteral("CREATE")), 0);
        EXPECT_EQ(schemaOf(next), schemaOf(path));
    }
}
