#include "Model/Face/JSHandler.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include "Model/Face/ScriptEngine.h"

#include <QFile>
#include <QStringDecoder>

JSHandler::JSHandler() = default;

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
    if (!m_context) {
        if (const platform::Error error = platform::modules::load(ScriptEngine::ModuleName, ScriptEngine::Facility, m_context)) {
            ZLOG_ERROR(QStringLiteral("No script runs: %1").arg(error.localizedDescription()));
            return QString();
        }
    }
    return m_context->jsResult(script, functionName, args);
}
