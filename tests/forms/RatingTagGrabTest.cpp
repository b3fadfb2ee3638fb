// For people to look at: a survey page with section headers and rating rows at 0, 3 and 5 stars,
// and a tag cloud with a selection on a page of its own, at the tablet and phone profiles.

#include "FormsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "forms/controls/ZLRatingView.h"
#include "forms/controls/ZLTagsCollectionView.h"

#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace formstest {
namespace {

// Saves pictures of rating rows and of a tag cloud, after bringing each into a known state and
// checking that state. The ratings are set by simulated input on a full survey screen, so the test
// also covers the way from a click or drag to the stored answers. The tag cloud stands on a bare
// page of its own, without a survey, and is driven by direct calls. Every check comes before the
// picture is saved, and both tests run once per profile.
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

class RatingGrabs : public FormScreenTest, public ::testing::WithParamInterface<GrabProfile>
{};

TEST_P(RatingGrabs, SurveyPageWithRatings)
{
    question(QStringLiteral("R1"), QStringLiteral("Rating"), 1, QStringLiteral("How would you rate the site overall?"));
    question(QStringLiteral("R2"), QStringLiteral("Rating"), 2, QStringLiteral("How satisfied are you with the visit?"));
    question(QStringLiteral("R3"), QStringLiteral("Rating"), 3, QStringLiteral("How tidy were the <b>escape routes</b>?"));
    const Ref<ZLFormModelPage> p = page(QStringLiteral("P1"), 1, QStringLiteral("Ratings"));
    section(p, QStringLiteral("S1"), 1, {QStringLiteral("R1")}, QStringLiteral("Fire safety"));
    section(p, QStringLiteral("S2"), 2, {QStringLiteral("R2"), QStringLiteral("R3")}, QStringLiteral("hazards <i>now</i>"));
    show(GetParam().device);
    QWidget *screenWidget = kit::Screen::main().widget();
    QList<ZLRatingView *> rows;
    // Searches the whole screen, since each rating control sits deep inside its own table cell.
    // Controls that are not visible are left out, as they are no rows of the page.
    for (QWidget *child : screenWidget->findChildren<QWidget *>())
        if (auto *row = dynamic_cast<ZLRatingView *>(child); row && row->isVisible())
            rows << row;
    ASSERT_EQ(rows.size(), 3);
    // The search result follows the widget tree, not the order on screen. The controls have
    // different parents, so their positions are compared only after mapping them to the screen.
    std::sort(rows.begin(), rows.end(),
              [screenWidget](ZLRatingView *a, ZLRatingView *b) { return a->mapTo(screenWidget, QPoint()).y() < b->mapTo(screenWidget, QPoint()).y(); });
    // The second row: a click in the middle; the third: a drag from the first star to the end.
    ASSERT_TRUE(harness->tap(rows[1]));
    // Starts 5 pixels inside the first star and ends on the last pixel of the control, which lies
    // in the fifth star.
    const QPoint from = rows[2]->mapTo(screenWidget, QPoint(5, rows[2]->height() / 2));
    const QPoint to = rows[2]->mapTo(screenWidget, QPoint(rows[2]->width() - 1, rows[2]->height() / 2));
    ASSERT_TRUE(harness->pan(from, to, 0.4, 12));
    settle();
    // The first row was never touched, so input on the other rows must not have spilled over to
    // it.
    EXPECT_EQ(rows[0]->rating(), 0);
    EXPECT_EQ(rows[1]->rating(), 3);
    EXPECT_EQ(rows[2]->rating(), 5);
    // The second section holds R2 and R3, so its questions 0 and 1 belong to the rows at 1 and 2.
    const QList<FormViewModelRef> &second = screen->currentPage()->sections().at(1)->questions();
    EXPECT_EQ(second.at(0)->value(), QVariant(3));
    EXPECT_EQ(second.at(1)->value(), QVariant(5));
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("survey-ratings-%1").arg(QLatin1String(GetParam().name))));
}

// A page that shows nothing but a tag cloud under a caption.
class TagCloudPage : public kit::ViewController
{
public:
    // Null until loadView() has run. The root view owns the cloud as its Qt parent, so this
    // pointer is valid only as long as that view.
    ZLTagsCollectionView *cloud = nullptr;

protected:
    void loadView() override
    {
        auto *root = new QWidget;
        root->resize(375, 667);
        kit::view::setBackgroundColor(root, QColor(242, 242, 247));
        auto *caption = new kit::Label(QStringLiteral("Tags"), root);
        caption->setGeometry(16, 40, 300, 30);
        cloud = new ZLTagsCollectionView(root);
        // Leaves a margin of 16 on three sides: the width is 343, and 80 + 571 ends at 651 of 667.
        // The flexible mask below lets the cloud grow with the page, which the tablet needs.
        cloud->setGeometry(16, 80, 375 - 32, 667 - 96);
        kit::view::setAutoresizingMask(cloud, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
        kit::view::setAccessibilityIdentifier(cloud, QStringLiteral("tag.cloud"));
        setView(root);
    }
};

TEST_P(RatingGrabs, TagCloudWithASelection)
{
    // Made here directly, because this page is not a survey and show() is not used.
    harness = std::make_unique<kit::test::Harness>(GetParam().device);
    auto page = std::make_shared<TagCloudPage>();
    harness->setRootViewController(page);
    harness->flush();
    ASSERT_TRUE(page->cloud);
    // The entries mix short tags, one with markup and one too long for a phone's width, so the
    // picture shows how each is laid out.
    page->cloud->setTags({QStringLiteral("Fire exits"), QStringLiteral("Extinguishers"), QStringLiteral("Alarms"),
                          QStringLiteral("First aid"), QStringLiteral("Lighting"), QString(),
                          QStringLiteral("Ladders <b>and</b> scaffolding"), QStringLiteral("PPE"),
                          QStringLiteral("A very long tag that describes the state of the loading bay in full detail"),
                          QStringLiteral("Spill kits"), QStringLiteral("Signage")});
    page->cloud->selectIndexes({1, 4});
    harness->flush();
    // Item 7, counted from 0, is "PPE". Selecting it as a user would has to add it to 1 and 4, not
    // replace them.
    page->cloud->didSelectItemAtIndexPath(page->cloud, kit::IndexPath::forItem(7, 0));
    ASSERT_TRUE(harness->flush());
    EXPECT_EQ(page->cloud->selectedIndexes(), (QList<int>{1, 4, 7}));
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("tag-cloud-%1").arg(QLatin1String(GetParam().name))));
}

// The name returned here must be unique for each profile, as GoogleTest uses it to tell the cases
// apart.
INSTANTIATE_TEST_SUITE_P(Profiles, RatingGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace formstest
