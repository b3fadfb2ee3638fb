/*
 * Checks how the skin's colours are resolved and kept. A managed colour, for the keys that have
 * one, comes before the chosen list, which comes before the default list; text that is no hex
 * colour ends the search with white. The result stays in a slot, so later changes to the lists or
 * the managed colours show only after resetColors, and then only in the slots it clears. The
 * fixture wires a package, an appearance handler and a SkinColors together over the process-wide
 * ZLMDMManager. Flags, fixed colours, setters and concurrent use follow at the end.
 */
#include "Model/AppearancePlistHandler.h"
#include "Model/SkinColors.h"
#include "platform/foundation/Log.h"
#include "config/ZLMDMManager.h"
#include "tests/Model/Skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using skintest::TestBundle;

namespace {

QColor hex(const char *name)
{
    return QColor(QString::fromLatin1(name));
}

// Colours compare by their 8-bit ARGB value: the hex reader and QColor may round apart below it.
std::string argb(const QColor &color)
{
    // The alpha is part of the text, so #445566 becomes "#ff445566" and a transparent colour never
    // equals its opaque twin.
    return color.name(QColor::HexArgb).toStdString();
}

// Managed colours live in a shared manager that outlasts a test, so they are cleared before and
// after each one; otherwise the result would depend on the order of the tests.
class SkinColorsTest : public ::testing::Test
{
protected:
    void SetUp() override { skintest::clearManagedState(); }
    void TearDown() override { skintest::clearManagedState(); }

    // A failed ASSERT leaves only this helper, not the test that called it; the test is still
    // marked as failed.
    void setManagedColors(const QVariantMap &colors) { ASSERT_TRUE(ZLMDMManager::defaultManager().setColorsDict(colors)); }

    // Members are built in the order they are declared, and each of these three is made from the
    // one before it. Keep the package first and the colours last.
    TestBundle m_package = TestBundle(QStringLiteral("Chosen"))
                               .withFixture(QStringLiteral("chosen.plist"), QStringLiteral("Chosen"))
                               .withDefaultFixture();
    AppearancePlistHandler m_appearance{m_package.bundle()};
    SkinColors m_colors{m_appearance, ZLMDMManager::defaultManager()};
};

} // namespace

TEST_F(SkinColorsTest, KeyedColours_ChosenListThenDefaultList)
{
    EXPECT_EQ(argb(m_colors.generalTextColor()), argb(hex("#445566")));
    EXPECT_EQ(argb(m_colors.navigationBarButtonColor()), argb(hex("#FFFFFF")));
    // Three-digit texts double each digit.
    EXPECT_EQ(argb(m_colors.gridHeaderTextColor()), argb(hex("#AABBCC")));
    EXPECT_EQ(argb(m_colors.loginColors().divider()), argb(hex("#777777")));
}

TEST_F(SkinColorsTest, MalformedTextInChosenList_GivesWhiteWithoutConsultingTheDefaultList)
{
    platform::log::Capture capture;
    // The default list does hold a good value for this key, #FF8800, as the reset test below
    // shows. White therefore means that malformed text stops the search instead of falling
    // through.
    EXPECT_EQ(argb(m_colors.cellSelectedColor()), argb(QColor(Qt::white)));
    EXPECT_TRUE(capture.contains(QStringLiteral("Invalid Hex Color")));
}

TEST_F(SkinColorsTest, ValueThatIsNoText_CountsAsMissingAndTheDefaultListAnswers)
{
    // Unlike malformed text, a value of another type is treated as if the key were absent, so the
    // search goes on to the default list.
    EXPECT_EQ(argb(m_colors.containerBackgroundColor()), argb(hex("#EEEEEE")));
}

TEST_F(SkinColorsTest, KeyMissingEverywhere_GivesWhiteWithTheNullLineAndKeepsIt)
{
    platform::log::Capture capture;
    EXPECT_EQ(argb(m_colors.formThankYouColor()), argb(QColor(Qt::white)));
    EXPECT_TRUE(capture.contains(QStringLiteral("NULL Hex Color")));

    capture.clear();
    EXPECT_EQ(argb(m_colors.formThankYouColor()), argb(QColor(Qt::white)));
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST_F(SkinColorsTest, ManagedNavigationColour_WinsOnlyForItsOwnKey)
{
    setManagedColors({{ZLMDMColorKeys::kColorNavBackground, QStringLiteral("#00FF00")}});

    EXPECT_EQ(argb(m_colors.navBarBackgrounColor()), argb(hex("#00FF00")));
    // The two getters have nearly the same name but read different keys: the managed green reaches
    // only the first, and this one keeps the list's blue.
    EXPECT_EQ(argb(m_colors.navigationBarBackgroundColor()), argb(hex("#0000FF")));
}

TEST_F(SkinColorsTest, MalformedManagedLoginBackground_GivesWhiteWithoutConsultingTheLists)
{
    // Five digits fit no hex form, so the value is text but malformed. The lists hold #101010 for
    // this key, as the next test shows, yet they are not asked.
    setManagedColors({{ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#12345")}});
    platform::log::Capture capture;

    EXPECT_EQ(argb(m_colors.loginColors().backgroundColor()), argb(QColor(Qt::white)));
    EXPECT_TRUE(capture.contains(QStringLiteral("Invalid Hex Color")));
}

TEST_F(SkinColorsTest, ManagedColourThatIsNoText_ListsAnswer)
{
    // A number instead of text: it counts as no managed colour, so the lists are used, where the
    // malformed text above gave white.
    setManagedColors({{ZLMDMColorKeys::kColorLoginScreenBackground, 12}});
    EXPECT_EQ(argb(m_colors.loginColors().backgroundColor()), argb(hex("#101010")));
}

TEST_F(SkinColorsTest, ResetColors_ResolvesTheResetSlotsAgainAndKeepsTheOthers)
{
    setManagedColors({{ZLMDMColorKeys::kColorNavBackground, QStringLiteral("#00FF00")},
                      {ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#202020")}});
    // These reads fill the slots with the old colours. Without them the later checks would resolve
    // for the first time and show nothing about the reset.
    ASSERT_EQ(argb(m_colors.navBarBackgrounColor()), argb(hex("#00FF00")));
    ASSERT_EQ(argb(m_colors.loginColors().backgroundColor()), argb(hex("#202020")));
    ASSERT_EQ(argb(m_colors.generalTextColor()), argb(hex("#445566")));
    ASSERT_EQ(argb(m_colors.cellSelectedColor()), argb(QColor(Qt::white)));

    setManagedColors({{ZLMDMColorKeys::kColorNavBackground, QStringLiteral("#FF0000")},
                      {ZLMDMColorKeys::kColorLoginScreenBackground, QStringLiteral("#303030")}});
    // Changes the second source as well: from here the handler answers from the default list
    // instead of the chosen one.
    m_appearance.refreshValuesDict();
    // Still the cached colours until the reset.
    EXPECT_EQ(argb(m_colors.navBarBackgrounColor()), argb(hex("#00FF00")));

    m_colors.resetColors();

    EXPECT_EQ(argb(m_colors.navBarBackgrounColor()), argb(hex("#FF0000")));
    EXPECT_EQ(argb(m_colors.loginColors().backgroundColor()), argb(hex("#303030")));
    // White came from the chosen list's malformed text; resolved again, the key now finds the
    // default list's value.
    EXPECT_EQ(argb(m_colors.cellSelectedColor()), argb(hex("#FF8800")));
    // Not among the reset slots: keeps the colour read before the change.
    EXPECT_EQ(argb(m_colors.generalTextColor()), argb(hex("#445566")));
}

TEST_F(SkinColorsTest, FixedColours_IgnoreTheLists)
{
    // Black is given for two of the names checked below, so a getter that read the list would
    // return black instead of its fixed grey.
    const TestBundle package = TestBundle().withList(
        {{QStringLiteral("Colors"), QVariantMap{{QStringLiteral("GeneralTitleColor"), QStringLiteral("#000000")},
                                                {QStringLiteral("DisabledColor"), QStringLiteral("#000000")}}}},
        QStringLiteral("AppearancePlistDefault"));
    AppearancePlistHandler appearance(package.bundle());
    SkinColors colors(appearance, ZLMDMManager::defaultManager());

    struct Case
    {
        const char *name;
        QColor actual;
        QColor expected;
    };
    const Case cases[] = {
        {"generalTitleColor", colors.generalTitleColor(), QColor(106, 106, 106)},
        {"newsTitle", colors.newsTitle(), QColor(92, 92, 92)},
        {"newsSubtitle", colors.newsSubtitle(), QColor(106, 106, 106)},
        {"socialEnabledColor", colors.socialEnabledColor(), QColor(111, 111, 111)},
        {"sparkColor", colors.sparkColor(), QColor(87, 219, 184)},
        {"disabledColor", colors.disabledColor(), QColor(182, 182, 182)},
        {"menuGreyText", colors.menuGreyText(), QColor(106, 106, 106)},
        {"mandatoryBackground", colors.mandatoryBackground(), QColor(255, 89, 89)},
        {"zenlarkLightGrey", colors.zenlarkLightGrey(), QColor(215, 215, 215)},
        {"zenlarkSuperLightGrey", colors.zenlarkSuperLightGrey(), QColor(223, 223, 233)},
        {"zenlarkExtraLightGrey", colors.zenlarkExtraLightGrey(), QColor(247, 247, 247)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual.rgba(), c.expected.rgba()) << c.name;

    for (const QColor &translucent : {colors.popoverBackgroundColor(), colors.popupBackgroundColor()}) {
        // QColor::rgb always sets the alpha byte to 0xFF, so black reads as 0xFF000000; the mask
        // leaves only red, green and blue.
        EXPECT_EQ(translucent.rgb() & 0xFFFFFF, 0u);
        // The tolerance is finer than an 8-bit alpha step. 0.3 of 255 is 76.5, and either
        // neighbour, 76 or 77, is about 0.002 away from 0.3, so an alpha rounded to 8 bits would
        // not pass.
        EXPECT_NEAR(translucent.alphaF(), 0.3, 1e-3);
    }
}

TEST_F(SkinColorsTest, Setter_ReplacesTheColourAndAnInvalidColourEmptiesTheSlot)
{
    m_colors.setGeneralTextColor(QColor(Qt::red));
    EXPECT_EQ(argb(m_colors.generalTextColor()), argb(QColor(Qt::red)));
    // An invalid colour is not stored as a value; it empties the slot, and the next read resolves
    // the key from the lists again.
    m_colors.setGeneralTextColor(QColor());
    EXPECT_EQ(argb(m_colors.generalTextColor()), argb(hex("#445566")));
}

TEST_F(SkinColorsTest, IsDefaultAppearance_OnceTrueStaysTrue)
{
    // This first read matters: it finds true in the chosen list and fixes the answer before the
    // refresh brings in a list that says false.
    ASSERT_TRUE(m_colors.isDefaultAppearance());
    m_appearance.refreshValuesDict(); // the default list says false
    EXPECT_FALSE(m_appearance.boolForKey(QStringLiteral("DefaultAppearance")));
    EXPECT_TRUE(m_colors.isDefaultAppearance());
}

TEST_F(SkinColorsTest, IsDefaultAppearance_WhileFalseReadsTheListsAgain)
{
    // The two lists disagree, so the refresh turns the stored flag from false to true. Only a true
    // answer is kept; a false one is looked up again, so the change is seen without a reset.
    const TestBundle package = TestBundle(QStringLiteral("Second"))
                                   .withList({{QStringLiteral("DefaultAppearance"), false}}, QStringLiteral("Second"))
                                   .withList({{QStringLiteral("DefaultAppearance"), true}}, QStringLiteral("AppearancePlistDefault"));
    AppearancePlistHandler appearance(package.bundle());
    SkinColors colors(appearance, ZLMDMManager::defaultManager());

    EXPECT_FALSE(colors.isDefaultAppearance());
    appearance.refreshValuesDict();
    EXPECT_TRUE(colors.isDefaultAppearance());
}

TEST_F(SkinColorsTest, AppearanceFlags_ReadAnewAtEveryCall)
{
    EXPECT_FALSE(m_colors.showsNavSeparator());
    EXPECT_TRUE(m_colors.showsWaitingBlurEffect());
    EXPECT_TRUE(m_colors.coverFlowNeedsSeparators());
    // No resetColors is needed here: flags have no slot, so the separator flag changes from false
    // to true with the lists alone.
    m_appearance.refreshValuesDict();
    EXPECT_TRUE(m_colors.showsNavSeparator());
}

TEST_F(SkinColorsTest, DefaultHandler_IsOneInstanceWithItsLoginColours)
{
    // Compares addresses, not values: both calls must return the same object, so colours set
    // through one reference are seen through the other.
    EXPECT_EQ(&SkinColors::defaultHandler(), &SkinColors::defaultHandler());
    EXPECT_EQ(&SkinColors::defaultHandler().loginColors(), &SkinColors::defaultHandler().loginColors());
}

TEST_F(SkinColorsTest, ConcurrentReadsAndResets_EveryReadAnswersTheResolvedColour)
{
    // Worked out before the threads start, so the readers share only constant strings, the counter
    // and the object under test.
    const std::string expected = argb(hex("#445566"));
    const std::string container = argb(hex("#EEEEEE"));
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                // Mismatches are counted and not asserted inside the thread. A round adds at most
                // one, so 4 readers with 300 rounds each could reach 1200.
                if (argb(m_colors.generalTextColor()) != expected || argb(m_colors.containerBackgroundColor()) != container)
                    ++wrong;
            }
        });
    }
    // The resets run on the test's own thread while the readers are working. A reader must never
    // see a slot in its emptied state, only the colour resolved again.
    for (int i = 0; i < 300; ++i)
        m_colors.resetColors();
    // Joining comes before the count is read, so no round is missed, and before the vector is
    // destroyed, since destroying a thread that is still joinable ends the program.
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}
