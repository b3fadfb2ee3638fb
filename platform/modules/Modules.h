#pragma once

#include "platform/foundation/Error.h"

#include <QString>

// The heavy facilities (the web engine, the script engine, charts, the camera, location, PDF)
// live in modules that the process loads when a screen first needs one, so a start maps none of
// their libraries. A module is a shared object made by zenlark_module() in CMake; it holds only
// its own code and resolves everything else against the executable that loads it, so the
// process keeps one copy of every singleton of foundation, store and kit.

namespace platform::modules {

// What a module gives: one object implementing the interface of its facility, which the layer
// that uses the facility declares (deriving from this class).
class Interface
{
public:
    virtual ~Interface();
};

inline const QString ErrorDomain = QStringLiteral("ZLModuleErrorDomain");
enum ErrorCode {
    NotFound = 1,       // no file for the module in the module folder
    NotLoadable = 2,    // the file is there but the loader refused it (damaged, missing symbols)
    NoEntry = 3,        // loaded, but it names no interface of that module
    WrongInterface = 4, // its interface is not the one asked for
};

// The folder the modules are read from: $ZENLARK_MODULE_PATH when set, else the build's module
// folder.
QString folder();
// Another folder for the modules not loaded yet (tests); an empty text returns to the default.
// A module once loaded stays loaded.
void setFolder(const QString &folder);

// The file a module named `name` is read from.
QString path(const QString &name);

// Loads the module `name` at its first call and gives its interface; later calls give the same
// object. `facility` names what the module brings ("web engine") in the error, which says why
// nothing was loaded. Any thread (loads take turns); a module whose interface makes Qt objects
// on its creation is first loaded on the main thread by its users.
[[nodiscard]] Error loadInterface(const QString &name, const QString &facility, Interface *&interface);

// The same, as the interface type the caller expects.
template <class T>
[[nodiscard]] Error load(const QString &name, const QString &facility, T *&interface)
{
    interface = nullptr;
    Interface *loaded = nullptr;
    if (Error error = loadInterface(name, facility, loaded))
        return error;
    interface = dynamic_cast<T *>(loaded);
    if (!interface)
        return Error(ErrorDomain, WrongInterface,
                     QVariantMap{{Error::LocalizedDescriptionKey, QStringLiteral("The %1 could not be loaded.").arg(facility)},
                                 {QStringLiteral("reason"), QStringLiteral("the module %1 gives another interface").arg(name)}});
    return {};
}

} // namespace platform::modules

// Defines the entry of the module `name` (a C++ identifier: the module's name with "-" as "_"),
// which gives the one `Type` object for the life of the process. Never destroyed: code that runs
// at exit must not call into a facility whose application object has gone.
#define ZENLARK_MODULE(name, Type)                                                                  \
    extern "C" __attribute__((visibility("default"))) ::platform::modules::Interface *zenlark_module_##name() \
    {                                                                                               \
        static Type *instance = new Type;                                                           \
        return instance;                                                                            \
    }
