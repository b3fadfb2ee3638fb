// Every text colour of the packaged skin reads at WCAG AA (4.5:1) on what it stands on, and so
// do the few fixed colours the screens put text in.
#include "Model/AppearancePlistHandler.h"
#include "Model/SkinColors.h"
#include "config/ZLMDMManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/kit/Contrast.h"
#include "platform/kit/TableView.h"
#include "tests/Model/Skin/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins the formula at points whose ratios can be worked out by hand, so that a failure in the pair
// test below can be put down to a colour and not to the arithmetic.
TEST(SkinContrast, FormulaMeetsTheKnownEnds)
{
    // The WCAG formula gives (1.0 + 0.05) / (0.0 + 0.05) = 21 here, the greatest ratio two opaque
    // colours can reach.
    EXPECT_NEAR(kit::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // This grey has a relative luminance of about 0.184, so 1.05 / 0.234 gives 4.48, just short of
    // the 4.5 asked for below. A formula that skipped the gamma step would miss this value while
    // still passing black on white.
    EXPECT_NEAR(kit::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // The lighter colour has to go on top of the fraction whichever argument it comes in, so
    // callers may pass text and background in either order.
    EXPECT_NEAR(kit::contrastRatio(Qt::white, QColor(0x77, 0x77, 0x77)), kit::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 1e-12);
}

// Reads the skin of the main bundle and not of a fixture bundle, so editing the packaged
// appearance list can fail this suite. GoogleTest builds the members before it runs SetUp; the
// managed state is therefore cleared after m_colors exists but before the test body asks it for a
// colour.
class SkinContrastTest : public ::testing::Test
{
protected:
    void SetUp() override { skintest::clearManagedState(); }
    // The manager is shared by the whole process, so the state is cleared on the way out as well
    // as on the way in.
    void TearDown() override { skintest::clearManagedState(); }

    // Must stay declared above m_colors, which is constructed from it; members are initialised in
    // the order of their declaration.
    AppearancePlistHandler m_appearance{platform::Bundle::main()};
    SkinColors m_colors{m_appearance, ZLMDMManager::defaultManager()};
};

// Puts each text colour beside the surface it is drawn on and measures all pairs against one
// limit. A screen that combines two skin colours in a new way needs its own row, because nothing
// here derives the pairs from the screens.
TEST_F(SkinContrastTest, EveryTextOnItsBackgroundReadsAtAALevel)
{
    SkinColors &c = m_colors;
    LoginColors &login = c.loginColors();
    // Stands in the table for texts that are drawn in fixed white, where only the background comes
    // from the skin or the kit.
    const QColor white(Qt::white);
    struct Pair
    {
        // Used only in failure messages, to tell which of the pairs is too weak.
        const char *where;
        QColor text;
        QColor background;
    };
    // One colour often appears in several rows. For example, generalTextColor() has to read on the
    // page, the card, the drawer and the action sheet, so changing it for one of them must keep
    // the other three at 4.5 too. The getters run once, while the array is being filled.
    const Pair pairs[] = {
        {"page text", c.generalTextColor(), c.containerBackgroundColor()},
        {"page text on a card", c.generalTextColor(), c.cellBackgroundColor()},
        {"drawer text", c.generalTextColor(), c.generalContainerBackgroundColor()},
        {"action sheet text", c.generalTextColor(), c.generalActionSheetColor()},
        {"cell title", c.cellTitleColor(), c.cellBackgroundColor()},
        {"cell general title", c.cellGeneralTitleColor(), c.cellBackgroundColor()},
        {"field title", c.generalTitleColor(), c.cellBackgroundColor()},
        {"field title on the page", c.generalTitleColor(), c.containerBackgroundColor()},
        {"cell text", c.cellGeneralTextColor(), c.cellBackgroundColor()},
        {"cell subtitle", c.cellSubTitleColor(), c.cellBackgroundColor()},
        {"cell subtitle on the page", c.cellSubTitleColor(), c.containerBackgroundColor()},
        {"placeholder row of an inline list", c.cellPlaceholderColor(), c.cellBackgroundColor()},
        {"placeholder in a header", c.cellPlaceholderColor(), c.headerBackgroundColor()},
        {"selected title", c.cellSelectedColor(), c.cellBackgroundColor()},
        {"selected value", c.cellSelectedValueColor(), c.cellBackgroundColor()},
        {"action title", c.cellGeneralActionColor(), c.cellBackgroundColor()},
        {"action title in a header", c.cellGeneralActionColor(), c.headerBackgroundColor()},
        {"selected list cell", c.cellGeneralTitleColor(), c.listSelectedCell()},
        {"list header", c.listHeaderTitleColor(), c.headerBackgroundColor()},
        {"list header on the page", c.listHeaderTitleColor(), c.containerBackgroundColor()},
        {"dashboard chart text", c.dashboardChartTextColor(), c.cellBackgroundColor()},
        {"dashboard header", c.dashboardHeaderTitleColor(), c.cellBackgroundColor()},
        {"dashboard placeholder", c.dashboardPlaceholderColor(), c.cellBackgroundColor()},
        {"employee name", c.employeeNameColor(), c.cellBackgroundColor()},
        {"employee job title", c.employeeJobtitleColor(), c.cellBackgroundColor()},
        {"employee department", c.employeeDepartmentColor(), c.cellBackgroundColor()},
        {"employee headline", c.employeeNameHeadlineColor(), c.employeeHeaderBackgroundColor()},
        {"employee details headline", c.employeeDetailsHeadlineColor(), c.employeeHeaderBackgroundColor()},
        {"person card name", c.employeeNameHeadlineColor(), c.containerBackgroundColor()},
        {"person card details", c.employeeDetailsHeadlineColor(), c.containerBackgroundColor()},
        {"employee swipe action", white, c.employeeSwipeActionBackgroundColor()},
        {"grid header", c.gridHeaderTextColor(), c.gridHeaderBackgroundColor()},
        {"map header", c.mapHeaderTextColor(), c.mapHeaderBackgroundColor()},
        {"map grid header", c.mapHeaderTextColor(), c.mapGridHeaderBackgroundColor()},
        {"navigation bar title", c.navigationBarTitleColor(), c.navigationBarBackgroundColor()},
        {"navigation bar button", c.navigationBarButtonColor(), c.navigationBarBackgroundColor()},
        {"navigation button on the main bar", c.navigationBarButtonColor(), c.navBarBackgrounColor()},
        {"top bar", c.topBarTextColor(), c.topBarColor()},
        {"survey intro", c.formGeneralHeadersTextColor(), c.formWelcomeBackgroundColor()},
        {"survey page header", c.formGeneralHeadersTextColor(), c.formPageHeaderBackgroundColor()},
        {"survey button", c.formButtonTextColor(), c.formGeneralButtonColor()},
        {"survey start button", c.formButtonTextColor(), c.formWelcomeButtonBackgroundColor()},
        {"survey section header", c.formSectionHeaderTextColor(), c.formSectionHeaderBackgroundColor()},
        {"survey page number", c.formPageNumberColor(), c.formPageHeaderBackgroundColor()},
        {"survey answer", c.formAnswerColor(), c.cellBackgroundColor()},
        {"survey placeholder", c.formPlaceholderColor(), c.cellBackgroundColor()},
        // A survey picker's top bar and the confirmation bar draw white titles, buttons and the
        // cancel glyph on this colour.
        {"survey picker bar", white, c.formPickerHeaderBackgroundColor()},
        {"survey picker row", c.formPickerTextColor(), c.cellBackgroundColor()},
        {"survey mandatory mark", c.formMandatoryColor(), c.cellBackgroundColor()},
        {"survey total answers", c.formConfirmationTotalAnswersColor(), c.formConfirmationBackgroundColor()},
        {"survey total pictures", c.formConfirmationTotalImagesColor(), c.formConfirmationBackgroundColor()},
        {"survey thanks", c.formThankYouColor(), c.formConfirmationBackgroundColor()},
        {"mandatory mark", c.mandatoryColor(), c.cellBackgroundColor()},
        {"log-out button", c.logoutButton(), c.cellBackgroundColor()},
        {"applications headline", c.applicationsHeadlineColor(), c.generalContainerBackgroundColor()},
        {"applications headline on the page", c.applicationsHeadlineColor(), c.containerBackgroundColor()},
        {"sign-in button", login.loginButtonText(), login.loginButtonBackground()},
        {"reset password's Cancel", login.loginButtonText(), login.backgroundColor()},
        {"sign-in notes and \"Forgot password?\"", login.infoLabels(), login.backgroundColor()},
        {"sample account button", login.sampleButtonText(), login.backgroundColor()},
        {"server button", login.serverButton(), login.backgroundColor()},
        {"sign-in field", login.textfiledsText(), login.textfiledsBackground()},
        {"sign-in placeholder", login.textfiledsPlaceHolder(), login.textfiledsBackground()},
        // Fixed colours of the code.
        {"pie measure not chosen", c.menuGreyText(), Qt::white},
        {"drawer's grey text", c.menuGreyText(), c.generalContainerBackgroundColor()},
        {"news date", c.newsSubtitle(), c.cellBackgroundColor()},
        {"news title", c.newsTitle(), c.cellBackgroundColor()},
        {"keyboard bar's Done", c.cellSelectedColor(), c.zenlarkExtraLightGrey()},
        {"row action", white, kit::TableViewRowAction::defaultBackgroundColor(kit::TableViewRowAction::Style::Normal)},
        {"destructive row action", white, kit::TableViewRowAction::defaultBackgroundColor(kit::TableViewRowAction::Style::Destructive)},
    };
    // A pair that is too weak is recorded and the loop goes on, so one run lists all weak pairs;
    // an invalid colour ends the test at once.
    for (const Pair &pair : pairs) {
        // An invalid QColor still carries black components, so a colour that could not be read
        // might score well on a light background. Validity is therefore settled before the ratio
        // is taken.
        ASSERT_TRUE(pair.text.isValid() && pair.background.isValid()) << pair.where;
        // The limit itself passes: 4.5 is enough, 4.48 is not. QColor::name() prints #rrggbb, so
        // the message leaves out the alpha of a translucent colour.
        EXPECT_GE(kit::contrastRatio(pair.text, pair.background), 4.5)
            << pair.where << ": " << pair.text.name().toStdString() << " on " << pair.background.name().toStdString();
    }
}

} // namespace
