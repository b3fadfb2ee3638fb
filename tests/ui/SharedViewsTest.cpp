/*
 * Loads the shared header views and the gallery cell from their interface files and compares their
 * fonts, colours, texts and selection mark with what the skin and the views' own rules give. The
 * suite registers fonts and interface files once, and the tests that need no window then own a
 * freshly loaded view through a unique_ptr. Tests of the mark's fading use a helper that puts the
 * cell into a window with a stepped clock, so an animation moves by the seconds a test asks for
 * and can be measured part way. Most expected colours and fonts are read from the shared skin at
 * run time, while a few sizes and colours are fixed numbers.
 */
#include "ui/CollapsableHeaderView.h"
#include "ui/CollectionHeaderView.h"
#include "ui/DashBoardCollectionHeaderView.h"
#include "ui/GelleryCollectionViewCell.h"
#include "ui/ItemTableViewHeader.h"
#include "ui/PageHeaderView.h"
#include "ui/TestHeaderView.h"
#include "ui/UiRegistration.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Font.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kit;

namespace {

class SharedViews : public ::testing::Test
{
protected:
    // GoogleTest calls this once, before the first fixture object is built. The registrations are
    // therefore in place before a test loads a view by its nib name or compares a label with a
    // skin font.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }
    // References to the shared skin, not copies. The font getters return something to dereference,
    // so the tests compare fonts by value and not by address.
    SkinColors &colors = SkinManager::defaultManager().colors();
    SkinFonts &fonts = SkinManager::defaultManager().fonts();
};

// A plain 40 by 30 picture. The reuse test needs no more than an image that is not null, so that
// clearing it can be seen.
QImage photo(const QColor &color)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// A gallery cell shown in a window whose animations are stepped by hand.
struct ShownGalleryCell
{
    // The root controller goes in first because the cell is parented to its view. Qt hides a
    // widget when its parent changes, so show() has to follow setParent(). The short advance at
    // the end lets the stepped clock run once with the cell on screen before a test starts a fade.
    ShownGalleryCell()
    {
        harness.setRootViewController(root);
        cell = Nib::loadFirst<GelleryCollectionViewCell>(GelleryCollectionViewCell::NibName);
        cell->setParent(root->view());
        cell->setGeometry(20, 100, 100, 100);
        cell->show();
        harness.advance(0.05);
    }
    // The alpha being drawn at this moment of the animation. view::alpha() gives the value set on
    // the view instead, which during a fade in is already 1.0 while this one is still near 0.
    double markAlpha() const { return view::presentationAlpha(cell->selectionImageView()); }
    bool markHidden() const { return cell->selectionImageView()->isHidden(); }

    // Stepped mode means that time passes for animations when a test calls advance(), so the
    // bounds on a half-finished fade don't depend on how fast the machine is. Being declared
    // first, the harness also outlives this struct's reference to the root controller.
    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> root = std::make_shared<ViewController>();
    // Not owned here: setParent() hands the cell to the root view, which deletes it with its other
    // children. A test may delete it earlier, as Qt then takes it off the parent's list, but must
    // not use this pointer or the mark helpers afterwards.
    GelleryCollectionViewCell *cell = nullptr;
};

} // namespace

TEST_F(SharedViews, PageHeader_StylesItsLabelsAndBackgroundFromTheSkin)
{
    std::unique_ptr<PageHeaderView> header(Nib::loadFirst<PageHeaderView>(PageHeaderView::NibName));
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->pageTitleLabel());
    ASSERT_TRUE(header->pageIndexLabel());
    EXPECT_EQ(header->pageTitleLabel()->font(), *fonts.formHeaderText());
    EXPECT_EQ(header->pageTitleLabel()->textColor(), colors.formGeneralHeadersTextColor());
    EXPECT_EQ(header->pageIndexLabel()->font(), *fonts.formIndicatorsText());
    EXPECT_EQ(header->pageIndexLabel()->textColor(), colors.formPageNumberColor());
    EXPECT_EQ(view::backgroundColor(header.get()), colors.formPageHeaderBackgroundColor());

    // Each assignment of an outlet styles the label it is given.
    auto *other = new Label(QString(), header.get());
    // The new label was given no colour by the test, so the colour checked next can come only from
    // the setter. The header is its parent and frees it.
    header->setPageIndexLabel(other);
    EXPECT_EQ(other->textColor(), colors.formPageNumberColor());
    // Null is a valid outlet value: the setter has to store it without trying to style it.
    header->setPageTitleLabel(nullptr);
    EXPECT_EQ(header->pageTitleLabel(), nullptr);
}

TEST_F(SharedViews, PageHeader_ShowsThePositionAmongThePagesAndTheTitleAsPlainText)
{
    // Positions count from 1, as "1 of 1" and "2 of 2" show. The empty title and the one with tags
    // and an ampersand must both reach the label unchanged.
    struct Case
    {
        QString title;
        qulonglong position, count;
        QString index;
    } const cases[] = {
        {QStringLiteral("Site details"), 3, 5, QStringLiteral("3 of 5")},
        {QStringLiteral("Feedback"), 1, 1, QStringLiteral("1 of 1")},
        {QString(), 2, 2, QStringLiteral("2 of 2")},
        {QStringLiteral("<b>Checks</b> & notes"), 12, 40, QStringLiteral("12 of 40")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PageHeaderView::pageIndexText(c.position, c.count), c.index);
        // The caller owns the returned container, and the header inside is freed with it, so the
        // pointer found below stays raw. The width is the one passed in; the height is 60 whatever
        // the title.
        std::unique_ptr<QWidget> container(PageHeaderView::makeTableHeader(414, c.title, c.position, c.count));
        EXPECT_EQ(view::frame(container.get()), QRect(0, 0, 414, 60));
        EXPECT_EQ(view::backgroundColor(container.get()), QColor(Qt::transparent));
        auto *header = container->findChild<PageHeaderView *>();
        ASSERT_TRUE(header);
        EXPECT_EQ(view::frame(header), QRect(0, 0, 414, 60));
        EXPECT_EQ(header->pageTitleLabel()->text(), c.title);
        // Checked apart from the text, because a Qt label returns the same source string from
        // text() whether it draws the tags as markup or as characters.
        EXPECT_FALSE(header->pageTitleLabel()->isRichText());
        EXPECT_EQ(header->pageIndexLabel()->text(), c.index);
    }
}

TEST_F(SharedViews, GalleryCell_LoadedShowsNoMarkAThinGreyBorderAndTheCellBackground)
{
    std::unique_ptr<GelleryCollectionViewCell> cell(Nib::loadFirst<GelleryCollectionViewCell>(GelleryCollectionViewCell::NibName));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->imageView());
    ASSERT_TRUE(cell->selectionImageView());
    EXPECT_TRUE(cell->selectionImageView()->isHidden());
    // The mark has its picture from loading on, while still hidden. Selecting a cell therefore
    // comes down to visibility and alpha.
    EXPECT_FALSE(cell->selectionImageView()->image().isNull());
    EXPECT_EQ(cell->contentBorderColor(), QColor(215, 215, 215));
    EXPECT_DOUBLE_EQ(cell->contentBorderWidth(), 1.0);
    EXPECT_EQ(view::backgroundColor(cell->contentView()), colors.cellBackgroundColor());
}

TEST_F(SharedViews, GalleryCell_Reused_ShowsNeitherThePhotoNorTheMarkAndKeepsTheAlpha)
{
    std::unique_ptr<GelleryCollectionViewCell> cell(Nib::loadFirst<GelleryCollectionViewCell>(GelleryCollectionViewCell::NibName));
    cell->imageView()->setImage(photo(Qt::darkGreen));
    // The mark is shown first so that finding it hidden later proves that prepareForReuse() hid
    // it. An alpha of 0.6 is neither end of the fade, so a reset to 0 or 1 would be noticed.
    cell->showSelected(false);
    view::setAlpha(cell->selectionImageView(), 0.6);
    cell->prepareForReuse();
    EXPECT_TRUE(cell->imageView()->image().isNull());
    EXPECT_TRUE(cell->selectionImageView()->isHidden());
    EXPECT_DOUBLE_EQ(view::alpha(cell->selectionImageView()), 0.6);
}

TEST_F(SharedViews, GalleryCell_ShowSelected_FadesFromTransparentWhenAnimatedAndShowsAtOnceOtherwise)
{
    ShownGalleryCell shown;
    shown.cell->showSelected(false);
    EXPECT_FALSE(shown.markHidden());
    EXPECT_DOUBLE_EQ(shown.markAlpha(), 1.0);

    // Also when the mark is already at full opacity, an animated show starts from 0.
    shown.cell->showSelected(true);
    EXPECT_FALSE(shown.markHidden());
    // The set value jumps to its end as soon as the animation starts; the drawn value follows with
    // the clock.
    EXPECT_DOUBLE_EQ(view::alpha(shown.cell->selectionImageView()), 1.0);
    // The steps add up to 0.02, 0.15 and 0.35 s. An even fade of 0.3 s, for example, would stand
    // at about 0.07, 0.5 and 1.0 there, which fits the bounds. They are wide enough to allow for
    // some easing too.
    shown.harness.advance(0.02);
    EXPECT_LT(shown.markAlpha(), 0.1);
    shown.harness.advance(0.13);
    EXPECT_GT(shown.markAlpha(), 0.3);
    EXPECT_LT(shown.markAlpha(), 0.7);
    shown.harness.advance(0.2);
    EXPECT_DOUBLE_EQ(shown.markAlpha(), 1.0);
}

TEST_F(SharedViews, GalleryCell_ShowUnSelected_FadesOutThenHides)
{
    struct Case
    {
        bool animated;
        // Unused when the change is not animated, hence the 0 in that case.
        double midway; // seconds after which the mark is still fading
    } const cases[] = {{true, 0.15}, {false, 0}};
    for (const Case &c : cases) {
        // A new cell and clock for each case, so the alpha of 0 and the hidden mark left by the
        // first can't make the second pass.
        ShownGalleryCell shown;
        shown.cell->showSelected(false);
        shown.harness.advance(0.05);
        shown.cell->showUnSelected(c.animated);
        if (c.animated) {
            shown.harness.advance(c.midway);
            EXPECT_FALSE(shown.markHidden());
            EXPECT_GT(shown.markAlpha(), 0.2);
            EXPECT_LT(shown.markAlpha(), 0.8);
        }
        // Takes the animated case to 0.55 s in all, past the end of its fade. Hiding belongs to
        // that end, which is why the mark was still not hidden at 0.15 s.
        shown.harness.advance(0.4);
        EXPECT_TRUE(shown.harness.flush());
        EXPECT_TRUE(shown.markHidden()) << c.animated;
        // The alpha stays at 0 after hiding, in both cases. Showing the mark again therefore has
        // to raise the alpha as well as unhide it.
        EXPECT_DOUBLE_EQ(view::alpha(shown.cell->selectionImageView()), 0.0);
    }
}

TEST_F(SharedViews, GalleryCell_ShowUnSelectedOnAHiddenMark_LeavesItHidden)
{
    ShownGalleryCell shown;
    // The mark is hidden from loading, so this fades out something not on show. Neither the fade
    // nor its end may bring it into view.
    shown.cell->showUnSelected(true);
    shown.harness.advance(0.4);
    EXPECT_TRUE(shown.harness.flush());
    EXPECT_TRUE(shown.markHidden());
}

TEST_F(SharedViews, GalleryCell_FadeOutCutShortBySelecting_StillHidesTheMarkAtItsEnd)
{
    ShownGalleryCell shown;
    shown.cell->showSelected(false);
    shown.harness.advance(0.05);
    shown.cell->showUnSelected(true);
    shown.harness.advance(0.1);
    // Selects 0.1 s into the fade out. The end of that earlier fade still hides the mark, so after
    // another 0.5 s it is hidden although the last call was a select.
    shown.cell->showSelected(true);
    shown.harness.advance(0.5);
    EXPECT_TRUE(shown.harness.flush());
    EXPECT_TRUE(shown.markHidden());
}

TEST_F(SharedViews, GalleryCell_GoneBeforeItsFadeEnds_IsLeftAlone)
{
    ShownGalleryCell shown;
    shown.cell->showSelected(false);
    shown.cell->showUnSelected(true);
    // Deletes the cell with its fade still running. The advance then passes the moment at which
    // the fade would have hidden the mark, and whatever runs at that point must not touch the
    // deleted cell.
    delete shown.cell;
    shown.harness.advance(0.5);
    EXPECT_TRUE(shown.harness.flush());
}

TEST_F(SharedViews, CollectionHeader_IsStyledFromTheSkinAndTitledOnlyByTextKeys)
{
    std::unique_ptr<CollectionHeaderView> header(Nib::loadFirst<CollectionHeaderView>(CollectionHeaderView::NibName));
    ASSERT_TRUE(header && header->textLabel());
    EXPECT_EQ(CollectionHeaderView::ReuseIdentifier, QStringLiteral("xibHeaderCell"));
    EXPECT_EQ(view::backgroundColor(header.get()), QColor(Qt::transparent));
    EXPECT_EQ(view::backgroundColor(header->textLabel()), QColor(Qt::transparent));
    EXPECT_EQ(header->textLabel()->font(), *fonts.collectionSection());
    EXPECT_EQ(kit::fontSize(header->textLabel()->font()), 24.0);
    EXPECT_EQ(header->textLabel()->textColor(), colors.cellTitleColor());

    struct Case
    {
        // The type of the key decides, not whether it can be converted: QVariant could turn 42
        // into "42" and the byte array into "East", yet both give an empty title. Strings pass
        // through as they are, tags included.
        QVariant key;
        QString title;
    } const cases[] = {
        {QStringLiteral("North"), QStringLiteral("North")}, {QStringLiteral("<i>South</i>"), QStringLiteral("<i>South</i>")},
        {42, QString()},                                     {QVariant(), QString()},
        {QByteArray("East"), QString()},                     {QVariantList{QStringLiteral("West")}, QString()},
    };
    for (const Case &c : cases) {
        header->textLabel()->setText(CollectionHeaderView::titleForSectionKey(c.key));
        EXPECT_EQ(header->textLabel()->text(), c.title);
        EXPECT_FALSE(header->textLabel()->isRichText());
    }
    // The dashboard header follows the same rule: a number gives no title, a string gives itself.
    EXPECT_EQ(DashBoardCollectionHeaderView::titleForSectionValue(7.5), QString());
    EXPECT_EQ(DashBoardCollectionHeaderView::titleForSectionValue(QStringLiteral("Q1")), QStringLiteral("Q1"));
}

TEST_F(SharedViews, DashboardHeader_BothKindsAreStyledAlikeAndLongTitlesShrinkTo70Percent)
{
    auto layout = std::make_shared<FlowLayout>();
    CollectionView collection(layout);
    DashBoardCollectionHeaderView::registerOn(collection);
    EXPECT_EQ(DashBoardCollectionHeaderView::LayoutHeaderKind, QStringLiteral("KDashboardCollectionViewLayoutHeader"));
    // One registerOn() call has to serve both kinds. If either were not registered with this class
    // and identifier, the cast below would have no header to give.
    for (const QString &kind : {CollectionElementKindSectionHeader, DashBoardCollectionHeaderView::LayoutHeaderKind}) {
        auto *header = dynamic_cast<DashBoardCollectionHeaderView *>(
            collection.dequeueReusableSupplementaryView(kind, QStringLiteral("headerDashView"), IndexPath::forItem(0, 0)));
        ASSERT_TRUE(header && header->textLabel()) << kind.toStdString();
        Label *label = header->textLabel();
        EXPECT_EQ(view::backgroundColor(header), QColor(Qt::transparent));
        EXPECT_EQ(view::backgroundColor(label), QColor(Qt::transparent));
        EXPECT_EQ(label->font(), *fonts.dashboardHeaderTitle());
        EXPECT_EQ(label->textColor(), colors.dashboardHeaderTitleColor());
        EXPECT_DOUBLE_EQ(label->minimumScaleFactor(), 0.7);

        // A fixed width, so that the texts below can be measured against it.
        label->resize(200, 40);
        const double base = kit::fontSize(label->font());
        label->setText(QStringLiteral("Sales"));
        EXPECT_DOUBLE_EQ(kit::fontSize(label->displayedFont()), base);
        // Slightly too wide: a little smaller, and whole.
        QString fitting = QStringLiteral("Quarterly revenue");
        // Stops once two more letters would reach the width. After at least one pass, one more
        // letter still fits, so the three added below overshoot by about two letters at most. That
        // calls for a slight shrink, well short of the 70 % limit.
        while (QFontMetricsF(label->font()).horizontalAdvance(fitting + QStringLiteral("xx")) < label->width())
            fitting += QStringLiteral("x");
        label->setText(fitting + QStringLiteral("xxx"));
        EXPECT_LT(kit::fontSize(label->displayedFont()), base);
        EXPECT_GT(kit::fontSize(label->displayedFont()), base * 0.7);
        EXPECT_FALSE(label->displayedLines().value(0).endsWith(QChar(0x2026)));
        // Far too wide: 70 % of the size (the whole size nearest above it), then cut.
        label->setText(QStringLiteral("Revenue by region, channel and product family for the current fiscal year"));
        // Rounding up keeps the size from falling below the limit: a base of 18, for example,
        // gives 12.6 and so 13.
        EXPECT_EQ(kit::fontSize(label->displayedFont()), std::ceil(base * 0.7));
        // value(0) gives an empty string when there are no lines, so that case fails here instead
        // of reading out of range.
        EXPECT_TRUE(label->displayedLines().value(0).endsWith(QChar(0x2026)));
    }
}

TEST_F(SharedViews, ItemTableHeader_DrawsItsTitleLargeAndThinInTheContainerColour)
{
    std::unique_ptr<ItemTableViewHeader> header(Nib::loadFirst<ItemTableViewHeader>(ItemTableViewHeader::NibName));
    ASSERT_TRUE(header && header->headerText());
    EXPECT_EQ(header->headerText()->font(), *fonts.cellBig());
    // Pins the size as a number besides comparing with the skin, so a change to the skin font
    // itself is noticed too.
    EXPECT_EQ(kit::fontSize(header->headerText()->font()), 42.0);
    EXPECT_EQ(header->headerText()->textColor(), colors.containerBackgroundColor());
    // Its own background is the interface file's.
    EXPECT_EQ(view::backgroundColor(header.get()), QColor(0x2F, 0x3B, 0x4C));
}

TEST_F(SharedViews, CollapsableAndTestHeaders_StyleNothingThemselves)
{
    std::unique_ptr<CollapsableHeaderView> collapsable(Nib::loadFirst<CollapsableHeaderView>(CollapsableHeaderView::NibName));
    ASSERT_TRUE(collapsable);
    ASSERT_TRUE(collapsable->image() && collapsable->mainLabel() && collapsable->secondaryLabel() && collapsable->dateLabel());
    // An invalid QColor means that no text colour was set on the label, by the view or by its
    // interface file.
    EXPECT_FALSE(collapsable->mainLabel()->textColor().isValid());
    EXPECT_EQ(collapsable->mainLabel()->font(), kit::bodyFont()) << "a label's own default, the body text";

    std::unique_ptr<TestHeaderView> plain(Nib::loadFirst<TestHeaderView>(TestHeaderView::NibName));
    ASSERT_TRUE(plain && plain->myLabel());
    EXPECT_FALSE(plain->myLabel()->textColor().isValid());
    // Built in code with a reuse identifier and no interface file, so nothing connects the label
    // outlet and it stays null. Users of myLabel() have to allow for that.
    TestHeaderView coded(QStringLiteral("testHeader"));
    EXPECT_EQ(coded.reuseIdentifier(), QStringLiteral("testHeader"));
    EXPECT_EQ(coded.myLabel(), nullptr);
}
