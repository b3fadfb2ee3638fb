// A page's external actions in the kit harness: the address each outside app is handed (or
// the alert when it cannot be reached), the mail and messages composed, the contact card and
// the vCard it keeps, the full-text screen and the value-list popover; grabs of the screens.

#include "tests/report/ReportTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/base/ListViewController.h"
#include "templates/base/MoreTextViewController.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDIColumn.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/ZLLocationHandler.h"

#include "platform/contacts/Contact.h"
#include "platform/contacts/NewContactViewController.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/Application.h"
#include "platform/mail/MailComposer.h"
#include "platform/messages/MessageComposer.h"
#include "platform/privacy/Privacy.h"
#include "platform/telephony/Carrier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

namespace externalactionstest {

using namespace reporttest;
namespace dispatch = platform::dispatch;

// A page whose geocoder finds what the test says.
class GeocodingPage : public TestPage
{
public:
    using TestPage::TestPage;
    // The answer handed out by the next geocoding request; left empty it means no place was found.
    // A test must fill it before it calls the page.
    QList<Place> places;
    QStringList asked;
    // The value-list choices heard.
    std::vector<unsigned> chosen;
    // The object that came along with the latest choice; only the last one is kept, while every
    // index is added to the list above.
    QVariant callback;

    // The answer comes on a later turn of the main queue, not inside the call, so a caller has to
    // settle() before it looks for the opened address. Code that relied on an immediate answer
    // would fail here.
    void forwardGeocodeAddress(const QString &address, std::function<void(const QList<Place> &)> completion) override
    {
        asked << address;
        // The list is copied when the question is asked. A later change or clear of the page's
        // list cannot alter an answer already under way.
        const QList<Place> found = places;
        dispatch::Queue::main()->async([completion, found] { completion(found); });
    }
    // The page is the list's owner and hears each choice here. The index is recorded as received,
    // so a test can see whether the popover's start index was added to it.
    void tablePopover(ListViewController *, unsigned index, const QVariant &object) override
    {
        chosen.push_back(index);
        callback = object;
    }
};

// Each test gets a page as the root of a navigation controller, over a store with one row of data.
// The application's handlers, the composers' abilities and the carrier code are process-wide state
// rather than members, so SetUp and TearDown have to put them back around every test.
class ExternalActionsTest : public SharedStoreTest
{
protected:
    // Runs once before the first test of the suite, since fonts and interface files are registered
    // for the whole process and not for one harness.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }

    // Starts as a tablet; tests that cover both layouts switch the profile on this same harness.
    // Being declared first, it is destroyed after the members below.
    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    std::shared_ptr<GeocodingPage> page;
    kit::Ref<kit::NavigationController> navigation;
    CellViewModelRef model;
    // Filled by the observers that SetUp registers, in the order the mails were composed. It grows
    // during a test, so later checks count from what earlier steps left.
    std::vector<platform::mail::Message> mails;
    std::vector<platform::messages::Message> messages;
    int mailToken = 0;
    int messageToken = 0;

    void SetUp() override
    {
        SharedStoreTest::SetUp();
        // The application object is shared by all tests in the process, so handlers and recorded
        // addresses from an earlier test have to go before this one counts its own.
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        // Nothing leaves the test: the desktop's own handlers only record.
        for (const char *scheme : {"http", "https", "mailto"})
            kit::Application::shared().setSchemeHandler(QLatin1String(scheme), [](const QUrl &) { return true; });
        // Both observers capture this fixture, so TearDown must remove them by their tokens; left
        // registered, they would write into a destroyed object when the next test composes
        // something.
        mailToken = platform::mail::MailComposer::addObserver([this](const platform::mail::Message &m) { mails.push_back(m); });
        messageToken = platform::messages::MessageComposer::addObserver([this](const platform::messages::Message &m) { messages.push_back(m); });

        Ref<ZLDataItem> item = main()->insert<ZLDataItem>();
        item->setDataItemID(QStringLiteral("DI1"));
        Ref<ZLDIRow> row = main()->insert<ZLDIRow>();
        row->setRowID(1);
        row->setDataItem(item);
        // One row of three cells: a name, an empty value and a mail address. The empty C2 is there
        // to show that a placeholder for an empty cell is replaced by nothing rather than left
        // standing.
        for (const auto &[id, value] : std::vector<std::pair<QString, QString>>{{"C1", "Ann"}, {"C2", ""}, {"C3", "ann@example.com"}}) {
            Ref<ZLDIColumn> column = main()->insert<ZLDIColumn>();
            column->setColumnID(id);
            column->setDataItem(item);
            Ref<ZLDICell> cell = main()->insert<ZLDICell>();
            cell->setColumnID(id);
            cell->setValue(value);
            cell->setColumn(column);
            cell->setRow(row);
        }
        // This column is bound to C3, so the mail address is the cell that gets acted on. Its
        // friendly name is what the contact card and the full-text screen show as their title.
        Ref<ZLGridColumn> gridColumn = main()->insert<ZLGridColumn>();
        gridColumn->setColumnID(QStringLiteral("GC_MAIL"));
        gridColumn->setColumnFriendlyName(QStringLiteral("Contact"));
        gridColumn->setDataItemColumnID(QStringLiteral("C3"));
        // With this row the template becomes "Dear Ann, order ", with the trailing space kept
        // because C2 is empty. The mail and message tests compare against exactly that.
        gridColumn->setContent(QStringLiteral("Dear [C1], order [C2]"));
        gridColumn->setSubject(QStringLiteral("About [C1]"));
        save();
        model = std::make_shared<CellViewModel>();
        model->setMetaDataColumn(gridColumn);
        model->setDiRow(row);
        // The cell is looked up through the row by column ID, so the row's cells must be connected
        // before this line.
        model->setDiCell(row->DIcellForDIcolumnID(QStringLiteral("C3")));

        page = std::make_shared<GeocodingPage>();
        page->setTitle(QStringLiteral("Customers"));
        // The page is the root, so a controller count of 1 means nothing was pushed and 2 means
        // one screen lies on top of it.
        navigation = std::make_shared<kit::NavigationController>(page);
        harness.setRootViewController(navigation);
        harness.flush();
    }

    void TearDown() override
    {
        // Observers go first, so nothing that happens while the screens are taken down is recorded
        // any more.
        platform::mail::MailComposer::removeObserver(mailToken);
        platform::messages::MessageComposer::removeObserver(messageToken);
        // These abilities are static and outlive the fixture. The mail and message tests begin by
        // expecting the "can't send" alert, which holds only if the test before left them switched
        // off.
        platform::mail::MailComposer::setCanSendMail(false);
        platform::messages::MessageComposer::setCanSendText(false);
        platform::telephony::Carrier::setMobileNetworkCode(QString());
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        // An empty root takes the place of the navigation controller before the references are
        // dropped, and the flush lets the harness finish with the old screens while they still
        // exist.
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        navigation.reset();
        page.reset();
        model.reset();
        // The base teardown comes last because the model refers to objects of the store; it is
        // released above, before the base class ends its part.
        SharedStoreTest::TearDown();
    }

    // Registering a handler is what makes a scheme count as reachable; an outside app is "missing"
    // when its scheme has none. The handler returns true, reporting the address as opened without
    // doing anything.
    void allow(const QStringList &schemes)
    {
        for (const QString &scheme : schemes)
            kit::Application::shared().setSchemeHandler(scheme, [](const QUrl &) { return true; });
    }
    // The addresses are compared fully percent-encoded. A decoded form would show "%26" and "&"
    // alike in places and hide an escaping mistake.
    QStringList opened() const
    {
        QStringList urls;
        for (const QUrl &url : kit::Application::shared().openedURLs())
            urls << url.toString(QUrl::FullyEncoded);
        return urls;
    }
    // Page actions finish on later turns of the main queue: the geocoder's answer, alerts and
    // composers. The queue has to run first; the flush then lets the harness take in what those
    // turns presented.
    void settle()
    {
        dispatch::runMainFor(50);
        harness.flush();
    }
};

// One row of the table: which schemes exist, what the user does, and what must come of it. Both
// outcomes are checked in every case, so a case that opens an address also proves that no alert
// appeared, and the reverse.
struct OpenCase
{
    const char *name;
    // Schemes allowed on top of http, https and mailto, which every case has.
    QStringList schemes;
    std::function<void(GeocodingPage &)> act;
    // The complete list of opened addresses in order; an empty list demands that nothing was
    // opened.
    QStringList opened;
    // The alert's message, or empty when no alert may be showing.
    QString alert;
};

TEST_F(ExternalActionsTest, EachOutsideApp_GetsItsAddressOrTheUserIsTold)
{
    using Place = TabContainerViewController::Place;
    // Chosen to break a careless query: an unescaped "&" or "=" would split it, "#" would start a
    // fragment, and "ü" has to become its two UTF-8 octets, %C3%BC.
    const QString address = QStringLiteral("1 A&B St #2 = x, Zürich");
    // The link case has both a raw space and a ready "%20": "a b%20c" must come out as
    // "a%20b%20c", so an existing escape is not turned into "%2520". The host part "sObject" comes
    // back in lower case, as URL hosts do. The refused links have their own scheme allowed, which
    // shows that the page turns them down itself and not for want of a handler.
    const OpenCase cases[] = {
        {"skype", {"skype"}, [](GeocodingPage &p) { p.openSkypeForPhoneNumber(QStringLiteral("+1 (555) 010-7788")); },
         {"skype:+15550107788"}, ""},
        {"skype missing: its store page", {}, [](GeocodingPage &p) { p.openSkypeForPhoneNumber(QStringLiteral("555")); },
         {"https://apps.apple.com/app/id442012681"}, ""},
        {"google maps app: the address is one query value", {"comgooglemaps"},
         [address](GeocodingPage &p) { p.launchGoogleMapsForAddress(address); },
         {"comgooglemaps://?q=1%20A%26B%20St%20%232%20%3D%20x%2C%20Z%C3%BCrich"}, ""},
        {"google maps on the web", {}, [address](GeocodingPage &p) { p.launchGoogleMapsForAddress(address); },
         {"https://maps.google.com/maps?q=1%20A%26B%20St%20%232%20%3D%20x%2C%20Z%C3%BCrich"}, ""},
        {"waze missing: its store page", {}, [](GeocodingPage &p) { p.launcWazeForAddress(QStringLiteral("Oslo")); },
         {"https://apps.apple.com/app/id323229106"}, ""},
        {"waze to the place found", {"waze"},
         [](GeocodingPage &p) {
             // Set inside the action because the loop empties the list before each case.
             p.places = {Place{59.911491, 10.757933, QStringLiteral("Oslo S")}};
             p.launcWazeForAddress(QStringLiteral("Oslo"));
         },
         {"waze://?ll=59.911491,10.757933&navigate=yes"}, ""},
        {"waze without a place found nor location access opens nothing", {"waze"},
         [](GeocodingPage &p) {
             // With no place found, the device's own position would be the remaining source;
             // refusing the permission takes that away too, so there is nothing to navigate by.
             ZLLocationHandler::setPermissionForTesting(false);
             p.launcWazeForAddress(QStringLiteral("Nowhere"));
         },
         {}, ""},
        {"the maps app to the place found", {"geo"},
         [](GeocodingPage &p) {
             // The "&" in the name has to be escaped in the label, while the comma between the
             // coordinates stays as it is. The negative latitude checks that the sign survives.
             p.places = {Place{-33.856784, 151.215297, QStringLiteral("Opera & House")}};
             p.launchAppleMapForAddress(QStringLiteral("Sydney"));
         },
         {"geo:-33.856784,151.215297?q=Opera%20%26%20House"}, ""},
        {"the maps app without a place opens nothing", {"geo"}, [](GeocodingPage &p) { p.launchAppleMapForAddress(QStringLiteral("x")); },
         {}, ""},
        {"salesforce link, escaped once", {"salesforce1"},
         [](GeocodingPage &p) { p.launchDeepLinkSF(QStringLiteral("salesforce1://sObject/001/view?name=a b%20c")); },
         {"salesforce1://sobject/001/view?name=a%20b%20c"}, ""},
        {"a script link is refused", {"salesforce1", "javascript"},
         [](GeocodingPage &p) { p.launchDeepLinkSF(QStringLiteral("javascript:alert(1)")); }, {}, ""},
        {"a file link is refused", {"salesforce1", "file"},
         [](GeocodingPage &p) { p.launchDeepLinkSF(QStringLiteral("file:///etc/passwd")); }, {}, ""},
        {"salesforce missing", {}, [](GeocodingPage &p) { p.launchDeepLinkSF(QStringLiteral("salesforce1://x")); }, {},
         "Salesforce application is not installed on your device"},
        {"calls without a phone", {}, [](GeocodingPage &p) { p.callActionForPhoneNumber(QStringLiteral("555")); }, {},
         "This device can't make calls or carrier is unavailable."},
        {"calls without a carrier", {"tel"}, [](GeocodingPage &p) { p.callActionForPhoneNumber(QStringLiteral("555")); }, {},
         "This device can't make calls or carrier is unavailable."},
    };
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one application and one page. Without this reset a scheme allowed by an
        // earlier case would still be there, and the "missing" cases would open the app instead of
        // falling back.
        kit::Application::shared().resetSchemeHandlers();
        kit::Application::shared().clearOpenedURLs();
        allow({"http", "https", "mailto"});
        allow(c.schemes);
        // The case of the maps app without a place follows one that found a place, so a leftover
        // answer would make it open an address.
        page->places.clear();
        c.act(*page);
        settle();
        EXPECT_EQ(opened(), c.opened);
        EXPECT_EQ(harness.alertMessage(), c.alert);
        // The alert is dismissed before the next case; otherwise its message would still be
        // showing and be taken for that case's result.
        if (harness.currentAlert()) {
            EXPECT_EQ(harness.alertActionTitles(), QStringList{"OK"});
            harness.triggerAlertAction(QStringLiteral("OK"));
            harness.flush();
        }
    }
}

TEST_F(ExternalActionsTest, Call_AsksFirstThenDialsTheDigitsWithTheirPlus)
{
    allow({"tel"});
    // A handler for tel is not enough: the table above has a case with tel allowed but no carrier
    // code, and it gets the alert. Both are needed to reach the question.
    platform::telephony::Carrier::setMobileNetworkCode(QStringLiteral("01"));
    // Nothing is left of "n/a" once only digits are kept, so the page stays silent; it does not
    // show the alert for a device without calls either.
    page->callActionForPhoneNumber(QStringLiteral("n/a"));
    settle();
    EXPECT_EQ(harness.currentAlert(), nullptr) << "no digits, nothing to call";

    page->callActionForPhoneNumber(QStringLiteral("+44 20 7946 0958"));
    settle();
    ASSERT_NE(harness.currentAlert(), nullptr);
    // The user is shown the number in the form that will be dialled: a leading plus and the
    // digits, without the spaces.
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("+442079460958"));
    EXPECT_TRUE(opened().isEmpty()) << "nothing is dialled before the user confirms";
    harness.triggerAlertAction(QStringLiteral("Cancel"));
    settle();
    EXPECT_TRUE(opened().isEmpty());

    // The call is asked for anew because Cancel has ended the first question. The list of opened
    // addresses is still empty here, so the single entry below comes from this second round.
    page->callActionForPhoneNumber(QStringLiteral("+44 20 7946 0958"));
    settle();
    harness.triggerAlertAction(QStringLiteral("Call"));
    settle();
    EXPECT_EQ(opened(), QStringList{"tel:+442079460958"});
}

TEST_F(ExternalActionsTest, Message_GoesToTheDigitsWithTheFilledBody)
{
    // TearDown leaves the ability to send off, so this first attempt must end in the alert.
    page->launchSMSForCellModel(model, QStringLiteral("+1 (555) 010-7788"));
    settle();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Alert"));
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("This device can't send Text"));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();

    platform::messages::MessageComposer::setCanSendText(true);
    // The composed message is also handed to the sms scheme, which needs a handler for the address
    // to be recorded.
    allow({"sms"});
    page->launchSMSForCellModel(model, QStringLiteral("n/a"));
    settle();
    EXPECT_TRUE(messages.empty()) << "no digits, no message";

    page->launchSMSForCellModel(model, QStringLiteral("+1 (555) 010-7788"));
    EXPECT_TRUE(messages.empty()) << "composed on a later turn, not within the tap";
    settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().recipients, QStringList{"+15550107788"});
    EXPECT_EQ(messages.front().body, QStringLiteral("Dear Ann, order "));
    // The same body as above in address form: the comma becomes %2C and even the trailing space is
    // kept, as %20.
    EXPECT_EQ(opened(), QStringList{"sms:+15550107788?body=Dear%20Ann%2C%20order%20"});
}

TEST_F(ExternalActionsTest, Mail_FromACellOrADirectoryRow_FillsWhatEachFills)
{
    // Sending is still off here, so the only result is the alert, and the first mail counted below
    // is the one composed after the switch.
    page->launchEmailForCellModel(model);
    settle();
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("This device can't send mails or no mail account configured"));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();

    platform::mail::MailComposer::setCanSendMail(true);
    page->launchEmailForCellModel(model);
    settle();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, QStringList{"ann@example.com"});
    EXPECT_EQ(mails[0].subject, QStringLiteral("About Ann"));
    EXPECT_EQ(mails[0].body, QStringLiteral("Dear Ann, order "));
    EXPECT_FALSE(mails[0].bodyIsHTML);

    // A value with a line break stays one recipient: it cannot add a header.
    model->diCell()->setValue(QStringLiteral("ann@example.com\nBcc: eve@example.com"));
    page->launchEmailForCellModel(model);
    settle();
    ASSERT_EQ(mails.size(), 2u);
    // The value is passed on as one entry of the recipient list and is not split at the line
    // break.
    EXPECT_EQ(mails[1].recipients.size(), 1);

    // The directory path is given the address directly and takes only the templates and the row
    // from the model, so the cell changed above plays no part in it.
    page->launchEmailForMail(QString(), model->metaDataColumn(), model->diRow());
    settle();
    EXPECT_EQ(mails.size(), 2u) << "an empty address sends nothing";
    page->launchEmailForMail(QStringLiteral("bo@example.com"), model->metaDataColumn(), model->diRow());
    settle();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[2].subject, QStringLiteral("About [C1]")) << "the directory's subject is taken as it stands";
    EXPECT_EQ(mails[2].body, QStringLiteral("Dear Ann, order "));
}

TEST_F(ExternalActionsTest, AddContact_DeniedTells_GrantedPushesTheCardThatKeepsAVCard)
{
    // Asserted rather than expected: if the status could not be set, everything after it would
    // test the wrong branch.
    ASSERT_TRUE(platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Contacts,
                                                                   platform::privacy::AuthorizationStatus::Denied));
    page->launchAddContactViewControllerForCellModel(model, QStringLiteral("+1 (555) 010-7788"));
    settle();
    EXPECT_EQ(harness.alertMessage(),
              QStringLiteral("Zenlark does not have access to your contacts.\nYou can enable access in Privacy Settings."));
    harness.triggerAlertAction(QStringLiteral("OK"));
    harness.flush();

    ASSERT_TRUE(platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Contacts,
                                                                   platform::privacy::AuthorizationStatus::Authorized));
    // Each round adds one card to the same folder, so the two profiles together account for the
    // two files counted below.
    for (const auto &[profileName, profile] : std::vector<std::pair<QString, kit::DeviceProfile>>{
             {"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}}) {
        harness.setProfile(profile);
        page->launchAddContactViewControllerForCellModel(model, QStringLiteral("+1 (555) 010-7788"));
        settle();
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        // A plain pointer into the navigation stack, valid only while the card is on it. Adding
        // pops the card, so the pointer is not used after add().
        auto *card = dynamic_cast<platform::contacts::NewContactViewController *>(navigation->viewControllers().back().get());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->title(), QStringLiteral("Contact")) << "titled by the column";
        EXPECT_EQ(harness.rightBarItemTitles(), QStringList{"Add"});
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("contact-card-%1").arg(profileName)));
        // Called directly in place of a tap on the bar item; the settle below lets the pop finish
        // before the controllers are counted.
        card->add();
        settle();
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
    const QDir folder(platform::contacts::ContactStore::contactsFolder());
    const QStringList files = folder.entryList({QStringLiteral("*.vcf")}, QDir::Files);
    ASSERT_EQ(files.size(), 2);
    QFile file(folder.filePath(files.front()));
    // The mask picks out the bits for group and others; the result must be empty, since a card
    // holds personal data that only its owner should read or write.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray card = file.readAll();
    EXPECT_TRUE(card.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    EXPECT_TRUE(card.contains("TEL;VALUE=text;TYPE=cell:+15550107788\r\n"));
    EXPECT_TRUE(card.contains("ORG:Added by Zenlark\r\n"));
}

TEST(ContactStoreTest, VCard_EscapesItsValuesAndFoldsLongLines)
{
    platform::contacts::Contact contact;
    // Holds every character that a vCard text value has to escape: semicolon, comma, line break
    // and backslash.
    contact.givenName = QStringLiteral("Ann;Marie,\nJr\\");
    // "ORG:" and 100 letters make 104 octets, more than the 75 a line may hold, so this line has
    // to be folded.
    contact.organization = QString(100, QLatin1Char('x'));
    // A label that would add a parameter of its own if it were written as it stands. It comes out
    // as "mobilex1": lower case, with the semicolon and the equals sign gone.
    contact.phoneNumbers = {{QStringLiteral("mobile;X=1"), QStringLiteral("+1")}};
    const QByteArray card = platform::contacts::ContactStore::vCardBytes(contact);
    EXPECT_TRUE(card.contains("FN:Ann\\;Marie\\,\\nJr\\\\\r\n"));
    EXPECT_TRUE(card.contains("TEL;VALUE=text;TYPE=mobilex1:+1\r\n")) << "a label adds no parameter";
    // Splitting at the line feed leaves the carriage return on each piece, hence 76: 75 octets of
    // content and one for the return.
    for (const QByteArray &line : card.split('\n'))
        EXPECT_LE(line.size(), 76) << line.toStdString();
    EXPECT_TRUE(card.contains("\r\n x")) << "the long organization is folded";
}

// RFC 6350 allows no control character but HTAB in a value; a lone surrogate is written as
// U+FFFD, as the store keeps it.
TEST(ContactStoreTest, VCard_DropsControlCharactersAndMendsLoneSurrogates)
{
    using platform::contacts::Contact;
    // The names and numbers mix control characters with ordinary ones, so each case shows that the
    // control characters go and their neighbours stay. DEL and U+0085 count as controls as well:
    // "C", both of them and "D" give "CD".
    const struct
    {
        const char *name;
        Contact contact;
        // Whole lines expected in the card, without their line ends; the others are not compared.
        std::vector<QByteArray> lines;
    } cases[] = {
        {"NUL in the given name", Contact{QStringLiteral("A") + QChar(0) + QStringLiteral("B"), {}, {}, {}}, {"FN:AB", "N:;AB;;;"}},
        {"escape in the given name", Contact{QStringLiteral("A\x1B") + QStringLiteral("B"), QStringLiteral("C\x7F\u0085D"), {}, {}},
         {"FN:AB CD", "N:CD;AB;;;"}},
        {"a tab stays", Contact{QStringLiteral("A\tB"), {}, {}, {}}, {"FN:A\tB"}},
        {"organization and phone", Contact{{}, {}, QStringLiteral("Org\x07") + QChar(0) + QStringLiteral("x"),
                                            {{QStringLiteral("mobile"), QStringLiteral("12") + QChar(0) + QStringLiteral("34\x1B")}}},
         {"FN:Orgx", "ORG:Orgx", "TEL;VALUE=text;TYPE=cell:1234"}},
        {"a name of controls only is no name", Contact{QStringLiteral("\x01\x02"), {}, QStringLiteral("Org"), {}}, {"FN:Org"}},
        {"a lone surrogate", Contact{QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B"), {}, {}, {}},
         {"FN:A\xEF\xBF\xBD" "B", "N:;A\xEF\xBF\xBD" "B;;;"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray card = platform::contacts::ContactStore::vCardBytes(c.contact);
        // The line ends on both sides make this a match of the entire line, so "FN:AB" cannot be
        // satisfied by a longer name that merely starts that way.
        for (const QByteArray &line : c.lines)
            EXPECT_TRUE(card.contains("\r\n" + line + "\r\n")) << card.toStdString();
        // No input contains a question mark, so one in the card would be the substitute for a
        // character that was lost in the encoding.
        EXPECT_FALSE(card.contains('?')) << card.toStdString();
    }
}

// A fold never splits a character: each physical line is whole UTF-8 of at most 75 octets.
TEST(ContactStoreTest, VCard_FoldsBetweenCharacters)
{
    platform::contacts::Contact contact;
    // Three octets for each character. A continuation line starts with a space and has 74 octets
    // left, which 3 does not divide: 24 characters take 72, and a cut by octets alone would split
    // the 25th.
    contact.givenName = QString(100, QChar(0x4E00));
    // Four octets each in UTF-8 and a surrogate pair in the QString, so a fold that counted UTF-16
    // units could also cut one in half.
    contact.familyName = QString::fromUcs4(U"\U0001F600").repeated(40);
    const QByteArray card = platform::contacts::ContactStore::vCardBytes(contact);
    QByteArray unfolded;
    for (const QByteArray &line : card.split('\n')) {
        // The card ends with a line feed, so the split leaves an empty last piece that is no line.
        if (line.isEmpty())
            continue;
        // Asserted because the next step removes the last octet on the assumption that it is the
        // carriage return.
        ASSERT_TRUE(line.endsWith('\r'));
        const QByteArray content = line.chopped(1);
        EXPECT_LE(content.size(), 75);
        EXPECT_TRUE(QByteArrayView(content).isValidUtf8()) << content.toPercentEncoding().toStdString();
        // Undoes the folding: a continuation loses exactly one leading space and is joined to the
        // line before, and any other line starts after a line feed. Should a fold fall just before
        // the space between the two names, that space is still kept, since only the fold's own is
        // removed.
        unfolded += content.startsWith(' ') ? content.mid(1) : "\n" + content;
    }
    EXPECT_TRUE(unfolded.contains("\nFN:" + contact.givenName.toUtf8() + ' ' + contact.familyName.toUtf8() + '\n'));
}

TEST(ContactStoreTest, AddressBook_IsTheContactsFolderAndItsCreationMayFail)
{
    using platform::contacts::AddressBook;
    const QString folder = QDir(platform::FileLocations::dataFolder()).filePath(QStringLiteral("Contacts"));
    // Cards left by earlier tests would make the folder exist already, and then the failure below
    // could not be brought about.
    QDir(folder).removeRecursively();
    {
        // An ordinary file under the folder's name keeps the directory from being created. The
        // inner scope closes it again, and the file itself stays until it is removed further down.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    platform::Error error;
    EXPECT_FALSE(AddressBook::create(&error));
    EXPECT_EQ(error.domain(), platform::contacts::ContactStore::ErrorDomain);
    // The card cannot keep the person then, and says so.
    auto card = std::make_shared<platform::contacts::NewContactViewController>(
        platform::contacts::Contact{QStringLiteral("Ann"), {}, {}, {{QStringLiteral("mobile"), QStringLiteral("+1")}}});
    int heard = 0;
    // On failure the path is null and the error is set; the error carries the store's domain, the
    // same as when the address book is created directly.
    card->setCompletion([&](const QString &path, const platform::Error &failure) {
        ++heard;
        EXPECT_TRUE(path.isNull());
        EXPECT_EQ(failure.domain(), platform::contacts::ContactStore::ErrorDomain);
    });
    // The completion is called within add(), so the count is checked at once without running the
    // queue.
    card->add();
    EXPECT_EQ(heard, 1);

    // With the obstacle gone the same call succeeds, which shows that the failure was not
    // remembered.
    ASSERT_TRUE(QFile::remove(folder));
    const std::shared_ptr<AddressBook> book = AddressBook::create();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->folder(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QString path = book->addContact({QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}});
    ASSERT_FALSE(path.isNull());
    // The returned path lies directly in the contacts folder, not in a folder below it.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QDir(folder).removeRecursively();
}

TEST_F(ExternalActionsTest, MoreText_PushesThePlainFullText)
{
    model->diCell()->setValue(QString());
    // The page is asked with the cell present but its value null, so it is the emptiness of the
    // value that keeps the screen from opening.
    page->openMoreTextForCellModel(model);
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "an empty value opens nothing";

    // The tags must appear as typed. Read as rich text they would vanish from toPlainText() and
    // the comparison below would fail. The repeated sentence makes the text long enough to need a
    // screen of its own.
    const QString text = QStringLiteral("<b>Not bold</b>\n") + QStringLiteral("A long note about the order. ").repeated(40);
    model->diCell()->setValue(text);
    for (const auto &[profileName, profile] : std::vector<std::pair<QString, kit::DeviceProfile>>{
             {"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}}) {
        harness.setProfile(profile);
        page->openMoreTextForCellModel(model);
        settle();
        ASSERT_EQ(navigation->viewControllers().size(), 2u);
        auto *more = dynamic_cast<MoreTextViewController *>(navigation->viewControllers().back().get());
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->title(), QStringLiteral("Contact"));
        ASSERT_NE(more->displayTextView(), nullptr);
        EXPECT_EQ(more->displayTextView()->toPlainText(), text);
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("more-text-%1").arg(profileName)));
        // Brings the stack back to the page alone, so the next profile again counts two
        // controllers.
        navigation->popViewControllerAnimated(false);
        harness.flush();
    }
}

TEST_F(ExternalActionsTest, ValueListPopover_ReportsFromItsStartIndexAndSizesToItsValues)
{
    page->openTablePopover(5, {QStringLiteral("a"), QStringLiteral("b")}, QVariant(), nullptr);
    settle();
    EXPECT_EQ(harness.currentPopover(), nullptr) << "no source view, no popover";

    const QStringList values{QStringLiteral("Pending"), QStringLiteral("Done"), QStringLiteral("Waiting for parts from the depot")};
    for (const auto &[profileName, profile] : std::vector<std::pair<QString, kit::DeviceProfile>>{
             {"tablet", kit::DeviceProfile::tablet()}, {"phone", kit::DeviceProfile::phone()}}) {
        harness.setProfile(profile);
        // The popover needs a view to point at. The button belongs to the page's view and is made
        // anew for each profile, because it is deleted at the end of the round.
        auto *button = new QPushButton(QStringLiteral("Status"), page->view());
        button->setGeometry(40, 120, 120, 40);
        button->show();
        page->openTablePopover(5, values, QVariantMap{{QStringLiteral("cell"), 7}}, button);
        EXPECT_EQ(harness.currentPopover(), nullptr) << "presented on a later turn";
        settle();
        ASSERT_NE(harness.currentPopover(), nullptr) << "a popover also on compact widths";
        auto *list = dynamic_cast<ListViewController *>(harness.topViewController());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->preferredContentSize().width(), ListViewController::preferredWidth(ListViewController::widestTextWidth(values)));
        // Three values at 45 points a row.
        EXPECT_EQ(list->preferredContentSize().height(), 3 * 45);
        EXPECT_EQ(list->view()->size(), list->preferredContentSize()) << "the popover takes the size it asks for";
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("value-list-popover-%1").arg(profileName)));
        // The page is shared by both rounds; without the clear the second would find the first
        // one's choice as well.
        page->chosen.clear();
        // Row 2 with a start index of 5 reports 7. The 7 stored under "cell" is a separate number
        // that happens to be equal: it shows that the object travels back unchanged.
        list->didSelectRowAtIndexPath(list->valuesTableView(), kit::IndexPath{0, 2});
        EXPECT_EQ(page->chosen, std::vector<unsigned>{7});
        EXPECT_EQ(page->callback.toMap().value(QStringLiteral("cell")).toInt(), 7);
        EXPECT_NE(harness.currentPopover(), nullptr) << "it stays until its owner closes it";
        list->close();
        settle();
        EXPECT_EQ(harness.currentPopover(), nullptr);
        // Only after the popover has closed, since it was presented from this button.
        delete button;
    }
    // The width: at least 100 points, else the widest text and 32.
    EXPECT_EQ(ListViewController::preferredWidth(40), 100);
    // 90 and 32 give 122. For 40 the sum is 72, below the minimum, so the line above gets 100.
    EXPECT_EQ(ListViewController::preferredWidth(90), 122);
    auto fresh = ListViewController::create();
    // An untouched list carries an empty map, not an invalid QVariant, so its owner can read keys
    // from it without a check.
    EXPECT_EQ(fresh->callBackObject(), QVariant(QVariantMap()));
    EXPECT_TRUE(fresh->valuesArray().isEmpty());
}

TEST_F(ExternalActionsTest, ValueListPopover_TurningTheDeviceHidesItAndClosesIt)
{
    harness.setProfile(kit::DeviceProfile::tablet());
    auto *button = new QPushButton(QStringLiteral("Status"), page->view());
    button->setGeometry(40, 120, 120, 40);
    button->show();
    page->openTablePopover(0, {QStringLiteral("Pending"), QStringLiteral("Done")}, QVariant(), button);
    settle();
    // Held as a shared pointer, because the view's transparency is read after the popover has
    // closed and would otherwise have released its controller.
    auto list = std::dynamic_pointer_cast<ListViewController>(harness.topViewController()->shared_from_this());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(harness.currentPopover(), nullptr);
    // Fully opaque before the turn, so the zero below can only come from the rotation.
    EXPECT_DOUBLE_EQ(kit::view::alpha(list->view()), 1.0);

    harness.rotate(kit::Orientation::Landscape);
    settle();
    EXPECT_EQ(harness.currentPopover(), nullptr) << "a popover that would move closes";
    EXPECT_DOUBLE_EQ(kit::view::alpha(list->view()), 0.0) << "and goes fully transparent first";
    delete button;
}

} // namespace externalactionstest
