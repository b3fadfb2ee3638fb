#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

class QJSEngine;

// Runs the JavaScript that ships with the app: one script engine for the life of the process,
// so every script sees the globals that earlier ones defined. Main thread only.
class JSHandler
{
public:
    static JSHandler &sharedInstance();

    // The text of the bundle's "<fileName>.js", as UTF-8; a null text when there is none.
    static QString stringFromJSFile(const QString &fileName);
    // Evaluates `script`, then calls its global function `functionName` with `args`, and gives
    // the result as text. A null text for a missing function name, a value that is not a
    // function, or a call that failed. Script errors are logged ("JS Error: ...").
    QString jsResult(const QString &script, const QString &functionName, const QVariantList &args);

private:
    JSHandler();
    ~JSHandler();

    std::unique_ptr<QJSEngine> m_context;
};
