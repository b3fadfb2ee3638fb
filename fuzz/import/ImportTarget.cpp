/*
 * Feeds fuzz input, read as one JSON reply or an array of them, through the import code and checks
 * what is left in the store. The entry point sets up one store for the process, and importOne
 * picks the imports to run from the keys a reply holds. Each import is driven to its completion by
 * runImport before the next one starts. For data given as an object, a DataExpectation is worked
 * out before the import and compared with the SQLite file afterwards if the import reports
 * success. Once the replies of an input are done, checkStore examines the whole file, and any
 * broken invariant aborts the process through finding.
 */
#include "fuzz/import/ImportTarget.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLUser.h"
#include "import/ZLCoreDataImport.h"
#include "import/ZLImportReader.h"
#include "platform/store/Context.h"
#include "platform/store/Model.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

using R = ZLImportReader;
using platform::store::EntityDescription;

namespace {

// A store grows with what the inputs leave; it starts again now and then, so runs stay fast.
constexpr int kInputsPerStore = 500;

// Does not return, so callers can go on to use what they have just tested: entityNamed, for one,
// dereferences its pointer right after the check.
[[noreturn]] void finding(const char *invariant, const QString &detail)
{
    std::fprintf(stderr, "import invariant broken: %s: %s\n", invariant, qPrintable(detail));
    std::abort();
}

void ensureUser()
{
    // Does nothing when a user already exists or when there is no main context to insert into. A
    // failed save aborts without naming an invariant, as it happens before the input is read.
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    if (ZLCoreData::currentUser() || !main)
        return;
    platform::store::Ref<ZLUser> user = main->insert<ZLUser>();
    user->setUserName(QStringLiteral("fuzz"));
    platform::Error error;
    if (!main->save(&error))
        std::abort();
}

// Runs one import and the main queue until its completion; a second call or none is a finding.
// Answers the completion's flag.
bool runImport(const std::function<void(ZLCoreDataImport::Completion)> &start)
{
    int calls = 0;
    bool flag = false;
    QEventLoop loop;
    // The callback refers to locals of this function, so a late second call has to arrive before
    // the function returns; the waiting and event processing below give it that chance.
    start([&](bool value) {
        ++calls;
        flag = value;
        loop.quit();
    });
    // A completion may be called before start returns. Its quit() would then have come before
    // exec(), where it has no effect, and the loop would wait for a call that has already been
    // made.
    if (calls == 0)
        loop.exec();
    // What the import queued after its completion (performance records) runs before the next.
    ZLCoreData::stack().waitForBackgroundWork();
    // Delivers what the background work posted to this thread, so that a second completion waiting
    // in the event queue is counted before the check below.
    QCoreApplication::processEvents();
    if (calls != 1)
        finding("every import completes once", QStringLiteral("%1 completions").arg(calls));
    return flag;
}

// The text as the store keeps it: each lone surrogate a replacement character.
QString storedForm(const QString &text)
{
    QString mended = text;
    for (qsizetype i = 0; i < mended.size(); ++i) {
        if (!mended.at(i).isSurrogate())
            continue;
        // A high surrogate followed by a low one is a valid pair, and both units are stepped over:
        // D83D DE00 stays as it is. A D83D on its own, or a low surrogate with no high one before
        // it, becomes U+FFFD. The length never changes, as one unit replaces one unit.
        if (mended.at(i).isHighSurrogate() && i + 1 < mended.size() && mended.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        mended[i] = QChar(QChar::ReplacementCharacter);
    }
    return mended;
}

QString quotedName(const QString &name)
{
    // Doubling the inner quotes is SQL's escape inside a quoted identifier: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A read-only connection of its own on the store file: what was saved, not what a context holds.
class StoreFile
{
public:
    // Opening read-only never creates the file, so a missing store is a finding rather than an
    // empty database that would pass the checks.
    StoreFile()
    {
        const QString path = ZLCoreData::stack().applicationDocumentsDirectory() + QStringLiteral("/ZLDatabaseModel.sqlite");
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            finding("the store file opens", path);
        // Waits up to five seconds for a lock held by another connection instead of failing at
        // once with a busy error.
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~StoreFile() { sqlite3_close(m_db); }
    // Copies are ruled out because each would close the same handle.
    StoreFile(const StoreFile &) = delete;
    StoreFile &operator=(const StoreFile &) = delete;

    // Runs one statement to its end and answers its rows as lists of values. Binds are matched to
    // the placeholders in order; strings are bound as text and everything else as a 64-bit
    // integer. A statement that fails to prepare or to step is a finding, so callers never see a
    // partial result.
    QList<QVariantList> rows(const QString &sql, const QVariantList &binds = {}) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            finding("the store file reads", sql + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
        for (int i = 0; i < binds.size(); ++i) {
            if (binds.at(i).typeId() == QMetaType::QString) {
                const QString text = binds.at(i).toString();
                // SQLite counts bind positions from 1 and takes the length in bytes, hence two per
                // UTF-16 unit. SQLITE_TRANSIENT makes it copy the text, which is needed because
                // the local string is gone before the statement is stepped.
                sqlite3_bind_text16(statement, i + 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(statement, i + 1, binds.at(i).toLongLong());
            }
        }
        QList<QVariantList> result;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // A NULL stays an invalid QVariant, which lets rowText tell a row without an
                // identifier from one whose identifier is 0. Types other than integer and NULL are
                // read as text.
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(statement, c))); break;
                case SQLITE_NULL: row << QVariant(); break;
                default:
                    row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)),
                                                      sqlite3_column_bytes(statement, c)));
                }
            }
            result << row;
        }
        // The loop also ends on an error, and only SQLITE_DONE says that the rows are complete.
        if (rc != SQLITE_DONE)
            finding("the store file reads", sql + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

const EntityDescription &entityNamed(const QString &name)
{
    // An unknown name is a finding, so a check cannot pass just because it asked about an entity
    // the model does not have.
    const EntityDescription *entity = ZLCoreData::stack().managedObjectModel()->entity(name);
    if (!entity)
        finding("the model knows the entity", name);
    return *entity;
}

// "Z_ENT IN (...)" for the entity and those below it.
QString familyCondition(const EntityDescription &entity)
{
    // Z_ENT holds the entity's name. For an entity A with one child B the result is Z_ENT IN
    // ('A','B'), so a query on A's table also counts records stored as B.
    QStringList names;
    for (const EntityDescription *member : entity.family())
        names << QLatin1Char('\'') + member->name() + QLatin1Char('\'');
    return QStringLiteral("Z_ENT IN (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString attributeColumn(const EntityDescription &entity, const QString &name)
{
    const platform::store::AttributeDescription *attribute = entity.attribute(name);
    if (!attribute)
        finding("the model knows the attribute", entity.name() + QLatin1Char('.') + name);
    return quotedName(attribute->columnName);
}

QString relationshipColumn(const EntityDescription &entity, const QString &name)
{
    const platform::store::RelationshipDescription *relationship = entity.relationship(name);
    // A to-many relationship is refused along with an unknown one, as callers need a column on
    // this entity's own table to compare or group by.
    if (!relationship || relationship->toMany)
        finding("the model knows the to-one relationship", entity.name() + QLatin1Char('.') + name);
    return quotedName(relationship->columnName);
}

void checkIntegrity(const StoreFile &file)
{
    // SQLite answers a single row "ok" for a sound file and otherwise a row for each problem, so
    // the rows are joined to report them together.
    const QList<QVariantList> answer = file.rows(QStringLiteral("PRAGMA integrity_check"));
    if (answer.size() != 1 || answer.first().value(0).toString() != QLatin1String("ok")) {
        QStringList lines;
        for (const QVariantList &row : answer)
            lines << row.value(0).toString();
        finding("PRAGMA integrity_check passes", lines.join(QLatin1Char('\n')));
    }
}

// Owners that a record may lack by design: a data item of a kind no application lists, or one
// a report or template names only by identifier (its delete rule is the unused-item sweep); a
// slicer's stored values, which are kept and replaced by the slicer's identifier.
bool mayGoWithoutOwner(const EntityDescription &entity)
{
    static const QSet<QString> free{QStringLiteral("ZLDataItem"), QStringLiteral("ZLSlicerValue")};
    // Starts at the entity itself and climbs through its parents, so entities derived from the two
    // listed are exempt as well.
    for (const EntityDescription *e = &entity; e; e = e->parent())
        if (free.contains(e->name()))
            return true;
    return false;
}

// Every record whose owners delete it with them (a cascade on the other side) has one of them:
// one that none holds is never found, and nothing ever deletes it.
void checkOwners(const StoreFile &file)
{
    QStringList orphans;
    for (const auto &entity : ZLCoreData::stack().managedObjectModel()->entities()) {
        // Each concrete entity is examined under its own name, not with its family, because the
        // relationships that can own it are read from that entity.
        if (entity->isAbstract() || mayGoWithoutOwner(*entity))
            continue;
        QStringList ownerless;
        QStringList owners;
        for (const platform::store::RelationshipDescription &relationship : entity->relationships()) {
            // What counts as an owner is a to-one relationship whose other side cascades its
            // delete to this record. Other relationships may be null without making it an orphan.
            if (relationship.toMany || !relationship.inverse || relationship.inverse->deleteRule != platform::store::DeleteRule::Cascade)
                continue;
            ownerless << quotedName(relationship.columnName) + QStringLiteral(" IS NULL");
            owners << relationship.name;
        }
        // With no owning relationship there is nothing to lack, and the condition built below
        // would end in a bare AND.
        if (ownerless.isEmpty())
            continue;
        // The null tests are joined with AND, so a record that could belong to either of two
        // owners is counted only when both columns are null.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Z_ENT = ? AND %2")
                                .arg(quotedName(entity->tableName()), ownerless.join(QStringLiteral(" AND ")));
        const qint64 count = file.rows(sql, {entity->name()}).value(0).value(0).toLongLong();
        if (count > 0)
            orphans << QStringLiteral("%1 %2 without %3").arg(count).arg(entity->name(), owners.join(QStringLiteral(" or ")));
    }
    // Reported after the loop, so one run names each entity that has orphans.
    if (!orphans.isEmpty())
        finding("no record is owned by nothing", orphans.join(QStringLiteral("; ")));
}

// Identifiers that lookups answer only when exactly one record holds them, within an owner
// when one is named.
void checkUnique(const StoreFile &file)
{
    struct Unique
    {
        const char *entity;
        const char *attribute;
        const char *scope; // a to-one relationship, or none
    };
    // Records with a null identifier are left out by the query below, so several of them do not
    // clash.
    static const Unique identifiers[] = {
        {"ZLReport", "reportID", nullptr},   {"ZLApplication", "appID", nullptr}, {"ZLDataItem", "dataItemID", nullptr},
        {"ZLXib", "xibID", "application"},   {"ZLFolder", "name", "application"}, {"ZLSlicer", "slicerID", "report"},
    };
    for (const Unique &u : identifiers) {
        const EntityDescription &entity = entityNamed(QString::fromLatin1(u.entity));
        const QString key = attributeColumn(entity, QString::fromLatin1(u.attribute));
        // With a scope the count is taken per owner: two ZLXib records with the same xibID pass
        // under different applications and fail under the same one. GROUP BY puts nulls together,
        // so records with no owner are compared with one another.
        const QString groups = u.scope ? relationshipColumn(entity, QString::fromLatin1(u.scope)) + QStringLiteral(", ") + key : key;
        const QString sql = QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %3 AND %1 IS NOT NULL GROUP BY %4 HAVING COUNT(*) > 1")
                                .arg(key, quotedName(entity.tableName()), familyCondition(entity), groups);
        const QList<QVariantList> shared = file.rows(sql);
        if (!shared.isEmpty())
            finding("identifiers lookups treat as unique stay unique",
                    QStringLiteral("%1.%2 \"%3\" is held by %4 records")
                        .arg(entity.name(), QString::fromLatin1(u.attribute), shared.first().value(0).toString())
                        .arg(shared.first().value(1).toLongLong()));
    }
    // At most one record of each of these may exist in the whole store; none at all is accepted.
    for (const char *single : {"ZLUser", "ZLOrganization"}) {
        const EntityDescription &entity = entityNamed(QString::fromLatin1(single));
        const qint64 count =
            file.rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quotedName(entity.tableName()), familyCondition(entity)))
                .value(0).value(0).toLongLong();
        if (count > 1)
            finding("identifiers lookups treat as unique stay unique", QStringLiteral("%1 %2 records").arg(count).arg(entity.name()));
    }
}

void checkStore()
{
    // The connection is opened for this one round of checks and closed at its end. Integrity goes
    // first, so that a damaged file is reported as such and not as a missing owner or a duplicate.
    const StoreFile file;
    checkIntegrity(file);
    checkOwners(file);
    checkUnique(file);
}

// --- What a successful data import must have stored ---

// One row as comparable text: its identifier and its cells ordered by column, each part
// length-prefixed so that no value can pass for another split.
QString rowText(const QVariant &rowID, std::vector<std::pair<QString, QString>> cells)
{
    // Sorting makes the order of the cells irrelevant while repeated cells still count. Row 7 with
    // the cell a = "xy" becomes 7|1:a2:xy, and a row without an identifier starts with "-".
    std::sort(cells.begin(), cells.end());
    QString text = rowID.isValid() ? QString::number(rowID.toLongLong()) : QStringLiteral("-");
    for (const auto &[column, value] : cells)
        text += QLatin1Char('|') + QString::number(column.size()) + QLatin1Char(':') + column + QString::number(value.size())
                + QLatin1Char(':') + value;
    return text;
}

// The common form to which both the reply and the store are reduced, so that two plain list
// comparisons decide whether an import was faithful. Columns keep their order because it is part
// of what is checked; rows are sorted because the query that reads them back sets no order.
struct ItemContent
{
    QStringList columns; // each column's four texts, in the reply's order
    QStringList rows;    // sorted
};

ItemContent contentOfReply(const QJsonObject &item)
{
    ItemContent content;
    if (const std::optional<QJsonArray> columns = R::array(item, QLatin1StringView("Columns")))
        for (const QJsonValue &entry : *columns) {
            const QJsonObject column = entry.toObject();
            // A column whose identifier is not text is not expected in the store, and its other
            // texts are ignored with it.
            if (!R::isText(column, QLatin1StringView("DataItemColumnID")))
                continue;
            // The texts pass through storedForm because the other side is read back from the file,
            // where lone surrogates have already been replaced.
            QStringList texts;
            for (const char *key : {"DataItemColumnID", "DataItemColumnName", "DataType", "ColumnWidestValue"})
                texts << storedForm(R::text(column, QLatin1StringView(key)));
            content.columns << texts.join(QChar(0x1F));
        }
    if (const std::optional<QJsonArray> rows = R::array(item, QLatin1StringView("Rows")))
        for (const QJsonValue &entry : *rows) {
            if (!entry.isObject())
                continue;
            const QJsonObject row = entry.toObject();
            std::vector<std::pair<QString, QString>> cells;
            QVariant rowID;
            for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
                // Any string member is a cell, even one named "ID"; only an "ID" that is not a
                // string can give the row its identifier. Members of other types are left out, so
                // {"ID": 7, "a": "xy", "b": true} yields row 7 with the single cell a.
                if (it.value().isString())
                    cells.emplace_back(storedForm(it.key()), storedForm(it.value().toString()));
                else if (it.key() == QLatin1String("ID"))
                    if (const std::optional<qint64> id = R::number(it.value()))
                        rowID = *id;
            }
            content.rows << rowText(rowID, std::move(cells));
        }
    // Done after the last row is added, to match the sorted list that contentOfStore answers.
    content.rows.sort();
    return content;
}

// The stored item with that identifier: its key, update identifier; none when not stored.
std::optional<std::pair<qint64, QString>> storedItem(const StoreFile &file, const QString &dataItemID)
{
    // Looks the identifier up in its stored form, since a raw lone surrogate would not match the
    // saved text. If several records hold it, the one with the lowest key is answered. A null
    // update identifier comes back as an empty string.
    const EntityDescription &item = entityNamed(QStringLiteral("ZLDataItem"));
    const QList<QVariantList> found =
        file.rows(QStringLiteral("SELECT Z_PK, %1 FROM %2 WHERE %3 AND %4 = ? ORDER BY Z_PK")
                      .arg(attributeColumn(item, QStringLiteral("updateID")), quotedName(item.tableName()), familyCondition(item),
                           attributeColumn(item, QStringLiteral("dataItemID"))),
                  {storedForm(dataItemID)});
    if (found.isEmpty())
        return std::nullopt;
    return std::make_pair(found.first().value(0).toLongLong(), found.first().value(1).toString());
}

ItemContent contentOfStore(const StoreFile &file, qint64 itemKey)
{
    ItemContent content;
    const EntityDescription &column = entityNamed(QStringLiteral("ZLDIColumn"));
    // Ordered by primary key because the result is compared position by position with the columns
    // of the reply.
    const QList<QVariantList> columns = file.rows(
        QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 AND %7 = ? ORDER BY Z_PK")
            .arg(attributeColumn(column, QStringLiteral("columnID")), attributeColumn(column, QStringLiteral("name")),
                 attributeColumn(column, QStringLiteral("dataType")), attributeColumn(column, QStringLiteral("columnWidestValue")),
                 quotedName(column.tableName()), familyCondition(column), relationshipColumn(column, QStringLiteral("dataItem"))),
        {itemKey});
    for (const QVariantList &row : columns) {
        QStringList texts;
        for (const QVariant &value : row)
            texts << value.toString();
        content.columns << texts.join(QChar(0x1F));
    }
    const EntityDescription &rowEntity = entityNamed(QStringLiteral("ZLDIRow"));
    const EntityDescription &cell = entityNamed(QStringLiteral("ZLDICell"));
    // Used as a subquery with a placeholder of its own, so the cells of the whole item come from
    // one query with the item's key as its only bind.
    const QString rowKeys = QStringLiteral("SELECT Z_PK FROM %1 WHERE %2 AND %3 = ?")
                                .arg(quotedName(rowEntity.tableName()), familyCondition(rowEntity),
                                     relationshipColumn(rowEntity, QStringLiteral("dataItem")));
    QHash<qint64, std::vector<std::pair<QString, QString>>> cellsByRow;
    for (const QVariantList &row : file.rows(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 AND %1 IN (%6)")
                                                 .arg(relationshipColumn(cell, QStringLiteral("row")),
                                                      attributeColumn(cell, QStringLiteral("columnID")),
                                                      attributeColumn(cell, QStringLiteral("value")), quotedName(cell.tableName()),
                                                      familyCondition(cell), rowKeys),
                                             {itemKey}))
        cellsByRow[row.value(0).toLongLong()].emplace_back(row.value(1).toString(), row.value(2).toString());
    // Rows are listed from their own table and not from the cells, so a row that has no cells
    // still counts: take() then answers an empty vector and the text is the identifier alone.
    for (const QVariantList &row : file.rows(QStringLiteral("SELECT Z_PK, %1 FROM %2 WHERE %3 AND %4 = ?")
                                                 .arg(attributeColumn(rowEntity, QStringLiteral("rowID")),
                                                      quotedName(rowEntity.tableName()), familyCondition(rowEntity),
                                                      relationshipColumn(rowEntity, QStringLiteral("dataItem"))),
                                             {itemKey}))
        content.rows << rowText(row.value(1), cellsByRow.take(row.value(0).toLongLong()));
    content.rows.sort();
    return content;
}

// The items a data import must leave with the reply's content, worked out from the reply and
// the store before the import: an item whose update identifier is unchanged keeps its rows, a
// kind the client does not read changes nothing, a later entry with the same identifier wins.
class DataExpectation
{
public:
    // The defaults describe the import of a report's data. The history import turns both flags
    // off, so an unchanged update identifier does not keep the old content and Calendar items are
    // not expected, and it names a fixed identifier under which the item is stored.
    struct Rules
    {
        bool keepsUnchanged = true;
        bool withCalendar = true;
        QString storedID; // when not the reply's
    };

    // Has to run before the import it describes, because it reads the update identifiers that the
    // store holds at that moment. Afterwards they would be the new ones and items would wrongly
    // look unchanged.
    DataExpectation(const QList<QJsonObject> &items, const Rules &rules)
    {
        static const QString emptyUpdateID = QStringLiteral("00000000-0000-0000-0000-000000000000");
        static const QSet<QString> kinds{QStringLiteral("Regular"), QStringLiteral("Simple List"),
                                         QStringLiteral("Dynamic Collection"), QStringLiteral("Color Simple List")};
        const StoreFile file;
        std::map<QString, std::optional<QString>> updateIDs; // by stored identifier; none: not stored
        for (const QJsonObject &item : items) {
            if (!R::isText(item, QLatin1StringView("DataItemID")))
                continue;
            const QString id = rules.storedID.isNull() ? R::text(item, QLatin1StringView("DataItemID")) : rules.storedID;
            const QString updateID = R::text(item, QLatin1StringView("UpdateID"));
            const QString type = R::text(item, QLatin1StringView("StructureType"), QStringLiteral("Regular"));
            // The store is asked once per identifier. From then on the map carries what the
            // earlier entries of this same reply would have left.
            if (!updateIDs.count(id)) {
                const auto stored = storedItem(file, id);
                updateIDs[id] = stored ? std::optional<QString>(stored->second) : std::nullopt;
            }
            std::optional<QString> &stored = updateIDs[id];
            // Take two readable entries for an item not yet stored. If both carry the update
            // identifier u1, the second is skipped here and the first one's content is expected;
            // if the second carries u2, it replaces the first. The constant above never counts as
            // unchanged.
            if (stored && rules.keepsUnchanged && updateID != emptyUpdateID && storedForm(updateID) == *stored)
                continue;
            // Skipping before the two assignments leaves an earlier expectation for the same
            // identifier in force.
            if (!kinds.contains(type) && !(rules.withCalendar && type == QLatin1String("Calendar")))
                continue;
            stored = storedForm(updateID);
            m_expected[id] = contentOfReply(item);
        }
    }

    // Meant for after a successful import, and opens its own connection to read what was saved by
    // then. Items for which nothing was expected are not looked at.
    void check() const
    {
        const StoreFile file;
        for (const auto &[id, wanted] : m_expected) {
            const auto stored = storedItem(file, id);
            if (!stored)
                finding("a successful data import stores the reply's items", id);
            const ItemContent found = contentOfStore(file, stored->first);
            if (found.columns != wanted.columns)
                finding("a successful data import stores exactly the reply's columns",
                        QStringLiteral("%1: %2 stored, %3 in the reply").arg(id).arg(found.columns.size()).arg(wanted.columns.size()));
            if (found.rows != wanted.rows)
                finding("a successful data import stores exactly the reply's rows and cells",
                        QStringLiteral("%1: %2 rows stored, %3 in the reply").arg(id).arg(found.rows.size()).arg(wanted.rows.size()));
        }
    }

private:
    std::map<QString, ItemContent> m_expected;
};

QList<QJsonObject> objectsOf(const QJsonArray &entries)
{
    QList<QJsonObject> objects;
    // An entry that is not an object becomes an empty one, so the list keeps the length and order
    // of the array.
    for (const QJsonValue &entry : entries)
        objects << entry.toObject();
    return objects;
}

// The report a reply answers: the one its request named ("ReportID" beside the reply's keys),
// else the one its metadata names.
QString askedReportID(const QJsonObject &reply)
{
    // Only a string counts as asked for: a numeric "ReportID" falls through to the metadata, and
    // if that has none either the answer is an empty string.
    const QJsonValue asked = reply.value(QLatin1String("ReportID"));
    if (asked.isString())
        return asked.toString();
    return reply.value(QLatin1String("ReportMetaData")).toObject().value(QLatin1String("ReportID")).toString();
}

// The sections are not exclusive: a reply with several of the keys goes through several imports in
// turn, each working on the store that the one before it left, with the report's metadata last.
void importOne(const QJsonObject &reply)
{
    if (reply.contains(QLatin1String("Applications")) || reply.contains(QLatin1String("ExternalCredentials")))
        runImport([&](ZLCoreDataImport::Completion done) { ZLCoreDataImport::saveApplicationsList(reply, std::move(done)); });
    const QJsonValue replyData = reply.value(QLatin1String("Data"));
    // A parameters reply names its report; an action data reply's list belongs to no stored action.
    if (reply.value(QLatin1String("Parameters")).isArray() && !reply.value(QLatin1String("Parameters")).toArray().isEmpty()) {
        // When no report is found, the import is still run, with a default-constructed object
        // identifier in its place.
        const platform::store::Ref<ZLReport> report = ZLCoreData::reportWithID(reply.value(QLatin1String("ReportID")).toString());
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveParameters(reply.value(QLatin1String("Parameters")).toArray(),
                                             report ? report->objectID() : platform::store::ObjectID(), std::move(done));
        });
    }
    // For a list, no expectation is built: this import is held to completing once and to the store
    // checks made after the input.
    if (replyData.isArray())
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveData(replyData.toArray(), platform::store::ObjectID(), std::move(done));
        });
    if (replyData.isObject()) {
        const QJsonObject items = replyData.toObject();
        // Built ahead of the import and used only if the import reports success, so a refused
        // reply is not measured against its content.
        const DataExpectation reportData(objectsOf(items.value(QLatin1String("Data")).toArray()), {});
        if (runImport([&](ZLCoreDataImport::Completion done) {
                ZLCoreDataImport::saveData(items, [](float) {}, std::move(done), platform::store::Ref<ZLReport>());
            }))
            reportData.check();
        // The same reply is imported a second time as history. Its expectation is built here,
        // after the first import, and takes the inner object as the single item, while the import
        // itself is handed the whole reply.
        if (items.contains(QLatin1String("DataItemID"))) {
            const DataExpectation history({items}, {false, false, QStringLiteral("History")});
            if (runImport([&](ZLCoreDataImport::Completion done) { ZLCoreDataImport::saveData(reply, QStringLiteral("History"), std::move(done)); }))
                history.check();
        }
    }
    // Card documents are checked by building their widgets, which needs the widget application.
    if (reply.contains(QLatin1String("CardUIFiles")) && qobject_cast<QApplication *>(QCoreApplication::instance()))
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveCards(reply.value(QLatin1String("CardUIFiles")), askedReportID(reply), std::move(done));
        });
    const QJsonValue metadata = reply.value(QLatin1String("ReportMetaData"));
    if (metadata.isObject()) {
        const QString reportID = askedReportID(reply);
        runImport([&](ZLCoreDataImport::Completion done) {
            ZLCoreDataImport::saveReport(metadata.toObject(), reportID, [](float) {}, std::move(done));
        });
    }
}

} // namespace

namespace fuzz {

int importReply(const uint8_t *data, size_t size)
{
    // Kept for the whole process: torn down after the application object, its queues would wait
    // for an event loop that is gone.
    static StoreStack *stack = nullptr;
    // These statics live as long as the process, so what one input stores is still there for the
    // next until the store is made anew.
    static int inputs = 0;
    static bool hasUser = false;
    if (!stack) {
        stack = new StoreStack;
        StoreStack::setShared(stack);
        stack->registerCoreDataMergeNotif();
        ZLCoreDataImport::registerGridTemplateImports();
        ZLCoreDataImport::registerViewTemplateBodies();
    }
    // The count goes up before the test, so the 500th and 1000th inputs are the ones that begin
    // with a new store.
    if (++inputs % kInputsPerStore == 0) {
        // A store that cannot be made anew is no input's fault: stop here rather than feed the
        // inputs that follow to a store in an unknown state.
        if (const platform::Error error = ZLCoreData::reCreateDataBase())
            qFatal("the store could not be made anew: %s", qPrintable(error.localizedDescription()));
        // The new store needs its user added again, which the next block does only when this flag
        // is false.
        hasUser = false;
    }
    if (!hasUser) {
        ensureUser();
        hasUser = true;
    }

    // fromRawData does not copy, so the parser reads the caller's buffer directly; it has to stay
    // valid until fromJson returns.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (document.isObject()) {
        importOne(document.object());
    } else if (document.isArray()) {
        // Replies one after another, as a session receives them.
        for (const QJsonValue &reply : document.array())
            if (reply.isObject())
                importOne(reply.toObject());
    } else {
        // Input that is not a JSON object or array reached no import, so the store has not changed
        // and its checks are skipped.
        return 0;
    }
    // Runs once per input, after the last reply of an array, so a finding here may stem from any
    // of that input's replies.
    checkStore();
    return 0;
}

} // namespace fuzz
