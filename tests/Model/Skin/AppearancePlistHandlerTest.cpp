/*
 * Checks how appearance values are looked up across two property lists in a package: the chosen
 * one, named by the information list, and the default one that fills its gaps. The tests build a
 * package with TestBundle, hand its bundle to a handler and read values back. Lists load at the
 * first lookup, not in the constructor, so a log capture opened after the handler but before that
 * lookup still sees the load errors. The last test covers the static flag conversion, which needs
 * no package.
 */
#include "Model/AppearancePlistHandler.h"
#include "platform/foundation/Log.h"
#include "tests/Model/Skin/SkinTestSupport.h"

#include <gtest/gtest.h>

using skintest::TestBundle;

namespace {

const QString kColors = QStringLiteral("Colors");

// Goes through the two-argument lookup, which searches inside a section. A missing colour comes
// back as empty text here, so tests of absence call valueForKey themselves and check isValid.
QString colorText(AppearancePlistHandler &handler, const QString &key)
{
    return handler.valueForKey(kColors, key).toString();
}

} // namespace

TEST(AppearancePlistHandler, NoChosenListInInformationList_BothDictionariesHoldTheDefaultList)
{
    // No name is given, so the package chooses no list and the handler falls back to the default
    // list's path.
    const TestBundle package = TestBundle().withDefaultFixture();
    AppearancePlistHandler handler(package.bundle());

    EXPECT_EQ(handler.plistFilePath(), package.path() + QStringLiteral("/AppearancePlistDefault.plist"));
    EXPECT_FALSE(handler.appearanceValuesDict().isEmpty());
    EXPECT_EQ(handler.appearanceValuesDict(), handler.defaultAppearanceValuesDict());
    EXPECT_EQ(handler.valueForKey(QStringLiteral("GatewayMethod")).toString(), QStringLiteral("zl"));
}

TEST(AppearancePlistHandler, ChosenListMissingFromPackage_LogsOnceAndStandsInWithTheDefaultList)
{
    // The information list names "Absent" but no list of that name is added, which is why the path
    // below is empty rather than pointing at the default list.
    const TestBundle package = TestBundle(QStringLiteral("Absent")).withDefaultFixture();
    AppearancePlistHandler handler(package.bundle());
    platform::log::Capture capture;

    EXPECT_TRUE(handler.plistFilePath().isEmpty());
    const QVariantMap values = handler.appearanceValuesDict();

    EXPECT_EQ(values, handler.defaultAppearanceValuesDict());
    // An assertion that stops the test, because first() below must not run on an empty list. The
    // count of one also shows that finding the path and loading the default list logged no error.
    ASSERT_EQ(capture.lines(platform::log::Level::Error).size(), 1);
    EXPECT_TRUE(capture.lines(platform::log::Level::Error).first().contains(QStringLiteral("Error reading plist: ")));
    EXPECT_TRUE(capture.lines(platform::log::Level::Error).first().contains(QStringLiteral(", format: 0")));
    // Kept: no second read, no second log line.
    handler.appearanceValuesDict();
    EXPECT_EQ(capture.lines(platform::log::Level::Error).size(), 1);
}

TEST(AppearancePlistHandler, ChosenListMalformed_DefaultListStandsIn)
{
    // The file is present under the chosen name, so here the failure comes from reading it, not
    // from finding it. The colour #112233 is the default list's; the intact chosen list has
    // #445566.
    const TestBundle package =
        TestBundle(QStringLiteral("Broken")).withFixture(QStringLiteral("broken.plist"), QStringLiteral("Broken")).withDefaultFixture();
    AppearancePlistHandler handler(package.bundle());
    platform::log::Capture capture;

    EXPECT_EQ(colorText(handler, QStringLiteral("GeneralTextColor")), QStringLiteral("#112233"));
    EXPECT_TRUE(capture.contains(QStringLiteral("Error reading plist")));
}

TEST(AppearancePlistHandler, KeyByKey_ChosenListWinsAndDefaultListFillsItsGaps)
{
    const TestBundle package =
        TestBundle(QStringLiteral("Chosen")).withFixture(QStringLiteral("chosen.plist"), QStringLiteral("Chosen")).withDefaultFixture();
    AppearancePlistHandler handler(package.bundle());

    // Present in both: the chosen list's value.
    EXPECT_EQ(colorText(handler, QStringLiteral("GeneralTextColor")), QStringLiteral("#445566"));
    // Only in the default list's "Colors".
    EXPECT_EQ(colorText(handler, QStringLiteral("LoginDividerColor")), QStringLiteral("#777777"));
    // Top level: present in the chosen list, even as empty text or a false flag.
    EXPECT_EQ(handler.valueForKey(QStringLiteral("UsernameString")).toString(), QString());
    // Empty text alone proves little, since a missing key also converts to an empty string. Only
    // isValid tells a key present with empty text from an absent one, and so shows that the chosen
    // list's blank was not replaced by the default's value.
    EXPECT_TRUE(handler.valueForKey(QStringLiteral("UsernameString")).isValid());
    EXPECT_FALSE(handler.boolForKey(QStringLiteral("CanChangePassword")));
    // Top level: only in the default list.
    EXPECT_EQ(handler.valueForKey(QStringLiteral("QAUrl")).toString(), QStringLiteral("https://qa.example/publisher"));
    // In neither.
    EXPECT_FALSE(handler.valueForKey(QStringLiteral("NoSuchKey")).isValid());
    // A key missing from a section that does exist is invalid too, just like a missing top-level
    // key.
    EXPECT_FALSE(handler.valueForKey(kColors, QStringLiteral("NoSuchColor")).isValid());
    EXPECT_FALSE(handler.boolForKey(QStringLiteral("NoSuchFlag")));
}

TEST(AppearancePlistHandler, ChosenListWithoutColorsSection_EveryColourComesFromTheDefaultList)
{
    // The chosen list loads but has no "Colors" at all, so the fallback must also work when the
    // whole section is absent. GatewayMethod reads "tag" rather than the default's "zl", which
    // proves that the chosen list is in use.
    const TestBundle package = TestBundle(QStringLiteral("Plain"))
                                   .withList({{QStringLiteral("GatewayMethod"), QStringLiteral("tag")}}, QStringLiteral("Plain"))
                                   .withDefaultFixture();
    AppearancePlistHandler handler(package.bundle());

    EXPECT_EQ(colorText(handler, QStringLiteral("GeneralTextColor")), QStringLiteral("#112233"));
    EXPECT_EQ(handler.valueForKey(QStringLiteral("GatewayMethod")).toString(), QStringLiteral("tag"));
}

TEST(AppearancePlistHandler, DefaultListMissing_LookupsFindNothingAndTheLoadIsRetried)
{
    const TestBundle package;
    AppearancePlistHandler handler(package.bundle());
    platform::log::Capture capture;

    EXPECT_TRUE(handler.appearanceValuesDict().isEmpty());
    EXPECT_TRUE(handler.defaultAppearanceValuesDict().isEmpty());
    EXPECT_FALSE(handler.valueForKey(QStringLiteral("ProductionUrl")).isValid());
    EXPECT_FALSE(handler.boolForKey(QStringLiteral("GatewaySupported")));
    // Failed loads are not kept, so the number of error lines grows with the lookups made; hence a
    // lower bound instead of an exact count.
    const qsizetype failures = capture.lines(platform::log::Level::Error).size();
    EXPECT_GE(failures, 1);

    // The list that failed to load is tried again at the next lookup.
    TestBundle(package).withDefaultFixture();
    // The default list was added through a copy of the package object after the handler was made.
    // The lookup succeeds only if the copy writes to the same package the handler reads and the
    // earlier failure was not remembered.
    EXPECT_EQ(handler.valueForKey(QStringLiteral("GatewayMethod")).toString(), QStringLiteral("zl"));
}

TEST(AppearancePlistHandler, RefreshValuesDict_ReplacesTheChosenValuesWithTheDefaultList)
{
    const TestBundle package =
        TestBundle(QStringLiteral("Chosen")).withFixture(QStringLiteral("chosen.plist"), QStringLiteral("Chosen")).withDefaultFixture();
    AppearancePlistHandler handler(package.bundle());
    // Loads the chosen list before the refresh, so that the refresh has to replace values already
    // held: "tag" here, "zl" afterwards.
    ASSERT_EQ(handler.valueForKey(QStringLiteral("GatewayMethod")).toString(), QStringLiteral("tag"));

    handler.refreshValuesDict();

    EXPECT_EQ(handler.valueForKey(QStringLiteral("GatewayMethod")).toString(), QStringLiteral("zl"));
}

TEST(AppearancePlistHandler, BoolValue_ReadsFlagsAsThePlatformDoes)
{
    struct Case
    {
        QVariant value;
        bool expected;
    };
    // Numbers are true when not zero, so 0.5 counts without being cut to 0. Text is judged by its
    // first telling character: "  1" passes over the spaces, "007" passes over the zeros to the 7,
    // and "0" finds nothing after its zero. QVariant::toBool would not do, as it takes "NO" for
    // true. A map is false even when it has entries.
    const Case cases[] = {
        {true, true},
        {false, false},
        {1, true},
        {0, false},
        {0.5, true},
        {QStringLiteral("YES"), true},
        {QStringLiteral("yes"), true},
        {QStringLiteral("true"), true},
        {QStringLiteral("  1"), true},
        {QStringLiteral("007"), true},
        {QStringLiteral("NO"), false},
        {QStringLiteral("0"), false},
        {QStringLiteral(""), false},
        {QVariant(), false},
        {QVariantMap{{QStringLiteral("a"), 1}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppearancePlistHandler::boolValue(c.value), c.expected) << c.value.toString().toStdString();
}
