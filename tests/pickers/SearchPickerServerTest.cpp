// The search picker against the sample publisher over HTTP: the contacts of "Site visits"
// searched as the app does, each kind of reply, the wait screen's Cancel, a repeated text, and a
// reply that comes after the picker has gone.

#include "tests/pickers/SearchPickerTestSupport.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "pickers/PickersRegistration.h"
#include "ui/ZLActivityIndicatorViewController.h"

#include "Model/CoreData/ZLUser.h"
#include "Model/SkinFonts.h"

#include "platform/kit/SearchBar.h"
#include "platform/kit/TableView.h"
#include "platform/kit/test/Harness.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace pickerstest::searchserver {
namespace {

using namespace searchpickertest;

// Searches the sample contacts over HTTP: a test types a text, presses Return, waits for the wait
// screen to go and reads the rows, bar, alert and choice the reply left. The fixture fills the
// publisher's data folder, stores one search parameter whose body names this report, and puts an
// empty root screen under the picker that open() presents. Replies the publisher would not give by
// itself are injected as rules before the search that meets them. Rules that hold a reply back let
// a test cancel or drop the picker while its search is still running.
const QString kSiteVisits = QStringLiteral("PRM_SITE_VISITS");

class SearchPickerServerTest : public servertest::ServerTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in here leaves SetUp() before the base class's own has run; GoogleTest
        // then skips the test body but still calls TearDown().
        ASSERT_TRUE(publisher.addSampleReports({kSiteVisits}, QStringLiteral("OPS")));
        const QDir samples(tests::PublisherProcess::sampleDataFolder() + QStringLiteral("/dataitems"));
        for (const QString &name : samples.entryList({QStringLiteral("DI_PRM_*.json")}, QDir::Files)) {
            const QString target = publisher.dataFolder() + QStringLiteral("/dataitems/") + name;
            // QFile::copy() refuses to overwrite and returns false, so a file of that name has to
            // go first. The result of remove() is ignored because there may be nothing to remove.
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(samples.filePath(name), target)) << name.toStdString();
        }
        ServerTest::SetUp();
        setUseGateway(false);
        SkinFonts::registerFonts();
        registerPickersInterfaceFiles();
        Ref<ZLUser> user = main()->insert<ZLUser>();
        user->setUserName(servertest::kDemoUser);
        // The contact list of "Site visits" as the parameter screen stores it, with no site
        // chosen, so that a search looks at every site's contacts.
        parameter = searchParameter(main(), true, QStringLiteral("Name"),
                                    QJsonArray{parameterRecord("Site", "", ""), parameterRecord("Name", "", "")});
        // An edited copy: the two IDs are put into it, and nothing reaches the parameter until
        // setRequestDict() writes it back. searchesSent() recognises the searches by the
        // ParameterID set here.
        QVariantMap body = parameter->requestDict();
        body.insert(QStringLiteral("ReportID"), kSiteVisits);
        body.insert(QStringLiteral("ParameterID"), QStringLiteral("P_PRM_CONTACT"));
        parameter->setRequestDict(body);
        save();
        root = std::make_shared<kit::ViewController>();
        harness.setRootViewController(root);
    }

    void TearDown() override
    {
        // The screens go before the store and the publisher. Background work is then waited for,
        // and the main thread runs a little longer so that whatever that work posted is handled
        // before the base class tears down.
        navigation.reset();
        harness.setRootViewController(nullptr);
        harness.flush();
        ZLCoreData::stack().waitForBackgroundWork();
        platform::dispatch::runMainFor(30);
        ServerTest::TearDown();
    }

    // Presents the picker as a form sheet with the receiver as its delegate. The result is a plain
    // pointer, good for as long as something such as navigation holds the picker, and null when
    // the factory gave none, so callers assert it first.
    SearchPickerViewController *open()
    {
        navigation = searchPickerFor(parameter);
        SearchPickerViewController *picker = pickerOf(navigation);
        if (!picker)
            return nullptr;
        navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        picker->setDelegate(&receiver);
        root->present(navigation, true);
        harness.flush();
        return picker;
    }

    // Asks hasIndicationViewController() first, because indicationViewController() creates the
    // screen on its first call and a mere question must not do that.
    bool waitScreenUp(SearchPickerViewController *picker) const
    {
        return picker->hasIndicationViewController() && picker->indicationViewController()->presentingViewController();
    }

    // Counts the journal's requests whose JSON body names the contact parameter. An entry without
    // such a body reads as an empty object, so its ParameterID is an empty text and it is passed
    // over.
    int searchesSent()
    {
        int count = 0;
        for (const QJsonValue &entry : journal())
            if (entry.toObject().value(QLatin1String("json")).toObject().value(QLatin1String("ParameterID")).toString() ==
                QLatin1String("P_PRM_CONTACT"))
                ++count;
        return count;
    }

    // Types the text, presses the search key and waits until the wait screen has gone again.
    void search(SearchPickerViewController *picker, const QString &text)
    {
        picker->searchBar()->setText(text);
        // A fatal failure inside this helper ends the helper alone; the calling test goes on with
        // its next line.
        ASSERT_TRUE(harness.pressReturn(picker->searchBar()->field()));
        // Gives the wait screen the chance to come up. Without it the condition below could hold
        // before the search has shown anything, and the test would read the old result.
        harness.flush();
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !waitScreenUp(picker); }, 20000));
        harness.flush();
    }

    Ref<ZLReportParameterizedParameter> parameter;
    kit::test::Harness harness{kit::DeviceProfile::tablet()};
    kit::Ref<kit::ViewController> root;
    kit::Ref<kit::NavigationController> navigation;
    // The picker is given this object's address as its delegate, so it has to outlive the picker;
    // TearDown() drops navigation while the fixture's members still exist.
    RecordingSearchReceiver receiver;
};

TEST_F(SearchPickerServerTest, ManyMatches_TwentyRowsAndTheServersMessageOnTheBar)
{
    SearchPickerViewController *picker = open();
    ASSERT_TRUE(picker);
    search(picker, QStringLiteral("an"));
    EXPECT_FALSE(harness.currentAlert());
    EXPECT_EQ(picker->resultValues().size(), 20);
    EXPECT_TRUE(picker->didUseSearch());
    EXPECT_EQ(picker->searchString(), QStringLiteral("an"));
    // The beginning and the end are checked but not the total between them, so the number of
    // sample contacts may change without breaking the test.
    EXPECT_TRUE(picker->dynamicMsg().startsWith(QStringLiteral("Showing the first 20 of "))) << picker->dynamicMsg().toStdString();
    EXPECT_TRUE(picker->dynamicMsg().endsWith(QStringLiteral(" contacts")));
    EXPECT_TRUE(picker->isMessageBarShown());
    // The message is written through to the parameter, which is where a picker opened later takes
    // it from.
    EXPECT_EQ(parameter->alertMsg(), picker->dynamicMsg());
    ZLActivityIndicatorViewController *wait = picker->indicationViewController();
    EXPECT_FALSE(wait->isCancelable()) << "not cancelable once the import ran";
    // The bar stops just short of full. The cast cuts off the fraction: with a range of 0 to 100
    // the expected value is 99.
    EXPECT_EQ(wait->progressView()->value(), wait->progressView()->minimum() +
                                                 int(0.99 * (wait->progressView()->maximum() - wait->progressView()->minimum())));
    // The body carried the typed text under the search source's name, after the site.
    const QJsonArray sent = journal().last().toObject().value(QLatin1String("json")).toObject().value(QLatin1String("Parameters")).toArray();
    // The stored body already had an empty "Name" record. It is replaced, not joined by a second
    // one, and the typed text stands in both of the new record's values.
    EXPECT_EQ(sent, (QJsonArray{parameterRecord("Site", "", ""), parameterRecord("Name", "an", "an")}));

    // The same text again: nothing is sent, the table scrolls to the first rows.
    const int before = searchesSent();
    // The handler is called directly with "an" still in the bar. That equals searchString() and
    // this picker has already searched, which together make it a repeat.
    picker->searchBarSearchButtonClicked(picker->searchBar());
    harness.flush();
    EXPECT_EQ(searchesSent(), before);
    EXPECT_FALSE(waitScreenUp(picker));
    EXPECT_EQ(picker->resultTableView()->contentOffset(), QPoint(0, SearchPickerViewController::SearchBarHeight));

    // Chosen and accepted: the row lands in the parameter's receiver with the data item.
    picker->didSelectRowAtIndexPath(picker->resultTableView(), {0, 3});
    picker->done();
    harness.flush();
    ASSERT_EQ(receiver.positions.size(), 1u);
    // Row 3 of the table is also position 3 of the data item, as every contact here has a name;
    // rows without one would shift the two apart.
    EXPECT_EQ(receiver.positions.front(), QList<qint64>{3});
    EXPECT_EQ(receiver.items.front(), Ref<ZLDataItem>(picker->dataItem()));
    EXPECT_EQ(parameter->searchSource()->parameterValue(), QStringLiteral("an"));
}

TEST_F(SearchPickerServerTest, NoMatch_AnEmptyListWithTheServersWordsOnTheBar)
{
    SearchPickerViewController *picker = open();
    ASSERT_TRUE(picker);
    search(picker, QStringLiteral("qqxz"));
    EXPECT_FALSE(harness.currentAlert());
    // Finding nothing is a successful reply: the list is replaced by an empty one and the search
    // counts as used, so there is no alert and the server's words go to the bar.
    EXPECT_TRUE(picker->resultValues().isEmpty());
    EXPECT_TRUE(picker->didUseSearch());
    EXPECT_TRUE(picker->isMessageBarShown());
    EXPECT_EQ(picker->barLabel()->text(), QStringLiteral("No contacts match \u201Cqqxz\u201D"));
    EXPECT_EQ(parameter->alertMsg(), picker->dynamicMsg());
    const QImage grab = harness.grab();
    EXPECT_TRUE(tests::saveGrab(grab, QStringLiteral("search_picker_no_match")));
}

// One reply to a second search and the state it must leave. The first search has already listed
// one row and the test has chosen it, so a kept result can be told from a replaced one.
struct ReplyCase
{
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits or underscores.
    const char *name;
    // The rule the publisher answers the second search with; an empty one for its own answer.
    QJsonObject fault;
    // The alert shown; empty for none, "*" for any text.
    QString alert;
    // The rows after the second search; -1: the first search's rows stay.
    int rows;
    // The text expected on the bar; when it is empty the bar must also be hidden.
    QString barMessage;
};

// Test lines name a case by its name.
void PrintTo(const ReplyCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SearchReplyTest : public SearchPickerServerTest, public ::testing::WithParamInterface<ReplyCase>
{
};

// Wraps a reply in a publisher rule. The fault is called "error", but with HTTP status 200 the
// transport succeeds and the picker has to judge the body itself: answer({{"Status", 1}}) makes
// the publisher send {"Status":1}.
QJsonObject answer(const QJsonObject &reply)
{
    return QJsonObject{{QStringLiteral("purpose"), 12},
                       {QStringLiteral("fault"), QStringLiteral("error")},
                       {QStringLiteral("httpStatus"), 200},
                       {QStringLiteral("body"), QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact))}};
}

// A result that can be imported. Cases that are refused although they carry these rows show that
// the status alone decided.
QJsonObject twoRows()
{
    return foundList(foundRows({"Ann", "Bo"}), QStringLiteral("DI_PRM_CONTACTS"));
}

TEST_P(SearchReplyTest, FirstSearchThenThisReply)
{
    const ReplyCase &c = GetParam();
    SearchPickerViewController *picker = open();
    ASSERT_TRUE(picker);
    search(picker, QStringLiteral("Helga"));
    ASSERT_EQ(picker->resultValues(), QStringList{QStringLiteral("Helga Lindqvist")});
    EXPECT_FALSE(picker->isMessageBarShown()) << "status 1 shows no message";
    // A chosen row makes the difference visible later: a failed search must keep this choice and a
    // new result must drop it.
    picker->didSelectRowAtIndexPath(picker->resultTableView(), {0, 0});
    // An empty rule leaves the publisher to answer by itself, which is the plain success case. The
    // rule is injected after the first search so that the second one meets it.
    if (!c.fault.isEmpty()) {
        ASSERT_TRUE(publisher.injectFault(c.fault));
    }
    search(picker, QStringLiteral("Vogel"));
    if (c.alert.isEmpty()) {
        EXPECT_FALSE(harness.currentAlert()) << harness.alertMessage().toStdString();
    } else {
        ASSERT_TRUE(harness.currentAlert());
        if (c.alert != QLatin1String("*")) {
            EXPECT_EQ(harness.alertMessage(), c.alert);
        } else {
            EXPECT_FALSE(harness.alertMessage().isEmpty());
        }
        EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
        EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("OK")));
        harness.flush();
    }
    if (c.rows < 0) {
        EXPECT_EQ(picker->resultValues(), QStringList{QStringLiteral("Helga Lindqvist")});
        // The field says "Vogel" by now, yet searchString() still names the last search that
        // succeeded. Trying "Vogel" again is therefore not taken for a repeat.
        EXPECT_EQ(picker->searchString(), QStringLiteral("Helga"));
        EXPECT_EQ(picker->selectedIndexes(), QList<qint64>{0}) << "a failure keeps the choice";
    } else {
        EXPECT_EQ(picker->resultValues().size(), c.rows);
        EXPECT_EQ(picker->searchString(), QStringLiteral("Vogel"));
        EXPECT_TRUE(picker->selectedIndexes().isEmpty()) << "a new result starts with no row chosen";
    }
    EXPECT_EQ(picker->dynamicMsg(), c.barMessage);
    EXPECT_EQ(picker->isMessageBarShown(), !c.barMessage.isEmpty());
}

// Serves twice: as the alert for a reply that cannot be used, and as the bar's text when status 2
// comes without a message.
const QString kReceive = QStringLiteral("Error receiving data.");

// Statuses 1, 2 and 51087 let the rows in, but of these just status 2 puts a message on the bar,
// with its markup untouched. Status 51066, a missing or wrongly typed field and a failed transport
// raise an alert and keep the first result. "StatusNotANumber", for example, sends the text "1"
// with two good rows: the alert is kReceive, rows is -1, and "Helga Lindqvist" stays listed and
// chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchReplyTest,
    ::testing::Values(
        ReplyCase{"Status1", {}, "", 1, ""},
        ReplyCase{"Status2WithMsg", answer({{"Status", 2}, {"Msg", "<b>Showing</b> 2 of 9"}, {"Data", twoRows()}}), "", 2,
                  "<b>Showing</b> 2 of 9"},
        ReplyCase{"Status2WithoutMsg", answer({{"Status", 2}, {"Data", twoRows()}}), "", 2, kReceive},
        ReplyCase{"OtherSuccessStatusShowsNoMessage", answer({{"Status", 51087}, {"Msg", "Fine"}, {"Data", twoRows()}}), "", 2, ""},
        ReplyCase{"FailingStatusWithMsg", answer({{"Status", 51066}, {"Msg", "<i>This report is no longer available.</i>"}}),
                  "<i>This report is no longer available.</i>", -1, ""},
        ReplyCase{"NoStatus", answer({{"Data", twoRows()}}), kReceive, -1, ""},
        ReplyCase{"StatusNotANumber", answer({{"Status", "1"}, {"Data", twoRows()}}), kReceive, -1, ""},
        ReplyCase{"NoData", answer({{"Status", 1}}), kReceive, -1, ""},
        ReplyCase{"DataNotAnObject", answer({{"Status", 1}, {"Data", QJsonArray{1, 2}}}), kReceive, -1, ""},
        ReplyCase{"DataItemIDNotText", answer({{"Status", 1}, {"Data", QJsonObject{{"DataItemID", 7}, {"Rows", QJsonArray{}}}}}),
                  kReceive, -1, ""},
        ReplyCase{"TransportError",
                  QJsonObject{{"purpose", 12}, {"fault", "error"}, {"httpStatus", 500}, {"body", "{}"}}, "*", -1, ""},
        ReplyCase{"NotJson", QJsonObject{{"purpose", 12}, {"fault", "malformed"}}, "*", -1, ""}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.name); });

TEST_F(SearchPickerServerTest, TenThousandRows_AllListed)
{
    QJsonArray rows;
    for (int i = 1; i <= 10000; ++i)
        rows.append(QJsonObject{{"ID", i}, {"C1", QStringLiteral("K%1").arg(i)}, {"C2", QStringLiteral("Contact %1").arg(i)}});
    // Injected before the picker opens, since opening sends no search; the first text typed meets
    // the rule.
    ASSERT_TRUE(publisher.injectFault(answer({{"Status", 1}, {"Data", foundList(rows, QStringLiteral("DI_PRM_CONTACTS"))}})));
    SearchPickerViewController *picker = open();
    ASSERT_TRUE(picker);
    search(picker, QStringLiteral("Contact"));
    EXPECT_FALSE(harness.currentAlert());
    ASSERT_EQ(picker->resultValues().size(), 10000);
    // The last name is checked as well as the count, so a list of the right length with the wrong
    // end would fail.
    EXPECT_EQ(picker->resultValues().last(), QStringLiteral("Contact 10000"));
    picker->selectAllAction();
    EXPECT_EQ(picker->selectedIndexes().size(), 10000);
}

TEST_F(SearchPickerServerTest, CancelOnTheWaitScreen_NoAlertPreviousResultKeptAndTheNextSearchGoesOut)
{
    SearchPickerViewController *picker = open();
    ASSERT_TRUE(picker);
    search(picker, QStringLiteral("Helga"));
    ZLActivityIndicatorViewController *wait = picker->indicationViewController();
    ASSERT_TRUE(publisher.injectFault({{"purpose", 12}, {"fault", "hold"}}));
    // The steps of search() are written out because that helper waits for the wait screen to go,
    // which cannot happen while the publisher holds the reply.
    picker->searchBar()->setText(QStringLiteral("an"));
    ASSERT_TRUE(harness.pressReturn(picker->searchBar()->field()));
    harness.flush();
    // Makes sure the request has reached the publisher, so that Cancel stops a search that is
    // really under way.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    ASSERT_TRUE(waitScreenUp(picker));
    EXPECT_EQ(picker->indicationViewController(), wait) << "one wait screen over several searches";
    // The same screen was not cancelable after an earlier import, so each new search has to switch
    // that back on.
    EXPECT_TRUE(wait->isCancelable());
    EXPECT_TRUE(wait->dismissesOnCancel());
    wait->cancelButtonAction();
    harness.flush();
    EXPECT_FALSE(waitScreenUp(picker));
    EXPECT_TRUE(publisher.releaseHeld());
    // The held reply has just been let go. Running the main thread for a while gives a late answer
    // time to do harm before the checks below.
    platform::dispatch::runMainFor(300);
    harness.flush();
    EXPECT_FALSE(harness.currentAlert());
    EXPECT_EQ(picker->resultValues(), QStringList{QStringLiteral("Helga Lindqvist")});
    // Since the cancelled "an" was not taken over, it does not count as a repeat and the next
    // search for it is sent.
    EXPECT_EQ(picker->searchString(), QStringLiteral("Helga"));

    // The cancelled text goes out again, on a fresh session.
    search(picker, QStringLiteral("an"));
    EXPECT_FALSE(harness.currentAlert());
    EXPECT_EQ(picker->resultValues().size(), 20);
    EXPECT_EQ(picker->indicationViewController(), wait);
}

TEST_F(SearchPickerServerTest, ReplyAfterThePickerHasGone_NothingHappens)
{
    SearchPickerViewController *picker = open();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(publisher.injectFault({{"purpose", 12}, {"fault", "hold"}}));
    picker->searchBar()->setText(QStringLiteral("an"));
    ASSERT_TRUE(harness.pressReturn(picker->searchBar()->field()));
    harness.flush();
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    std::weak_ptr<kit::ViewController> weak = navigation->viewControllers().front();
    // Everything above the screen goes, the wait screen with the picker.
    root->dismiss(false);
    harness.flush();
    // navigation is the fixture's own strong reference; until it goes, the picker cannot expire.
    // The raw picker pointer must not be used after this.
    navigation.reset();
    harness.flush();
    EXPECT_TRUE(weak.expired()) << "the running search holds the picker weakly";
    EXPECT_TRUE(publisher.releaseHeld());
    platform::dispatch::runMainFor(500);
    harness.flush();
    EXPECT_FALSE(harness.currentAlert());
    EXPECT_TRUE(receiver.positions.empty());
}

} // namespace
} // namespace pickerstest::searchserver
