// Sending kept actions again against the sample publisher: the body goes unchanged, the record
// follows the reply and the polling to its end, and a record is never left in progress or sent a
// second time by itself.

#include "ActivityLogTestSupport.h"

#include "platform/kit/AlertController.h"

#include <QCoreApplication>

namespace activitylogtest {
namespace {

// Hands kept records to the center's resend calls and checks the result from three sides: the
// record in the store, the requests the publisher received, and the update notices. A resend puts
// the record in progress and sends its stored body; an accepted reply adds the publisher's
// identifier behind the placeholder, and polling under that identifier ends in deletion or in
// `failed`. When nothing could be sent, the record goes back to `waiting`. Replies arrive on the
// main queue, so a test has to run that queue, through settled() or runMainUntil, before it looks
// at the outcome.
class DispatchResend : public ActivityLogTest
{
};

// How one resend of a waiting record ends, by the tracker's outcome for its action.
struct OutcomeCase
{
    // Also selects the outcome: the tracker decides by the action identifier in the body.
    const char *actionID;
    bool deleted;         // completed and gone
    bool pollsFromReply;  // the reply's identifier joins the record
};

TEST_F(DispatchResend, WaitingRecord_SentOnceAsStored_EndsAsThePublisherSays)
{
    // `failed` is reached in two ways: A_REFUSED fails on the reply itself, while A_ESCALATE and
    // A_STUCK are accepted first and fail through polling.
    const OutcomeCase cases[] = {
        {"A_COMPLETE", true, true},
        {"A_ESCALATE", false, true},
        {"A_REFUSED", false, false},
        {"A_STUCK", false, true},
    };
    int n = 0;
    for (const OutcomeCase &c : cases) {
        SCOPED_TRACE(c.actionID);
        // Requests of the previous case would otherwise be counted in this one.
        publisher.clearRecordedRequests();
        // Counts down from -1000, so the four cases use -1000 to -1003. They have to differ
        // because records that end as failed stay in the store while the next case runs.
        const QString placeholder = QString::number(-1000 - n++);
        const Ref<ZLActionDispatch> record = keep(QLatin1String(c.actionID), QStringLiteral("Task action"), placeholder,
                                                  DispatchStatus::waiting);
        ASSERT_TRUE(record);
        // Copied now, because the record may be deleted by the time it is compared.
        const QString dispatchID = record->dispatchID();
        center().resubmitWriteBackID(placeholder);
        // The main queue has not been run since the call, so the status was set within the call
        // itself.
        EXPECT_EQ(record->status(), int(DispatchStatus::inProgress)) << "in progress before the reply";
        ASSERT_TRUE(settled());

        const QList<QJsonObject> sent = sentWriteBacks();
        ASSERT_EQ(sent.size(), 1);
        QJsonObject expected = QJsonObject::fromVariantMap(taskBody(QLatin1String(c.actionID), QStringLiteral("Task action")));
        // The client adds OS and Device to the stored body. OS is a fixed value and is compared;
        // Device is taken out below and not compared.
        expected.insert(QStringLiteral("OS"), QStringLiteral("IOS"));
        QJsonObject received = sent.front();
        received.remove(QStringLiteral("Device"));
        EXPECT_EQ(received, expected) << "the stored body, with the client's envelope only";

        // The placeholder stays in the record's list after the publisher's identifier has joined
        // it, so it still finds the record.
        const Ref<ZLActionDispatch> after = ZLCoreData::actionDispatchWithID(placeholder);
        if (c.deleted) {
            EXPECT_FALSE(after);
            continue;
        }
        ASSERT_TRUE(after);
        EXPECT_EQ(after->dispatchID(), dispatchID);
        EXPECT_EQ(after->status(), int(DispatchStatus::failed));
        const QStringList ids = after->writeBackIDs();
        if (c.pollsFromReply) {
            // The order matters: the placeholder stays in front and the publisher's identifier is
            // appended, which is why the last entry is the one tested for being the publisher's.
            ASSERT_EQ(ids.size(), 2);
            EXPECT_EQ(ids.front(), placeholder);
            EXPECT_NE(ids.last(), placeholder);
            EXPECT_TRUE(ZLActionsDispatchCenter::lastWriteBackIDIsPublishers(*after));
            EXPECT_GT(statusRequests(), 0);
        } else {
            EXPECT_EQ(ids, QStringList{placeholder}) << "refused: nothing to poll";
            // With the placeholder alone, the last identifier is not the publisher's, so there is
            // nothing a status question could name.
            EXPECT_FALSE(ZLActionsDispatchCenter::lastWriteBackIDIsPublishers(*after));
            EXPECT_EQ(statusRequests(), 0);
        }
    }
}

TEST_F(DispatchResend, StatusChanges_AreEachAnnounced)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-7"), DispatchStatus::waiting);
    // Taken after keep(), which posts a notice of its own for the new record.
    const int before = int(harness.notifications(center().kDispatchUpdate).size());
    center().resubmitWriteBackID(QStringLiteral("-7"));
    EXPECT_EQ(int(harness.notifications(center().kDispatchUpdate).size()), before + 1) << "in progress, told at once";
    ASSERT_TRUE(settled());
    // settled() is satisfied once no record is in progress, which a completed record already meets
    // before it is deleted. Its removal is awaited separately.
    ASSERT_TRUE(dispatch::runMainUntil([] { return allRecords().isEmpty(); }, 20000));
    // A lower bound: the hand-over gives one notice and the ending at least one more; the deletion
    // itself posts none.
    EXPECT_GE(int(harness.notifications(center().kDispatchUpdate).size()), before + 2);
}

TEST_F(DispatchResend, ManyHandedOverTogether_AllInProgressAtOnce_EachSentOnce_OneDeletedMeanwhileNotSent)
{
    // More records than go out in one turn: the last ones leave on later turns.
    constexpr int kCount = 120;
    QStringList ids;
    for (int i = 0; i < kCount; ++i) {
        const QString id = QString::number(-1 - i);
        // Even numbers start as waiting and odd ones as failed, so the hand-over covers both. The
        // task T-0 to T-119 makes each body recognisable at the publisher, whatever identifier it
        // gets there.
        ASSERT_FALSE(center().createDispatchAction(QStringLiteral("A_COMPLETE"),
                                                   taskBody(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"),
                                                            QStringLiteral("T-%1").arg(i)),
                                                   displayInfo(), id, i % 2 ? DispatchStatus::failed : DispatchStatus::waiting));
        ids << id;
    }
    // The journal keeps only the latest requests; the publisher's list of accepted write-backs
    // keeps them all.
    const qsizetype acceptedBefore = publisher.acceptedWriteBacks().size();
    const int before = int(harness.notifications(center().kDispatchUpdate).size());
    // That is 121 names for 120 records.
    center().resubmitWriteBackIDs(ids + QStringList{ids.front()}); // one named twice goes once
    // In progress at once, in the main context; their save and its announcement follow in the
    // next turn of the main queue, before any request leaves.
    EXPECT_EQ(center().dispatchActionsWithStatuses({DispatchStatus::inProgress}).size(), kCount) << "all in progress at the hand-over";
    center().resubmitWriteBackID(ids.at(1)); // handed over again before the save: not sent twice
    // Turn by turn of the main queue (posted work only, each call the work posted before it), so
    // that nothing a later turn brings, a reply on a fast machine, is counted with the hand-over.
    // The save is main-queue work alone, so turns need no waiting between them.
    for (int turn = 0; turn < 100 && int(harness.notifications(center().kDispatchUpdate).size()) <= before; ++turn)
        QCoreApplication::sendPostedEvents();
    // The loop above stops at the first new notice or after 100 turns, so a save that never comes
    // shows up here as a failure and not as a hang.
    EXPECT_EQ(int(harness.notifications(center().kDispatchUpdate).size()), before + 1) << "one announcement for the hand-over";
    EXPECT_EQ(center().dispatchActionsWithStatuses({DispatchStatus::inProgress}).size(), kCount) << "all in progress before any reply";
    // Deleted before its turn came: it is not sent.
    const Ref<ZLActionDispatch> last = ZLCoreData::actionDispatchWithID(ids.last());
    // This is record -120 with task T-119, the last in the list, which leaves on a later turn and
    // so can still be withdrawn.
    ASSERT_TRUE(last);
    ASSERT_FALSE(center().deleteActionDispatch(last->dispatchID()));

    // Completed records are deleted, so an empty store means that the whole batch has run its
    // course.
    ASSERT_TRUE(dispatch::runMainUntil([] { return allRecords().isEmpty(); }, 30000));
    ASSERT_TRUE(harness.flush());
    const QJsonArray accepted = publisher.acceptedWriteBacks();
    QStringList sentTasks;
    // Starts behind the entries that were there before the hand-over, then digs out the task value
    // from the place where taskBody put it: first row, first data entry.
    for (qsizetype i = acceptedBefore; i < accepted.size(); ++i)
        sentTasks << accepted.at(i).toObject().value(QLatin1String("Body")).toObject().value(QLatin1String("WB_Data")).toObject()
                         .value(QLatin1String("Rows")).toArray().at(0).toObject()
                         .value(QLatin1String("Data")).toArray().at(0).toObject().value(QLatin1String("Value")).toString();
    QStringList expected;
    // Stops at T-118; T-119 belongs to the record deleted above.
    for (int i = 0; i < kCount - 1; ++i)
        expected << QStringLiteral("T-%1").arg(i);
    // The order of arrival is not part of the check. Both lists are sorted as text, so T-10 stands
    // before T-2 in each, and a body sent twice would still show as an extra entry.
    sentTasks.sort();
    expected.sort();
    EXPECT_EQ(sentTasks, expected);
    // The endings were saved, not only made in memory.
    main()->reset();
    EXPECT_TRUE(allRecords().isEmpty());
}

TEST_F(DispatchResend, RepliesOfAHandOver_EndSavedInTheStore_AndAnnounced)
{
    constexpr int kCount = 6;
    QStringList ids;
    for (int i = 0; i < kCount; ++i) {
        ids << QString::number(-200 - i);
        keep(QStringLiteral("A_REFUSED"), QStringLiteral("Close site"), ids.last(), DispatchStatus::waiting);
    }
    // The six creations have posted their notices already and are left out of the count.
    const int before = int(harness.notifications(center().kDispatchUpdate).size());
    center().resubmitWriteBackIDs(ids);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(harness.flush());
    const int told = int(harness.notifications(center().kDispatchUpdate).size()) - before;
    // Replies that arrive close together may share one save and one notice. With six records the
    // total lies between 2, when the replies share one, and 7, when each has its own.
    EXPECT_GE(told, 2) << "the hand-over, then the replies";
    EXPECT_LE(told, 1 + kCount);
    // Without the reset the statuses would be read from memory, and an ending that was not saved
    // would pass.
    main()->reset();
    const QList<Ref<ZLActionDispatch>> stored = allRecords();
    ASSERT_EQ(stored.size(), kCount);
    for (const Ref<ZLActionDispatch> &record : stored)
        EXPECT_EQ(record->status(), int(DispatchStatus::failed)) << "refused, and kept so in the store";
}

TEST_F(DispatchResend, PublisherUnreachable_RecordWaitsAgain_WithTheOfflineAlert)
{
    // Gives the offline alert a controller to be presented on.
    harness.setRootViewController(std::make_shared<kit::ViewController>());
    harness.flush();
    // Starts as failed, so that `waiting` at the end can only come from the resend.
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-8"), DispatchStatus::failed);
    publisher.stop();
    center().resubmitWriteBackID(QStringLiteral("-8"));
    ASSERT_TRUE(settled());
    const Ref<ZLActionDispatch> record = ZLCoreData::actionDispatchWithID(QStringLiteral("-8"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status(), int(DispatchStatus::waiting)) << "nothing reached the publisher: not stuck in progress";
    // No reply came, so no publisher's identifier was added.
    EXPECT_EQ(record->writeBackIDs(), QStringList{QStringLiteral("-8")});
    // Lets the presentation of the alert finish before its title is read.
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("The Internet connection appears to be offline."));
    EXPECT_EQ(harness.alertActionTitles(), QStringList{QStringLiteral("OK")});
}

TEST_F(DispatchResend, AcceptedWithoutResult_EndsCompleted_NoPollUnderThePlaceholder)
{
    // Replaces the publisher's answer with a successful reply that has no Result, and so no
    // identifier to poll under.
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "error"}, {"httpStatus", 200},
                                       {"body", QStringLiteral("{\"Status\": 51018, \"Msg\": \"\"}")}}));
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-12345"), DispatchStatus::waiting);
    center().resubmitWriteBackID(QStringLiteral("-12345"));
    ASSERT_TRUE(settled());
    // An accepted reply without an identifier counts as the end: the record is treated as
    // completed and deleted, since waiting for a status would never finish.
    EXPECT_TRUE(allRecords().isEmpty());
    EXPECT_EQ(statusRequests(), 0) << "no number is made up from the placeholder";
}

TEST_F(DispatchResend, FailedRecordOfThePublisher_AskedOnceBeforeItIsSentAgain)
{
    // Identifiers the tracker knows, in the states the question finds them in.
    auto startWriteBack = [this](const QString &actionID) {
        // Empty means that no reply has come yet; -1 means that one came without a usable number.
        // The callback writes to this local, so the function has to wait for it before returning.
        std::optional<qint64> id;
        ServerManager::defaultManager().requestForPurpose(
            ServerPurpose::WriteBack, QJsonObject::fromVariantMap(taskBody(actionID, QStringLiteral("Task action"))),
            [&id](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &, const platform::Error &) {
                id = reply ? reply->value(QLatin1String("Result")).toInteger(-1) : -1;
            });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return id.has_value(); }, 20000));
        return id.value_or(-1);
    };
    // Asks by hand, outside any record, to bring a write-back at the tracker to a chosen state.
    auto askStatus = [](qint64 id) {
        bool done = false;
        ServerManager::defaultManager().requestForPurpose(
            ServerPurpose::WriteBackStatus, QJsonObject{{QStringLiteral("WB_ID"), id}},
            [&done](const std::optional<QJsonObject> &, const std::optional<platform::net::Response> &, const platform::Error &) {
                done = true;
            });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return done; }, 20000));
    };
    // The tracker moves on with each question: the first answer is "in progress", the second
    // "completed". After two questions the resend below finds the write-back finished at its first
    // one.
    const qint64 completed = startWriteBack(QStringLiteral("A_COMPLETE"));
    askStatus(completed); // in progress
    askStatus(completed); // completed
    // Not asked about here, so it is still pending when the record's resend asks.
    const qint64 pending = startWriteBack(QStringLiteral("A_ESCALATE"));
    // Rules out the -1 that startWriteBack answers when there was no identifier.
    ASSERT_GT(completed, 0);
    ASSERT_GT(pending, 0);

    struct Case
    {
        const char *name;
        qint64 id;
        int sent;     // write-backs the resend sends
        bool deleted; // the record is gone at the end
    };
    // A finished write-back deletes the record with nothing sent. A pending one is polled to its
    // end, which for A_ESCALATE is failed, again with nothing sent. Only an identifier unknown to
    // the publisher leads to the body being sent, once.
    for (const Case &c : {Case{"ran already", completed, 0, true}, Case{"still pending", pending, 0, false},
                          Case{"unknown to the publisher", 987654, 1, false}}) {
        SCOPED_TRACE(c.name);
        publisher.clearRecordedRequests();
        const QString id = QString::number(c.id);
        keep(QStringLiteral("A_ESCALATE"), QStringLiteral("Escalate"), id, DispatchStatus::failed);
        center().resubmitWriteBackID(id);
        ASSERT_TRUE(settled());
        EXPECT_EQ(sentWriteBacks().size(), c.sent);
        EXPECT_GE(statusRequests(), 1) << "the publisher is asked first";
        const Ref<ZLActionDispatch> record = ZLCoreData::actionDispatchWithID(id);
        EXPECT_EQ(!record, c.deleted);
        if (record) {
            EXPECT_EQ(record->status(), int(DispatchStatus::failed));
        }
        // allRecords() returns its own list, so deleting while walking it is fine. The next case
        // then starts from an empty store.
        for (const Ref<ZLActionDispatch> &left : allRecords())
            ASSERT_FALSE(center().deleteActionDispatch(left->dispatchID()));
    }
}

TEST_F(DispatchResend, WaitingPlaceholder_IsNeverAskedAbout)
{
    // The counterpart of the failed records above: a positive number alone does not make an
    // identifier the publisher's. The record is still waiting, so the number is taken as a
    // placeholder and the body is sent straight away.
    keep(QStringLiteral("A_REFUSED"), QStringLiteral("Close site"), QStringLiteral("5001"), DispatchStatus::waiting);
    center().resubmitWriteBackID(QStringLiteral("5001"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(sentWriteBacks().size(), 1);
    EXPECT_EQ(statusRequests(), 0) << "a placeholder that looks like a number names no write-back of the publisher";
}

TEST_F(DispatchResend, NothingToSend_ChangesNothing)
{
    // No record, a record without a body, and one whose resend runs already.
    ASSERT_FALSE(center().createDispatchAction(QStringLiteral("A_COMPLETE"), {}, {}, QStringLiteral("-1"), DispatchStatus::waiting));
    // A record in progress counts as having a resend under way, and a second one is not started.
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-2"), DispatchStatus::inProgress);
    const int before = int(harness.notifications(center().kDispatchUpdate).size());
    for (const char *id : {"-404", "-1", "-2"})
        center().resubmitWriteBackID(QLatin1String(id));
    // When nothing should happen there is no event to wait for, so the queue runs for a fixed time
    // in which a wrong request would show.
    dispatch::runMainFor(100);
    EXPECT_TRUE(sentWriteBacks().isEmpty());
    EXPECT_EQ(int(harness.notifications(center().kDispatchUpdate).size()), before);
    // A record without a body is turned away before its status is touched, so it is not left in
    // progress with no reply to end it.
    EXPECT_EQ(ZLCoreData::actionDispatchWithID(QStringLiteral("-1"))->status(), int(DispatchStatus::waiting));
}

TEST_F(DispatchResend, SalesforceCredentials_TakeTheStoredToken_OrWait)
{
    QVariantMap body = taskBody(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"));
    // The credential is stored without a token; the resend has to supply it from the Coffer.
    body.insert(QStringLiteral("ExternalCredentials"),
                QVariantList{QVariantMap{{QStringLiteral("InstanceURL"), QStringLiteral("https://sf.invalid")},
                                         {QStringLiteral("CredentialType"), QStringLiteral("SalesForce")},
                                         {QStringLiteral("CredentialID"), QStringLiteral("SF1")}}});
    // Created as failed, so that the `waiting` found below shows that the resend put it back.
    ASSERT_FALSE(center().createDispatchAction(QStringLiteral("A_COMPLETE"), body, displayInfo(), QStringLiteral("-3"),
                                               DispatchStatus::failed));
    (void)Coffer::removeValueForKey(ZLCredentialHelper::kSFTokenKey);
    center().resubmitWriteBackID(QStringLiteral("-3"));
    dispatch::runMainFor(100);
    EXPECT_TRUE(sentWriteBacks().isEmpty()) << "no token: not sent";
    EXPECT_EQ(ZLCoreData::actionDispatchWithID(QStringLiteral("-3"))->status(), int(DispatchStatus::waiting));

    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-access"), ZLCredentialHelper::kSFTokenKey));
    // The same record goes out now that a token exists: returning it to `waiting` has kept it
    // ready for another try.
    center().resubmitWriteBackID(QStringLiteral("-3"));
    ASSERT_TRUE(settled());
    const QList<QJsonObject> sent = sentWriteBacks();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject credential = sent.front().value(QLatin1String("ExternalCredentials")).toArray().at(0).toObject();
    EXPECT_TRUE(credential.contains(QLatin1String("Token"))) << "the token went (the journal masks it)";
    EXPECT_EQ(credential.value(QLatin1String("CredentialID")).toString(), QStringLiteral("SF1"));
    (void)Coffer::removeValueForKey(ZLCredentialHelper::kSFTokenKey);
}

TEST_F(DispatchResend, StoredBodies_KeepNoSalesforceToken)
{
    // The body has no token when it is stored, so one could get into the record only through the
    // resend.
    QVariantMap body = taskBody(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"));
    body.insert(QStringLiteral("ExternalCredentials"),
                QVariantList{QVariantMap{{QStringLiteral("CredentialType"), QStringLiteral("SalesForce")},
                                         {QStringLiteral("CredentialID"), QStringLiteral("SF1")}}});
    ASSERT_FALSE(center().createDispatchAction(QStringLiteral("A_COMPLETE"), body, {}, QStringLiteral("-4"), DispatchStatus::failed));
    ASSERT_TRUE(Coffer::setString(QStringLiteral("sf-access"), ZLCredentialHelper::kSFTokenKey));
    center().resubmitWriteBackID(QStringLiteral("-4"));
    ASSERT_TRUE(settled());
    if (const Ref<ZLActionDispatch> record = ZLCoreData::actionDispatchWithID(QStringLiteral("-4"))) {
        EXPECT_FALSE(record->actionDodyDict().value(QStringLiteral("ExternalCredentials")).toList().at(0).toMap().contains(
            QStringLiteral("Token")));
    }
    (void)Coffer::removeValueForKey(ZLCredentialHelper::kSFTokenKey);
}

TEST_F(DispatchResend, InterruptedResends_AcceptedOnesPolled_OthersFailed_NothingSent)
{
    // One the publisher had accepted (its identifier joined the record), still pending there, and
    // one cut short before any reply.
    std::optional<qint64> accepted;
    // Sent past the dispatch center, so the publisher has accepted a write-back and knows its
    // identifier while no record exists for it yet.
    ServerManager::defaultManager().requestForPurpose(
        ServerPurpose::WriteBack, QJsonObject::fromVariantMap(taskBody(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"))),
        [&accepted](const std::optional<QJsonObject> &reply, const std::optional<platform::net::Response> &, const platform::Error &) {
            accepted = reply ? reply->value(QLatin1String("Result")).toInteger(-1) : -1;
        });
    ASSERT_TRUE(dispatch::runMainUntil([&] { return accepted.has_value(); }, 20000));
    const Ref<ZLActionDispatch> polled = keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-20"),
                                              DispatchStatus::waiting, 20);
    // Lays out by hand what an accepted resend leaves behind when it is cut short: placeholder
    // first, the publisher's identifier last and also in its own field, and the status in
    // progress.
    polled->setWriteBackIDs({QStringLiteral("-20"), QString::number(*accepted)});
    polled->setPublisherWriteBackID(QString::number(*accepted));
    polled->setStatus(int(DispatchStatus::inProgress));
    const Ref<ZLActionDispatch> cut = keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-21"),
                                           DispatchStatus::waiting, 10);
    // In progress with the placeholder alone, so whether the publisher ever got it cannot be told
    // from the record.
    cut->setStatus(int(DispatchStatus::inProgress));
    // A record with no identifier at all is passed over, not read past its end.
    ASSERT_FALSE(center().createDispatchAction(QStringLiteral("A_COMPLETE"), taskBody(QStringLiteral("A_COMPLETE"), QStringLiteral("x")),
                                               {}, std::nullopt, DispatchStatus::inProgress));
    save();
    // The write-back sent during the preparation would otherwise count as one sent by the resume.
    publisher.clearRecordedRequests();

    center().resumeInterruptedResends();
    // Read before the main queue runs again: a record with nothing to poll is settled within the
    // call, whereas the accepted one has to wait for status replies.
    EXPECT_EQ(cut->status(), int(DispatchStatus::failed)) << "for the person to decide";
    ASSERT_TRUE(dispatch::runMainUntil([] { return !ZLCoreData::actionDispatchWithID(QStringLiteral("-20")); }, 20000))
        << "its polling found it completed";
    EXPECT_TRUE(sentWriteBacks().isEmpty()) << "nothing is sent by itself";
    EXPECT_GE(statusRequests(), 1);
}

TEST_F(DispatchResend, RecordDeletedWhileItsResendIsHeld_IsNotMadeAgain)
{
    keep(QStringLiteral("A_COMPLETE"), QStringLiteral("Complete task"), QStringLiteral("-30"), DispatchStatus::waiting);
    // The publisher takes the request but keeps back its reply until releaseHeld().
    ASSERT_TRUE(publisher.injectFault({{"purpose", 4}, {"fault", "hold"}}));
    center().resubmitWriteBackID(QStringLiteral("-30"));
    // Makes sure that the request has reached the publisher before the record goes; otherwise this
    // would test a deletion before sending.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    const Ref<ZLActionDispatch> record = ZLCoreData::actionDispatchWithID(QStringLiteral("-30"));
    ASSERT_TRUE(record);
    ASSERT_FALSE(center().deleteActionDispatch(record->dispatchID()));
    // The reply now arrives for a record that no longer exists, and must neither recreate it nor
    // start polling.
    publisher.releaseHeld();
    // The fixture sets the polling interval to 0.02 seconds, so 300 milliseconds leave room for
    // about fifteen polls if any were started.
    dispatch::runMainFor(300);
    EXPECT_TRUE(allRecords().isEmpty());
    EXPECT_EQ(statusRequests(), 0) << "nothing polled for a record that went";
}

} // namespace
} // namespace activitylogtest

namespace activitylogtest {
namespace {

TEST_F(DispatchResend, PublisherBackOnTheSamePort_IsReachableAgain)
{
    // Waits for the callback and not just for the call: the answer comes later on the main queue,
    // and an unreachable publisher also has to give one.
    auto probe = [] {
        std::optional<bool> online;
        ServerManager::defaultManager().isConnectedToPublisher([&online](bool answer) { online = answer; });
        EXPECT_TRUE(dispatch::runMainUntil([&] { return online.has_value(); }, 20000));
        return online.value_or(false);
    };
    EXPECT_TRUE(probe());
    publisher.stop();
    EXPECT_FALSE(probe());
    ASSERT_TRUE(publisher.restart());
    // The failed probe in between must not be remembered: the same manager has to find the
    // publisher again without being set up anew.
    EXPECT_TRUE(probe());
}

} // namespace
} // namespace activitylogtest
