// For people to look at: every question cell kind empty, answered and flagged by the mandatory
// check, on two survey pages (the text rows; the date, choice and yes/no rows), at the tablet
// and phone profiles.

#include "FormsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "platform/kit/TableView.h"

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Builds two one-section survey pages, fills their question models with fixed content and saves
// pictures for a person to judge. The assertions cover only that each picture could be saved. Each
// test builds its page, calls show() with the profile under test, and then changes the models
// directly. The screen does not follow those changes by itself here: grab() reloads the table
// first, so a state must be complete in the models before grab() is called. The order is empty,
// answered, then cleared and flagged, on the same screen.
struct GrabCase
{
    // Goes into both the GoogleTest case name and the picture file names. It must not be null,
    // since the name generator makes a std::string of it, and it must be unique and made of
    // letters and digits.
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class QuestionCellGrabs : public FormScreenTest, public ::testing::WithParamInterface<GrabCase>
{
protected:
    // Called before show(), so the questions and their section exist when the screen is made.
    void textPage()
    {
        // Mandatory questions give the flagged picture its reason, and the "none" validation type
        // is set on every text row alike.
        auto q = [this](const char *id, const char *type, int ordinal, const char *text, bool attachments, const char *placeholder) {
            Ref<ZLFormModelQuestion> made = question(QString::fromLatin1(id), QString::fromLatin1(type), ordinal, QString::fromLatin1(text));
            made->setAllowAttachments(attachments);
            made->setPlaceholder(QString::fromLatin1(placeholder));
            made->setIsMandatory(true);
            made->setValidationType(QStringLiteral("none"));
        };
        q("T1", "ShortText", 1, "Your name", false, "First and last name");
        // The tags in this text let a viewer see whether markup is shown as typed or interpreted.
        q("T2", "ShortText", 2, "Where is the meter? <b>not bold</b>", true, "Room or corridor");
        q("T3", "Paragraph", 3, "Anything else the site manager should know?", false, "Comments");
        q("T4", "Paragraph", 4, "Describe each hazard and where it is", true, "Aisle, bay, what you saw");
        section(page(QStringLiteral("P1"), 1, QStringLiteral("Texts")), QStringLiteral("S1"), 1,
                {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")}, QStringLiteral("Text answers"));
    }
    void choicePage()
    {
        auto q = [this](const char *id, const char *type, int ordinal, const char *text, bool attachments) {
            Ref<ZLFormModelQuestion> made = question(QString::fromLatin1(id), QString::fromLatin1(type), ordinal, QString::fromLatin1(text));
            made->setAllowAttachments(attachments);
            made->setIsMandatory(true);
            made->setPlaceholder(QStringLiteral("Tap to choose"));
            made->setQuestionOptions(QVariantList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
        };
        q("D1", "Date", 1, "When did the inspection take place?", false);
        q("D2", "Date", 2, "When is the next visit?", false);
        q("C1", "SingleChoice", 3, "Which colour is the door?", false);
        q("C2", "MultipleChoice", 4, "Which hazards did you find?", true);
        q("B1", "Boolean", 5, "Are all emergency exits clear and signed?", false);
        section(page(QStringLiteral("P1"), 1, QStringLiteral("Choices")), QStringLiteral("S1"), 1,
                {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("B1")},
                QStringLiteral("Dates and choices"));
    }
    // Both pages have a single section, so index 0 covers the whole page and the list index equals
    // the table row.
    QList<FormViewModelRef> models() const { return screen->currentPage()->sections().at(0)->questions(); }
    // Saves the top of the table, for example as "question-cells-text-empty-tablet". Scrolling
    // back to the top is needed because the previous call may have left the table at its bottom.
    void grab(const QString &what, const QString &state)
    {
        screen->tableView()->reloadData();
        settle();
        screen->tableView()->setContentOffset(QPoint(0, 0));
        settle();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("question-cells-%1-%2-%3").arg(what, state, QLatin1String(GetParam().name))));
        // On a phone the rows further down come into view at the bottom.
        kit::TableView *table = screen->tableView();
        // A maximum offset of 0 means that all rows fit, and a second picture would equal the
        // first.
        if (table->maximumOffset().y() > 0) {
            table->setContentOffset(table->maximumOffset());
            settle();
            EXPECT_TRUE(tests::saveGrab(harness->grab(),
                                        QStringLiteral("question-cells-%1-%2-%3-bottom").arg(what, state, QLatin1String(GetParam().name))));
        }
    }
    // Highlights the rows without a value. A yes/no question is cleared to false, which is still a
    // valid QVariant, so validity alone would leave it out and its type is tested as well.
    void flagAll()
    {
        for (const FormViewModelRef &m : models())
            m->setShouldHighlighMandatory(!m->value().isValid() || m->questionType() == QLatin1String("Boolean"));
    }
};

TEST_P(QuestionCellGrabs, TextRows_EmptyAnsweredFlagged)
{
    textPage();
    show(GetParam().device);
    grab(QStringLiteral("text"), QStringLiteral("empty"));
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    // The list holds shared references, so setting values through it changes the very models that
    // the screen shows.
    const QList<FormViewModelRef> m = models();
    m[0]->setValue(QStringLiteral("Jordan Lee"));
    m[1]->setValue(QStringLiteral("Basement, <i>behind</i> the boiler"));
    m[1]->setSelectedImages(QList<QImage>{photo, photo});
    m[2]->setValue(QStringLiteral("The gate code changed last week. Ask the site manager for the new one before the next visit."));
    m[3]->setValue(QStringLiteral("Wet floor by bay 4.\nLoose cabling along aisle 7, taped down for now."));
    grab(QStringLiteral("text"), QStringLiteral("answered"));
    // Every value goes back to an invalid QVariant, which makes flagAll() highlight all four rows.
    for (const FormViewModelRef &model : m) {
        model->setValue(QVariant());
        model->setSelectedImages(std::nullopt);
    }
    flagAll();
    grab(QStringLiteral("text"), QStringLiteral("flagged"));
}

TEST_P(QuestionCellGrabs, DateChoiceAndSwitchRows_EmptyAnsweredFlagged)
{
    choicePage();
    show(GetParam().device);
    QList<FormViewModelRef> m = models();
    // Only the second date is expanded, so one picture shows both the collapsed and the open form
    // of a date row.
    m[1]->setIsExpanded(true);
    // The dates have a fixed value even in the "empty" picture, which keeps it the same whatever
    // day the test runs.
    for (const FormViewModelRef &model : m)
        if (model->questionType() == QLatin1String("Date"))
            model->setValue(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    grab(QStringLiteral("choice"), QStringLiteral("empty"));
    // Indexes count from 0: 1 is "Green" here, and {0, 2} below are "Red" and "Blue", joined by a
    // custom value with tags in it.
    m[2]->setSelectedIndexes(QList<int>{1});
    m[3]->setSelectedIndexes(QList<int>{0, 2});
    m[3]->setCustomValue(QStringLiteral("Teal <b>paint</b>"));
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 60));
    m[3]->setSelectedImages(QList<QImage>{photo, photo, photo});
    m[4]->setValue(true);
    grab(QStringLiteral("choice"), QStringLiteral("answered"));
    for (const FormViewModelRef &model : m) {
        model->setSelectedIndexes(std::nullopt);
        model->setCustomValue(QString());
        model->setSelectedImages(std::nullopt);
        // The value is cleared last, because setting the selected indexes can itself change the
        // value of a choice question.
        model->setValue(model->questionType() == QLatin1String("Boolean") ? QVariant(false) : QVariant());
    }
    flagAll();
    grab(QStringLiteral("choice"), QStringLiteral("flagged"));
}

// Two profiles for each of the two tests make four cases, with three states each.
INSTANTIATE_TEST_SUITE_P(Profiles, QuestionCellGrabs,
                         ::testing::Values(GrabCase{"tablet", kit::DeviceProfile::tablet()},
                                           GrabCase{"phone", kit::DeviceProfile::phone()}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace formstest
