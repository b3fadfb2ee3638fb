// The module "script": JavaScript evaluation on Qt Qml's engine.

#include "Model/Face/ScriptEngine.h"
#include "platform/foundation/Log.h"

#include <QJSEngine>
#include <QJSValue>

namespace {

void logScriptError(const QJSValue &exception)
{
    ZLOG_WARNING(QStringLiteral("JS Error: ") + exception.toString());
}

class QmlScriptEngine : public ScriptEngine
{
public:
    QString jsResult(const QString &script, const QString &functionName, const QVariantList &args) override
    {
        if (!script.isNull()) {
            const QJSValue evaluated = m_context.evaluate(script);
            if (evaluated.isError())
                logScriptError(evaluated);
        }
        if (functionName.isNull())
            return QString();
        const QJSValue function = m_context.globalObject().property(functionName);
        // The engine answers a missing function with `undefined` and no error of its own.
        if (!function.isCallable()) {
            logScriptError(QJSValue(QStringLiteral("TypeError: %1 is not a function").arg(functionName)));
            return QString();
        }
        QJSValueList arguments;
        arguments.reserve(args.size());
        for (const QVariant &arg : args)
            arguments.append(m_context.toScriptValue(arg));
        const QJSValue result = function.call(arguments);
        if (result.isError()) {
            logScriptError(result);
            return QString();
        }
        return result.toString();
    }

private:
    QJSEngine m_context;
};

} // namespace

ZENLARK_MODULE(script, QmlScriptEngine)
