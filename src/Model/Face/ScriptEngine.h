#pragma once

#include "platform/modules/Modules.h"

#include <QString>
#include <QVariantList>

// The script engine (Qt Qml's JavaScript engine) behind JSHandler: it lives in the module
// "script" (script/), loaded at the first script evaluation. One engine for the life of the
// process, so every script sees the globals that earlier ones defined. Main thread only.
class ScriptEngine : public platform::modules::Interface
{
public:
    static inline const QString ModuleName = QStringLiteral("script");
    static inline const QString Facility = QStringLiteral("script engine");

    // As JSHandler::jsResult.
    virtual QString jsResult(const QString &script, const QString &functionName, const QVariantList &args) = 0;
};
