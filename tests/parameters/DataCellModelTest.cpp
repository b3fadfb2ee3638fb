/*
 * Builds ZLParameter objects in a test store, wraps each in a DataCellModel and compares the
 * derived row state (texts, colours, arrow, row count, height, flags) with expected values. The
 * model computes this state when it is created and again on parameterValuesChanged(). Tests that
 * change a parameter afterwards therefore call that method before checking, and connect their
 * signal counters after construction so that only later changes are counted. Several properties
 * are also read or written by name through Qt's property system, which breaks at run time, not at
 * compile time, if a property is renamed.
 */
#include "tests/parameters/ParameterRowsTestSupport.h"

#include "parameters/DataCellModel.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"


namespace paramtest {
namespace {

// Expected colours are read from the default skin manager when the check runs, so a change of
// palette needs no change here.
SkinColors &colors()
{
    return SkinManager::defaultManager().colors();
}

class DataCellModelTest : public ParameterStoreTest
{
protected:
    // Builds a report parameter with four values, A to D, and a placeholder the tests recognise as
    // the sign that nothing is chosen. The disclosure and input codes are passed on as plain ints,
    // which lets a case use numbers outside the known range, such as 42 or -3.
    Ref<ZLParameter> coded(Kind kind, int disclosure, int input, const QString &id = QStringLiteral("P1"))
    {
        Ref<ZLParameter> p = make(Family::Report, kind, {"A", "B", "C", "D"}, {}, id);
        p->setDisclosureType(disclosure);
        p->setInputType(input);
        p->setPlaceHolder(QStringLiteral("Choose one"));
        return p;
    }
    // Stores the age in the red channel of the image as well as in the date, so a test can tell
    // which photo came out of the model by reading one pixel. The age must therefore stay within 0
    // to 255, the range of a QColor channel.
    static Ref<ZLPhoto> photo(ZLParameter *owner, int minutesAgo, bool withImage)
    {
        Ref<ZLPhoto> ph = main()->insert<ZLPhoto>();
        ph->setDate(QDateTime::currentDateTime().addSecs(-60 * minutesAgo));
        if (withImage) {
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(QColor(minutesAgo, 0, 0));
            ph->setImage(image);
        }
        ph->setParameter(owner);
        return ph;
    }
};

TEST_F(DataCellModelTest, MissingParameter_AnswersNothing)
{
    EXPECT_FALSE(DataCellModel::initWithParameter(nullptr));
}

// What a row shows, by disclosureType × inputType × the chosen values.
TEST_F(DataCellModelTest, RowsByCodesAndValues)
{
    // The first six fields after the name describe the parameter and the rest describe the
    // expected row. For lists, one chosen position shows its value ({1} gives "B") while several
    // in a multi-select list show their count ({0, 1, 3} gives "3").
    struct Case
    {
        const char *name;
        Kind kind;
        int disclosure;
        int input;
        bool multi;
        ZLParametersHelper::Positions chosen;
        const char *value; // the selectedValue of a kind without list
        const char *subTitle;
        bool placeholderColour;
        bool arrow;
        // An inline list takes one row for each value, here 4. The other cases in the table take a
        // single row.
        unsigned rowsCount;
        // In row units: 2 for the signature and photo rows, 1 for the others. Expanded heights are
        // covered by a separate test.
        unsigned height;
        bool inlineEntry;
        bool expandable;
    } cases[] = {
        {"multi list, one chosen", Kind::List, 2, 1, true, {1}, nullptr, "B", false, false, 1, 1, false, false},
        {"multi list, three chosen", Kind::List, 2, 1, true, {0, 1, 3}, nullptr, "3", false, false, 1, 1, false, false},
        {"multi list, none", Kind::List, 2, 1, true, {}, nullptr, "Choose one", true, false, 1, 1, false, false},
        {"single list never counts", Kind::SimpleList, 2, 1, false, {2}, nullptr, "C", false, false, 1, 1, false, false},
        {"inline list", Kind::SimpleList, 2, 0, true, {0, 1}, nullptr, "2", false, false, 4, 1, true, false},
        {"popup search list with arrow", Kind::Parameterized, 8, 2, false, {0}, nullptr, "A", false, true, 1, 1, false, false},
        {"date, empty", Kind::FreeText, 0, 1, false, {}, "", "Choose one", true, false, 1, 1, false, false},
        {"inline date", Kind::FreeText, 0, 0, false, {}, "Dec-07-2026", "Dec-07-2026", false, false, 1, 1, true, true},
        {"inline time", Kind::FreeText, 1, 0, false, {}, "", "Choose one", true, false, 1, 1, true, true},
        {"qr", Kind::FreeText, 4, 1, false, {}, "X-1", "X-1", false, false, 1, 1, false, false},
        {"popup text, empty", Kind::FreeText, 3, 1, false, {}, "", "Choose one", true, false, 1, 1, false, false},
        {"inline text, empty: no placeholder", Kind::FreeText, 3, 0, false, {}, "", "", false, false, 1, 1, true, false},
        {"table, empty", Kind::Table, 5, 1, false, {}, "", "Choose one", true, true, 1, 1, false, false},
        {"signature row", Kind::FreeText, 6, 2, false, {}, "", "", false, false, 1, 2, false, false},
        {"photos row", Kind::FreeText, 7, 2, false, {}, "", "", false, false, 1, 2, false, false},
        {"code out of range", Kind::FreeText, 42, 1, false, {}, "plain", "plain", false, false, 1, 1, false, false},
        {"negative code", Kind::FreeText, -3, -1, false, {}, "plain", "plain", false, false, 1, 1, false, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ZLParameter> p = coded(c.kind, c.disclosure, c.input, QStringLiteral("P%1").arg(++n));
        p->setIsMultiSelect(c.multi);
        p->setIsEnabled(true);
        // A null value selects the list path, where positions are filled in, while an empty string
        // is a real selected value that happens to be blank. Turning "" into nullptr in the table
        // would send a text case down the list path.
        if (c.value)
            p->setSelectedValue(QString::fromLatin1(c.value));
        else
            ZLParametersHelper::fillValuesForParameter(p, c.chosen);
        // Created last because the model reads the parameter during construction; values set after
        // this point would need a recompute to show.
        const kit::Ref<DataCellModel> model = DataCellModel::initWithParameter(p);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->subTitle(), c.subTitle);
        // The colour is checked apart from the text because a blank inline text row shows an empty
        // subtitle in the ordinary value colour, not in the placeholder colour.
        EXPECT_EQ(model->subTitleColor(), c.placeholderColour ? colors().cellPlaceholderColor() : colors().cellSelectedValueColor());
        EXPECT_EQ(!model->rightImage().isNull(), c.arrow);
        EXPECT_EQ(model->rowsCount(), c.rowsCount);
        EXPECT_EQ(model->heightMultiplier(), c.height);
        EXPECT_EQ(model->displayDataEntryInline(), c.inlineEntry);
        EXPECT_EQ(model->isExpandable(), c.expandable);
        // The model's inputType answers the parameter's disclosure code, not its input type, and
        // passes it through unchanged even for 42 and -3.
        EXPECT_EQ(model->inputType(), c.disclosure);
        EXPECT_EQ(model->title(), QStringLiteral("Name P%1").arg(n));
    }
}

// The row count of an inline list equals its number of values, so a list that has no values yet
// gives 0 rows and not a minimum of 1.
TEST_F(DataCellModelTest, InlineListWithoutValues_NoRowsYet)
{
    Ref<ZLParameter> p = make(Family::Action, Kind::Collection, {}, {}, QStringLiteral("DC"));
    p->setDisclosureType(2);
    p->setInputType(0);
    const auto model = DataCellModel::initWithParameter(p);
    EXPECT_EQ(model->rowsCount(), 0u);
    EXPECT_TRUE(model->allParameterStringsValues().isEmpty());
}

// The values and the chosen positions answer the list as it was at the last recompute's
// reading, inline or not: a change of the list or of the choice shows after the next recompute,
// and the change signals come once per recompute.
TEST_F(DataCellModelTest, ValuesAndChoiceFollowEachRecompute)
{
    // Input 0 makes the list inline and 1 does not. The values and the choice must behave the same
    // in both, and only the row count differs.
    for (const int input : {0, 1}) {
        SCOPED_TRACE(input);
        Ref<ZLParameter> p = coded(Kind::List, 2, input, QStringLiteral("V%1").arg(input));
        p->setIsMultiSelect(true);
        ZLParametersHelper::fillValuesForParameter(p, {1});
        const auto model = DataCellModel::initWithParameter(p);
        int valuesSignals = 0;
        int choiceSignals = 0;
        // Connected after construction, so the computing done while the model was created is not
        // in the counts.
        QObject::connect(model.get(), &DataCellModel::allParamValuesChanged, [&valuesSignals] { ++valuesSignals; });
        QObject::connect(model.get(), &DataCellModel::selectedParameterIndexesArrayChanged, [&choiceSignals] { ++choiceSignals; });
        EXPECT_EQ(model->allParameterStringsValues(), QStringList({"A", "B", "C", "D"}));
        EXPECT_EQ(model->selectedParameterIndexes(), (QList<qint64>{1}));

        ZLParametersHelper::fillValuesForParameter(p, {0, 3});
        // Adds a fifth value, "E", to the existing list. Together with the new choice {0, 3} this
        // changes both sides before a single recompute, which must give one signal for each.
        member<parameterkinds::ReportKinds>(static_cast<ZLReportListParameter *>(p.get()), QStringLiteral("5"), QStringLiteral("E"), false);
        model->parameterValuesChanged();
        EXPECT_EQ(valuesSignals, 1);
        EXPECT_EQ(choiceSignals, 1);
        EXPECT_EQ(model->rowsCount(), input == 0 ? 5u : 1u);
        // Read by property name, while the earlier check used the method; both have to answer the
        // same list.
        EXPECT_EQ(model->property("allParamValues").toStringList(), QStringList({"A", "B", "C", "D", "E"}));
        EXPECT_EQ(model->selectedParameterIndexesArray(), (QList<qint64>{0, 3}));
        EXPECT_EQ(model->subTitle(), "2");

        // Values set by hand stay until the next recompute.
        model->setAllParamValues({QStringLiteral("only")});
        EXPECT_EQ(model->allParameterStringsValues(), QStringList({"only"}));
        // Replacing the values by hand leaves the positions alone, so {0, 3} stays even though the
        // list now holds one entry.
        EXPECT_EQ(model->selectedParameterIndexes(), (QList<qint64>{0, 3}));
        ZLParametersHelper::fillValuesForParameter(p, {});
        model->parameterValuesChanged();
        // The recompute reads the parameter again and drops the hand-set list, bringing back the
        // five values A to E.
        EXPECT_EQ(model->allParameterStringsValues().size(), 5);
        EXPECT_TRUE(model->selectedParameterIndexes().isEmpty());
    }
}

// The subtitle counts the items linked to the table and adds the parameter's name: two items and
// "Name P1" give "2 Name P1". The selected value "items" is not shown itself.
TEST_F(DataCellModelTest, TableCount_WithName_AndArrow)
{
    Ref<ZLParameter> p = coded(Kind::Table, 5, 1);
    auto *table = static_cast<ZLReportTableParameter *>(p.get());
    for (int i = 0; i < 2; ++i) {
        Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
        item->setReportTableParameter(table);
    }
    p->setSelectedValue(QStringLiteral("items"));
    const auto model = DataCellModel::initWithParameter(p);
    EXPECT_EQ(model->subTitle(), "2 Name P1");
    EXPECT_FALSE(model->rightImage().isNull());
}

// A list takes its enabled, waiting and error flags from the parameter, and being disabled greys
// both its title and its subtitle. A date row ignores the waiting flag but still takes the
// mandatory one.
TEST_F(DataCellModelTest, ListFlagsFromParameter_DateAlwaysEnabled)
{
    Ref<ZLParameter> list = coded(Kind::List, 2, 1);
    list->setIsEnabled(false);
    list->setIsWaiting(true);
    list->setIsError(true);
    const auto listModel = DataCellModel::initWithParameter(list);
    EXPECT_FALSE(listModel->isEnabled());
    EXPECT_TRUE(listModel->isWaiting());
    EXPECT_TRUE(listModel->isError());
    EXPECT_EQ(listModel->titleColor(), colors().cellDisabledColor());
    EXPECT_EQ(listModel->subtitleColor(), colors().cellDisabledColor());

    Ref<ZLParameter> date = coded(Kind::FreeText, 0, 1, QStringLiteral("D"));
    date->setIsWaiting(true);
    date->setIsMandatory(true);
    const auto dateModel = DataCellModel::initWithParameter(date);
    EXPECT_TRUE(dateModel->isEnabled());
    EXPECT_FALSE(dateModel->isWaiting());
    EXPECT_TRUE(dateModel->isMandatory());
    EXPECT_EQ(dateModel->titleColor(), colors().cellGeneralTitleColor());
}

TEST_F(DataCellModelTest, Photos_FourOldestWithImages_ElseCamera_SignatureElsePlaceholder)
{
    Ref<ZLParameter> photos = coded(Kind::FreeText, 7, 2);
    for (int age : {60, 50, 40, 30, 20, 10})
        photo(photos.get(), age, age != 50);
    const auto model = DataCellModel::initWithParameter(photos);
    // The four oldest photos are taken first and those without an image are dropped afterwards.
    // Ages 60, 50, 40 and 30 are picked, 50 has no image, and 60, 40 and 30 remain. The photo aged
    // 20 does not move up to fill the gap.
    ASSERT_EQ(model->galleryPhotos().size(), 3);
    EXPECT_EQ(model->galleryPhotos().at(0).pixelColor(0, 0).red(), 60);
    EXPECT_EQ(model->galleryPhotos().at(2).pixelColor(0, 0).red(), 30);

    Ref<ZLParameter> none = coded(Kind::FreeText, 7, 2, QStringLiteral("N"));
    const auto empty = DataCellModel::initWithParameter(none);
    ASSERT_EQ(empty->galleryPhotos().size(), 1);
    // With no photo at all the gallery holds one camera picture and is not empty, so a cell has
    // something to draw.
    EXPECT_EQ(empty->galleryPhotos().first(), ZLFormats::imageNamed(QStringLiteral("picker_camera")));

    Ref<ZLParameter> signature = coded(Kind::FreeText, 6, 2, QStringLiteral("S"));
    const auto unsigned_ = DataCellModel::initWithParameter(signature);
    EXPECT_FALSE(unsigned_->sigImage().isNull());
    EXPECT_EQ(unsigned_->sigImage(), ZLFormats::imageNamed(QStringLiteral("picker_sig")));
}

TEST_F(DataCellModelTest, SubTitleChangesTwicePerRecompute_SecondIsFinal)
{
    Ref<ZLParameter> p = coded(Kind::List, 2, 1);
    p->setIsMultiSelect(true);
    ZLParametersHelper::fillValuesForParameter(p, {0, 2});
    const auto model = DataCellModel::initWithParameter(p);
    QStringList seen;
    // Reads the subtitle inside the signal, which records the intermediate text too. A recompute
    // first sets the joined values "A,C" and then replaces them with the count "2", so listeners
    // must accept two changes and keep the last.
    QObject::connect(model.get(), &DataCellModel::subTitleChanged, [&] { seen << model->subTitle(); });
    model->parameterValuesChanged();
    EXPECT_EQ(seen, QStringList({"A,C", "2"}));
}

// Only inline date and time rows expand, growing from height 1 to 4. For other rows the request is
// ignored without a signal.
TEST_F(DataCellModelTest, Expand_OnlyExpandableRows_HeightFollows_ByName)
{
    struct Case
    {
        Kind kind;
        int disclosure;
        int input;
        unsigned expandedHeight;
        bool expands;
    } cases[] = {
        {Kind::FreeText, 0, 0, 4, true},  {Kind::FreeText, 1, 0, 4, true}, {Kind::FreeText, 0, 1, 1, false},
        {Kind::List, 2, 0, 1, false},     {Kind::FreeText, 3, 0, 1, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const auto model = DataCellModel::initWithParameter(coded(c.kind, c.disclosure, c.input, QStringLiteral("E%1").arg(++n)));
        int expandChanges = 0;
        QObject::connect(model.get(), &DataCellModel::expandChanged, [&expandChanges] { ++expandChanges; });
        // setProperty returns true because the property exists and accepts a bool. It says nothing
        // about whether the row really expanded, which the next checks cover.
        EXPECT_TRUE(model->setProperty("expand", true));
        EXPECT_EQ(model->property("expand").toBool(), c.expands) << n;
        EXPECT_EQ(model->isExpanded(), c.expands) << n;
        EXPECT_EQ(model->heightMultiplier(), c.expands ? c.expandedHeight : 1u) << n;
        EXPECT_EQ(expandChanges, c.expands ? 1 : 0) << n;
        model->setExpand(false);
        EXPECT_EQ(model->heightMultiplier(), 1u) << n;
        // Recomputing leaves the expansion alone.
        model->setExpand(true);
        model->parameterValuesChanged();
        EXPECT_EQ(model->expand(), c.expands) << n;
    }
}

// An empty inline text row shows no placeholder. Once a screen has switched inline entry off, the
// recompute shows "Choose one", so it works from the flag set on the model and does not read the
// input type again.
TEST_F(DataCellModelTest, ScreensSetInlineAndHeightByName)
{
    const auto model = DataCellModel::initWithParameter(coded(Kind::FreeText, 3, 0));
    EXPECT_TRUE(model->setProperty("displayDataEntryInline", false));
    EXPECT_TRUE(model->setProperty("heightMultiplier", 1u));
    model->parameterValuesChanged();
    EXPECT_EQ(model->subTitle(), "Choose one");
}

// A label row is built from two strings without a parameter, so its height and row count stay 0
// and a recompute has nothing to read and must keep the given subtitle, markup included.
TEST_F(DataCellModelTest, LabelRow_DisabledNotMandatory)
{
    const auto model = DataCellModel::initWithTitle(QStringLiteral("Site"), QStringLiteral("<b>North</b>"));
    EXPECT_EQ(model->title(), "Site");
    EXPECT_EQ(model->subTitle(), "<b>North</b>");
    EXPECT_FALSE(model->isEnabled());
    EXPECT_FALSE(model->isMandatory());
    EXPECT_EQ(model->heightMultiplier(), 0u);
    EXPECT_EQ(model->rowsCount(), 0u);
    EXPECT_EQ(model->titleColor(), colors().cellDisabledColor());
    model->parameterValuesChanged();
    EXPECT_EQ(model->subTitle(), "<b>North</b>");
}

TEST_F(DataCellModelTest, AbsentTexts_EmptyTitle_AbsentPlaceholderGivesNoSubtitle)
{
    Ref<ZLParameter> p = coded(Kind::FreeText, 0, 1);
    p->setName(QString());
    p->setPlaceHolder(QString());
    const auto model = DataCellModel::initWithParameter(p);
    EXPECT_EQ(model->title(), "");
    // Needed next to the comparison above, because a null QString also equals "". A missing name
    // must become an empty, non-null title, while a missing placeholder stays null in the
    // subtitle.
    EXPECT_FALSE(model->title().isNull());
    EXPECT_TRUE(model->subTitle().isNull());
}

} // namespace
} // namespace paramtest
