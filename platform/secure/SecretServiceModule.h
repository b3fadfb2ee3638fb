#pragma once

// The desktop's secret service behind the secure store. QtKeychain lives in the module
// "secret-service" (platform/secure/secret-service), loaded the first time the store turns to the
// secret service, so a start on the file backend maps none of it. Only the store and the module
// see this header.

#include "platform/foundation/Error.h"
#include "platform/modules/Modules.h"
#include "platform/secure/SecureStore.h"

#include <QString>

#include <memory>

namespace platform::secure {

// The module's interface.
class SecretServiceModule : public modules::Interface
{
public:
    ~SecretServiceModule() override;

    // Whether a secret service answers here (false at once where none runs on D-Bus).
    virtual bool isAvailable(const QString &service) = 0;
    // A backend keeping its entries in the secret service under `service`.
    virtual std::unique_ptr<SecureBackend> createBackend(const QString &service) = 0;
};

// What the module brings, as its load errors name it.
inline const QString SecretServiceFacility = QStringLiteral("secret service");

// Loads the module at its first call, from any thread; null, with the reason in `error`, when it
// cannot be loaded (the failure is logged once, and a process asks only once).
SecretServiceModule *secretServiceModule(Error *error = nullptr);

} // namespace platform::secure
