// The self-growing text view: it keeps its height constraint at its content's height between
// the minimum and the maximum, so the view below moves with it; it shrinks again when text goes,
// scrolls past the maximum, centres short text, shows its placeholder in its own colour, and
// still puts every edit to its delegate.

#include "platform/kit/GrowingTextView.h"
#include "platform/kit/Layout.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An owner as a form lays it out: the text view at the top, as tall as its constraint says, and
// a view right below it.
class Column : public kit::LayoutView
{
public:
    Column()
    {
        // The text view writes this constraint and layoutSubviews reads it back by name, so the
        // two strings must stay the same. The 30 holds only until the text view puts its own
        // height in.
        height = std::make_shared<kit::LayoutConstraint>(QStringLiteral("textHeight"), 30);
        addConstraint(height);
        text = new kit::GrowingTextView(this);
        below = new QWidget(this);
        resize(240, 400);
    }
    // Hides QWidget::height() in this class: column->height is the constraint, while
    // column->text->height() is the widget's real height.
    std::shared_ptr<kit::LayoutConstraint> height;
    kit::GrowingTextView *text = nullptr;
    QWidget *below = nullptr;
    int passes = 0;

protected:
    void layoutSubviews() override
    {
        ++passes;
        // Drops the fraction, since widget geometry is in whole numbers; the tests cut their
        // expected heights with int() in the same way.
        const int h = int(constant(QStringLiteral("textHeight")));
        text->setGeometry(10, 10, width() - 20, h);
        below->setGeometry(10, 10 + h, width() - 20, 20);
    }
};

// Refuses a replacement that is exactly one line break and lets other edits through. Both kinds
// are counted in asked.
struct RefusingReturn : kit::TextViewDelegate
{
    int asked = 0;
    bool textViewShouldChangeTextInRange(kit::TextView *, kit::TextRange, const QString &replacement) override
    {
        ++asked;
        return replacement != QStringLiteral("\n");
    }
};

class GrowingTextViewTest : public ::testing::Test
{
protected:
    GrowingTextViewTest()
    {
        column = std::make_unique<Column>();
        // From here on the text view and the column share one constraint: a change of text alters
        // its constant, and the next layout pass moves the view below.
        column->text->setHeightConstraint(column->height);
        column->show();
        harness.flush();
    }
    double lineHeight() const { return column->text->fontMetrics().lineSpacing(); }
    void settle() { harness.flush(); }

    // Declared before column, so it is built first and destroyed last, when the widgets are
    // already gone.
    kit::test::Harness harness;
    std::unique_ptr<Column> column;
};

TEST_F(GrowingTextViewTest, OneLine_ConstraintHoldsContentHeight_AndViewBelowFollows)
{
    column->text->setText(QStringLiteral("short"));
    settle();
    const double oneLine = column->text->contentHeight();
    EXPECT_DOUBLE_EQ(column->height->constant(), oneLine);
    EXPECT_EQ(column->text->height(), int(oneLine));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below it:
    // the views touch without a gap.
    EXPECT_EQ(column->below->y(), column->text->geometry().bottom() + 1);
}

TEST_F(GrowingTextViewTest, TypedWords_GrowLineByLine_UpToMaximum_ThenScroll)
{
    column->text->setMaxHeight(75);
    // The height for no text is the starting point, so the first word is held to the same limits
    // as the later ones.
    const double empty = column->text->fittingHeight();
    double last = empty;
    bool grew = false;
    // 40 words of five characters are 200 characters in a view 220 wide, enough lines to go past
    // the maximum of 75.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(harness.type(column->text, QStringLiteral("word ")));
        settle();
        const double now = column->height->constant();
        EXPECT_GE(now, last);
        EXPECT_LE(now, 75.0);
        // One line at a time: never more than a line's height in one word.
        EXPECT_LE(now - last, lineHeight() + 1);
        grew = grew || now > empty;
        last = now;
    }
    EXPECT_TRUE(grew);
    EXPECT_DOUBLE_EQ(column->height->constant(), 75.0);
    EXPECT_EQ(column->text->height(), 75);
    // The maximum cuts the constraint, not contentHeight(); what is left over becomes the scroll
    // bar's range.
    EXPECT_GT(column->text->contentHeight(), 75.0);
    EXPECT_GT(column->text->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(column->below->y(), 10 + 75);
}

TEST_F(GrowingTextViewTest, TextRemoved_ShrinksAgain)
{
    column->text->setMaxHeight(200);
    column->text->setText(QString(QStringLiteral("several words ")).repeated(12));
    settle();
    const double tall = column->height->constant();
    column->text->setText(QStringLiteral("a"));
    settle();
    EXPECT_LT(column->height->constant(), tall);
    EXPECT_DOUBLE_EQ(column->height->constant(), column->text->contentHeight());
}

TEST_F(GrowingTextViewTest, Bounds_TableOfCases)
{
    struct Case
    {
        const char *name;
        // For minimum and maximum alike, 0 means no bound.
        double minimum;
        double maximum;
        int lines;
    };
    const Case cases[] = {
        {"no bounds, one line", 0, 0, 1},
        {"minimum raises one line", 80, 0, 1},
        {"maximum cuts many lines", 0, 50, 8},
        {"both, in between", 40, 300, 4},
        {"minimum above maximum content", 60, 120, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One view serves all cases, so both bounds are set each time; otherwise those of the case
        // before would stay in force.
        column->text->setMinHeight(c.minimum);
        column->text->setMaxHeight(c.maximum);
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << QStringLiteral("line %1").arg(i);
        column->text->setText(lines.join(QLatin1Char('\n')));
        settle();
        // Line height depends on the font, so the expected value starts from the measured content.
        // A content of 20 with minimum 80 and no maximum gives 80; a content of 130 with maximum
        // 50 gives 50.
        double expected = column->text->contentHeight();
        if (c.minimum > 0)
            expected = std::max(expected, c.minimum);
        if (c.maximum > 0)
            expected = std::min(expected, c.maximum);
        EXPECT_DOUBLE_EQ(column->height->constant(), expected);
        EXPECT_EQ(column->text->height(), int(expected));
    }
}

TEST_F(GrowingTextViewTest, ShortTextInTallView_IsCentred)
{
    column->text->setMinHeight(120);
    column->text->setText(QStringLiteral("centre"));
    settle();
    ASSERT_EQ(column->text->height(), 120);
    // Centring moves the viewport down inside the text view, so the viewport's top is what is
    // measured.
    const int top = column->text->viewport()->geometry().top();
    const int spare = 120 - int(column->text->contentHeight());
    // A content of 30 in 120 leaves 90 spare, which puts the viewport 45 below the top margin. The
    // tolerance of 2 takes up rounding.
    EXPECT_NEAR(top, column->text->contentsMargins().top() + spare / 2, 2);
    // Filling the view puts it back at the top.
    column->text->setMinHeight(0);
    // With both bounds off, the constraint falls back to the content's height and no spare room is
    // left to share out.
    column->text->setMaxHeight(0);
    settle();
    EXPECT_EQ(column->text->viewport()->geometry().top(), column->text->contentsMargins().top());
}

TEST_F(GrowingTextViewTest, WiderView_FewerLines_Shorter)
{
    column->text->setText(QString(QStringLiteral("wrapping words ")).repeated(8));
    settle();
    const double narrow = column->height->constant();
    // The text view goes from 220 to 680 wide with no edit to the text, so the change of width
    // alone must lead to a new height.
    column->resize(700, 400);
    settle();
    EXPECT_LT(column->height->constant(), narrow);
}

TEST_F(GrowingTextViewTest, Placeholder_OwnColour_OneLineWhenEmpty)
{
    column->text->setPlaceholder(QStringLiteral("Server Label"));
    column->text->setPlaceholderColor(QColor(10, 200, 30));
    // Set after the placeholder's colour, to show that neither colour overwrites the other.
    column->text->setTextColor(QColor(1, 2, 3));
    settle();
    EXPECT_EQ(column->text->placeholder(), QStringLiteral("Server Label"));
    EXPECT_EQ(column->text->placeholderColor(), QColor(10, 200, 30));
    EXPECT_EQ(column->text->textColor(), QColor(1, 2, 3));
    ASSERT_TRUE(column->text->text().isEmpty());
    column->text->setText(QStringLiteral("x"));
    settle();
    // One character gives the height of a single line; cleared text must give the same, so the
    // field does not jump when its last character goes.
    const double oneLine = column->height->constant();
    column->text->setText(QString());
    settle();
    EXPECT_DOUBLE_EQ(column->height->constant(), oneLine);
}

TEST_F(GrowingTextViewTest, Edits_StillPutToDelegate_RefusedLineBreakDoesNotGrow)
{
    RefusingReturn delegate;
    column->text->setDelegate(&delegate);
    ASSERT_TRUE(harness.type(column->text, QStringLiteral("ab")));
    settle();
    const double before = column->height->constant();
    ASSERT_TRUE(harness.pressReturn(column->text));
    settle();
    // One question for each of the two typed characters and one for Return make three; asking more
    // often is allowed.
    EXPECT_GE(delegate.asked, 3);
    EXPECT_EQ(column->text->text(), QStringLiteral("ab"));
    EXPECT_DOUBLE_EQ(column->height->constant(), before);
}

TEST_F(GrowingTextViewTest, WithoutConstraint_SizeHintFollowsContent)
{
    kit::GrowingTextView loose;
    loose.resize(200, 40);
    loose.show();
    loose.setMaxHeight(60);
    loose.setText(QString(QStringLiteral("many words here ")).repeated(20));
    harness.flush();
    // With no constraint to write to, the wanted height comes out through sizeHint(), still cut at
    // the maximum: 320 characters in a view 200 wide need more than 60.
    EXPECT_EQ(loose.sizeHint().height(), 60);
    EXPECT_EQ(loose.heightConstraint(), nullptr);
}

} // namespace
