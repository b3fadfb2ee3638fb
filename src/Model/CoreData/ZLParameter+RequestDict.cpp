// The stored form of a parameter's list request body.
#include "Model/CoreData/ZLParameter.h"

#include "config/Coffer.h"
#include "config/ZLCredentialHelper.h"

namespace {

const QString kExternalCredentialsKey = QStringLiteral("ExternalCredentials");
const QString kTokenKey = QStringLiteral("Token");

// The body with every credential record's token replaced: removed when `token` is null,
// else set on the "SalesForce" records.
QVariantMap withCredentialTokens(QVariantMap body, const QString &token)
{
    // A body with no such list goes back unchanged.
    const auto found = body.constFind(kExternalCredentialsKey);
    if (found == body.constEnd() || found->typeId() != QMetaType::QVariantList)
        return body;
    QVariantList records = found->toList();
    for (QVariant &entry : records) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap record = entry.toMap();
        // Removed before the type is looked at, so no record of another type keeps a token it came
        // with.
        record.remove(kTokenKey);
        // Tests for null, not for empty: an empty token still writes a "Token" entry.
        if (!token.isNull() && record.value(QStringLiteral("CredentialType")).toString() == QLatin1String("SalesForce"))
            record.insert(kTokenKey, token);
        entry = record;
    }
    // The loop changed a copy of the list, so without this step the body would keep its old
    // records.
    body.insert(kExternalCredentialsKey, records);
    return body;
}

} // namespace

void ZLParameter::setRequestDict(const QVariantMap &body)
{
    ZLParameterBase::setRequestDict(withCredentialTokens(body, QString()));
}

QVariantMap ZLParameter::requestDict() const
{
    const QVariantMap stored = ZLParameterBase::requestDict();
    if (!stored.contains(kExternalCredentialsKey))
        return stored;
    const QString token = Coffer::loadStringForKey(ZLCredentialHelper::kSFTokenKey);
    // A null token would make the helper drop the entry; as empty text it keeps "Token" in each
    // "SalesForce" record.
    return withCredentialTokens(stored, token.isNull() ? QStringLiteral("") : token);
}
