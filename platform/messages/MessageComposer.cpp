#include "platform/messages/MessageComposer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Application.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <vector>

namespace platform::messages {

namespace {

struct Observers
{
    QMutex mutex;
    int next = 1;
    std::map<int, MessageComposer::Observer> observers;
};

Observers &observers()
{
    static Observers all;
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
    for (const QString &to : message.recipients)
        recipients << QString::fromLatin1(QUrl::toPercentEncoding(to, "+"));
    QString text = QStringLiteral("sms:") + recipients.join(QLatin1Char(','));
    if (!message.body.isEmpty())
        text += QStringLiteral("?body=") + QString::fromLatin1(QUrl::toPercentEncoding(message.body));
    return QUrl(text, QUrl::StrictMode);
}

void MessageComposer::compose(const Message &message, Completion completion)
{
    std::vector<Observer> told;
    {
        Observers &all = observers();
        QMutexLocker lock(&all.mutex);
        for (const auto &[token, observer] : all.observers)
            told.push_back(observer);
    }
    for (const Observer &observer : told)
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
    Observers &all = observers();
    QMutexLocker lock(&all.mutex);
    const int token = all.next++;
    all.observers.emplace(token, std::move(observer));
    return token;
}

void MessageComposer::removeObserver(int token)
{
    Observers &all = observers();
    QMutexLocker lock(&all.mutex);
    all.observers.erase(token);
}

} // namespace platform::messages
