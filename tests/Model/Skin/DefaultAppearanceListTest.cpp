// The appearance list the package ships: every key the skin reads, with a sound value.

#include "Model/AppearancePlistHandler.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/ZLFormats.h"
#include "platform/foundation/Bundle.h"
#include "platform/kit/Font.h"
#include "platform/kit/TableView.h"
#include "tests/support/TestEnvironment.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

AppearancePlistHandler &shippedList()
{
    static AppearancePlistHandler handler(platform::Bundle::main());
    return handler;
}

// The rows of `image` that hold any pixel darker than mid grey.
int inkHeight(const QImage &image)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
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
        EXPECT_GT(kit::fontSize(*font), 0) << key.toStdString();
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

// The list's sizes are screen points, the unit rows and bars are laid out in: a 17-point text
// is 17 device-independent pixels tall, so one line of it stands in a 44-point row with the
// row's 11-point margins above and below, as the picker's rows and the forms' buttons expect.
TEST(DefaultAppearanceList, SeventeenPointFont_IsSeventeenScreenPointsAndFitsAFortyFourPointRow)
{
    SkinFonts fonts(shippedList());
    const std::optional<QFont> font = fonts.resolveFont(QStringLiteral("FormPickerText"));
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(kit::fontSize(*font), 17);
    EXPECT_EQ(QFontInfo(*font).pixelSize(), 17);

    kit::TableViewCell cell;
    cell.resize(320, 44);
    cell.textLabel()->setFont(*font);
    cell.textLabel()->setWordWrap(true);
    cell.textLabel()->setText(QStringLiteral("HHHH"));
    EXPECT_LE(QFontMetrics(*font).height(), 44 - 2 * 11);
    EXPECT_EQ(cell.heightForWidth(320), 44);

    // In the grab, the capitals stand about 0.7 of the size tall (the face's cap height), well
    // inside the row; sized in points of type they would be 4/3 of that.
    QImage grab(cell.size(), QImage::Format_RGB32);
    grab.fill(Qt::white);
    cell.render(&grab);
    EXPECT_TRUE(tests::saveGrab(grab, QStringLiteral("seventeen-point-row")));
    const int cap = inkHeight(grab);
    EXPECT_GE(cap, 10) << "cap height " << cap << " px";
    EXPECT_LE(cap, 14) << "cap height " << cap << " px";
}
