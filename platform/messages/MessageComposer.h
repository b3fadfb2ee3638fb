#pragma once

#include <QString>
#include <QUrl>
#include <QStringList>

#include <functional>

namespace platform::messages {

struct Message
{
    QStringList recipients;
    QString body;
};

enum class Result { Cancelled, Sent, Failed };

// The desktop's stand-in of the text-message composer. A desktop sends no text messages of its
// own: canSendText answers the user default "MessageCanSend", unset by default, and a message
// composed is handed on as an "sms:" address (RFC 5724: recipients, then the body as a query
// value) through the kit's scheme table; observers hear of every message composed.
class MessageComposer
{
public:
    static inline const QString kCanSendKey = QStringLiteral("MessageCanSend");

    static bool canSendText();
    static void setCanSendText(bool canSend);
    using Completion = std::function<void(Result result)>;
    // The completion runs once, on the main queue, on a later turn: Sent once the address was
    // handed on, Failed when messages cannot be sent or no handler takes "sms:".
    static void compose(const Message &message, Completion completion);

    // The "sms:" address of the message.
    static QUrl smsURL(const Message &message);

    using Observer = std::function<void(const Message &message)>;
    static int addObserver(Observer observer);
    static void removeObserver(int token);
};

} // namespace platform::messages
