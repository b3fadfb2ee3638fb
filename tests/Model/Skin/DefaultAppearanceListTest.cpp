// The appearance list the package ships: every key the skin reads, with a sound value.

#include "Model/AppearancePlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Bundle.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

AppearancePlistHandler &shippedList()
{
    static AppearancePlistHandler handler(platform::Bundle::main());
    return handler;
}

} // namespace

TEST(DefaultAppearanceList, PackageNamesNoOtherList_TheDefaultListIsTheChosenOne)
{
    EXPECT_TRUE(shippedList().plistFilePath().endsWith(QStringLiteral("/AppearancePlistDefault.plist")));
    EXPECT_FALSE(shippedList().defaultAppearanceValuesDict().isEmpty());
}

TEST(DefaultAppearanceList, HoldsAValidHexColourForEveryColourKey)
{
    const QStringList keys = {
#define ZL_COLOR_KEY(getter, setter, key) QStringLiteral(key),
        ZL_SKIN_COLORS(ZL_COLOR_KEY) ZL_LOGIN_COLORS(ZL_COLOR_KEY)
#undef ZL_COLOR_KEY
    };
    ASSERT_EQ(keys.size(), 73 + 13);
    const QRegularExpression hexDigits(QStringLiteral("^#?([0-9A-Fa-f]{3,4}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    const QVariantMap colors = shippedList().defaultAppearanceValuesDict().value(QStringLiteral("Colors")).toMap();
    for (const QString &key : keys) {
        const QVariant value = colors.value(key);
        ASSERT_EQ(value.typeId(), QMetaType::QString) << key.toStdString();
        EXPECT_TRUE(hexDigits.match(value.toString()).hasMatch()) << key.toStdString();
    }
}

TEST(DefaultAppearanceList, HoldsAUsableFontForEveryFontKey)
{
    const QStringList keys = {
#define ZL_FONT_KEY(getter, setter, key, padSize) QStringLiteral(key),
        ZL_SKIN_FONTS(ZL_FONT_KEY)
#undef ZL_FONT_KEY
    };
    ASSERT_EQ(keys.size(), 55);
    SkinFonts fonts(shippedList());
    for (const QString &key : keys) {
        const std::optional<QFont> font = fonts.resolveFont(key);
        ASSERT_TRUE(font.has_value()) << key.toStdString();
        EXPECT_GT(font->pointSizeF(), 0) << key.toStdString();
    }
}

TEST(DefaultAppearanceList, HoldsEveryServerSettingAndFlag)
{
    const QVariantMap root = shippedList().defaultAppearanceValuesDict();
    for (const char *key : {"ProductionUrl", "QAUrl", "UsernameString", "GatewayUrl", "GatewayMethod", "GatwayName",
                            "GatewayHeader", "GatewayEnvironmentHeader", "GatewayVersionHeader", "GatewayDefaultEnv",
                            "GatewayDefaultVer", "GatewayTrackHeader", "GatewayTrackPrefix"})
        EXPECT_EQ(root.value(QString::fromLatin1(key)).typeId(), QMetaType::QString) << key;
    for (const char *key : {"DefaultAppearance", "NavigationSeparator", "ShowsWaitingBlurView", "GatewaySupported",
                            "GatewayEnvironment", "CanChangePassword"})
        EXPECT_EQ(root.value(QString::fromLatin1(key)).typeId(), QMetaType::Bool) << key;
    EXPECT_EQ(root.value(QStringLiteral("SelfSignedExceptionDomains")).typeId(), QMetaType::QVariantList);
    // Certificates are verified everywhere unless a build names its exceptions.
    EXPECT_TRUE(root.value(QStringLiteral("SelfSignedExceptionDomains")).toList().isEmpty());
    EXPECT_TRUE(ZLFormats::isValidUrl(root.value(QStringLiteral("ProductionUrl")).toString()));
    EXPECT_TRUE(ZLFormats::isValidUrl(root.value(QStringLiteral("GatewayUrl")).toString()));
}
