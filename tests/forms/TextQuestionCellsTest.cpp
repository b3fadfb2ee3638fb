// The four text question cells (short and long, with and without attachments): the length rule
// typed, pasted and deleted through the harness, the keyboard of each validation type, the
// answer written at each edit with the highlight's single fade, and what a draw shows.

#include "QuestionCellsSupport.h"

#include "forms/cells/LongTextTableViewCell.h"
#include "forms/cells/LongTextWithAttachmentsTableViewCell.h"
#include "forms/cells/ShortTextTableViewCell.h"
#include "forms/cells/ShortTextWithAttachmentsTableViewCell.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <climits>

namespace formstest {
namespace {

// One text cell behind a common face, so each case runs on all four.
struct TextCell
{
    // Owns the cell. The pointers below are borrowed from it, so they are dangling once this is
    // reset.
    std::unique_ptr<BaseFormTableViewCell> cell;
    kit::Label *question = nullptr;
    kit::TextView *answer = nullptr;
    kit::TextViewDelegate *delegate = nullptr;
    // Calls the concrete cell through a raw pointer captured in loadTextCell, so it must not be
    // called after the cell is gone.
    std::function<void(const QString &)> checkValidationType;
};

// One parameter of the suite. The type goes to questionModel, and the value "Paragraph" also makes
// the length test look at paragraphExpected.
struct CellKind
{
    const char *name;
    const char *type;
    bool attachments;
    // The table holds a loader and not a cell, so that each test gets a fresh cell, made after its
    // harness.
    TextCell (*load)();
};

// Test lines name a case by its name.
void PrintTo(const CellKind &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Takes the accessors while the concrete type is still known, then gives the cell up to the base
// class pointer. A failed load returns an empty TextCell, which the assertion in SetUp reports.
template <class Cell>
TextCell loadTextCell()
{
    std::unique_ptr<Cell> cell = loadCell<Cell>(Cell::NibName);
    TextCell text;
    if (!cell)
        return text;
    text.question = cell->questionLabel();
    text.answer = cell->answerTextView();
    text.delegate = cell.get();
    // The lambda needs a raw pointer: cell is moved from just below, and a lambda that captured
    // the unique_ptr could not be copied, which std::function requires.
    Cell *raw = cell.get();
    text.checkValidationType = [raw](const QString &type) { raw->checkValidationType(type); };
    text.cell = std::move(cell);
    return text;
}

const CellKind kCellKinds[] = {
    {"ShortText", "ShortText", false, &loadTextCell<ShortTextTableViewCell>},
    {"ShortTextWithAttachments", "ShortText", true, &loadTextCell<ShortTextWithAttachmentsTableViewCell>},
    {"LongText", "Paragraph", false, &loadTextCell<LongTextTableViewCell>},
    {"LongTextWithAttachments", "Paragraph", true, &loadTextCell<LongTextWithAttachmentsTableViewCell>},
};

// Gives each test a harness and a freshly loaded cell of the kind under test. Tests draw with
// show, edit with key and paste, and read the answer back from the model that show returned.
class TextCellTest : public ::testing::TestWithParam<CellKind>
{
protected:
    static void SetUpTestSuite() { SkinFonts::registerFonts(); }

    void SetUp() override
    {
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        text = GetParam().load();
        // A fatal failure here makes googletest skip the test body, so the tests use these three
        // pointers without checking them again.
        ASSERT_TRUE(text.cell && text.answer && text.question);
    }
    void TearDown() override
    {
        // The cell is released while its harness still exists, the reverse of the order in SetUp.
        text = {};
        harness.reset();
    }

    // Sets the limit before the draw and returns the very model the cell was given. A test can
    // therefore see what an edit wrote, or change the model and draw it again. The default
    // maxLength of 0 means no limit.
    FormViewModelRef show(const QVariant &value, int maxLength = 0)
    {
        FormViewModelRef m = questionModel(QString::fromLatin1(GetParam().type), value, GetParam().attachments);
        m->setMaxAnswerLength(maxLength);
        text.cell->setModel(m);
        return m;
    }
    // Sends press and release straight to the answer view. With code 0 the characters carried by
    // the event are what gets typed.
    void key(int code, const QString &chars, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, chars);
        // sendEvent delivers before it returns and does not take ownership, so an event on the
        // stack will do and callers can check the outcome at once.
        QApplication::sendEvent(text.answer, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, chars);
        QApplication::sendEvent(text.answer, &release);
    }
    // Counts selectBack in UTF-16 units, as QTextCursor positions do. The anchor stays at the end
    // while the position moves back: with "abcde" and 1, the selection runs from 5 to 4 and holds
    // the "e".
    void cursorAtEnd(int selectBack = 0)
    {
        QTextCursor cursor = text.answer->textCursor();
        cursor.movePosition(QTextCursor::End);
        if (selectBack > 0)
            cursor.setPosition(cursor.position() - selectBack, QTextCursor::KeepAnchor);
        text.answer->setTextCursor(cursor);
    }
    // The key event carries no characters; the text comes from the clipboard and reaches the
    // length rule as one change, which is taken or refused whole.
    void paste(const QString &chars)
    {
        QApplication::clipboard()->setText(chars);
        key(Qt::Key_V, QString(), Qt::ControlModifier);
    }

    // Declared ahead of text so that the cell is also destroyed first when the members go in
    // reverse order.
    std::unique_ptr<kit::test::Harness> harness;
    TextCell text;
};

// One edit at the end of the answer, through the keys or the clipboard.
struct LengthCase
{
    const char *name;
    // Given to setMaxAnswerLength as it stands; zero and negative numbers mean no limit.
    int limit;
    QString start;
    enum Edit { Type, ReplaceLast, Delete, Paste } edit;
    QString chars;
    // The answer after the edit, in the editor and in the model alike. It equals start where the
    // edit is refused.
    QString expected;
    // Paragraphs count the characters a person sees; null where that makes no difference.
    QString paragraphExpected = QString();
};

// These strings must stay above kLengthCases, which copies them during static initialization;
// within one source file that runs in the order of definition.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");     // two UTF-16 units
// Also two units, but two code points as well: a Backspace takes off the accent alone and leaves
// the "e", whereas it removes the emoji whole.
const QString kCombined = QString::fromUtf8("e\xCC\x81");          // e and a combining acute
const QString kLarge(100000, QLatin1Char('x'));

// What counts is the length after the edit. In EmojiPasteOntoTwo the limit is 3: "ab" and the
// emoji make 2 + 2 = 4 units, refused in a short text, but 2 + 1 = 3 characters, accepted in a
// paragraph. Deleting follows the same rule: OverLimitFromModel_DeleteOneRefused would go from
// five to four, still above 3, so the text stays. EmojisAtLimit_TypeRefused needs no paragraph
// answer, since 2 + 1 = 3 is above 2 there too.
const LengthCase kLengthCases[] = {
    {"NoLimit_LargePaste", 0, QStringLiteral("ab"), LengthCase::Paste, kLarge, QStringLiteral("ab") + kLarge},
    {"FiveAtFive_TypeRefused", 5, QStringLiteral("abcde"), LengthCase::Type, QStringLiteral("f"), QStringLiteral("abcde")},
    {"FiveAtFive_ReplaceLast", 5, QStringLiteral("abcde"), LengthCase::ReplaceLast, QStringLiteral("x"), QStringLiteral("abcdx")},
    {"FiveAtFive_Delete", 5, QStringLiteral("abcde"), LengthCase::Delete, {}, QStringLiteral("abcd")},
    {"PasteThreeOntoTwo", 5, QStringLiteral("ab"), LengthCase::Paste, QStringLiteral("xyz"), QStringLiteral("abxyz")},
    {"PasteFourOntoTwo_RefusedWhole", 5, QStringLiteral("ab"), LengthCase::Paste, QStringLiteral("wxyz"), QStringLiteral("ab")},
    {"EmojiAtEnd_TypeWithin", 5, QStringLiteral("ab") + kEmoji, LengthCase::Type, QStringLiteral("c"), QStringLiteral("ab") + kEmoji + QStringLiteral("c")},
    {"EmojiAtEnd_CountsTwo_ParagraphOne", 4, QStringLiteral("ab") + kEmoji, LengthCase::Type, QStringLiteral("c"),
     QStringLiteral("ab") + kEmoji, QStringLiteral("ab") + kEmoji + QStringLiteral("c")},
    {"EmojiPasteOntoTwo", 3, QStringLiteral("ab"), LengthCase::Paste, kEmoji, QStringLiteral("ab"), QStringLiteral("ab") + kEmoji},
    {"EmojisTypeAtEndWithin", 5, kEmoji + kEmoji, LengthCase::Type, QStringLiteral("a"), kEmoji + kEmoji + QStringLiteral("a")},
    {"EmojisOverLimitInUnits_ParagraphWithin", 3, kEmoji + kEmoji, LengthCase::Type, QStringLiteral("a"), kEmoji + kEmoji,
     kEmoji + kEmoji + QStringLiteral("a")},
    {"EmojisAtLimit_TypeRefused", 2, kEmoji + kEmoji, LengthCase::Type, QStringLiteral("a"), kEmoji + kEmoji},
    {"CombiningMarkPaste_ParagraphOneCharacter", 4, QStringLiteral("ab"), LengthCase::Paste, kCombined + kCombined,
     QStringLiteral("ab"), QStringLiteral("ab") + kCombined + kCombined},
    {"EmojiAtEnd_Delete", 4, QStringLiteral("ab") + kEmoji, LengthCase::Delete, {}, QStringLiteral("ab")},
    {"CombiningMarkAtEnd_TypeWithin", 5, QStringLiteral("ab") + kCombined, LengthCase::Type, QStringLiteral("c"), QStringLiteral("ab") + kCombined + QStringLiteral("c")},
    {"CombiningMarkAtEnd_Delete", 4, QStringLiteral("ab") + kCombined, LengthCase::Delete, {}, QStringLiteral("ab") + QStringLiteral("e")},
    {"NegativeLimit_TypeIsNoLimit", -1, QStringLiteral("abcdef"), LengthCase::Type, QStringLiteral("g"), QStringLiteral("abcdefg")},
    {"NegativeLimit_Delete", -5, QStringLiteral("abc"), LengthCase::Delete, {}, QStringLiteral("ab")},
    {"HugeLimit", INT_MAX, QStringLiteral("abc"), LengthCase::Paste, QStringLiteral("xyz"), QStringLiteral("abcxyz")},
    {"OverLimitFromModel_DeleteOneRefused", 3, QStringLiteral("abcde"), LengthCase::Delete, {}, QStringLiteral("abcde")},
};

TEST_P(TextCellTest, LengthRule_TypedPastedDeleted)
{
    for (const LengthCase &c : kLengthCases) {
        SCOPED_TRACE(c.name);
        // One cell serves the whole table, so the text of the case before has to be cleared first.
        text.cell->prepareForReuse();
        const FormViewModelRef m = show(c.start, c.limit);
        // A draw is not held to the limit: the last case shows five characters with a limit of 3.
        ASSERT_EQ(text.answer->text(), c.start);
        text.answer->setFocus();
        switch (c.edit) {
        case LengthCase::Type:
            cursorAtEnd();
            key(0, c.chars);
            break;
        case LengthCase::ReplaceLast:
            // Selecting the last character makes the edit a replacement: 5 - 1 + 1 = 5 still fits
            // a limit of 5, where plain typing would make 6.
            cursorAtEnd(1);
            key(0, c.chars);
            break;
        case LengthCase::Delete:
            cursorAtEnd();
            key(Qt::Key_Backspace, QString());
            break;
        case LengthCase::Paste:
            cursorAtEnd();
            paste(c.chars);
            break;
        }
        const bool paragraph = QLatin1String(GetParam().type) == QLatin1String("Paragraph");
        // isNull, and not isEmpty, decides, so a paragraph could also expect an empty text.
        const QString expected = paragraph && !c.paragraphExpected.isNull() ? c.paragraphExpected : c.expected;
        EXPECT_EQ(text.answer->text().size(), expected.size());
        EXPECT_TRUE(text.answer->text() == expected);
        // Only an edit that went in is an answer; a refused one leaves the model as drawn.
        EXPECT_EQ(m->value().toString(), expected);
    }
}

// Asks the delegate directly, which allows ranges that lie outside the text. A range is a location
// and a length, and the text stays "abc" throughout because the delegate only answers.
TEST_P(TextCellTest, LengthRule_LimitZeroAndRangesPastTheEnd)
{
    FormViewModelRef m = show(QStringLiteral("abc"), 0);
    EXPECT_TRUE(text.delegate->textViewShouldChangeTextInRange(text.answer, {2, 5}, QStringLiteral("x")))
        << "no limit: every change";
    // No new draw follows, so the answers below show that the cell reads the limit from the model
    // when asked.
    m->setMaxAnswerLength(10);
    // The range ends at 2 + 5 = 7, past the three characters. It is refused although removing text
    // would stay within the limit.
    EXPECT_FALSE(text.delegate->textViewShouldChangeTextInRange(text.answer, {2, 5}, QString()));
    EXPECT_FALSE(text.delegate->textViewShouldChangeTextInRange(text.answer, {4, 0}, QStringLiteral("x")));
    // Location 3 is the end of the text and still valid, one further is not.
    EXPECT_TRUE(text.delegate->textViewShouldChangeTextInRange(text.answer, {3, 0}, QStringLiteral("x")));
    // Replacing all three characters leaves just the new ones: 3 - 3 + 10 = 10 meets the limit,
    // and eleven exceed it.
    EXPECT_TRUE(text.delegate->textViewShouldChangeTextInRange(text.answer, {0, 3}, QString(10, QLatin1Char('y'))));
    EXPECT_FALSE(text.delegate->textViewShouldChangeTextInRange(text.answer, {0, 3}, QString(11, QLatin1Char('y'))));
    EXPECT_FALSE(text.delegate->textViewShouldChangeTextInRange(text.answer, {-1, 1}, QString()));
    m->setMaxAnswerLength(INT_MAX);
    EXPECT_TRUE(text.delegate->textViewShouldChangeTextInRange(text.answer, {3, 0}, QStringLiteral("x"))) << "no overflow";
}

// The names are matched by exact case and spacing; anything else gets the default keyboard, and
// the model keeps the string as it was given.
TEST_P(TextCellTest, KeyboardPerValidationType_ComparedExactly)
{
    const struct
    {
        const char *type;
        kit::KeyboardType keyboard;
    } cases[] = {{"Decimal", kit::KeyboardType::DecimalPad}, {"Integer", kit::KeyboardType::NumberPad},
                 {"decimal", kit::KeyboardType::Default},    {"INTEGER", kit::KeyboardType::Default},
                 {"Integer ", kit::KeyboardType::Default},   {"none", kit::KeyboardType::Default},
                 {"", kit::KeyboardType::Default}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        FormViewModelRef m = questionModel(QString::fromLatin1(GetParam().type));
        m->setValidationType(QString::fromLatin1(c.type));
        text.cell->setModel(m);
        EXPECT_EQ(text.answer->keyboardType(), c.keyboard);
        EXPECT_EQ(m->validationType(), QString::fromLatin1(c.type));
        // Typing is not limited by it: letters go into a number field.
        text.cell->prepareForReuse();
        text.cell->setModel(m);
        // The reuse above emptied the editor, so the answer is exactly these two characters and
        // not an addition to those of the previous pass.
        ASSERT_TRUE(harness->type(text.answer, QStringLiteral("1a")));
        EXPECT_EQ(m->value(), QVariant(QStringLiteral("1a")));
    }
    // The last row left the default keyboard, so the number pad seen here comes from this call
    // alone, without a draw.
    text.checkValidationType(QStringLiteral("Integer"));
    EXPECT_EQ(text.answer->keyboardType(), kit::KeyboardType::NumberPad);
    EXPECT_TRUE(text.answer->inputMethodHints() & Qt::ImhDigitsOnly);
}

// Follows one flagged question from its prompt through the first answer to an emptied field. The
// model's flag drops at once with the first edit, while the view takes a while to fade and the
// prompt waits for a draw.
TEST_P(TextCellTest, AnswerCapture_HighlightFadesOnceAtTheFirstAnswer)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    FormViewModelRef m = show(QVariant());
    m->setIsMandatory(true);
    m->setShouldHighlighMandatory(true);
    // Draws again because the flags were set after the draw in show.
    text.cell->setModel(m);
    EXPECT_EQ(kit::view::alpha(text.cell->highLightView()), 1.0);
    EXPECT_EQ(text.answer->placeholder(), QStringLiteral("Please add your answer"));
    EXPECT_EQ(text.answer->placeholderColor(), colors.formMandatoryColor());

    // In this mode time moves with harness->advance, which makes the halfway state of the fade
    // observable.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    text.answer->setFocus();
    key(0, QStringLiteral(" "));
    EXPECT_EQ(m->value(), QVariant(QStringLiteral(" "))) << "an answer of spaces counts";
    EXPECT_FALSE(m->shouldHighlighMandatory());
    harness->advance(0.1);
    const double midway = kit::view::presentationAlpha(text.cell->highLightView());
    EXPECT_GT(midway, 0.0);
    EXPECT_LT(midway, 1.0);
    // Brings the total to 0.1 + 0.15 = 0.25 seconds, by which the fade has ended.
    harness->advance(0.15);
    EXPECT_EQ(kit::view::presentationAlpha(text.cell->highLightView()), 0.0);
    // A second fade would show a value above zero 0.1 seconds after this key, as the first one
    // did.
    key(0, QStringLiteral("x"));
    harness->advance(0.1);
    EXPECT_EQ(kit::view::presentationAlpha(text.cell->highLightView()), 0.0) << "the highlight fades once and stays gone";
    // The clock is shared beyond this test. Only EXPECT checks stand between the two mode changes,
    // so this line is reached even when one fails.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    EXPECT_EQ(text.cell->borderView()->shadowOpacity(), 0.0);
    // The prompt stays until the next draw.
    EXPECT_EQ(text.answer->placeholder(), QStringLiteral("Please add your answer"));
    EXPECT_EQ(text.answer->placeholderColor(), colors.formMandatoryColor());

    // Emptied: stored absent, never "", and the cell never sets the flag again.
    key(Qt::Key_Backspace, QString());
    // Two characters were typed, a space and an "x", hence the second Backspace.
    key(Qt::Key_Backspace, QString());
    EXPECT_TRUE(text.answer->text().isEmpty());
    EXPECT_FALSE(m->value().isValid());
    EXPECT_FALSE(m->shouldHighlighMandatory());
    // The flag is off by now, so this draw replaces the prompt and its colour by the model's own
    // placeholder.
    text.cell->setModel(m);
    EXPECT_EQ(text.answer->placeholder(), m->placeholder());
    EXPECT_EQ(text.answer->placeholderColor(), colors.formPlaceholderColor());
    EXPECT_EQ(kit::view::alpha(text.cell->highLightView()), 0.0);
}

TEST_P(TextCellTest, Draw_ShowsTextAnswersOnly_PlainText_Reuse)
{
    SkinManager &skin = SkinManager::defaultManager();
    // No model has been set yet: these colours and the line break mode come with the loaded cell.
    EXPECT_EQ(text.answer->textColor(), skin.colors().formAnswerColor());
    EXPECT_EQ(text.answer->lineBreakMode(), kit::LineBreakMode::ByTruncatingTail);
    EXPECT_EQ(text.question->textColor(), skin.colors().generalTextColor());

    FormViewModelRef m = show(QStringLiteral("<b>bold</b> & so"));
    m->setQuestionText(QStringLiteral("<i>Markup</i> stays <b>text</b>"));
    text.cell->setModel(m);
    EXPECT_EQ(text.question->text(), m->questionText());
    EXPECT_FALSE(text.question->isRichText());
    EXPECT_EQ(text.answer->text(), QStringLiteral("<b>bold</b> & so"));

    // Not a text, or empty: the editor keeps what it shows; only reuse clears it.
    for (const QVariant &value : {QVariant(42), QVariant(QStringLiteral("")), QVariant(true), QVariant(QDateTime::currentDateTime())}) {
        m->setValue(value);
        text.cell->setModel(m);
        EXPECT_EQ(text.answer->text(), QStringLiteral("<b>bold</b> & so")) << value.typeName();
        // Putting text into the editor during a draw must not be taken for an edit and written
        // back.
        EXPECT_EQ(m->value(), value) << "a draw writes nothing";
    }
    text.cell->prepareForReuse();
    EXPECT_TRUE(text.question->text().isEmpty());
    EXPECT_TRUE(text.answer->text().isEmpty());
    EXPECT_TRUE(text.answer->placeholder().isEmpty());
    // In the loop the old text stayed on screen; with the editor cleared, a number drawn as text
    // would be visible.
    show(QVariant(7));
    EXPECT_TRUE(text.answer->text().isEmpty()) << "a number for a text is not shown";

    // Placeholders: absent and empty show none, unless the question is flagged.
    for (const QString &placeholder : {QString(), QStringLiteral("")}) {
        text.cell->prepareForReuse();
        FormViewModelRef none = questionModel(QString::fromLatin1(GetParam().type));
        // The loop passes a null and an empty QString, and both have to behave as no placeholder.
        none->setPlaceholder(placeholder);
        text.cell->setModel(none);
        EXPECT_TRUE(text.answer->placeholder().isEmpty());
        none->setShouldHighlighMandatory(true);
        text.cell->setModel(none);
        EXPECT_EQ(text.answer->placeholder(), QStringLiteral("Please add your answer"));
    }
}

TEST_P(TextCellTest, AttachmentButton_OnlyOnTheAttachmentCells_PhotosAreNoAnswer)
{
    // Null on the cells without attachments, so the button may be used only inside the branch
    // below.
    QPushButton *button = text.cell->addImages();
    EXPECT_EQ(button != nullptr, GetParam().attachments);
    FormViewModelRef m = show(QVariant());
    m->setIsMandatory(true);
    m->setShouldHighlighMandatory(true);
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    m->setSelectedImages(QList<QImage>{photo});
    text.cell->setModel(m);
    EXPECT_FALSE(m->value().isValid());
    EXPECT_TRUE(m->shouldHighlighMandatory());
    // Checked for all four kinds: the photos are shown even where the cell has no button to add
    // them.
    EXPECT_EQ(text.cell->imageContainerHeight()->constant(), 100);
    EXPECT_FALSE(text.cell->imageView1()->image().isNull());
    if (GetParam().attachments) {
        ASSERT_TRUE(text.cell->addImageIconLabel());
        // A private use character, which has a shape only in a font that defines one.
        EXPECT_EQ(text.cell->addImageIconLabel()->text(), QString(QChar(0xE977)));
        EXPECT_TRUE(button->isVisible());
    }
}

// The names become part of the test names, so googletest needs them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cells, TextCellTest, ::testing::ValuesIn(kCellKinds),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace formstest
