/*
 * Drives a text field through Qt events and a date picker through its inner widgets, and checks
 * what their callbacks are told. A key press, paste or input method commit sent to the field
 * reaches the recorder as a range and a replacement, and the recorder's current rule decides
 * whether the text changes. Accepted edits then show up in the fixture's list of changed texts. A
 * rule set midway through a test holds for the events sent after it, so the order of the
 * statements matters. The table of ranges needs no widget, and the date picker test builds its own
 * harness.
 */
#include "platform/kit/DatePicker.h"
#include "platform/kit/TextField.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimeEdit>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records each edit put to it and answers with a rule on the text the edit would leave.
struct EditRecorder : kit::TextFieldDelegate
{
    // One question as it was asked, stored whether or not the edit is then allowed, so that
    // refused edits can be checked too.
    struct Edit
    {
        kit::TextRange range;
        QString replacement;
        QString before;
    };
    std::vector<Edit> edits;
    std::function<bool(const QString &)> allow = [](const QString &) { return true; };

    bool shouldChangeCharactersInRange(kit::TextField *field, kit::TextRange range, const QString &replacement) override
    {
        edits.push_back({range, replacement, field->text()});
        // The rule judges the whole resulting text: "12345" with range {1, 2} and "abcdef" becomes
        // "1abcdef45", nine characters, which a limit of five refuses.
        QString candidate = field->text();
        candidate.replace(range.location, range.length, replacement);
        return allow(candidate);
    }
};

class TextFieldTest : public ::testing::Test
{
protected:
    TextFieldTest()
    {
        root = new QWidget;
        root->resize(320, 200);
        field = new kit::TextField(root);
        field->setGeometry(10, 10, 300, 30);
        field->setDelegate(&recorder);
        field->setEditingChangedHandler([this](kit::TextField &f) { changes.append(f.text()); });
        root->show();
    }
    // The field goes with the root as its child, while the recorder and the list its callbacks use
    // are still alive, since members are destroyed after this body.
    ~TextFieldTest() override { delete root; }

    // sendEvent delivers at once and takes no ownership, so the events can live on the stack and
    // the result can be checked right after the call.
    void key(int code, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(field, &release);
    }
    // Sends one key per UTF-16 unit, with key code 0, so a character made of a surrogate pair
    // would arrive as two halves.
    void typeText(const QString &text)
    {
        for (const QChar c : text)
            key(0, QString(c));
    }

    kit::test::Harness harness;
    QWidget *root;
    kit::TextField *field;
    EditRecorder recorder;
    QStringList changes;
};

TEST(TextFieldRange, EditedRange_EndsAtTheCursor_WholeCharacters)
{
    struct Case
    {
        QString before;
        QString after;
        // Position in the text after the edit, which settles what the two texts leave open: "aa"
        // to "aaa" could be an insert at 0, 1 or 2, but with the cursor at 2 one character follows
        // it, so the insert began at 1.
        int cursor;
        kit::TextRange range;
        QString replacement;
    } cases[] = {
        {"", "a", 1, {0, 0}, "a"},
        {"aa", "aaa", 2, {1, 0}, "a"},    // typed between the two
        {"aa", "a", 0, {0, 1}, ""},       // the first deleted
        {"abc", "aXc", 2, {1, 1}, "X"},   // a selection replaced
        {"12", "1pasted2", 7, {1, 0}, "pasted"},
        {QString::fromUtf8("a\xF0\x9F\x98\x80"), QString::fromUtf8("a\xF0\x9F\x98\x81"), 3, {1, 2}, QString::fromUtf8("\xF0\x9F\x98\x81")},
        {"same", "same", 4, {4, 0}, ""},
    };
    // The two emoji share their first surrogate, so a comparison unit by unit would give {2, 1};
    // the expected {1, 2} keeps the pair whole. Equal texts give an empty range at the cursor, {4,
    // 0}.
    for (const Case &c : cases) {
        QString replacement;
        EXPECT_EQ(kit::TextField::editedRange(c.before, c.after, c.cursor, &replacement), c.range) << c.before.toStdString();
        EXPECT_EQ(replacement, c.replacement) << c.before.toStdString();
    }
}

TEST_F(TextFieldTest, TypedKeys_AskedWithRange_RefusedKeyLeavesTextAndCursor)
{
    recorder.allow = [](const QString &candidate) { return !candidate.contains(QLatin1Char('x')); };
    typeText(QStringLiteral("ab"));
    ASSERT_EQ(recorder.edits.size(), 2u);
    EXPECT_EQ(recorder.edits[1].range, (kit::TextRange{1, 0}));
    EXPECT_EQ(recorder.edits[1].replacement, "b");
    // Away from the end, so that a cursor moved by the refused key would show, and the later
    // backspace takes the "a" as {0, 1}.
    field->setCursorPosition(1);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->cursorPosition(), 1);
    EXPECT_EQ(changes, QStringList({"a", "ab"}));
    key(Qt::Key_Backspace, QString());
    EXPECT_EQ(recorder.edits.back().range, (kit::TextRange{0, 1}));
    EXPECT_EQ(field->text(), "b");
}

// The delegate reads the text before the edit, as it must to build the candidate itself.
TEST_F(TextFieldTest, DelegateReadsTheTextBeforeTheEdit)
{
    recorder.allow = [](const QString &candidate) { return candidate.size() <= 3; };
    typeText(QStringLiteral("abcd"));
    ASSERT_EQ(recorder.edits.size(), 4u);
    EXPECT_EQ(recorder.edits[0].before, "");
    EXPECT_EQ(recorder.edits[2].before, "ab");
    EXPECT_EQ(recorder.edits[3].before, "abc");
    EXPECT_EQ(field->text(), "abc") << "the fourth key makes four characters";
    key(Qt::Key_Backspace, QString());
    EXPECT_EQ(recorder.edits.back().before, "abc");
    EXPECT_EQ(field->text(), "ab") << "outside the question, the text shown";
}

TEST_F(TextFieldTest, RefusedPasteOverSelection_KeepsSelection)
{
    field->setText(QStringLiteral("12345"));
    EXPECT_TRUE(recorder.edits.empty()) << "texts set by the program are not put to the delegate";
    recorder.allow = [](const QString &candidate) { return candidate.size() <= 5; };
    field->setSelection(1, 2);
    QApplication::clipboard()->setText(QStringLiteral("abcdef"));
    key(Qt::Key_V, QString(), Qt::ControlModifier);
    ASSERT_FALSE(recorder.edits.empty());
    EXPECT_EQ(recorder.edits.back().range, (kit::TextRange{1, 2}));
    EXPECT_EQ(recorder.edits.back().replacement, "abcdef");
    EXPECT_EQ(field->text(), "12345");
    EXPECT_EQ(field->selectionStart(), 1);
    EXPECT_EQ(field->selectedText(), "23");
    // Covers both the setText above and the refused paste: neither is reported as a change.
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(TextFieldTest, InputMethodCommit_IsAnEditToo)
{
    field->setText(QStringLiteral("ab"));
    root->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    recorder.allow = [](const QString &) { return false; };
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(field, &commit);
    ASSERT_FALSE(recorder.edits.empty());
    EXPECT_EQ(recorder.edits.back().replacement, QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(TextFieldTest, KeyboardTypes_AreInputHints_AccessoryShownWhileFocused)
{
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    EXPECT_TRUE(field->inputMethodHints() & Qt::ImhDigitsOnly);
    field->setKeyboardType(kit::KeyboardType::DecimalPad);
    EXPECT_TRUE(field->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    // A new type must clear the hint of the one before, not just add its own.
    EXPECT_FALSE(field->inputMethodHints() & Qt::ImhDigitsOnly);
    field->setKeyboardType(kit::KeyboardType::Default);
    EXPECT_FALSE(field->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly));

    auto *bar = new QWidget;
    bar->resize(100, 44);
    field->setInputAccessoryView(bar);
    EXPECT_FALSE(bar->isVisible());
    root->activateWindow();
    field->setFocus();
    QApplication::processEvents();
    if (!field->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->height(), 44);
    // No keyboard is drawn on the desktop: the bar rests on the window's bottom edge, across it.
    EXPECT_EQ(bar->parentWidget(), field->window());
    // The bar keeps its height but not its width of 100: in a window of 320 by 200 it lies at y
    // 156 and is 320 wide.
    EXPECT_EQ(bar->geometry(), QRect(0, field->window()->height() - 44, field->window()->width(), 44));
    field->clearFocus();
    EXPECT_FALSE(bar->isVisible());
}

TEST(DatePickerTest, UserChangesOnly_ModesAndLocale)
{
    kit::test::Harness harness;
    kit::DatePicker picker;
    picker.resize(320, 216);
    int changes = 0;
    picker.setValueChangedHandler([&changes](kit::DatePicker &) { ++changes; });
    const QDateTime set(QDate(2026, 12, 7), QTime(14, 30, 15));
    // With false as the second argument the handler stays silent, which the count of 0 below
    // relies on.
    picker.setDate(set, false);
    picker.setLocaleIdentifier(QStringLiteral("en"));
    EXPECT_EQ(picker.date(), set);
    EXPECT_EQ(changes, 0);
    // QLocale turns a bare language into a full name, so the expected value has to pass through it
    // as well.
    EXPECT_EQ(picker.calendar()->locale().name(), QLocale(QStringLiteral("en")).name());

    picker.setDatePickerMode(kit::DatePicker::Mode::Date);
    picker.show();
    EXPECT_TRUE(picker.calendar()->isVisible());
    EXPECT_FALSE(picker.timeEdit()->isVisible());
    picker.calendar()->setSelectedDate(QDate(2026, 12, 9));
    EXPECT_EQ(changes, 1);
    // A new day keeps the time already set, down to the 15 seconds.
    EXPECT_EQ(picker.date(), QDateTime(QDate(2026, 12, 9), QTime(14, 30, 15)));

    picker.setDatePickerMode(kit::DatePicker::Mode::DateAndTime);
    EXPECT_TRUE(picker.timeEdit()->isVisible());
    picker.timeEdit()->setTime(QTime(9, 5));
    EXPECT_EQ(changes, 2);
    // The time edit replaces the whole time, so the seconds drop to 0 while the day picked before
    // stays.
    EXPECT_EQ(picker.date(), QDateTime(QDate(2026, 12, 9), QTime(9, 5)));

    picker.setDatePickerMode(kit::DatePicker::Mode::Time);
    EXPECT_FALSE(picker.calendar()->isVisible());
    picker.setDate(QDateTime(), false);
    // An invalid date is ignored and the last valid one stays.
    EXPECT_EQ(picker.date(), QDateTime(QDate(2026, 12, 9), QTime(9, 5)));
}

} // namespace
