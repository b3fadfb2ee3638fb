#include "Model/Face/JSHandler.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QStringDecoder>

namespace {

void logScriptError(const QJSValue &exception)
{
    ZLOG_WARNING(QStringLiteral("JS Error: ") + exception.toString());
}

} // namespace

JSHandler::JSHandler() : m_context(std::make_unique<QJSEngine>()) {}

JSHandler::~JSHandler() = default;

JSHandler &JSHandler::sharedInstance()
{
    // Kept for the life of the process: an engine torn down after the application object has
    // gone would outlive what it needs.
    static JSHandler *instance = new JSHandler;
    return *instance;
}

QString JSHandler::stringFromJSFile(const QString &fileName)
{
    // A bare name of the bundle's own scripts, never a path.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName.startsWith(QLatin1Char('.')))
        return QString();
    const QString path = platform::Bundle::main().pathForResource(fileName, QStringLiteral("js"));
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    // An empty file is a script, not a missing one.
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

QString JSHandler::jsResult(const QString &script, const QString &functionName, const QVariantList &args)
{
    if (!m_context)
        return QString();
    if (!script.isNull()) {
        const QJSValue evaluated = m_context->evaluate(script);
        if (evaluated.isError())
            logScriptError(evaluated);
    }
    if (functionName.isNull())
        return QString();
    const QJSValue function = m_context->globalObject().property(functionName);
    // The engine answers a missing function with `undefined` and no error of its own.
    if (!function.isCallable()) {
        logScriptError(QJSValue(QStringLiteral("TypeError: %1 is not a function").arg(functionName)));
        return QString();
    }
    QJSValueList arguments;
    arguments.reserve(args.size());
    for (const QVariant &arg : args)
        arguments.append(m_context->toScriptValue(arg));
    const QJSValue result = function.call(arguments);
    if (result.isError()) {
        logScriptError(result);
        return QString();
    }
    return result.toString();
}
