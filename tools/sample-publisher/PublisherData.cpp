/*
 * Loads a folder of JSON files into memory once and answers look-ups from it afterwards. load()
 * creates the object and loadAll() fills its tables, ending with checkReferences(), so a caller
 * gets either a complete, cross-checked object or a null pointer and an error text. From then on
 * the tables are only read, except for the users document: a password change rewrites it, so
 * user() and setPasswordHash() share one mutex. Functions that turn a name into a path ask
 * isPlainFileName() first, which keeps the result inside its folder.
 */
#include "PublisherData.h"

#include "DataItemGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace samplepublisher {

namespace {

// The optional separates a failure from a valid but empty object: "{}" comes back as a value. Each
// error text starts with the path, and loadAll() passes it on unchanged.
std::optional<QJsonObject> readObject(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // An empty file ends here as well, because Qt reports empty input as a parse error.
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2 at offset %3")
                     .arg(path, parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    // A top-level array parses without error, but the callers look up keys, so it has to be turned
    // down separately.
    if (!document.isObject()) {
        *error = QStringLiteral("%1: the top level is not an object").arg(path);
        return std::nullopt;
    }
    return document.object();
}

// Sorting by name makes the load order repeatable, which matters where a later file replaces an
// entry of an earlier one. A missing folder gives an empty list, so it counts as having no files.
QStringList jsonFiles(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Missing keys become empty texts or lists, except the status, which falls back to "Valid".
// Nothing is refused here; checkReferences() insists on the name and the hash.
User userFromObject(const QJsonObject &object)
{
    User user;
    user.userName = object.value(QLatin1String("UserName")).toString();
    user.passwordHash = object.value(QLatin1String("PasswordHash")).toString().toUtf8();
    for (const QJsonValue &app : object.value(QLatin1String("Applications")).toArray())
        user.applications << app.toString();
    user.defaultApplication = object.value(QLatin1String("DefaultApplication")).toString();
    user.passwordStatus = object.value(QLatin1String("PasswordStatus")).toString(QStringLiteral("Valid"));
    user.passwordMessage = object.value(QLatin1String("PasswordMessage")).toString();
    return user;
}

} // namespace

// This is an allow list: slashes, backslashes, colons and spaces fail simply because they are not
// listed, and ".." fails on its leading dot. So "logo-1.png" passes, while "../server.json" and
// "a/b.png" do not.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.size() > 200)
        return false;
    for (const QChar c : name) {
        // The ranges are spelled out because QChar's own letter and digit tests also accept
        // characters outside ASCII.
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!allowed)
            return false;
    }
    return true;
}

std::unique_ptr<PublisherData> PublisherData::load(const QString &folder, QString *error)
{
    // The constructor is private, which std::make_unique cannot reach, hence the plain new. On
    // failure the half-filled object is destroyed with this pointer.
    std::unique_ptr<PublisherData> data(new PublisherData);
    // Kept absolute, so that later paths do not depend on the process's working directory.
    data->m_folder = QDir(folder).absolutePath();
    if (!data->loadAll(error))
        return nullptr;
    return data;
}

bool PublisherData::loadAll(QString *error)
{
    const QDir dir(m_folder);
    auto settings = readObject(dir.filePath(QStringLiteral("server.json")), error);
    if (!settings)
        return false;
    m_settings = *settings;

    auto users = readObject(dir.filePath(QStringLiteral("users.json")), error);
    if (!users)
        return false;
    // No lock is needed while loading, since no other thread can know the object before load()
    // returns it.
    m_usersDocument = *users;

    for (const QString &path : jsonFiles(dir.filePath(QStringLiteral("applications")))) {
        auto app = readObject(path, error);
        if (!app)
            return false;
        const QString id = app->value(QLatin1String("ApplicationID")).toString();
        if (id.isEmpty()) {
            *error = QStringLiteral("%1: no \"ApplicationID\"").arg(path);
            return false;
        }
        m_applications.insert(id, *app);
        // Builds the reverse index from report to application, which later decides who may see a
        // report. A report listed twice belongs to the application read last: if a.json and b.json
        // both list "R1", it goes to the one in b.json.
        for (const QJsonValue &folderValue : app->value(QLatin1String("Folders")).toArray()) {
            for (const QJsonValue &report : folderValue.toObject().value(QLatin1String("Reports")).toArray())
                m_reportApplication.insert(report.toString(), id);
        }
    }

    for (const QString &path : jsonFiles(dir.filePath(QStringLiteral("reports")))) {
        auto report = readObject(path, error);
        if (!report)
            return false;
        const QString id = report->value(QLatin1String("ReportID")).toString();
        if (id.isEmpty()) {
            *error = QStringLiteral("%1: no \"ReportID\"").arg(path);
            return false;
        }
        m_reports.insert(id, *report);
    }

    for (const QString &path : jsonFiles(dir.filePath(QStringLiteral("dataitems")))) {
        auto item = readObject(path, error);
        if (!item)
            return false;
        const QString id = item->value(QLatin1String("DataItemID")).toString();
        if (id.isEmpty()) {
            *error = QStringLiteral("%1: no \"DataItemID\"").arg(path);
            return false;
        }
        // A non-empty "Generate" object replaces the whole item with a generated one. Only the
        // identifier and "UpdateID" are carried over from the file, and a missing row or column
        // count is passed as 0.
        const QJsonObject generate = item->value(QLatin1String("Generate")).toObject();
        if (!generate.isEmpty()) {
            *item = generateDataItem(id, item->value(QLatin1String("UpdateID")).toString(),
                                     generate.value(QLatin1String("Rows")).toInt(),
                                     generate.value(QLatin1String("Columns")).toInt());
        }
        m_dataItems.insert(id, *item);
    }

    const QDir cardsDir(dir.filePath(QStringLiteral("cards")));
    // Cards are optional: without cards.json the table stays empty and loading goes on. Once the
    // file exists, one unreadable card fails the whole load.
    if (cardsDir.exists(QStringLiteral("cards.json"))) {
        auto cards = readObject(cardsDir.filePath(QStringLiteral("cards.json")), error);
        if (!cards)
            return false;
        for (const QJsonValue &value : cards->value(QLatin1String("Cards")).toArray()) {
            const QJsonObject object = value.toObject();
            Card card;
            card.fileName = object.value(QLatin1String("FileName")).toString();
            card.updateID = object.value(QLatin1String("UpdateID")).toString();
            const QString file = object.value(QLatin1String("File")).toString();
            QFile content(cardsDir.filePath(file));
            // The name test must stay left of the open: it short-circuits, so a name such as
            // "../x" never opens a file outside the cards folder.
            if (!isPlainFileName(file) || !content.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("%1: card file \"%2\" cannot be read")
                             .arg(cardsDir.filePath(QStringLiteral("cards.json")), file);
                return false;
            }
            card.bytes = content.readAll();
            // The key is "FileName", the name that requests use, which may differ from "File", the
            // name on disk.
            m_cards.insert(card.fileName, card);
        }
    }
    // Runs last because it compares the tables with each other and needs them all filled.
    return checkReferences(error);
}

// Gathers every problem instead of stopping at the first, so that one start shows all that has to
// be corrected. The error text is touched only if there is a problem.
bool PublisherData::checkReferences(QString *error) const
{
    QStringList problems;
    for (auto it = m_reportApplication.constBegin(); it != m_reportApplication.constEnd(); ++it) {
        if (!m_reports.contains(it.key()))
            problems << QStringLiteral("applications/%1: no report \"%2\"").arg(it.value(), it.key());
    }
    QStringList userNames;
    for (const QJsonValue &value : m_usersDocument.value(QLatin1String("Users")).toArray()) {
        const User user = userFromObject(value.toObject());
        // Lower-cased because user() ignores letter case: an anonymous user "Guest" must match an
        // entry "guest" here just as it does there.
        userNames << user.userName.toLower();
        if (user.userName.isEmpty() || user.passwordHash.isEmpty())
            problems << QStringLiteral("users.json: every user needs \"UserName\" and \"PasswordHash\"");
        for (const QString &app : user.applications) {
            if (!m_applications.contains(app))
                problems << QStringLiteral("users.json: %1 lists no such application \"%2\"").arg(user.userName, app);
        }
        // An empty default is allowed and means that the user has none.
        if (!user.defaultApplication.isEmpty() && !user.applications.contains(user.defaultApplication))
            problems << QStringLiteral("users.json: %1's default application is not among the user's").arg(user.userName);
    }
    if (!anonymousUserName().isEmpty() && !userNames.contains(anonymousUserName().toLower()))
        problems << QStringLiteral("server.json: the anonymous user \"%1\" is not in users.json").arg(anonymousUserName());
    if (!problems.isEmpty())
        *error = QStringLiteral("%1: %2").arg(m_folder, problems.join(QStringLiteral("; ")));
    return problems.isEmpty();
}

QString PublisherData::anonymousUserName() const
{
    return m_settings.value(QLatin1String("Gateway")).toObject().value(QLatin1String("AnonymousUser")).toString();
}

// Returns a copy, which stays valid after the lock is released even if another thread changes the
// password. With names that differ only in case, the first entry wins.
std::optional<User> PublisherData::user(const QString &userName) const
{
    std::lock_guard lock(m_usersMutex);
    // Sign-in names are e-mail addresses, which people type in any letter case.
    for (const QJsonValue &value : m_usersDocument.value(QLatin1String("Users")).toArray()) {
        const QJsonObject object = value.toObject();
        if (object.value(QLatin1String("UserName")).toString().compare(userName, Qt::CaseInsensitive) == 0)
            return userFromObject(object);
    }
    return std::nullopt;
}

bool PublisherData::setPasswordHash(const QString &userName, const QByteArray &hash, QString *error)
{
    std::lock_guard lock(m_usersMutex);
    // Qt's JSON values are copies, so a change has to be put back level by level: the object into
    // the array, then the array into the document.
    QJsonArray users = m_usersDocument.value(QLatin1String("Users")).toArray();
    for (int i = 0; i < users.size(); ++i) {
        QJsonObject object = users.at(i).toObject();
        if (object.value(QLatin1String("UserName")).toString().compare(userName, Qt::CaseInsensitive) != 0)
            continue;
        object.insert(QLatin1String("PasswordHash"), QString::fromUtf8(hash));
        // A fresh password is a valid one.
        object.insert(QLatin1String("PasswordStatus"), QStringLiteral("Valid"));
        object.remove(QLatin1String("PasswordMessage"));
        users.replace(i, object);
        m_usersDocument.insert(QLatin1String("Users"), users);
        return saveUsers(error);
    }
    *error = QStringLiteral("no such user");
    return false;
}

// Must be called with m_usersMutex held, as setPasswordHash() does. It must not lock the mutex
// itself, because a std::mutex cannot be locked twice by the same thread.
bool PublisherData::saveUsers(QString *error) const
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so an interrupted
    // write leaves the old users.json whole.
    QSaveFile file(QDir(m_folder).filePath(QStringLiteral("users.json")));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The result needs no test of its own: QSaveFile remembers a write error, and commit() then
    // fails.
    file.write(QJsonDocument(m_usersDocument).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// An unknown identifier gives an empty object, which callers recognize with isEmpty(); the same
// goes for report() and dataItem().
QJsonObject PublisherData::application(const QString &applicationID) const
{
    return m_applications.value(applicationID);
}

QJsonObject PublisherData::report(const QString &reportID) const
{
    return m_reports.value(reportID);
}

QString PublisherData::applicationOfReport(const QString &reportID) const
{
    return m_reportApplication.value(reportID);
}

QJsonObject PublisherData::dataItem(const QString &dataItemID) const
{
    return m_dataItems.value(dataItemID);
}

std::optional<Card> PublisherData::card(const QString &fileName) const
{
    const auto it = m_cards.constFind(fileName);
    if (it == m_cards.constEnd())
        return std::nullopt;
    return *it;
}

QString PublisherData::imagePath(const QString &name) const
{
    // A plain name, or one inside the portraits' folder "people/" or the site photos' "sites/".
    QString folder;
    for (const QString &sub : {QStringLiteral("people/"), QStringLiteral("sites/")})
        if (name.startsWith(sub))
            folder = sub;
    // "people/p1.png" splits into the folder "people/" and the file "p1.png". With any other
    // prefix the folder stays empty, so the slash is still in the tested part and the name is
    // refused, as is "people/../p1.png".
    const QString file = name.mid(folder.size());
    if (!isPlainFileName(file))
        return QString();
    const QString path = QDir(m_folder).filePath(QStringLiteral("images/") + folder + file);
    return QFileInfo(path).isFile() ? path : QString();
}

QString PublisherData::filePath(const QString &name) const
{
    if (!isPlainFileName(name))
        return QString();
    const QString path = QDir(m_folder).filePath(QStringLiteral("files/") + name);
    return QFileInfo(path).isFile() ? path : QString();
}

QString PublisherData::pagePath(const QString &name) const
{
    if (!isPlainFileName(name))
        return QString();
    const QString path = QDir(m_folder).filePath(QStringLiteral("pages/") + name);
    return QFileInfo(path).isFile() ? path : QString();
}

// Only builds the path, as the three functions below do. The folder may not exist yet, so whoever
// writes there has to create it first.
QString PublisherData::uploadsFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("uploads"));
}

QString PublisherData::surveysFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("surveys"));
}

QString PublisherData::feedbackFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("feedback"));
}

QString PublisherData::writeBacksFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("write-backs"));
}

} // namespace samplepublisher
