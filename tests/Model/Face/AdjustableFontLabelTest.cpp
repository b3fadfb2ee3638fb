/*
 * Checks which font a label picks for drawing. fontSizeForHeight() gives the size from the label's
 * height alone, up to a cap, and fontForDrawing() reduces it further when the text is wider than
 * the label, down to a minimum scale factor if one is set. The label's own font supplies the
 * family and is not altered. The last test shows labels on a phone screen in the harness and
 * counts their paints, since a label that changed itself while painting would keep asking for
 * more.
 */
#include "Model/Face/AdjustableFontLabel.h"
#include "tests/support/TestEnvironment.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Font.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include "FaceTestSupport.h"

#include <QFontMetricsF>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Counts paint passes and leaves the painting to the base class, so a drawing loop shows up as a
// number that keeps growing.
class LabelPaintCounter : public AdjustableFontLabel
{
public:
    using AdjustableFontLabel::AdjustableFontLabel;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        AdjustableFontLabel::paintEvent(event);
    }
};

TEST(AdjustableFontLabel, SizeFollowsTheHeightUpToSixtyPoints)
{
    struct Case
    {
        int height;
        qreal expected;
    };
    // The size is the height less 8: 30 gives 22 and 40 gives 32. A height of 200 would give 192
    // and is capped at 60; 8, 3 and 0 would give zero or less, which QFont does not accept, and
    // are raised to 1.
    for (const Case &c : {Case{30, 22}, Case{40, 32}, Case{200, 60}, Case{8, 1}, Case{3, 1}, Case{0, 1}}) {
        AdjustableFontLabel label(QStringLiteral("Hi"));
        label.resize(400, c.height);
        EXPECT_EQ(label.fontSizeForHeight(), c.expected) << c.height;
        EXPECT_EQ(kit::fontSize(label.fontForDrawing()), c.expected) << c.height;
        EXPECT_GT(kit::fontSize(label.fontForDrawing()), 0);
    }
}

TEST(AdjustableFontLabel, ATextTooWideShrinksToTheWidthAndTheFamilyStays)
{
    AdjustableFontLabel label(QStringLiteral("A subtitle far too long for its tile"));
    QFont named(QStringLiteral("DejaVu Serif"));
    // A size that neither the height nor the width would lead to, so it can be told apart from the
    // drawn one.
    kit::setFontSize(named, 13);
    label.setFont(named);
    label.resize(120, 30);
    const QFont drawn = label.fontForDrawing();
    // The height of 30 alone would give 22; anything smaller comes from fitting the width.
    EXPECT_LT(kit::fontSize(drawn), 22);
    EXPECT_LE(QFontMetricsF(drawn).horizontalAdvance(label.text()), 120);
    EXPECT_EQ(drawn.family(), named.family());
    EXPECT_EQ(kit::fontSize(label.font()), 13) << "the label's own font is not changed";
    label.resize(600, 200);
    EXPECT_EQ(label.fontForDrawing().family(), named.family());
}

TEST(AdjustableFontLabel, AMinimumScaleFactor_BoundsTheShrinkingAndTheRestIsCut)
{
    const QString note = QStringLiteral("Dock 3 crane inspection moved to Friday; the spare hydraulic hoses arrive on Thursday");
    AdjustableFontLabel label(note);
    // By height the size is 60 less 8, which is 52, so the factor of 0.3 puts the limit at 15.6.
    label.resize(320, 60);
    const qreal forHeight = label.fontSizeForHeight();
    EXPECT_LT(kit::fontSize(label.fontForDrawing()), forHeight * 0.3) << "without a factor the text shrinks as far as it must";
    label.setMinimumScaleFactor(0.3);
    // The text no longer fits at this size and is cut. The 0.01 allows for rounding in the font
    // size.
    EXPECT_GE(kit::fontSize(label.fontForDrawing()), forHeight * 0.3 - 0.01);
    // A text that fits at a factor above the minimum is shrunk only as far as the width asks.
    label.setText(QStringLiteral("Dock 3 crane inspection"));
    const QFont fitted = label.fontForDrawing();
    EXPECT_LE(QFontMetricsF(fitted).horizontalAdvance(label.text()), 320);
    EXPECT_GT(kit::fontSize(fitted), forHeight * 0.3);
}

TEST(AdjustableFontLabel, DrawingDoesNotAskForAnotherDrawingAndLooksRightAtTwoSizes)
{
    kit::test::Harness harness(kit::DeviceProfile::phone());
    auto screen = std::make_shared<kit::ViewController>();
    harness.setRootViewController(screen);
    QWidget *page = screen->view();
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, Qt::white);
    page->setPalette(colours);
    // The page is their parent and so owns the labels. The first and the last have the same text
    // and height and differ in width, so a smaller font in the last comes from its width alone.
    auto *small = new LabelPaintCounter(QStringLiteral("Revenue this quarter"), page);
    auto *large = new LabelPaintCounter(QStringLiteral("Sales"), page);
    auto *narrow = new LabelPaintCounter(QStringLiteral("Revenue this quarter"), page);
    for (auto *label : {small, large, narrow}) {
        label->setTextAlignment(Qt::AlignCenter);
        label->setTextColor(QColor(0x20, 0x40, 0x80));
        label->setAutoFillBackground(true);
        QPalette tile = label->palette();
        tile.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF6));
        label->setPalette(tile);
        label->show();
    }
    small->setGeometry(20, 80, 335, 30);
    large->setGeometry(20, 130, 335, 200);
    narrow->setGeometry(20, 350, 120, 30);
    ASSERT_TRUE(harness.flush());
    // Taken after the flush, when the first drawing is done, so later paints are ones that nothing
    // in the test asked for.
    const int paints = small->paints + large->paints;
    EXPECT_GT(paints, 0);
    // An update requested while painting arrives through the event loop, so the loop has to run
    // before the count is compared.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(small->paints + large->paints, paints) << "a drawing pass asked for another";
    EXPECT_EQ(kit::fontSize(small->fontForDrawing()), 22);
    EXPECT_EQ(kit::fontSize(large->fontForDrawing()), 60);
    EXPECT_LT(kit::fontSize(narrow->fontForDrawing()), 22);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("adjustable-label")));
}

} // namespace
