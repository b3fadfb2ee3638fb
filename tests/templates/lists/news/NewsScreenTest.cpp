// The news page: card models by category in any letter case, the layout by traits, the rows by
// slicers only, the "no data" state, and links: only web addresses open.

#include "tests/templates/lists/news/NewsTestSupport.h"

#include "ui/EmptyDataView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Label.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace newstest {
namespace {

// The fixture's category dictionary has lower-case keys, with "safety" mapped to e901. The three
// spellings must reach that one entry, so the lookup has to ignore letter case. "Weather" is not
// in the dictionary and falls to the default icon, e904.
TEST_F(NewsTest, Models_TakeTheirIconFromTheCategoryInAnyCase)
{
    const Ref<ZLDIRow> upper = article(1, QStringLiteral("A"), QStringLiteral("SAFETY"));
    const Ref<ZLDIRow> lower = article(2, QStringLiteral("B"), QStringLiteral("safety"));
    const Ref<ZLDIRow> mixed = article(3, QStringLiteral("C"), QStringLiteral("SaFeTy"));
    const Ref<ZLDIRow> other = article(4, QStringLiteral("D"), QStringLiteral("Weather"));
    // This row has a single cell, the title. With no category, link or date cell, the model has to
    // supply a fallback for each of them.
    const Ref<ZLDIRow> none = row(5, {{QStringLiteral("T"), QStringLiteral("E")}});
    makeScreen();
    for (const Ref<ZLDIRow> &r : {upper, lower, mixed})
        EXPECT_EQ(screen->modelForRow(r)->iconValue(), QStringLiteral("e901"));
    EXPECT_EQ(screen->modelForRow(other)->iconValue(), QStringLiteral("e904"));
    const NewsCellModelRef bare = screen->modelForRow(none);
    EXPECT_EQ(bare->iconValue(), QStringLiteral("e904"));
    EXPECT_EQ(bare->title(), QStringLiteral("E"));
    // Qt tells a null QString from an empty one, and isEmpty() is true for both. The second
    // condition pins a missing link down to an empty string that is not null.
    EXPECT_TRUE(bare->url().isEmpty() && !bare->url().isNull());
    EXPECT_TRUE(bare->dateString().isEmpty());
}

// Both rows carry row ID 1. Models looked up by that number alone would give both rows the same
// title, so they have to be told apart by the row itself.
TEST_F(NewsTest, Models_RowsSharingAnIdentifierKeepTheirOwn)
{
    const Ref<ZLDIRow> first = article(1, QStringLiteral("First"), QStringLiteral("people"));
    const Ref<ZLDIRow> second = article(1, QStringLiteral("Second"), QStringLiteral("people"));
    makeScreen();
    EXPECT_EQ(screen->modelForRow(first)->title(), QStringLiteral("First"));
    EXPECT_EQ(screen->modelForRow(second)->title(), QStringLiteral("Second"));
}

TEST(NewsLayout, ItemSizeAndInsets_ByTraits)
{
    using SC = kit::SizeClass;
    // Two cards share a line only when both size classes are Regular and the width passes 770. At
    // 771 the two 18-point insets and a 1-point gap leave 734, so a card gets 367; at 1024 they
    // leave 987, and half of that rounded down is 493. At 770 a single card takes 770 - 36 = 734.
    // The other trait pairs get the full width and no insets.
    const struct
    {
        SC horizontal;
        SC vertical;
        int width;
        QSize item;
        QMargins insets;
    } cases[] = {
        {SC::Regular, SC::Regular, 770, QSize(734, 130), QMargins(18, 0, 18, 0)},
        {SC::Regular, SC::Regular, 771, QSize(367, 130), QMargins(18, 0, 18, 0)},
        {SC::Regular, SC::Regular, 1024, QSize(493, 130), QMargins(18, 0, 18, 0)},
        {SC::Regular, SC::Regular, 768, QSize(732, 130), QMargins(18, 0, 18, 0)},
        {SC::Compact, SC::Regular, 375, QSize(375, 130), QMargins()},
        {SC::Regular, SC::Compact, 1024, QSize(1024, 130), QMargins()},
        {SC::Compact, SC::Compact, 667, QSize(667, 130), QMargins()},
        {SC::Unspecified, SC::Unspecified, 500, QSize(500, 130), QMargins()},
    };
    for (const auto &c : cases) {
        kit::TraitCollection traits;
        traits.horizontalSizeClass = c.horizontal;
        traits.verticalSizeClass = c.vertical;
        EXPECT_EQ(NewsViewController::itemSizeForTraits(traits, QSize(c.width, 900)), c.item) << c.width;
        EXPECT_EQ(NewsViewController::collectionInsetsForTraits(traits), c.insets) << c.width;
    }
}

TEST_F(NewsTest, Tablet_LaysTwoCardsALineWhenWide_PhoneOneFullWidth)
{
    for (int i = 1; i <= 4; ++i)
        article(i, QStringLiteral("Article %1").arg(i), QStringLiteral("operations"));
    show(kit::DeviceProfile::tablet(), kit::Orientation::Landscape);
    ASSERT_TRUE(card(0) && card(1));
    EXPECT_EQ(card(0)->y(), card(1)->y());
    EXPECT_EQ(card(0)->x(), NewsViewController::SideInset);
    // show() reuses an existing screen, so the tablet page has to be dropped for the phone pass to
    // build its own.
    screen.reset();
    show(kit::DeviceProfile::phone());
    ASSERT_TRUE(card(0) && card(1));
    EXPECT_EQ(card(0)->width(), screen->newsCollectionView()->width());
    // The extra 1 is the one-point gap between lines.
    EXPECT_EQ(card(1)->y() - card(0)->y(), NewsViewController::ItemHeight + 1);
    EXPECT_EQ(card(0)->titleLabel()->text(), QStringLiteral("Article 1"));
    EXPECT_EQ(card(0)->dateLabel()->text(), QStringLiteral("Jan 05"));
}

TEST_F(NewsTest, NoRows_ShowTheNoDataView_RowsLaterRemoveIt)
{
    show();
    ASSERT_TRUE(screen->emptyDataView());
    EXPECT_TRUE(screen->emptyDataView()->isVisible());
    // The page filtered while there were no rows. After the insert and the save, filter() runs
    // again to pick up the late row.
    article(1, QStringLiteral("Late news"), QStringLiteral("people"));
    save();
    screen->filter();
    harness->flush();
    EXPECT_EQ(screen->rowsArray().size(), 1);
    // The page may drop the view or merely hide it; either counts as removed.
    EXPECT_TRUE(!screen->emptyDataView() || !screen->emptyDataView()->isVisible());
}

TEST_F(NewsTest, TabFilter_DoesNotChangeTheRows)
{
    article(1, QStringLiteral("A"), QStringLiteral("people"));
    article(2, QStringLiteral("B"), QStringLiteral("safety"));
    show();
    // The filter picks the category "people", which one of the two articles has. Applied, it would
    // leave one row, so a count of 2 shows that the rows ignore it.
    NewsViewController::FilterDict filter;
    filter.insert(FilterKey::initWithName(QStringLiteral("Category"), QStringLiteral("K"), QStringLiteral("System.String"), false, QString()),
                  {QStringLiteral("people")});
    screen->reloadWithReportFilter({}, filter, true);
    harness->flush();
    EXPECT_EQ(screen->rowsArray().size(), 2);
}

TEST_F(NewsTest, Links_OnlyWebAddressesOpen)
{
    const char *links[] = {"file:///etc/passwd", "javascript:alert(1)"};
    qint64 id = 0;
    for (const char *link : links)
        article(++id, QStringLiteral("Article"), QStringLiteral("safety"), QString::fromLatin1(link));
    article(++id, QStringLiteral("No link"), QStringLiteral("safety"), QString());
    show();
    for (int i = 0; i < int(std::size(links)); ++i) {
        ASSERT_TRUE(card(i)) << i;
        card(i)->linkButton()->click();
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return harness->currentAlert() != nullptr; }, 20000)) << links[i];
        // The link is refused at once, without a request, with an alert; no browser or preview
        // opens.
        EXPECT_EQ(harness->alertMessage(), QStringLiteral("Unsupported URL")) << links[i];
        EXPECT_EQ(harness->alertActionTitles(), QStringList{QStringLiteral("OK")}) << links[i];
        EXPECT_TRUE(harness->triggerAlertAction(QStringLiteral("OK")));
        // The old alert must be gone before the next round, or that round's wait for
        // currentAlert() would be met at once by the wrong alert. A chain of one is the page
        // alone.
        EXPECT_TRUE(platform::dispatch::runMainUntil([&] { harness->flush(); return harness->presentedChain().size() == 1u; }, 20000))
            << links[i];
    }
    // An empty link asks for nothing at all.
    ASSERT_TRUE(card(2));
    card(2)->linkButton()->click();
    harness->flush();
    EXPECT_EQ(harness->presentedChain().size(), 1u);
    EXPECT_EQ(harness->currentAlert(), nullptr);
}

} // namespace
} // namespace newstest
