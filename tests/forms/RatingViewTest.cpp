// The star rating row: its bounds, the positions that map to each rating, drags, the rating set
// before the stars exist, a row without width and right to left.

#include "forms/controls/ZLRatingView.h"

#include "platform/kit/test/Harness.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The rating is read back from the view inside the callback, so what gets recorded is the value
// already stored when the delegate is told. A report sent before the store would record the old
// rating and fail the drag tests.
class RecordingDelegate : public ZLRatingViewDelegate
{
public:
    void ratingViewValueDidChange(ZLRatingView *view) override { ratings.push_back(view->rating()); }
    std::vector<int> ratings;
};

class RatingViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        view = std::make_unique<ZLRatingView>();
        view->setDelegate(&delegate);
    }
    // Calls layoutSubviews() directly, so the elements exist when this returns and no test has to
    // show the view or wait for events. The element kind and the layout direction are set before
    // it.
    void layOut(int width = 300, int height = 44)
    {
        view->resize(width, height);
        view->layoutSubviews();
    }
    // How many elements, from the leading one, show the selected text.
    int selectedCount() const
    {
        // Image elements fail the cast and are not counted, so a test that uses this count must
        // choose the label kind before the first layout.
        int count = 0;
        for (Ratingable *element : view->ratingElements()) {
            auto *label = dynamic_cast<ZLRatingViewLabelElement *>(element);
            if (label && label->text() == view->selectedText())
                ++count;
        }
        return count;
    }

    // Members are destroyed in reverse order: the view goes first, then the delegate it points to,
    // then the harness. Moving the view above the delegate would let it outlive the object it
    // reports to.
    std::unique_ptr<kit::test::Harness> harness;
    RecordingDelegate delegate;
    std::unique_ptr<ZLRatingView> view;
};

TEST_F(RatingViewTest, DefaultsBuildFiveImageElementsOnTheFirstLayout)
{
    EXPECT_EQ(view->maximumRating(), 5);
    EXPECT_EQ(view->rating(), 0);
    EXPECT_EQ(view->selectedText(), QString(QChar(0x2605)));
    EXPECT_EQ(view->unSelectedText(), QString(QChar(0x2606)));
    // Construction alone makes no elements. The first layout does, which is why settings written
    // before it reach them.
    EXPECT_TRUE(view->ratingElements().empty());
    layOut();
    ASSERT_EQ(view->ratingElements().size(), 5u);
    for (Ratingable *element : view->ratingElements())
        EXPECT_NE(dynamic_cast<ZLRatingViewImageElement *>(element), nullptr);
}

TEST_F(RatingViewTest, LabelElementsShowUnselectedGlyphsEachAFifthOfTheWidth)
{
    view->setElementKind(ZLRatingElementType::label);
    auto *stray = new QLabel(QStringLiteral("stray"), view.get());
    layOut(300);
    EXPECT_EQ(view->findChildren<QLabel *>().size(), 0) << "building the elements removes every other subview";
    (void)stray;
    ASSERT_EQ(view->ratingElements().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        auto *label = dynamic_cast<ZLRatingViewLabelElement *>(view->ratingElements()[size_t(i)]);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString(QChar(0x2606)));
        EXPECT_EQ(label->textColor(), QColor(Qt::black));
        // 300 over five elements gives 60 each, so element 2 covers x from 120 up to 180 at the
        // full height of 44.
        EXPECT_EQ(label->geometry(), QRect(i * 60, 0, 60, 44));
    }
}

struct MaximumCase
{
    int written;
    int stored;
    bool cleared; // the rating went back to 0 and the elements were rebuilt
};

void PrintTo(const MaximumCase &value, std::ostream *os)
{
    *os << "maximum " << value.written << " kept as " << value.stored << (value.cleared ? ", cleared" : "");
}

class RatingMaximumTest : public RatingViewTest, public ::testing::WithParamInterface<MaximumCase>
{};

TEST_P(RatingMaximumTest, IsKeptWithinTwoAndFive)
{
    view->setElementKind(ZLRatingElementType::label);
    layOut();
    view->setRating(4, false);
    // Kept only to compare addresses: a different front element after the write means the row was
    // rebuilt. It is not dereferenced once the maximum has been written.
    const Ratingable *first = view->ratingElements().front();
    view->setMaximumRating(GetParam().written);
    EXPECT_EQ(view->maximumRating(), GetParam().stored);
    EXPECT_EQ(int(view->ratingElements().size()), GetParam().stored);
    EXPECT_EQ(view->rating(), GetParam().cleared ? 0 : 4);
    EXPECT_EQ(selectedCount(), view->rating());
    EXPECT_EQ(view->ratingElements().front() != first, GetParam().cleared);
    EXPECT_TRUE(delegate.ratings.empty());
}

// The written number, not the clamped one, decides whether the row is reset. Writing 7 or 9 ends
// at 5, the maximum it already had, yet clears the rating of 4 and rebuilds; writing exactly 5
// leaves both alone.
INSTANTIATE_TEST_SUITE_P(Cases, RatingMaximumTest,
                         ::testing::Values(MaximumCase{1, 2, true}, MaximumCase{0, 2, true}, MaximumCase{-4, 2, true},
                                           MaximumCase{7, 5, true}, MaximumCase{3, 3, true}, MaximumCase{9, 5, true},
                                           MaximumCase{5, 5, false}));

struct SetRatingCase
{
    int given;
    int stored;
};

void PrintTo(const SetRatingCase &value, std::ostream *os)
{
    *os << "rating " << value.given << " stored as " << value.stored;
}

class RatingSetTest : public RatingViewTest, public ::testing::WithParamInterface<SetRatingCase>
{};

TEST_P(RatingSetTest, FromCodeIsClampedAndNeverReported)
{
    view->setElementKind(ZLRatingElementType::label);
    layOut();
    // A rating set from code goes through the same bounds as a touch but stays silent, so the
    // delegate hears only what the user does.
    view->setRating(GetParam().given, false);
    EXPECT_EQ(view->rating(), GetParam().stored);
    EXPECT_EQ(selectedCount(), GetParam().stored);
    EXPECT_TRUE(delegate.ratings.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RatingSetTest,
                         ::testing::Values(SetRatingCase{7, 5}, SetRatingCase{-1, 0}, SetRatingCase{3, 3},
                                           SetRatingCase{5, 5}, SetRatingCase{1000000000, 5}, SetRatingCase{0, 0}));

TEST_F(RatingViewTest, ARatingSetBeforeTheElementsExistShowsOnceTheyAreBuilt)
{
    view->setElementKind(ZLRatingElementType::label);
    // With no elements yet, only the number is stored. The layout that builds them has to apply
    // it, or the row would show 0 selected while rating() says 3.
    view->setRating(3, false);
    EXPECT_EQ(view->rating(), 3);
    layOut();
    EXPECT_EQ(selectedCount(), 3);
}

struct TouchCase
{
    double x;
    int rating;
};

void PrintTo(const TouchCase &value, std::ostream *os)
{
    *os << "touch at " << value.x << " rates " << value.rating;
}

class RatingTouchTest : public RatingViewTest, public ::testing::WithParamInterface<TouchCase>
{};

// W = 300 over five stars: (k − 1) × 60 < x ≤ k × 60 gives k; 0 and anything left of it give 0.
TEST_P(RatingTouchTest, PositionMapsToTheCeilingOfItsStar)
{
    view->setElementKind(ZLRatingElementType::label);
    layOut(300);
    // The y of 500 lies far below a row 44 high, so this also shows that only x decides the
    // rating.
    view->handleTouches({QPointF(GetParam().x, 500)});
    EXPECT_EQ(view->rating(), GetParam().rating);
    EXPECT_EQ(selectedCount(), GetParam().rating);
    if (GetParam().rating == 0)
        EXPECT_TRUE(delegate.ratings.empty()) << "no change, no report";
    else
        EXPECT_EQ(delegate.ratings, std::vector<int>{GetParam().rating});
}

// Each right edge belongs to its own star: 60 / 60 is exactly 1, while 60.5 / 60 rounds up to 2.
// At 900 the quotient is 15, which is held to 5.
INSTANTIATE_TEST_SUITE_P(Cases, RatingTouchTest,
                         ::testing::Values(TouchCase{-50, 0}, TouchCase{0, 0}, TouchCase{0.5, 1}, TouchCase{60, 1},
                                           TouchCase{60.5, 2}, TouchCase{120, 2}, TouchCase{120.5, 3},
                                           TouchCase{240, 4}, TouchCase{240.5, 5}, TouchCase{300, 5},
                                           TouchCase{900, 5}));

TEST_F(RatingViewTest, TouchLeftOfTheRowClearsTheRating)
{
    layOut(300);
    view->setRating(4, false);
    view->handleTouches({QPointF(-3, 0)});
    EXPECT_EQ(view->rating(), 0);
    // Only the touch is in the list. The 4 set from code was not reported, and going from 4 to 0
    // is a change, so the 0 is.
    EXPECT_EQ(delegate.ratings, std::vector<int>{0});
}

TEST_F(RatingViewTest, ASlowDragReportsEachRatingOnce)
{
    layOut(300);
    // Steps of 7 are shorter than a star's 60, so no rating is skipped. The last step is at 297,
    // already 5, and the touch at 300 repeats that rating without a second report.
    for (double x = 10; x <= 300; x += 7)
        view->handleTouches({QPointF(x, 20)});
    view->handleTouches({QPointF(300, 20)}); // lifting the finger there
    EXPECT_EQ(delegate.ratings, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RatingViewTest, ADragWithinOneStarReportsOnlyTheFirstChange)
{
    layOut(300);
    // From 125 to 175 every position divided by 60 rounds up to 3, so the first touch changes the
    // rating and the other ten do not.
    for (double x = 125; x < 180; x += 5)
        view->handleTouches({QPointF(x, 20)});
    EXPECT_EQ(delegate.ratings, std::vector<int>{3});
}

TEST_F(RatingViewTest, OnlyTheFirstOfSeveralTouchesCountsAndNoTouchDoesNothing)
{
    layOut(300);
    view->handleTouches({});
    EXPECT_EQ(view->rating(), 0);
    // 70 falls in the second star and 290 in the fifth; a result of 2 shows that the later touch
    // had no say.
    view->handleTouches({QPointF(70, 0), QPointF(290, 0)});
    EXPECT_EQ(view->rating(), 2);
}

TEST_F(RatingViewTest, ATouchOnARowWithoutWidthDoesNothing)
{
    // Without width a star is 0 wide and no position can be turned into a rating. Even x = 10,
    // right of the whole row, must leave the rating at 0.
    layOut(0);
    view->handleTouches({QPointF(0, 0)});
    view->handleTouches({QPointF(10, 0)});
    EXPECT_EQ(view->rating(), 0);
    EXPECT_TRUE(delegate.ratings.empty());
}

TEST_F(RatingViewTest, RightToLeftPutsTheFirstElementOnTheRightButMeasuresFromTheLeft)
{
    view->setLayoutDirection(Qt::RightToLeft);
    view->setElementKind(ZLRatingElementType::label);
    layOut(300);
    EXPECT_EQ(view->ratingElements().front()->elementView()->geometry().x(), 240);
    // x = 10 lies over the fifth element, since the first now starts at 240. The rating is still
    // 1, and the element lit for it is the first one, at the far right.
    view->handleTouches({QPointF(10, 0)});
    EXPECT_EQ(view->rating(), 1);
    auto *first = dynamic_cast<ZLRatingViewLabelElement *>(view->ratingElements().front());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), view->selectedText());
}

TEST_F(RatingViewTest, AppearanceChangedAfterBuildingShowsOnlyAfterARebuild)
{
    view->setElementKind(ZLRatingElementType::label);
    layOut();
    view->setSelectedText(QStringLiteral("X"));
    view->setRating(2, false);
    auto *first = dynamic_cast<ZLRatingViewLabelElement *>(view->ratingElements().front());
    ASSERT_TRUE(first);
    // An element keeps the texts it was built with, so the new "X" is not seen until
    // setMaximumRating(4) replaces the elements. The front element has to be fetched again after
    // that.
    EXPECT_EQ(first->selectedLabelValue(), QString(QChar(0x2605)));
    view->setMaximumRating(4);
    first = dynamic_cast<ZLRatingViewLabelElement *>(view->ratingElements().front());
    EXPECT_EQ(first->selectedLabelValue(), QStringLiteral("X"));
}

TEST_F(RatingViewTest, ADelegateThatIsGoneIsNotCalled)
{
    auto *owner = new QObject;
    struct ObjectDelegate : QObject, ZLRatingViewDelegate
    {
        int *calls;
        explicit ObjectDelegate(int *c) : calls(c) {}
        void ratingViewValueDidChange(ZLRatingView *) override { ++*calls; }
    };
    int calls = 0;
    auto *objectDelegate = new ObjectDelegate(&calls);
    // The parent owns the delegate, so deleting the owner deletes the delegate too without the
    // view being told through setDelegate(). The counter lives on the stack and can still be read
    // afterwards.
    objectDelegate->setParent(owner);
    view->setDelegate(objectDelegate);
    layOut();
    view->handleTouches({QPointF(50, 0)});
    EXPECT_EQ(calls, 1);
    delete owner;
    view->handleTouches({QPointF(250, 0)});
    // The touch still counts (250 / 60 rounds up to 5); only the report is dropped.
    EXPECT_EQ(view->rating(), 5);
    EXPECT_EQ(calls, 1);
}

} // namespace
