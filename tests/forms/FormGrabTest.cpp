// The sample publisher's surveys for people to look at: "Site inspection" (its welcome cover
// and three pages) and "Visit feedback", grabbed at the tablet and phone profiles.

#include "FormsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "forms/FormWelcomeView.h"

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Opens two sample surveys in a harness, walks each from its first page to its last and saves an
// image of every page on the way. The whole suite runs once for each device profile, and the
// profile's name ends each image's name, so the tablet and phone images stay apart. A test calls
// open() first, as it makes the harness and the screen the other helpers use; settle() then
// follows each move, so that no check or image catches a page halfway through its change.
struct GrabProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SurveyGrabs : public SampleSurveyTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void open(const QString &templateID)
    {
        const Ref<ZLFormModel> survey = sampleSurvey(templateID);
        ASSERT_TRUE(survey) << templateID.toStdString();
        harness = std::make_unique<kit::test::Harness>(GetParam().device);
        screen = ZLFormViewController::initWithModelObject(survey);
        ASSERT_TRUE(screen);
        harness->setRootViewController(screen);
        settle();
    }
    void settle()
    {
        // The page change is waited out before the flushes, since the page under them could still
        // be swapped. The lambda reads screen, so open() must have set it.
        platform::dispatch::runMainUntil([this] { return !screen->isChangingPage(); }, 20000);
        harness->flush();
        platform::dispatch::runMainFor(60);
        harness->flush();
    }
    void save(const QString &what)
    {
        // Settles by itself, so a caller may save straight after a move. "inspection-welcome" on
        // the phone becomes "inspection-welcome-phone".
        settle();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name))));
    }
    QString sectionHeaders() const
    {
        // Taken from the page's view model, not from the headers drawn. Two titles give "FIRE
        // SAFETY|HAZARDS"; a single untitled section gives an empty string, just as no section
        // does.
        QStringList titles;
        for (const FormViewModelSectionRef &section : screen->currentPage()->sections())
            titles << section->sectionTitle().toUpper();
        return titles.join(QLatin1Char('|'));
    }
};

TEST_P(SurveyGrabs, SiteInspection_WelcomeThenEachPage)
{
    open(QStringLiteral("T_FO_INSPECTION"));
    ASSERT_TRUE(screen->welcomeView());
    EXPECT_EQ(screen->welcomeView()->headlineLabel()->text(), QStringLiteral("Site inspection"));
    save(QStringLiteral("inspection-welcome"));
    ASSERT_TRUE(harness->tap(QStringLiteral("welcome.start")));
    settle();
    const struct
    {
        const char *title;
        const char *headers;
    } pages[] = {{"The visit", "VISIT"}, {"Safety checks", "FIRE SAFETY|HAZARDS"}, {"Summary", ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(pages[i].title);
        if (i > 0) {
            // The footer sits under the last section: on a phone it comes into view at the bottom.
            kit::TableView *table = screen->tableView();
            table->setContentOffset(table->maximumOffset());
            settle();
            // Taken before the tap, so with i at 2 the image still shows the second page, scrolled
            // to its end.
            if (i == 2)
                save(QStringLiteral("inspection-page2-bottom"));
            // Page one has a single footer button; page two has two, and the right one leads on.
            ASSERT_TRUE(harness->tap(QString::fromLatin1(i == 1 ? "footer.button" : "footer.right")));
            settle();
        }
        EXPECT_EQ(screen->currentPage()->pageTitle(), QString::fromLatin1(pages[i].title));
        EXPECT_EQ(sectionHeaders(), QString::fromLatin1(pages[i].headers));
        auto *index = dynamic_cast<kit::Label *>(harness->find(QStringLiteral("pageIndexLabel")));
        ASSERT_TRUE(index);
        EXPECT_EQ(index->text(), QStringLiteral("%1 of 3").arg(i + 1));
        save(QStringLiteral("inspection-page%1").arg(i + 1));
    }
}

TEST_P(SurveyGrabs, VisitFeedback_TheSameScreenFromItsDataItem)
{
    open(QStringLiteral("T_FO_VISIT_FEEDBACK"));
    EXPECT_FALSE(screen->welcomeView());
    const qsizetype count = screen->pagesViewModels().size();
    // Without this, a survey with no pages would pass the loop unchecked.
    ASSERT_GE(count, 1);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0) {
            screen->next();
            settle();
        }
        EXPECT_EQ(screen->currentPageIndex(), i);
        save(QStringLiteral("feedback-page%1").arg(i + 1));
    }
}

// The last argument names the cases by profile instead of by number; GoogleTest takes just
// letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Profiles, SurveyGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace formstest
