/*
 * Turns a message into an address for another application to open and reports the outcome through
 * a completion. compose tells the observers first, then checks the stored setting and the handler
 * before it opens anything. The observer list is shared by the whole process and created on first
 * use.
 */
#include "platform/messages/MessageComposer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ObserverList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Application.h"



namespace platform::messages {

namespace {

ObserverList<MessageComposer::Observer> &observers()
{
    static ObserverList<MessageComposer::Observer> all;
    return all;
}

} // namespace

bool MessageComposer::canSendText()
{
    return UserDefaults::standard().boolean(kCanSendKey);
}

void MessageComposer::setCanSendText(bool canSend)
{
    UserDefaults::standard().setValue(kCanSendKey, canSend);
}

QUrl MessageComposer::smsURL(const Message &message)
{
    QStringList recipients;
    // "+" is left as it is while a comma inside a recipient becomes %2C, so the joining commas
    // only separate: "+1 555" and "22" give "sms:+1%20555,22".
    for (const QString &to : message.recipients)
        recipients << QString::fromLatin1(QUrl::toPercentEncoding(to, "+"));
    QString text = QStringLiteral("sms:") + recipients.join(QLatin1Char(','));
    if (!message.body.isEmpty())
        text += QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(message.body));
    return QUrl(text, QUrl::StrictMode);
}

void MessageComposer::compose(const Message &message, Completion completion)
{
    // Observers run on the caller's thread before the outcome is known, so they also hear of
    // messages that end as Failed.
    for (const Observer &observer : observers().snapshot())
        observer(message);
    Result result = Result::Failed;
    kit::Application &application = kit::Application::shared();
    const QUrl sms = smsURL(message);
    if (canSendText() && application.canOpenURL(sms)) {
        application.openURL(sms);
        result = Result::Sent;
    }
    if (completion)
        dispatch::Queue::main()->async([completion = std::move(completion), result] { completion(result); });
}

int MessageComposer::addObserver(Observer observer)
{
    return observers().add(std::move(observer));
}

void MessageComposer::removeObserver(int token)
{
    observers().remove(token);
}

} // namespace platform::messages
