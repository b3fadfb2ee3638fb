// A person's card end to end: its menu offers the team directory's out-grid action for the
// person, and the action chosen there reaches the publisher as one write-back for that row.
#include "EndToEndSupport.h"

namespace {

// Runs one sign-in, one tap on a person's row and one menu action against a live publisher
// process. prepareData() plants the action in the publisher's report before the app reads it, the
// test drives the screens through the harness, and recordedWriteBacks() reads back what the
// publisher received. The recorded requests are cleared just before the action is tapped, so the
// final count covers that tap alone.
class EndToEndPersonCard : public EndToEnd
{
protected:
    void prepareData() override
    {
        EndToEnd::prepareData();
        // The team's first template gets a check-in with the person, which writes back at once.
        ASSERT_TRUE(publisher.editJson(QStringLiteral("reports/FO_TEAM.json"), [](QJsonObject &report) {
            // QJson getters return copies, so each changed level has to be put back into its
            // parent, innermost first: template into tab, tab into tabs, tabs into report. Leaving
            // out one insert would drop the action without an error.
            QJsonArray tabs = report.value(QLatin1String("Tabs")).toArray();
            QJsonObject tab = tabs.at(0).toObject();
            QJsonObject templ = tab.value(QLatin1String("Template")).toObject();
            templ.insert(QStringLiteral("Actions"), QJsonArray{QJsonObject{{"ID", "A_TEAM_CHECK_IN"},
                                                                           {"ActionName", "Check in with [C1]"},
                                                                           {"ActionLocation", "OutGrid"},
                                                                           {"ButtonText", "Check in"},
                                                                           {"WaitMode", "Background"},
                                                                           {"Ordinal", 1},
                                                                           {"ActionParameters", QJsonArray{}}}});
            tab.insert(QStringLiteral("Template"), templ);
            tabs.replace(0, tab);
            report.insert(QStringLiteral("Tabs"), tabs);
        }));
    }

    // The write-backs the publisher has recorded, in their order.
    QList<QJsonObject> recordedWriteBacks()
    {
        QList<QJsonObject> bodies;
        for (const QJsonValue &entry : publisher.recordedRequests()) {
            const QJsonObject request = entry.toObject();
            // The path is matched by its ending, so whatever precedes it does not matter. A
            // matching request without a JSON body still adds an empty object and so still counts
            // as a write-back.
            if (request.value(QLatin1String("path")).toString().endsWith(QLatin1String("Action/ExecuteAction")))
                bodies.append(request.value(QLatin1String("json")).toObject().value(QLatin1String("WB_Data")).toObject());
        }
        return bodies;
    }
};

TEST_F(EndToEndPersonCard, FieldTeam_ThePersonsCardMenuChecksInWithThePerson_AndThePublisherRecordsIt)
{
    ASSERT_NO_FATAL_FAILURE(signInPastTheDefaultReport());
    TemplatesViewController *report = openFromMenu(kTeamReport);
    ASSERT_TRUE(report);
    auto *directory = dynamic_cast<ZLPersonViewController *>(report->templatesControllersArray().front().get());
    ASSERT_TRUE(directory);
    // The directory's rows may arrive after its screen opens, and row {0, 0} can be read only once
    // they have.
    ASSERT_TRUE(logintest::runUntil([&] { return !directory->rowsArray().isEmpty(); }, 5000));
    const Ref<ZLDIRow> tapped = directory->rowAtIndexPath({0, 0});
    ASSERT_TRUE(tapped);
    const Ref<ZLDICell> firstName = tapped->DIcellForDIcolumnID(QStringLiteral("C1"));
    // An empty name would make the later search of the written rows pass for any content.
    ASSERT_TRUE(firstName && !firstName->value().isEmpty());
    ASSERT_TRUE(harness.tap(directory->personsTableView()->cellForRowAtIndexPath({0, 0})));
    ZLPersonDetailedViewController *card = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            kit::NavigationController *navigation = mainNavigation();
            card = navigation ? dynamic_cast<ZLPersonDetailedViewController *>(navigation->topViewController()) : nullptr;
            return card != nullptr;
        },
        5000));
    harness.flush();

    ASSERT_TRUE(harness.tap(*card->menuButton()));
    harness.flush();
    // The [C1] placeholder takes the tapped row's value: for a C1 of "Ann" the menu item is found
    // as "action-Check in with Ann".
    const QString title = QStringLiteral("Check in with ") + firstName->value();
    ASSERT_TRUE(harness.find(QStringLiteral("action-") + title)) << "the action, named for the person";
    ASSERT_TRUE(harness.find(QStringLiteral("menu-Export")));
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("e2e-person-card-menu-tablet")));
    publisher.clearRecordedRequests();
    ASSERT_TRUE(harness.tap(QStringLiteral("action-") + title));
    // Written back at once, without a form; the wait screen goes once the publisher accepted it.
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush();
            return (!recordedWriteBacks().isEmpty() && !report->indicationViewController()->presentingViewController())
                   || harness.currentAlert();
        },
        20000));
    // Leaves time for a late alert or a second write-back to show before the alert check and the
    // exact count below.
    dispatch::runMainFor(200);
    harness.flush();
    EXPECT_FALSE(harness.currentAlert()) << qPrintable(harness.alertMessage());
    const QList<QJsonObject> writeBacks = recordedWriteBacks();
    ASSERT_EQ(writeBacks.size(), 1);
    EXPECT_EQ(writeBacks[0].value(QLatin1String("Action")).toObject().value(QLatin1String("ActionID")).toString(),
              QStringLiteral("A_TEAM_CHECK_IN"));
    // The name is sought in the raw JSON text, which ties the write-back to the tapped row without
    // depending on how the row is laid out.
    const QByteArray rows = QJsonDocument(writeBacks[0].value(QLatin1String("Rows")).toArray()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(rows.contains(firstName->value().toUtf8())) << rows.constData();
    EXPECT_EQ(mainNavigation()->topViewController(), card) << "the card stays";
}

} // namespace
