// The rating question cell: a stored answer shown as stars (and kept), reuse, the answer written
// at each chosen rating with the mandatory highlight cleared, and the survey screen using it.

#include "FormsTestSupport.h"

#include "forms/cells/FormCellsRegistration.h"
#include "forms/cells/RatingTableViewCell.h"
#include "forms/cells/SectionHeaderView.h"
#include "forms/controls/ZLRatingView.h"

#include "platform/kit/Font.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

#include <cmath>

namespace formstest {
namespace {

// Checks the rating cell in both directions: a model's value becomes stars without being
// rewritten, and a touch on the stars becomes an integer in the model. Most tests use a bare cell,
// where the order is setModel(), then layOut(), then touches, since a touch is turned into a
// rating by its position across the width. The stars are counted from the labels on display, not
// from the control's own rating. The last tests cover the section header and a rating row on the
// full survey screen.
class RatingCellTest : public ::testing::Test
{
protected:
    // The stars are glyphs of a symbol font, so the fonts are registered once before any cell of
    // the suite is built.
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }

    void SetUp() override
    {
        // The harness comes first, so that the cell is built under the phone profile. The cell is
        // made in code, and awakeFromNib() is therefore called by hand.
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        cell.reset(RatingTableViewCell::build());
        cell->awakeFromNib();
    }

    static FormViewModelRef model(const QVariant &value, bool mandatory = false)
    {
        auto m = std::make_shared<FormViewModel>();
        m->setQuestionID(QStringLiteral("q"));
        m->setQuestionType(QStringLiteral("Rating"));
        m->setQuestionText(QStringLiteral("How would you rate the site overall?"));
        m->setIsMandatory(mandatory);
        m->setOrdinal(1);
        m->setValue(value);
        return m;
    }
    // Gives the cell a fixed size and lays out the stars at once, without waiting for an event
    // loop.
    void layOut()
    {
        cell->resize(375, 150);
        cell->ratingView()->layoutSubviews();
    }
    // Counts labels that show the checked glyph, so a right rating with wrongly drawn stars still
    // fails.
    int selectedStars() const
    {
        const QString checked = SkinManager::defaultManager().fonts().ZLSymbols().checkedStar();
        int count = 0;
        for (Ratingable *element : cell->ratingView()->ratingElements())
            if (auto *label = dynamic_cast<ZLRatingViewLabelElement *>(element); label && label->text() == checked)
                ++count;
        return count;
    }

    // Declared before the cell so that it is destroyed after it: members go in reverse order.
    std::unique_ptr<kit::test::Harness> harness;
    std::unique_ptr<RatingTableViewCell> cell;
};

TEST_F(RatingCellTest, StarsAreTheSymbolFontsGlyphsInTheAnswerColour)
{
    ZLRatingView *stars = cell->ratingView();
    ASSERT_TRUE(stars);
    const SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(stars->elementKind(), ZLRatingElementType::label);
    EXPECT_EQ(stars->selectedText(), QString(QChar(0xE974)));
    EXPECT_EQ(stars->unSelectedText(), QString(QChar(0xE973)));
    // Filled and empty stars share one colour, so only the glyph tells them apart.
    EXPECT_EQ(stars->selectedTextColor(), skin.colors().formAnswerColor());
    EXPECT_EQ(stars->unSelectedTextColor(), skin.colors().formAnswerColor());
    EXPECT_EQ(stars->labelFont().family(), QStringLiteral("ZLSymbols_New"));
    EXPECT_EQ(kit::fontSize(stars->labelFont()), 31);
    // Through this link the stars report a chosen rating to the cell, which writes it to the
    // model.
    EXPECT_EQ(stars->delegate(), cell.get());
}

// One stored value and the number of stars it must show. The name becomes part of the test name,
// so it has to be unique, not null and free of spaces.
struct StoredCase
{
    const char *name;
    QVariant value;
    int stars;
};

// Test lines name a case by its name.
void PrintTo(const StoredCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class RatingStoredTest : public RatingCellTest, public ::testing::WithParamInterface<StoredCase>
{};

// Shown right after the model is assigned, before the stars' first layout; the model keeps what
// it held and no highlight changes.
TEST_P(RatingStoredTest, StoredAnswerShowsAsStarsAndStays)
{
    const FormViewModelRef m = model(GetParam().value);
    cell->setModel(m);
    layOut();
    EXPECT_EQ(selectedStars(), GetParam().stars);
    EXPECT_EQ(cell->questionLabel()->text(), m->questionText());
    // Compared with the original value, not the number of stars: a stored 7 shows five stars and
    // must remain 7.
    EXPECT_EQ(m->value(), GetParam().value);
    EXPECT_FALSE(m->shouldHighlighMandatory());
}

// Whole numbers of any numeric type count and are held within 0 to 5: 3.0 shows three, 7 and even
// 1e30, far beyond an int, show five, and -1 shows none. A fraction, infinity, a boolean and the
// text "3" are not taken as ratings and show none.
INSTANTIATE_TEST_SUITE_P(Cases, RatingStoredTest,
                         ::testing::Values(StoredCase{"none", QVariant(), 0}, StoredCase{"three", QVariant(3), 3},
                                           StoredCase{"threeAsDouble", QVariant(3.0), 3},
                                           StoredCase{"seven", QVariant(7), 5}, StoredCase{"minusOne", QVariant(-1), 0},
                                           StoredCase{"text", QVariant(QStringLiteral("3")), 0},
                                           StoredCase{"fraction", QVariant(2.5), 0},
                                           StoredCase{"huge", QVariant(1e9), 5}, StoredCase{"beyondInt", QVariant(1e30), 5},
                                           StoredCase{"infinite", QVariant(INFINITY), 0},
                                           StoredCase{"boolean", QVariant(true), 0},
                                           StoredCase{"longLong", QVariant(qlonglong(2)), 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RatingCellTest, AReusedCellShowsNoStarForAQuestionWithoutAnswer)
{
    cell->setModel(model(4));
    layOut();
    ASSERT_EQ(selectedStars(), 4);
    cell->prepareForReuse();
    EXPECT_TRUE(cell->questionLabel()->text().isEmpty());
    // No layOut() follows, so the stars of the earlier answer have to go as soon as the new model
    // is assigned.
    cell->setModel(model(QVariant()));
    EXPECT_EQ(selectedStars(), 0);
    EXPECT_EQ(cell->ratingView()->rating(), 0);
}

TEST_F(RatingCellTest, ChoosingARatingStoresItAndClearsTheMandatoryHighlight)
{
    const FormViewModelRef m = model(QVariant(), true);
    m->setShouldHighlighMandatory(true);
    cell->setModel(m);
    layOut();
    ASSERT_EQ(kit::view::alpha(cell->highLightView()), 1.0);
    const int width = cell->ratingView()->width();
    ASSERT_GT(width, 0);
    // Five stars share the width, so 0.7 of it is 3.5 stars along, inside the fourth.
    cell->ratingView()->handleTouches({QPointF(width * 0.7, 10)});
    EXPECT_EQ(m->value().typeId(), QMetaType::Int);
    EXPECT_EQ(m->value().toInt(), 4);
    EXPECT_FALSE(m->shouldHighlighMandatory());
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 0.0);
    // Dragging past the leading edge stores 0, an answer like any other.
    cell->ratingView()->handleTouches({QPointF(-20, 10)});
    // Validity is checked as well, because toInt() gives 0 for an unanswered question too.
    EXPECT_TRUE(m->value().isValid());
    EXPECT_EQ(m->value().toInt(), 0);
}

TEST_F(RatingCellTest, ATouchThatKeepsTheRatingWritesNothing)
{
    // Text is no rating, so the cell stands at 0 stars. The touch at x = 0 also means 0, and as
    // nothing changes the text must survive; a write would replace it by the number 0.
    const FormViewModelRef m = model(QStringLiteral("kept"));
    cell->setModel(m);
    layOut();
    cell->ratingView()->handleTouches({QPointF(0, 10)});
    EXPECT_EQ(m->value(), QVariant(QStringLiteral("kept")));
}

TEST(SectionHeader, StylesItsTitleAndBackgroundViewFromTheSkin)
{
    SkinFonts::registerFonts();
    // The interface files must be registered before the header can be loaded by name.
    registerFormCellsInterfaceFiles();
    std::unique_ptr<SectionHeaderView> header(kit::Nib::loadFirst<SectionHeaderView>(SectionHeaderView::NibName, kit::NibOwner()));
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->sectionTitleLabel());
    ASSERT_TRUE(header->sectionBackgroundHelper());
    const SkinManager &skin = SkinManager::defaultManager();
    EXPECT_EQ(kit::view::backgroundColor(header->sectionBackgroundHelper()), skin.colors().formSectionHeaderBackgroundColor());
    EXPECT_EQ(header->sectionTitleLabel()->textColor(), skin.colors().formSectionHeaderTextColor());
    // The skin may define no font for this text, in which case there is nothing to compare.
    if (const std::optional<QFont> font = skin.fonts().formSectionHeaderText()) {
        EXPECT_EQ(header->sectionTitleLabel()->font(), *font);
    }
    EXPECT_FALSE(header->sectionTitleLabel()->isRichText());
    header->resize(400, 39);
    header->show();
    // The background view has to fill the header at its new size, not keep the size from the
    // interface file.
    EXPECT_EQ(header->sectionBackgroundHelper()->geometry(), QRect(0, 0, 400, 39));
}

class RatingScreenTest : public FormScreenTest
{};

TEST_F(RatingScreenTest, TheSurveyShowsARatingQuestionWithStars)
{
    question(QStringLiteral("R1"), QStringLiteral("Rating"), 1, QStringLiteral("How satisfied are you with the visit?"));
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, {QStringLiteral("R1")}, QStringLiteral("hazards"));
    show();
    auto *stars = dynamic_cast<ZLRatingView *>(harness->find(QStringLiteral("question.rating")));
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->ratingElements().size(), 5u);
    EXPECT_EQ(harness->find(QStringLiteral("question.kind")), nullptr) << "no fallback row";
    // A click in the middle of the stars picks the third; a drag to the end the fifth.
    ASSERT_TRUE(harness->tap(stars));
    // The middle is 2.5 stars along, inside the third.
    EXPECT_EQ(stars->rating(), 3);
    // Read through the page and its section, so the answer is seen to reach the survey's model and
    // not just the control.
    const FormViewModelRef answered = screen->currentPage()->sections().front()->questions().front();
    EXPECT_EQ(answered->value(), QVariant(3));
}

} // namespace
} // namespace formstest
