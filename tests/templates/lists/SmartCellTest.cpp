// The smart row: what it shows and writes for each column type, its swipe panel and items,
// its reset for reuse, the company icon of links, and where popovers for it point.

#include "RowCellsTestSupport.h"

#include "templates/base/ZLDetector.h"
#include "templates/lists/ZLTemplatesSmartTableViewCell.h"

#include "ui/SmartPanItemView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/imagepicker/ImagePickerController.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/View.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace templatestest {
namespace {

using SmartRow = ZLTemplatesSmartTableViewCell;

// Holds one smart cell per test and two helpers that reduce its swipe panel to plain values: the
// kinds of its items and whether its gestures react.
class SmartCellTest : public RowCellsTest
{
protected:
    // Loaded while the fixture is being constructed, so it has been through awakeFromNib and has
    // its size before a test body starts.
    std::unique_ptr<SmartRow> cell = load<SmartRow>(SmartRow::NibName);

    // Gives the kinds as numbers in panel order, so that expected lists can be written as {5, 2,
    // 1} and a failure prints both lists.
    static std::vector<int> types(const std::vector<KOVPanContainerItem> &items)
    {
        std::vector<int> out;
        for (const KOVPanContainerItem &item : items)
            out.push_back(int(item.itemType));
        return out;
    }
    // False without a panel, and false as soon as one recognizer is off. The recognizers are
    // looked up on the panel's content, not on the panel itself.
    bool gesturesEnabled() const
    {
        KOVPanContainer *panel = cell->panContainer();
        if (!panel)
            return false;
        bool all = true;
        for (const auto &recognizer : kit::gestureRecognizers(panel->content()))
            all = all && recognizer->isEnabled();
        return all;
    }
};

// A column together with everything the cell should show for it and write back to its model.
struct FillCase
{
    const char *label;
    ColumnSpec spec;
    QString columnTypeAfter; // null: left as the screen set it (the column's own type)
    // The column's format shows here: with navigation 1234.5 becomes $1,234.50, without navigation
    // it stays 1234.5.
    QString subtitle;
    QString icon;            // the package image the icon shows recoloured; empty for none
    // Serves twice: it picks the icon's disabled colouring, and where a panel exists its gestures
    // must be off exactly when this is true.
    bool iconDisabled;
    // Navigation alone does not bring the arrow: the email case has a navigation and expects none.
    bool arrow;
    std::vector<int> items;  // the swipe items; empty for no panel
};

// Test lines name a case by its label.
void PrintTo(const FillCase &value, std::ostream *os)
{
    *os << (value.label ? value.label : "");
}

class SmartCellFill : public SmartCellTest, public ::testing::WithParamInterface<FillCase>
{
};

// Fills a new cell once for each case and checks the texts, the images, the panel and the type
// left on the model.
TEST_P(SmartCellFill, ShowsAndWritesByColumnType)
{
    const FillCase &c = GetParam();
    CellViewModelRef model = cellModel(c.spec);
    // Read before the fill, because setCellModel can write a new type to the model. A null
    // expectation means that this earlier value must still be there.
    const QString typeBefore = model->columnType();
    cell->setCellModel(model);

    EXPECT_EQ(cell->titleLabel()->text(), c.spec.name);
    EXPECT_EQ(cell->subTitleLabel()->text(), c.subtitle);
    EXPECT_EQ(model->columnType(), c.columnTypeAfter.isNull() ? typeBefore : c.columnTypeAfter);
    // Pictures are compared by content with the cell's own recolouring of the named image, so both
    // the image and its enabled or disabled colour must match.
    if (c.icon.isEmpty())
        EXPECT_TRUE(cell->iconImageView()->image().isNull());
    else
        EXPECT_EQ(cell->iconImageView()->image(), cell->maskedImage(c.icon, c.iconDisabled));
    EXPECT_EQ(!cell->navImageView()->image().isNull(), c.arrow);
    EXPECT_EQ(cell->hasPan(), !c.items.empty());
    if (!c.items.empty()) {
        // Stops here when the panel is missing, since the next line reads its items.
        ASSERT_TRUE(cell->panContainer());
        EXPECT_EQ(types(cell->panContainer()->menuItems()), c.items);
        EXPECT_EQ(gesturesEnabled(), !c.iconDisabled);
    }
}

// The last part of the path, Quarterly, is what the cell shows as the subtitle.
const QString box = QStringLiteral("https://app.box.com/files/0/f/123/Quarterly");

// Specs are positional. The phone cases show that MOBILE and Mobile count alike and that another
// phone type gets the shorter list {5, 0}; in phoneEmpty the tenth entry, noCell, leaves the row
// without a value. The navigation cases turn on content and value together: with content TRUE, a
// text of x still becomes Navigation with an arrow, while an empty text keeps its type and has
// none. An address with a navigation keeps its icon and swipe items and gains the arrow. URLs show
// their host without scheme or path.
INSTANTIATE_TEST_SUITE_P(
    Types, SmartCellFill,
    ::testing::Values(
        FillCase{"mobile", {QStringLiteral("Phone"), QStringLiteral("+351 912 000 111"), QStringLiteral("MOBILE")},
                 QStringLiteral("Phone"), QStringLiteral("+351 912 000 111"), QStringLiteral("phone_icon"), false, false, {5, 2, 1}},
        FillCase{"mobileMixedCase", {QStringLiteral("Phone"), QStringLiteral("555"), QStringLiteral("Mobile")},
                 QStringLiteral("Phone"), QStringLiteral("555"), QStringLiteral("phone_icon"), false, false, {5, 2, 1}},
        FillCase{"landline", {QStringLiteral("Phone"), QStringLiteral("555"), QStringLiteral("work")},
                 QStringLiteral("Phone"), QStringLiteral("555"), QStringLiteral("land_phone_icon"), false, false, {5, 0}},
        FillCase{"phoneEmpty", {QStringLiteral("Phone"), QString(), {}, {}, {}, false, false, false, 0, true},
                 QStringLiteral("Phone"), QStringLiteral(""), QStringLiteral("land_phone_icon"), true, false, {5, 0}},
        FillCase{"address", {QStringLiteral("Address"), QStringLiteral("1 Main St")},
                 QStringLiteral("Address"), QStringLiteral("1 Main St"), QStringLiteral("address_icon"), false, false, {8, 7, 6}},
        FillCase{"addressNavigation", {QStringLiteral("Address"), QStringLiteral("1 Main St"), {}, {}, {}, true},
                 QStringLiteral("Navigation"), QStringLiteral("1 Main St"), QStringLiteral("address_icon"), false, true, {8, 7, 6}},
        FillCase{"addressNavigationTrueEmpty", {QStringLiteral("Address"), QStringLiteral(""), {}, QStringLiteral("true"), {}, true},
                 QStringLiteral("Address"), QStringLiteral(""), QStringLiteral("address_icon"), true, false, {8, 7, 6}},
        FillCase{"boxValid", {QStringLiteral("BoxFolder"), box},
                 QStringLiteral("BoxFolder"), QStringLiteral("Quarterly"), QStringLiteral("icon_folder"), false, false, {11, 12}},
        FillCase{"boxNotALink", {QStringLiteral("BoxFolder"), QStringLiteral("Quarterly reports")},
                 QStringLiteral("BoxFolder"), QStringLiteral(""), QStringLiteral("icon_folder"), true, false, {11, 12}},
        // The host anywhere in the text makes the panel react; its letter case must match.
        FillCase{"boxHostMentioned", {QStringLiteral("BoxFolder"), QStringLiteral("see app.box.com/folder/123")},
                 QStringLiteral("BoxFolder"), QStringLiteral(""), QStringLiteral("icon_folder"), false, false, {11, 12}},
        FillCase{"boxHostOtherCase", {QStringLiteral("BoxFolder"), QStringLiteral("https://APP.BOX.COM/files/0/f/123/Quarterly")},
                 QStringLiteral("BoxFolder"), QStringLiteral("Quarterly"), QStringLiteral("icon_folder"), true, false, {11, 12}},
        FillCase{"email", {QStringLiteral("Email"), QStringLiteral("ana@example.com"), {}, {}, {}, true},
                 QStringLiteral("Email"), QStringLiteral("ana@example.com"), QStringLiteral("email_icon"), false, false, {}},
        FillCase{"urlAnchor", {QStringLiteral("URL"), QStringLiteral("<a href=\"x\">https://www.example.com/a?b=1</a>")},
                 QStringLiteral("URL"), QStringLiteral("www.example.com"), QStringLiteral("url_icon"), false, false, {}},
        FillCase{"urlWithoutScheme", {QStringLiteral("URL"), QStringLiteral("www.example.com/docs")},
                 QStringLiteral("URL"), QStringLiteral("www.example.com"), QStringLiteral("url_icon"), false, false, {}},
        FillCase{"urlEmpty", {QStringLiteral("URL"), QStringLiteral("")},
                 QStringLiteral("URL"), QStringLiteral(""), QStringLiteral("url_icon"), true, false, {}},
        FillCase{"deepLinkOther", {QStringLiteral("DeepLink"), QStringLiteral("app://x"), {}, QStringLiteral("other")},
                 QStringLiteral("DeepLink"), QStringLiteral("app://x"), QString(), false, false, {}},
        FillCase{"textNavigation", {QStringLiteral("Text"), QStringLiteral(""), {}, {}, {}, true},
                 QStringLiteral("Navigation"), QStringLiteral(""), QString(), false, true, {}},
        FillCase{"textNavigationTrue", {QStringLiteral("Text"), QStringLiteral("x"), {}, QStringLiteral("TRUE"), {}, true},
                 QStringLiteral("Navigation"), QStringLiteral("x"), QString(), false, true, {}},
        FillCase{"textNavigationTrueEmpty", {QStringLiteral("Text"), QStringLiteral(""), {}, QStringLiteral("TRUE"), {}, true},
                 QString(), QStringLiteral(""), QString(), false, false, {}},
        FillCase{"navigationFormat", {QStringLiteral("Long text"), QStringLiteral("1234.5"), {}, {}, {}, true, true},
                 QStringLiteral("Navigation"), QStringLiteral("$1,234.50"), QString(), false, true, {}},
        FillCase{"formatWithoutNavigation", {QStringLiteral("Long text"), QStringLiteral("1234.5"), {}, {}, {}, false, true},
                 QString(), QStringLiteral("1234.5"), QString(), false, false, {}},
        FillCase{"noType", {QString(), QStringLiteral("v")}, QString(), QStringLiteral("v"), QString(), false, false, {}}),
    [](const ::testing::TestParamInfo<FillCase> &info) { return std::string(info.param.label); });

// Covers the one link kind that changes the layout, and the way back from it.
TEST_F(SmartCellTest, SalesforceDeepLinkWidensTheIconAndAReusedCellReturnsToTheUsualSize)
{
    // Taken before the first fill, which overwrites both constants. Comparing with what was read
    // keeps the test right when the interface file's sizes change.
    const double width = cell->iconImageViewWidth()->constant();
    const double trailing = cell->iconImageTrailing()->constant();
    // The content decides the look and its letter case does not count. The subtitle is then a
    // fixed word instead of the link, whereas deepLinkOther above shows its link.
    CellViewModelRef model = cellModel({QStringLiteral("DeepLink"), QStringLiteral("sf://001"), {}, QStringLiteral("SALESFORCE")});
    cell->setCellModel(model);
    EXPECT_EQ(cell->subTitleLabel()->text(), "SalesForce");
    // This picture is used in its own colours, so it is compared with the plain image and not with
    // a recoloured one.
    EXPECT_EQ(cell->iconImageView()->image(), ZLFormats::imageNamed(QStringLiteral("Salesforce")));
    EXPECT_EQ(cell->iconImageViewWidth()->constant(), 44);
    EXPECT_EQ(cell->iconImageTrailing()->constant(), 20);

    // Reuse itself must restore the constants; they are checked before another model could have
    // set them.
    cell->prepareForReuse();
    EXPECT_EQ(cell->iconImageViewWidth()->constant(), width);
    EXPECT_EQ(cell->iconImageTrailing()->constant(), trailing);
    cell->setCellModel(cellModel({QStringLiteral("Email"), QStringLiteral("a@b.c")}));
    // A changed constant reaches the view's real width only through a layout pass.
    cell->frameRoot()->layoutIfNeeded();
    EXPECT_EQ(cell->iconImageView()->width(), int(width));
}

TEST_F(SmartCellTest, ReuseEmptiesTextsAndImagesAndKeepsThePanel)
{
    // An address with a navigation fills both texts, the icon, the arrow and the panel, so each
    // check after the reuse starts from something that was there.
    cell->setCellModel(cellModel({QStringLiteral("Address"), QStringLiteral("1 Main St"), {}, {}, {}, true}));
    ASSERT_TRUE(cell->hasPan());
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->subTitleLabel()->text(), "");
    EXPECT_TRUE(cell->iconImageView()->image().isNull());
    EXPECT_TRUE(cell->navImageView()->image().isNull());
    EXPECT_TRUE(cell->hasPan());
    EXPECT_TRUE(cell->panContainer());
}

TEST_F(SmartCellTest, AnEmptyValueSwitchesOffTheGesturesOfAPanelBuiltForAnEarlierRow)
{
    cell->setCellModel(cellModel({QStringLiteral("Phone"), QStringLiteral("555")}));
    EXPECT_TRUE(gesturesEnabled());
    // Kept to prove that the second fill works on the same panel: its recognizers are switched, no
    // new panel is made.
    KOVPanContainer *panel = cell->panContainer();
    cell->prepareForReuse();
    cell->setCellModel(cellModel({QStringLiteral("Phone"), QStringLiteral("")}));
    EXPECT_EQ(cell->panContainer(), panel);
    EXPECT_FALSE(gesturesEnabled());
}

TEST_F(SmartCellTest, APanelIsBuiltOnceAndNeverForRowsWithoutItems)
{
    // Calling addPanView directly must not force a panel either when the column type has no swipe
    // items.
    cell->setCellModel(cellModel({QStringLiteral("Email"), QStringLiteral("a@b.c")}));
    cell->addPanView();
    EXPECT_FALSE(cell->hasPan());
    EXPECT_FALSE(cell->panContainer());

    cell->setCellModel(cellModel({QStringLiteral("Phone"), QStringLiteral("555"), QStringLiteral("mobile")}));
    KOVPanContainer *panel = cell->panContainer();
    ASSERT_TRUE(panel);
    // The panel keeps the items it was built with. After the change from a mobile phone to an
    // address it still lists 5, 2, 1, not the address's 8, 7, 6.
    cell->setCellModel(cellModel({QStringLiteral("Address"), QStringLiteral("1 Main St")}));
    cell->addPanView();
    EXPECT_EQ(cell->panContainer(), panel);
    EXPECT_EQ(types(panel->menuItems()), (std::vector<int>{5, 2, 1}));
    EXPECT_EQ(kit::view::tag(panel), 987);
    // The panel wraps the card's container, which is why gesturesEnabled looks for the recognizers
    // on the content.
    EXPECT_EQ(panel->content(), cell->cellContainerView());
}

// The camera adds item 10 and the photo library item 11, while 12 is there in each case tried.
TEST_F(SmartCellTest, BoxItemsFollowTheImagePickerSources)
{
    struct Case
    {
        bool camera, photos;
        std::vector<int> items;
    };
    for (const Case &c : {Case{true, true, {10, 11, 12}}, Case{false, true, {11, 12}}, Case{false, false, {12}}}) {
        // The check is set for the whole process and must be in place before the cell is filled,
        // because the panel takes its items then. It holds its own copy of the case.
        platform::imagepicker::ImagePickerController::setAvailabilityCheck([c](platform::imagepicker::SourceType source) {
            return source == platform::imagepicker::SourceType::Camera ? c.camera : c.photos;
        });
        // A new cell for each case: a panel is built once, so the fixture's cell would go on
        // showing the first case's items.
        std::unique_ptr<SmartRow> fresh = load<SmartRow>(SmartRow::NibName);
        fresh->setCellModel(cellModel({QStringLiteral("BoxFolder"), box}));
        EXPECT_EQ(types(fresh->boxItems()), c.items);
        ASSERT_TRUE(fresh->panContainer());
        EXPECT_EQ(types(fresh->panContainer()->menuItems()), c.items);
    }
    // Takes the check away again, as later tests in this process would otherwise get the answers
    // of the last case.
    platform::imagepicker::ImagePickerController::setAvailabilityCheck({});
}

TEST_F(SmartCellTest, ItemViewsShowTheirKindsGlyphAndTitleInWhite)
{
    cell->setCellModel(cellModel({QStringLiteral("Address"), QStringLiteral("1 Main St")}));
    // The test takes ownership of the view that the cell hands out.
    std::unique_ptr<SmartPanItemView> view(cell->itemViewForPanContainer(panItem(KOVPanItemType::waze)));
    ASSERT_TRUE(view);
    // Glyph and font are compared with the shared lookup, so they may change there without
    // touching this test; the title is fixed here.
    const KOVPanItemIconAndTitle look = iconAndTitle(KOVPanItemType::waze);
    EXPECT_EQ(view->titleLabel()->text(), "Waze");
    EXPECT_EQ(view->iconLabel()->text(), look.character);
    EXPECT_EQ(view->iconLabel()->font().family(), look.charFont.family());
    EXPECT_EQ(view->panContainerItem().itemType, KOVPanItemType::waze);
    EXPECT_EQ(view->panContainerItem().color, SkinManager::defaultManager().colors().employeeSwipeActionBackgroundColor());
}

TEST_F(SmartCellTest, PopoversPointAtTheIconInTheCellsCoordinates)
{
    cell->setCellModel(cellModel({QStringLiteral("Phone"), QStringLiteral("555")}));
    cell->setGap(20);
    // Called again after setGap, so that the new gap reaches the layout.
    cell->configureForList();
    cell->configureFirst();
    cell->resize(600, 80);
    cell->frameRoot()->layoutIfNeeded();
    // Lets posted layout events run, so that the icon has its final place before its rectangle is
    // read.
    QApplication::processEvents();
    kit::ImageView *icon = cell->iconImageView();
    const QRect rect = cell->popUpSourceRect();
    EXPECT_EQ(rect, QRect(icon->mapTo(cell.get(), QPoint(0, 0)), icon->size()));
    // The icon sits inside the card, which the gap moves in: its own frame is in the card's terms.
    EXPECT_EQ(rect.x(), kit::view::frame(icon).x() + 20);

    // It follows the icon when the row's layout moves it.
    cell->setGap(40);
    cell->configureForList();
    QApplication::processEvents();
    // The gap grows from 20 to 40, so the rectangle moves right by 20. A rectangle remembered from
    // the first call would fail here.
    EXPECT_EQ(cell->popUpSourceRect().x(), rect.x() + 20);
}

// A link shows the general link icon at once; the company's icon is worked out in the background
// and set later on the main thread.
TEST_F(SmartCellTest, TheCompanyIconArrivesForTheRowItWasMadeFor)
{
    cell->setCellModel(cellModel({QStringLiteral("URL"), QStringLiteral("https://1drv.ms/f/s!abc")}));
    EXPECT_EQ(cell->iconImageView()->image(), cell->maskedImage(QStringLiteral("url_icon"), false));
    // Cleared here, so that only the work's result can set it again.
    cell->iconImageView()->setImage({});
    // The expected picture is made the same way, from the detector's icon in the selected colour,
    // so the test depends on no picture of its own.
    const QImage company = ZLFormats::maskedIcon(ZLDetector::companyIconForUrl(QStringLiteral("https://1drv.ms/f/s!abc")),
                                                 SkinManager::defaultManager().colors().cellSelectedColor());
    // The main loop has to run for the result to be delivered. The large limit bounds a failing
    // run.
    EXPECT_TRUE(platform::dispatch::runMainUntil([&] { return cell->iconImageView()->image() == company; }, 20000));
}

TEST_F(SmartCellTest, ALateCompanyIconIsDroppedWhenTheCellShowsAnotherRow)
{
    // Starts the work for a company icon. The main loop does not run before the cell has moved on,
    // so the result can only come late.
    cell->setCellModel(cellModel({QStringLiteral("URL"), QStringLiteral("https://www.dropbox.com/s/x")}));
    cell->prepareForReuse();
    cell->setCellModel(cellModel({QStringLiteral("Email"), QStringLiteral("a@b.c")}));
    // A dropped result gives no signal to wait for, so the main loop runs for a fixed time in
    // which a late icon would have shown.
    platform::dispatch::runMainFor(200);
    EXPECT_EQ(cell->iconImageView()->image(), cell->maskedImage(QStringLiteral("email_icon"), false));
}

// The shared skin is the default appearance: the row keeps its interface file's spacing and top.
TEST_F(SmartCellTest, DefaultAppearanceKeepsTheInterfaceFilesSpacingAndTop)
{
    // The numbers below hold for the default appearance alone, so the test stops if another one is
    // in use.
    ASSERT_TRUE(SkinManager::defaultManager().colors().isDefaultAppearance());
    EXPECT_EQ(cell->textSpacingConstraint()->constant(), 2);
    EXPECT_EQ(cell->helperViewTop()->constant(), 12);
    EXPECT_EQ(kit::view::backgroundColor(cell->cellContainerView()), SkinManager::defaultManager().colors().cellBackgroundColor());
}

// A null model is accepted: the separator flag set beforehand is still applied, and the title
// stays empty.
TEST_F(SmartCellTest, WithoutAModelOnlyTheSeparatorFollowsItsFlag)
{
    cell->setNeedSeparator(true);
    cell->setCellModel(nullptr);
    EXPECT_FALSE(cell->seperatorView()->isHidden());
    EXPECT_EQ(cell->titleLabel()->text(), "");
}

} // namespace
} // namespace templatestest
