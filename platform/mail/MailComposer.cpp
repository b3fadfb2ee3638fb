/*
 * Tells the observers about a message, then sends it by one of two routes chosen in the user
 * defaults: a file written to the outbox folder, or the desktop's mail program started with
 * arguments. compose() leads: it checks the setting, leaves the sending to deliver() and reports
 * the outcome through the main queue. Subjects, addresses and file names pass through the small
 * helpers before they reach a header, an argument or a path.
 */
#include "platform/mail/MailComposer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ObserverList.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>


namespace platform::mail {

namespace {

// Built on first use, so the static functions that share the list do not depend on the order in
// which files are initialised.
ObserverList<MailComposer::Observer> &observers()
{
    static ObserverList<MailComposer::Observer> all;
    return all;
}

// A header value on one line: the line breaks that would start a header of their own go.
QString oneLine(const QString &text)
{
    // Each break becomes one space, so a CR LF pair leaves two.
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// RFC 2047 encoded word; plain ASCII without specials stays as it is.
QByteArray encodedWord(const QString &text)
{
    const QString line = oneLine(text);
    // "=" and "?" count as special because they frame an encoded word; left plain, such text could
    // be read as one. "a=b" becomes "=?UTF-8?B?YT1i?=".
    bool plain = true;
    for (QChar c : line)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('=') || c == QLatin1Char('?')) {
            plain = false;
            break;
        }
    if (plain)
        return line.toLatin1();
    return "=?UTF-8?B?" + line.toUtf8().toBase64() + "?=";
}

// An address is kept only when it is one address: no spaces, brackets, commas or breaks.
bool isPlainAddress(const QString &address)
{
    // A leading dash would look like an option once the address stands among a program's
    // arguments.
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    for (QChar c : address)
        if (c.isSpace() || QStringLiteral("<>,;\"()[]\\").contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}

// Base64 in lines of at most 76 characters, the MIME limit, each ended by CR LF: 60 bytes give 80
// characters, so one line of 76 and one of 4. Empty data gives no line.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

// A name for a file of the outbox: the base name only, without separators or leading dots.
QString safeFileName(const QString &name)
{
    // "../../.profile" ends up as "profile"; ".." and a name ending in a slash leave nothing and
    // become "attachment".
    QString base = QFileInfo(name).fileName();
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    base.replace(QLatin1Char('\\'), QLatin1Char('_'));
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    return base.isEmpty() ? QStringLiteral("attachment") : base;
}

// The code is 1 for each failure made here, so only the message tells them apart.
Error failure(const QString &message)
{
    return Error(MailComposer::ErrorDomain, 1, message);
}

// Sends the message now; an error when it could not leave.
Error deliver(const Message &message)
{
    // One bad address refuses the whole message before anything is written; emlBytes() would
    // merely leave it out. Empty entries are passed over.
    for (const QString &to : message.recipients)
        if (!to.isEmpty() && !isPlainAddress(to))
            return failure(QStringLiteral("The recipient is not a mail address."));
    const QString outbox = MailComposer::outboxFolder();
    if (outbox.isEmpty())
        return failure(QStringLiteral("The outbox folder cannot be made."));
    // A random stem for this message, so its files do not overwrite those of another.
    const QString stem = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString problem;
    if (UserDefaults::standard().string(MailComposer::kTransportKey) == QLatin1String("xdg-email")) {
        QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), oneLine(message.subject),
                              QStringLiteral("--body"), message.body};
        int index = 0;
        for (const Attachment &attachment : message.attachments) {
            // The index keeps attachments of the same name apart: two called "a.pdf" end in
            // "-0-a.pdf" and "-1-a.pdf".
            const QString path = QDir(outbox).filePath(stem + QStringLiteral("-%1-").arg(index++) + safeFileName(attachment.fileName));
            if (!FileLocations::writePrivately(path, attachment.data, &problem))
                return failure(problem);
            // The program gets a path, not the data, and may read it long after this function
            // returned, so the file stays in the outbox.
            arguments << QStringLiteral("--attach") << path;
        }
        // After "--" nothing is read as an option.
        arguments << QStringLiteral("--");
        for (const QString &to : message.recipients)
            if (!to.isEmpty())
                arguments << to;
        // Success means only that the program was started; what the user does in it is not known
        // here.
        if (!QProcess::startDetached(QStringLiteral("xdg-email"), arguments))
            return failure(QStringLiteral("The mail program cannot be started."));
        return {};
    }
    if (!FileLocations::writePrivately(QDir(outbox).filePath(stem + QStringLiteral(".eml")), MailComposer::emlBytes(message), &problem))
        return failure(problem);
    return {};
}

} // namespace

bool MailComposer::canSendMail()
{
    return UserDefaults::standard().boolean(kCanSendKey);
}

void MailComposer::setCanSendMail(bool canSend)
{
    UserDefaults::standard().setValue(kCanSendKey, canSend);
}

QString MailComposer::outboxFolder()
{
    const QString path = QDir(FileLocations::dataFolder()).filePath(QStringLiteral("Outbox"));
    // mkpath() also succeeds for a folder that exists, so the permissions are set again on each
    // call.
    if (!QDir().mkpath(path))
        return {};
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QByteArray MailComposer::emlBytes(const Message &message)
{
    QStringList to;
    for (const QString &address : message.recipients)
        if (isPlainAddress(address))
            to << address;
    // The base64 alphabet has no underscore, so no encoded part can contain this boundary.
    const QByteArray boundary = "=_zenlark_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray eml;
    eml += "MIME-Version: 1.0\r\n";
    eml += "Date: " + QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    eml += "To: " + to.join(QStringLiteral(", ")).toLatin1() + "\r\n";
    eml += "Subject: " + encodedWord(message.subject) + "\r\n";
    eml += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    eml += "--" + boundary + "\r\n";
    eml += message.bodyIsHTML ? "Content-Type: text/html; charset=UTF-8\r\n" : "Content-Type: text/plain; charset=UTF-8\r\n";
    eml += "Content-Transfer-Encoding: base64\r\n\r\n";
    eml += base64Lines(message.body.toUtf8());
    for (const Attachment &attachment : message.attachments) {
        QString type = oneLine(attachment.mimeType);
        // A semicolon or quote would start parameters of its own beside the name, so such a type
        // gives way to the generic one.
        if (type.isEmpty() || type.contains(QLatin1Char(';')) || type.contains(QLatin1Char('"')))
            type = QStringLiteral("application/octet-stream");
        const QByteArray name = encodedWord(safeFileName(attachment.fileName)).replace('"', "");
        eml += "--" + boundary + "\r\n";
        eml += "Content-Type: " + type.toLatin1() + "; name=\"" + name + "\"\r\n";
        eml += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        eml += "Content-Transfer-Encoding: base64\r\n\r\n";
        eml += base64Lines(attachment.data);
    }
    eml += "--" + boundary + "--\r\n";
    return eml;
}

void MailComposer::compose(const Message &message, Completion completion)
{
    // Observers hear of the message before it is tried, even when the setting then refuses it.
    for (const Observer &observer : observers().snapshot())
        observer(message);
    Result result = Result::Sent;
    Error error;
    if (!canSendMail()) {
        result = Result::Failed;
        error = failure(QStringLiteral("No mail account is configured."));
    } else if ((error = deliver(message))) {
        result = Result::Failed;
        ZLOG_ERROR(QStringLiteral("mail not sent: %1").arg(error.localizedDescription()));
    }
    // Posted even for an early failure, so the completion does not run inside compose().
    dispatch::Queue::main()->async([completion = std::move(completion), result, error] {
        if (completion)
            completion(result, error);
    });
}

int MailComposer::addObserver(Observer observer)
{
    return observers().add(std::move(observer));
}

void MailComposer::removeObserver(int token)
{
    observers().remove(token);
}

} // namespace platform::mail
