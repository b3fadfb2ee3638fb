// The person card in the kit harness: the header by appearance and picture kind, the social
// links and which of them open, the table of every column, the menu's popover style, a size
// change, and the cancel token of the card's work.

#include "DirectoryTestSupport.h"

#include "templates/base/ZLTemplateDispatch.h"
#include "templates/lists/directory/PersonImageView.h"
#include "templates/lists/directory/ZLPersonDetailedViewController.h"

#include "ui/KOVPanContainer.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Application.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/View.h"

#include <gtest/gtest.h>

namespace directorytest {
namespace {

// Records the links the card would open in the browser.
class RecordingCard : public ZLPersonDetailedViewController
{
public:
    // Filled in place of opening a browser, so tests can try any link without leaving the process.
    std::vector<QUrl> opened;
    // Left empty, the card asks the real skin. A value overrides it for this card alone and does
    // not touch the shared skin settings.
    std::optional<bool> defaultAppearance;

    // Builds the view in code through the card's scene function, which also fills the outlets that
    // the tests read.
    void loadView() override { buildPersonCardView(*this); }

protected:
    void presentBrowserForUrl(const QUrl &url) override { opened.push_back(url); }
    bool isDefaultAppearance() const override
    {
        return defaultAppearance ? *defaultAppearance : ZLPersonDetailedViewController::isDefaultAppearance();
    }
};

// Opens the card for one person whose row has a link in C9 and an empty text in C10. A network
// that points to C10 therefore stands for a person without that account.
class PersonCard : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        standardColumns();
        annRow = row(1, {{QStringLiteral("C1"), QStringLiteral("Ann")},
                         {QStringLiteral("C3"), QStringLiteral("Lee")},
                         {QStringLiteral("C4"), QStringLiteral("Lead")},
                         {QStringLiteral("C5"), QStringLiteral("Sales")},
                         {QStringLiteral("C6"), QStringLiteral("+1 206")},
                         {QStringLiteral("C7"), QStringLiteral("ann@zenlark.example")},
                         {QStringLiteral("C8"), QStringLiteral("f")},
                         {QStringLiteral("C9"), QStringLiteral("https://facebook.example/ann")},
                         {QStringLiteral("C10"), QString("")}});
        // The title equals the text in the person's C5 cell, which is how the card finds the
        // colour for its header.
        department(QStringLiteral("Sales"), QColor(0x12, 0x34, 0x56));
        // The skin manager is shared by the process, so its setting is remembered here and put
        // back in TearDown for the tests that follow.
        wasDefault = SkinManager::defaultManager().colors().isDefaultAppearance();
    }
    void TearDown() override
    {
        SkinManager::defaultManager().colors().setIsDefaultAppearance(wasDefault);
        card.reset();
        DirectoryTest::TearDown();
    }

    // The card as the report screen makes it, built in the card's scene and pushed.
    void open(const kit::DeviceProfile &profile = kit::DeviceProfile::phone())
    {
        save();
        card = std::make_shared<RecordingCard>();
        // Template, row and delegate are set before the card becomes the root of the window,
        // because the view is filled from them when it loads.
        card->setPersonsModelObject(persons);
        card->setRow(annRow);
        card->setTemplateDelegate(&reportScreen);
        harness = std::make_unique<kit::test::Harness>(profile);
        navigation = std::make_shared<kit::NavigationController>(card);
        harness->setRootViewController(navigation);
        harness->flush();
        platform::dispatch::runMainFor(30);
    }

    std::shared_ptr<RecordingCard> card;
    Ref<ZLDIRow> annRow;
    bool wasDefault = false;
};

TEST_F(PersonCard, Header_ShowsThePersonInTheDepartmentColourOnTheDefaultAppearance)
{
    open();
    // The view has already loaded with the skin's own setting, so the override takes effect
    // through the second setEmployeeProps() call.
    card->defaultAppearance = true;
    card->setEmployeeProps();
    const ZLPersonDetailedViewController::Outlets &o = card->outlets();
    EXPECT_EQ(o.personNameLabel->text(), QStringLiteral("Ann Lee"));
    EXPECT_DOUBLE_EQ(o.personNameLabel->font().letterSpacing(), 0.5);
    EXPECT_EQ(o.personJobLabel->text(), QStringLiteral("Lead"));
    EXPECT_EQ(o.personDepatmentLabel->text(), QStringLiteral("Sales"));
    EXPECT_EQ(kit::view::backgroundColor(o.departmentColorView), QColor(0x12, 0x34, 0x56));
    // The picture kind is "Avatar" and the row has "f" in C8, which together give the female
    // placeholder.
    EXPECT_EQ(o.personImageView->image(), ZLFormats::imageNamed(QStringLiteral("employee_female")));
    // The radius is half the height set by the constraint, so the two have to change together when
    // the picture's size changes.
    EXPECT_DOUBLE_EQ(o.personImageView->cornerRadius(), o.imageViewHeight->constant() / 2);
}

// Away from the default appearance the skin's header colour wins, although the person's department
// does have a colour of its own.
TEST_F(PersonCard, OtherAppearance_TakesTheSkinsHeaderColour)
{
    open();
    card->defaultAppearance = false;
    card->setEmployeeProps();
    EXPECT_EQ(kit::view::backgroundColor(card->outlets().departmentColorView),
              SkinManager::defaultManager().colors().employeeHeaderBackgroundColor());
}

TEST_F(PersonCard, PictureKindNone_InAnyCaseCollapsesThePictureArea)
{
    for (const char *kind : {"None", "NONE", "none"}) {
        // Has to be set before open(), which builds and lays out a new card on each pass.
        persons->setImageType(QString::fromLatin1(kind));
        open();
        const ZLPersonDetailedViewController::Outlets &o = card->outlets();
        // The area's height is held in four separate constraints, and all of them must shrink or
        // some layouts would keep the empty space.
        for (const auto &height : {o.innerBackHeightReg, o.innerBackHeightCom, o.containerHeightReg, o.containerHeightCom})
            EXPECT_EQ(height->constant(), 139) << kind;
        EXPECT_EQ(o.imageViewHeight->constant(), 1) << kind;
        EXPECT_EQ(o.nameLabelTop->constant(), 0) << kind;
        card.reset();
        navigation.reset();
        harness.reset();
    }
}

TEST_F(PersonCard, SocialLinks_OneEntryPerLowerCasedTypeAndABottomInset)
{
    network(QStringLiteral("Facebook"), QStringLiteral("C9"));
    network(QStringLiteral("LinkedIn"), QStringLiteral("C10"));
    open();
    const QHash<QString, QString> expected{{QStringLiteral("facebook"), QStringLiteral("https://facebook.example/ann")}};
    // The second network has a record but an empty cell, so one entry remains. Its key is in lower
    // case although the record says "Facebook".
    EXPECT_EQ(card->socialLinks(), expected);
    EXPECT_FALSE(card->outlets().socialConatinerView->isHidden());
    // The margins are left, top, right and bottom. The 44 at the bottom lets the last table row
    // scroll clear of the bar of links.
    EXPECT_EQ(card->rowTabelView()->contentInset(), QMargins(0, 0, 0, 44));
    ASSERT_NE(card->socialStackView(), nullptr);
    EXPECT_EQ(card->socialStackView()->parentWidget(), card->outlets().socialConatinerView);
}

// The types differ in case alone, so they fold to the same key and the person gets one button and
// not two.
TEST_F(PersonCard, TwoRecordsOfOneType_GiveOneLink)
{
    network(QStringLiteral("LinkedIn"), QStringLiteral("C9"));
    network(QStringLiteral("linkedin"), QStringLiteral("C9"));
    open();
    EXPECT_EQ(card->socialLinks().keys(), QStringList{QStringLiteral("linkedin")});
}

// A network whose cell is empty counts as no link. With nothing to show, the bar is hidden and the
// table gets its bottom space back.
TEST_F(PersonCard, NoLinks_HideTheBarAndLeaveNoInset)
{
    network(QStringLiteral("LinkedIn"), QStringLiteral("C10"));
    open();
    EXPECT_TRUE(card->socialLinks().isEmpty());
    EXPECT_TRUE(card->outlets().socialConatinerView->isHidden());
    EXPECT_EQ(card->rowTabelView()->contentInset(), QMargins());
}

// The links come from report data, so the scheme decides what may open: http and https in any
// case, and nothing else in this list. "linkedin.com/in/ann" has no scheme and is refused too, not
// completed.
TEST_F(PersonCard, SocialLink_OpensOnlyWebAddresses)
{
    open();
    const struct
    {
        const char *link;
        bool opens;
    } cases[] = {
        {"https://www.linkedin.com/in/ann", true},
        {"HTTP://twitter.example/ann", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"linkedin.com/in/ann", false},
    };
    for (const auto &c : cases) {
        card->opened.clear();
        // Calls the tap handler directly with a link of the test's choice, so the outcome does not
        // depend on what is stored in the person's row.
        card->stackView(nullptr, ZLSocialNet::LinkedIn, QString::fromLatin1(c.link));
        EXPECT_EQ(card->opened.size(), c.opens ? 1u : 0u) << c.link;
    }
}

TEST_F(PersonCard, Table_ListsEveryColumnWithTheLastMarked)
{
    open();
    const RowViewModelRef &model = card->currentRowModel();
    ASSERT_TRUE(model);
    const QList<CellViewModelRef> &columns = model->columnsModels();
    // Three grid columns give three entries in the order of their ordinals, and the last mark
    // belongs to index 2. The value at index 1 comes from C6 by way of the phone column.
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0]->metaDataColumn()->columnID(), QStringLiteral("GC_NAME"));
    EXPECT_FALSE(columns[0]->isLast());
    EXPECT_FALSE(columns[1]->isLast());
    EXPECT_TRUE(columns[2]->isLast());
    EXPECT_EQ(columns[1]->diCell()->value(), QStringLiteral("+1 206"));
    EXPECT_FALSE(columns[0]->imageTaskQCancelled());
}

TEST_F(PersonCard, Going_SetsTheCancelTokensOfItsWork)
{
    open();
    // Holds its own reference to the cell model, which must outlive the card for its tokens to be
    // read at the end.
    const CellViewModelRef cell = card->currentRowModel()->columnsModels().front();
    EXPECT_FALSE(cell->imageTaskQCancelled());
    // The navigation controller and the fixture both hold the card. It is destroyed once they have
    // let go, and that is when the tokens are set.
    navigation.reset();
    harness.reset();
    card.reset();
    EXPECT_TRUE(cell->imageTaskQCancelled());
    EXPECT_TRUE(cell->mapTaskQCancelled());
}

TEST_F(PersonCard, Menu_StaysAPopoverOnAPhone)
{
    open();
    // On a phone a popover would normally turn into a full-screen sheet. Answering None keeps it a
    // popover.
    EXPECT_EQ(card->adaptivePresentationStyle(nullptr, card->traitCollection()), kit::ModalPresentationStyle::None);
    ASSERT_TRUE(card->menuButton());
    EXPECT_EQ(card->navigationItem().rightBarButtonItems().size(), 2u);
}

TEST_F(PersonCard, SizeChange_ClosesSwipePanelsAndEmptiesTheCache)
{
    open(kit::DeviceProfile::tablet());
    int closes = 0;
    QObject owner;
    platform::NotificationCenter::defaultCenter().addObserver(&owner, kPanItemClose,
                                                              [&closes](const platform::Notification &) { ++closes; });
    // Puts an entry into the cache first, so that the zero count after the rotation shows it was
    // emptied and had not been empty from the start.
    card->pageWork().sharedCache()->setObject(PageCacheKey{QStringLiteral("x"), {}}, QImage(2, 2, QImage::Format_ARGB32));
    harness->rotate(kit::Orientation::Landscape, false);
    harness->flush();
    // The observer writes to a local counter, so it is removed before the test ends. More than one
    // close message is acceptable, which is why the check asks for at least one.
    platform::NotificationCenter::defaultCenter().removeObserver(&owner);
    EXPECT_GE(closes, 1);
    EXPECT_EQ(card->pageWork().sharedCache()->count(), 0);
}

TEST_F(PersonCard, ReportScreen_GetsTheCardThroughTheDispatch)
{
    save();
    // The dispatch returns the general page type, so the cast below confirms that a person card
    // was made. The card receives its template and row without its view being opened.
    const kit::Ref<TabContainerViewController> made = ZLTemplateDispatch::personCardForPersonsAndRow(persons, annRow);
    auto *person = dynamic_cast<ZLPersonDetailedViewController *>(made.get());
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->personsModelObject(), persons);
    EXPECT_EQ(person->row(), annRow);
    // Without a row there is no person to show, and the dispatch answers with null instead of an
    // empty card.
    EXPECT_FALSE(ZLTemplateDispatch::personCardForPersonsAndRow(persons, Ref<ZLDIRow>()));
}

} // namespace
} // namespace directorytest
