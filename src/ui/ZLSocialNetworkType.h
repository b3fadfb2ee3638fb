#pragma once

#include <QString>

#include <array>
#include <optional>

// The social networks a person card links to, in their fixed order.
enum class ZLSocialNetworkType { Facebook, Twitter, LinkedIn, GooglePlus };

// A network in the integer form the links row reports to its delegate.
enum class ZLSocialNet : int { Facebook = 0, Twitter = 1, LinkedIn = 2, GooglePlus = 3 };

namespace ZLSocialNetworks {

// "facebook", "twitter", "linkedin", "googleplus".
QString rawValue(ZLSocialNetworkType network);
// Exact, case-sensitive match of a raw value; any other text names no network.
std::optional<ZLSocialNetworkType> fromRawValue(const QString &text);
// 1 to 4 in the fixed order.
int ordinal(ZLSocialNetworkType network);
ZLSocialNet type(ZLSocialNetworkType network);
// The accessibility identifier of the network's button view ("IconFacebook", ...).
QString elementIdentifier(ZLSocialNetworkType network);
// The network's glyph in the symbol font.
QString glyph(ZLSocialNetworkType network);
// Only 0 to 3 give a value.
std::optional<ZLSocialNet> socialNetFromInt(int value);
// The four networks in the fixed order.
const std::array<ZLSocialNetworkType, 4> &allTypes();

} // namespace ZLSocialNetworks
