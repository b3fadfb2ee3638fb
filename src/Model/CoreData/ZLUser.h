#pragma once

#include "ZLUserBase.h"

#include <QList>
#include <QString>

class ZLApplication;
class ZLExternalCredential;

// The signed-in user; at most one is stored.
class ZLUser : public ZLUserBase
{
public:
    // The user's application when the user has exactly one, else nothing.
    platform::store::Ref<ZLApplication> firstApp() const;
    // The one application with that appID; nothing when none or several carry it.
    platform::store::Ref<ZLApplication> appWithID(const QString &appID) const;
    // The user's applications by name, ascending.
    QList<platform::store::Ref<ZLApplication>> applicationsArray() const;
    // A credential with that credentialID (any one of them when several share it), or nothing.
    platform::store::Ref<ZLExternalCredential> externalCredentialWithID(const QString &credentialID) const;
};
