/*
 * Hands out the device token and reads push payload files. A request copies the current source
 * under a lock, runs it on the caller's thread and passes the outcome to the main queue. Setting a
 * token, a failure or the default only swaps that one shared source, so a change reaches the
 * requests made after it. An empty source stands for the token kept on disk.
 */
#include "platform/push/DeviceToken.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRandomGenerator>
#include <QSaveFile>

namespace platform::push {

namespace {

QMutex &sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

DeviceToken::Source &currentSource()
{
    static DeviceToken::Source source;
    return source;
}

QString tokenPath()
{
    return QDir(FileLocations::dataFolder()).filePath(QStringLiteral("Push/DeviceToken"));
}

} // namespace

void DeviceToken::request(Answer answer)
{
    // Copied under the lock but called outside it, so a source may itself call setSource without a
    // deadlock.
    Source source;
    {
        QMutexLocker lock(&sourceMutex());
        source = currentSource();
    }
    std::pair<QByteArray, Error> result;
    if (source) {
        result = source();
    } else {
        Error error;
        result.first = installationToken(&error);
        result.second = error;
    }
    dispatch::Queue::main()->async([answer = std::move(answer), result] {
        if (answer)
            answer(result.second ? QByteArray() : result.first, result.second);
    });
}

void DeviceToken::setSource(Source source)
{
    QMutexLocker lock(&sourceMutex());
    currentSource() = std::move(source);
}

void DeviceToken::setToken(const QByteArray &token)
{
    setSource([token] { return std::pair<QByteArray, Error>(token, Error()); });
}

void DeviceToken::injectFailure(const Error &error)
{
    setSource([error] { return std::pair<QByteArray, Error>(QByteArray(), error); });
}

void DeviceToken::resetSource()
{
    setSource({});
}

QByteArray DeviceToken::installationToken(Error *error)
{
    const QString path = tokenPath();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray token = existing.readAll();
        // Any length other than 32 counts as no token, so a file cut short is replaced by a new
        // one below.
        if (token.size() == 32)
            return token;
    }
    QByteArray token(32, Qt::Uninitialized);
    // The generator fills whole 32-bit words: 32 bytes are 8 of them, so the length must stay a
    // multiple of 4.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(token.data()),
                                         reinterpret_cast<quint32 *>(token.data() + token.size()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A token is returned only once commit has put the file in place; one that was not kept would
    // differ at the next call.
    if (!file.open(QIODevice::WriteOnly) || file.write(token) != token.size() || !file.commit()) {
        setError(error, Error(ErrorDomain, 3000, QStringLiteral("The device token could not be kept")));
        return {};
    }
    return token;
}

std::optional<QVariantMap> readPayloadFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, Error(ErrorDomain, 3001, QStringLiteral("The payload file could not be read")));
        return std::nullopt;
    }
    // At most 1 << 20 = 1,048,576 bytes are read, whatever the size of the file.
    const QByteArray data = file.read(1 << 20);
    QJsonParseError jsonError;
    const QJsonDocument json = QJsonDocument::fromJson(data, &jsonError);
    if (jsonError.error == QJsonParseError::NoError && json.isObject())
        return json.object().toVariantMap();
    // JSON whose top level is an array also ends up here, and then fails as no dictionary.
    const QVariant list = PropertyList::fromData(data);
    if (list.typeId() == QMetaType::QVariantMap)
        return list.toMap();
    setError(error, Error(ErrorDomain, 3002, QStringLiteral("The payload file holds no dictionary")));
    return std::nullopt;
}

} // namespace platform::push
