#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which listed server stands for the chosen publisher, the one rule that the server list, the
// server client's reset and the managed configuration share.
namespace serveraddress {

// The entry equal to `chosen`, else the entry equal to `chosen` followed by one "/" (which then
// becomes the choice with its own text); nothing when neither is listed. Texts compare exactly:
// no containment, so "A" never stands for "A/path/" nor "A//".
std::optional<QString> matchingEntry(const QStringList &entries, const QString &chosen);

// The organization address as the store gives it (one trailing "/") without that "/".
QString chosenFromOrganizationUrl(const QString &organizationUrl);

} // namespace serveraddress
