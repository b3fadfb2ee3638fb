#pragma once

#include "ZLExternalCredentialBase.h"
#include "config/ZLCredentialHelper.h"

#include <QString>

// A credential of an outside service (Salesforce, Box) that some reports of the signed-in user
// need; the client settings behind it live in the secure store, keyed by its credentialID.
class ZLExternalCredential : public ZLExternalCredentialBase
{
public:
    static inline const QString kSalesForceType = QStringLiteral("SalesForce");
    // The one name of the Box type: what the catalogue import stores, what the Box selection
    // fetches and what the credential store clears.
    static inline const QString kBoxType = ZLCredentialHelper::kBoxType;
};
