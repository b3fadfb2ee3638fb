/*
 * Checks how survey templates become a form with pages, sections and questions. Rows of a data
 * item are stored first, because the survey import turns them into records through a mapping from
 * field names to column IDs. A DynamicSurvey is built from those rows alone, while a Survey adds
 * the pages and questions nested in its own JSON. The tests share one set of rows with odd cells
 * and import under one template ID, so a repeated import within a test replaces the earlier form.
 */
#include "tests/import/ViewTemplateTestSupport.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"

#include <QUuid>

namespace importtest {
namespace {

// Members of a JSON object without the braces around them, so that tests can append further keys
// after a comma. Each left-hand name is a field known to the import, each right-hand one the row
// column that fills it: PORD, for example, gives the page's ordinal.
const char *const kMappings = R"("SurveyMappings": {"PageID": "PAGE", "PageOrdinal": "PORD", "PageTitle": "PTITLE",
    "SectionID": "SEC", "SectionOrdinal": "SORD", "SectionTitle": "STITLE", "QuestionID": "QID", "QuestionOrdinal": "QORD",
    "IsMandatory": "MAND", "IsVisible": "VIS", "AllowAttachments": "ATT", "AllowCustomAnswer": "CUST", "QuestionText": "TEXT",
    "QuestionPlaceholder": "PH", "QuestionType": "QTYPE", "DataType": "DTYPE", "AnswerSet": "ANS", "MaxAnswerLength": "MAX"})";

// Holds lower-case letters, so toUpper() yields a different string; the import is expected to keep
// the two spellings as separate pages.
const QString kPage = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

class SurveyImportTest : public ViewTemplateTest
{
protected:
    void SetUp() override
    {
        ViewTemplateTest::SetUp();
        storeReport();
        // Rows of one survey by rowID: three rows on one page (two sections), one on the same page
        // written in capitals, two unpaged rows, and a question listed twice.
        QJsonArray columns;
        // These IDs have to match the right-hand names in kMappings, or the mapped cells would not
        // be found.
        for (const char *id : {"PAGE", "PORD", "PTITLE", "SEC", "SORD", "STITLE", "QID", "QORD", "MAND", "VIS", "ATT", "CUST",
                               "TEXT", "PH", "QTYPE", "DTYPE", "ANS", "MAX"})
            columns.append(QJsonObject{{QStringLiteral("DataItemColumnID"), QLatin1String(id)}});
        const QString upper = kPage.toUpper();
        // Row 1 fills each mapped column; the later rows leave cells out or give them odd values.
        // Changing a row shifts the counts expected in several tests: as they stand, the seven
        // rows give 2 pages, 3 sections and 7 questions.
        const QJsonArray rows{
            QJsonObject{{"ID", 1}, {"PAGE", kPage}, {"PORD", "3rd"}, {"PTITLE", "Visit"}, {"SEC", "S1"}, {"SORD", "1"},
                        {"STITLE", "Where"}, {"QID", "Q1"}, {"QORD", "2"}, {"MAND", "TRUE"}, {"VIS", "TRUE"}, {"ATT", "false"},
                        {"CUST", "False"}, {"TEXT", "Which site?"}, {"PH", "Pick one"}, {"QTYPE", "SingleChoice"}, {"DTYPE", ""},
                        {"ANS", "Red, Green,Blue"}, {"MAX", "12abc"}},
            QJsonObject{{"ID", 2}, {"PAGE", kPage}, {"PORD", " 7"}, {"PTITLE", "Other title"}, {"SEC", "S1"}, {"QID", "Q2"},
                        {"VIS", "yes"}, {"QTYPE", "ShortText"}, {"ANS", ""}, {"MAX", "1.9"}, {"QORD", "x"}},
            QJsonObject{{"ID", 3}, {"PAGE", kPage}, {"SEC", "S2"}, {"STITLE", "Checks"}, {"QID", "Q3"}, {"MAND", "1"},
                        {"ATT", " true"}, {"QTYPE", "Boolean"}, {"MAX", "99999999999"}},
            QJsonObject{{"ID", 4}, {"PAGE", upper}, {"PORD", "x"}, {"SEC", "S1"}, {"QID", "Q4"}, {"VIS", "true"}, {"MAX", "-5"},
                        {"CUST", "TRUE"}},
            QJsonObject{{"ID", 5}, {"PAGE", "page-1"}, {"QID", "Q5"}, {"TEXT", "Unpaged"}, {"QTYPE", "Paragraph"}, {"ANS", "a,b"},
                        {"VIS", "TRUE"}, {"MAND", "true"}, {"MAX", "9"}, {"PH", "never"}},
            QJsonObject{{"ID", 6}, {"QID", "Q6"}},
            QJsonObject{{"ID", 7}, {"PAGE", kPage}, {"SEC", "S1"}, {"QID", "Q1"}, {"VIS", "TRUE"}},
        };
        const QJsonObject item{{"DataItemID", "DI_SURVEY"}, {"UpdateID", "1"}, {"Columns", columns}, {"Rows", rows}};
        // The rows must be stored before a survey is imported, since a survey whose data item is
        // missing gets no pages or questions from it.
        EXPECT_TRUE(importReportData(QJsonObject{{QStringLiteral("Data"), QJsonArray{item}}}).flag);
    }

    // The three placeholders are filled in one arg() call, so a percent sign in the inserted text
    // is not taken for a placeholder. structureKeys is the inside of a JSON object and may be
    // empty.
    static Ref<ZLFormModel> importSurvey(const QString &type, const QString &structureKeys, const QString &dataItemID = QStringLiteral("DI_SURVEY"))
    {
        const QString text = QStringLiteral(R"({"ID": "S", "Type": "%1", "DataItemID": "%2", "SurveyStructure": {%3}})")
                                 .arg(type, dataItemID, structureKeys);
        return importTemplate<ZLFormModel>(json(text.toUtf8().constData()));
    }

    // Returns the first exact match in the order of questions(). For Q1, which two rows define,
    // the checks rely on that being the record of row 1.
    static Ref<ZLFormModelQuestion> question(const Ref<ZLFormModel> &form, const QString &id)
    {
        for (const Ref<ZLFormModelQuestion> &q : form->questions())
            if (q->questionID() == id)
                return q;
        return {};
    }

    static Ref<ZLFormModelPage> page(const Ref<ZLFormModel> &form, const QString &id)
    {
        for (const Ref<ZLFormModelPage> &p : form->pages())
            if (p->pageID() == id)
                return p;
        return {};
    }

    // Accepts a null page and then gives null, so the result of page() can be passed straight in.
    // The page matters, as S1 occurs on more than one.
    static Ref<ZLFormModelSection> section(const Ref<ZLFormModelPage> &page, const QString &id)
    {
        if (page)
            for (const Ref<ZLFormModelSection> &s : page->sections())
                if (s->sectionID() == id)
                    return s;
        return {};
    }

    // Reads the stored value by key, so that a field left unset can be told from one that holds
    // empty text.
    static bool isSet(const Ref<ZLFormModelQuestion> &q, const char *key) { return q->valueForKey(QLatin1String(key)).isValid(); }
};

TEST_F(SurveyImportTest, DynamicSurvey_BuildsPagesSectionsAndQuestionsFromTheRows)
{
    // The nested page and question must be ignored for this type; the lookups at the end of the
    // test confirm it.
    const Ref<ZLFormModel> form = importSurvey(QStringLiteral("DynamicSurvey"), QString::fromLatin1(kMappings) + QStringLiteral(
        R"(, "Name": "Visit", "Description": "A visit", "NeedConfirmation": true,
            "Visualization": {"Pages": [{"PageID": "nested"}]}, "Questions": [{"ID": "nested"}])"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->type(), QStringLiteral("DynamicSurvey"));
    EXPECT_EQ(form->name(), QStringLiteral("Visit"));
    EXPECT_EQ(form->formDescription(), QStringLiteral("A visit"));
    EXPECT_TRUE(form->needConfirmation());
    EXPECT_TRUE(form->showWelcomeScreen());
    EXPECT_FALSE(form->formIcon());
    EXPECT_FALSE(form->callback().isValid());
    // The survey's data item only feeds its rows.
    EXPECT_EQ(form->dataItemID(), QStringLiteral(""));

    // The two pages are the lower-case and the capital spelling of kPage. Row 5 with page-1 and
    // row 6 with no page add questions but no page, so the seven rows give seven questions, with
    // Q1 counted twice.
    ASSERT_EQ(form->pagesCount(), 2);
    ASSERT_EQ(form->questionsCount(), 7);
    const Ref<ZLFormModelPage> first = page(form, kPage);
    ASSERT_TRUE(first);
    // The leading digit of 3rd is read and the rest dropped. Row 1 settles the ordinal and title;
    // the 7 and "Other title" of row 2 do not replace them.
    EXPECT_EQ(first->ordinal(), 3);
    EXPECT_EQ(first->pageTitle(), QStringLiteral("Visit"));
    ASSERT_EQ(first->sectionsCount(), 2);
    const Ref<ZLFormModelSection> where = section(first, QStringLiteral("S1"));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->ordinal(), 1);
    EXPECT_EQ(where->sectionTitle(), QStringLiteral("Where"));
    // Q1 is listed for row 1 and again for row 7. Q2 is in the same section but left out, as its
    // visibility cell says yes, which does not count as true. A missing cell does count as
    // visible, so Q3 is listed below.
    EXPECT_EQ(where->displayQuestionIDs(), (QStringList{QStringLiteral("Q1"), QStringLiteral("Q1")}));
    const Ref<ZLFormModelSection> checks = section(first, QStringLiteral("S2"));
    ASSERT_TRUE(checks);
    EXPECT_EQ(checks->ordinal(), 0);
    EXPECT_EQ(checks->sectionTitle(), QStringLiteral("Checks"));
    EXPECT_EQ(checks->displayQuestionIDs(), QStringList{QStringLiteral("Q3")});

    const Ref<ZLFormModelPage> capitals = page(form, kPage.toUpper());
    ASSERT_TRUE(capitals);
    EXPECT_EQ(capitals->ordinal(), 0);
    ASSERT_EQ(capitals->sectionsCount(), 1);
    EXPECT_EQ(section(capitals, QStringLiteral("S1"))->displayQuestionIDs(), QStringList{QStringLiteral("Q4")});
    EXPECT_FALSE(page(form, QStringLiteral("nested")));
    EXPECT_FALSE(question(form, QStringLiteral("nested")));
}

TEST_F(SurveyImportTest, DynamicSurvey_ConvertsEachRowsCellsAsTheMappingSays)
{
    const Ref<ZLFormModel> form = importSurvey(QStringLiteral("DynamicSurvey"), QString::fromLatin1(kMappings));
    ASSERT_TRUE(form);

    const Ref<ZLFormModelQuestion> q1 = question(form, QStringLiteral("Q1"));
    ASSERT_TRUE(q1);
    EXPECT_EQ(q1->questionText(), QStringLiteral("Which site?"));
    EXPECT_EQ(q1->questionType(), QStringLiteral("SingleChoice"));
    EXPECT_EQ(q1->placeholder(), QStringLiteral("Pick one"));
    EXPECT_EQ(q1->ordinal(), 2);
    EXPECT_TRUE(q1->isMandatory());
    EXPECT_TRUE(q1->isVisible());
    EXPECT_FALSE(q1->allowAttachments());
    EXPECT_FALSE(q1->allowCustomAnswer());
    // An empty DTYPE cell is stored as empty text, so the field is set; in the unpaged Q5 it stays
    // unset.
    EXPECT_TRUE(isSet(q1, "validationType"));
    EXPECT_EQ(q1->validationType(), QStringLiteral(""));
    // Digits are read up to the first other character, so 12abc gives 12, and in the same way the
    // 1.9 of Q2 gives 1.
    EXPECT_EQ(q1->maxAnswerLength(), 12);
    // The cell is split at each comma without trimming, hence the space before Green.
    EXPECT_EQ(q1->questionOptions().toStringList(), (QStringList{QStringLiteral("Red"), QStringLiteral(" Green"), QStringLiteral("Blue")}));

    const Ref<ZLFormModelQuestion> q2 = question(form, QStringLiteral("Q2"));
    ASSERT_TRUE(q2);
    // An empty cell still counts as an answer set and splits into one empty item; a missing cell,
    // as in Q3, gives no options at all.
    EXPECT_EQ(q2->questionOptions().toStringList(), QStringList{QString()});
    EXPECT_EQ(q2->maxAnswerLength(), 1);
    EXPECT_EQ(q2->ordinal(), 0);
    EXPECT_EQ(q2->placeholder(), QStringLiteral(""));

    const Ref<ZLFormModelQuestion> q3 = question(form, QStringLiteral("Q3"));
    ASSERT_TRUE(q3);
    // 99999999999 does not fit an int and is held at the largest value instead of wrapping.
    EXPECT_EQ(q3->maxAnswerLength(), 2147483647);
    EXPECT_FALSE(q3->questionOptions().isValid());
    // Neither 1 nor the word true with a leading space is accepted as true, although letter case
    // does not matter: TRUE makes Q1 mandatory.
    EXPECT_FALSE(q3->isMandatory());
    EXPECT_FALSE(q3->allowAttachments());
    EXPECT_TRUE(q3->isVisible());

    const Ref<ZLFormModelQuestion> q4 = question(form, QStringLiteral("Q4"));
    ASSERT_TRUE(q4);
    EXPECT_EQ(q4->maxAnswerLength(), -5);
    EXPECT_TRUE(q4->allowCustomAnswer());

    // Unpaged rows give a question with its identifier, text, type word and options only.
    const Ref<ZLFormModelQuestion> q5 = question(form, QStringLiteral("Q5"));
    ASSERT_TRUE(q5);
    EXPECT_EQ(q5->questionText(), QStringLiteral("Unpaged"));
    EXPECT_EQ(q5->questionType(), QStringLiteral("Paragraph"));
    EXPECT_EQ(q5->questionOptions().toStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Row 5 does hold true, 9 and never for the mandatory flag, length and placeholder, but they
    // are dropped because it has no page.
    EXPECT_FALSE(q5->isMandatory());
    EXPECT_EQ(q5->maxAnswerLength(), 0);
    EXPECT_FALSE(isSet(q5, "placeholder"));
    EXPECT_FALSE(isSet(q5, "validationType"));
    const Ref<ZLFormModelQuestion> q6 = question(form, QStringLiteral("Q6"));
    ASSERT_TRUE(q6);
    EXPECT_EQ(q6->questionText(), QStringLiteral(""));
    EXPECT_FALSE(q6->questionOptions().isValid());
}

TEST_F(SurveyImportTest, SurveySettings_TakeTheirDefaultsAndKeepTheCallbackAsSent)
{
    // One set of structure keys with the settings expected from it. An invalid callback means that
    // none is stored, and icon tells whether the form has an icon of its own.
    struct Case
    {
        const char *name;
        const char *keys;
        bool welcome;
        bool confirmation;
        QVariant callback;
        bool icon;
    };
    // Text is not converted for the two switches, so the words false and true leave the defaults
    // in place, and a plain string gives no icon. The numbers 0 and 1 do set the switches.
    // Callbacks keep their JSON type, whether object, list or text.
    const Case cases[] = {
        {"nothing", "", true, false, QVariant(), false},
        {"welcome as text", R"("ShowWelcomeScreen": "false", "NeedConfirmation": "true", "Icon": "e926")", true, false, QVariant(), false},
        {"welcome off", R"("ShowWelcomeScreen": 0, "NeedConfirmation": 1, "Icon": {"Value": "e9c1"})", false, true, QVariant(), true},
        {"callback object", R"("Callback": {"Campaign": "Winter"})", true, false, QVariantMap{{QStringLiteral("Campaign"), QStringLiteral("Winter")}}, false},
        {"callback list", R"("Callback": [1, "a"])", true, false, QVariantList{1, QStringLiteral("a")}, false},
        {"callback text", R"("Callback": "send")", true, false, QStringLiteral("send"), false},
        // The store keeps no null value: a null callback reads back as none, which every reader
        // treats alike (only a dictionary adds to the submission).
        {"callback null", R"("Callback": null)", true, false, QVariant(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No data item called none was stored, so no rows reach the form and its page and question
        // counts stay 0.
        const Ref<ZLFormModel> form = importSurvey(QStringLiteral("Survey"), QString::fromLatin1(c.keys), QStringLiteral("none"));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->showWelcomeScreen(), c.welcome);
        EXPECT_EQ(form->needConfirmation(), c.confirmation);
        EXPECT_EQ(form->callback().isValid(), c.callback.isValid());
        if (c.callback.isValid()) {
            // The types are compared as well because QVariant's equality can convert between some
            // types and so hide a difference.
            EXPECT_EQ(form->callback().metaType(), c.callback.metaType());
            EXPECT_EQ(form->callback(), c.callback);
        }
        ASSERT_EQ(bool(form->formIcon()), c.icon);
        if (c.icon) {
            EXPECT_EQ(form->formIcon()->value(), QStringLiteral("e9c1"));
            EXPECT_EQ(form->formIcon()->shape(), QStringLiteral("Circle"));
        }
        EXPECT_EQ(form->pagesCount(), 0);
        EXPECT_EQ(form->questionsCount(), 0);
    }
    // Seven imports under the same ID leave one form, and the icon of the "welcome off" case has
    // gone with the form it belonged to.
    EXPECT_EQ(countOf<ZLFormModel>(), 1);
    EXPECT_EQ(countOf<ZLAppIcon>(), 1); // the application's
}

TEST_F(SurveyImportTest, Survey_AddsTheNestedPagesAndQuestionsToThoseOfTheRows)
{
    // The lists mix proper entries with wrong types to show which are skipped and which are kept
    // with defaults. Pages and sections just need to be objects, while a question also needs an ID
    // that is text.
    const Ref<ZLFormModel> form = importSurvey(QStringLiteral("Survey"), QString::fromLatin1(kMappings) + QStringLiteral(R"(,
        "Visualization": {"Pages": [
            {"Ordinal": 2, "PageID": "P2", "PageTitle": "Checks", "Sections": [
                {"Ordinal": 1, "SectionID": "S1", "SectionTitle": "Fire", "DisplayType": "List", "DisplayQuestionIDs": ["N1", "unknown", 3]},
                {"SectionID": 5}, "S3"]},
            {}, 7, {"PageID": "P3", "Sections": {"SectionID": "S"}}]},
        "Questions": [
            {"ID": "N1", "Ordinal": 1, "IsMandatory": true, "Attachments": 1, "CustomAnswer": false, "QuestionText": "Exits clear?",
             "Style": {"PlaceHolder": "Yes or no", "Type": "Boolean"}, "ValidationType": "Integer", "Data": [1, "a"], "MaxAnswerLength": 2.9},
            {"ID": "N2", "Style": "Boolean", "IsMandatory": "true"},
            {"ID": 3}, {"QuestionText": "no ID"}, "N4"])"));
    ASSERT_TRUE(form);
    // Two pages come from the rows; P2, the empty object and P3 are added, and the number 7 is
    // skipped.
    EXPECT_EQ(form->pagesCount(), 2 + 3);
    // N1 and N2 join the seven row questions. The numeric ID, the missing ID and the bare string
    // N4 each drop their entry.
    EXPECT_EQ(form->questionsCount(), 7 + 2);

    const Ref<ZLFormModelPage> checks = page(form, QStringLiteral("P2"));
    ASSERT_TRUE(checks);
    EXPECT_EQ(checks->ordinal(), 2);
    EXPECT_EQ(checks->pageTitle(), QStringLiteral("Checks"));
    ASSERT_EQ(checks->sectionsCount(), 2);
    const Ref<ZLFormModelSection> fire = section(checks, QStringLiteral("S1"));
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->sectionTitle(), QStringLiteral("Fire"));
    EXPECT_EQ(fire->displayType(), QStringLiteral("List"));
    // The IDs are stored as listed, without a check that such a question exists, and the number 3
    // becomes text.
    EXPECT_EQ(fire->displayQuestionIDs(), (QStringList{QStringLiteral("N1"), QStringLiteral("unknown"), QStringLiteral("3")}));
    // A numeric SectionID is not converted: it reads as an empty ID, under which the section is
    // found.
    const Ref<ZLFormModelSection> bare = section(checks, QStringLiteral(""));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->displayType(), QStringLiteral(""));
    EXPECT_TRUE(bare->displayQuestionIDs().isEmpty());
    const Ref<ZLFormModelPage> empty = page(form, QStringLiteral(""));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ordinal(), 0);
    EXPECT_EQ(empty->pageTitle(), QStringLiteral(""));
    EXPECT_EQ(empty->sectionsCount(), 0);
    EXPECT_EQ(page(form, QStringLiteral("P3"))->sectionsCount(), 0);

    const Ref<ZLFormModelQuestion> n1 = question(form, QStringLiteral("N1"));
    ASSERT_TRUE(n1);
    EXPECT_EQ(n1->ordinal(), 1);
    EXPECT_TRUE(n1->isMandatory());
    EXPECT_TRUE(n1->allowAttachments());
    EXPECT_FALSE(n1->allowCustomAnswer());
    EXPECT_EQ(n1->questionText(), QStringLiteral("Exits clear?"));
    EXPECT_EQ(n1->placeholder(), QStringLiteral("Yes or no"));
    EXPECT_EQ(n1->questionType(), QStringLiteral("Boolean"));
    EXPECT_EQ(n1->validationType(), QStringLiteral("Integer"));
    EXPECT_EQ(n1->maxAnswerLength(), 2);
    const QVariantList options = n1->questionOptions().toList();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options.at(0).toInt(), 1);
    EXPECT_EQ(options.at(1).toString(), QStringLiteral("a"));
    const Ref<ZLFormModelQuestion> n2 = question(form, QStringLiteral("N2"));
    ASSERT_TRUE(n2);
    // Style is text instead of an object, so neither the placeholder nor the type can be read from
    // it.
    EXPECT_EQ(n2->placeholder(), QStringLiteral(""));
    EXPECT_EQ(n2->questionType(), QStringLiteral(""));
    // A nested question without the key gets the word none, unlike a row question, whose empty
    // cell gives empty text.
    EXPECT_EQ(n2->validationType(), QStringLiteral("none"));
    // Text does not set a flag in nested JSON, whereas a row cell holding the word true does.
    EXPECT_FALSE(n2->isMandatory());
    EXPECT_FALSE(n2->questionOptions().isValid());
}

TEST_F(SurveyImportTest, Survey_WithoutNestedPagesObject_KeepsQuestions_OrWithoutPages_IsNotImported)
{
    // The counts are totals in the store. The rows alone give 2 pages and 7 questions, so 8 means
    // that the nested N1 was added.
    struct Case
    {
        const char *name;
        const char *keys;
        bool imported;
        int pages;
        int questions;
    };
    // A Visualization that is absent or not an object is ignored, and so is a Pages value that is
    // an object instead of a list. A Visualization object whose Pages is missing or null, however,
    // makes the import reject the whole survey, rows included.
    const Case cases[] = {
        {"no visualization", R"("Questions": [{"ID": "N1"}])", true, 2, 8},
        {"visualization not an object", R"("Visualization": [{"PageID": "P"}], "Questions": [{"ID": "N1"}])", true, 2, 8},
        {"pages not a list", R"("Visualization": {"Pages": {"PageID": "P"}}, "Questions": [{"ID": "N1"}])", true, 2, 8},
        {"questions not a list", R"("Visualization": {"Pages": []}, "Questions": {"ID": "N1"})", true, 2, 7},
        {"visualization without pages", R"("Visualization": {}, "Questions": [{"ID": "N1"}], "Icon": {"Value": "e9c1"})", false, 0, 0},
        {"pages null", R"("Visualization": {"Pages": null}, "Icon": {})", false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<ZLFormModel> form = importSurvey(QStringLiteral("Survey"), QString::fromLatin1(kMappings) + QStringLiteral(", ")
                                                                                  + QString::fromLatin1(c.keys));
        // The ID is the same in each case, so a rejected survey also takes away the form that an
        // earlier case left.
        ASSERT_EQ(bool(form), c.imported);
        // Whatever the import built for a survey it rejects is gone with it.
        EXPECT_EQ(countOf<ZLFormModel>(), c.imported ? 1 : 0);
        EXPECT_EQ(countOf<ZLFormModelPage>(), c.pages);
        EXPECT_EQ(countOf<ZLFormModelQuestion>(), c.questions);
        // The rows give three sections: S1 and S2 on the lower-case page and S1 on the page in
        // capitals.
        EXPECT_EQ(countOf<ZLFormModelSection>(), c.imported ? 3 : 0);
        EXPECT_EQ(countOf<ZLAppIcon>(), 1); // the application's
    }
}

TEST_F(SurveyImportTest, Survey_WithoutRowsOrMapping_GivesWhatTheRowsCanSay)
{
    // No data item: no rows; no mapping: one bare unpaged question per row.
    const Ref<ZLFormModel> withoutItem = importSurvey(QStringLiteral("DynamicSurvey"), QString::fromLatin1(kMappings), QStringLiteral("missing"));
    ASSERT_TRUE(withoutItem);
    EXPECT_EQ(withoutItem->pagesCount(), 0);
    EXPECT_EQ(withoutItem->questionsCount(), 0);

    const Ref<ZLFormModel> unmapped = importSurvey(QStringLiteral("DynamicSurvey"), QStringLiteral(R"("SurveyMappings": "PAGE")"));
    ASSERT_TRUE(unmapped);
    EXPECT_EQ(unmapped->pagesCount(), 0);
    // With no column assigned to a field even the question ID is empty, yet each of the seven rows
    // still yields a record.
    ASSERT_EQ(unmapped->questionsCount(), 7);
    for (const Ref<ZLFormModelQuestion> &q : unmapped->questions()) {
        EXPECT_EQ(q->questionID(), QStringLiteral(""));
        EXPECT_EQ(q->questionText(), QStringLiteral(""));
        EXPECT_EQ(q->questionType(), QStringLiteral(""));
        EXPECT_FALSE(q->questionOptions().isValid());
    }
}

} // namespace
} // namespace importtest
