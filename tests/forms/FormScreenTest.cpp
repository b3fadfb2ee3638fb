// The survey screen in the harness: the no-data view, the welcome cover, the page header and
// section headers, the footers, paging with Next and Back, the date row, the reset and refresh.

#include "FormsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "forms/FormWelcomeView.h"
#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FallbackQuestionTableViewCell.h"
#include "forms/cells/LongDateTableViewCell.h"
#include "forms/cells/ShortDateTableViewCell.h"
#include "forms/cells/RatingTableViewCell.h"
#include "forms/cells/SectionHeaderView.h"

#include "templates/base/ZLTemplateDelegate.h"
#include "templates/base/ZLTemplateDispatch.h"
#include "ui/EmptyDataView.h"

#include "platform/kit/ScrollView.h"
#include "platform/kit/View.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Builds small surveys out of questions, sections and pages, shows them in a harness, and checks
// the screen both by its own state and by the widgets found on it. The data is set up before
// show(), because the screen is built from it. Moves go through next(), back() or a tap on a
// footer button, and settle() comes before the outcome is read, as a page change fades and ignores
// further moves meanwhile. RecordingReportScreen takes the place of the template delegate and
// notes the action names it is sent, which lets the refresh test count the requests that got
// through.
class RecordingReportScreen : public ZLTemplateDelegate
{
public:
    QStringList actions;
    // Says yes to one operation alone, the one overridden below.
    bool answers(Operation operation) const override { return operation == Operation::TemplateRightMenuDidSelectAction; }
    void templateRightMenuDidSelectAction(const QString &name) override { actions << name; }
};

using FooterKind = ZLFormViewController::FooterKind;

TEST(FormFooterChoiceTest, ByPageIndexAndStoredPageCount)
{
    const struct
    {
        // The index counts from zero, so the last page is pages - 1. Index 2 of 3 is last but not
        // first, which gives BackDone; index 3 of 3 is one past the end and gives None, as do a
        // negative index and a survey of no pages.
        qint64 index, pages;
        FooterKind kind;
    } cases[] = {
        {0, 1, FooterKind::Done},     {0, 3, FooterKind::Next},     {1, 3, FooterKind::BackNext},
        {2, 3, FooterKind::BackDone}, {1, 2, FooterKind::BackDone}, {3, 3, FooterKind::None},
        {-1, 3, FooterKind::None},    {0, 0, FooterKind::None},     {5, 1, FooterKind::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZLFormViewController::footerKindForPage(c.index, c.pages), c.kind) << c.index << " of " << c.pages;
}

TEST_F(FormScreenTest, Dispatch_BothSurveyTypesGiveTheSurveyScreen)
{
    for (const char *type : {"Survey", "DynamicSurvey"}) {
        form->setType(QString::fromLatin1(type));
        const auto page = ZLTemplateDispatch::pageForTemplate(form);
        // The cast gives null for any other kind of page, so this checks the class made and not
        // just that something was made.
        EXPECT_TRUE(std::dynamic_pointer_cast<ZLFormViewController>(page)) << type;
    }
}

TEST_F(FormScreenTest, NoQuestionsOrNoPages_ShowTheNoDataView)
{
    const struct
    {
        const char *name;
        bool addPage, addQuestion;
    } cases[] = {{"empty", false, false}, {"pages only", true, false}, {"questions only", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form = main()->insert<ZLFormModel>();
        // With the cover switched on, the check for no welcome view below shows that missing data
        // wins over it.
        form->setShowWelcomeScreen(true);
        // The section names Q1, but in the "pages only" case no such question is added, so the
        // identifier matches nothing.
        if (c.addPage)
            section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, {QStringLiteral("Q1")});
        if (c.addQuestion)
            question(QStringLiteral("Q1"), QStringLiteral("ShortText"), 1);
        screen.reset();
        show();
        EXPECT_TRUE(screen->emptyDataView());
        EXPECT_FALSE(screen->welcomeView());
        EXPECT_FALSE(screen->currentPage());
        EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
        EXPECT_TRUE(footerTitles().isEmpty());
        // With no page to go to, each of these calls has to leave the index at 0.
        screen->next();
        screen->back();
        screen->goToUnansweredQuestionOnPage(0, kit::IndexPath::forRow(0, 0));
        settle();
        EXPECT_EQ(screen->currentPageIndex(), 0);
    }
}

TEST_F(FormScreenTest, ThreePages_NextAndBackWithTheirFootersAndIndex)
{
    pages(3);
    show();
    EXPECT_FALSE(screen->welcomeView());
    const struct
    {
        const char *move;
        qint64 index;
        const char *indexText;
        QStringList footer;
    } steps[] = {
        {"start", 0, "1 of 3", {"Next"}},
        {"next", 1, "2 of 3", {"Back", "Next"}},
        {"next", 2, "3 of 3", {"Back", "Done"}},
        {"next", 2, "3 of 3", {"Back", "Done"}}, // past the last page: nothing
        {"back", 1, "2 of 3", {"Back", "Next"}},
        {"back", 0, "1 of 3", {"Next"}},
        {"back", 0, "1 of 3", {"Next"}}, // before the first: nothing
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.move);
        // "start" matches neither branch, so the first turn checks the screen as it opens.
        if (QLatin1String(step.move) == QLatin1String("next"))
            screen->next();
        else if (QLatin1String(step.move) == QLatin1String("back"))
            screen->back();
        settle();
        EXPECT_EQ(screen->currentPageIndex(), step.index);
        // Compares the references, so it has to be the very page object from the list and not one
        // with equal content.
        EXPECT_EQ(screen->currentPage(), screen->pagesViewModels().value(step.index));
        EXPECT_EQ(pageIndexText(), QString::fromLatin1(step.indexText));
        EXPECT_EQ(footerTitles(), step.footer);
        // A fade left unfinished would show here, also on the two steps that move nowhere.
        EXPECT_EQ(kit::view::alpha(screen->view()), 1);
    }
}

TEST_F(FormScreenTest, PageHeader_FitsThePhone)
{
    pages(2);
    show(kit::DeviceProfile::phone());
    QWidget *index = harness->find(QStringLiteral("pageIndexLabel"));
    ASSERT_TRUE(index);
    // The label's corner is mapped into the screen view's coordinates, since its own position is
    // relative to its direct parent. The whole rectangle is then tested, so a label that starts on
    // the screen but runs past the right edge fails.
    const QRect inScreen(index->mapTo(screen->view(), QPoint(0, 0)), index->size());
    EXPECT_TRUE(screen->view()->rect().contains(inScreen)) << inScreen.x() << "," << inScreen.width();
}

TEST_F(FormScreenTest, SecondTapDuringTheFade_MovesOnce)
{
    pages(3);
    show();
    ASSERT_TRUE(harness->tap(QStringLiteral("footer.button")));
    EXPECT_TRUE(screen->isChangingPage());
    // The first tap is still fading, so this call and the tap after it are both dropped: the index
    // ends at 1. Had they been taken, it would have gone on to 2.
    screen->next();
    // The result is left unchecked, because it does not matter here whether the tap finds a button
    // during the fade.
    harness->tap(QStringLiteral("footer.button"));
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 1);
    EXPECT_FALSE(screen->isChangingPage());
    // And Back through the two-button footer.
    ASSERT_TRUE(harness->tap(QStringLiteral("footer.left")));
    screen->back();
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 0);
    // Back while Next still fades is not taken either: the page Next went for stays.
    screen->next();
    settle();
    ASSERT_EQ(screen->currentPageIndex(), 1);
    // Starts from index 1: next() heads for 2 and back() comes during its fade. The index must end
    // at 2; a back() that was taken would end elsewhere.
    screen->next();
    screen->back();
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 2);
    EXPECT_EQ(pageIndexText(), QStringLiteral("3 of 3"));
}

TEST_F(FormScreenTest, OnePage_OneDoneButton)
{
    pages(1);
    show();
    EXPECT_EQ(footerTitles(), QStringList{QStringLiteral("Done")});
    EXPECT_EQ(pageIndexText(), QStringLiteral("1 of 1"));
    ASSERT_TRUE(harness->tap(QStringLiteral("footer.button")));
    settle();
    // Done on the only page must not move the index past it.
    EXPECT_EQ(screen->currentPageIndex(), 0);
}

TEST_F(FormScreenTest, GoToQuestion_BoundsThePageIndex)
{
    pages(2);
    show();
    // Two pages make 0 and 1 the valid indexes. The values tried are one below, one above and one
    // far above, and each leaves the screen where it was.
    for (const qint64 page : {qint64(-1), qint64(2), qint64(99)}) {
        screen->goToUnansweredQuestionOnPage(page, kit::IndexPath::forRow(0, 0));
        settle();
        EXPECT_EQ(screen->currentPageIndex(), 0) << page;
    }
    // A valid page index is followed even with an index path far down, row 7 of section 3. The
    // check is on the page reached and its header text.
    screen->goToUnansweredQuestionOnPage(1, kit::IndexPath::forRow(7, 3));
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 1);
    EXPECT_EQ(pageIndexText(), QStringLiteral("2 of 2"));
}

TEST_F(FormScreenTest, SectionHeaders_HeightsAndCapitals)
{
    // P1: one untitled section; P2: one titled; P3: two, one of them untitled.
    for (const char *id : {"a", "b", "c", "d"})
        question(QString::fromLatin1(id), QStringLiteral("ShortText"), 1);
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, {QStringLiteral("a")});
    section(page(QStringLiteral("P2"), 2), QStringLiteral("S2"), 1, {QStringLiteral("b")}, QStringLiteral("Contact details"));
    const auto p3 = page(QStringLiteral("P3"), 3);
    section(p3, QStringLiteral("S3"), 1, {QStringLiteral("c")}, QStringLiteral("Fire safety"));
    section(p3, QStringLiteral("S4"), 2, {QStringLiteral("d")});
    show();
    kit::TableView *table = screen->tableView();
    // A lone untitled section takes no header space at all.
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 0);
    EXPECT_FALSE(screen->hasSectionHeader());
    screen->next();
    settle();
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 39);
    EXPECT_TRUE(screen->hasSectionHeader());
    // The view is handed over as a plain pointer and the test owns it, so the unique_ptr deletes
    // it.
    std::unique_ptr<QWidget> header(screen->viewForHeaderInSection(table, 0));
    auto *sectionHeader = dynamic_cast<SectionHeaderView *>(header.get());
    ASSERT_TRUE(sectionHeader);
    EXPECT_EQ(sectionHeader->sectionTitleLabel()->text(), QStringLiteral("CONTACT DETAILS"));
    screen->next();
    settle();
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 39);
    // The untitled section has the full header height here, unlike the lone one on P1; just its
    // label is empty, as the next check shows.
    EXPECT_EQ(screen->heightForHeaderInSection(table, 1), 39);
    // reset() deletes the header that sectionHeader points to, so that pointer must not be used
    // from here on.
    header.reset(screen->viewForHeaderInSection(table, 1));
    EXPECT_TRUE(dynamic_cast<SectionHeaderView *>(header.get())->sectionTitleLabel()->text().isEmpty());
    // The footer only under the last section, loaded anew each time.
    EXPECT_EQ(screen->heightForFooterInSection(table, 0), 0);
    EXPECT_EQ(screen->heightForFooterInSection(table, 1), 76);
    EXPECT_EQ(screen->viewForFooterInSection(table, 0), nullptr);
    std::unique_ptr<QWidget> first(screen->viewForFooterInSection(table, 1));
    // Both footers are kept alive while they are compared. Had the first been freed, the second
    // could be given the same address and look like the same view.
    std::unique_ptr<QWidget> second(screen->viewForFooterInSection(table, 1));
    EXPECT_TRUE(first && second && first != second);
}

TEST_F(FormScreenTest, SectionHeaders_ScrolledAwayAreReusedWithTheirOwnTitles)
{
    const auto p1 = page(QStringLiteral("P1"), 1);
    // Twelve sections on a phone are more than fit at once, so headers leave the view as the table
    // scrolls.
    for (int i = 1; i <= 12; ++i) {
        const QString n = QString::number(i);
        question(QStringLiteral("Q") + n, QStringLiteral("Paragraph"), 1);
        section(p1, QStringLiteral("S") + n, i, {QStringLiteral("Q") + n}, QStringLiteral("Part ") + n);
    }
    show(kit::DeviceProfile::phone());
    kit::TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 12);
    // Gives an empty string when the section has no header at the moment, so a missing header
    // fails a comparison with a title instead of crashing.
    const auto titleOf = [table](int section) {
        auto *header = dynamic_cast<SectionHeaderView *>(table->headerViewForSection(section));
        return header ? header->sectionTitleLabel()->text() : QString();
    };
    // A QPointer turns null once its widget is destroyed. That is how the check after the scroll
    // tells a header kept for reuse from a deleted one.
    const QPointer<QWidget> first = table->headerViewForSection(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(titleOf(0), QStringLiteral("PART 1"));

    // Brings the last header to the top, which leaves section 0 without a header of its own.
    table->setContentOffset(QPoint(0, table->rectForHeaderInSection(11).top()));
    harness->flush();
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    EXPECT_TRUE(first) << "the header that left is kept for reuse";
    EXPECT_EQ(titleOf(11), QStringLiteral("PART 12"));
    table->setContentOffset(QPoint(0, 0));
    harness->flush();
    // After scrolling back, headers may have served other sections in between, so each one present
    // must carry its current section's title. Sections out of view have no header and are skipped.
    for (int section = 0; section < 12; ++section) {
        if (table->headerViewForSection(section)) {
            EXPECT_EQ(titleOf(section), QStringLiteral("PART %1").arg(section + 1));
        }
    }
    // Needed besides the loop, which would also pass if no section had a header.
    EXPECT_EQ(titleOf(0), QStringLiteral("PART 1"));
}

TEST_F(FormScreenTest, PageWithoutSections_HasHeaderButNoFooter)
{
    pages(1);
    // Added last but with ordinal 0, it sorts ahead of the other page and so is the one shown
    // first, as "1 of 2".
    page(QStringLiteral("P0"), 0, QStringLiteral("Empty page"));
    show();
    EXPECT_EQ(pageIndexText(), QStringLiteral("1 of 2"));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(footerTitles().isEmpty());
    screen->next();
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 1) << "no footer to tap; next() itself still moves";
    EXPECT_EQ(footerTitles(), (QStringList{QStringLiteral("Back"), QStringLiteral("Done")}));
}

TEST_F(FormScreenTest, RowsByType_FallbackNamesTheirKind_MarkupStaysText)
{
    const struct
    {
        // The kind depends on the type and, for some types, on the attachments flag: q1 and q2
        // differ in that flag alone. The type's case counts too, so "Rating" has its own cell
        // while "rating" falls back.
        const char *id, *type;
        bool attachments;
        const char *kind;
    } rows[] = {
        {"q1", "ShortText", false, "ShortText"},  {"q2", "ShortText", true, "ShortTextWithAttachments"},
        {"q3", "Paragraph", false, "LongText"},   {"q4", "Boolean", false, "Switch"},
        {"q5", "Rating", false, "Rating"},        {"q6", "MultipleChoice", true, "ListWithAttachments"},
        {"q7", "rating", false, "Fallback"},      {"q8", "Unknown", false, "Fallback"},
    };
    QStringList ids;
    int ordinal = 0;
    for (const auto &r : rows) {
        question(QString::fromLatin1(r.id), QString::fromLatin1(r.type), ++ordinal, QStringLiteral("<i>Question</i> %1").arg(r.id))
            ->setAllowAttachments(r.attachments);
        ids << QString::fromLatin1(r.id);
    }
    // No question has this identifier, yet it still gets a row, hence the + 1 in the row count
    // below.
    ids << QStringLiteral("nowhere");
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, ids);
    show(kit::DeviceProfile::tablet());
    kit::TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), qsizetype(std::size(rows)) + 1);
    // The unmatched identifier sorts first. Each kind has a cell of its own; only a type no cell
    // serves gets the fallback row.
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
        // Each row is scrolled to the top first, so that it has a cell on screen to look up.
        table->scrollToRow(kit::IndexPath::forRow(row, 0), kit::TableView::ScrollPosition::Top, false);
        harness->flush();
        auto *cell = dynamic_cast<BaseFormTableViewCell *>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell) << row;
        // Row 0 is the unmatched identifier, which shifts the others by one: table row 6 is
        // checked against rows[5], which is q6.
        const QString expected = row == 0 ? QStringLiteral("Fallback") : QString::fromLatin1(rows[row - 1].kind);
        EXPECT_EQ(cell->reuseIdentifier(), expected) << row;
        EXPECT_EQ(dynamic_cast<FallbackQuestionTableViewCell *>(cell) != nullptr, expected == QLatin1String("Fallback")) << row;
        // The reuse identifier is just a string, so the cell's class is checked as well.
        if (expected == QLatin1String("Rating")) {
            EXPECT_TRUE(dynamic_cast<RatingTableViewCell *>(cell)) << row;
        }
        if (row > 0) {
            auto *label = cell->findChild<kit::Label *>(QStringLiteral("question.text"));
            ASSERT_TRUE(label) << row;
            EXPECT_EQ(label->text(), QStringLiteral("<i>Question</i> %1").arg(rows[row - 1].id));
            // The label must stay plain text, or the tags in the question would be read as markup
            // instead of being shown.
            EXPECT_FALSE(label->isRichText());
        }
    }
}

TEST_F(FormScreenTest, DateRow_ExpandsAndCollapses_KeepingItsAnswer)
{
    question(QStringLiteral("d"), QStringLiteral("Date"), 1);
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, {QStringLiteral("d")});
    show();
    kit::TableView *table = screen->tableView();
    const kit::IndexPath row = kit::IndexPath::forRow(0, 0);
    const FormViewModelRef model = screen->modelAt(row);
    ASSERT_TRUE(model);
    const QVariant answer = model->value();
    // Gives an empty string unless the cell is one of the two date classes, so the right
    // identifier on a wrong cell does not pass.
    auto kindAt = [&] {
        auto *cell = dynamic_cast<BaseFormTableViewCell *>(table->cellForRowAtIndexPath(row));
        if (!cell || (!dynamic_cast<ShortDateTableViewCell *>(cell) && !dynamic_cast<LongDateTableViewCell *>(cell)))
            return QString();
        return cell->reuseIdentifier();
    };
    // Measured before the first selection, as the height the later ones are compared with.
    const int collapsed = table->rectForRowAtIndexPath(row).height();
    EXPECT_EQ(kindAt(), QStringLiteral("ShortDate"));
    // The same selection is made twice: the first opens the row, the second closes it. std::pair
    // deduces const char * from both literals, which gives the list one element type although
    // their lengths differ.
    for (const auto &[kind, expanded] : {std::pair{"LongDate", true}, std::pair{"ShortDate", false}}) {
        screen->didSelectRowAtIndexPath(table, row);
        settle();
        EXPECT_EQ(model->isExpanded(), expanded);
        EXPECT_EQ(kindAt(), QString::fromLatin1(kind));
        // Both sides are booleans: taller than before when expanded, and not taller once collapsed
        // again.
        EXPECT_EQ(table->rectForRowAtIndexPath(row).height() > collapsed, expanded);
        EXPECT_EQ(model->value(), answer);
        if (expanded) {
            EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("date-expanded-tablet")));
        }
    }
}

TEST_F(FormScreenTest, MandatoryHighlight_ShownOnReload_ForPeopleToLookAt)
{
    question(QStringLiteral("a"), QStringLiteral("ShortText"), 1, QStringLiteral("Your name"))->setIsMandatory(true);
    question(QStringLiteral("b"), QStringLiteral("Boolean"), 2, QStringLiteral("Exits clear?"));
    section(page(QStringLiteral("P1"), 1, QStringLiteral("Checks")), QStringLiteral("S1"), 1, {QStringLiteral("a"), QStringLiteral("b")},
            QStringLiteral("Visit"));
    show(kit::DeviceProfile::phone());
    // The flag is set on the model after the rows are already up, and the reload is what brings it
    // into the cell.
    screen->formViewModels().first()->setShouldHighlighMandatory(true);
    screen->tableView()->reloadData();
    settle();
    auto *cell = dynamic_cast<BaseFormTableViewCell *>(screen->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 1);
    EXPECT_DOUBLE_EQ(cell->borderView()->shadowOpacity(), 0.1);
    auto *other = dynamic_cast<BaseFormTableViewCell *>(screen->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(other);
    // The second question is neither mandatory nor flagged, so its row must stay without the
    // highlight after the same reload.
    EXPECT_EQ(kit::view::alpha(other->highLightView()), 0);
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("mandatory-highlight-phone")));
}

TEST_F(FormScreenTest, Welcome_StartFadesItOut_ResetShowsItAgainOnPageOne)
{
    form->setShowWelcomeScreen(true);
    pages(3);
    show();
    ASSERT_TRUE(screen->welcomeView());
    EXPECT_EQ(screen->welcomeView()->parentWidget(), screen->view());
    EXPECT_EQ(screen->welcomeView()->headlineLabel()->text(), QStringLiteral("Site check"));
    ASSERT_TRUE(harness->tap(QStringLiteral("welcome.start")));
    settle();
    ASSERT_TRUE(screen->welcomeView()) << "the reference stays";
    // Once faded out, the cover is taken off the screen but the object lives on, so being gone is
    // checked by its parent and not by a null reference.
    EXPECT_EQ(screen->welcomeView()->parentWidget(), nullptr);

    const QString firstID = screen->executionID();
    // Upper-case hex digits in groups of 8, 4, 4, 4 and 12. The anchors reject braces or anything
    // else around them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(firstID)
                    .hasMatch())
        << firstID.toStdString();
    // A second read gives the same identifier; it changes with resetForm(), as checked below.
    EXPECT_EQ(screen->executionID(), firstID);
    screen->next();
    settle();
    ASSERT_EQ(screen->currentPageIndex(), 1);
    // Holding this reference keeps the old model alive through the reset, so the new first model
    // cannot take its address and the comparison below is sound.
    const FormViewModelRef answered = screen->formViewModels().first();
    answered->setValue(QStringLiteral("an answer"));

    screen->resetForm();
    settle();
    EXPECT_NE(screen->executionID(), firstID);
    EXPECT_EQ(screen->currentPageIndex(), 0);
    EXPECT_EQ(pageIndexText(), QStringLiteral("1 of 3"));
    EXPECT_FALSE(screen->formViewModels().first()->value().isValid()) << "answers are cleared";
    // The reset makes new models instead of emptying the old ones, so a reference held from before
    // it no longer belongs to the form on screen.
    EXPECT_NE(screen->formViewModels().first(), answered);
    ASSERT_TRUE(screen->welcomeView());
    EXPECT_EQ(screen->welcomeView()->parentWidget(), screen->view());
    EXPECT_TRUE(screen->hasSectionHeader());
    // With section headers on the page, a reset scrolls to 40 and not to 0; the next test has the
    // case without them.
    EXPECT_EQ(screen->tableView()->contentOffset(), QPoint(0, 40));
}

TEST_F(FormScreenTest, Reset_WithoutSectionHeaders_ScrollsToTheTop)
{
    question(QStringLiteral("a"), QStringLiteral("ShortText"), 1);
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, {QStringLiteral("a")});
    show();
    EXPECT_FALSE(screen->hasSectionHeader());
    screen->resetForm();
    settle();
    EXPECT_EQ(screen->tableView()->contentOffset(), QPoint(0, 0));
    EXPECT_FALSE(screen->welcomeView());
}

TEST_F(FormScreenTest, Refresh_AsksOnlyWhenTheSurveyHoldsAnswers)
{
    pages(2);
    show();
    RecordingReportScreen report;
    screen->setTemplateDelegate(&report);
    // No answers yet, so the request goes straight to the delegate and no alert comes up.
    screen->refreshSurvey(nullptr);
    EXPECT_EQ(report.actions, QStringList{QStringLiteral("Refresh")});
    EXPECT_FALSE(harness->currentAlert());

    // A single answer is enough for the alert to come up before anything is sent.
    screen->formViewModels().last()->setValue(QStringLiteral("typed"));
    screen->refreshSurvey(nullptr);
    settle();
    ASSERT_TRUE(harness->currentAlert());
    EXPECT_EQ(harness->alertActionTitles(), (QStringList{QStringLiteral("Cancel"), QStringLiteral("Refresh")}));
    EXPECT_TRUE(harness->triggerAlertAction(QStringLiteral("Cancel")));
    settle();
    // Cancel sends nothing: the count is still the 1 from the refresh without answers. Confirming
    // the next alert makes it 2.
    EXPECT_EQ(report.actions.size(), 1);
    screen->refreshSurvey(nullptr);
    settle();
    EXPECT_TRUE(harness->triggerAlertAction(QStringLiteral("Refresh")));
    settle();
    EXPECT_EQ(report.actions.size(), 2);

    // The table's own pull (F5 on the desktop) takes the same way.
    harness->pressKey(Qt::Key_F5);
    settle();
    ASSERT_TRUE(harness->currentAlert());
    EXPECT_EQ(harness->alertTitle(), QStringLiteral("Refresh survey?"));
    EXPECT_TRUE(harness->triggerAlertAction(QStringLiteral("Cancel")));
    settle();
    EXPECT_EQ(report.actions.size(), 2);
    // The control must stop its refreshing state after Cancel too, although no refresh followed.
    EXPECT_FALSE(screen->tableView()->refreshControl()->isRefreshing());
}

TEST_F(FormScreenTest, Filter_DoesNothing_AndNoDataItemUpdatesAreHeard)
{
    pages(2);
    show();
    // Moves to the second page first, so that a reload returning to page one would show up in the
    // index.
    screen->next();
    settle();
    screen->filter();
    // Posted through a static call and not sent to the screen itself, so the page staying as it is
    // shows that the screen does not react to such updates.
    TabContainerViewController::postUpdateNotifForDataItem(QStringLiteral("DI1"));
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 1);
    EXPECT_EQ(pageIndexText(), QStringLiteral("2 of 2"));
}

} // namespace
} // namespace formstest
