// The view models of one filling: order and defaults, built from a survey stored by hand.

#include "FormsTestSupport.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace formstest {
namespace {

// Stores a survey by hand through the inherited helpers, then has a ZLFormViewController turn it
// into page, section and question models without showing it. The fixture's tests store everything
// first and call build() after that, since the models are made from what the form holds at that
// moment. The tests outside the fixture need no store: they ask a bare FormViewModel, or the
// controller's static function, about cell kinds and heights.
class FormViewModelsTest : public FormStoreTest
{
protected:
    // Builds through the screen's own builders, without showing it.
    QList<FormViewModelPageRef> build()
    {
        // The form has to be set before the builder runs, as the pages are read from it. The
        // returned list goes to the caller and does not become the screen's own pages.
        screen = std::make_shared<ZLFormViewController>();
        screen->setFormModelObject(form);
        return screen->makePagesViewModels();
    }
    // Keeps the order of the section's models, so one list comparison checks order, count and
    // identity together. An empty model adds an empty string.
    static QStringList ids(const FormViewModelSectionRef &section)
    {
        QStringList out;
        for (const FormViewModelRef &q : section->questions())
            out << q->questionID();
        return out;
    }
    // A member so that the screen outlives build(): the duplicates test asks it for an index path
    // afterwards.
    kit::Ref<ZLFormViewController> screen;
};

TEST_F(FormViewModelsTest, PagesSectionsAndQuestions_FollowTheirOrdinals_NotTheirListOrder)
{
    // Pages 2, 1, 3; in page 1 sections 2, 1; section S1 lists q3 before q1 and q2.
    question(QStringLiteral("q1"), QStringLiteral("ShortText"), 1);
    question(QStringLiteral("q2"), QStringLiteral("ShortText"), 2);
    question(QStringLiteral("q3"), QStringLiteral("ShortText"), 3);
    const auto p2 = page(QStringLiteral("P2"), 2);
    const auto p1 = page(QStringLiteral("P1"), 1);
    const auto p3 = page(QStringLiteral("P3"), 3);
    section(p1, QStringLiteral("S2"), 2, {QStringLiteral("q2")});
    section(p1, QStringLiteral("S1"), 1, {QStringLiteral("q3"), QStringLiteral("q1"), QStringLiteral("q2")});
    section(p2, QStringLiteral("S3"), 1, {QStringLiteral("q1")});
    // An ordinal counts only within its parent: were sections sorted across pages, S4 with -5
    // would come before S1. Having no questions, it leaves its page in the result but adds nothing
    // to the flat list.
    section(p3, QStringLiteral("S4"), -5, {});

    const QList<FormViewModelPageRef> pages = build();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0]->pageID(), QStringLiteral("P1"));
    EXPECT_EQ(pages[1]->pageID(), QStringLiteral("P2"));
    EXPECT_EQ(pages[2]->pageID(), QStringLiteral("P3"));
    ASSERT_EQ(pages[0]->sections().size(), 2);
    EXPECT_EQ(pages[0]->sections()[0]->sectionID(), QStringLiteral("S1"));
    EXPECT_EQ(ids(pages[0]->sections()[0]), (QStringList{"q1", "q2", "q3"}));
    // The display list decides what shows; its order is kept as copied.
    EXPECT_EQ(pages[0]->sections()[0]->displayQuestionIDs(), (QStringList{"q3", "q1", "q2"}));

    // The flat list runs page, section, question; every model points back up the tree.
    const QList<FormViewModelRef> flat = ZLFormViewController::createFormViewModelsForForm(pages);
    QStringList flatIDs;
    for (const FormViewModelRef &m : flat)
        flatIDs << m->questionID();
    // P1 gives q1, q2, q3 from S1 and then q2 from S2, P2 gives q1 from S3, and P3 gives nothing.
    // Three stored questions thus make five models, with S2's q2 at index 3 and S3's q1 at index
    // 4.
    EXPECT_EQ(flatIDs, (QStringList{"q1", "q2", "q3", "q2", "q1"}));
    EXPECT_EQ(flat[3]->pageModel(), pages[0]);
    EXPECT_EQ(flat[3]->sectionModel(), pages[0]->sections()[1]);
    EXPECT_EQ(flat[4]->pageModel(), pages[1]);
}

// Only "Date" and "Boolean" start with a value. Type names match by exact case, so the rows "date"
// and "boolean" get none.
TEST_F(FormViewModelsTest, Defaults_ByType)
{
    const struct
    {
        const char *type;
        QMetaType::Type valueType; // UnknownType: no value
    } cases[] = {
        {"ShortText", QMetaType::UnknownType}, {"Paragraph", QMetaType::UnknownType}, {"Date", QMetaType::QDateTime},
        {"Rating", QMetaType::UnknownType},    {"SingleChoice", QMetaType::UnknownType},
        {"MultipleChoice", QMetaType::UnknownType}, {"Boolean", QMetaType::Bool},
        {"boolean", QMetaType::UnknownType},   {"date", QMetaType::UnknownType}, {"ReportParam", QMetaType::UnknownType},
    };
    QStringList all;
    int ordinal = 0;
    for (const auto &c : cases) {
        const QString id = QString::fromLatin1(c.type);
        // Ordinals climb with the table, so after sorting models[i] still belongs to cases[i].
        question(id, id, ++ordinal);
        all << id;
    }
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, all);
    // A date defaults to the moment its model is built. That moment cannot be known exactly, so it
    // is bracketed by the clock read before and after build().
    const QDateTime before = QDateTime::currentDateTime();
    const QList<FormViewModelPageRef> pages = build();
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(pages.size(), 1);
    const QList<FormViewModelRef> &models = pages[0]->sections()[0]->questions();
    // Also keeps cases[i] within the table in the loop below.
    ASSERT_EQ(models.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(cases[i].type);
        const QVariant value = models[i]->value();
        // An invalid QVariant reports UnknownType, so this line also proves that the other types
        // have no value at all.
        EXPECT_EQ(value.typeId(), int(cases[i].valueType));
        EXPECT_FALSE(models[i]->isExpanded());
        EXPECT_FALSE(models[i]->shouldHighlighMandatory());
        EXPECT_FALSE(models[i]->selectedImages());
        EXPECT_FALSE(models[i]->selectedIndexes());
        EXPECT_TRUE(models[i]->customValue().isNull());
        // toBool() is false for an unset value too; only together with the type check above does
        // this show a real "false" answer.
        if (cases[i].valueType == QMetaType::Bool) {
            EXPECT_FALSE(value.toBool());
        }
        if (cases[i].valueType == QMetaType::QDateTime) {
            EXPECT_GE(value.toDateTime(), before);
            EXPECT_LE(value.toDateTime(), after);
        }
    }
}

TEST_F(FormViewModelsTest, DuplicatesUnmatchedAndSharedQuestions)
{
    // The two questions differ in both type and text, so the model shows which of them it was
    // built from.
    Ref<ZLFormModelQuestion> first = question(QStringLiteral("dup"), QStringLiteral("ShortText"), 1, QStringLiteral("first"));
    Ref<ZLFormModelQuestion> last = question(QStringLiteral("dup"), QStringLiteral("Boolean"), 2, QStringLiteral("last"));
    question(QStringLiteral("shared"), QStringLiteral("ShortText"), 3);
    const auto p = page(QStringLiteral("P1"), 1);
    section(p, QStringLiteral("S1"), 1, {QStringLiteral("dup"), QStringLiteral("shared"), QStringLiteral("missing")});
    section(p, QStringLiteral("S2"), 2, {QStringLiteral("shared")});
    const QList<FormViewModelPageRef> pages = build();
    const QList<FormViewModelRef> &s1 = pages[0]->sections()[0]->questions();
    // Two stored questions share "dup", but the section lists the identifier once and gets one
    // model for it. With "shared" and the empty model for "missing" that makes three.
    ASSERT_EQ(s1.size(), 3);

    // The unmatched identifier gives an empty model, which sorts first and has no cell kind.
    EXPECT_TRUE(s1[0]->questionID().isEmpty());
    EXPECT_FALSE(s1[0]->ordinal());
    EXPECT_FALSE(s1[0]->value().isValid());
    EXPECT_EQ(ZLFormViewController::reuseIdentifierForModel(*s1[0]), QStringLiteral("Fallback"));

    // Of two questions with one identifier, the one met last in the form's set wins.
    const QList<Ref<ZLFormModelQuestion>> stored = form->questions();
    // The order of the set is not assumed to be the order of storing, so the expected winner is
    // worked out from the list the form returns. With first at 0 and last at 1, last wins.
    const Ref<ZLFormModelQuestion> winner = stored.indexOf(first) > stored.indexOf(last) ? first : last;
    EXPECT_EQ(s1[1]->questionText(), winner->questionText());
    EXPECT_EQ(s1[1]->questionType(), winner->questionType());

    // A question in two sections has two models with answers of their own.
    const FormViewModelRef inS1 = s1[2];
    // In S1 the shared question has ordinal 3 and follows the empty model and "dup", hence index
    // 2. In S2 it stands alone at 0.
    const FormViewModelRef inS2 = pages[0]->sections()[1]->questions()[0];
    ASSERT_NE(inS1, inS2);
    inS1->setValue(QStringLiteral("answer"));
    EXPECT_FALSE(inS2->value().isValid());
    EXPECT_EQ(screen->getIndexPathForModel(inS2), std::nullopt) << "the screen's pages are not these";
}

// A string is not split at its commas and a map is not read as options: both give an empty list,
// as an unset value does.
TEST_F(FormViewModelsTest, Options_OnlyAListCounts)
{
    const struct
    {
        QVariant stored;
        int count;
    } cases[] = {
        {QVariantList{QStringLiteral("a"), QStringLiteral("b")}, 2},
        {QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 3},
        {QStringLiteral("a, b"), 0},
        {QVariantMap{{QStringLiteral("a"), 1}}, 0},
        {QVariant(), 0},
    };
    QStringList all;
    int n = 0;
    for (const auto &c : cases) {
        const QString id = QStringLiteral("q%1").arg(++n);
        question(id, QStringLiteral("SingleChoice"), n)->setQuestionOptions(c.stored);
        all << id;
    }
    section(page(QStringLiteral("P1"), 1), QStringLiteral("S1"), 1, all);
    const QList<FormViewModelPageRef> pages = build();
    const QList<FormViewModelRef> &models = pages[0]->sections()[0]->questions();
    // Questions were numbered from 1 in table order, so index i fits both lists.
    for (qsizetype i = 0; i < models.size(); ++i)
        EXPECT_EQ(models[i]->questionOptions().size(), cases[i].count) << i;
}

TEST(FormViewModelTest, EstimatedHeights)
{
    // Holds a zero on purpose: what counts is that the optional is set, not what is in it.
    const std::optional<QVariant> given = QVariant(0);
    const std::optional<QVariant> none;
    const struct
    {
        const char *kind;
        // The first argument adds 45 and the second another 100, but only along with the first.
        // ShortText goes 142, 187, 287, and stays at 142 with the second alone. "Paragraph" is a
        // question type and not a cell kind, so it gives 0 like the empty name.
        double plain, attachment, both, secondOnly;
    } cases[] = {
        {"ShortText", 142, 187, 287, 142}, {"Date", 142, 187, 287, 142},   {"Rating", 142, 187, 287, 142},
        {"List", 142, 187, 287, 142},      {"Switch", 142, 187, 287, 142}, {"LongText", 262, 307, 407, 262},
        {"LongDate", 368, 413, 513, 368},  {"Paragraph", 0, 0, 0, 0},      {"", 0, 0, 0, 0},
    };
    // One untouched model serves all rows, so differences in height come from the arguments alone.
    FormViewModel model;
    for (const auto &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        EXPECT_EQ(model.calculateEstimatedHeightForType(kind, none, none), c.plain) << c.kind;
        EXPECT_EQ(model.calculateEstimatedHeightForType(kind, given, none), c.attachment) << c.kind;
        EXPECT_EQ(model.calculateEstimatedHeightForType(kind, given, given), c.both) << c.kind;
        EXPECT_EQ(model.calculateEstimatedHeightForType(kind, none, given), c.secondOnly) << c.kind;
    }
}

// The type picks the base name. Attachments add a suffix for text and list cells, while Rating and
// Boolean keep their plain name. For a Date expansion decides: the expanded row gives "LongDate"
// with no suffix, although it allows attachments.
TEST(FormCellKindTest, ReuseIdentifierByTypeAttachmentsAndExpansion)
{
    const struct
    {
        const char *type;
        bool attachments, expanded;
        const char *identifier;
    } cases[] = {
        {"ShortText", false, false, "ShortText"},
        {"ShortText", true, false, "ShortTextWithAttachments"},
        {"Paragraph", false, false, "LongText"},
        {"Paragraph", true, false, "LongTextWithAttachments"},
        {"Date", false, false, "ShortDate"},
        {"Date", true, true, "LongDate"},
        {"Rating", true, false, "Rating"},
        {"SingleChoice", false, false, "List"},
        {"MultipleChoice", true, false, "ListWithAttachments"},
        {"Boolean", true, false, "Switch"},
        {"shorttext", false, false, "Fallback"},
        {"ReportParam", false, false, "Fallback"},
        {"", false, false, "Fallback"},
    };
    for (const auto &c : cases) {
        // A new model for each row, so no flag carries over from the row before.
        FormViewModel model;
        model.setQuestionType(QString::fromLatin1(c.type));
        model.setAllowAttachments(c.attachments);
        model.setIsExpanded(c.expanded);
        EXPECT_EQ(ZLFormViewController::reuseIdentifierForModel(model), QString::fromLatin1(c.identifier)) << c.type;
    }
}

} // namespace
} // namespace formstest
