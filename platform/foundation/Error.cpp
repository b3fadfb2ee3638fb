/*
 * Builds error values and gives them a readable text, falling back to domain and code when no
 * description is stored.
 */
#include "platform/foundation/Error.h"

namespace platform {

Error::Error(QString domain, int code, QVariantMap userInfo)
    : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo))
{
}

Error::Error(QString domain, int code, const QString &localizedDescription)
    : m_domain(std::move(domain)), m_code(code)
{
    // A null text adds no entry; an empty one is stored, yet localizedDescription() still gives
    // the fallback.
    if (!localizedDescription.isNull())
        m_userInfo.insert(LocalizedDescriptionKey, localizedDescription);
}

QString Error::localizedDescription() const
{
    const QString text = m_userInfo.value(LocalizedDescriptionKey).toString();
    if (!text.isEmpty())
        return text;
    return QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)").arg(m_domain).arg(m_code);
}

} // namespace platform
