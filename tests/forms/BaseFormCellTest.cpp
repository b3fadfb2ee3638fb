// The question cell base, through the fallback row that stands in for every question cell:
// the patch, the highlight with the card's shadow, the thumbnails and the top spacing.

#include "FormsTestSupport.h"

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/base/ViewFade.h"
#include "forms/cells/FallbackQuestionTableViewCell.h"

#include "Model/ZLDateFormatter.h"

#include "platform/kit/View.h"

#include <QGraphicsDropShadowEffect>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Each test gets its own harness and its own cell, built by hand in place of a table. The helpers
// make models that differ in the few things the base cell draws: the mandatory flag, the ordinal
// and the photos.
class BaseFormCellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }

    void SetUp() override
    {
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        // The fixture takes ownership of what `build` returns. No table drives this cell, so the
        // test itself calls `awakeFromNib` and sets a size before any model is drawn.
        cell.reset(FallbackQuestionTableViewCell::build(QStringLiteral("ShortText")));
        cell->awakeFromNib();
        cell->resize(375, 150);
    }

    // `images` has two empty forms which the cell draws differently: `std::nullopt` keeps the
    // thumbnail area closed, while an empty list opens it with nothing in it.
    static FormViewModelRef model(bool mandatory, int ordinal, std::optional<QList<QImage>> images = std::nullopt)
    {
        auto m = std::make_shared<FormViewModel>();
        m->setQuestionID(QStringLiteral("q"));
        m->setQuestionType(QStringLiteral("ShortText"));
        m->setQuestionText(QStringLiteral("Your name"));
        m->setIsMandatory(mandatory);
        m->setOrdinal(ordinal);
        m->setSelectedImages(std::move(images));
        return m;
    }
    // The colour depends only on the position, so `photos(1).first()` equals the first image of
    // any longer list. Hues go up in steps of 60 and must stay below 360, which limits `count` to
    // six.
    static QList<QImage> photos(int count)
    {
        QList<QImage> list;
        for (int i = 0; i < count; ++i) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(QColor::fromHsv(i * 60, 200, 200));
            list << image;
        }
        return list;
    }
    double shadowOpacity() const { return cell->borderView()->shadowOpacity(); }

    // Declared before `cell`: members are destroyed in reverse order, so the widget goes while the
    // harness still exists.
    std::unique_ptr<kit::test::Harness> harness;
    std::unique_ptr<FallbackQuestionTableViewCell> cell;
};

TEST_F(BaseFormCellTest, FreshCell_NotMandatoryNoPhotosOrdinal2)
{
    cell->setModel(model(false, 2));
    EXPECT_EQ(cell->selectionStyle(), kit::TableViewCell::SelectionStyle::None);
    EXPECT_TRUE(cell->mandatoryImage()->isHidden());
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 0);
    EXPECT_EQ(shadowOpacity(), 0);
    EXPECT_EQ(cell->imageContainerHeight()->constant(), 0);
    EXPECT_EQ(cell->topConstraint()->constant(), 12);
    // The card's outlet styling, and clipping off from the first draw.
    EXPECT_EQ(cell->borderView()->borderWidth(), 1);
    EXPECT_EQ(cell->borderView()->cornerRadius(), 2);
    EXPECT_FALSE(cell->borderView()->clipsToBounds());
    EXPECT_EQ(cell->borderView()->borderColor(), SkinManager::defaultManager().colors().formQuestionBorderColor());
}

TEST_F(BaseFormCellTest, MandatoryPatch_ShownThenHiddenAfterReuse)
{
    cell->setModel(model(true, 2));
    EXPECT_FALSE(cell->mandatoryImage()->isHidden());
    EXPECT_FALSE(cell->mandatoryImage()->image().isNull()) << "the image \"mandatory_patch\"";
    // The same cell goes from mandatory to optional, so a patch left visible by the first draw
    // would be caught.
    cell->prepareForReuse();
    cell->setModel(model(false, 2));
    EXPECT_TRUE(cell->mandatoryImage()->isHidden());
}

TEST_F(BaseFormCellTest, Thumbnails_ForNoneOneAndFivePhotos)
{
    const struct
    {
        // No value means the model has no list at all; 0 means an empty list, which still opens
        // the area to 100. Five photos fill only the three views there are.
        std::optional<int> photos;
        int height;
        int shown;
    } cases[] = {{std::nullopt, 0, 0}, {0, 100, 0}, {1, 100, 1}, {5, 100, 3}};
    // Each case reuses the cell after one with three photos, so stale thumbnails would show.
    for (const auto &c : cases) {
        cell->setModel(model(false, 2, photos(3)));
        cell->prepareForReuse();
        cell->setModel(model(false, 2, c.photos ? std::optional(photos(*c.photos)) : std::nullopt));
        // Used only in failure messages, where -1 tells the case without a list from the one with
        // 0 photos.
        const int photosGiven = c.photos.value_or(-1);
        EXPECT_EQ(cell->imageContainerHeight()->constant(), c.height) << photosGiven;
        kit::ImageView *const views[] = {cell->imageView1(), cell->imageView2(), cell->imageView3()};
        // With one photo, view 0 must hold an image and views 1 and 2 must be empty again,
        // although the previous draw filled all three.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!views[i]->image().isNull(), i < c.shown) << photosGiven << " view " << i;
        if (c.shown > 0) {
            EXPECT_EQ(cell->imageView1()->image(), photos(1).first());
        }
    }
    // The open area makes the row taller.
    cell->prepareForReuse();
    cell->setModel(model(false, 2));
    // Measured on the same cell with the same question text, so the difference of 100 can come
    // only from the photo area.
    const int closed = cell->heightForWidth(375);
    cell->prepareForReuse();
    cell->setModel(model(false, 2, photos(1)));
    EXPECT_EQ(cell->heightForWidth(375), closed + 100);
}

TEST_F(BaseFormCellTest, TopSpacing_14ForTheFirstQuestionOnly_AlsoOnReuse)
{
    const struct
    {
        std::optional<int> ordinal;
        // The 1 comes back between the other ordinals so that the spacing has to change in both
        // directions. The last case follows a 14, so a draw that ignored a missing ordinal would
        // leave 14 and fail.
        int spacing;
    } cases[] = {{1, 14}, {2, 12}, {1, 14}, {0, 12}, {-1, 12}, {1, 14}, {std::nullopt, 12}};
    for (const auto &c : cases) {
        cell->prepareForReuse();
        // The helper takes a plain int and can't express a missing ordinal, so the 0 is a filler
        // that the next line replaces.
        FormViewModelRef m = model(false, 0);
        m->setOrdinal(c.ordinal);
        cell->setModel(m);
        EXPECT_EQ(cell->topConstraint()->constant(), c.spacing) << c.ordinal.value_or(-99);
    }
}

TEST_F(BaseFormCellTest, Highlight_AtOnceWhenDrawn_FadesWhenAnswered)
{
    FormViewModelRef m = model(true, 2);
    m->setShouldHighlighMandatory(true);
    cell->setModel(m);
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 1);
    // `alpha` is the value set on the view and `presentationAlpha` the one shown at this moment;
    // they differ only while a fade runs.
    EXPECT_EQ(kit::view::presentationAlpha(cell->highLightView()), 1) << "no fade when drawn";
    EXPECT_DOUBLE_EQ(shadowOpacity(), 0.1);
    EXPECT_EQ(cell->borderView()->shadowOffset(), QPointF(0, 1.5));
    EXPECT_EQ(cell->borderView()->shadowRadius(), 2);
    // The highlight's alpha and the card's shadow sit on different widgets: the shadow takes no
    // graphics effect of the card's.
    EXPECT_EQ(cell->borderView()->graphicsEffect(), nullptr);

    // An answer: the cell clears the flag and fades the highlight out over 0.2 s.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    m->setShouldHighlighMandatory(false);
    // The second argument asks for the fade. The shadow and the set alpha drop to 0 at once; only
    // the shown alpha takes time.
    cell->showMandatoryHighlight(m->shouldHighlighMandatory(), true);
    EXPECT_EQ(shadowOpacity(), 0);
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 0);
    // Halfway through the 0.2 s. The checks ask only for a value strictly between 0 and 1, so they
    // don't depend on the curve of the fade.
    harness->advance(0.1);
    const double midway = kit::view::presentationAlpha(cell->highLightView());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    // Brings the total to 0.25 s, past the end of the fade.
    harness->advance(0.15);
    EXPECT_EQ(kit::view::presentationAlpha(cell->highLightView()), 0);
    // The clock is shared by the whole process, so it must not stay stepped for the tests that
    // follow.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
}

TEST_F(BaseFormCellTest, FadeIn_DurationZero_AlphaAtOnceAndCompletionStillRuns)
{
    QWidget view;
    view.show();
    kit::view::setAlpha(&view, 0);
    int completions = 0;
    // The alpha is checked before the flush and the completion after it: the completion may run
    // later, but exactly once.
    ViewFade::fadeIn(&view, 0, [&completions] { ++completions; });
    EXPECT_EQ(kit::view::alpha(&view), 1);
    harness->flush();
    EXPECT_EQ(completions, 1);
    ViewFade::fadeOut(&view, 0);
    EXPECT_EQ(kit::view::alpha(&view), 0);
    // Fading out changes the alpha only; the view still counts as shown.
    EXPECT_FALSE(view.isHidden());
}

TEST(CellDateFormatterTest, OneFormatter_EnglishMonthWhateverTheLanguage)
{
    const ZLDateFormatter &formatter = BaseFormTableViewCell::cellDateFormatter();
    // Compares addresses, so an equal formatter built anew for each call would fail.
    EXPECT_EQ(&formatter, &BaseFormTableViewCell::cellDateFormatter());
    const QDateTime date(QDate(2018, 3, 5), QTime(10, 30), QTimeZone::systemTimeZone());
    EXPECT_EQ(formatter.stringFromDate(date), QStringLiteral("Mar-05-2018"));
}

} // namespace
} // namespace formstest
