/*
 * Looks up a user's applications and external credentials in the stored relations. An ambiguous
 * application gives nothing, so callers must handle a null result even when applications exist.
 */
#include "Model/CoreData/ZLUser.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLExternalCredential.h"

#include <algorithm>

using platform::store::Ref;

Ref<ZLApplication> ZLUser::firstApp() const
{
    return platform::store::exactlyOne(applications());
}

Ref<ZLApplication> ZLUser::appWithID(const QString &appID) const
{
    QList<Ref<ZLApplication>> matches;
    for (const Ref<ZLApplication> &application : applications())
        if (application->appID() == appID)
            matches.append(application);
    // All matches are gathered first, because stopping at the first would hide a second
    // application with the same appID.
    return platform::store::exactlyOne(matches);
}

QList<Ref<ZLApplication>> ZLUser::applicationsArray() const
{
    QList<Ref<ZLApplication>> sorted = applications();
    // QString's < compares character codes, so "Zoo" comes before "apple"; applications of the
    // same name keep their relative order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Ref<ZLApplication> &a, const Ref<ZLApplication> &b) { return a->name() < b->name(); });
    return sorted;
}

Ref<ZLExternalCredential> ZLUser::externalCredentialWithID(const QString &credentialID) const
{
    for (const Ref<ZLExternalCredential> &credential : externalCredentials())
        if (credential->credentialID() == credentialID)
            return credential;
    return {};
}
