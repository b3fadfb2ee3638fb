#include "EndToEndSupport.h"

namespace {

// The server list end to end against two sample publishers: the fixture's organization is the
// built-in entry (the address given at start), samples/publisher-north ("Zenlark North Region")
// runs beside it. A person opens the list from the login screen, adds the north publisher and its
// authentication server, which the list chooses as they come, signs in there and finds the north
// catalogue; at the next start, given the first publisher's address again, the north one stays
// chosen and the next sign-in goes there too.
class EndToEndServerChoice : public EndToEnd
{
protected:
    explicit EndToEndServerChoice(const kit::DeviceProfile &profile = kit::DeviceProfile::tablet()) : EndToEnd(profile) {}

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(north.start(&error)) << error.toStdString();
        EndToEnd::SetUp();
        registerSettingsInterfaceFiles();
        // As a start under scripts/run: the first publisher's address is the built-in entry.
        applyLaunchAddresses(publisherAddress(), publisher.tokenUrl().toString());
    }

    void TearDown() override
    {
        EndToEnd::TearDown();
        // The launch addresses are the process's: the next test starts without them.
        SkinUrls::setLaunchAddresses(QString(), QString());
    }

    template <class Controller>
    Controller *shownInNavigation() const
    {
        for (kit::ViewController *controller : harness.presentedChain())
            if (auto *navigation = dynamic_cast<kit::NavigationController *>(controller))
                if (!navigation->viewControllers().empty())
                    if (auto *found = dynamic_cast<Controller *>(navigation->viewControllers().front().get()))
                        return found;
        return nullptr;
    }

    ServerViewController *serverList() const { return shownInNavigation<ServerViewController>(); }
    ServerEditViewController *serverForm() const { return shownInNavigation<ServerEditViewController>(); }

    void openServerList()
    {
        ASSERT_TRUE(screen->serverButton()->isVisible());
        ASSERT_TRUE(harness.tap(screen->serverButton()));
        harness.flush();
        ASSERT_TRUE(logintest::runUntil([&] { return serverList() != nullptr; }, 20000));
    }

    // Closes the server list with its bar's close item, back to the login screen.
    void closeServerList()
    {
        ServerViewController *list = serverList();
        ASSERT_TRUE(list);
        const kit::Ref<kit::BarButtonItem> close = list->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(close);
        ASSERT_TRUE(harness.tap(*close));
        ASSERT_TRUE(logintest::runUntil([&] { return serverList() == nullptr; }, 20000));
        harness.flush();
    }

    // Taps a section's add row, fills the form as a person would and taps Done; the form has
    // gone once this returns.
    void addServer(int section, const QString &label, const QString &address, bool withClient, const QString &grabName = QString())
    {
        ServerViewController *list = serverList();
        ASSERT_TRUE(list);
        kit::TableView *table = list->urlsTableView();
        ASSERT_TRUE(harness.tap(table->cellForRowAtIndexPath({section, table->numberOfRowsInSection(section) - 1})));
        ASSERT_TRUE(logintest::runUntil([&] { return serverForm() != nullptr; }, 20000));
        harness.flush();
        ServerEditViewController *form = serverForm();
        ASSERT_TRUE(harness.type(form->nameTextField(), label));
        ASSERT_TRUE(harness.type(form->urlTextField(), address));
        if (withClient) {
            // What a person can type into: the fields show on the form, inside its view.
            for (kit::TextField *field : {form->clientIDTextField(), form->clientSecretTextField()}) {
                ASSERT_TRUE(field->isVisible()) << qPrintable(kit::view::accessibilityIdentifier(field));
                ASSERT_FALSE(field->visibleRegion().isEmpty()) << qPrintable(kit::view::accessibilityIdentifier(field));
                EXPECT_GE(field->height(), 30);
            }
            ASSERT_TRUE(harness.type(form->clientIDTextField(), servertest::kClientID));
            ASSERT_TRUE(harness.type(form->clientSecretTextField(), servertest::kClientSecret));
            EXPECT_EQ(form->clientSecretTextField()->echoMode(), QLineEdit::Password) << "the secret is not shown";
            if (!grabName.isEmpty()) {
                EXPECT_TRUE(tests::saveGrab(harness.grab(), grabName));
            }
        }
        const kit::Ref<kit::BarButtonItem> done = form->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(done);
        ASSERT_TRUE(harness.tap(*done));
        ASSERT_TRUE(logintest::runUntil([&] { return serverForm() == nullptr; }, 20000)) << qPrintable(harness.alertMessage());
        harness.flush();
    }

    // The app's next start: a new delegate launches over the same store, given the first
    // publisher's address as scripts/run gives it.
    void restart()
    {
        screen.reset();
        harness.setRootViewController(std::make_shared<kit::ViewController>());
        harness.flush();
        endApp();
        registerReportOpening();
        ASSERT_NO_FATAL_FAILURE(launchApp());
        registerLoginScreens();
        registerSettingsInterfaceFiles();
        applyLaunchAddresses(publisherAddress(), publisher.tokenUrl().toString());
        harness.flush();
    }

    int tokenRequests(tests::PublisherProcess &server)
    {
        int count = 0;
        for (const QJsonValue &request : server.recordedRequests())
            count += request.toObject().value(QLatin1String("path")).toString().startsWith(QLatin1String("/token"));
        return count;
    }

    QString northAddress() const { return north.baseUrl().toString().chopped(1); }

    tests::PublisherProcess north{tests::sourcePath(QStringLiteral("samples/publisher-north"))};
};

struct ServerListProfile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const ServerListProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

const auto kServerListProfiles = ::testing::Values(ServerListProfile{"tablet", kit::DeviceProfile::tablet()},
                                                   ServerListProfile{"phone", kit::DeviceProfile::phone()});

std::string serverListProfileName(const ::testing::TestParamInfo<ServerListProfile> &info)
{
    return std::string(info.param.name);
}

class EndToEndNorthSignIn : public EndToEndServerChoice, public ::testing::WithParamInterface<ServerListProfile>
{
protected:
    EndToEndNorthSignIn() : EndToEndServerChoice(GetParam().device) {}
};

// The road README gives: the north publisher added, its authentication server added with the
// sample client typed on the server form, and the next sign-in goes there; the client's secret
// is kept in the secure store, never in the user defaults or the log.
TEST_P(EndToEndNorthSignIn, AddTheNorthPublisher_ChooseIt_SignIn_Restart_StillChosen)
{
    const QString size = QLatin1String(GetParam().name);
    showLogin();
    openServerList();
    ServerViewController *list = serverList();
    ASSERT_TRUE(list);
    // The built-in publisher and authentication server, each with its add row.
    EXPECT_EQ(list->urlsTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->selectedUrl(), publisherAddress());

    // (Labels of their own: the list keeps its labels in the secure store, which outlives a test.)
    const QString label = QStringLiteral("North on the ") + size;
    addServer(0, label, northAddress(), false);
    addServer(1, label + QStringLiteral(" sign-in"), north.tokenUrl().toString(), true, QStringLiteral("e2e-server-form-north-client-") + size);
    EXPECT_EQ(ZLCredentialHelper::tagCIDValueForUrl(north.tokenUrl().toString()), servertest::kClientID);
    EXPECT_EQ(ZLCredentialHelper::tagCSValueForUrl(north.tokenUrl().toString()), servertest::kClientSecret);
    list = serverList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->allUrls(), (QStringList{publisherAddress(), northAddress()}));
    EXPECT_EQ(list->selectedUrl(), northAddress()) << "a new entry is chosen as it comes";
    EXPECT_EQ(list->gatewaySelectedUrl(), north.tokenUrl().toString());
    EXPECT_EQ(ZLCoreData::organizationUrl(), northAddress() + QLatin1Char('/'));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-server-list-north-chosen-") + size));

    // A tap on the built-in row and back on the north one: the tap writes the choice.
    ASSERT_TRUE(harness.tap(list->urlsTableView()->cellForRowAtIndexPath({0, 0})));
    harness.flush();
    EXPECT_EQ(ZLCoreData::organizationUrl(), publisherAddress() + QLatin1Char('/'));
    ASSERT_TRUE(harness.tap(list->urlsTableView()->cellForRowAtIndexPath({0, 1})));
    harness.flush();
    EXPECT_EQ(ZLCoreData::organizationUrl(), northAddress() + QLatin1Char('/'));

    ASSERT_NO_FATAL_FAILURE(closeServerList());

    const int firstPublisherTokens = tokenRequests(publisher);
    ASSERT_NO_FATAL_FAILURE(signInToMainScreen());
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("NORTH_CUSTOMERS"))) << "the north catalogue";
    EXPECT_FALSE(ZLCoreData::reportWithID(kCustomersReport)) << "not the first publisher's";
    EXPECT_GE(tokenRequests(north), 1);
    EXPECT_EQ(tokenRequests(publisher), firstPublisherTokens) << "the first publisher's authentication server is not asked";

    restart();
    EXPECT_EQ(ZLCoreData::organizationUrl(), northAddress() + QLatin1Char('/')) << "the address given at start does not override the choice";
    EXPECT_EQ(SkinManager::defaultManager().urls().gatewaySelectedUrl(), north.tokenUrl().toString());
    showLogin();
    openServerList();
    list = serverList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selectedUrl(), northAddress());
    EXPECT_EQ(list->allUrls(), (QStringList{publisherAddress(), northAddress()}));
    EXPECT_EQ(list->allNamesDict().value(northAddress()), label);
    ASSERT_NO_FATAL_FAILURE(closeServerList());

    const int northTokens = tokenRequests(north);
    ASSERT_NO_FATAL_FAILURE(signInToMainScreen());
    EXPECT_GT(tokenRequests(north), northTokens) << "the sign-in after the start goes to the north one";
    EXPECT_TRUE(ZLCoreData::reportWithID(QStringLiteral("NORTH_CUSTOMERS")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-north-signed-in-") + size));
    EXPECT_FALSE(harness.log().contains(servertest::kClientSecret)) << "the secret is never logged";
}

INSTANTIATE_TEST_SUITE_P(Profiles, EndToEndNorthSignIn, kServerListProfiles, serverListProfileName);

// The north publisher chosen with the first organization's authentication server: the token
// that server issues means nothing to the north publisher. The sign-in ends on a message that
// names the publisher that refused and says what to check, not on a bare "Unauthorized".
TEST_F(EndToEndServerChoice, APublisherAndAnAuthenticationServerThatDoNotBelongTogether_TheMessageNamesTheRefusingServer)
{
    showLogin();
    openServerList();
    // (A label of its own: the list keeps its labels in the secure store, which outlives a test.)
    addServer(0, QStringLiteral("North publisher"), northAddress(), false);
    ServerViewController *list = serverList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->selectedUrl(), northAddress());
    ASSERT_EQ(list->gatewaySelectedUrl(), publisher.tokenUrl().toString()) << "the first organization's sign-in stays chosen";
    ASSERT_NO_FATAL_FAILURE(closeServerList());

    signIn(logintest::kDemoUser, logintest::kDemoPassword);
    ASSERT_TRUE(logintest::runUntil([&] { return harness.currentAlert() != nullptr || onMainScreen(); }, 20000));
    harness.flush();
    ASSERT_FALSE(onMainScreen());
    const QString message = harness.alertMessage();
    EXPECT_TRUE(message.contains(northAddress())) << qPrintable(message);
    EXPECT_TRUE(message.contains(QStringLiteral("authentication server"), Qt::CaseInsensitive)) << qPrintable(message);
    EXPECT_NE(message.trimmed(), QStringLiteral("Unauthorized"));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-server-mismatch-message")));
}

class EndToEndServerRowActions : public EndToEndServerChoice, public ::testing::WithParamInterface<ServerListProfile>
{
protected:
    EndToEndServerRowActions() : EndToEndServerChoice(GetParam().device) {}
};

// A saved server's Edit and Delete as a person at a desktop finds them, on the list as the login
// screen opens it: a row dragged with the mouse at a person's pace (no flick), and a right-click
// with its button's press and release around the context menu.
TEST_P(EndToEndServerRowActions, ASavedServer_DraggedSlowlyOrRightClicked_OffersEditAndDelete)
{
    showLogin();
    openServerList();
    addServer(0, QStringLiteral("North row actions on the %1").arg(QLatin1String(GetParam().name)), northAddress(), false);
    ServerViewController *list = serverList();
    ASSERT_TRUE(list);
    kit::TableView *table = list->urlsTableView();
    ASSERT_EQ(list->allUrls(), (QStringList{publisherAddress(), northAddress()}));
    const kit::IndexPath north{0, 1};
    QWidget *screenWidget = kit::Screen::main().widget();
    // Points across the row, where it stands before it moves aside for its actions.
    kit::TableViewCell *row = table->cellForRowAtIndexPath(north);
    ASSERT_TRUE(row);
    const int width = row->width();
    const QPoint rowLeft = row->mapTo(screenWidget, QPoint(0, row->height() / 2));
    auto rowPoint = [&](int x) { return rowLeft + QPoint(x, 0); };

    // Two seconds for 200 points, in 40 moves.
    const QPoint start = rowPoint(width - 20);
    ASSERT_TRUE(harness.pan(start, start - QPoint(200, 0), 2.0, 40));
    harness.flush();
    EXPECT_EQ(table->swipedRow(), std::optional<kit::IndexPath>(north)) << "a slow drag opens the row's actions";
    EXPECT_TRUE(harness.find(QStringLiteral("kit.table.action.Edit")));
    EXPECT_TRUE(harness.find(QStringLiteral("kit.table.action.Delete")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-server-row-dragged-%1").arg(QLatin1String(GetParam().name))));
    // A tap beside the actions closes them.
    ASSERT_TRUE(harness.tapAt(rowPoint(10)));
    ASSERT_FALSE(table->swipedRow().has_value());

    ASSERT_TRUE(harness.rightClickAt(rowPoint(width / 2)));
    EXPECT_EQ(table->swipedRow(), std::optional<kit::IndexPath>(north)) << "a right-click opens them and its release keeps them";
    QWidget *edit = harness.find(QStringLiteral("kit.table.action.Edit"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-server-row-right-click-%1").arg(QLatin1String(GetParam().name))));
    ASSERT_TRUE(harness.tap(edit));
    ASSERT_TRUE(logintest::runUntil([&] { return serverForm() != nullptr; }, 20000));
    harness.flush();
    EXPECT_EQ(serverForm()->urlTextField()->text(), northAddress()) << "the form edits the north entry";
}

INSTANTIATE_TEST_SUITE_P(Profiles, EndToEndServerRowActions, kServerListProfiles, serverListProfileName);

} // namespace
