#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::mail {

struct Attachment
{
    QByteArray data;
    QString mimeType;
    QString fileName;
};

struct Message
{
    QStringList recipients;
    QString subject;
    QString body;
    bool bodyIsHTML = false;
    QList<Attachment> attachments;
};

enum class Result { Cancelled, Saved, Sent, Failed };

// The desktop's mail composer. Whether mail can be sent is a setting (user default
// "MailCanSend"); how a message leaves is another ("MailTransport"): "eml" (the default) writes
// it as a file of the outbox folder, "xdg-email" hands it to the desktop's mail program.
class MailComposer
{
public:
    static inline const QString kCanSendKey = QStringLiteral("MailCanSend");
    static inline const QString kTransportKey = QStringLiteral("MailTransport");
    static inline const QString ErrorDomain = QStringLiteral("ZLMailErrorDomain");

    static bool canSendMail();
    static void setCanSendMail(bool canSend);
    // Under the data folder, made on first use, readable by the user only.
    static QString outboxFolder();

    // The message as an RFC 5322 document: every header encoded (RFC 2047) with line breaks
    // taken out, so no field can add a header; bodies and attachments in base64.
    static QByteArray emlBytes(const Message &message);

    using Completion = std::function<void(Result result, const Error &error)>;
    // The completion runs once, on the main queue, on a later turn.
    static void compose(const Message &message, Completion completion);

    // Told of every message composed (tests read what the app sent).
    using Observer = std::function<void(const Message &message)>;
    static int addObserver(Observer observer);
    static void removeObserver(int token);
};

} // namespace platform::mail
