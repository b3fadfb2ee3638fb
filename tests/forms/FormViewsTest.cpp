// The welcome cover, the whole-survey header view and the footers, loaded from their interface
// files.

#include "FormsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "forms/FormFooterView.h"
#include "forms/FormFooterViewTwoButtons.h"
#include "forms/FormHeaderView.h"
#include "forms/FormWelcomeView.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Loads form views from their interface files, gives them the store's survey and checks texts,
// colours and visibility. Fonts and interface files are registered once for the suite. Tests that
// depend on a device put a harness in place before they load a view; the footer test does without
// one.
class FormViewsTest : public FormStoreTest
{
protected:
    // Has to run before the first load: views are found by their NibName among the registered
    // interface files, and the icon test needs the symbol fonts.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerFormsInterfaceFiles();
    }
    void TearDown() override
    {
        // The harness goes before the base class lets go of the survey and the store.
        harness.reset();
        FormStoreTest::TearDown();
    }
    // Replaced on each pass of a loop over profiles or appearances. The view of the pass before is
    // a local of the loop body and is already gone by then.
    std::unique_ptr<kit::test::Harness> harness;
};

// The two appearances are opposites: one illustration is visible and holds an image, while the
// other is hidden and holds none. The headline's top distance is 300 in the default appearance and
// 145 in the second.
TEST_F(FormViewsTest, WelcomeView_UnderBothAppearances)
{
    const QColor headers = SkinManager::defaultManager().colors().formGeneralHeadersTextColor();
    for (const bool defaultAppearance : {true, false}) {
        SCOPED_TRACE(defaultAppearance ? "default" : "second");
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
        // The package's list names the default appearance, which then stays: the second one is
        // chosen directly, as awakeFromNib() would for a list that says so.
        std::unique_ptr<FormWelcomeView> welcome(defaultAppearance ? kit::Nib::loadFirst<FormWelcomeView>(FormWelcomeView::NibName)
                                                                   : FormWelcomeView::build());
        ASSERT_TRUE(welcome);
        if (!defaultAppearance)
            welcome->applyAppearance(false);
        else
            EXPECT_EQ(kit::view::backgroundColor(welcome.get()), SkinManager::defaultManager().colors().formWelcomeBackgroundColor());
        const double defaultTop = 300;
        // For a child widget isHidden() reports its own hidden state, so it can be asked before
        // the cover is shown.
        EXPECT_EQ(welcome->formWelcomeIllustration()->isHidden(), !defaultAppearance);
        EXPECT_EQ(welcome->formWelcomeIllustration()->image().isNull(), !defaultAppearance);
        EXPECT_EQ(welcome->vornIllustrationImageView()->isHidden(), defaultAppearance);
        EXPECT_EQ(welcome->vornIllustrationImageView()->image().isNull(), defaultAppearance);
        EXPECT_EQ(welcome->headlineTop()->constant(), defaultAppearance ? defaultTop : 145);
        EXPECT_EQ(welcome->headlineLabel()->textColor(), headers);
        EXPECT_EQ(welcome->descriptionLabel()->textColor(), headers);
        EXPECT_EQ(kit::view::backgroundColor(welcome->separatorView()), headers);
        EXPECT_EQ(welcome->startButton()->text(), QStringLiteral("Start Survey"));
        EXPECT_EQ(welcome->startBorderView()->cornerRadius(), 2);

        // Markup from the server shows as it is written.
        form->setName(QStringLiteral("<b>Site</b> check"));
        // The changed name reaches the label through this call, so the name is set first.
        welcome->setFormModel(form);
        EXPECT_EQ(welcome->headlineLabel()->text(), QStringLiteral("<b>Site</b> check"));
        EXPECT_FALSE(welcome->headlineLabel()->isRichText());
        // A survey with neither name nor description must clear both labels; otherwise the texts
        // of the survey before would stay.
        Ref<ZLFormModel> other = main()->insert<ZLFormModel>();
        welcome->setFormModel(other);
        EXPECT_TRUE(welcome->headlineLabel()->text().isEmpty());
        EXPECT_TRUE(welcome->descriptionLabel()->text().isEmpty());

        // A tap does nothing of its own without the screen's action.
        welcome->setParent(nullptr);
        // Without a parent the cover is a window of its own and needs a size. Qt's setParent()
        // also hides a widget, which is why show() comes before the grab.
        welcome->resize(768, 1024);
        form->setName(QStringLiteral("Site check"));
        welcome->setFormModel(form);
        welcome->show();
        // The appearance is part of the picture's name, so the second pass does not overwrite the
        // first.
        EXPECT_TRUE(tests::saveGrab(welcome->grab().toImage(),
                                    QStringLiteral("welcome-view-%1").arg(defaultAppearance ? "default" : "second")));
    }
}

// The regular label needs a regular width and an idiom other than Phone. An unspecified idiom with
// a regular width still counts as regular, while an unspecified width does not.
TEST_F(FormViewsTest, HeaderView_DescriptionLabelBySizeClassAndIdiom)
{
    using kit::SizeClass;
    using kit::UserInterfaceIdiom;
    const struct
    {
        UserInterfaceIdiom idiom;
        SizeClass width;
        bool regular;
    } cases[] = {
        {UserInterfaceIdiom::Pad, SizeClass::Regular, true},       {UserInterfaceIdiom::Pad, SizeClass::Compact, false},
        {UserInterfaceIdiom::Pad, SizeClass::Unspecified, false},  {UserInterfaceIdiom::Phone, SizeClass::Regular, false},
        {UserInterfaceIdiom::Phone, SizeClass::Compact, false},    {UserInterfaceIdiom::Unspecified, SizeClass::Regular, true},
    };
    for (const auto &c : cases) {
        // A new collection for each row; only the idiom and the horizontal size class are set.
        kit::TraitCollection traits;
        traits.userInterfaceIdiom = c.idiom;
        traits.horizontalSizeClass = c.width;
        EXPECT_EQ(FormHeaderView::showsRegularDescription(traits), c.regular) << int(c.idiom) << " " << int(c.width);
    }
    // And as laid out, on the device profiles.
    for (const auto &[profile, regular] : {std::pair{kit::DeviceProfile::tablet(), true}, std::pair{kit::DeviceProfile::phone(), false}}) {
        harness = std::make_unique<kit::test::Harness>(profile);
        std::unique_ptr<FormHeaderView> header(kit::Nib::loadFirst<FormHeaderView>(FormHeaderView::NibName));
        ASSERT_TRUE(header);
        header->setFormModel(form);
        header->show();
        header->resize(profile.portraitSize.width(), 160);
        // isVisibleTo() asks relative to the header, so the answer does not hang on the header's
        // own window. The next line expects the opposite, so exactly one label shows.
        EXPECT_EQ(header->surveyDescriptionRegularLabel()->isVisibleTo(header.get()), regular) << profile.name.toStdString();
        EXPECT_EQ(header->surveyDescriptionCompactLabel()->isVisibleTo(header.get()), !regular) << profile.name.toStdString();
        // Both labels carry the text, so the description reads the same whichever one shows.
        EXPECT_EQ(header->surveyDescriptionRegularLabel()->text(), header->surveyDescriptionCompactLabel()->text());
    }
}

TEST_F(FormViewsTest, HeaderView_IconFromTheSurvey_SurveyGlyphWhenItCannotBeDrawn)
{
    harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
    std::unique_ptr<FormHeaderView> header(kit::Nib::loadFirst<FormHeaderView>(FormHeaderView::NibName));
    ASSERT_TRUE(header);
    const QString surveyGlyph = SkinManager::defaultManager().fonts().ZLSymbols().survey();
    // Before a survey is set, the label already shows the survey glyph at size 48. Setting a
    // survey brings it to 45, even when the glyph stays the same.
    EXPECT_EQ(header->iconLabel()->text(), surveyGlyph);
    EXPECT_EQ(kit::fontSize(header->iconLabel()->font()), 48);
    EXPECT_EQ(header->surveyHeadline()->textColor(), QColor(Qt::white));

    const struct
    {
        const char *fontName;
        const char *code;
        // True only if the font is known and the code reads as a hexadecimal number: "e9c1"
        // becomes the character U+E9C1. "zz", an empty code, an empty font name and an unknown
        // font all fall back to the survey glyph.
        bool drawn;
    } cases[] = {
        {"IcoMoon-Free", "e9c1", true}, {"IcoMoon-Free", "zz", false}, {"IcoMoon-Free", "", false},
        {"", "e9c1", false},            {"No Such Font", "e9c1", false},
    };
    for (const auto &c : cases) {
        // A new icon for each row, attached before setFormModel() so that the header finds it
        // there.
        Ref<ZLAppIcon> icon = main()->insert<ZLAppIcon>();
        icon->setFontName(QString::fromLatin1(c.fontName));
        icon->setValue(QString::fromLatin1(c.code));
        form->setFormIcon(icon);
        header->setFormModel(form);
        EXPECT_EQ(header->iconLabel()->text(), c.drawn ? QString(QChar(0xe9c1)) : surveyGlyph) << c.fontName << " " << c.code;
        EXPECT_EQ(kit::fontSize(header->iconLabel()->font()), 45);
        EXPECT_EQ(header->surveyHeadline()->text(), form->name());
    }
    // No survey at all keeps the view whole.
    header->setFormModel({});
    // The last row left a name in the headline, so this shows that an empty reference clears it.
    EXPECT_TRUE(header->surveyHeadline()->text().isEmpty());
    EXPECT_EQ(header->iconLabel()->text(), surveyGlyph);
}

TEST_F(FormViewsTest, Footers_ShareOneLook)
{
    std::unique_ptr<FormFooterView> one(kit::Nib::loadFirst<FormFooterView>(FormFooterView::NibName));
    std::unique_ptr<FormFooterViewTwoButtons> two(kit::Nib::loadFirst<FormFooterViewTwoButtons>(FormFooterViewTwoButtons::NibName));
    // Both views are checked before either is used, as the lines below read from the two together.
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->footerButton()->text(), QStringLiteral("Done"));
    const QColor face = SkinManager::defaultManager().colors().formGeneralButtonColor();
    // The one-button footer has one card and the two-button footer two; all three must match in
    // colour, corner and clipping.
    for (FormCardView *background : {one->backgroundHelper(), two->leftBackgroundHelper(), two->rigthBackgroundHelper()}) {
        EXPECT_EQ(background->fillColor(), face);
        EXPECT_EQ(background->cornerRadius(), 2);
        EXPECT_TRUE(background->clipsToBounds());
    }
    // Buttons are compared with each other and not with fixed values, so a change of skin does not
    // break the check.
    EXPECT_EQ(one->footerButton()->font(), two->leftButton()->font());
    EXPECT_EQ(two->leftButton()->styleSheet(), two->rightButton()->styleSheet());
}

} // namespace
} // namespace formstest
