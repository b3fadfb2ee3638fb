// The parameter view model: its initial state, the five observers (also for equal values and
// in-place list changes), the selection by indexes and the members derived per picker kind.

#include "tests/parameters/form/FormTestSupport.h"

#include <QTimeZone>

namespace formtest {
namespace {

using Kind = ParameterPickerType;

// Entries b and c are defaults and a is not, so a fresh list selects {1, 2}. Selecting {0} by hand
// can then never be mistaken for the default selection.
QList<ParameterListValue> threeEntries()
{
    return {listValue(0, QStringLiteral("a")), listValue(1, QStringLiteral("b"), true), listValue(2, QStringLiteral("c"), true)};
}

// An absent selection comes back as {-99}, an index that no entry in these tests has. An absent
// selection therefore never compares equal to an empty one.
QList<qint64> indexesOf(const ParameterViewModel &model)
{
    return model.selectedIndexes().value_or(QList<qint64>{-99});
}

TEST(ParameterViewModel, Fresh_HoldsTheInitialValues_StandardHeight_Visible)
{
    auto model = newModel(QStringLiteral("P_ID"));
    EXPECT_EQ(model->parameterID(), QStringLiteral("P_ID"));
    EXPECT_EQ(model->parameterName(), QStringLiteral(""));
    // QString treats a null and an empty string as equal, so the comparison above would pass for
    // both. This line pins down that the name starts empty and not null.
    EXPECT_FALSE(model->parameterName().isNull());
    EXPECT_EQ(model->parameterType(), QStringLiteral(""));
    EXPECT_FALSE(model->hasSearchSource());
    EXPECT_EQ(model->ordinal(), 0);
    EXPECT_FALSE(model->dataType());
    EXPECT_EQ(model->pickerType(), Kind::none);
    EXPECT_FALSE(model->isSingleSelect());
    EXPECT_FALSE(model->isMandatory());
    EXPECT_TRUE(model->destinationParametersIDs().isEmpty());
    EXPECT_TRUE(model->sources().isEmpty());
    EXPECT_FALSE(model->isExpanded());
    EXPECT_FALSE(model->isWaiting());
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(model->listError(), (ParameterListError{false, QStringLiteral("")}));
    EXPECT_EQ(model->infoMsg(), QStringLiteral(""));
    EXPECT_EQ(model->defaultTextValue(), QStringLiteral(""));
    EXPECT_EQ(model->selectedText(), QStringLiteral(""));
    EXPECT_EQ(model->parentID(), QStringLiteral(""));
    // For the optional members, EXPECT_FALSE tests presence: a new model has no list at all, which
    // is a different state from an empty list.
    EXPECT_FALSE(model->sourceValuesList());
    EXPECT_FALSE(model->valuesList());
    EXPECT_FALSE(model->selectedValuesList());
    EXPECT_FALSE(model->selectedIndexes());
    EXPECT_FALSE(model->composeSourceModels());
    EXPECT_FALSE(model->selectedComposedModels());
    EXPECT_FALSE(model->defaultDate());
    EXPECT_FALSE(model->selectedDate());
    EXPECT_EQ(model->photoSize(), 1);
    EXPECT_FALSE(model->selectedPhotos());
    EXPECT_EQ(model->actionID(), QStringLiteral(""));
    EXPECT_EQ(model->studioDataType(), QStringLiteral(""));
    EXPECT_TRUE(model->isVisible());
    EXPECT_FALSE(model->isExpandable());
    EXPECT_FALSE(model->hasValues());
    EXPECT_FALSE(model->hasSelectedValue());
    EXPECT_DOUBLE_EQ(model->preferredCellHeight(), 45.0);
}

// Both models are built in the same way and still differ; only a second reference to the same
// model is equal to the first.
TEST(ParameterViewModel, SameInstanceOnly_AreEqual)
{
    ParameterViewModel::Ref a = newModel();
    ParameterViewModel::Ref b = newModel();
    ParameterViewModel::Ref alsoA = a;
    EXPECT_EQ(a, alsoA);
    EXPECT_NE(a, b);
}

// ---- defaultTextValue and defaultDate ----

struct DefaultTextCase
{
    // Also used as the suffix of the generated test name, so it has to be unique in the table and
    // made of letters and digits only, without blanks.
    const char *name;
    Kind kind;
    // Without a value, the model keeps its initial state, in which no data type is set.
    std::optional<DataType> dataType;
    const char *text;
    // For dates: the expected date as "yyyy-MM-dd HH:mm:ss" in local time, or "" for absent.
    const char *expectedDate;
    // For texts: the selected text after the write (it starts as "before").
    const char *expectedSelected;
};

// Test lines name a case by its name.
void PrintTo(const DefaultTextCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DefaultTextObserver : public ::testing::TestWithParam<DefaultTextCase>
{
};

// One write of the default text has two possible effects. For the date kind it is parsed into the
// default date, which then reaches the selected date. For the text and qr kinds it is copied to
// the selected text if it fits the data type. Each case also checks that the other effect did not
// happen.
TEST_P(DefaultTextObserver, FillsTheDateOrTheSelectedText)
{
    const DefaultTextCase &c = GetParam();
    auto model = newModel();
    if (c.dataType)
        model->setDataType(DataTypeUnit{*c.dataType, std::nullopt, std::nullopt});
    // Kind and data type are in place before the text is written, because the write decides by
    // them what to do with the text.
    model->setPickerType(c.kind);
    // A non-empty start value tells "left alone" apart from "overwritten with an empty text".
    model->setSelectedText(QStringLiteral("before"));
    const QDateTime earlier(QDate(2001, 2, 3), QTime(4, 5, 6));
    // This write also fills the selected date, so a date text that can't be parsed has to clear
    // two members, not just leave them unset.
    model->setDefaultDate(earlier);
    model->setDefaultTextValue(QString::fromUtf8(c.text));
    EXPECT_EQ(model->defaultTextValue(), QString::fromUtf8(c.text));
    if (c.kind == Kind::date) {
        // Looks at the first character: an empty string begins with the terminator, which is zero,
        // and so takes the branch for an absent date. The pointer itself must not be null.
        if (*c.expectedDate) {
            const QDateTime expected = QDateTime::fromString(QString::fromLatin1(c.expectedDate), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // An ASSERT and not an EXPECT, since the next lines dereference the optional and must
            // not run when it is absent.
            ASSERT_TRUE(model->defaultDate());
            EXPECT_EQ(*model->defaultDate(), expected);
            // Two QDateTime values are equal when they mean the same instant, even in different
            // zones. The zone therefore needs a check of its own.
            EXPECT_EQ(model->defaultDate()->timeZone(), QTimeZone::systemTimeZone());
            ASSERT_TRUE(model->selectedDate());
            EXPECT_EQ(*model->selectedDate(), expected);
        } else {
            // An earlier default is replaced by absent.
            EXPECT_FALSE(model->defaultDate());
            EXPECT_FALSE(model->selectedDate());
        }
        EXPECT_EQ(model->selectedText(), QStringLiteral("before"));
    } else {
        EXPECT_EQ(model->selectedText(), QString::fromUtf8(c.expectedSelected));
        // Only dates are parsed; a time's default text is not.
        ASSERT_TRUE(model->defaultDate());
        // The seeded date of 2001 is still there, which shows that the text write did not touch
        // it, not even for the time kind with a well-formed date text.
        EXPECT_EQ(*model->defaultDate(), earlier);
    }
}

// The date text must match the pattern as a whole: missing seconds or one trailing blank give an
// absent date. For texts the data type decides: "4.2" is taken as Decimal but refused as Int,
// where "before" stays. An empty text is not copied for Int or for a qr String, and without a data
// type even "42" is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultTextObserver,
    ::testing::Values(
        DefaultTextCase{"DateInPattern", Kind::date, DataType::Date, "Mar-07-2018 14:05:00", "2018-03-07 14:05:00", ""},
        DefaultTextCase{"DateOtherShape", Kind::date, DataType::Date, "2018-03-07", "", ""},
        DefaultTextCase{"DateWithoutSeconds", Kind::date, DataType::Date, "Mar-07-2018 14:05", "", ""},
        DefaultTextCase{"DateTrailingBlank", Kind::date, DataType::Date, "Mar-07-2018 14:05:00 ", "", ""},
        DefaultTextCase{"DateEmpty", Kind::date, DataType::Date, "", "", ""},
        DefaultTextCase{"TimeIgnored", Kind::time, DataType::Date, "Mar-07-2018 14:05:00", "", "before"},
        DefaultTextCase{"IntWhole", Kind::text, DataType::Int, "42", "", "42"},
        DefaultTextCase{"IntFraction", Kind::text, DataType::Int, "4.2", "", "before"},
        DefaultTextCase{"IntEmpty", Kind::text, DataType::Int, "", "", "before"},
        DefaultTextCase{"DecimalNumber", Kind::text, DataType::Decimal, "4.2", "", "4.2"},
        DefaultTextCase{"DecimalWord", Kind::text, DataType::Decimal, "four", "", "before"},
        DefaultTextCase{"StringAnyText", Kind::text, DataType::String, "any text", "", "any text"},
        DefaultTextCase{"QrString", Kind::qr, DataType::String, "TAG-7", "", "TAG-7"},
        DefaultTextCase{"QrEmpty", Kind::qr, DataType::String, "", "", "before"},
        DefaultTextCase{"TextWithoutDataType", Kind::text, std::nullopt, "42", "", "before"},
        DefaultTextCase{"ListNotCopied", Kind::tableViewList, DataType::String, "a", "", "before"},
        DefaultTextCase{"NoneNotCopied", Kind::none, DataType::String, "a", "", "before"}),
    [](const ::testing::TestParamInfo<DefaultTextCase> &info) { return std::string(info.param.name); });

// The observer has to act on each write, not only on a change. The default stays "North"
// throughout, yet the second write must replace "typed". A shortcut that returns early for an
// equal value would break this.
TEST(ParameterViewModel, DefaultText_WrittenAgainWithTheSameText_PutsTheDefaultBack)
{
    auto model = newModel();
    model->setDataType(DataTypeUnit{DataType::String, std::nullopt, std::nullopt});
    model->setPickerType(Kind::text);
    model->setDefaultTextValue(QStringLiteral("North"));
    model->setSelectedText(QStringLiteral("typed"));
    model->setDefaultTextValue(QStringLiteral("North"));
    EXPECT_EQ(model->selectedText(), QStringLiteral("North"));
}

TEST(ParameterViewModel, DefaultDate_EveryWrite_CopiesIntoTheSelectedDate_AbsentIncluded)
{
    auto model = newModel();
    const QDateTime day(QDate(2026, 12, 1), QTime(0, 0));
    model->setDefaultDate(day);
    EXPECT_EQ(model->selectedDate(), day);
    // Moves the selection three days away from the default, so that the next write of the
    // unchanged default has something visible to put back.
    model->setSelectedDate(day.addDays(3));
    model->setDefaultDate(day);
    // The optional is compared with a plain date. An absent optional is unequal to any date, so
    // this covers presence as well.
    EXPECT_EQ(model->selectedDate(), day);
    model->setDefaultDate(std::nullopt);
    EXPECT_FALSE(model->selectedDate());
}

// Formatting is checked once on this thread, then eight threads parse the same text 300 times
// each, 2400 parses in all. State shared inside the formatter without protection could show up as
// a wrong or failed parse.
TEST(ParameterViewModel, DateFormatter_ReadsAndWritesTheRequestForm_FromManyThreadsAtOnce)
{
    const QDateTime when(QDate(2018, 3, 7), QTime(14, 5, 0));
    EXPECT_EQ(ParameterViewModel::stringFromDate(when), QStringLiteral("Mar-07-2018 14:05:00"));
    // Atomic because all eight threads may count a mismatch at the same moment.
    std::atomic<int> wrong{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 8; ++t) {
        // The counter is captured by reference and lives on this stack frame, so each thread must
        // have ended before the test returns. QThread::create leaves ownership with the caller,
        // hence the unique_ptr.
        threads.emplace_back(QThread::create([&wrong, when] {
            for (int i = 0; i < 300; ++i)
                if (ParameterViewModel::dateFromString(QStringLiteral("Mar-07-2018 14:05:00")) != when)
                    ++wrong;
        }));
        threads.back()->start();
    }
    // Waiting comes before the threads are destroyed, since destroying a QThread that is still
    // running aborts the program. It also makes the count final before it is read.
    for (auto &thread : threads)
        thread->wait();
    EXPECT_EQ(wrong.load(), 0);
}

// ---- valuesList ----

TEST(ParameterViewModel, ValuesList_SelectsItsDefaults_EmptyGivesEmpty_AbsentGivesAbsent)
{
    auto model = newModel();
    model->setValuesList(threeEntries());
    ASSERT_TRUE(model->selectedValuesList());
    // The selection holds whole entries, in list order, and not just their indexes. In this list
    // the index of an entry equals its position.
    EXPECT_EQ(*model->selectedValuesList(), (QList<ParameterListValue>{threeEntries().at(1), threeEntries().at(2)}));
    EXPECT_EQ(indexesOf(*model), (QList<qint64>{1, 2}));

    // An empty list gives a selection that is present and empty, while the absent list below gives
    // an absent one. Callers can tell "nothing to choose" from "not loaded".
    model->setValuesList(QList<ParameterListValue>{});
    ASSERT_TRUE(model->selectedValuesList());
    EXPECT_TRUE(model->selectedValuesList()->isEmpty());

    model->setValuesList(std::nullopt);
    EXPECT_FALSE(model->selectedValuesList());
    EXPECT_FALSE(model->selectedIndexes());
}

TEST(ParameterViewModel, ValuesList_WrittenAgainOrChangedInPlace_ResetsTheSelectionToTheDefaults)
{
    auto model = newModel();
    model->setValuesList(threeEntries());
    // Replaces the default selection {1, 2}, so that a later return to the defaults can be seen.
    model->selectIndexes({0});
    EXPECT_EQ(indexesOf(*model), (QList<qint64>{0}));
    // The list is equal to the one already stored, and still the manual choice of 0 is dropped for
    // the defaults.
    model->setValuesList(threeEntries());
    EXPECT_EQ(indexesOf(*model), (QList<qint64>{1, 2}));

    model->selectIndexes({0});
    // An edit in place has the same effect as a write: the selection is worked out again after the
    // callback. The new entry d is a default, so {0} becomes {1, 2, 3}. The callback uses the list
    // without a check, which needs a list that is present.
    model->modifyValuesList([](ParameterViewModel::ValuesList &list) { list->append(listValue(3, QStringLiteral("d"), true)); });
    EXPECT_EQ(indexesOf(*model), (QList<qint64>{1, 2, 3}));
    // Removes b, which stands at position 1. Entry c moves up to that position but keeps its index
    // 2, so the defaults are now {2, 3}: the indexes come from the entries, not from their places.
    model->modifyValuesList([](ParameterViewModel::ValuesList &list) { list->removeAt(1); });
    EXPECT_EQ(indexesOf(*model), (QList<qint64>{2, 3}));
    // The selection holds copies: changing the list later leaves the chosen entries as they were.
    model->modifyValuesList([](ParameterViewModel::ValuesList &list) { (*list)[0].itemName = QStringLiteral("renamed"); });
    EXPECT_EQ(model->selectedValuesList()->first().itemName, QStringLiteral("c name"));
}

// ---- listError ----

TEST(ParameterViewModel, ListError_AnError_EmptiesTheMessage_NoErrorLeavesIt)
{
    auto model = newModel();
    model->setInfoMsg(QStringLiteral("3 contacts"));
    model->setListError({false, QStringLiteral("")});
    EXPECT_EQ(model->infoMsg(), QStringLiteral("3 contacts"));
    // The flag alone decides. A description without the flag set does not count as an error and
    // leaves the message.
    model->setListError({false, QStringLiteral("ignored text")});
    EXPECT_EQ(model->infoMsg(), QStringLiteral("3 contacts"));
    model->setListError({true, QStringLiteral("The list could not be loaded.")});
    EXPECT_EQ(model->infoMsg(), QStringLiteral(""));
    EXPECT_EQ(model->listError().description, QStringLiteral("The list could not be loaded."));
    // Sets a message again and then writes the very same error. The message must go a second time,
    // so the observer can't skip equal errors.
    model->setInfoMsg(QStringLiteral("again"));
    model->setListError({true, QStringLiteral("The list could not be loaded.")});
    EXPECT_EQ(model->infoMsg(), QStringLiteral(""));
}

// ---- parentID ----

QList<SourceListValue> siteSources()
{
    // The first numbers, 10 to 12, differ on purpose from the positions 0 to 2. The narrowed
    // values are expected to carry the position, for example z2 and not z12. The last field marks
    // the default, here y and z.
    return {
        SourceListValue{10, QStringLiteral("P1"), QStringLiteral("North"), QStringLiteral("x"), QStringLiteral("X"), false},
        SourceListValue{11, QStringLiteral("P1"), QStringLiteral("North"), QStringLiteral("y"), QStringLiteral("Y"), true},
        SourceListValue{12, QStringLiteral("P2"), QStringLiteral("South"), QStringLiteral("z"), QStringLiteral("Z"), true},
    };
}

struct ParentCase
{
    const char *name;
    // When false, the model is left without a source list, as it was created.
    bool hasSources;
    // Asks for a list to be put in place before the second parent write, if the first one has not
    // produced any.
    bool valuesPresent;
    // The parent written first, to set up the state; the write of the next field is the one under
    // test.
    const char *from;
    const char *to;
    // Expected valuesList: "absent", or the item IDs with their indexes as "x0,y1".
    const char *values;
    // Expected selection in the same notation as the values.
    const char *selected;
};

// Test lines name a case by its name.
void PrintTo(const ParentCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Turns a list into one comparable text: entry x with index 0 and entry y with index 1 become
// "x0,y1". An absent list gives "absent" and an empty list gives an empty text, so the two stay
// distinct.
QString describe(const ParameterViewModel::ValuesList &list)
{
    if (!list)
        return QStringLiteral("absent");
    QStringList parts;
    for (const ParameterListValue &v : *list)
        parts << v.itemID + QString::number(v.index);
    return parts.join(QLatin1Char(','));
}

class ParentObserver : public ::testing::TestWithParam<ParentCase>
{
};

// The parent is written twice. The first write brings the model into the starting state, the
// second is the change being tested, and both the values and the selection derived from them are
// compared afterwards.
TEST_P(ParentObserver, NarrowsTheSourceListByPosition)
{
    const ParentCase &c = GetParam();
    auto model = newModel();
    if (c.hasSources)
        model->setSourceValuesList(siteSources());
    model->setParentID(QString::fromUtf8(c.from));
    // In the one case that asks for this, the model has no sources and still no list at this
    // point. It gets the single default entry "old7", which the coming parent change must remove
    // from values and selection alike.
    if (c.valuesPresent && !model->valuesList())
        model->setValuesList(QList<ParameterListValue>{listValue(7, QStringLiteral("old"), true)});
    model->setParentID(QString::fromUtf8(c.to));
    EXPECT_EQ(model->parentID(), QString::fromUtf8(c.to));
    EXPECT_EQ(describe(model->valuesList()), QString::fromLatin1(c.values));
    EXPECT_EQ(describe(model->selectedValuesList()), QString::fromLatin1(c.selected));
}

// Parents are matched by exact case, so "p2" finds nothing although "P2" exists. With sources, a
// parent without entries gives a present, empty list. Without sources, the state of the old list
// counts: absent stays absent, present is emptied.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParentObserver,
    ::testing::Values(
        ParentCase{"EmptyToP1", true, false, "", "P1", "x0,y1", "y1"},
        ParentCase{"P1ToP2_KeepsThePosition", true, false, "P1", "P2", "z2", "z2"},
        ParentCase{"SameValue_ChangesNothing", true, false, "P1", "P1", "x0,y1", "y1"},
        ParentCase{"ToEmpty_EmptiesBoth", true, false, "P1", "", "", ""},
        ParentCase{"UnknownParent_PresentAndEmpty", true, false, "P1", "P9", "", ""},
        ParentCase{"NoSources_AbsentStaysAbsent", false, false, "", "P1", "absent", "absent"},
        ParentCase{"NoSources_PresentIsEmptied", false, true, "", "P1", "", ""},
        ParentCase{"OtherCase_IsAnotherParent", true, false, "P1", "p2", "", ""},
        ParentCase{"OtherCaseAgain_Narrows", true, false, "p1", "P1", "x0,y1", "y1"}),
    [](const ::testing::TestParamInfo<ParentCase> &info) { return std::string(info.param.name); });

TEST(ParameterViewModel, ParentID_CanonicallyEquivalentTexts_AreTheSameParent)
{
    // "e" with a combining acute and the precomposed letter.
    const QString composed = QString::fromUtf8("Caf\xc3\xa9");
    // This text has five code units and the composed one four, so a plain QString comparison calls
    // them different. The model has to compare them in a way that respects canonical equivalence.
    const QString decomposed = QString::fromUtf8("Cafe\xcc\x81");
    auto model = newModel();
    model->setSourceValuesList(QList<SourceListValue>{
        SourceListValue{0, QStringLiteral("Other"), QString(), QStringLiteral("o"), QStringLiteral("O"), false},
        SourceListValue{1, composed, QString(), QStringLiteral("k"), QStringLiteral("K"), false}});
    // The source list holds the composed spelling and the parent the decomposed one. The match is
    // the second source, at position 1, hence "k1".
    model->setParentID(decomposed);
    EXPECT_EQ(describe(model->valuesList()), QStringLiteral("k1"));
    // Entry k is not a default, so narrowing left the selection empty. The manual choice makes a
    // later reset visible.
    model->selectIndexes({1});
    // The other spelling must count as no change. If it did count as one, the list would be
    // narrowed again and the selection would fall back to the defaults, which are empty here.
    model->setParentID(composed);
    EXPECT_EQ(indexesOf(*model), (QList<qint64>{1}));
}

TEST(ParameterViewModel, ParentID_ObserverRunsBeforeTheValueIsStored)
{
    // A subclass sees, in setValuesList, the old parent still in place.
    struct Watching final : ParameterViewModel
    {
        Watching() : ParameterViewModel(QStringLiteral("W")) {}
        QStringList parentsSeen;
        // Being virtual, this is reached when the parent write sets the narrowed list, and it
        // records the parent visible at that moment.
        void setValuesList(const ValuesList &value) override
        {
            parentsSeen << parentID();
            // Passes the call on, as the base method is what stores the list and derives the
            // selection.
            ParameterViewModel::setValuesList(value);
        }
    };
    auto model = std::make_shared<Watching>();
    model->setSourceValuesList(siteSources());
    model->setParentID(QStringLiteral("P1"));
    model->setParentID(QStringLiteral("P2"));
    // The two writes show the values before them, "" and then P1. If the parent were stored first,
    // the list would read P1, P2. Exactly two records also show that setting the source list alone
    // does not write the values.
    EXPECT_EQ(model->parentsSeen, (QStringList{QStringLiteral(""), QStringLiteral("P1")}));
}

// ---- selectIndexes ----

struct SelectCase
{
    const char *name;
    // Taken as given by the caller, in any order, with repeats and with indexes that no entry has.
    QList<qint64> given;
    QList<qint64> expected;
};

// Test lines name a case by its name.
void PrintTo(const SelectCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class SelectIndexes : public ::testing::TestWithParam<SelectCase>
{
};

// The list starts with b and c selected by default, so each case also shows that the given indexes
// replace the earlier selection and do not add to it.
TEST_P(SelectIndexes, FollowsTheListOrder_EachIndexOnce)
{
    auto model = newModel();
    model->setValuesList(threeEntries());
    model->selectIndexes(GetParam().given);
    // Even when no index matches, the selection must be present and empty, not absent.
    ASSERT_TRUE(model->selectedValuesList());
    EXPECT_EQ(indexesOf(*model), GetParam().expected);
}

// The result is built by walking the list, not the request: {2, 0} gives {0, 2}, and {0, 1, 2, 0}
// gives each entry once. Indexes without an entry, such as 7 or -1, are passed over without
// affecting the others.
INSTANTIATE_TEST_SUITE_P(Cases, SelectIndexes,
                         ::testing::Values(SelectCase{"TwoReversed", {2, 0}, {0, 2}}, SelectCase{"None", {}, {}},
                                           SelectCase{"Unknown", {7}, {}}, SelectCase{"Twice", {1, 1}, {1}},
                                           SelectCase{"Negative", {-1, 2}, {2}}, SelectCase{"All", {0, 1, 2, 0}, {0, 1, 2}}),
                         [](const ::testing::TestParamInfo<SelectCase> &info) { return std::string(info.param.name); });

TEST(ParameterViewModel, SelectIndexes_ByEntryIndexNotPosition_AndWithoutAList)
{
    auto model = newModel();
    // Indexes 9 and 4 match no position in a list of two, so choosing 4 can only succeed by
    // comparing the index of the entry.
    model->setValuesList(QList<ParameterListValue>{listValue(9, QStringLiteral("a")), listValue(4, QStringLiteral("b"))});
    model->selectIndexes({4});
    EXPECT_EQ(indexesOf(*model), (QList<qint64>{4}));

    // With no list to choose from, the selection stays absent and does not become an empty one.
    auto bare = newModel();
    bare->selectIndexes({0});
    EXPECT_FALSE(bare->selectedValuesList());
}

// ---- derived members per picker kind ----

struct DerivedCase
{
    Kind kind;
    const char *name;
    // Expected answer of hasValues once the list, the composed models, the date and the text are
    // all set.
    bool valuesWhenFilled;
    bool selectedWhenFilled;
    qreal height;
    // Height after the expanded flag is set; it differs from the collapsed height for the date
    // kind only.
    qreal heightExpanded;
};

// Test lines name a case by its name.
void PrintTo(const DerivedCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class DerivedMembers : public ::testing::TestWithParam<DerivedCase>
{
};

// Checks each kind on two models, one with empty lists and one with everything filled. As all
// possible inputs are filled at once, the results show which of them the kind looks at.
TEST_P(DerivedMembers, FollowThePickerKind)
{
    const DerivedCase &c = GetParam();
    auto empty = newModel();
    empty->setPickerType(c.kind);
    // Present but empty lists count as nothing to choose.
    empty->setValuesList(QList<ParameterListValue>{});
    empty->setComposeSourceModels(QList<ParameterViewModel::Ref>{});
    empty->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{});
    // These three kinds take input that does not come from a list, so they report values even when
    // the lists are empty.
    const bool alwaysValues = c.kind == Kind::date || c.kind == Kind::qr || c.kind == Kind::text;
    EXPECT_EQ(empty->hasValues(), alwaysValues);
    EXPECT_FALSE(empty->hasSelectedValue());

    auto filled = newModel();
    filled->setPickerType(c.kind);
    filled->setValuesList(threeEntries());
    filled->setComposeSourceModels(QList<ParameterViewModel::Ref>{newModel(QStringLiteral("C"))});
    // The outer list holds one selected row and the inner one its single model, the least that
    // counts as a composed selection.
    filled->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{{newModel(QStringLiteral("C"))}});
    filled->setSelectedDate(QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    filled->setSelectedText(QStringLiteral("t"));
    EXPECT_EQ(filled->hasValues(), c.valuesWhenFilled);
    EXPECT_EQ(filled->hasSelectedValue(), c.selectedWhenFilled);

    EXPECT_DOUBLE_EQ(filled->preferredCellHeight(), c.height);
    // The flag is set for each kind, including those that can't be expanded, to show that it has
    // no effect on their height.
    filled->setIsExpanded(true);
    EXPECT_DOUBLE_EQ(filled->preferredCellHeight(), c.heightExpanded);
    EXPECT_EQ(filled->isExpandable(), c.kind == Kind::date || c.kind == Kind::time);
}

// The kinds time, collectionViewList, signature and photos report neither values nor a selection,
// even with all members filled. The kind parameterizedSearch reports both but keeps the standard
// height of 45.
INSTANTIATE_TEST_SUITE_P(Kinds, DerivedMembers,
                         ::testing::Values(DerivedCase{Kind::none, "none", false, false, 45, 45},
                                           DerivedCase{Kind::date, "date", true, true, 55, 270},
                                           DerivedCase{Kind::time, "time", false, false, 45, 45},
                                           DerivedCase{Kind::parametersCompose, "parametersCompose", true, true, 70, 70},
                                           DerivedCase{Kind::tableViewList, "tableViewList", true, true, 70, 70},
                                           DerivedCase{Kind::collectionViewList, "collectionViewList", false, false, 45, 45},
                                           DerivedCase{Kind::qr, "qr", true, true, 70, 70},
                                           DerivedCase{Kind::text, "text", true, true, 70, 70},
                                           DerivedCase{Kind::signature, "signature", false, false, 200, 200},
                                           DerivedCase{Kind::photos, "photos", false, false, 200, 200},
                                           DerivedCase{Kind::parameterizedSearch, "parameterizedSearch", true, true, 45, 45}),
                         [](const ::testing::TestParamInfo<DerivedCase> &info) { return std::string(info.param.name); });

TEST(ParameterViewModel, IsVisible_OnlyTheExactAutomaticTypesAreHidden)
{
    // The bool is the expected visibility. Only the exact spelling hides a parameter: another case
    // or a leading blank makes it visible, and so does an empty type.
    const QList<QPair<QString, bool>> cases = {
        {QStringLiteral("Login"), false},        {QStringLiteral("GPSLocation"), false}, {QStringLiteral("MobileDateTime"), false},
        {QStringLiteral("login"), true},         {QStringLiteral("LOGIN"), true},        {QStringLiteral(" Login"), true},
        {QStringLiteral("gpslocation"), true},   {QStringLiteral(""), true},             {QStringLiteral("List"), true},
    };
    for (const auto &[type, visible] : cases) {
        // A new model for each type, so that no state carries over from the row before.
        auto model = newModel();
        model->setParameterType(type);
        EXPECT_EQ(model->isVisible(), visible) << type.toStdString();
    }
}

} // namespace
} // namespace formtest
