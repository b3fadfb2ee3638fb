// Customers' pictures and the sites' cards end to end, and a site's tasks beside its card.
#include "EndToEndSupport.h"

#include "report/TemplatesRightMenuViewController.h"
#include "templates/base/TemplatesItemView.h"
#include "templates/base/ZLMapImageFactory.h"
#include "templates/lists/coverflow/CoverFlowViewCell.h"

#include <QScreen>

namespace {

// The sample's customers with their picture columns: the logo the publisher serves, the account
// manager's avatar, the revenue trend, the category icon, the priority glyph, the address on a
// map and the monthly revenue chart.
class EndToEndCustomerPictures : public EndToEnd
{
protected:
    // The device is a parameter with a default, so that the phone's fixture can reuse all of this.
    explicit EndToEndCustomerPictures(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    void SetUp() override
    {
        EndToEnd::SetUp();
        // As scripts/run starts the app: the publisher's geocoder finds the addresses.
        platform::location::Geocoder::shared().setServiceURL(publisher.url(QStringLiteral("geocoder/")));
    }

    void TearDown() override
    {
        // The geocoder is shared by the whole process; its address is taken back before the base
        // class ends, so that later tests do not ask this publisher.
        platform::location::Geocoder::shared().setServiceURL(QUrl());
        EndToEnd::TearDown();
    }

    void prepareData() override
    {
        EndToEnd::prepareData();
        const QDir samples(publisher.sampleDataFolder());
        QStringList names{QStringLiteral("dataitems/DI_CUSTOMERS.json"), QStringLiteral("reports/SALES_CUSTOMERS.json"),
                          QStringLiteral("geocoder.json")};
        // The logos are listed from the sample folder instead of being named here, so a logo added
        // to the samples is copied too. The entries are bare file names, hence the folder put
        // before them.
        for (const QString &logo : QDir(samples.filePath(QStringLiteral("images"))).entryList({QStringLiteral("*.png")}))
            names << QStringLiteral("images/") + logo;
        copySampleFiles(names);
    }

    // Every row of the detail table, scrolled into view: the picture rows' kinds by their cells,
    // each with what it shows once its picture has come.
    void expectPictureRows(ZLTemplateItemsTableView *table)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its screen grab.
        ASSERT_TRUE(table);
        int font = 0, icons = 0, images = 0, maps = 0, sparks = 0;
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            // The cell is asked for only after its row has been scrolled into view and laid out.
            table->scrollToRow({0, row}, kit::TableView::ScrollPosition::Middle, false);
            harness.flush();
            kit::TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
            // The row counts for the first type that matches. Other kinds of row match none and
            // are passed over: of the 12 rows, 7 are counted below.
            if (auto *glyph = dynamic_cast<ZLTemplatesFontIconTableViewCell *>(cell)) {
                ++font;
                EXPECT_EQ(glyph->fontIconLabel()->font().family(), QStringLiteral("IcoMoon-Free"));
            } else if (auto *icon = dynamic_cast<ZLTemplatesIconTableViewCell *>(cell)) {
                ++icons;
                // The same cell type serves a trend and a category, which use different image
                // views; one filled view is enough.
                EXPECT_TRUE(!icon->kpiImageView()->image().isNull() || !icon->iconImageView()->image().isNull())
                    << qPrintable(icon->titleLabel()->text());
            } else if (auto *image = dynamic_cast<ZLTemplatesImageTableViewCell *>(cell)) {
                ++images;
                // The cell shows the placeholder until its picture has been fetched, so the wait
                // is for an image that differs from it.
                EXPECT_TRUE(dispatch::runMainUntil([&] { return image->listImageView()->image() != ZLTemplatesImageTableViewCell::placeholder(); }, 10000))
                    << qPrintable(image->titleLabel()->text());
            } else if (auto *map = dynamic_cast<ZLTemplatesMapTableViewCell *>(cell)) {
                ++maps;
                EXPECT_FALSE(map->subTitleLabel()->text().isEmpty());
                // Waits for any picture first. The picture of no place is an image too, so this
                // alone would not prove that the address was found.
                EXPECT_TRUE(dispatch::runMainUntil([&] { return !map->mapImageView()->image().isNull(); }, 10000));
                // The customer's street address is found: a map, not the picture of no place.
                EXPECT_TRUE(dispatch::runMainUntil([&] { return map->mapImageView()->image() != ZLMapImageFactory::emptyStatePicture(); }, 10000))
                    << qPrintable(map->subTitleLabel()->text());
            } else if (auto *spark = dynamic_cast<ZLTemplatesSparkChartTableViewCell *>(cell)) {
                ++sparks;
                EXPECT_TRUE(dispatch::runMainUntil([&] { return !spark->sparkImageView()->image().isNull(); }, 10000));
            }
        }
        // Exact numbers, because a picture column shown by another kind of cell would skip its
        // checks above without failing any.
        EXPECT_EQ(font, 1);
        EXPECT_EQ(icons, 2) << "the revenue trend and the category";
        EXPECT_EQ(images, 2) << "the logo and the account manager";
        EXPECT_EQ(maps, 1);
        EXPECT_EQ(sparks, 1);
        // The loop ends at the last row; going back to a fixed place makes the caller's picture
        // show the same part of the table at each run.
        table->scrollToRow({0, 5}, kit::TableView::ScrollPosition::Top, false);
        harness.flush();
    }
};

TEST_F(EndToEndCustomerPictures, ACustomersDetailShowsItsPictureRows)
{
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    EXPECT_EQ(listedCustomers(list), publisherCustomers());
    // On the tablet the detail stands beside the list without a tap; the phone's test has to open
    // it from the first row.
    ASSERT_TRUE(list->isDetailedOpen());
    // The table belongs to the list controller here; on the phone it comes from a separate details
    // controller, and expectPictureRows() takes either.
    ZLTemplateItemsTableView *details = list->detailesTableView();
    ASSERT_TRUE(details);
    ASSERT_EQ(details->numberOfRowsInSection(0), 12) << "every column of the customer";
    expectPictureRows(details);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customer-pictures-tablet")));
}

class EndToEndCustomerPicturesPhone : public EndToEndCustomerPictures
{
protected:
    EndToEndCustomerPicturesPhone() : EndToEndCustomerPictures(kit::DeviceProfile::phone()) {}
};

TEST_F(EndToEndCustomerPicturesPhone, ACustomersDetailScreenShowsItsPictureRows)
{
    signInOnline();
    ZLListViewController *list = openCustomers();
    ASSERT_TRUE(list);
    DetailsViewController *details = openFirstRowDetail(list);
    ASSERT_TRUE(details);
    // The same number of rows as on the tablet: the smaller screen must not drop columns.
    ASSERT_EQ(details->rowTabelView()->numberOfRowsInSection(0), 12);
    expectPictureRows(details->rowTabelView());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-customer-pictures-phone")));
}

// "Site cards" and "Operations news" of the operations application: the sites as cards on the
// carousel, with their photos from the publisher, a side card brought to the centre by a tap;
// then the news, one card an article.
class EndToEndSiteCards : public EndToEnd
{
protected:
    explicit EndToEndSiteCards(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    void prepareData() override
    {
        EndToEnd::prepareData();
        // The reports join the publisher's OPS application before the sign-in, so that they are in
        // the menu when the tests look for them.
        ASSERT_TRUE(publisher.addSampleReports({QStringLiteral("FO_SITE_CARDS"), QStringLiteral("FO_NEWS")}, QStringLiteral("OPS")));
        const QDir samples(publisher.sampleDataFolder());
        // The photos go into a folder of their own, which is created before the copying.
        ASSERT_TRUE(QDir().mkpath(QDir(publisher.dataFolder()).filePath(QStringLiteral("images/sites"))));
        QStringList names{QStringLiteral("dataitems/DI_FO_SITES.json"), QStringLiteral("dataitems/DI_FO_NEWS.json")};
        // As with the logos, the folder decides which photos are copied, and the entries need
        // their path put back.
        for (const QString &photo : QDir(samples.filePath(QStringLiteral("images/sites"))).entryList(QDir::Files))
            names << QStringLiteral("images/sites/") + photo;
        copySampleFiles(names);
    }
};

TEST_F(EndToEndSiteCards, SiteCardsAndTheNews)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(QStringLiteral("FO_SITE_CARDS"));
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    auto *flow = dynamic_cast<ZLCoverFlowViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->rowsArray().size(), 6);
    EXPECT_EQ(flow->actionsNames(), (QStringList{QStringLiteral("Request inspection"), QStringLiteral("Close site for the day")}));
    kit::Carousel *carousel = flow->ZLCoverFlow();
    ASSERT_TRUE(carousel);
    // The photos come from the publisher, with the user's token; the site without one and the
    // one whose address is no picture keep the placeholder.
    ASSERT_TRUE(logintest::runUntil([&] { return flow->imageDict()->count() >= 2; }, 15000));
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            return dynamic_cast<ZLContactsCoverFlowView *>(carousel->itemViewAtIndex(0)) != nullptr;
        },
        20000));
    auto *first = dynamic_cast<ZLContactsCoverFlowView *>(carousel->itemViewAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->textLabel()->text(), QStringLiteral("Harbour Depot"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-cards-tablet")));
    // An empty quad would mean that the second card is not laid out, and the point computed below
    // would be meaningless.
    const QRectF side = carousel->itemQuad(1).boundingRect();
    ASSERT_FALSE(side.isEmpty());
    // A point on the side card that the centered one leaves free: 12 to the right of the centered
    // card's edge, at the side card's middle height. With that edge at x = 700 the tap goes to x =
    // 712. The side card's own middle might lie under the centered card.
    const QPoint inside(int(carousel->itemQuad(0).boundingRect().right()) + 12, int(side.center().y()));
    ASSERT_TRUE(harness.tapAt(carousel->mapToGlobal(inside)));
    // The index alone could change while the card is still on its way, so the card also has to be
    // live.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(); return carousel->currentItemIndex() == 1 && carousel->isItemLive(1); }, 20000));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-cards-second-tablet")));

    leaveReport();
    TemplatesViewController *newsReport = openFromMenu(QStringLiteral("FO_NEWS"));
    ASSERT_TRUE(newsReport) << qPrintable(harness.alertMessage());
    auto *news = dynamic_cast<NewsViewController *>(newsReport->templatesControllersArray().front().get());
    ASSERT_TRUE(news);
    EXPECT_EQ(news->rowsArray().size(), 6);
    // A bool is added for each row, so this ends as the number of articles with that icon. A row
    // without a model adds 0, as the && stops before the model is used.
    int safety = 0;
    for (const Ref<ZLDIRow> &row : news->rowsArray())
        safety += news->modelForRow(row) && news->modelForRow(row)->iconValue() == QLatin1String("e941");
    EXPECT_EQ(safety, 1) << "the category written in capitals finds its icon";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-news-tablet")));
}
// The sample's "Site cards" at both sizes, as a person swipes through them: every card, brought
// to the centre, shows its two actions and its address's map, drawn at the size the map has on
// the card; and the same after ☰ › Refresh, which opens the report again.
class EndToEndSiteCardsSwipe : public EndToEndSiteCards, public ::testing::WithParamInterface<const char *>
{
protected:
    // The parameter is a C string, and == on two of those would compare addresses; QLatin1String
    // compares the text. Anything but "phone" gives a tablet.
    EndToEndSiteCardsSwipe()
        : EndToEndSiteCards(QLatin1String(GetParam()) == QLatin1String("phone") ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet())
    {
    }

    void prepareData() override
    {
        // The base class copies the sites and photos and adds the reports; only the geocoder's
        // data is added to that.
        EndToEndSiteCards::prepareData();
        // The sample geocoder and its places behind the maps.
        copySampleFiles({QStringLiteral("geocoder.json")});
    }

    ZLCoverFlowViewController *openSiteCards()
    {
        TemplatesViewController *report = openFromMenu(QStringLiteral("FO_SITE_CARDS"));
        // Reports a failure but goes on, as the method returns a value; null then tells the caller
        // to stop.
        EXPECT_TRUE(report) << qPrintable(harness.alertMessage());
        return report ? dynamic_cast<ZLCoverFlowViewController *>(report->templatesControllersArray().front().get()) : nullptr;
    }

    // Swipes from the first card to the last, checking each as it stands in the centre.
    void swipeThroughEveryCard(ZLCoverFlowViewController *flow, const QString &when)
    {
        kit::Carousel *carousel = flow->ZLCoverFlow();
        ASSERT_TRUE(carousel);
        const int count = int(flow->rowsArray().size());
        // A fixed number, because with an empty list the loop below would pass without checking a
        // card.
        ASSERT_EQ(count, 6);
        for (int index = 0; index < count; ++index) {
            // The first card is expected in the centre without a swipe, after a refresh as well.
            if (index > 0) {
                // Most of one card's way, at a person's pace: it rests on the next card.
                const QPoint middle = carousel->mapToGlobal(carousel->rect().center());
                // The finger starts this far right of the middle and ends as far left of it, so it
                // travels 60% of a card: for a width of 400, from +120 to -120, which is 240. On
                // narrow cards the minimum of 40 still gives a way of 80.
                const int reach = std::max(40, int(carousel->itemWidth() * 0.3));
                ASSERT_TRUE(harness.pan(middle + QPoint(reach, 0), middle - QPoint(reach, 0), 1.0, 20));
            }
            ASSERT_TRUE(logintest::runUntil(
                [&] {
                    harness.flush(20);
                    // All three are needed: the right card, at rest, and live instead of drawn
                    // from a picture. The controls read below are then the ones on screen.
                    return carousel->currentItemIndex() == index && !carousel->isScrolling() && carousel->isItemLive(index);
                },
                20000))
                << "card " << index << " " << qPrintable(when);
            auto *card = dynamic_cast<ZLContactsCoverFlowView *>(carousel->itemViewAtIndex(index));
            ASSERT_TRUE(card) << index;
            const QString name = card->textLabel()->text();
            // Its actions, on its bar.
            ActionsBarView *bar = card->actionBarView();
            ASSERT_TRUE(bar);
            EXPECT_TRUE(bar->isVisible()) << qPrintable(name + QLatin1Char(' ') + when);
            // isVisible() is true for a bar squeezed to no height too, so the height is checked
            // apart.
            EXPECT_GT(bar->height(), 20) << qPrintable(name);
            QStringList shown;
            // A button may count as visible and still be clipped away; its visible region tells
            // whether any of it can be seen.
            for (ActionsBarButton *button : bar->buttons())
                if (button->isVisible() && !button->visibleRegion().isEmpty())
                    shown << button->text();
            // (On a phone the second one waits behind the bar's "more".)
            ASSERT_EQ(shown.size(), 2) << qPrintable(name + QLatin1Char(' ') + when);
            EXPECT_EQ(shown.first(), QStringLiteral("Request inspection")) << qPrintable(name + QLatin1Char(' ') + when);
            // The last button is recognized by its title or, when the second action did not fit,
            // by the tag of the "more" button.
            EXPECT_TRUE(shown.last() == QStringLiteral("Close site for the day") || bar->buttons().last()->tag() == ActionsBarView::moreButtonTag)
                << qPrintable(shown.last());
            // Its map, once its picture has come: a map (the address is found), as tall as the
            // map on the card, with its marker.
            kit::TableView *table = card->table();
            ASSERT_TRUE(table);
            // The map is part of the card's first table row, inside the row's template view.
            auto *row = dynamic_cast<CoverFlowViewCell *>(table->cellForRowAtIndexPath({0, 0}));
            ASSERT_TRUE(row && row->templateView()) << qPrintable(name);
            TemplatesItemView *item = row->templateView();
            kit::ImageView *map = item->mapImageView();
            ASSERT_TRUE(map);
            const bool drawn = logintest::runUntil(
                [&] {
                    harness.flush(20);
                    const QImage picture = map->image();
                    // A picture 200 wide or less does not end the wait. The width is taken in
                    // device-independent units, so 500 pixels at a ratio of 2 count as 250.
                    return !picture.isNull() && picture.deviceIndependentSize().width() > 200;
                },
                20000);
            EXPECT_TRUE(drawn) << qPrintable(name + QLatin1Char(' ') + when);
            const QImage picture = map->image();
            // Compared in the same units as the view's height. A picture 200 high in a view of 260
            // would be stretched and fails; 1 is allowed for rounding.
            EXPECT_NEAR(picture.deviceIndependentSize().height(), map->height(), 1.0)
                << qPrintable(name + QLatin1Char(' ') + when) << ": drawn for another size, then stretched: "
                << picture.deviceIndependentSize().height() << " for " << map->height();
            EXPECT_GT(map->height(), 100) << qPrintable(name);
            // The marker is an image view of its own over the map, so a good map does not prove
            // that it shows.
            EXPECT_DOUBLE_EQ(kit::view::alpha(item->mapMarkerImageView()), 1.0) << qPrintable(name);
            EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-card-%1-%2-%3").arg(when).arg(index).arg(QLatin1String(GetParam()))));
            // The cards beside it, turned away and drawn from their pictures, show their actions too.
            for (const int beside : {index - 1, index + 1})
                if (beside >= 0 && beside < count)
                    expectPictureShowsActions(carousel, beside, when);
        }
    }

    // The picture the carousel draws the card from holds the first action's title, in the
    // bar's title colour, where the bar stands on the card.
    void expectPictureShowsActions(kit::Carousel *carousel, int index, const QString &when)
    {
        auto *card = dynamic_cast<ZLContactsCoverFlowView *>(carousel->itemViewAtIndex(index));
        ASSERT_TRUE(card) << index << " " << qPrintable(when);
        // A live card would be drawn by its widgets, and this method is about the cards drawn from
        // a stored picture.
        ASSERT_FALSE(carousel->isItemLive(index));
        ActionsBarView *bar = card->actionBarView();
        ASSERT_TRUE(bar);
        const QList<ActionsBarButton *> buttons = bar->buttons();
        ASSERT_FALSE(buttons.isEmpty()) << index;
        ActionsBarButton *first = buttons.first();
        // The colour may be unset, so it is checked before it is read below.
        ASSERT_TRUE(first->titleColor()) << index;
        const QColor title = *first->titleColor();
        // The title's own colour, give or take its smoothed edges.
        const auto nearTitle = [&title](const QColor &pixel) {
            // Each channel may be off by up to 39 of 255: a title whose red is 200 accepts 161 to
            // 239.
            return std::abs(pixel.red() - title.red()) < 40 && std::abs(pixel.green() - title.green()) < 40
                   && std::abs(pixel.blue() - title.blue()) < 40;
        };
        const QString what = QStringLiteral("card %1 beside the centre (%2)").arg(index).arg(when);
        const QImage picture = carousel->pictureOfItemAtIndex(index).toImage();
        ASSERT_FALSE(picture.isNull()) << qPrintable(what);
        EXPECT_TRUE(tests::saveGrab(picture, QStringLiteral("e2e-site-card-picture-%1-%2-%3").arg(when).arg(index).arg(QLatin1String(GetParam()))));
        const double scale = picture.devicePixelRatio();
        // The button's place is taken in the card's own coordinates, which the picture shares
        // apart from its scale.
        const QRect button(first->mapTo(card, QPoint()), first->size());
        // Card units become picture pixels: at a ratio of 2, a left edge at 10 is read from pixel
        // 20. The intersection keeps the loop inside the image, where pixelColor() is valid.
        const QRect pixels = QRect(QPoint(int(button.left() * scale), int(button.top() * scale)),
                                   QPoint(int(button.right() * scale), int(button.bottom() * scale)))
                                 .intersected(picture.rect());
        ASSERT_FALSE(pixels.isEmpty()) << qPrintable(what);
        int inTitleColour = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                if (nearTitle(picture.pixelColor(x, y)))
                    ++inTitleColour;
            }
        // More than 20 pixels are asked for, so that a few stray ones of a like colour do not pass
        // for a title.
        EXPECT_GT(inTitleColour, 20) << qPrintable(what) << ": no \"" << qPrintable(first->text()) << "\" on its bar";

        // And on screen, as the window's pixels show it: the part of that title which the centred
        // card leaves uncovered, when some is on screen (a card on the left has its bar's start
        // beyond the screen's edge).
        QWidget *window = carousel->window();
        // Paints at once, so that the grab that follows does not show an older state.
        window->repaint();
        // Read from the screen, not rendered from the widgets, so it holds what is really
        // displayed, the turned cards included.
        const QImage screen = carousel->screen()->grabWindow(window->winId()).toImage();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(tests::saveGrab(screen, QStringLiteral("e2e-site-card-screen-%1-%2-%3").arg(when).arg(index).arg(QLatin1String(GetParam()))));
        const QPolygonF quad = carousel->itemQuad(index);
        const QPolygonF centred = carousel->itemQuad(carousel->currentItemIndex());
        ASSERT_GE(quad.size(), 4);
        const QRectF cardRect(QPointF(), card->size());
        // Maps the flat card onto the slanted shape it has on the carousel. Both polygons have to
        // name their corners in the same order, here clockwise from the top left, or the title
        // would be sought in the wrong place. quadToQuad() gives false when no such mapping
        // exists.
        QTransform onCarousel;
        ASSERT_TRUE(QTransform::quadToQuad(QPolygonF({cardRect.topLeft(), cardRect.topRight(), cardRect.bottomRight(), cardRect.bottomLeft()}),
                                           QPolygonF({quad[0], quad[1], quad[2], quad[3]}), onCarousel));
        // The button's rectangle becomes a slanted four-sided shape in the carousel's coordinates.
        const QPolygonF titleOnCarousel = onCarousel.map(QPolygonF(QRectF(button)));
        // The grab covers the whole window, so the carousel's offset within it has to be added to
        // each point.
        const QPoint origin = carousel->mapTo(window, QPoint());
        const double screenScale = screen.devicePixelRatio();
        int onScreen = 0;
        int uncovered = 0;
        // The upright box around the slanted title, rounded outwards; the loop visits the box and
        // sorts out the points that lie beside the title.
        const QRect around = titleOnCarousel.boundingRect().toAlignedRect();
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                // The middle of the unit square, which avoids doubtful results exactly on an edge.
                const QPointF point(x + 0.5, y + 0.5);
                // Skips points outside the title and points the centered card lies over, where the
                // title cannot be seen.
                if (!titleOnCarousel.containsPoint(point, Qt::OddEvenFill) || centred.containsPoint(point, Qt::OddEvenFill))
                    continue;
                // From carousel to window to pixels: x = 100 with an offset of 20 and a ratio of 2
                // reads pixel 240.
                const QPoint pixel(int((x + origin.x()) * screenScale), int((y + origin.y()) * screenScale));
                // A card at the side may reach beyond the window, and those points have no pixel
                // to read.
                if (!screen.rect().contains(pixel))
                    continue;
                ++uncovered;
                if (nearTitle(screen.pixelColor(pixel)))
                    ++onScreen;
            }
        // With 300 free points or fewer the title is mostly hidden or off screen, and nothing is
        // demanded. Above that, four points in the title's colour are enough.
        if (uncovered > 300) {
            EXPECT_GT(onScreen, 3) << qPrintable(what) << ": its bar shows no title on screen";
        }
    }
};

TEST_P(EndToEndSiteCardsSwipe, EveryCardShowsItsActionsAndItsMap_BeforeAndAfterARefresh)
{
    // As scripts/run starts the app: the publisher's geocoder finds the addresses.
    platform::location::Geocoder::shared().setServiceURL(publisher.url(QStringLiteral("geocoder/")));
    // Runs when the test is left by a failed ASSERT too, so the shared geocoder does not keep this
    // publisher's address.
    const auto restore = qScopeGuard([] { platform::location::Geocoder::shared().setServiceURL(QUrl()); });
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    ZLCoverFlowViewController *flow = openSiteCards();
    ASSERT_TRUE(flow);
    // The word goes into the names of the saved pictures, so the round after the refresh does not
    // overwrite this one.
    ASSERT_NO_FATAL_FAILURE(swipeThroughEveryCard(flow, QStringLiteral("first")));

    // ☰ › Refresh, as a person picks it.
    kit::NavigationController *navigation = mainNavigation();
    ASSERT_TRUE(navigation);
    auto *report = dynamic_cast<TemplatesViewController *>(navigation->topViewController());
    ASSERT_TRUE(report && report->menuButton());
    ASSERT_TRUE(harness.tap(*report->menuButton()));
    // Filled by the wait below as soon as the menu is the topmost controller.
    TemplatesRightMenuViewController *menu = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            return (menu = dynamic_cast<TemplatesRightMenuViewController *>(harness.topViewController())) != nullptr;
        },
        20000));
    // The row is found by its name, as its position depends on what else the menu offers. -1
    // stands for not found and is caught before it is used as a row.
    int refreshRow = -1;
    for (int row = 0; row < menu->menuItemsArray().size(); ++row)
        if (menu->menuItemsArray().at(row)->itemName() == QLatin1String("Refresh"))
            refreshRow = row;
    ASSERT_GE(refreshRow, 0);
    ASSERT_TRUE(harness.tap(menu->menuTableView()->cellForRowAtIndexPath({0, refreshRow})));
    TemplatesViewController *again = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            again = reportOnScreen(QStringLiteral("FO_SITE_CARDS"));
            // The old report may still be on screen for a while, so the wait ends only with
            // another template controller in it. From here on flow serves just as an address to
            // compare with, as the refresh may have destroyed the object.
            return again && again->templatesControllersArray().front().get() != flow;
        },
        20000));
    ASSERT_TRUE(settleReport(again));
    auto *refreshed = dynamic_cast<ZLCoverFlowViewController *>(again->templatesControllersArray().front().get());
    ASSERT_TRUE(refreshed);
    // The whole round again on the new controller: actions, maps and side pictures have to be
    // there without relying on the first one.
    ASSERT_NO_FATAL_FAILURE(swipeThroughEveryCard(refreshed, QStringLiteral("refreshed")));
}

// These words are compared in the fixture's constructor and also end the names of the saved
// pictures.
INSTANTIATE_TEST_SUITE_P(Sizes, EndToEndSiteCardsSwipe, ::testing::Values("tablet", "phone"));

// A site whose address the geocoder does not know: its card shows the picture of no place, and
// no marker stands over it; the sites beside it keep theirs.
class EndToEndSiteCardsNoPlace : public EndToEndSiteCardsSwipe
{
protected:
    void prepareData() override
    {
        // The base class copies the sites' file first; the edit below needs it in place.
        EndToEndSiteCardsSwipe::prepareData();
        ASSERT_TRUE(publisher.editJson(QStringLiteral("dataitems/DI_FO_SITES.json"), [](QJsonObject &item) {
            // Qt's JSON getters hand out copies, so a change has to travel back: the row into the
            // array, and the array into the item. Without both steps the edit would be lost.
            QJsonArray rows = item.value(QLatin1String("Rows")).toArray();
            for (int i = 0; i < rows.size(); ++i) {
                QJsonObject row = rows.at(i).toObject();
                // The row is found by the site's name, so the edit does not depend on the order of
                // the sample's rows.
                if (row.value(QLatin1String("C1")).toString() == QLatin1String("North Plant"))
                    row.insert(QStringLiteral("C2"), QStringLiteral("12 Nowhere Lane, Atlantis"));
                rows.replace(i, row);
            }
            item.insert(QStringLiteral("Rows"), rows);
        }));
    }
};

TEST_P(EndToEndSiteCardsNoPlace, AnAddressWithoutAPlace_ShowsNoMarker)
{
    // The service is set here too: without it a card with no place would prove nothing about the
    // one changed address.
    platform::location::Geocoder::shared().setServiceURL(publisher.url(QStringLiteral("geocoder/")));
    const auto restore = qScopeGuard([] { platform::location::Geocoder::shared().setServiceURL(QUrl()); });
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    ZLCoverFlowViewController *flow = openSiteCards();
    ASSERT_TRUE(flow);
    kit::Carousel *carousel = flow->ZLCoverFlow();
    // Looks the card up again at each call, since the carousel may rebuild it; null while the card
    // or its first row is not there.
    const auto mapOf = [&](int index) -> TemplatesItemView * {
        auto *card = dynamic_cast<ZLContactsCoverFlowView *>(carousel->itemViewAtIndex(index));
        auto *row = card ? dynamic_cast<CoverFlowViewCell *>(card->table()->cellForRowAtIndexPath({0, 0})) : nullptr;
        return row ? row->templateView() : nullptr;
    };
    // After this wait both lookups are expected to succeed, and the lines below use them without a
    // check.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return mapOf(0) && mapOf(1); }, 20000));
    const QImage noPlace = ZLMapImageFactory::emptyStatePicture();
    // QImage compares by content, so this waits for the very picture of no place, which comes only
    // once the lookup has ended without a result.
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return mapOf(1)->mapImageView()->image() == noPlace; }, 20000))
        << "North Plant's address is nowhere";
    EXPECT_DOUBLE_EQ(kit::view::alpha(mapOf(1)->mapMarkerImageView()), 0.0) << "no marker where no place was found";
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !mapOf(0)->mapImageView()->image().isNull(); }, 20000));
    // The first card is the counter-check: its address is found, so its picture differs and its
    // marker shows. A geocoder that finds nothing at all would fail here.
    EXPECT_NE(mapOf(0)->mapImageView()->image(), noPlace);
    EXPECT_DOUBLE_EQ(kit::view::alpha(mapOf(0)->mapMarkerImageView()), 1.0);
    // Centred, as a person sees it.
    ASSERT_TRUE(harness.tapAt(carousel->mapToGlobal(
        QPoint(int(carousel->itemQuad(0).boundingRect().right()) + 12, int(carousel->itemQuad(1).boundingRect().center().y())))));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return carousel->currentItemIndex() == 1 && carousel->isItemLive(1); }, 20000));
    // Checked again once the card is live in the centre, because coming there must not bring the
    // marker back.
    EXPECT_DOUBLE_EQ(kit::view::alpha(mapOf(1)->mapMarkerImageView()), 0.0);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-card-no-place-%1").arg(QLatin1String(GetParam()))));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EndToEndSiteCardsNoPlace, ::testing::Values("tablet", "phone"));

// "Tasks by site" of the operations application: the sites on the map; a site tapped opens its
// panel and shows its tasks (the tasks whose site is the site's name) in the grid, which sorts
// by a header tap.
class EndToEndSiteTasks : public EndToEnd
{
protected:
    void prepareData() override
    {
        EndToEnd::prepareData();
        // The report, its sites and its tasks are all in place before the sign-in.
        ASSERT_TRUE(publisher.addSampleReports({QStringLiteral("FO_SITE_TASKS")}, QStringLiteral("OPS")));
        copySampleFiles({QStringLiteral("dataitems/DI_FO_SITES.json"), QStringLiteral("dataitems/DI_TASKS.json")});
    }
};

TEST_F(EndToEndSiteTasks, TasksBySite_ASiteShowsItsPanelAndItsTasks)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    // No geocoding service here: a position names itself.
    ZLLocationHandler::defaultHandler().setGeocoderForTesting(
        {}, [](const platform::location::Coordinate &coordinate, platform::location::Geocoder::Completion completion) {
            platform::location::Placemark placemark;
            placemark.coordinate = coordinate;
            // Answers on a later turn of the main queue, as a real lookup would, not inside the
            // call. Completion and placemark are captured by value, since both locals are gone by
            // then.
            dispatch::Queue::main()->async([completion, placemark] { completion({placemark}, {}); });
        });
    // Puts the shared handler back to empty functions on any way out of the test.
    const auto restore = qScopeGuard([] { ZLLocationHandler::defaultHandler().setGeocoderForTesting({}, {}); });
    TemplatesViewController *report = openFromMenu(QStringLiteral("FO_SITE_TASKS"));
    ASSERT_TRUE(report) << qPrintable(harness.alertMessage());
    auto *page = dynamic_cast<ZLMapMasterViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(page);
    // The places are filled in after the report opens, so an empty map at this point is not yet a
    // failure.
    ASSERT_TRUE(logintest::runUntil([&] { return !page->places().empty(); }, 20000));
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-tasks-tablet")));

    // Picks the place with the most rows; on a tie the earlier one stays. With 1, 2 and 2 rows it
    // is the second place.
    ZLMapTemplateViewController::PlaceRef site;
    for (const auto &place : page->places())
        if (!site || place->rows().size() > site->rows().size())
            site = place;
    ASSERT_TRUE(site && !site->rows().isEmpty());
    const Ref<ZLDICell> nameCell = site->rows().front()->DIcellForDIcolumnID(QStringLiteral("C1"));
    ASSERT_TRUE(nameCell);
    // The name is read from the data, so the test holds for whichever site was picked.
    const QString name = nameCell->value();
    // Selects through the map view, without having to hit a pin at a screen position.
    page->mapView()->selectAnnotation(site, true);
    harness.flush();
    // With an empty grid the loop below would pass without comparing a task.
    ASSERT_FALSE(page->gridRowsArray().isEmpty()) << qPrintable(name);
    for (const Ref<ZLDIRow> &task : page->gridRowsArray()) {
        const Ref<ZLDICell> cell = task->DIcellForDIcolumnID(QStringLiteral("C2"));
        ASSERT_TRUE(cell);
        // Compared in lower case: a task belongs to the site even when the two spellings differ in
        // capitals.
        EXPECT_EQ(cell->value().toLower(), name.toLower());
    }
    // Strictly fewer than all tasks, which shows that the selection really filtered the grid.
    EXPECT_LT(page->gridRowsArray().size(), page->allGridRowsArray().size());
    EXPECT_EQ(page->subjectLabel()->text(), name);
    EXPECT_DOUBLE_EQ(kit::view::alpha(page->addressContainerView()), 1.0);
    // The index path is section, row, column; row -1 is the header, so this taps the first
    // column's title.
    ASSERT_TRUE(harness.tap(page->gridView()->cellForIndexPath({0, -1, 0})));
    harness.flush();
    EXPECT_EQ(page->sortedColumnID(), QStringLiteral("GC_FO_ST_TASK"));
    // The first tap on a header sorts upwards.
    EXPECT_TRUE(page->isAscendingSort());
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-site-tasks-selected-tablet")));
}

} // namespace
