// The kit's text view: every edit the user makes (keys, paste, delete, input method) is put to
// the delegate as a range in UTF-16 units and its replacement before it shows; a refused one
// leaves text, cursor and selection; texts set by the program are never asked; the placeholder,
// its colour and the keyboard type.

#include "platform/kit/TextView.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Plays both delegate roles: it answers the question before an edit and logs the text after an
// accepted one. Comparing the two lists shows which edits were refused, as those appear in the
// first list only.
struct TextViewEditRecorder : kit::TextViewDelegate
{
    struct Edit
    {
        kit::TextRange range;
        QString replacement;
        QString before;
    };
    std::vector<Edit> edits;
    QStringList changes;
    // Accepts everything until a test sets its own rule; it is given the text the edit would
    // leave, not the replacement alone.
    std::function<bool(const QString &)> allow = [](const QString &) { return true; };

    bool textViewShouldChangeTextInRange(kit::TextView *view, kit::TextRange range, const QString &replacement) override
    {
        // Logged before the rule is asked, so a refusal still leaves an entry with the text as it
        // stood.
        edits.push_back({range, replacement, view->text()});
        QString candidate = view->text();
        candidate.replace(range.location, range.length, replacement);
        return allow(candidate);
    }
    void textViewDidChange(kit::TextView *view) override { changes << view->text(); }
};

class TextViewTest : public ::testing::Test
{
protected:
    TextViewTest()
    {
        root = new QWidget;
        root->resize(320, 200);
        view = new kit::TextView(root);
        view->setGeometry(10, 10, 300, 120);
        view->setDelegate(&recorder);
        root->show();
    }
    // The view is deleted with its parent here, before the recorder that serves as its delegate is
    // destroyed as a member.
    ~TextViewTest() override { delete root; }

    void key(int code, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(view, &release);
    }
    // textCursor() returns a copy, so moving it does nothing to the view until it is set back.
    // Tests call this after setText so that the next key lands behind the text.
    void moveToEnd()
    {
        QTextCursor cursor = view->textCursor();
        cursor.movePosition(QTextCursor::End);
        view->setTextCursor(cursor);
    }

    kit::test::Harness harness;
    QWidget *root = nullptr;
    kit::TextView *view = nullptr;
    TextViewEditRecorder recorder;
};

TEST_F(TextViewTest, TypedKeys_AskedWithRangeAndReplacement_ThenReported)
{
    // The first key is asked as {0, 0} on an empty text, the second as {1, 0} on "a": an insert
    // has length 0 and sits where the cursor was.
    ASSERT_TRUE(harness.type(view, QStringLiteral("ab")));
    ASSERT_EQ(recorder.edits.size(), 2u);
    EXPECT_EQ(recorder.edits[0].range, (kit::TextRange{0, 0}));
    EXPECT_EQ(recorder.edits[0].replacement, "a");
    EXPECT_EQ(recorder.edits[1].range, (kit::TextRange{1, 0}));
    EXPECT_EQ(recorder.edits[1].before, "a") << "the delegate reads the text before the edit";
    EXPECT_EQ(recorder.changes, (QStringList{"a", "ab"}));
    ASSERT_TRUE(harness.pressReturn(view));
    EXPECT_EQ(recorder.edits.back().replacement, "\n");
    EXPECT_EQ(view->text(), "ab\n") << "paragraphs end in line breaks";
    key(Qt::Key_Backspace, QString());
    // The line break counts as one unit at index 2, so joining the two paragraphs is asked as an
    // ordinary deletion.
    EXPECT_EQ(recorder.edits.back().range, (kit::TextRange{2, 1}));
    EXPECT_EQ(recorder.edits.back().replacement, "");
    EXPECT_EQ(view->text(), "ab");
}

TEST_F(TextViewTest, RefusedEdits_LeaveTextCursorAndSelection)
{
    view->setText(QStringLiteral("12345"));
    EXPECT_TRUE(recorder.edits.empty()) << "texts set by the program are not put to the delegate";
    recorder.allow = [](const QString &candidate) { return candidate.size() <= 5; };
    view->setFocus();
    moveToEnd();
    // Would make "123456", six characters against a limit of five.
    key(Qt::Key_6, QStringLiteral("6"));
    EXPECT_EQ(view->text(), "12345");
    EXPECT_EQ(view->textCursor().position(), 5);
    QTextCursor selection = view->textCursor();
    // The first call sets anchor and position to 1, the second moves the position alone to 3,
    // which selects "23".
    selection.setPosition(1);
    selection.setPosition(3, QTextCursor::KeepAnchor);
    view->setTextCursor(selection);
    QApplication::clipboard()->setText(QStringLiteral("abcdef"));
    key(Qt::Key_V, QString(), Qt::ControlModifier);
    ASSERT_FALSE(recorder.edits.empty());
    EXPECT_EQ(recorder.edits.back().range, (kit::TextRange{1, 2}));
    EXPECT_EQ(recorder.edits.back().replacement, "abcdef");
    EXPECT_EQ(view->text(), "12345");
    EXPECT_EQ(view->textCursor().selectedText(), "23");
    EXPECT_TRUE(recorder.changes.isEmpty());
    // A paste that fits over the same selection goes in.
    QApplication::clipboard()->setText(QStringLiteral("xy"));
    // Works because the refused paste left "23" selected: "xy" takes its place and the text stays
    // at five characters.
    key(Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(view->text(), "1xy45");
    // Replacing a selection is reported once, with the final text, and not as a removal followed
    // by an insert.
    EXPECT_EQ(recorder.changes, (QStringList{"1xy45"}));
}

TEST_F(TextViewTest, RangesCountUtf16Units_AnEmojiIsTwo)
{
    view->setText(QString::fromUtf8("a\xF0\x9F\x98\x80"));
    view->setFocus();
    moveToEnd();
    key(Qt::Key_B, QStringLiteral("b"));
    ASSERT_FALSE(recorder.edits.empty());
    // One unit for the "a" and two for the emoji put the cursor at 3.
    EXPECT_EQ(recorder.edits.back().range, (kit::TextRange{3, 0}));
    key(Qt::Key_Backspace, QString());
    // The first backspace removed the "b"; this one must take both units, as half a pair would
    // leave a broken character.
    key(Qt::Key_Backspace, QString());
    EXPECT_EQ(recorder.edits.back().range, (kit::TextRange{1, 2})) << "the whole emoji";
    EXPECT_EQ(view->text(), "a");
}

TEST_F(TextViewTest, InputMethodCommit_IsAnEditToo)
{
    view->setText(QStringLiteral("ab"));
    view->setFocus();
    moveToEnd();
    recorder.allow = [](const QString &) { return false; };
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xC3\xA9"));
    QApplication::sendEvent(view, &commit);
    ASSERT_FALSE(recorder.edits.empty());
    EXPECT_EQ(recorder.edits.back().replacement, QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(view->text(), "ab");
    recorder.allow = [](const QString &) { return true; };
    // The same event can be sent again because sendEvent does not consume it. The character lands
    // at the end, so the refusal did not move the cursor.
    QApplication::sendEvent(view, &commit);
    EXPECT_EQ(view->text(), QString::fromUtf8("ab\xC3\xA9"));
}

// A refused edit leaves no undo step behind: undo after it takes back the last accepted edit,
// one keystroke at a time, each put to the delegate too.
TEST_F(TextViewTest, UndoAfterARefusal_TakesBackTheAcceptedEdits)
{
    recorder.allow = [](const QString &candidate) { return candidate.size() <= 3; };
    ASSERT_TRUE(harness.type(view, QStringLiteral("abcd")));
    EXPECT_EQ(view->text(), "abc");
    // Four questions so far, the refused "d" among them, so the undo must add exactly one more.
    const size_t asked = recorder.edits.size();
    key(Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_EQ(view->text(), "ab");
    ASSERT_EQ(recorder.edits.size(), asked + 1);
    // Undoing the typed "c" is put as the deletion it amounts to: one unit at index 2 of "abc".
    EXPECT_EQ(recorder.edits.back().range, (kit::TextRange{2, 1}));
    key(Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_EQ(view->text(), "a");
    // A refused undo stays refused and leaves the text as it is.
    recorder.allow = [](const QString &candidate) { return !candidate.isEmpty(); };
    // Would empty the text, which the rule now in force forbids.
    key(Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_EQ(view->text(), "a");
    // Typing still works after the refused undo, and the cursor is still behind the "a".
    ASSERT_TRUE(harness.type(view, QStringLiteral("z")));
    EXPECT_EQ(view->text(), "az");
}

TEST_F(TextViewTest, LargePaste_RefusedWhole_AcceptedWhole)
{
    const QString large(100000, QLatin1Char('x'));
    view->setFocus();
    // The limit is far below the paste, so a view that trimmed it would leave ten characters
    // instead of none.
    recorder.allow = [](const QString &candidate) { return candidate.size() <= 10; };
    QApplication::clipboard()->setText(large);
    key(Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_TRUE(view->text().isEmpty()) << "never cut to fit";
    recorder.allow = [](const QString &) { return true; };
    // The clipboard still holds the large text, so only the rule differs between the two pastes.
    key(Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(view->text().size(), 100000);
}

TEST_F(TextViewTest, PlaceholderColoursAndKeyboardHints)
{
    view->setPlaceholder(QStringLiteral("Comments"));
    view->setPlaceholderColor(QColor(1, 2, 3));
    view->setTextColor(QColor(4, 5, 6));
    EXPECT_EQ(view->placeholder(), "Comments");
    EXPECT_EQ(view->placeholderColor(), QColor(1, 2, 3));
    EXPECT_EQ(view->textColor(), QColor(4, 5, 6));
    view->setKeyboardType(kit::KeyboardType::NumberPad);
    EXPECT_TRUE(view->inputMethodHints() & Qt::ImhDigitsOnly);
    view->setKeyboardType(kit::KeyboardType::DecimalPad);
    EXPECT_TRUE(view->inputMethodHints() & Qt::ImhFormattedNumbersOnly);
    // The digits hint from the number pad must go when the decimal pad is set, or the two would
    // contradict each other.
    EXPECT_FALSE(view->inputMethodHints() & Qt::ImhDigitsOnly);
    view->setKeyboardType(kit::KeyboardType::Default);
    EXPECT_FALSE(view->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly));
    EXPECT_EQ(view->keyboardType(), kit::KeyboardType::Default);
    // Goes through setPlainText rather than the setText used elsewhere, and must not be asked
    // either. If the view still compared with its older, empty text, the next key would be
    // reported with the wrong text before it and a replacement longer than "!".
    view->setPlainText(QStringLiteral("by the program"));
    ASSERT_TRUE(harness.type(view, QStringLiteral("!")));
    ASSERT_EQ(recorder.edits.size(), 1u) << "a text the program set is the base of the next edit";
    EXPECT_EQ(recorder.edits[0].before, "by the program");
    EXPECT_EQ(recorder.edits[0].replacement, "!");
}

} // namespace
