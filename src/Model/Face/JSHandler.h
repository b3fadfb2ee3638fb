#pragma once

#include <QString>
#include <QVariantList>

class ScriptEngine;

// Runs the JavaScript that ships with the app: one script engine for the life of the process,
// so every script sees the globals that earlier ones defined. The engine is a module loaded at
// the first evaluation. Main thread only.
class JSHandler
{
public:
    static JSHandler &sharedInstance();

    // The text of the bundle's "<fileName>.js", as UTF-8; a null text when there is none.
    static QString stringFromJSFile(const QString &fileName);
    // Evaluates `script`, then calls its global function `functionName` with `args`, and gives
    // the result as text. A null text for a missing function name, a value that is not a
    // function, a call that failed, or a script engine that could not be loaded (logged). Script
    // errors are logged ("JS Error: ...").
    QString jsResult(const QString &script, const QString &functionName, const QVariantList &args);

private:
    JSHandler();
    ~JSHandler();

    ScriptEngine *m_context = nullptr;
};
