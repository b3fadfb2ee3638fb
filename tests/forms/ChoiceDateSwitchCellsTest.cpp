// The date, choice and yes/no question cells: the collapsed and expanded date rows (in English
// whatever the device's language), the choice summary and the list written into `value` (both
// choice cells, both choice types), and the switch's states and reuse.

#include "QuestionCellsSupport.h"

#include "forms/cells/ListTableViewCell.h"
#include "forms/cells/ListWithAttachmentsTableViewCell.h"
#include "forms/cells/LongDateTableViewCell.h"
#include "forms/cells/ShortDateTableViewCell.h"
#include "forms/cells/SwitchTableViewCell.h"

#include "Model/ZLDateFormatter.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Font.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Holds only the harness. Each test loads the cells it needs as locals, and these are destroyed
// when the test body ends, before `TearDown` lets go of the harness.
class QuestionCellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }
    void SetUp() override { harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone()); }
    void TearDown() override { harness.reset(); }

    std::unique_ptr<kit::test::Harness> harness;
};

// --- Dates ---

const QDateTime kMoment(QDate(2026, 3, 5), QTime(23, 40, 12));

TEST_F(QuestionCellTest, ShortDate_ShowsTheDayOfADate_LeavesItForAnythingElse)
{
    std::unique_ptr<ShortDateTableViewCell> cell = loadCell<ShortDateTableViewCell>(ShortDateTableViewCell::NibName);
    ASSERT_TRUE(cell && cell->dateLabel());
    FormViewModelRef m = questionModel(QStringLiteral("Date"), kMoment);
    cell->setModel(m);
    EXPECT_EQ(cell->dateLabel()->text(), QStringLiteral("Mar-05-2026"));
    EXPECT_EQ(cell->questionLabel()->text(), m->questionText());
    EXPECT_EQ(cell->dateLabel()->textColor(), SkinManager::defaultManager().colors().formAnswerColor());
    // The label shows only the day, but drawing must not cut the stored value down to it: 23:40:12
    // is still there.
    EXPECT_EQ(m->value(), QVariant(kMoment)) << "the model keeps the moment";
    // A string that looks like a date, a bool and no value at all. There is no `prepareForReuse`
    // between the draws, so the label keeps the earlier day; clearing it is the job of reuse, not
    // of `setModel`.
    for (const QVariant &wrong : {QVariant(QStringLiteral("2026-03-05")), QVariant(true), QVariant()}) {
        m->setValue(wrong);
        cell->setModel(m);
        EXPECT_EQ(cell->dateLabel()->text(), QStringLiteral("Mar-05-2026")) << "left as it was";
    }
    cell->prepareForReuse();
    EXPECT_TRUE(cell->dateLabel()->text().isEmpty());
    EXPECT_TRUE(cell->questionLabel()->text().isEmpty());
    // Text in place of a date, this time after reuse: the draw has nothing to show and the label
    // stays empty.
    FormViewModelRef text = questionModel(QStringLiteral("Date"), QStringLiteral("tomorrow"));
    text->setQuestionText(QString());
    cell->setModel(text);
    EXPECT_TRUE(cell->dateLabel()->text().isEmpty()) << "a reused row with no date shows none";
    EXPECT_TRUE(cell->questionLabel()->text().isEmpty());
}

TEST_F(QuestionCellTest, DateLabels_InEnglish_WhateverTheDevicesLanguage)
{
    // A default-constructed `QLocale` is a copy of the current default, kept here so that it can
    // be put back.
    const QLocale previous;
    // Set before the cells are loaded, so that both loading and drawing happen under German. There
    // May is "Mai", which the label checks would catch.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::unique_ptr<ShortDateTableViewCell> collapsed = loadCell<ShortDateTableViewCell>(ShortDateTableViewCell::NibName);
    std::unique_ptr<LongDateTableViewCell> expanded = loadCell<LongDateTableViewCell>(LongDateTableViewCell::NibName);
    const QDateTime may(QDate(2026, 5, 14), QTime(8, 0));
    collapsed->setModel(questionModel(QStringLiteral("Date"), may));
    expanded->setModel(questionModel(QStringLiteral("Date"), may));
    // Put back before the checks, so the rest of the process doesn't run in German. The texts
    // compared below were already set by the draws above.
    QLocale::setDefault(previous);
    EXPECT_EQ(collapsed->dateLabel()->text(), QStringLiteral("May-14-2026"));
    EXPECT_EQ(expanded->dateLabel()->text(), QStringLiteral("May-14-2026"));
    EXPECT_EQ(expanded->datePicker()->localeIdentifier(), QStringLiteral("en"));
    // The calendar inside the picker has a locale of its own, so it is checked apart from the
    // picker's identifier.
    EXPECT_EQ(expanded->datePicker()->calendar()->locale().language(), QLocale::English);
}

TEST_F(QuestionCellTest, LongDate_PickerAndLabelFromTheModel_TurningStoresTheMoment)
{
    std::unique_ptr<LongDateTableViewCell> cell = loadCell<LongDateTableViewCell>(LongDateTableViewCell::NibName);
    ASSERT_TRUE(cell && cell->datePicker());
    FormViewModelRef m = questionModel(QStringLiteral("Date"), kMoment);
    m->setIsExpanded(true);
    m->setIsMandatory(true);
    // Flagged before the draw, so that the pick below has a highlight to clear.
    m->setShouldHighlighMandatory(true);
    cell->setModel(m);
    // Compares the full moment: the picker must take over the time as well, or the pick below
    // could not keep it.
    EXPECT_EQ(cell->datePicker()->date(), kMoment);
    EXPECT_EQ(cell->dateLabel()->text(), QStringLiteral("Mar-05-2026"));
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 1.0);

    // The user picks the 9th on the calendar: the day changes, the time of day stays.
    cell->datePicker()->calendar()->setSelectedDate(QDate(2026, 3, 9));
    EXPECT_EQ(cell->dateLabel()->text(), QStringLiteral("Mar-09-2026"));
    // Stops the test here if the stored value is of another type, since `toDateTime` would
    // otherwise convert it and could hide that.
    ASSERT_EQ(m->value().typeId(), QMetaType::QDateTime);
    // The 9th from the pick, 23:40:12 from the model.
    EXPECT_EQ(m->value().toDateTime(), QDateTime(QDate(2026, 3, 9), kMoment.time()));
    EXPECT_FALSE(m->shouldHighlighMandatory());
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 0.0);
    EXPECT_TRUE(m->isExpanded()) << "a pick does not collapse the row";

    // Collapsed again, the short row shows the day just picked.
    std::unique_ptr<ShortDateTableViewCell> collapsed = loadCell<ShortDateTableViewCell>(ShortDateTableViewCell::NibName);
    // Both rows share one model, and through it the pick reaches the collapsed row; the two cells
    // don't know of each other.
    collapsed->setModel(m);
    EXPECT_EQ(collapsed->dateLabel()->text(), QStringLiteral("Mar-09-2026"));

    // Reused for a question without a date: today's day on the label and on the picker, never
    // the row before's.
    cell->prepareForReuse();
    EXPECT_TRUE(cell->dateLabel()->text().isEmpty());
    // A number that reads like a date but isn't one. The expanded row falls back to today, unlike
    // the short row, which stays empty.
    FormViewModelRef wrong = questionModel(QStringLiteral("Date"), 20260305);
    cell->setModel(wrong);
    EXPECT_EQ(cell->dateLabel()->text(), BaseFormTableViewCell::cellDateFormatter().stringFromDate(QDateTime::currentDateTime()));
    EXPECT_EQ(cell->datePicker()->date().date(), QDate::currentDate());
    // Showing today is not an answer: the fallback appears on screen but is not written to the
    // model.
    EXPECT_EQ(wrong->value(), QVariant(20260305)) << "kept until the user turns the picker";
}

// --- Choices ---

struct ChoiceCase
{
    // Goes into the trace of a failure, together with the question type and the kind of cell.
    const char *name;
    QVariantList options;
    // `std::nullopt` is a question nobody has touched, an empty list one with nothing chosen; both
    // give no answer. The numbers are positions in `options`.
    std::optional<QList<int>> indexes;
    // A null string means no custom answer. An empty string that isn't null does count as one, so
    // the table uses `QString()` and `QStringLiteral("")` on purpose.
    QString customValue;
    // The text expected when the question is not flagged; for a case without an answer this is the
    // placeholder.
    QString summary;
    // Also tells whether the case counts as answered: an invalid variant stands for no answer, and
    // the test derives the expected flag, highlight and colours from that.
    QVariant value;
};

const QVariantList kColours{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")};
const QString kPlaceholder = QStringLiteral("Aisle, bay, what you saw");

// The variant holds a `QStringList`, the type the cells must write. A `QVariantList` with the same
// texts would fail the type check in the test.
QVariant texts(const QStringList &list)
{
    return QVariant(list);
}

// The expected answer is built by going through the indexes in stored order, dropping those that
// point at no text, and adding the custom answer last. With three colours, {-1, 0, 3, 99} keeps
// only 0 and gives "Red"; {2, 0} gives "Blue, Red", and {1, 1} gives "Green" twice. In the last
// case every index is in range, but option 1 is a number and option 2 is empty, so only "Red" and
// "<b>Blue</b>" remain, the markup kept as plain characters.
const ChoiceCase kChoiceCases[] = {
    {"Nothing", kColours, std::nullopt, QString(), kPlaceholder, QVariant()},
    {"EmptyIndexes", kColours, QList<int>{}, QString(), kPlaceholder, QVariant()},
    {"RedBlue", kColours, QList<int>{0, 2}, QString(), QStringLiteral("Red, Blue"), texts({"Red", "Blue"})},
    {"RedBlueTeal", kColours, QList<int>{0, 2}, QStringLiteral("Teal"), QStringLiteral("Red, Blue, Teal"), texts({"Red", "Blue", "Teal"})},
    {"TealOnly", kColours, std::nullopt, QStringLiteral("Teal"), QStringLiteral("Teal"), texts({"Teal"})},
    {"EmptyCustomAnswer", kColours, QList<int>{}, QStringLiteral(""), QStringLiteral(""), texts({""})},
    {"RepeatedIndex", kColours, QList<int>{1, 1}, QString(), QStringLiteral("Green, Green"), texts({"Green", "Green"})},
    {"StoredOrder", kColours, QList<int>{2, 0}, QString(), QStringLiteral("Blue, Red"), texts({"Blue", "Red"})},
    {"OutOfRangeSkipped", kColours, QList<int>{-1, 0, 3, 99}, QString(), QStringLiteral("Red"), texts({"Red"})},
    {"OnlyOutOfRange", kColours, QList<int>{5}, QString(), kPlaceholder, QVariant()},
    {"OutOfRangeWithCustom", kColours, QList<int>{5}, QStringLiteral("Teal"), QStringLiteral("Teal"), texts({"Teal"})},
    {"NoOptionList", QVariantList{}, QList<int>{0, 1}, QString(), kPlaceholder, QVariant()},
    {"OptionsNotTexts", QVariantList{QStringLiteral("Red"), 7, QVariant(), QStringLiteral("<b>Blue</b>")}, QList<int>{0, 1, 2, 3},
     QString(), QStringLiteral("Red, <b>Blue</b>"), texts({"Red", "<b>Blue</b>"})},
};

// Lets one test body drive both choice cells. `BaseFormTableViewCell` is the common type for
// drawing and reuse, and the functions reach the members specific to choices on the concrete
// class.
struct ChoiceCell
{
    // Owns the cell. The functions below hold a plain pointer to the same object, so they may be
    // called only while this member keeps it alive.
    std::unique_ptr<BaseFormTableViewCell> cell;
    std::function<kit::Label *()> selectionLabel;
    std::function<QStringList()> selectedValues;
    std::function<QList<int>()> selectedIndexes;
    std::function<bool()> isSingleSelect;
};

// Works for any cell class that has a `NibName` and the four accessors used here.
template <class Cell>
ChoiceCell loadChoiceCell()
{
    std::unique_ptr<Cell> cell = loadCell<Cell>(Cell::NibName);
    // Taken before the move, because `cell` is null afterwards. Moving the `unique_ptr` leaves the
    // object where it is, so the pointer captured by the functions stays good.
    Cell *raw = cell.get();
    return {std::move(cell), [raw] { return raw->selectionLabel(); }, [raw] { return raw->selectedValues(); },
            [raw] { return raw->selectedIndexes(); }, [raw] { return raw->isSingleSelect(); }};
}

TEST_F(QuestionCellTest, ChoiceSummaryAndValue_BothCells_BothTypes)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    ChoiceCell plain = loadChoiceCell<ListTableViewCell>();
    ChoiceCell photos = loadChoiceCell<ListWithAttachmentsTableViewCell>();
    // Thirteen cases for two types and two cells make 52 rounds with the same expectations. A
    // single choice with two stored indexes still gives both texts: the type sets `isSingleSelect`
    // but doesn't limit the answer.
    for (ChoiceCell *choice : {&plain, &photos}) {
        for (const char *type : {"SingleChoice", "MultipleChoice"}) {
            for (const ChoiceCase &c : kChoiceCases) {
                SCOPED_TRACE(std::string(type) + " " + c.name + (choice == &photos ? " with attachments" : ""));
                // The two cells live through all the rounds, so whatever one case leaves behind
                // would show up in the next.
                choice->cell->prepareForReuse();
                // The model starts without a value, so any value found after the draw was written
                // by the cell.
                FormViewModelRef m = questionModel(QString::fromLatin1(type), QVariant(), choice == &photos);
                m->setPlaceholder(kPlaceholder);
                m->setQuestionOptions(c.options);
                m->setSelectedIndexes(c.indexes);
                m->setCustomValue(c.customValue);
                m->setIsMandatory(true);
                // Every case starts out flagged. The first draw then shows both outcomes: an
                // answer clears the flag, and no answer leaves the highlight on.
                m->setShouldHighlighMandatory(true);
                choice->cell->setModel(m);
                const bool answered = c.value.isValid();
                EXPECT_EQ(m->value(), c.value);
                // Checks the type as well: a list of texts when answered, and no value at all
                // otherwise, not an empty list.
                EXPECT_EQ(m->value().typeId(), answered ? QMetaType::QStringList : QMetaType::UnknownType);
                EXPECT_EQ(choice->selectedValues(), answered ? c.value.toStringList() : QStringList());
                EXPECT_EQ(m->shouldHighlighMandatory(), !answered) << "only an answer clears the flag";
                EXPECT_EQ(kit::view::alpha(choice->cell->highLightView()), answered ? 0.0 : 1.0);
                kit::Label *summary = choice->selectionLabel();
                // While the question is flagged, a missing answer brings up this prompt in the
                // mandatory colour in place of the model's placeholder.
                EXPECT_EQ(summary->text(), answered ? c.summary : QStringLiteral("Please add your answer"));
                EXPECT_EQ(summary->textColor(), answered ? colors.formAnswerColor() : colors.formMandatoryColor());
                // The option "<b>Blue</b>" must appear with its tags as typed, so the label must
                // not treat its text as rich.
                EXPECT_FALSE(summary->isRichText());
                EXPECT_EQ(choice->isSingleSelect(), QLatin1String(type) == QLatin1String("SingleChoice"));
                // The cell's own list must hold no index that falls outside the options, even when
                // the model's does. For {-1, 0, 3, 99} only 0 may be in it.
                for (const int index : choice->selectedIndexes())
                    EXPECT_TRUE(index >= 0 && index < c.options.size());
                // Not flagged, no answer shows the placeholder in its colour.
                m->setShouldHighlighMandatory(false);
                choice->cell->setModel(m);
                EXPECT_EQ(summary->text(), c.summary);
                EXPECT_EQ(summary->textColor(), answered ? colors.formAnswerColor() : colors.formPlaceholderColor());
                // The cell both reads the answer from the indexes and writes it to `value`.
                // Drawing the same model twice must replace the list, not add to it.
                EXPECT_EQ(m->value(), c.value) << "a second draw gives the same";
            }
        }
    }
}

TEST_F(QuestionCellTest, Choice_GlyphAndReuse_AndAnOtherTypeKeepsSingleSelect)
{
    std::unique_ptr<ListTableViewCell> cell = loadCell<ListTableViewCell>(ListTableViewCell::NibName);
    ASSERT_TRUE(cell && cell->navigationIconLabel());
    EXPECT_EQ(cell->navigationIconLabel()->text(), QString(QChar(0xE959)));
    // The code point lies in Unicode's private use area and has no meaning of its own, so the
    // glyph is right only together with this font family.
    EXPECT_EQ(cell->navigationIconLabel()->font().family(), QStringLiteral("ZLSymbols_New"));
    EXPECT_EQ(kit::fontSize(cell->navigationIconLabel()->font()), 18);
    EXPECT_EQ(cell->navigationIconLabel()->textColor(), SkinManager::defaultManager().colors().formArrowIconColor());
    // The plain choice cell has no control for adding photos; the variant with attachments, loaded
    // further down, must have one.
    EXPECT_EQ(cell->addImages(), nullptr);

    FormViewModelRef first = questionModel(QStringLiteral("SingleChoice"));
    first->setQuestionOptions(kColours);
    first->setSelectedIndexes(QList<int>{1});
    cell->setModel(first);
    // Without this selection the reuse checks below would pass on a cell that had nothing to
    // forget.
    ASSERT_EQ(cell->selectedIndexes(), (QList<int>{1}));
    EXPECT_TRUE(cell->isSingleSelect());
    cell->prepareForReuse();
    EXPECT_TRUE(cell->selectedIndexes().isEmpty());
    EXPECT_FALSE(cell->isSingleSelect());
    FormViewModelRef next = questionModel(QStringLiteral("MultipleChoice"));
    next->setQuestionOptions(kColours);
    // This model has options but no indexes. Had index 1 survived the reuse, the draw would have
    // written "Green" as its value.
    cell->setModel(next);
    EXPECT_FALSE(next->value().isValid()) << "never the previous question's indexes";
    EXPECT_EQ(cell->selectionLabel()->text(), next->placeholder());

    // Photos alone are no answer; with an answer they change nothing of it.
    std::unique_ptr<ListWithAttachmentsTableViewCell> photos = loadCell<ListWithAttachmentsTableViewCell>(ListWithAttachmentsTableViewCell::NibName);
    ASSERT_TRUE(photos->addImages());
    FormViewModelRef withPhotos = questionModel(QStringLiteral("MultipleChoice"), QVariant(), true);
    withPhotos->setQuestionOptions(kColours);
    // Flagged, so that the draw with photos alone can show that they don't clear the flag.
    withPhotos->setShouldHighlighMandatory(true);
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // Two photos, so that the second thumbnail, checked below, has something to show.
    withPhotos->setSelectedImages(QList<QImage>{photo, photo});
    photos->setModel(withPhotos);
    EXPECT_FALSE(withPhotos->value().isValid());
    EXPECT_TRUE(withPhotos->shouldHighlighMandatory());
    EXPECT_EQ(kit::view::alpha(photos->highLightView()), 1.0);
    EXPECT_FALSE(photos->imageView2()->image().isNull());
    // Now index 2 makes it an answer: the value is just "Blue", with no trace of the photos.
    withPhotos->setSelectedIndexes(QList<int>{2});
    photos->setModel(withPhotos);
    EXPECT_EQ(withPhotos->value(), texts({"Blue"}));

    // A type that is neither choice leaves the flag as it was.
    std::unique_ptr<ListTableViewCell> other = loadCell<ListTableViewCell>(ListTableViewCell::NibName);
    // A single choice comes first to turn `isSingleSelect` on. The odd type is then drawn without
    // `prepareForReuse`, which would have reset it to false and left nothing to see.
    other->setModel(first);
    ASSERT_TRUE(other->isSingleSelect());
    FormViewModelRef odd = questionModel(QStringLiteral("Rating"));
    other->setModel(odd);
    EXPECT_TRUE(other->isSingleSelect());
}

// --- Yes or no ---

struct SwitchCase
{
    const char *name;
    // Of any type on purpose: only a real bool may turn the switch on.
    QVariant value;
    bool on;
    const char *label;
    // True when the label takes the answer's colour. That happens only for "Yes"; "No" keeps the
    // placeholder's colour, even when false is a stored answer.
    bool answerColour;
};

TEST_F(QuestionCellTest, Switch_StatesFromTheModel_DrawNeverWrites)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    std::unique_ptr<SwitchTableViewCell> cell = loadCell<SwitchTableViewCell>(SwitchTableViewCell::NibName);
    ASSERT_TRUE(cell && cell->switchView());
    EXPECT_EQ(cell->switchView()->onTintColor(), colors.formAnswerColor());
    // The text "true" and the number 1 would both become true through `QVariant::toBool`. They are
    // expected to show "No", so the cell has to look at the type before the value.
    const SwitchCase cases[] = {
        {"false", QVariant(false), false, "No", false},       {"true", QVariant(true), true, "Yes", true},
        {"none", QVariant(), false, "No", false},             {"text", QVariant(QStringLiteral("true")), false, "No", false},
        {"number", QVariant(1), false, "No", false},
    };
    for (const SwitchCase &c : cases) {
        SCOPED_TRACE(c.name);
        cell->prepareForReuse();
        // After reuse the label is empty rather than "No"; that text comes only with the next
        // draw. The case after "true" is the telling one, as the switch was on before it.
        EXPECT_TRUE(cell->selectionLabel()->text().isEmpty());
        EXPECT_FALSE(cell->switchView()->isOn());
        EXPECT_EQ(cell->selectionLabel()->textColor(), colors.formPlaceholderColor());
        FormViewModelRef m = questionModel(QStringLiteral("Boolean"), c.value);
        m->setShouldHighlighMandatory(true);
        cell->setModel(m);
        EXPECT_EQ(cell->switchView()->isOn(), c.on);
        EXPECT_EQ(cell->selectionLabel()->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(cell->selectionLabel()->textColor(), c.answerColour ? colors.formAnswerColor() : colors.formPlaceholderColor());
        EXPECT_EQ(m->value(), c.value) << "draw never writes the model";
        // Even a stored true or false leaves the flag standing when drawn. For this cell it is the
        // user's flip that clears it, unlike the choice cells, which clear it while drawing an
        // answer.
        EXPECT_TRUE(m->shouldHighlighMandatory());
    }
}

TEST_F(QuestionCellTest, Switch_FlipsWriteTrueAndFalse_ClearTheHighlight)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    std::unique_ptr<SwitchTableViewCell> cell = loadCell<SwitchTableViewCell>(SwitchTableViewCell::NibName);
    // Starts at false, so the three taps below give true, false and true.
    FormViewModelRef m = questionModel(QStringLiteral("Boolean"), QVariant(false));
    m->setQuestionText(QStringLiteral("Are all emergency exits clear and signed?"));
    m->setShouldHighlighMandatory(true);
    cell->setModel(m);
    // The tap goes through the harness to the switch like a user's touch, so it also runs the path
    // that writes the model.
    ASSERT_TRUE(harness->tap(cell->switchView()));
    EXPECT_EQ(m->value().typeId(), QMetaType::Bool);
    EXPECT_TRUE(m->value().toBool());
    EXPECT_EQ(cell->selectionLabel()->text(), QStringLiteral("Yes"));
    EXPECT_EQ(cell->selectionLabel()->textColor(), colors.formAnswerColor());
    EXPECT_FALSE(m->shouldHighlighMandatory());
    EXPECT_EQ(kit::view::alpha(cell->highLightView()), 0.0);
    // The first flip has cleared the flag, so it is raised again to show that turning the switch
    // off clears it too.
    m->setShouldHighlighMandatory(true);
    ASSERT_TRUE(harness->tap(cell->switchView()));
    // The type is checked first because an invalid variant also gives false from `toBool`, and a
    // removed value would pass for a "No".
    ASSERT_EQ(m->value().typeId(), QMetaType::Bool) << "false, never absent";
    EXPECT_FALSE(m->value().toBool());
    EXPECT_EQ(cell->selectionLabel()->text(), QStringLiteral("No"));
    EXPECT_EQ(cell->selectionLabel()->textColor(), colors.formPlaceholderColor());
    EXPECT_FALSE(m->shouldHighlighMandatory()) << "no is an answer too";
    // The same model again shows what the flip left.
    ASSERT_TRUE(harness->tap(cell->switchView()));
    // The third tap left true in the model, so the redraw must read "Yes" back from there.
    cell->setModel(m);
    EXPECT_TRUE(cell->switchView()->isOn());
    EXPECT_EQ(cell->selectionLabel()->text(), QStringLiteral("Yes"));
    // Reused, it shows nothing of it.
    cell->prepareForReuse();
    EXPECT_TRUE(cell->questionLabel()->text().isEmpty());
    // The switch was on just before, so an off switch here shows that reuse resets it without
    // waiting for the next model.
    EXPECT_FALSE(cell->switchView()->isOn());
    EXPECT_EQ(cell->selectionLabel()->textColor(), colors.formPlaceholderColor());
}

} // namespace
} // namespace formstest
