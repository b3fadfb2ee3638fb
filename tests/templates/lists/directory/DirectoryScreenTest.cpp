// The directory screen in the kit harness: letter sections and the search, the empty-state
// messages, the swipe buttons and what they hand to the outside apps, touch routing between a
// row swipe and the report's page swipe, the search bar, and the row tap.

#include "DirectoryTestSupport.h"

#include "templates/lists/directory/PersonNoImageTableViewCell.h"
#include "templates/lists/directory/PersonTableViewCell.h"

#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLSlicerMappings.h"
#include "Model/CoreData/ZLSlicerValue.h"
#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Application.h"
#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/Label.h"
#include "platform/kit/SearchBar.h"
#include "platform/mail/MailComposer.h"
#include "platform/messages/MessageComposer.h"
#include "platform/telephony/Carrier.h"
#include "ui/ZLEmptyStateView.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace directorytest {
namespace {

namespace dispatch = platform::dispatch;

// Adds the standard grid columns to the base fixture, so rows in these tests have a phone and a
// mail column for their swipe buttons. The tests add people first, then call show(), and after
// that drive the screen through its delegate methods or through harness touches.
class DirectoryScreen : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        // The base SetUp has to run first, because standardColumns() attaches its grid columns to
        // the template object which that SetUp inserts.
        standardColumns();
    }

    // Sample people for the search and grouping cases.
    void people()
    {
        // "Joanna" contains "ann" and the department is "Sales", so the search "ann  sales" finds
        // this row through two different columns, with a match in the middle of a word.
        person(1, QStringLiteral("Joanna"), QStringLiteral("Park"), QStringLiteral("Account lead"), QStringLiteral("Sales"));
        person(2, QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("Designer"), QStringLiteral("Marketing"));
        person(3, QStringLiteral("Jordan"), QStringLiteral("Lee"), QStringLiteral("Technician"), QStringLiteral("Field service"));
        // "lee" hides inside "Kathleen" here and inside "Fleet manager" in the row below, so
        // searching for it has to reach first names and job titles as well as last names.
        person(4, QStringLiteral("Kathleen"), QStringLiteral("Ortiz"), QStringLiteral("Dispatcher"), QStringLiteral("Dispatch"));
        person(5, QStringLiteral("Sam"), QStringLiteral("Quinn"), QStringLiteral("Fleet manager"), QStringLiteral("Stores"));
        // A person with empty names, job and department still has to be listed. There is no letter
        // to group by, so the row lands in section "#".
        person(6, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""));
        // With an empty last name the section comes from the first name, and its lower-case "z"
        // still gives the key "Z".
        person(7, QStringLiteral("zoe"), QStringLiteral(""), QStringLiteral("Clerk"), QStringLiteral("Stores"));
        // This row and the next share section "A" although one last name starts in lower case. The
        // expected order puts "Cy Adams" before "Bo adams", the reverse of the order of insertion,
        // since the capital letter sorts first.
        person(8, QStringLiteral("Bo"), QStringLiteral("adams"), QStringLiteral("Clerk"), QStringLiteral("Stores"));
        person(9, QStringLiteral("Cy"), QStringLiteral("Adams"), QStringLiteral("Clerk"), QStringLiteral("Stores"));
        // A last name that starts with a digit gets that digit as its section, "1", and does not
        // fall into "#".
        person(10, QStringLiteral("Al"), QStringLiteral("1st"), QStringLiteral("Clerk"), QStringLiteral("Stores"));
        // Upper-casing "ß" gives two letters, so this section's key is "SS", separate from "S". A
        // change that assumes keys of one character would fail on this row.
        person(11, QStringLiteral("Max"), QStringLiteral("ßauer"), QStringLiteral("Clerk"), QStringLiteral("Stores"));
    }

    // Hands the text straight to the screen's search delegate method, as the bar would after a
    // keystroke, without typing into the field. Tests that depend on focus or on the bar's own
    // text type through the harness instead.
    void search(const QString &text)
    {
        screen->searchBarTextDidChange(screen->personsSearchBar(), text);
    }

    // Reads the text a user would see. The label counts when the empty-state view exists, sits in
    // a parent and is not hidden; otherwise the result is a null string, so isEmpty() on it means
    // that no message is showing.
    QString message() const
    {
        ZLEmptyStateView *state = screen->emptyStateView();
        return state && state->parentWidget() && !state->isHidden() && state->msgLabel() ? state->msgLabel()->text() : QString();
    }
};

// Runs each search against the same eleven people and compares the sections with a text made by
// sections(). The searches follow one another on one screen, so a result must not depend on the
// filter left by the search before it.
TEST_F(DirectoryScreen, SectionsAndSearch_FollowTheSearchAndGroupingRules)
{
    people();
    show();
    const struct
    {
        // The text typed, in UTF-8. Words are separated by spaces and a row has to match all of
        // them: "clerk stores z" drops the other clerks in Stores because none of them has a "z".
        // Blank text, as in the fourth case, lists everybody.
        const char *search;
        // The expected result in the format of sections(). The person without a name shows as "#:
        // " followed by nothing, which is why two spaces stand before the first separator.
        const char *sections;
    } cases[] = {
        {"", "#:  | 1: Al 1st | A: Cy Adams, Bo adams | L: Jordan Lee | O: Kathleen Ortiz | P: Joanna Park | Q: Sam Quinn | "
             "S: Ann Smith | SS: Max ßauer | Z: zoe"},
        {"ann  sales", "P: Joanna Park"},
        {"LEE", "L: Jordan Lee | O: Kathleen Ortiz | Q: Sam Quinn"},
        {"   ", "#:  | 1: Al 1st | A: Cy Adams, Bo adams | L: Jordan Lee | O: Kathleen Ortiz | P: Joanna Park | Q: Sam Quinn | "
                "S: Ann Smith | SS: Max ßauer | Z: zoe"},
        {"clerk stores z", "Z: zoe"},
        {"nobody", ""},
    };
    for (const auto &c : cases) {
        // Both strings are decoded as UTF-8 because the expected sections contain "ß", which would
        // come out as two wrong characters if read as Latin-1.
        search(QString::fromUtf8(c.search));
        EXPECT_EQ(sections(), QString::fromUtf8(c.sections)) << "search \"" << c.search << "\"";
        // The prepared search gives what the row helpers give.
        const QStringList columns = screen->dataItemSearchColumnsByPriority();
        // Repeats the search over the screen's unfiltered rows with the general helpers. This ties
        // the two implementations together: a change to the matching or grouping rules on one side
        // makes this comparison fail.
        const GeneralHelpers::Rows rows = GeneralHelpers::searchText(QString::fromUtf8(c.search), screen->rowsArray(), columns);
        const QHash<QString, GeneralHelpers::Rows> groups = GeneralHelpers::groupRows(rows, columns);
        // The loop below walks the helpers' groups, so it would not notice an additional section
        // on the screen. Comparing the counts first covers that direction.
        EXPECT_EQ(groups.keys().size(), screen->sectionsDict().keys().size()) << c.search;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            EXPECT_EQ(it.value(), screen->sectionsDict().value(it.key())) << c.search << " section " << it.key().toStdString();
        // The table has to be reloaded along with the dictionaries. A stale section count here
        // would mean that the table asks for sections the data no longer has.
        EXPECT_EQ(screen->personsTableView()->numberOfSections(), screen->sectionsKeys().size());
    }
}

// The report screen filters the page before its view is loaded, so grouping must work without a
// table or a search bar. The sections from that first pass are kept and compared with those after
// the view is up and a second filter has run.
TEST_F(DirectoryScreen, FilterBeforeTheView_GivesTheSameSections)
{
    people();
    // makeScreen() has already filtered once when it returns. The later show() finds this screen
    // in place and does not make a new one.
    makeScreen();
    ASSERT_FALSE(screen->isViewLoaded());
    const QHash<QString, GeneralHelpers::Rows> before = screen->sectionsDict();
    show();
    screen->filter();
    // The eleven people fall into ten sections: #, 1, A, L, O, P, Q, S, SS and Z, with two people
    // in A.
    EXPECT_EQ(screen->sectionsKeys().size(), 10);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(it.value(), screen->sectionsDict().value(it.key())) << it.key().toStdString();
}

// With no people at all, the message stays the "no data" one even after a search, because changing
// the search could not bring up a result. The "no match" message is kept for lists that do hold
// rows.
TEST_F(DirectoryScreen, Messages_TellNoDataFromNoMatch)
{
    show();
    EXPECT_EQ(message(), ZLPersonViewController::kNoData);
    search(QStringLiteral("ann"));
    EXPECT_EQ(message(), ZLPersonViewController::kNoData);
    EXPECT_TRUE(screen->sectionsKeys().isEmpty());
}

TEST_F(DirectoryScreen, NoMatch_ShowsItsMessageUntilTheSearchIsCleared)
{
    people();
    show();
    EXPECT_TRUE(message().isEmpty());
    search(QStringLiteral("nobody"));
    EXPECT_EQ(message(), QStringLiteral("No Matching Found\nPlease try to modify the search"));
    // A null string clears the search just as an empty one does: the message goes away and the ten
    // sections come back.
    search(QString());
    EXPECT_TRUE(message().isEmpty());
    EXPECT_EQ(screen->sectionsKeys().size(), 10);
}

// One identifier is null and the other empty, and both have to be left out of the search columns.
// What remains keeps its priority order: last name C3, first name C1, department C5.
TEST_F(DirectoryScreen, MissingColumnIdentifiers_AreSkipped)
{
    persons->setMiddleNameColumnID(QString());
    persons->setJobTitleColumnID(QString(""));
    people();
    show();
    EXPECT_EQ(screen->dataItemSearchColumnsByPriority(),
              (QStringList{QStringLiteral("C3"), QStringLiteral("C1"), QStringLiteral("C5")}));
    // "fleet" occurs only in a job title, in column C4. With that column skipped nobody matches,
    // and since there are people in the list the message is "no match" and not "no data".
    search(QStringLiteral("fleet"));
    EXPECT_EQ(message(), ZLPersonViewController::kNoMatch);
}

// Selected slicer values are translated from slicer IDs to the data item's column IDs, but they do
// not narrow this list. The value "Sales" fits one person out of eleven, and the count at the end
// must still be eleven.
TEST_F(DirectoryScreen, Slicers_AreMappedToColumnsButEveryPersonStaysListed)
{
    people();
    Ref<ZLSlicer> slicer = main()->insert<ZLSlicer>();
    slicer->setSlicerID(QStringLiteral("S1"));
    slicer->setReport(report);
    Ref<ZLSlicerMappings> mapping = main()->insert<ZLSlicerMappings>();
    // The mapping joins the slicer to this template by its template ID and names the column to
    // use, so "S1" turns into "C5" in the dictionary checked below.
    mapping->setTabID(persons->templateID());
    mapping->setSourceColumnID(QStringLiteral("C5"));
    mapping->setSlicer(slicer);
    Ref<ZLSlicerValue> value = main()->insert<ZLSlicerValue>();
    value->setValue(QStringLiteral("Sales"));
    value->setSlicerID(QStringLiteral("S1"));
    value->setSlicer(slicer);
    show();
    TabContainerViewController::SlicersDict slicers;
    slicers.insert(QStringLiteral("S1"), {value});
    // One the report does not have is dropped.
    slicers.insert(QStringLiteral("S9"), {value});
    screen->setSlicersDict(slicers);
    EXPECT_EQ(screen->getDISlicersDict().keys(), QStringList{QStringLiteral("C5")});
    screen->filter();
    int listed = 0;
    for (const QString &key : screen->sectionsKeys())
        listed += int(screen->sectionsDict().value(key).size());
    EXPECT_EQ(listed, 11);
}

// The kind is compared without regard to case, and just "none" turns pictures off. An unrelated
// word or an empty string keeps the picture rows. Each pass builds a new screen, since the kind is
// set before the screen is made.
TEST_F(DirectoryScreen, ImageKindNone_InAnyCaseUsesThePictureLessRows)
{
    for (const char *kind : {"none", "NONE", "None", "Avatar", ""}) {
        persons->setImageType(QString::fromLatin1(kind));
        // The store lives on through the loop, so each pass adds one more person. Row 0 of section
        // 0 therefore exists in every pass.
        person(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
        show();
        const bool none = QString::fromLatin1(kind).toLower() == QLatin1String("none");
        EXPECT_EQ(screen->hasImages(), !none) << kind;
        kit::TableViewCell *cell = screen->personsTableView()->cellForRowAtIndexPath({0, 0});
        ASSERT_NE(cell, nullptr) << kind;
        EXPECT_EQ(dynamic_cast<PersonNoImageTableViewCell *>(cell) != nullptr, none) << kind;
        EXPECT_EQ(dynamic_cast<PersonTableViewCell *>(cell) != nullptr, !none) << kind;
        // show() reuses a screen that is already there, so without this reset the next kind would
        // be tested on the old page. The navigation controller and the harness are released too
        // because they belong to that page.
        screen.reset();
        navigation.reset();
        harness.reset();
    }
}

// Row identifiers may repeat in the data, so the models have to be looked up by the row object and
// not by its ID. A lookup keyed by ID would leave one model for these two rows and show one person
// twice.
TEST_F(DirectoryScreen, RowsSharingAnIdentifier_ShowAndDialTheirOwnPerson)
{
    person(4, QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}, QStringLiteral("+1 111"));
    person(4, QStringLiteral("Bo"), QStringLiteral("Lee"), {}, {}, QStringLiteral("+1 222"));
    show();
    ASSERT_EQ(screen->personsModels().size(), 2);
    QStringList names;
    QStringList phones;
    for (int r = 0; r < 2; ++r) {
        const ContactViewModelRef model = screen->modelForRow(screen->rowAtIndexPath({0, r}).get());
        ASSERT_TRUE(model);
        names << model->fullName();
        phones << model->phoneNumber();
    }
    // The order of the two rows is not what this test is about, so both lists are sorted before
    // they are compared.
    names.sort();
    phones.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Bo Lee")}));
    EXPECT_EQ(phones, (QStringList{QStringLiteral("+1 111"), QStringLiteral("+1 222")}));
}

// Paths are written as section, then row. A path can be out of range by its row, by its section or
// by a negative section, and each of these must give an empty answer instead of reading past a
// list.
TEST_F(DirectoryScreen, IndexPathsPastTheEnd_AnswerNothing)
{
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    show();
    kit::TableView *table = screen->personsTableView();
    EXPECT_FALSE(screen->rowAtIndexPath({0, 5}));
    EXPECT_FALSE(screen->rowAtIndexPath({3, 0}));
    EXPECT_FALSE(screen->rowAtIndexPath({-1, 0}));
    EXPECT_TRUE(screen->editActionsForRowAtIndexPath(table, {2, 0}).empty());
    EXPECT_EQ(screen->numberOfRowsInSection(table, 7), 0);
    // Selecting a row that does not exist must not ask the report screen for a card.
    screen->didSelectRowAtIndexPath(table, {0, 9});
    EXPECT_TRUE(reportScreen.detailRows.empty());
}

// One line of the swipe table: the phone type, number and address of a person, and the buttons
// these should give.
struct SwipeCase
{
    // Also becomes the last part of the test's name, so it has to be unique in the list and made
    // of letters, digits or underscores, as GoogleTest requires.
    const char *name;
    const char *phoneType;
    const char *phone;
    const char *mail;
    QStringList titles;
    // Covers Call and, where it is offered, Text, since both need the number. A missing number
    // greys these buttons but does not remove them.
    bool phoneDisabled;
    bool mailDisabled;
};

// Test lines name a case by its name.
void PrintTo(const SwipeCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Derives from DirectoryTest and not from DirectoryScreen, because the phone type of the standard
// columns comes from the parameter. Columns added in a SetUp would already have a fixed type.
class SwipeButtons : public DirectoryTest, public ::testing::WithParamInterface<SwipeCase>
{
};

// The phone type decides which buttons exist, and the values decide which of them are greyed. For
// "Office" with no number and no address the result is Call and Mail, both in the disabled colour.
TEST_P(SwipeButtons, OfferCallTextAndMailByPhoneTypeAndGreyWhatIsMissing)
{
    const SwipeCase &c = GetParam();
    standardColumns(QString::fromLatin1(c.phoneType));
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}, QString::fromLatin1(c.phone), QString::fromLatin1(c.mail));
    show();
    const std::vector<kit::TableViewRowAction> actions =
        screen->editActionsForRowAtIndexPath(screen->personsTableView(), {0, 0});
    QStringList titles;
    for (const kit::TableViewRowAction &action : actions)
        titles << action.title;
    EXPECT_EQ(titles, c.titles);
    SkinColors &colors = SkinManager::defaultManager().colors();
    const QColor disabled = colors.employeeDisabledSwipeActionColor();
    for (const kit::TableViewRowAction &action : actions) {
        const bool greyed = action.title == QLatin1String("Mail") ? c.mailDisabled : c.phoneDisabled;
        EXPECT_EQ(action.titleColor, greyed ? disabled : QColor(Qt::white)) << action.title.toStdString();
        EXPECT_EQ(action.backgroundColor, colors.employeeSwipeActionBackgroundColor());
        EXPECT_EQ(action.cellHeight, 100);
        // A greyed button keeps its handler: a tap on it still has to close the row.
        EXPECT_TRUE(action.handler);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directory, SwipeButtons,
    ::testing::Values(SwipeCase{"mobile", "Mobile", "+1 206", "a@b.example", {"Call", "Text", "Mail"}, false, false},
                      SwipeCase{"mobileLowerCase", "mobile", "+1 206", "a@b.example", {"Call", "Text", "Mail"}, false, false},
                      SwipeCase{"landline", "Office", "+1 206", "a@b.example", {"Call", "Mail"}, false, false},
                      SwipeCase{"noMail", "Mobile", "+1 206", "", {"Call", "Text", "Mail"}, false, true},
                      SwipeCase{"noNumber", "Mobile", "", "a@b.example", {"Call", "Text", "Mail"}, true, false},
                      SwipeCase{"nothing", "Office", "", "", {"Call", "Mail"}, true, true}),
    [](const ::testing::TestParamInfo<SwipeCase> &info) { return std::string(info.param.name); });

// The template points at a grid column that does not exist, so no phone type can be found. The row
// then gets the same two buttons as a landline.
TEST_F(DirectoryScreen, NoPhoneColumn_OffersCallAndMail)
{
    persons->setPhoneGridColumnID(QStringLiteral("GC_NONE"));
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    show();
    const auto actions = screen->editActionsForRowAtIndexPath(screen->personsTableView(), {0, 0});
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].title, QStringLiteral("Call"));
    EXPECT_EQ(actions[1].title, QStringLiteral("Mail"));
}

// Runs the swipe buttons through real touches and catches what they hand over. Mail and text
// messages arrive through observers, and calls are read from the application's list of opened
// URLs.
class SwipeHandlers : public DirectoryScreen
{
protected:
    std::vector<platform::mail::Message> mails;
    std::vector<platform::messages::Message> messages;
    int mailToken = 0;
    int messageToken = 0;

    void SetUp() override
    {
        DirectoryScreen::SetUp();
        // The application object is shared by the tests in the process, so handlers and URLs left
        // by an earlier test are dropped before new ones are set.
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        for (const char *scheme : {"tel", "sms", "mailto", "http", "https"})
            kit::Application::shared().setSchemeHandler(QLatin1String(scheme), [](const QUrl &) { return true; });
        platform::telephony::Carrier::setMobileNetworkCode(QStringLiteral("01"));
        platform::messages::MessageComposer::setCanSendText(true);
        platform::mail::MailComposer::setCanSendMail(true);
        // The observers capture this fixture, so they must be removed in TearDown. A composer that
        // ran later would otherwise write into a destroyed object.
        mailToken = platform::mail::MailComposer::addObserver([this](const platform::mail::Message &m) { mails.push_back(m); });
        messageToken =
            platform::messages::MessageComposer::addObserver([this](const platform::messages::Message &m) { messages.push_back(m); });
    }
    void TearDown() override
    {
        platform::mail::MailComposer::removeObserver(mailToken);
        platform::messages::MessageComposer::removeObserver(messageToken);
        platform::telephony::Carrier::setMobileNetworkCode(QString());
        platform::messages::MessageComposer::setCanSendText(false);
        DirectoryScreen::TearDown();
    }

    // Swipes the first row open and taps a button.
    void swipeAndTap(const QString &title)
    {
        kit::TableView *table = screen->personsTableView();
        kit::TableViewCell *cell = table->cellForRowAtIndexPath({0, 0});
        ASSERT_NE(cell, nullptr);
        const QPoint centre = cell->mapToGlobal(cell->rect().center());
        // The finger moves 200 points to the left across the middle of the cell, in global
        // coordinates. A failed ASSERT in this helper ends the helper but not the calling test,
        // which goes on to its own checks.
        ASSERT_TRUE(harness->pan(centre + QPoint(100, 0), centre - QPoint(100, 0), 0.15, 5));
        harness->flush();
        ASSERT_TRUE(table->swipedRow().has_value());
        ASSERT_TRUE(harness->tap(QStringLiteral("kit.table.action.") + title));
        // The row closes through work on the main queue, so the helper keeps running that queue
        // and flushing the harness until no row is open.
        EXPECT_TRUE(dispatch::runMainUntil([&] { harness->flush(); return !table->swipedRow().has_value(); }, 20000));
    }
};

// Spaces, brackets and the hyphen are removed while the leading plus stays: "+1 (206) 555-0100"
// becomes "+12065550100" in the alert. The tel address is looked for after the alert's own Call
// button has been triggered.
TEST_F(SwipeHandlers, Call_AsksToCallTheDigits)
{
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}, QStringLiteral("+1 (206) 555-0100"));
    show();
    swipeAndTap(QStringLiteral("Call"));
    EXPECT_EQ(harness->alertMessage(), QStringLiteral("+12065550100"));
    ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("Call")));
    harness->flush();
    ASSERT_FALSE(kit::Application::shared().openedURLs().isEmpty());
    EXPECT_EQ(kit::Application::shared().openedURLs().last().toString(), QStringLiteral("tel:+12065550100"));
}

TEST_F(SwipeHandlers, Text_ComposesAMessageToTheNumber)
{
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}, QStringLiteral("+1 206 555 0100"));
    show();
    swipeAndTap(QStringLiteral("Text"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !messages.empty(); }, 20000));
    EXPECT_EQ(messages.back().recipients, QStringList{QStringLiteral("+12065550100")});
}

TEST_F(SwipeHandlers, Mail_ComposesToTheAddressAndAnEmptyAddressOnlyClosesTheRow)
{
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}, QStringLiteral("+1 206"), QStringLiteral("ann@zenlark.example"));
    person(2, QStringLiteral("Bo"), QStringLiteral("Lee"), {}, {}, QStringLiteral("+1 206"), QString(""));
    show();
    swipeAndTap(QStringLiteral("Mail"));
    ASSERT_TRUE(dispatch::runMainUntil([&] { return !mails.empty(); }, 20000));
    EXPECT_EQ(mails.back().recipients, QStringList{QStringLiteral("ann@zenlark.example")});
    // Forgets the first person's mail, so the check at the end of the test speaks for the second
    // row alone.
    mails.clear();
    // Bo's row: the disabled button still runs and closes the row, nothing is composed.
    kit::TableView *table = screen->personsTableView();
    kit::TableViewCell *cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    const QPoint centre = cell->mapToGlobal(cell->rect().center());
    ASSERT_TRUE(harness->pan(centre + QPoint(100, 0), centre - QPoint(100, 0), 0.15, 5));
    ASSERT_EQ(table->swipedRow(), (kit::IndexPath{0, 1}));
    ASSERT_TRUE(harness->tap(QStringLiteral("kit.table.action.Mail")));
    EXPECT_TRUE(dispatch::runMainUntil([&] { harness->flush(); return !table->swipedRow().has_value(); }, 20000));
    // Gives a composer that starts late the time to report itself. Without the wait the empty list
    // could simply mean that it was read too soon.
    dispatch::runMainFor(100);
    EXPECT_TRUE(mails.empty());
    EXPECT_EQ(harness->currentAlert(), nullptr);
}

// A row swipe and the report's page swipe both follow horizontal movement, so a touch on a row
// switches the page recognizer off. A touch elsewhere on the screen switches it on again.
TEST_F(DirectoryScreen, TouchOnARow_StopsThePageSwipeAndElsewhereLetsItGo)
{
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    show();
    auto pager = std::make_shared<kit::PanGestureRecognizer>();
    screen->setParentPanGestureRecognizer(pager);
    kit::TableView *table = screen->personsTableView();
    auto *cell = dynamic_cast<PersonTableViewCell *>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // On a label inside the row.
    ASSERT_TRUE(harness->tap(cell->personNameLabel()));
    EXPECT_FALSE(pager->isEnabled());
    // On the section header.
    QWidget *header = table->headerViewForSection(0);
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(harness->tap(header));
    EXPECT_TRUE(pager->isEnabled());
    // On the row itself, then leaving the screen.
    ASSERT_TRUE(harness->tap(cell));
    EXPECT_FALSE(pager->isEnabled());
    // The pager belongs to the parent, so leaving while it is off would block page swipes on the
    // other pages as well. Disappearing has to turn it back on.
    screen->viewWillDisappear(false);
    EXPECT_TRUE(pager->isEnabled());
}

TEST_F(DirectoryScreen, SearchBar_ShowsScopeAndCancelWhileEditingAndCancelKeepsTheText)
{
    people();
    show();
    auto pager = std::make_shared<kit::PanGestureRecognizer>();
    screen->setParentPanGestureRecognizer(pager);
    // Starts from the state a touch on a row leaves behind. The check after typing then proves
    // that editing itself switches the page swipe on.
    pager->setEnabled(false);
    kit::SearchBar *bar = screen->personsSearchBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(screen->personsTableView()->tableHeaderView(), bar);
    // The bar is the table's header, and the table starts scrolled down by the bar's height, which
    // keeps it out of sight at first.
    EXPECT_EQ(screen->personsTableView()->contentOffset().y(), ZLPersonViewController::SearchBarHeight);
    ASSERT_TRUE(harness->type(bar->field(), QStringLiteral("lee")));
    harness->flush();
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_TRUE(bar->showsScopeBar());
    EXPECT_TRUE(pager->isEnabled());
    EXPECT_EQ(screen->searchString(), QStringLiteral("lee"));
    EXPECT_EQ(sections(), QStringLiteral("L: Jordan Lee | O: Kathleen Ortiz | Q: Sam Quinn"));
    // Cancel ends the editing and hides the buttons, but the text and the filtered sections stay.
    // Clearing the search is a separate act.
    ASSERT_TRUE(harness->tap(bar->cancelButton()));
    harness->flush();
    EXPECT_FALSE(bar->field()->hasFocus());
    EXPECT_FALSE(bar->showsCancelButton());
    EXPECT_FALSE(bar->showsScopeBar());
    EXPECT_EQ(bar->text(), QStringLiteral("lee"));
    EXPECT_EQ(sections(), QStringLiteral("L: Jordan Lee | O: Kathleen Ortiz | Q: Sam Quinn"));
}

TEST_F(DirectoryScreen, SearchBarBeginning_ClosesAnOpenRow)
{
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    show();
    kit::TableView *table = screen->personsTableView();
    kit::TableViewCell *cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell, nullptr);
    const QPoint centre = cell->mapToGlobal(cell->rect().center());
    ASSERT_TRUE(harness->pan(centre + QPoint(100, 0), centre - QPoint(100, 0), 0.15, 5));
    ASSERT_TRUE(table->swipedRow().has_value());
    // Called directly and checked at once, with no flush in between, so the open row has to close
    // within this call. The answer must still be true or the bar could not be edited.
    EXPECT_TRUE(screen->searchBarShouldBeginEditing(screen->personsSearchBar()));
    EXPECT_FALSE(table->swipedRow().has_value());
}

TEST_F(DirectoryScreen, RowTap_AsksTheReportScreenForThePersonsCard)
{
    person(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    const Ref<ZLDIRow> bo = person(2, QStringLiteral("Bo"), QStringLiteral("Lee"));
    show();
    // Both people share a last name, so the first name decides the order and the second person
    // added is at row 1.
    kit::TableViewCell *cell = screen->personsTableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(harness->tap(cell));
    harness->flush();
    ASSERT_EQ(reportScreen.detailRows.size(), 1u);
    EXPECT_EQ(reportScreen.detailRows.front(), bo);
}

// Names come from report data and may contain markup characters. The label has to show the tags as
// they were typed and not turn them into bold text.
TEST_F(DirectoryScreen, Names_AreShownAsPlainText)
{
    person(1, QStringLiteral("<b>Ann</b>"), QStringLiteral("Lee"));
    show();
    auto *cell = dynamic_cast<PersonTableViewCell *>(screen->personsTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->personNameLabel()->isRichText());
    EXPECT_EQ(cell->personNameLabel()->text(), QStringLiteral("<b>Ann</b> Lee"));
}

} // namespace
} // namespace directorytest
