// The needle gauge view: value mapping and clamping, the layout of every layer on its bounds, band
// clipping, tick lines, end captions with their formatter, the order of the containers, removal,
// animations ending where the model stands, and bad input.

#include "GaugesTestSupport.h"

#include "Model/ZLNumberFormatter.h"
#include "platform/kit/test/Harness.h"

#include <limits>

namespace {


class RadialGauge : public ::testing::Test
{
protected:
    // Declared before the view, so it is built first and destroyed last.
    kit::test::Harness harness;
    ZLRadialGaugeView view{nullptr};

    void layOut(int width, int height)
    {
        view.resize(width, height);
        // Resizing alone is not relied on: the layers get their frames, widths and paths in
        // reDraw().
        view.reDraw();
    }
    // The needle's angle as drawn: the middle of its two angles.
    double needleAngle() { return (A::needle(view).startAngle() + A::needle(view).endAngle()) / 2; }
};

// The default arc runs from π to 2π. With y growing downwards that is the upper half, and the
// value 0.5 gives π + 0.5π = 3π/2, straight up.
TEST_F(RadialGauge, DefaultsPutTheNeedleStraightUpOverTheUpperHalf)
{
    layOut(300, 100);
    EXPECT_DOUBLE_EQ(view.value(), 0.5);
    EXPECT_DOUBLE_EQ(needleAngle(), 3 * pi / 2);
    // The needle turns about (150, 95), the middle of the width and 5 above the bottom edge. Its
    // tip at y = 5 makes it 90 long.
    EXPECT_TRUE(near(A::needle(view).path().pointAtPercent(0), {150, 95}, 1e-9));
    EXPECT_TRUE(near(A::needle(view).path().pointAtPercent(1), {150, 5}, 1e-9));
    EXPECT_DOUBLE_EQ(A::background(view).arc()->sweep(), pi);
    EXPECT_EQ(A::background(view).lineCap(), Qt::FlatCap);
    // The background arc exists from the start but stays invisible until a colour is set.
    EXPECT_EQ(A::background(view).strokeColor().alpha(), 0);
    EXPECT_EQ(A::needle(view).strokeColor().name(), QStringLiteral("#585858"));
    EXPECT_EQ(A::hub(view).strokeColor().name(), QStringLiteral("#585858"));
    EXPECT_EQ(A::hub(view).lineCap(), Qt::RoundCap);
    EXPECT_DOUBLE_EQ(A::hub(view).arc()->sweep(), 2 * pi);
}

TEST_F(RadialGauge, LayoutOfEveryLayerOnAThreeHundredByHundredGauge)
{
    view.addRangeFromStartValue(0, 0.5, Qt::green, false);
    view.addRangeFromStartValue(0.5, 1, Qt::red, false);
    view.addTickLineAtValue(0.75, Qt::gray, QStringLiteral("75.0"));
    layOut(300, 100);
    // A stroke is centred on its path, so a width of 90 on a radius of 45 covers everything from
    // the pivot out to 90. The arc is thus a filled half disc, and the bands share its width.
    EXPECT_DOUBLE_EQ(A::background(view).lineWidth(), 90);
    EXPECT_DOUBLE_EQ(A::background(view).arc()->radius, 45);
    for (const auto &band : A::bands(view)) {
        EXPECT_DOUBLE_EQ(band->lineWidth(), 90);
        EXPECT_EQ(band->frame(), QRectF(0, 0, 300, 100));
    }
    ASSERT_EQ(A::ticks(view).size(), 1u);
    const ZLTickLineLayer &tick = *A::ticks(view).front();
    EXPECT_DOUBLE_EQ(tick.lentgh(), 90);
    EXPECT_EQ(tick.lineDashPattern(), (QList<qreal>{2, 3}));
    EXPECT_EQ(tick.caption(), QStringLiteral("75.0"));
    // A tick line starts at the pivot and is as long as the disc's radius.
    EXPECT_TRUE(near(tick.startPoint(), {150, 95}, 1e-9));
    for (ZLCaptionLayer *caption : {&A::minCaption(view), &A::maxCaption(view)}) {
        EXPECT_DOUBLE_EQ(caption->captionOriginLength(), 90);
        EXPECT_TRUE(near(caption->captionOriginCenter(), {150, 95}));
        EXPECT_TRUE(near(caption->captionOffset(), {0, 20}));
        EXPECT_FALSE(caption->rotates());
    }
    // The angles π and 0 point left and right, so the minimum sits at the left end and the maximum
    // at the right.
    EXPECT_DOUBLE_EQ(A::minCaption(view).captionOriginAngle(), pi);
    EXPECT_DOUBLE_EQ(A::maxCaption(view).captionOriginAngle(), 0);
    // The anchor is a fraction of the layer's frame: 150 / 300 = 0.5 and 95 / 100 = 0.95.
    EXPECT_TRUE(near(A::needle(view).anchorPoint(), {0.5, 0.95}, 1e-12));
    EXPECT_DOUBLE_EQ(A::hub(view).arc()->radius, 4);
}

TEST_F(RadialGauge, ContentsMarginsMoveTheLayoutIntoTheContentsRectangle)
{
    // Taking off the margins leaves 340 - 20 - 20 = 300 by 124 - 24 = 100, the same contents size
    // as in the other layouts. Widths therefore stay equal and positions shift by 20.
    view.resize(340, 124);
    view.setContentsMargins(20, 0, 20, 24);
    view.reDraw();
    EXPECT_EQ(A::background(view).frame(), QRectF(20, 0, 300, 100));
    EXPECT_DOUBLE_EQ(A::background(view).lineWidth(), 90);
    // Being relative to the frame, the anchor does not change with the margins, while the caption
    // centre below, an absolute point, moves from 150 to 170.
    EXPECT_TRUE(near(A::needle(view).anchorPoint(), {0.5, 0.95}, 1e-12));
    EXPECT_TRUE(near(A::minCaption(view).captionOriginCenter(), {170, 95}));
    EXPECT_EQ(A::hub(view).frame(), QRectF(20, 0, 300, 100));
}

TEST_F(RadialGauge, CaptionsSitByTheEndsOfTheCircleWhateverTheAngles)
{
    // This arc is just the upper right quarter, yet the captions keep to the ends of the
    // horizontal diameter instead of following the start and end angles.
    view.setStartAngle(3 * pi / 2);
    view.setEndAngle(2 * pi);
    layOut(300, 100);
    EXPECT_DOUBLE_EQ(A::minCaption(view).captionOriginAngle(), pi);
    EXPECT_DOUBLE_EQ(A::maxCaption(view).captionOriginAngle(), 0);
}

struct ClampCase
{
    double written, stored;
};

// The cases run on one view in sequence, so each write also has to replace the result of the one
// before.
TEST_F(RadialGauge, ValueIsClampedWithNotANumberGivingOneAndTheNeedleFollowsAtTheNextReDraw)
{
    layOut(300, 100);
    const ClampCase cases[] = {
        {0.25, 0.25}, {1.7, 1}, {1, 1}, {-0.2, 0}, {0, 0}, {-0.0, 0}, {kNaN, 1}, {kInf, 1}, {-kInf, 0}, {1e308, 1}, {0.999, 0.999},
    };
    for (const ClampCase &c : cases) {
        SCOPED_TRACE(c.written);
        view.setValue(c.written);
        EXPECT_DOUBLE_EQ(view.value(), c.stored);
        // The needle's angles change inside setValue, without a reDraw(). For 1.7, stored as 1,
        // the angle is 2π, the right end of the arc.
        EXPECT_DOUBLE_EQ(needleAngle(), pi + pi * c.stored);
        // This is the distance from the start of the arc, not an absolute angle: a value of 0.25
        // gives π / 4.
        EXPECT_DOUBLE_EQ(A::needle(view).animationMoveByAngle(), pi * c.stored);
    }
    // The path waits for reDraw().
    view.setValue(0.25);
    // A copy of the tip, taken while the path still stands as laid out at the default value of
    // 0.5. It stays usable after reDraw() replaces the path.
    const QPointF before = A::needle(view).path().pointAtPercent(1);
    view.reDraw();
    EXPECT_FALSE(near(A::needle(view).path().pointAtPercent(1), before, 1e-6));
    EXPECT_DOUBLE_EQ(needleAngle(), 5 * pi / 4);
}

TEST_F(RadialGauge, FractionsBecomeAnglesAlongTheArcAlsoThroughAngleZero)
{
    // The result is an offset to add to the start angle: a quarter of the sweep of π.
    EXPECT_DOUBLE_EQ(A::valueToAngleDelta(view, 0.25), pi / 4);
    EXPECT_DOUBLE_EQ(A::valueToAngleDelta(view, -1), -pi); // not clamped here
    // The end lies numerically before the start, so the arc runs on through 2π to 5π/2. Its sweep
    // is π, where a plain subtraction would give -π.
    view.setStartAngle(3 * pi / 2);
    view.setEndAngle(pi / 2);
    EXPECT_DOUBLE_EQ(A::valueToAngleDelta(view, 1), pi);
}

TEST_F(RadialGauge, NeedleAnchorStaysFiniteBeforeTheFirstLayout)
{
    view.setValue(0.3);
    // With no laid out frame to be a fraction of, the anchor falls back to the middle. Dividing by
    // an empty frame's size would give a value that is not finite.
    EXPECT_TRUE(near(A::needle(view).anchorPoint(), {0.5, 0.5}));
    layOut(300, 100);
    EXPECT_TRUE(near(A::needle(view).anchorPoint(), {0.5, 0.95}, 1e-12));
}

// One band as given and as expected on the gauge. The shown fractions have no meaning when added
// is false.
struct BandCase
{
    double start, end;
    bool added;
    double shownStart, shownEnd; // fractions of the arc
};

TEST_F(RadialGauge, BandsAreCutToTheArcTakenInOrderAndLeftOutWhenWhollyOutside)
{
    const BandCase cases[] = {
        {0.2, 0.6, true, 0.2, 0.6},
        {-0.2, 0.3, true, 0, 0.3},
        {0.8, 1.4, true, 0.8, 1},
        {1.2, 1.5, false, 0, 0},
        {-0.5, -0.1, false, 0, 0},
        // Given end first: taken in order, so it covers 0.5 to 0.8 over the top, not 1.7π below.
        {0.8, 0.5, true, 0.5, 0.8},
        {1.4, 0.8, true, 0.8, 1},
        {-kInf, kInf, true, 0, 1},
        {kInf, kInf, false, 0, 0},
    };
    for (const BandCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end);
        // Clears the previous case's band, so the count is 0 or 1 and front() is the band under
        // test.
        view.removeAllRanges();
        view.addRangeFromStartValue(c.start, c.end, Qt::blue, false);
        // A band wholly outside gets no layer at all, rather than an empty one. The assertion also
        // guards the front() below.
        ASSERT_EQ(A::bands(view).size(), c.added ? 1u : 0u);
        if (!c.added)
            continue;
        const ZLGaugeArcShapeLayer &band = *A::bands(view).front();
        // The angles are settled when the band is added, so no layout is needed. For -0.2 to 0.3
        // the start is cut to 0, giving π, and the end becomes 1.3π.
        EXPECT_NEAR(band.startAngle(), pi + pi * c.shownStart, 1e-12);
        EXPECT_NEAR(band.endAngle(), pi + pi * c.shownEnd, 1e-12);
        EXPECT_EQ(band.strokeColor(), QColor(Qt::blue));
        EXPECT_EQ(band.lineCap(), Qt::FlatCap);
    }
}

TEST_F(RadialGauge, ABandGivenEndFirstIsDrawnOverTheTopNotBelowTheBaseline)
{
    view.addRangeFromStartValue(0.8, 0.5, Qt::blue, false);
    layOut(300, 100);
    const ZLGaugeArcShapeLayer &band = *A::bands(view).front();
    // Ordered, the band runs from 1.5π to 1.8π. Left as given, it would start at 1.8π and go the
    // long way round to the same end.
    EXPECT_NEAR(band.arc()->sweep(), 0.3 * pi, 1e-12);
    // 95 is the height of the pivot and y grows downwards, so a larger bottom would mean that the
    // path dips under the baseline.
    EXPECT_LE(band.path().boundingRect().bottom(), 95 + 1e-6);
}

TEST_F(RadialGauge, BandsOfAnArcThroughAngleZeroAreCutToItsDrawnEnd)
{
    view.setStartAngle(3 * pi / 2);
    view.setEndAngle(pi / 2);
    // The end fraction 1.5 would map to 3π/2 + 1.5π = 3π, beyond the drawn end of the arc.
    view.addRangeFromStartValue(0.5, 1.5, Qt::blue, false);
    ASSERT_EQ(A::bands(view).size(), 1u);
    EXPECT_DOUBLE_EQ(A::bands(view).front()->startAngle(), 2 * pi);
    // The end is kept as 5π/2 and not wrapped to π/2, so it stays greater than the start and the
    // band's sweep comes out as π/2.
    EXPECT_DOUBLE_EQ(A::bands(view).front()->endAngle(), 5 * pi / 2);
}

TEST_F(RadialGauge, TickLinesAreNotClampedAndLieAboveTheBandsAndBelowTheNeedle)
{
    // The tick lines are added before the band on purpose: the stacking has to come from the
    // containers, not from the order of the calls.
    view.addTickLineAtValue(1.5, Qt::gray, QString());
    view.addTickLineAtValue(0.4, Qt::gray, QString());
    view.addRangeFromStartValue(0, 1, Qt::green, true);
    // A fraction of 1.5 gives 2.5π, which points straight down and lies past the end of the arc at
    // 2π.
    EXPECT_DOUBLE_EQ(A::ticks(view).front()->startAngle(), pi + 1.5 * pi);
    const auto containers = A::containers(view);
    ASSERT_EQ(containers.size(), 4u);
    // Bottom to top: the arc and bands, the tick lines, the captions, the needle and hub.
    ASSERT_EQ(containers[0]->sublayers().size(), 2u);
    // Layers are compared by address, so this checks for the same object and not merely an equal
    // one.
    EXPECT_EQ(containers[0]->sublayers()[0].get(), &A::background(view));
    EXPECT_EQ(containers[0]->sublayers()[1].get(), A::bands(view).front().get());
    ASSERT_EQ(containers[1]->sublayers().size(), 2u);
    EXPECT_EQ(containers[1]->sublayers()[0].get(), A::ticks(view)[0].get());
    EXPECT_EQ(containers[2]->sublayers()[0].get(), &A::minCaption(view));
    EXPECT_EQ(containers[2]->sublayers()[1].get(), &A::maxCaption(view));
    EXPECT_EQ(containers[3]->sublayers()[0].get(), &A::needle(view));
    EXPECT_EQ(containers[3]->sublayers()[1].get(), &A::hub(view));
}

struct ButifyCase
{
    double number, converted;
    const char *suffix;
};

TEST(RadialGaugeNumbers, ButifyNumberShortensThousandsAndMillionsBothWays)
{
    const ButifyCase cases[] = {
        {999.99, 999.99, ""},         {1000, 1, "K"},      {999999, 999.999, "K"}, {1000000, 1, "M"},
        {2.5e9, 2500, "M"},           {-999.5, -999.5, ""}, {-1000, -1, "K"},      {-999999.5, -999.9995, "K"},
        {-1000000, -1, "M"},          {0, 0, ""},           {kInf, kInf, "M"},       {-kInf, -kInf, "M"},
    };
    for (const ButifyCase &c : cases) {
        SCOPED_TRACE(c.number);
        const auto result = ZLRadialGaugeView::butifyNumber(c.number);
        EXPECT_DOUBLE_EQ(result.converted, c.converted);
        EXPECT_EQ(result.suffix, QString::fromLatin1(c.suffix));
    }
    const auto notANumber = ZLRadialGaugeView::butifyNumber(kNaN);
    // NaN equals nothing, itself included, so it can't go in the table and is checked apart.
    EXPECT_TRUE(std::isnan(notANumber.converted));
    EXPECT_TRUE(notANumber.suffix.isEmpty());
}

class RadialGaugeCaptions : public RadialGauge
{
protected:
    // A tile's formatter as the dashboard leaves it: a pattern, prefixes and suffixes.
    ZLNumberFormatter tileFormatter;
    // The formatter is prepared here but not handed to the view, so a test can also look at
    // captions made with the view's own default.
    void SetUp() override
    {
        tileFormatter.setLocale(QStringLiteral("en"));
        tileFormatter.setPositiveFormat(QStringLiteral("#,##0.#"));
        tileFormatter.setPositivePrefix(QStringLiteral("$"));
        tileFormatter.setNegativePrefix(QStringLiteral("-$"));
        tileFormatter.setPositiveSuffix(QStringLiteral(" units"));
        tileFormatter.setNegativeSuffix(QStringLiteral(" units"));
    }
    QString minCaption() { return A::minCaption(view).captionText(); }
};

// The number is shortened first, then formatted, and the K or M goes last: 1500 becomes 1.5, then
// $1.5, then $1.5K. The " units" suffix set on the formatter must not show up in any caption.
TEST_F(RadialGaugeCaptions, NumbersAreFormattedWithTheCopiedPatternAndPrefixesButNeverTheSuffixes)
{
    struct Case
    {
        bool butify;
        double number;
        const char *caption;
    };
    const Case cases[] = {
        {false, 1500, "$1,500"}, {true, 1500, "$1.5K"},   {true, 2500000, "$2.5M"}, {true, -2500, "-$2.5K"},
        {false, -2500, "-$2,500"}, {true, 999, "$999"},   {true, 0, "$0"},
    };
    view.setFormatter(tileFormatter);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // Has to come before the number, because the caption's text is made when the number is
        // set.
        view.setNeedsButification(c.butify);
        view.setMinValue(c.number);
        EXPECT_EQ(minCaption(), QString::fromLatin1(c.caption));
    }
    // Shortening is still on from the last case, so 12000 becomes 12 and then $12K.
    view.setMaxValue(12000);
    EXPECT_EQ(A::maxCaption(view).captionText(), QStringLiteral("$12K"));
}

TEST_F(RadialGaugeCaptions, ADefaultFormatterWritesWholeNumbers)
{
    view.setNeedsButification(true);
    view.setMinValue(1500);
    // 1500 is shortened to 1.5 and then rounded to a whole number, which makes it 2K.
    EXPECT_EQ(minCaption(), QStringLiteral("2K"));
    view.setNeedsButification(false);
    // The number is set again because switching the flag does not rewrite a caption that already
    // stands.
    view.setMinValue(1500);
    EXPECT_EQ(minCaption(), QStringLiteral("1500"));
}

TEST_F(RadialGaugeCaptions, SetterOrderDecidesTheText)
{
    view.setMinValue(40);
    EXPECT_EQ(minCaption(), QStringLiteral("40"));
    // A formatter changes only captions set after it.
    view.setFormatter(tileFormatter);
    EXPECT_EQ(minCaption(), QStringLiteral("40"));
    // Writing the same number again still makes a new text, so the setter must not skip values
    // that are unchanged.
    view.setMinValue(40);
    EXPECT_EQ(minCaption(), QStringLiteral("$40"));
    // Whichever of the number and the text is set last wins.
    view.setMinText(QStringLiteral("Low"));
    EXPECT_EQ(minCaption(), QStringLiteral("Low"));
    view.setMinValue(10);
    EXPECT_EQ(minCaption(), QStringLiteral("$10"));
    // Butification takes effect at the next number.
    view.setNeedsButification(true);
    view.setMaxValue(5000);
    EXPECT_EQ(A::maxCaption(view).captionText(), QStringLiteral("$5K"));
    // The minimum was set before shortening was switched on and keeps its text.
    EXPECT_EQ(minCaption(), QStringLiteral("$10"));
    // Not-a-number and infinite scale ends still give a text.
    view.setMinValue(kNaN);
    // Just the presence of a text is checked; its wording is left open.
    EXPECT_FALSE(minCaption().isEmpty());
    view.setMaxValue(kInf);
    EXPECT_FALSE(A::maxCaption(view).captionText().isEmpty());
}

TEST_F(RadialGauge, RemoveAllTakesBandsAndTicksAndLeavesTheRest)
{
    view.setMinValue(3);
    // First on a gauge without bands or tick lines, where the call must leave the background arc
    // in place.
    view.removeAll();
    EXPECT_EQ(A::containers(view)[0]->sublayers().size(), 1u);
    view.addRangeFromStartValue(0, 0.5, Qt::green, true);
    view.addTickLineAtValue(0.5, Qt::gray, QString());
    view.removeAll();
    EXPECT_TRUE(A::bands(view).empty());
    EXPECT_TRUE(A::ticks(view).empty());
    // The one layer left is the background arc, which shares its container with the bands.
    EXPECT_EQ(A::containers(view)[0]->sublayers().size(), 1u);
    EXPECT_TRUE(A::containers(view)[1]->sublayers().empty());
    // The needle and the hub stay.
    EXPECT_EQ(A::containers(view)[3]->sublayers().size(), 2u);
    EXPECT_EQ(A::minCaption(view).captionText(), QStringLiteral("3"));
}

TEST_F(RadialGauge, AnimationSweepsTheAnimatedBandsAndTheNeedleAndEndsWhereTheModelStands)
{
    // The last argument decides whether a band takes part in animate(): this one does, the next
    // does not.
    view.addRangeFromStartValue(0, 0.6, Qt::green, true);
    view.addRangeFromStartValue(0.6, 1, Qt::red, false);
    view.setValue(0.7);
    layOut(300, 100);
    view.animate();
    const auto &bands = A::bands(view);
    EXPECT_EQ(bands[0]->animationKeys(), QStringList{QStringLiteral("strokeEnd")});
    EXPECT_TRUE(bands[1]->animationKeys().isEmpty());
    // The model angle is already 1.7π. A rotation of -0.7π shows the needle at π, the start of the
    // arc, from where it sweeps up to its value.
    EXPECT_DOUBLE_EQ(A::needle(view).presentedRotation(), -0.7 * pi);
    // Once this returns, the animations have run out and their keys are gone, which the checks
    // below depend on.
    ASSERT_TRUE(harness.flush());
    EXPECT_TRUE(bands[0]->animationKeys().isEmpty());
    EXPECT_EQ(bands[0]->shownStrokeEnd(), 1);
    EXPECT_TRUE(A::needle(view).animationKeys().isEmpty());
    EXPECT_EQ(A::needle(view).presentedRotation(), 0);
    // The needle's own angles were not touched by the animation, so with the rotation back at 0 it
    // rests at the value.
    EXPECT_DOUBLE_EQ(needleAngle(), 1.7 * pi);
}

TEST_F(RadialGauge, ABandAddedAfterTheLastReDrawShowsNothingUntilTheNext)
{
    layOut(300, 100);
    view.addRangeFromStartValue(0, 1, Qt::red, true);
    // An empty frame and a line width of 1 are what a new band has until reDraw() gives it the
    // gauge's size.
    EXPECT_TRUE(A::bands(view).front()->frame().isEmpty());
    EXPECT_EQ(A::bands(view).front()->lineWidth(), 1);
    // Animating a band that has no geometry yet must work too, and must not stop the next reDraw()
    // from laying it out.
    view.animate();
    ASSERT_TRUE(harness.flush());
    view.reDraw();
    EXPECT_DOUBLE_EQ(A::bands(view).front()->lineWidth(), 90);
}

TEST_F(RadialGauge, AGaugeOfZeroSizeDrawsNothing)
{
    // Gives the background arc a visible colour, so that it would show up if it were painted.
    view.setBackgroundRadiusColor(Qt::gray);
    view.addRangeFromStartValue(0, 1, Qt::red, true);
    view.addTickLineAtValue(0.5, Qt::black, QString());
    view.setMinValue(10);
    layOut(0, 0);
    // The anchor is a fraction of the frame, and dividing by a width or height of 0 would make it
    // infinite or NaN.
    EXPECT_TRUE(std::isfinite(A::needle(view).anchorPoint().x()));
    EXPECT_TRUE(std::isfinite(A::needle(view).anchorPoint().y()));
    // The image is 60 by 60 with a margin of 30, so no pixel counts as inside and a single painted
    // one fails the test.
    const QImage image = A::paintWithMargin(view, 30);
    EXPECT_TRUE(onlyInside(image, 30));
}

TEST_F(RadialGauge, BadInputNeitherCrashesNorDrawsOutsideTheGauge)
{
    // Inputs that are not numbers draw nothing beyond the gauge's usual footprint. Huge ones may
    // give any arc or a caption as wide as the radius, which the layers place partly outside the
    // arc's bounds; the view, a widget, still paints only inside itself.
    struct Input
    {
        std::function<void(ZLRadialGaugeView &)> change;
        // Whether the layers themselves must stay within the view, or just the painting of the
        // widget.
        bool staysInFootprint;
    };
    const Input inputs[] = {
        {[](ZLRadialGaugeView &v) { v.setStartAngle(kNaN); }, true},
        {[](ZLRadialGaugeView &v) { v.setEndAngle(kNaN); }, true},
        {[](ZLRadialGaugeView &v) { v.setStartAngle(kInf); }, true},
        {[](ZLRadialGaugeView &v) { v.setValue(kNaN); }, true},
        {[](ZLRadialGaugeView &v) { v.addRangeFromStartValue(kNaN, 0.5, Qt::red, true); }, true},
        {[](ZLRadialGaugeView &v) { v.addRangeFromStartValue(0.2, kNaN, Qt::red, true); }, true},
        {[](ZLRadialGaugeView &v) { v.addRangeFromStartValue(-1e300, 1e300, Qt::red, true); }, true},
        {[](ZLRadialGaugeView &v) { v.addTickLineAtValue(kNaN, Qt::black, QString()); }, true},
        {[](ZLRadialGaugeView &v) { v.addTickLineAtValue(kInf, Qt::black, QString()); }, true},
        {[](ZLRadialGaugeView &v) { v.addTickLineAtValue(1e300, Qt::black, QString()); }, true},
        {[](ZLRadialGaugeView &v) { v.setEndAngle(-1e300); }, false},
        {[](ZLRadialGaugeView &v) {
             // The ends are also the wrong way round, and 5e12 shortens to 5000000 M, a very long
             // caption.
             v.setMinValue(5e12);
             v.setMaxValue(-3);
         },
         false},
        {[](ZLRadialGaugeView &v) { v.setMinText(QString(4000, QLatin1Char('W'))); }, false},
    };
    for (size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(i);
        // A fresh gauge for each input, so that one bad value can't hide or cause the failure of
        // another.
        ZLRadialGaugeView gauge(nullptr);
        gauge.setBackgroundRadiusColor(Qt::lightGray);
        gauge.setNeedsButification(true);
        gauge.setMinValue(0);
        gauge.setMaxValue(100);
        // Margins with room for the captions and the hub, which reach past the arc's bounds.
        gauge.resize(340, 224);
        gauge.setContentsMargins(20, 0, 20, 24);
        // Applied before reDraw() and animate(), so the bad value goes through the layout as well
        // as the animation.
        inputs[i].change(gauge);
        gauge.reDraw();
        gauge.animate();
        ASSERT_TRUE(harness.flush());
        if (inputs[i].staysInFootprint) {
            // Paints the layers without the widget's clipping, which is the stricter check, so
            // inputs that may overflow are left out.
            EXPECT_TRUE(onlyInside(A::paintWithMargin(gauge, 40), 40));
        }
        QImage rendered(gauge.width() + 80, gauge.height() + 80, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        // Goes through the widget's own painting, clipped to its rectangle, so this has to hold
        // for all inputs. The offset of 40 matches the border added to the image above.
        gauge.render(&rendered, QPoint(40, 40));
        EXPECT_TRUE(onlyInside(rendered, 40));
    }
}

} // namespace
