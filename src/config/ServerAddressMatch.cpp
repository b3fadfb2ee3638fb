#include "config/ServerAddressMatch.h"

namespace serveraddress {

std::optional<QString> matchingEntry(const QStringList &entries, const QString &chosen)
{
    if (entries.contains(chosen))
        return chosen;
    const QString withSlash = chosen + QLatin1Char('/');
    if (entries.contains(withSlash))
        return withSlash;
    return std::nullopt;
}

QString chosenFromOrganizationUrl(const QString &organizationUrl)
{
    return organizationUrl.endsWith(QLatin1Char('/')) ? organizationUrl.chopped(1) : organizationUrl;
}

} // namespace serveraddress
