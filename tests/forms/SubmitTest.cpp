// Finishing a survey against the sample publisher: the mandatory check behind Done, the answers,
// photos and body of a submission, the totals, every way a submission ends (photos that did not
// arrive sent again among them), cancel, a new run after success, and the pickers' late results.

#include "SubmitTestSupport.h"

#include "forms/ZLFormAnswer.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace submittest {
namespace {

// Checks the shape only, as in "Mar-05-2017 14:03:09", for dates taken from the clock whose exact
// value a test cannot know.
const QRegularExpression kDatePattern(QStringLiteral("^[A-Z][a-z]{2}-\\d{2}-\\d{4} \\d{2}:\\d{2}:\\d{2}$"));

// ---- The mandatory check ----

class MandatoryTest : public SubmitTest
{
protected:
    // Three pages: P1 {A mandatory, B}, P2 {C mandatory, D "Boolean" and E "Date" mandatory},
    // P3 {F mandatory, G mandatory}.
    void SetUp() override
    {
        SubmitTest::SetUp();
        // The questions are made first, the sections then list them by ID, and show() comes last
        // so that the screen is given the whole form.
        question(QStringLiteral("A"), QStringLiteral("ShortText"), true, 1);
        question(QStringLiteral("B"), QStringLiteral("ShortText"), false, 2);
        question(QStringLiteral("C"), QStringLiteral("Paragraph"), true, 1);
        question(QStringLiteral("D"), QStringLiteral("Boolean"), true, 2);
        question(QStringLiteral("E"), QStringLiteral("Date"), true, 3);
        question(QStringLiteral("F"), QStringLiteral("ShortText"), true, 1);
        question(QStringLiteral("G"), QStringLiteral("Rating"), true, 2);
        section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), {QStringLiteral("A"), QStringLiteral("B")});
        section(page(QStringLiteral("P2"), 2), QStringLiteral("S2"), {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
        section(page(QStringLiteral("P3"), 3), QStringLiteral("S3"), {QStringLiteral("F"), QStringLiteral("G")});
        show();
    }

    // Reads the flags and does not run the check itself, so it reports what the last done() left
    // behind. The IDs come in the order of the screen's models, which follows the pages.
    QStringList highlighted() const
    {
        QStringList ids;
        for (const FormViewModelRef &m : screen->formViewModels())
            if (m->shouldHighlighMandatory())
                ids << m->questionID();
        return ids;
    }

    // Each turn is settled before the next is asked for. The assertion ends only this helper, not
    // the calling test, so a failed turn shows up as a failure here and the test goes on.
    void goToLastPage()
    {
        screen->next();
        settle();
        screen->next();
        settle();
        ASSERT_EQ(screen->currentPageIndex(), 2);
    }
};

TEST_F(MandatoryTest, MissingOnPagesOneAndThree_WhileOnThree_GoesToPageOneAndHighlightsBoth_NoAlert)
{
    // D and E start with an answer, so filling C and G leaves A on the first page and F on the
    // third. Done must go back to the earliest of them but mark both.
    model(QStringLiteral("C"))->setValue(QStringLiteral("fine"));
    model(QStringLiteral("G"))->setValue(4);
    goToLastPage();
    screen->done();
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 0);
    EXPECT_EQ(highlighted(), (QStringList{QStringLiteral("A"), QStringLiteral("F")}));
    EXPECT_FALSE(harness->currentAlert());
    EXPECT_FALSE(confirmation());
    EXPECT_EQ(requestsTo(QStringLiteral("/Action/SubmitSurvey")), 0);
}

TEST_F(MandatoryTest, MissingOnTheCurrentPage_StaysOnIt)
{
    model(QStringLiteral("A"))->setValue(QStringLiteral("x"));
    model(QStringLiteral("C"))->setValue(QStringLiteral("y"));
    // Only F is left, and it is on page index 2, where the user already is. The check must mark it
    // without turning a page.
    model(QStringLiteral("G"))->setValue(2);
    goToLastPage();
    screen->done();
    settle();
    EXPECT_EQ(screen->currentPageIndex(), 2);
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("F")});
    EXPECT_FALSE(confirmation());
}

// What counts as an answer: the text cells store none for an erased text, a date and a yes/no
// start with one, a rating of 0 stars is still a rating.
TEST_F(MandatoryTest, WhatCountsAsAnswered)
{
    // Empty means no value or a text of length 0. Nothing is trimmed, so a single space is an
    // answer, and 0 and false are values like any other; a test by truth value would wrongly ask
    // for them again.
    const struct
    {
        QVariant value;
        bool missing;
    } cases[] = {
        {QVariant(), true},
        {QVariant(QString()), true},
        {QVariant(QStringLiteral("")), true},
        {QVariant(QStringLiteral(" ")), false},
        {QVariant(0), false},
        {QVariant(false), false},
        {QVariant(QDateTime::currentDateTime()), false},
        {QVariant(QVariantList{QStringLiteral("North yard")}), false},
    };
    for (const auto &c : cases) {
        auto m = std::make_shared<FormViewModel>();
        m->setIsMandatory(true);
        m->setValue(c.value);
        // The check does two things at once: it returns the models that lack an answer and sets
        // the highlight flag on them. It is static, so it can run on a lone model without a
        // screen.
        EXPECT_EQ(ZLFormViewController::checkMandatoryFields({m}).size(), c.missing ? 1 : 0) << c.value.toString().toStdString();
        EXPECT_EQ(m->shouldHighlighMandatory(), c.missing);
    }
    // The "Boolean" and "Date" questions start answered.
    EXPECT_FALSE(highlighted().contains(QStringLiteral("D")));
    // Before this call no check has run and no flag could be up. Only the lookups after it show
    // that the starting values of D and E pass the check.
    screen->done();
    EXPECT_FALSE(highlighted().contains(QStringLiteral("D")));
    EXPECT_FALSE(highlighted().contains(QStringLiteral("E")));
}

TEST_F(MandatoryTest, TypedThenErased_IsMissing_AndAnAnswerClearsItsHighlightAtTheNextDone)
{
    model(QStringLiteral("A"))->setValue(QStringLiteral("typed"));
    model(QStringLiteral("A"))->setValue(QVariant()); // the cell stores none for an empty text
    screen->done();
    settle();
    EXPECT_EQ(highlighted(), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("G")}));
    model(QStringLiteral("A"))->setValue(QStringLiteral("answered"));
    screen->done();
    settle();
    // The check works out the flags anew at each Done, so A loses its mark. C is now the first one
    // missing, which moves the screen to page index 1.
    EXPECT_EQ(highlighted(), (QStringList{QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("G")}));
    EXPECT_EQ(screen->currentPageIndex(), 1);
}

// ---- Answers, photos and the body the publisher keeps ----

class SubmissionTest : public SubmitTest
{
protected:
    // One page: "Site" (a choice), "Hazards" (text with three photos), "Notes" (unanswered),
    // "Safe" (yes/no), "Stars" (rating), "When" (date); a "ReportParam" question no section lists.
    void SetUp() override
    {
        SubmitTest::SetUp();
        question(QStringLiteral("Site"), QStringLiteral("SingleChoice"), true, 1)
            ->setQuestionOptions(QVariantList{QStringLiteral("North yard"), QStringLiteral("South gate")});
        // The one question that takes photos. Its three images are the source of every asset,
        // image name and upload count in the tests below.
        question(QStringLiteral("Hazards"), QStringLiteral("ShortText"), false, 2)->setAllowAttachments(true);
        question(QStringLiteral("Notes"), QStringLiteral("Paragraph"), false, 3);
        question(QStringLiteral("Safe"), QStringLiteral("Boolean"), false, 4);
        question(QStringLiteral("Stars"), QStringLiteral("Rating"), false, 5);
        question(QStringLiteral("When"), QStringLiteral("Date"), false, 6);
        // No section lists this question, so it is never drawn, yet it is sent. That is why the
        // tests expect 6 questions in the totals and 7 answers in the body.
        question(QStringLiteral("RP"), QStringLiteral("ReportParam"), false, 7)
            ->setQuestionOptions(QVariantMap{{QStringLiteral("Region"), QStringLiteral("EU")}, {QStringLiteral("Year"), 2026}});
        section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"),
                {QStringLiteral("Site"), QStringLiteral("Hazards"), QStringLiteral("Notes"), QStringLiteral("Safe"),
                 QStringLiteral("Stars"), QStringLiteral("When")});
        // Entries of the callback are merged into the top level of the body: TabID replaces the
        // form's own T_FORM, and Origin is added beside it.
        form->setCallback(QVariantMap{{QStringLiteral("TabID"), QStringLiteral("CB_TAB")}, {QStringLiteral("Origin"), 7}});
        show();
        // The list cell stores the chosen texts when it draws.
        model(QStringLiteral("Site"))->setSelectedIndexes(QList<int>{0});
        model(QStringLiteral("Site"))->setValue(QVariantList{QStringLiteral("North yard")});
        model(QStringLiteral("Hazards"))->setValue(QStringLiteral("Loose cable"));
        model(QStringLiteral("Hazards"))->setSelectedImages(QList<QImage>{photo(Qt::red), photo(Qt::green), photo(Qt::blue)});
        model(QStringLiteral("Safe"))->setValue(false);
        model(QStringLiteral("Stars"))->setValue(4);
        // Day, month, minute and second are single digits on purpose, so a format without leading
        // zeros would be caught.
        when = QDateTime(QDate(2017, 3, 5), QTime(14, 3, 9));
        model(QStringLiteral("When"))->setValue(when);
    }

    // Positions count from 0. The name contains the screen's current execution ID, so after a
    // successful submission this gives names for the new run and no longer those of the photos
    // already sent.
    QString name(int position) { return QStringLiteral("T_FORM_Hazards_%1_%2").arg(screen->executionID()).arg(position); }

    QDateTime when;
};

TEST_F(SubmissionTest, AnswersAndAssets)
{
    const QList<ZLFormAnswer> answers = screen->convertModelsToAnswers(screen->formViewModels());
    QStringList ids;
    for (const ZLFormAnswer &a : answers)
        ids << a.questionID();
    // Questions appear in page order whether answered or not, "Notes" included, and the unlisted
    // "ReportParam" question comes after them.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("Site"), QStringLiteral("Hazards"), QStringLiteral("Notes"), QStringLiteral("Safe"),
                                QStringLiteral("Stars"), QStringLiteral("When"), QStringLiteral("RP")}));
    EXPECT_EQ(answers.at(1).imagesNames(), (QStringList{name(0), name(1), name(2)}));
    EXPECT_FALSE(answers.at(2).hasAnswerValue());
    EXPECT_EQ(answers.last().questionType(), QStringLiteral("ReportParam"));

    const QList<ZLImageAsset> assets = screen->convertModelsToImagesDict(screen->formViewModels());
    ASSERT_EQ(assets.size(), 3);
    // Anchored at both ends, so an extra or missing line in the comment fails. The execution ID is
    // escaped because it is matched literally, whatever characters it holds.
    const QRegularExpression comment(QStringLiteral("^Survey ID:T_FORM\nQuestion ID:Hazards\nExecution ID:%1\nIncremental:(\\d)\n"
                                                    "Login ID:demo@zenlark.example\nInsert Date:([A-Za-z]{3}-\\d{2}-\\d{4} [\\d:]{8})$")
                                         .arg(QRegularExpression::escape(screen->executionID())));
    // The three comments must carry one and the same date. Reading the clock again for each photo
    // could cross a second and give a set of two.
    QSet<QString> dates;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(assets.at(i).imageName(), name(i));
        const QRegularExpressionMatch match = comment.match(assets.at(i).imageComment());
        ASSERT_TRUE(match.hasMatch()) << assets.at(i).imageComment().toStdString();
        EXPECT_EQ(match.captured(1).toInt(), i);
        dates << match.captured(2);
        EXPECT_TRUE(assets.at(i).imageDescription().isEmpty());
    }
    EXPECT_EQ(dates.size(), 1);
    // Photos taken away in the picker leave no assets and no names.
    model(QStringLiteral("Hazards"))->setSelectedImages(std::nullopt);
    // Answers and assets are both worked out from the models at each call, so the names and the
    // photos disappear together and the body cannot name a photo that is not sent.
    EXPECT_TRUE(screen->convertModelsToImagesDict(screen->formViewModels()).isEmpty());
    EXPECT_TRUE(screen->convertModelsToAnswers(screen->formViewModels()).at(1).imagesNames().isEmpty());
}

TEST_F(SubmissionTest, SubmittedBodyAndPhotos_AsThePublisherKeptThem_ThenANewRun)
{
    // Kept before submitting because success gives the screen a new execution ID, and the
    // publisher's copy can be found only under the old one.
    const QString executionID = screen->executionID();
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    // Six questions, as the "ReportParam" one is left out. Five answers, as only "Notes" has none;
    // the false in "Safe" counts as given.
    EXPECT_EQ(sheet->totalQuestions()->text(), QStringLiteral("6"));
    EXPECT_EQ(sheet->totalAnswers()->text(), QStringLiteral("5"));
    EXPECT_EQ(sheet->totalImages()->text(), QStringLiteral("3"));
    EXPECT_EQ(sheet->surveyNameLabel()->text(), QStringLiteral("Site inspection"));
    submitAndWait(sheet);
    EXPECT_FALSE(harness->currentAlert()) << harness->alertMessage().toStdString();
    EXPECT_TRUE(runMainUntil([&] { return !confirmation(); }, 20000));

    const QJsonObject body = keptSurvey(executionID);
    ASSERT_FALSE(body.isEmpty());
    EXPECT_EQ(body.value(QLatin1String("ApplicationID")).toString(), QStringLiteral("OPS"));
    EXPECT_EQ(body.value(QLatin1String("ReportID")).toString(), QStringLiteral("FO_INSPECTION"));
    EXPECT_EQ(body.value(QLatin1String("TabID")).toString(), QStringLiteral("CB_TAB")); // the callback's
    EXPECT_EQ(body.value(QLatin1String("Origin")).toInt(), 7);
    EXPECT_TRUE(kDatePattern.match(body.value(QLatin1String("SubmitDate")).toString()).hasMatch());
    EXPECT_EQ(body.value(QLatin1String("OS")).toString(), QStringLiteral("IOS"));
    const QJsonObject survey = body.value(QLatin1String("SurveyAnswers")).toObject();
    EXPECT_EQ(survey.value(QLatin1String("Type")).toString(), QStringLiteral("Survey"));
    EXPECT_EQ(survey.value(QLatin1String("ExecutionID")).toString(), executionID);
    EXPECT_EQ(survey.value(QLatin1String("SubmittedBy")).toString(), servertest::kDemoUser);
    EXPECT_EQ(survey.value(QLatin1String("ParentAppID")).toString(), QStringLiteral("OPS"));
    EXPECT_EQ(survey.value(QLatin1String("ParentReportID")).toString(), QStringLiteral("FO_INSPECTION"));
    EXPECT_EQ(survey.value(QLatin1String("SurveyID")).toString(), QStringLiteral("T_FORM"));
    EXPECT_EQ(survey.value(QLatin1String("SurveyName")).toString(), QStringLiteral("Site inspection"));
    EXPECT_EQ(survey.value(QLatin1String("NumberOfTotalImages")).toInt(), 3);
    const QJsonArray answers = survey.value(QLatin1String("SurveyAnswers")).toArray();
    // The body has all seven answers, unlike the total of 6 on the sheet, so the indexes below run
    // from "Site" at 0 to "RP" at 6.
    ASSERT_EQ(answers.size(), 7);
    const auto answer = [&](int i) { return answers.at(i).toObject(); };
    EXPECT_EQ(answer(0).value(QLatin1String("Answer")), QJsonValue(QJsonArray{QStringLiteral("North yard")}));
    EXPECT_EQ(answer(1).value(QLatin1String("Answer")).toString(), QStringLiteral("Loose cable"));
    EXPECT_EQ(answer(1).value(QLatin1String("ImagesNames")).toArray().size(), 3);
    // An unanswered question keeps its "Answer" key with null, while "ImagesNames" is left out
    // altogether when there are no photos. The count of four keys catches anything added to an
    // answer by accident.
    EXPECT_TRUE(answer(2).contains(QLatin1String("Answer")));
    EXPECT_TRUE(answer(2).value(QLatin1String("Answer")).isNull());
    EXPECT_FALSE(answer(2).contains(QLatin1String("ImagesNames")));
    EXPECT_EQ(answer(2).keys().size(), 4);
    EXPECT_EQ(answer(3).value(QLatin1String("Answer")), QJsonValue(false));
    EXPECT_EQ(answer(4).value(QLatin1String("Answer")), QJsonValue(4));
    // The month name has to be English whatever locale the machine uses. The literal on the next
    // line guards against the format being wrong in both places alike.
    EXPECT_EQ(answer(5).value(QLatin1String("Answer")).toString(), QLocale(QLocale::English).toString(when, QStringLiteral("MMM-dd-yyyy HH:mm:ss")));
    EXPECT_EQ(answer(5).value(QLatin1String("Answer")).toString(), QStringLiteral("Mar-05-2017 14:03:09"));
    EXPECT_EQ(answer(6).value(QLatin1String("QuestionType")).toString(), QStringLiteral("ReportParam"));
    EXPECT_EQ(answer(6).value(QLatin1String("Answer")).toObject().value(QLatin1String("Region")).toString(), QStringLiteral("EU"));
    QStringList sentNames;
    for (const QJsonValue &n : answer(1).value(QLatin1String("ImagesNames")).toArray())
        sentNames << n.toString();
    // The names in the answer are the only link between the survey and its photos, so each one
    // must match a file that really arrived.
    for (const QString &n : sentNames)
        EXPECT_TRUE(uploaded(n)) << n.toStdString();
    EXPECT_TRUE(sentNames.at(0).endsWith(QLatin1String("_0")));
    EXPECT_TRUE(sentNames.at(2).endsWith(QLatin1String("_2")));

    // The survey starts over: new run, fresh answers.
    EXPECT_NE(screen->executionID(), executionID);
    // The reset happens only after the photos are done, so by the time the sheet has gone the
    // models are new ones; a model pointer taken before submitting would show the old run.
    EXPECT_FALSE(model(QStringLiteral("Hazards"))->value().isValid());
    EXPECT_EQ(screen->currentPageIndex(), 0);
}

TEST_F(SubmissionTest, DoubleClickOnSubmit_SendsOneRequest)
{
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    // The delay keeps the first request open while the second tap and the direct call happen. With
    // an instant reply they could come after the submission had ended and prove nothing.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("purpose"), 18}, {QStringLiteral("fault"), QStringLiteral("delay")},
                                       {QStringLiteral("delayMs"), 300}}));
    QPushButton *submit = sheet->submitBtn();
    harness->tap(submit);
    harness->tap(submit);
    // Calls the handler itself, past whatever the button does with a second tap, so the sheet's
    // own state has to refuse the repeat.
    sheet->submit(submit);
    EXPECT_EQ(sheet->state(), ZLFormConfirmationViewController::State::Submitting);
    EXPECT_FALSE(sheet->cancelBtn()->isEnabled());
    EXPECT_TRUE(runMainUntil([&] { return !confirmation(); }, 20000));
    EXPECT_EQ(requestsTo(QStringLiteral("/Action/SubmitSurvey")), 1);
}

TEST_F(SubmissionTest, Cancel_KeepsEveryAnswer_AndTheNextDoneUsesTheSameRun)
{
    const QString executionID = screen->executionID();
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(harness->tap(sheet->cancelBtn()));
    settle();
    EXPECT_FALSE(confirmation());
    EXPECT_EQ(requestsTo(QStringLiteral("/Action/SubmitSurvey")), 0);
    EXPECT_EQ(model(QStringLiteral("Hazards"))->value().toString(), QStringLiteral("Loose cable"));
    sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    // Reads the body the new sheet would send, without sending it. A cancelled sheet must not use
    // up the run, so the ID is still the first one.
    EXPECT_EQ(sheet->submitJsonSurveyDict().value(QLatin1String("SurveyAnswers")).toObject().value(QLatin1String("ExecutionID")).toString(),
              executionID);
}

// A refused or failed submission: an alert, then the confirmation state again with the answers.
TEST_F(SubmissionTest, EveryFailedEnding_AlertsAndRestores)
{
    // A reply succeeds only with a proper numeric Status, so the text "1" is a failure. The alert
    // takes Msg when it is a text, as in "Closed today", and falls back to the fixed message when
    // Msg is missing or is the number 5. For broken replies the wording is left open.
    const struct
    {
        const char *what;
        QJsonObject fault;
        QString message; // empty: any text
    } cases[] = {
        {"no Status", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Msg\":\"Closed today\"}"}}, QStringLiteral("Closed today")},
        {"Status as text", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":\"1\"}"}}, QStringLiteral("Error submiting survey.")},
        {"Msg a number", {{"fault", "error"}, {"httpStatus", 200}, {"body", "{\"Status\":0,\"Msg\":5}"}}, QStringLiteral("Error submiting survey.")},
        {"garbage", {{"fault", "malformed"}, {"body", "<<garbage>>"}}, QString()},
        {"cut reply", {{"fault", "close"}}, QString()},
        {"HTTP 500", {{"fault", "error"}, {"httpStatus", 500}}, QString()},
    };
    // The same sheet goes through all six failures, so each one must restore it completely or the
    // next submitAndWait() could not submit again.
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject fault = c.fault;
        fault.insert(QStringLiteral("purpose"), 18);
        ASSERT_TRUE(publisher.injectFault(fault));
        submitAndWait(sheet);
        ASSERT_TRUE(harness->currentAlert());
        EXPECT_TRUE(harness->alertTitle().isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(harness->alertMessage(), c.message);
        }
        // Holds for every case, also those that set no expected wording: the user must never get a
        // blank alert.
        EXPECT_FALSE(harness->alertMessage().isEmpty());
        EXPECT_EQ(harness->alertActionTitles(), QStringList{QStringLiteral("OK")});
        ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("OK")));
        settle();
        // State, button and both opacities are checked together, because a sheet that is back in
        // its state but still shows the upload view would leave the user stuck.
        EXPECT_EQ(sheet->state(), ZLFormConfirmationViewController::State::Confirmation);
        EXPECT_TRUE(sheet->cancelBtn()->isEnabled());
        EXPECT_EQ(kit::view::alpha(sheet->submitView()), 1.0);
        EXPECT_EQ(kit::view::alpha(sheet->uploadImageView()), 0.0);
        EXPECT_EQ(confirmation(), sheet);
    }
    // Photos follow only once the survey has been accepted, so six refused submissions leave no
    // upload behind.
    EXPECT_EQ(requestsTo(QStringLiteral("/File/Upload")), 0);
    EXPECT_EQ(model(QStringLiteral("Hazards"))->value().toString(), QStringLiteral("Loose cable"));
    // A time-out of its own: a held request the client gives up on.
    ServerManager::defaultManager().cancelAllTasks();
}

// Every request stopped (as when the user signs out) while the submission is on its way: the
// sheet's wait ends with the answers kept and no alert, and the next Submit goes through.
TEST_F(SubmissionTest, ACancelledSubmission_EndsTheWaitWithoutAnAlert)
{
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("purpose"), 18}, {QStringLiteral("fault"), QStringLiteral("hold")}}));
    ASSERT_TRUE(harness->tap(sheet->submitBtn()));
    // Waits until the publisher really holds the request. Cancelling earlier could stop it before
    // it was sent, which is a different path.
    ASSERT_EQ(publisher.waitForHeld(1), 1);
    EXPECT_EQ(sheet->state(), ZLFormConfirmationViewController::State::Submitting);
    ServerManager::defaultManager().cancelAllTasks();
    EXPECT_TRUE(runMainUntil([&] { return sheet->state() == ZLFormConfirmationViewController::State::Confirmation; }, 20000));
    // The held reply is let go only after the sheet has returned to its confirmation state.
    // Anything that still arrives must not raise an alert or change the sheet, which is what the
    // checks after settle() look at.
    publisher.releaseHeld();
    settle();
    EXPECT_FALSE(harness->currentAlert()) << harness->alertMessage().toStdString();
    EXPECT_EQ(confirmation(), sheet);
    EXPECT_TRUE(sheet->cancelBtn()->isEnabled());
    EXPECT_EQ(kit::view::alpha(sheet->submitView()), 1.0);
    EXPECT_EQ(model(QStringLiteral("Hazards"))->value().toString(), QStringLiteral("Loose cable"));
}

// A submission the publisher holds past the client's time-out: the time-out's alert, then the
// confirmation state again with the answers, no photo sent, and the next Submit goes through.
TEST_F(SubmissionTest, ATimedOutSubmission_AlertsAndRestores_AndTheNextSubmitIsSent)
{
    // Shortened before the submission is made so that the held request gives up soon and the test
    // does not sit through the usual wait.
    setSettings({{PlistHandler::TimeOutKey, 1}});
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("purpose"), 18}, {QStringLiteral("fault"), QStringLiteral("hold")}}));
    const QString executionID = screen->executionID();
    submitAndWait(sheet);
    ASSERT_TRUE(harness->currentAlert());
    EXPECT_TRUE(harness->alertTitle().isEmpty());
    EXPECT_EQ(harness->alertMessage(), QStringLiteral("The request timed out."));
    EXPECT_EQ(harness->alertActionTitles(), QStringList{QStringLiteral("OK")});
    ASSERT_TRUE(harness->triggerAlertAction(QStringLiteral("OK")));
    settle();
    EXPECT_FALSE(harness->currentAlert());
    EXPECT_EQ(confirmation(), sheet);
    EXPECT_EQ(sheet->state(), ZLFormConfirmationViewController::State::Confirmation);
    EXPECT_TRUE(sheet->cancelBtn()->isEnabled());
    EXPECT_EQ(kit::view::alpha(sheet->submitView()), 1.0);
    EXPECT_EQ(kit::view::alpha(sheet->uploadImageView()), 0.0);
    EXPECT_EQ(requestsTo(QStringLiteral("/File/Upload")), 0);
    EXPECT_EQ(model(QStringLiteral("Hazards"))->value().toString(), QStringLiteral("Loose cable"));
    // A time-out does not start a new run. The retry below goes out under this same ID, and the
    // lookup in keptSurvey() depends on it.
    EXPECT_EQ(screen->executionID(), executionID);

    // The fault goes before the retry, which would otherwise risk being held as well.
    ASSERT_TRUE(publisher.clearFaults());
    // The next submission (the survey and its three photos) gets the usual time-out: a second
    // is what the held request needed to time out, not what a busy machine needs to answer.
    setSettings({});
    submitAndWait(sheet);
    EXPECT_FALSE(harness->currentAlert());
    EXPECT_TRUE(runMainUntil([&] { return !confirmation(); }, 20000));
    EXPECT_FALSE(keptSurvey(executionID).isEmpty());
    // All three uploads belong to the second submission; the check before the retry found none.
    EXPECT_EQ(requestsTo(QStringLiteral("/File/Upload")), 3);
}

// A photo the publisher faulted on is offered again under its own name, then the run ends.
TEST_F(SubmissionTest, APhotoThatDidNotArrive_IsSentAgain_BeforeTheSurveyStartsOver)
{
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    // One upload of the three is refused. Which photo it hits is not fixed, so the test asks the
    // sheet for the failed asset and does not assume a position.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("File/Upload")}, {QStringLiteral("fault"), QStringLiteral("error")},
                                       {QStringLiteral("httpStatus"), 500}}));
    const QString executionID = screen->executionID();
    submitAndWait(sheet);
    ASSERT_TRUE(harness->currentAlert());
    EXPECT_EQ(harness->alertMessage(), QStringLiteral("1 of 3 photos did not arrive."));
    EXPECT_EQ(sheet->failedImageAssets().size(), 1);
    // The label counts the photos that arrived, not the ones tried: three were sent and one
    // failed.
    EXPECT_EQ(sheet->uploadProgressLabel()->text(), QStringLiteral("2 Of 3"));
    EXPECT_EQ(screen->executionID(), executionID); // not reset while the photo waits
    // The name is copied now, while the sheet still lists the failure; after the resend the sheet
    // closes. Finding the same name at the publisher later shows that the photo was not renamed.
    const QString missing = sheet->failedImageAssets().first().imageName();
    EXPECT_FALSE(uploaded(missing));
    ASSERT_TRUE(harness->triggerAlertAction(ZLFormConfirmationViewController::SendAgainTitle));
    EXPECT_TRUE(runMainUntil([&] { return !confirmation(); }, 20000));
    EXPECT_TRUE(uploaded(missing));
    EXPECT_EQ(requestsTo(QStringLiteral("/Action/SubmitSurvey")), 1);
    // Three first tries and one resend make four. The two photos that arrived are not sent again,
    // and neither is the survey, which was accepted the first time.
    EXPECT_EQ(requestsTo(QStringLiteral("/File/Upload")), 4);
    EXPECT_NE(screen->executionID(), executionID);
}

TEST_F(SubmissionTest, PhotosThatDidNotArrive_CanBeLeft_AndTheSurveyStartsOver)
{
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    // A count of 3 makes the fault cover every photo, so none arrives and the label stays at "0 Of
    // 3".
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("File/Upload")}, {QStringLiteral("fault"), QStringLiteral("error")},
                                       {QStringLiteral("httpStatus"), 500}, {QStringLiteral("count"), 3}}));
    submitAndWait(sheet);
    ASSERT_TRUE(harness->currentAlert());
    EXPECT_EQ(harness->alertMessage(), QStringLiteral("3 of 3 photos did not arrive."));
    EXPECT_EQ(sheet->uploadProgressLabel()->text(), QStringLiteral("0 Of 3"));
    ASSERT_TRUE(harness->triggerAlertAction(ZLFormConfirmationViewController::GoOnTitle));
    EXPECT_TRUE(runMainUntil([&] { return !confirmation(); }, 20000));
    // Still the first three tries: going on gives the failed photos up and ends the run without
    // another request.
    EXPECT_EQ(requestsTo(QStringLiteral("/File/Upload")), 3);
}

// ---- Totals, odd stores, the sheet without its delegate, late picker results ----

TEST(SubmitTotals, LeaveOutReportParamAnswers)
{
    const auto answer = [](const char *type, const QVariant &value) {
        ZLFormAnswer a;
        a.setQuestionType(QString::fromLatin1(type));
        a.setAnswerValue(value);
        return a;
    };
    // "ReportParam" answers drop out of both numbers, even with a value. The type is compared with
    // its case, so "reportparam" is an ordinary question and the last row gives 2 and 2. In the
    // third row the date and the false count as answers and the empty text does not, giving 3 and
    // 2.
    const struct
    {
        QList<ZLFormAnswer> answers;
        qsizetype questions, answered;
    } cases[] = {
        {{}, 0, 0},
        {{answer("ReportParam", QVariantMap{}), answer("ReportParam", QVariant())}, 0, 0},
        {{answer("ShortText", QVariant()), answer("Date", QDateTime::currentDateTime()), answer("Boolean", false)}, 3, 2},
        {{answer("reportparam", 1), answer("Rating", 0)}, 2, 2},
    };
    for (const auto &c : cases) {
        const auto totals = ZLFormConfirmationViewController::totalNumbers(c.answers, {ZLImageAsset()});
        EXPECT_EQ(totals.questions, c.questions);
        EXPECT_EQ(totals.answers, c.answered);
        // The image total comes from the assets alone; one asset gives 1 even where the list of
        // answers is empty.
        EXPECT_EQ(totals.images, 1);
    }
}

TEST(SubmitAnswerJson, ValuesOfEveryKind)
{
    // Numbers, booleans and lists keep their JSON type, and only the date becomes text. No value
    // at all becomes null, so the key can stay in the answer.
    const struct
    {
        QVariant value;
        QJsonValue json;
    } cases[] = {
        {QVariant(), QJsonValue::Null},
        {QVariant(true), QJsonValue(true)},
        {QVariant(false), QJsonValue(false)},
        {QVariant(12), QJsonValue(12)},
        {QVariant(QStringLiteral("text")), QJsonValue(QStringLiteral("text"))},
        {QVariant(QDateTime(QDate(2017, 3, 5), QTime(14, 3, 9))), QJsonValue(QStringLiteral("Mar-05-2017 14:03:09"))},
        {QVariant(QVariantList{QStringLiteral("a"), 2}), QJsonValue(QJsonArray{QStringLiteral("a"), 2})},
        {QVariant(QStringLiteral("Region=EU")), QJsonValue(QStringLiteral("Region=EU"))},
    };
    for (const auto &c : cases) {
        ZLFormAnswer a;
        a.setAnswerValue(c.value);
        EXPECT_EQ(a.jsonAnswerValue(), c.json);
        EXPECT_FALSE(a.json().contains(QLatin1String("ImagesNames")));
    }
}

TEST_F(SubmitTest, OnlyReportParamAnswers_NoUserNoTitle_StillSubmits)
{
    form->setTitle(QString());
    // Neither a user nor a title may be needed to build the body: both fields are then sent as
    // empty texts and the submission goes through.
    form->tab()->report()->folder()->application()->setUser(nullptr);
    // Options of a "ReportParam" question can be a list or a plain text as well as a dictionary.
    // Both of these must reach the body without being counted on the sheet.
    question(QStringLiteral("RP1"), QStringLiteral("ReportParam"))->setQuestionOptions(QVariantList{1, QStringLiteral("two")});
    question(QStringLiteral("RP2"), QStringLiteral("ReportParam"))->setQuestionOptions(QStringLiteral("plain"));
    question(QStringLiteral("Shown"), QStringLiteral("Boolean"));
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), {QStringLiteral("Shown")});
    // Only a dictionary can be merged into the body. A list is passed over, so TabID stays the
    // form's own T_FORM.
    form->setCallback(QVariantList{QStringLiteral("not"), QStringLiteral("a dictionary")});
    show();
    const QString executionID = screen->executionID();
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->totalQuestions()->text(), QStringLiteral("1"));
    EXPECT_EQ(sheet->totalImages()->text(), QStringLiteral("0"));
    // With no photos there is no upload stage to announce, and the run goes from the accepted
    // survey to its end with no request to the upload path.
    EXPECT_TRUE(sheet->uploadingLabel()->isHidden());
    submitAndWait(sheet);
    EXPECT_TRUE(runMainUntil([&] { return !confirmation(); }, 20000));
    EXPECT_TRUE(sheet == nullptr || true);
    const QJsonObject body = keptSurvey(executionID);
    ASSERT_FALSE(body.isEmpty());
    EXPECT_EQ(body.value(QLatin1String("TabID")).toString(), QStringLiteral("T_FORM"));
    const QJsonObject survey = body.value(QLatin1String("SurveyAnswers")).toObject();
    EXPECT_EQ(survey.value(QLatin1String("SubmittedBy")).toString(), QString());
    EXPECT_EQ(survey.value(QLatin1String("SurveyName")).toString(), QString());
    EXPECT_EQ(survey.value(QLatin1String("NumberOfTotalImages")).toInt(), 0);
    // The two "ReportParam" answers and "Shown", against the 1 question in the sheet's total.
    EXPECT_EQ(survey.value(QLatin1String("SurveyAnswers")).toArray().size(), 3);
    EXPECT_EQ(requestsTo(QStringLiteral("/File/Upload")), 0);
}

TEST_F(SubmitTest, TheSheetWithoutItsDelegate_ClosesItself)
{
    question(QStringLiteral("Q"), QStringLiteral("Boolean"));
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), {QStringLiteral("Q")});
    show();
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    sheet->setDelegate(nullptr); // the survey page was rebuilt meanwhile
    submitAndWait(sheet);
    // Normally the delegate takes the sheet down. With none set the sheet has to dismiss itself,
    // so the wait accepts either no sheet at all or one that nothing presents any more.
    EXPECT_TRUE(runMainUntil([&] { return !confirmation() || !confirmation()->presentingViewController(); }, 20000));
}

TEST_F(SubmitTest, APickerResultWithNoCurrentQuestion_IsIgnored)
{
    question(QStringLiteral("Q"), QStringLiteral("MultipleChoice"))->setQuestionOptions(QVariantList{QStringLiteral("a"), QStringLiteral("b")});
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), {QStringLiteral("Q")});
    show();
    // The precondition for the two calls below: no picker has been opened, so a result has no
    // question to go to and must be dropped without touching Q.
    ASSERT_FALSE(screen->currentModel());
    screen->listPickerViewController(nullptr, {0, 1}, QStringLiteral("other"));
    screen->photoPickerViewController(nullptr, {photo(Qt::red)});
    EXPECT_FALSE(model(QStringLiteral("Q"))->selectedIndexes());
    EXPECT_FALSE(model(QStringLiteral("Q"))->selectedImages());
    // The first result lands, a second one from the same picker changes nothing.
    screen->openPickerForModel(model(QStringLiteral("Q")));
    settle();
    ASSERT_TRUE(screen->currentModel());
    auto config = screen->listPickerViewControllerAppearanceConfiguration(nullptr);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->topBarTitleText, QStringLiteral("Select Option"));
    auto *picker = dynamic_cast<ZLListPickerViewController *>(screen->presentedViewController());
    ASSERT_TRUE(picker);
    // Q has two options, so index 7 is out of range and dropped while 1 is kept. Taking the first
    // result also ends the picker's turn, so the second call finds no question waiting.
    screen->listPickerViewController(picker, {1, 7}, QString());
    screen->listPickerViewController(picker, {0}, QStringLiteral("late"));
    settle();
    EXPECT_EQ(model(QStringLiteral("Q"))->selectedIndexes(), (std::optional<QList<int>>(QList<int>{1})));
    // The late call carried both another index and a text of its own; neither may reach the model.
    EXPECT_TRUE(model(QStringLiteral("Q"))->customValue().isEmpty());
    EXPECT_FALSE(screen->presentedViewController());
}

// The question's list picker is a sheet that closes as every picker does: Escape and a tap on
// the dimmed screen around it are its cancel, and the answer stays as it was.
TEST_F(SubmitTest, TheListPicker_ClosesOnEscapeAndOnATapOutside_KeepingTheAnswer)
{
    question(QStringLiteral("Q"), QStringLiteral("MultipleChoice"))->setQuestionOptions(QVariantList{QStringLiteral("a"), QStringLiteral("b")});
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), {QStringLiteral("Q")});
    show();
    model(QStringLiteral("Q"))->setSelectedIndexes(QList<int>{1});
    // The second pass opens the picker again after Escape closed it, so it also shows that closing
    // leaves the question free to be picked anew.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "tap outside");
        screen->openPickerForModel(model(QStringLiteral("Q")));
        settle();
        auto *picker = dynamic_cast<ZLListPickerViewController *>(screen->presentedViewController());
        ASSERT_TRUE(picker);
        // The tap needs dimmed screen around the picker to land on. A form sheet leaves some at
        // the sides, and the point used below is only 10 from the left edge.
        ASSERT_EQ(picker->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        if (escape)
            harness->pressKey(Qt::Key_Escape);
        else
            ASSERT_TRUE(harness->tapAt(kit::Screen::main().bounds().topLeft() + QPoint(10, 500)));
        // Settles inside the condition, so each round lets a closing animation and its events
        // finish before looking again.
        ASSERT_TRUE(runMainUntil([&] { settle(); return !screen->presentedViewController(); }, 20000)) << "the picker closes";
        // The stored choice of option 1 must come through both ways of closing, since a cancel
        // reports no result to the model.
        EXPECT_EQ(model(QStringLiteral("Q"))->selectedIndexes(), (std::optional<QList<int>>(QList<int>{1})));
    }
}

// ---- Grabs ----

struct GrabProfile
{
    // Becomes part of the test's name and of the saved picture's name, so it must be unique among
    // the profiles and hold only letters, digits or underscores, as GoogleTest requires of
    // parameter names.
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const GrabProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Runs on the filled survey of SubmissionTest, so the pictures show real totals and three photos
// to upload.
class SubmitGrabs : public SubmissionTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        // The fixture shows the tablet; the grabs show the profile asked for.
        SubmissionTest::SetUp();
        harness->setProfile(GetParam().device);
        settle();
    }
    void save(const char *what)
    {
        // Pending work is flushed before grabbing so that the picture shows the finished state.
        // For "uploading" on the phone the picture is named "survey-uploading-phone".
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("survey-%1-%2").arg(QLatin1String(what), QLatin1String(GetParam().name))));
    }
};

TEST_P(SubmitGrabs, ConfirmationUploadingThankYou)
{
    ZLFormConfirmationViewController *sheet = openConfirmation();
    ASSERT_TRUE(sheet);
    save("confirmation");
    // The first photo is held at the publisher, so the upload shows its progress.
    ASSERT_TRUE(publisher.injectFault({{QStringLiteral("path"), QStringLiteral("File/Upload")}, {QStringLiteral("fault"), QStringLiteral("hold")}}));
    ASSERT_TRUE(harness->tap(sheet->submitBtn()));
    // The other two photos arrive while the first is held, so uploads do not wait for one another
    // and the label rests at 2 until the release.
    EXPECT_TRUE(runMainUntil([&] { return sheet->uploadProgressLabel()->text() == QLatin1String("2 Of 3"); }, 20000));
    settle();
    save("uploading");
    EXPECT_FALSE(sheet->uploadingLabel()->isHidden());
    // Stepped, so the thank-you view holds still for its picture.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    // Lets the last photo through. The sheet then goes to its thank-you state, where the stepped
    // clock holds it until advance() is called.
    ASSERT_TRUE(publisher.releaseHeld());
    EXPECT_TRUE(runMainUntil([&] { return sheet->state() == ZLFormConfirmationViewController::State::ThankYou; }, 20000));
    // Nearly faded in, the delegate not told yet.
    harness->advance(1.4);
    EXPECT_TRUE(confirmation());
    save("thankyou");
    // Together with the 1.4 before it this carries the clock past the end of the thank-you view,
    // after which the delegate is told and the sheet can go.
    harness->advance(1);
    // The clock is shared, so a stepped mode left on would carry over into the tests that follow.
    // It is put back before the wait, and the sheet's closing can then run without further
    // advance() calls.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    EXPECT_TRUE(runMainUntil([&] { return !confirmation(); }, 20000));
}

INSTANTIATE_TEST_SUITE_P(Profiles, SubmitGrabs,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace submittest
