// The question cells on the survey screen: "Site inspection" answered in its rows (a choice row,
// the date expanded and turned, the inspector's name within 60 characters, the exits flipped to
// "Yes", a paragraph, the hours on a number keyboard), and the add-photo buttons' rows, also past
// row 999 of a section.

#include "QuestionCellsSupport.h"

#include "forms/cells/ListTableViewCell.h"
#include "forms/cells/ListWithAttachmentsTableViewCell.h"
#include "forms/cells/LongDateTableViewCell.h"
#include "forms/cells/LongTextWithAttachmentsTableViewCell.h"
#include "forms/cells/ShortDateTableViewCell.h"
#include "forms/cells/ShortTextTableViewCell.h"
#include "forms/cells/ShortTextWithAttachmentsTableViewCell.h"
#include "forms/cells/SwitchTableViewCell.h"

#include "platform/kit/TextView.h"

#include <QCalendarWidget>

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Drives the real survey screen and checks that what happens in a cell reaches the question's
// model, and that an add-photo button leads back to its own question. The first test walks through
// the pages of the sample survey in order, so each block relies on the page change and settle()
// before it. The second builds its own survey with sections of 1,001, 1 and 6 questions to test
// the number that ties a button to its row. Cells are fetched by row and section, and models
// through the same index path.
class SampleSurveyAnswers : public SampleSurveyTest
{
protected:
    // Leaves the survey on its first page: the harness has to exist before the screen becomes its
    // root, and the start button must be tapped to get past the welcome view.
    void open()
    {
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::tablet());
        screen = ZLFormViewController::initWithModelObject(sampleSurvey(QStringLiteral("T_FO_INSPECTION")));
        ASSERT_TRUE(screen);
        harness->setRootViewController(screen);
        settle();
        ASSERT_TRUE(harness->tap(QStringLiteral("welcome.start")));
        settle();
    }
    // Waits for a page change to end before flushing. The short second run lets work queued by the
    // first flush finish, and the last flush applies what that work changed.
    void settle()
    {
        platform::dispatch::runMainUntil([this] { return !screen->isChangingPage(); }, 20000);
        harness->flush();
        platform::dispatch::runMainFor(30);
        harness->flush();
    }
    // Scrolls the row to the top first, so that it is on screen when the table is asked for its
    // cell. The cast gives null for a cell of another class, so asserting the result also checks
    // which kind of cell the row uses. Fetch the cell again after a reload or a change of its
    // kind.
    template <class Cell>
    Cell *cellAt(int row, int section)
    {
        const kit::IndexPath path = kit::IndexPath::forRow(row, section);
        screen->tableView()->scrollToRow(path, kit::TableView::ScrollPosition::Top, false);
        harness->flush();
        return dynamic_cast<Cell *>(screen->tableView()->cellForRowAtIndexPath(path));
    }
    FormViewModelRef modelAt(int row, int section) const { return screen->modelAt(kit::IndexPath::forRow(row, section)); }
};

TEST_F(SampleSurveyAnswers, SiteInspection_EveryQuestionAnsweredInItsRow)
{
    open();
    ASSERT_EQ(screen->currentPage()->pageTitle(), QStringLiteral("The visit"));
    auto *site = cellAt<ListTableViewCell>(0, 0);
    ASSERT_TRUE(site) << "the choice row";
    EXPECT_EQ(site->questionLabel()->text(), QStringLiteral("Which site did you inspect?"));
    // The list picker's result, as the screen stores it.
    modelAt(0, 0)->setSelectedIndexes(QList<int>{1});
    // The model was changed behind the table's back, so the row is reloaded and its cell fetched
    // anew before the label is read.
    screen->tableView()->reloadData();
    harness->flush();
    site = cellAt<ListTableViewCell>(0, 0);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->selectionLabel()->text(), QStringLiteral("North Plant"));
    // Index 1 has become the option's text, and the value is a list of strings even for a single
    // choice.
    EXPECT_EQ(modelAt(0, 0)->value(), QVariant(QStringList{QStringLiteral("North Plant")}));

    ASSERT_TRUE(cellAt<ShortDateTableViewCell>(1, 0)) << "a date starts collapsed";
    // The date row has a valid value before anyone touches it. It is kept here to compare with the
    // picker and to work out the new date.
    const QDateTime built = modelAt(1, 0)->value().toDateTime();
    ASSERT_TRUE(built.isValid());
    // Selecting the row expands it, which replaces the short date cell by the long one, hence the
    // new fetch with another cell class.
    screen->didSelectRowAtIndexPath(screen->tableView(), kit::IndexPath::forRow(1, 0));
    settle();
    auto *date = cellAt<LongDateTableViewCell>(1, 0);
    ASSERT_TRUE(date) << "expanded";
    EXPECT_EQ(date->datePicker()->date(), built);
    // Two days back from the starting value always differs from it, so the check below cannot pass
    // on an unchanged model.
    const QDate picked = built.date().addDays(-2);
    date->datePicker()->calendar()->setSelectedDate(picked);
    EXPECT_EQ(modelAt(1, 0)->value().toDateTime().date(), picked);
    EXPECT_TRUE(modelAt(1, 0)->isExpanded());

    auto *name = cellAt<ShortTextTableViewCell>(2, 0);
    ASSERT_TRUE(name);
    ASSERT_TRUE(harness->type(name->answerTextView(), QStringLiteral("Jordan Lee")));
    EXPECT_EQ(modelAt(2, 0)->value(), QVariant(QStringLiteral("Jordan Lee")));
    ASSERT_TRUE(harness->type(name->answerTextView(), QString(60, QLatin1Char('x'))));
    // Exactly 60 is expected, so cutting the text too early fails just as letting it grow too long
    // does.
    EXPECT_EQ(modelAt(2, 0)->value().toString().size(), 60) << "at most 60 characters";

    screen->next();
    settle();
    ASSERT_EQ(screen->currentPage()->pageTitle(), QStringLiteral("Safety checks"));
    auto *exits = cellAt<SwitchTableViewCell>(0, 0);
    ASSERT_TRUE(exits);
    EXPECT_EQ(exits->questionLabel()->text(), QStringLiteral("Are all emergency exits clear and signed?"));
    EXPECT_EQ(exits->selectionLabel()->text(), QStringLiteral("No"));
    ASSERT_TRUE(harness->tap(exits->switchView()));
    EXPECT_EQ(modelAt(0, 0)->value(), QVariant(true));
    // The same cell is read again without a reload, so the switch itself has to update the label
    // beside it.
    EXPECT_EQ(exits->selectionLabel()->text(), QStringLiteral("Yes"));

    auto *hazards = cellAt<ListWithAttachmentsTableViewCell>(0, 1);
    ASSERT_TRUE(hazards && hazards->addImages());
    // The tag is section * 1000 + row: section 1, row 0 gives 1000, and row 1 below gives 1001.
    EXPECT_EQ(kit::view::tag(hazards->addImages()), 1000);
    auto *notes = cellAt<LongTextWithAttachmentsTableViewCell>(1, 1);
    ASSERT_TRUE(notes && notes->addImages());
    EXPECT_EQ(kit::view::tag(notes->addImages()), 1001);
    ASSERT_TRUE(harness->type(notes->answerTextView(), QStringLiteral("Wet floor by bay 4, near the loading door.")));
    EXPECT_EQ(modelAt(1, 1)->value(), QVariant(QStringLiteral("Wet floor by bay 4, near the loading door.")));
    notes->addImages()->click();
    EXPECT_EQ(screen->currentModel(), modelAt(1, 1)) << "the button names its own question";

    screen->next();
    settle();
    ASSERT_EQ(screen->currentPage()->pageTitle(), QStringLiteral("Summary"));
    auto *hours = cellAt<ShortTextTableViewCell>(1, 0);
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->answerTextView()->keyboardType(), kit::KeyboardType::NumberPad);
    ASSERT_TRUE(harness->type(hours->answerTextView(), QStringLiteral("1234")));
    // Four digits are typed and the last one is dropped, so the limit applies to number fields as
    // well.
    EXPECT_EQ(modelAt(1, 0)->value(), QVariant(QStringLiteral("123"))) << "three characters at most";
}

class AttachmentTags : public FormScreenTest
{};

// A section of 1,001 questions: the tag of row 1,000 would name row 0 of the next section.
TEST_F(AttachmentTags, EachButtonOpensItsOwnQuestion_AlsoPastRow999)
{
    QStringList big;
    // The loop includes 1000, which gives A0 to A1000. Ordinals start at 1, so question A-n has
    // ordinal n + 1 and sits in row n.
    for (int i = 0; i <= 1000; ++i) {
        const QString id = QStringLiteral("A%1").arg(i);
        question(id, QStringLiteral("ShortText"), i + 1)->setAllowAttachments(true);
        big << id;
    }
    question(QStringLiteral("B0"), QStringLiteral("Paragraph"), 1)->setAllowAttachments(true);
    QStringList third;
    for (int i = 0; i < 6; ++i) {
        const QString id = QStringLiteral("C%1").arg(i);
        // Only C5 is a multiple choice question, so the table below reaches a third kind of cell
        // besides short text and paragraph.
        question(id, i == 5 ? QStringLiteral("MultipleChoice") : QStringLiteral("Boolean"), i + 1)->setAllowAttachments(true);
        third << id;
    }
    const Ref<ZLFormModelPage> p = page(QStringLiteral("P1"), 1);
    section(p, QStringLiteral("S0"), 1, big, QStringLiteral("Many"));
    section(p, QStringLiteral("S1"), 2, {QStringLiteral("B0")}, QStringLiteral("One"));
    section(p, QStringLiteral("S2"), 3, third, QStringLiteral("Six"));
    show();
    kit::TableView *table = screen->tableView();
    // Expected tags follow section * 1000 + row while the row is below 1000: row 5 of section 2
    // gives 2005. Row 1000 of section 0 would give 1000, which already belongs to B0, so its
    // button carries -1 instead.
    const struct
    {
        int row, section;
        const char *id;
        int tag;
    } cases[] = {{5, 2, "C5", 2005}, {0, 1, "B0", 1000}, {999, 0, "A999", 999}, {1000, 0, "A1000", -1}, {0, 0, "A0", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        // The screen is asked directly, as the table's data source, so far-off rows such as 999
        // need no scrolling.
        kit::TableViewCell *cell = screen->cellForRowAtIndexPath(table, kit::IndexPath::forRow(c.row, c.section));
        auto *question = dynamic_cast<BaseFormTableViewCell *>(cell);
        ASSERT_TRUE(question && question->addImages());
        EXPECT_EQ(kit::view::tag(question->addImages()), c.tag);
        // For A1000 the tag names no row, so the screen has to find the question from the button
        // in another way.
        screen->openImagePicker(question->addImages());
        ASSERT_TRUE(screen->currentModel());
        // Neighbouring cases name different questions, so a current model left over from the case
        // before fails here.
        EXPECT_EQ(screen->currentModel()->questionID(), QString::fromLatin1(c.id));
    }
}

} // namespace
} // namespace formstest
