/*
 * Keeps the forms of each social network in one constant table. Most functions here are lookups
 * that use the enum value as the row number, while fromRawValue goes the other way and searches
 * the rows by text.
 */
#include "ui/ZLSocialNetworkType.h"

namespace {

// One network per row. `ordinal` counts from 1 but the two enums count from 0: LinkedIn has
// ordinal 3 and enum value 2.
struct SocialNetworkRecord
{
    ZLSocialNetworkType network;
    const char *rawValue;
    int ordinal;
    ZLSocialNet type;
    const char *elementIdentifier;
    char16_t glyph;
};

// The brand glyphs sit at these code points of the symbol font.
constexpr SocialNetworkRecord SocialNetworkRecords[] = {
    {ZLSocialNetworkType::Facebook, "facebook", 1, ZLSocialNet::Facebook, "IconFacebook", 0xE9F0},
    {ZLSocialNetworkType::Twitter, "twitter", 2, ZLSocialNet::Twitter, "IconTwitter", 0xE9F1},
    {ZLSocialNetworkType::LinkedIn, "linkedin", 3, ZLSocialNet::LinkedIn, "IconLinkedIn", 0xE9F2},
    {ZLSocialNetworkType::GooglePlus, "googleplus", 4, ZLSocialNet::GooglePlus, "IconGoogle+", 0xE9F3},
};

const SocialNetworkRecord &recordOf(ZLSocialNetworkType network)
{
    // There is no range check, so the rows must stay in the order of ZLSocialNetworkType, one for
    // each value. If two rows were swapped, each of those networks would answer with the other's
    // data.
    return SocialNetworkRecords[int(network)];
}

} // namespace

namespace ZLSocialNetworks {

QString rawValue(ZLSocialNetworkType network)
{
    return QString::fromLatin1(recordOf(network).rawValue);
}

std::optional<ZLSocialNetworkType> fromRawValue(const QString &text)
{
    // The raw values all differ, so at most one row can match.
    for (const SocialNetworkRecord &record : SocialNetworkRecords)
        if (text == QLatin1String(record.rawValue))
            return record.network;
    return std::nullopt;
}

int ordinal(ZLSocialNetworkType network)
{
    return recordOf(network).ordinal;
}

ZLSocialNet type(ZLSocialNetworkType network)
{
    return recordOf(network).type;
}

QString elementIdentifier(ZLSocialNetworkType network)
{
    return QString::fromLatin1(recordOf(network).elementIdentifier);
}

QString glyph(ZLSocialNetworkType network)
{
    return QString(QChar(recordOf(network).glyph));
}

std::optional<ZLSocialNet> socialNetFromInt(int value)
{
    // The cast below would accept any integer, so the range is checked first: 3 gives GooglePlus,
    // 4 and -1 give nothing. The limit is written by hand and must grow with the enum.
    if (value < 0 || value > 3)
        return std::nullopt;
    return ZLSocialNet(value);
}

const std::array<ZLSocialNetworkType, 4> &allTypes()
{
    static const std::array<ZLSocialNetworkType, 4> types{ZLSocialNetworkType::Facebook, ZLSocialNetworkType::Twitter,
                                                          ZLSocialNetworkType::LinkedIn, ZLSocialNetworkType::GooglePlus};
    return types;
}

} // namespace ZLSocialNetworks
