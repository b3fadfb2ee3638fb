// The shared small views for people to look at, at the tablet and phone profiles: the social
// links row in both modes, a survey page header, gallery tiles with one selected, the section
// headers, and the scrolling background part way through its pan.

#include "ui/CollapsableHeaderView.h"
#include "ui/CollectionHeaderView.h"
#include "ui/DashBoardCollectionHeaderView.h"
#include "ui/GelleryCollectionViewCell.h"
#include "ui/InfiniteImageView.h"
#include "ui/ItemTableViewHeader.h"
#include "ui/PageHeaderView.h"
#include "ui/UiRegistration.h"
#include "ui/ZLSocialStackView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"
#include "tests/support/TestEnvironment.h"

#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// One device to draw on. The name goes into the picture file names and the test names, so it
// should hold just letters, digits and underscores, as gtest requires.
struct GrabProfile
{
    const char *name;
    DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Draws a picture that depends on the seed alone, so each run gives the same tile and different
// seeds can be told apart.
QImage tilePhoto(int seed)
{
    QImage image(120, 90, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 90);
    // The hue wraps at 360. Seed 1 gives 47 at the top and 87 at the bottom.
    sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 47 + 40) % 360, 160, 120));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.setPen(Qt::NoPen);
    // The product and remainder come before the addition, so the centre lies between 30 and 89.
    // With a radius of 18 the circle stays inside the 120 wide image. Seed 4 gives 30 + 52 = 82.
    painter.drawEllipse(QPointF(30 + seed * 13 % 60, 35), 18, 18);
    return image;
}

// Hills under a sky, wide enough that the pan shows where it is.
QImage panorama()
{
    QImage image(900, 500, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 500);
    sky.setColorAt(0, QColor(30, 60, 120));
    sky.setColorAt(1, QColor(220, 140, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    // The centres are 110 apart and each ellipse is 280 wide, so neighbours overlap into one
    // ridge. The vertical radius cycles through 60, 90 and 120 and the colour lightens to the
    // right, which makes a position in the pan recognisable.
    for (int i = 0; i < 9; ++i) {
        painter.setBrush(QColor(20 + i * 8, 50 + i * 10, 40 + i * 4));
        painter.drawEllipse(QPointF(i * 110, 470), 140, 60 + (i % 3) * 30);
    }
    painter.setBrush(QColor(255, 240, 200));
    painter.drawEllipse(QPointF(640, 140), 40, 40);
    return image;
}

// Runs each scene once per profile, with a window built for that device. Pictures are written for
// people to look at; the test itself checks that saving works and, for the pan, the position.
class SharedViewGrabs : public ::testing::TestWithParam<GrabProfile>
{
protected:
    static void SetUpTestSuite()
    {
        // The fonts are registered before any view is made, so that the text in the pictures can
        // use them.
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }
    void SetUp() override
    {
        harness.setRootViewController(root);
        view::setBackgroundColor(root->view(), SkinManager::defaultManager().colors().containerBackgroundColor());
    }
    template <class T>
    T *place(T *widget, const QRect &frame)
    {
        widget->setParent(root->view());
        widget->setGeometry(frame);
        widget->show();
        return widget;
    }
    void save(const char *what)
    {
        // Brings pending layout and painting up to date before the picture is taken.
        harness.flush();
        // The file name joins the scene and the profile, as in "shared-views-tablet", so the two
        // profiles don't overwrite each other.
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("%1-%2").arg(QLatin1String(what), QLatin1String(GetParam().name))));
    }

    test::Harness harness{GetParam().device};
    Ref<ViewController> root = std::make_shared<ViewController>();
};

} // namespace

TEST_P(SharedViewGrabs, Gallery)
{
    const int w = root->view()->width();
    // The running top edge of the next view. Each step adds the height just placed plus a gap, so
    // a changed height needs its step changed as well.
    int y = 24;
    auto *caption = place(new Label(QStringLiteral("Links: all networks, two with links / only those given")), QRect(16, y, w - 32, 22));
    caption->setTextColor(QColor(0x55, 0x5B, 0x66));
    y += 26;
    auto *showAll = new ZLSocialStackView({{QStringLiteral("facebook"), QStringLiteral("https://facebook.example/ann")},
                                           {QStringLiteral("linkedin"), QStringLiteral("https://linkedin.example/in/ann")}},
                                          true);
    // This row is in the show-all mode with two links given; the next one is filtered and has
    // three.
    place(showAll, QRect(0, y, w, 50));
    view::setBackgroundColor(showAll, Qt::white);
    y += 54;
    auto *filtered = new ZLSocialStackView({{QStringLiteral("twitter"), QStringLiteral("https://twitter.example/ann")},
                                            {QStringLiteral("GooglePlus"), QStringLiteral("https://plus.example/+ann")},
                                            {QStringLiteral("facebook"), QStringLiteral("https://facebook.example/ann")}},
                                           false);
    place(filtered, QRect(0, y, w, 50));
    view::setBackgroundColor(filtered, Qt::white);
    y += 66;

    place(PageHeaderView::makeTableHeader(w, QStringLiteral("Site inspection — safety checks"), 3, 5), QRect(0, y, w, 60));
    y += 76;

    // Four tiles share the width with a margin of 16 on each side and three gaps of 8. A width of
    // 320 gives (320 - 32 - 24) / 4 = 66, while 768 would give 178 and is held at 110.
    const int side = std::min(110, (w - 16 * 2 - 8 * 3) / 4);
    for (int i = 0; i < 4; ++i) {
        auto *cell = Nib::loadFirst<GelleryCollectionViewCell>(GelleryCollectionViewCell::NibName);
        place(cell, QRect(16 + i * (side + 8), y, side, side));
        cell->imageView()->setImage(tilePhoto(i + 1));
        // Selected without animation, so the picture shows the finished look and not a fade under
        // way.
        if (i == 1)
            cell->showSelected(false);
    }
    y += side + 16;

    auto *sectionHeader = Nib::loadFirst<CollectionHeaderView>(CollectionHeaderView::NibName);
    place(sectionHeader, QRect(0, y, w, 50));
    view::setBackgroundColor(sectionHeader, Qt::white);
    sectionHeader->textLabel()->setText(CollectionHeaderView::titleForSectionKey(QStringLiteral("North region")));
    y += 54;
    auto *dashboardHeader = Nib::loadFirst<DashBoardCollectionHeaderView>(DashBoardCollectionHeaderView::NibName);
    // Held to 300 even on a wide screen, so the long title below is shown in a narrow header on
    // both devices.
    place(dashboardHeader, QRect(0, y, std::min(w, 300), 40));
    view::setBackgroundColor(dashboardHeader, Qt::white);
    dashboardHeader->textLabel()->setText(QStringLiteral("Revenue by region and channel, current quarter"));
    y += 44;
    auto *itemHeader = Nib::loadFirst<ItemTableViewHeader>(ItemTableViewHeader::NibName);
    place(itemHeader, QRect(0, y, w, 70));
    itemHeader->headerText()->setText(QStringLiteral("1,284"));
    y += 74;
    auto *collapsable = Nib::loadFirst<CollapsableHeaderView>(CollapsableHeaderView::NibName);
    place(collapsable, QRect(0, y, w, 56));
    view::setBackgroundColor(collapsable, Qt::white);
    collapsable->mainLabel()->setText(QStringLiteral("Report request"));
    collapsable->secondaryLabel()->setText(QStringLiteral("1.42 s"));
    collapsable->dateLabel()->setText(QStringLiteral("17 Dec 2026 10:42"));
    save("shared-views");
}

TEST_P(SharedViewGrabs, BackgroundMidPan)
{
    // The clock is shared, and it is switched before the pan begins so that the pan advances by
    // the amounts given here.
    AnimationClock::shared().setMode(AnimationClock::Mode::Stepped);
    auto *background = place(new InfiniteImageView, root->view()->rect());
    background->setImage(panorama());
    background->animateScroll(40);
    // A quarter of the way: 10 s of the 40 s pass to the left.
    harness.advance(10);
    // 10 s of 40 s is a quarter, and the pan moves left, hence the minus: a 320 wide view stands
    // at -80.
    const double expected = -root->view()->width() / 4.0;
    EXPECT_NEAR(background->presentationPosition().x(), expected, 1.0);
    auto *caption = place(new Label(QStringLiteral("10 s into the 40 s pan")), QRect(16, 40, 300, 24));
    caption->setTextColor(Qt::white);
    // Lets the new caption reach the screen. The pan moves on by 0.02 / 40 of the width, too
    // little to see, and its position has been checked already.
    harness.advance(0.02);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("background-mid-pan-%1").arg(QLatin1String(GetParam().name))));
    // The mode belongs to the shared clock and would carry over into later tests.
    AnimationClock::shared().setMode(AnimationClock::Mode::Instant);
}

// Each scene runs once per device. The lambda names the runs, as in
// Profiles/SharedViewGrabs.Gallery/tablet, where gtest would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Profiles, SharedViewGrabs,
                         ::testing::Values(GrabProfile{"tablet", DeviceProfile::tablet()}, GrabProfile{"phone", DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });
