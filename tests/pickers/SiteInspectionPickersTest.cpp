// The list picker over the questions of the sample "Site inspection" survey, at the tablet and
// phone profiles, with a delegate that records what the survey screen would store: one tap
// answers "Which site did you inspect?"; several options, Select all, Clear all and an "Other"
// answer typed in the text picker answer "Which hazards did you find?". And the tile picker over
// list parameters with the sample pictures, its search open. Grabs of each, for people to look at.

#include "PickersTestSupport.h"
#include "tests/parameters/ParameterRowsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "pickers/CollectionPickerCell.h"
#include "pickers/CollectionPickerViewController.h"
#include "pickers/RemoteImageLoader.h"
#include "pickers/ZLListOtherTableViewCell.h"
#include "pickers/ZLListPickerTableViewCell.h"
#include "pickers/ZLListPickerViewController.h"
#include "pickers/ZLPickerTextView.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/SkinFonts.h"

#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace pickerstest {
namespace {

using Indexes = QList<qsizetype>;

// The default value, with no type and no options, also stands for "not found"; the type checks at
// the start of the tests then fail.
struct Question
{
    QString type;
    QStringList options;
    bool customAnswer = false;
};

// The question as the sample publisher serves it.
Question sampleQuestion(const QString &text)
{
    QFile file(tests::sourcePath(QStringLiteral("samples/publisher/reports/FO_INSPECTION.json")));
    // An unreadable file gives the same empty question as a text that is not in it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Searches the JSON depth first and stops at the first match. It is a std::function because a
    // plain lambda cannot name itself; it captures itself by reference, which holds since it is
    // called only inside this function.
    std::function<std::optional<Question>(const QJsonValue &)> find = [&](const QJsonValue &value) -> std::optional<Question> {
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            // Both the text and a "Data" key are needed. An object that has the text but no
            // options is not taken, and the search goes on into its children.
            if (object.value(QLatin1String("QuestionText")).toString() == text && object.contains(QLatin1String("Data"))) {
                Question question;
                question.type = object.value(QLatin1String("Style")).toObject().value(QLatin1String("Type")).toString();
                for (const QJsonValue &option : object.value(QLatin1String("Data")).toArray())
                    question.options << option.toString();
                question.customAnswer = object.value(QLatin1String("CustomAnswer")).toBool();
                return question;
            }
            // Walks the object's values whatever their keys, so the question may lie at any depth.
            for (const QJsonValue &child : object)
                if (auto found = find(child))
                    return found;
        } else if (value.isArray()) {
            for (const QJsonValue &child : value.toArray())
                if (auto found = find(child))
                    return found;
        }
        // Tells "nothing in this branch" apart from a question that was found with an empty option
        // list, so the callers above go on searching.
        return std::nullopt;
    };
    // A file that does not parse, or whose top level is not an object, becomes an empty object
    // here and ends in the default question.
    return find(QJsonDocument::fromJson(file.readAll()).object()).value_or(Question{});
}

// What the survey screen stores: the indexes and the custom value, then it dismisses.
class SurveyScreen : public ZLListPickerViewControllerDelegate
{
public:
    QString title = QStringLiteral("Select Option");
    // One entry for each answer the picker hands on, in order of arrival: the chosen indexes and
    // the custom text. Cancelling adds nothing, so the size shows how often the picker really
    // answered.
    std::vector<std::pair<Indexes, QString>> answers;

    void listPickerViewControllerDidCancel(ZLListPickerViewController *picker) override { picker->dismiss(true); }
    // The delegate, not the test, closes the picker. The answer is recorded first, then the picker
    // is dismissed.
    void listPickerViewController(ZLListPickerViewController *picker, const Indexes &indexes, const QString &custom) override
    {
        answers.emplace_back(indexes, custom);
        picker->dismiss(true);
    }
    // Sets the title alone and leaves the other fields of the configuration at their defaults.
    std::optional<ZLBarAppearanceConfiguration> listPickerViewControllerAppearanceConfiguration(ZLListPickerViewController *) override
    {
        ZLBarAppearanceConfiguration configuration;
        configuration.topBarTitleText = title;
        return configuration;
    }
};

// The parameter comes in through WithParamInterface because the store fixture already brings the
// test base class; TestWithParam would add a second one.
class SiteInspection : public paramtest::ParameterStoreTest, public ::testing::WithParamInterface<GrabProfile>
{
protected:
    void SetUp() override
    {
        paramtest::ParameterStoreTest::SetUp();
        SkinFonts::registerFonts();
        registerPickersInterfaceFiles();
        harness = std::make_unique<kit::test::Harness>(GetParam().device);
        root = std::make_shared<kit::ViewController>();
        harness->setRootViewController(root);
        harness->flush();
        survey = std::make_shared<SurveyScreen>();
    }
    // Releases things in the reverse order of SetUp(), with the store last. The image cache is
    // shared by the whole process, so the pictures stored by the tile test are removed here and
    // cannot reach another test.
    void TearDown() override
    {
        harness->setRootViewController(nullptr);
        root.reset();
        harness.reset();
        RemoteImageLoader::shared().removeAllImages();
        paramtest::ParameterStoreTest::TearDown();
    }
    // Flushes, lets the main queue run for a moment, then flushes again, so that work queued by
    // the first flush is also in the picture. The profile is added to the name, as in
    // "list-picker-single-tablet", and keeps the grabs of the two runs apart.
    void save(const QString &what)
    {
        harness->flush();
        platform::dispatch::runMainFor(50);
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name))));
    }
    // Only the type "SingleChoice" opens the picker in single mode; anything else opens it for
    // several answers. A null picker is returned as it is, for the test to assert on.
    kit::Ref<ZLListPickerViewController> open(const Question &question)
    {
        kit::Ref<ZLListPickerViewController> picker = ZLListPickerViewController::listPickerWithDelegate(
            survey, question.type == QLatin1String("SingleChoice"), question.options, std::nullopt, question.customAnswer, QString());
        if (!picker)
            return nullptr;
        picker->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
        root->present(picker, true);
        harness->flush();
        return picker;
    }
    // Returns false both when the table has no cell for the row and when the tap fails, so callers
    // can assert on one result.
    bool tapRow(const kit::Ref<ZLListPickerViewController> &picker, int section, int row)
    {
        QWidget *cell = picker->listTableView()->cellForRowAtIndexPath({section, row});
        return cell && harness->tap(cell);
    }

    std::unique_ptr<kit::test::Harness> harness;
    kit::Ref<kit::ViewController> root;
    std::shared_ptr<SurveyScreen> survey;
};

TEST_P(SiteInspection, OneTapAnswersTheSite)
{
    const Question question = sampleQuestion(QStringLiteral("Which site did you inspect?"));
    // The sample's type and option count are checked first, so a changed sample fails here and not
    // later as a puzzling wrong index.
    ASSERT_EQ(question.type, QStringLiteral("SingleChoice"));
    ASSERT_EQ(question.options.size(), 5);
    kit::Ref<ZLListPickerViewController> picker = open(question);
    ASSERT_TRUE(picker);
    save(QStringLiteral("list-picker-single"));
    // Row 2 of section 0 is the third option. In single mode this tap is the whole answer: no Done
    // is pressed, and the recorded answer is index 2, "City Office".
    ASSERT_TRUE(tapRow(picker, 0, 2));
    harness->flush();
    ASSERT_EQ(survey->answers.size(), 1u);
    EXPECT_EQ(survey->answers[0].first, Indexes{2});
    EXPECT_EQ(question.options.at(2), QStringLiteral("City Office"));
    // Without an "Other" answer the custom text is null, which is stricter than empty.
    EXPECT_TRUE(survey->answers[0].second.isNull());
    EXPECT_FALSE(root->presentedViewController());
}

TEST_P(SiteInspection, SeveralHazardsWithSelectAllClearAllAndAnOtherAnswer)
{
    const Question question = sampleQuestion(QStringLiteral("Which hazards did you find?"));
    ASSERT_EQ(question.type, QStringLiteral("MultipleChoice"));
    ASSERT_TRUE(question.customAnswer);
    kit::Ref<ZLListPickerViewController> picker = open(question);
    ASSERT_TRUE(picker);
    harness->tap(picker->selectAllButton());
    // Select all takes the listed options only; the "Other" row does not add to the count.
    EXPECT_EQ(picker->selectedModelsIndexes().size(), question.options.size());
    harness->tap(picker->clearAllButton());
    EXPECT_TRUE(picker->selectedModelsIndexes().isEmpty());
    // Tapped in the order 3, 0 on purpose: the answer below must read {0, 3}, sorted by index and
    // not by tap.
    for (int row : {3, 0})
        ASSERT_TRUE(tapRow(picker, 0, row));
    // The "Other" row has a section of its own after the options, and tapping it presents the text
    // picker over the list.
    ASSERT_TRUE(tapRow(picker, 1, 0));
    harness->flush();
    auto *text = dynamic_cast<ZLTextPickerViewController *>(picker->presentedViewController());
    ASSERT_TRUE(text);
    harness->type(text->valueTextView(), QStringLiteral("Spilled oil by bay 4"));
    save(QStringLiteral("text-picker-other"));
    EXPECT_EQ(text->topBarTitleLabel()->text(), QStringLiteral("Other (Please specify)"));
    harness->tap(text->doneButton());
    harness->flush();
    EXPECT_FALSE(picker->presentedViewController());
    // The cell is looked up after the text picker has closed, so the label checked is the one the
    // table now shows.
    auto *other = dynamic_cast<ZLListOtherTableViewCell *>(picker->listTableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->otherLabel()->text(), QStringLiteral("Other: Spilled oil by bay 4"));
    save(QStringLiteral("list-picker-multiple-other"));
    harness->tap(picker->doneButton());
    harness->flush();
    // One answer in all: the taps, Select all and Clear all have handed nothing on before Done.
    ASSERT_EQ(survey->answers.size(), 1u);
    EXPECT_EQ(survey->answers[0].first, (Indexes{0, 3}));
    // The typed text travels beside the indexes. The "Other" row has no index of its own in the
    // answer.
    EXPECT_EQ(survey->answers[0].second, QStringLiteral("Spilled oil by bay 4"));
}

TEST_P(SiteInspection, TilePickerWithTheSamplePicturesAndItsSearchOpen)
{
    // The sample pictures as the publisher serves them, already in the cache.
    ASSERT_FALSE(ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), QStringLiteral("http://publisher.test")));
    // Stores the pictures under the URLs the tiles ask for, so that they come from the cache and
    // no server has to answer.
    for (int i = 1; i <= 6; ++i) {
        const QImage picture(tests::sourcePath(QStringLiteral("samples/publisher/images/r%1.png").arg(i)));
        ASSERT_FALSE(picture.isNull());
        RemoteImageLoader::shared().storeImage(picture, QUrl(QStringLiteral("http://publisher.test/beta/SampleImages/r%1.png").arg(i)));
    }
    Ref<ZLParameter> p = make(paramtest::Family::Report, paramtest::Kind::List,
                              {"Harbour Depot", "North Plant", "City Office", "South Yard", "East Warehouse", "Red Quarry", "Dark Red Barn"});
    p->setIsMultiSelect(true);
    p->setName(QStringLiteral("Site"));
    // The values are filled in before the picker is made from the parameter, so that it opens with
    // them.
    ZLParametersHelper::fillValuesForParameter(p, {1, 5});
    kit::Ref<CollectionPickerViewController> picker = CollectionPickerViewController::initWithParameter(p);
    ASSERT_TRUE(picker);
    auto navigation = std::make_shared<kit::NavigationController>(picker);
    navigation->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    root->present(navigation, true);
    save(QStringLiteral("tile-picker"));
    picker->openSearch();
    harness->flush();
    harness->type(picker->searchBar()->field(), QStringLiteral("re"));
    save(QStringLiteral("tile-picker-search"));
    // The search ignores case and matches inside words: "re" finds "East Warehouse", "Red Quarry"
    // and "Dark Red Barn", and none of the other four names.
    EXPECT_EQ(picker->presentObjectArray().size(), 3);
    auto *first = dynamic_cast<CollectionPickerCell *>(picker->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    // A tile still waiting for its picture would have an empty image of another size, so this also
    // shows that the stored picture arrived.
    EXPECT_EQ(first->imageView()->image().size(), QSize(240, 240));
}

// Runs each test above once per profile; the name given here is also the end of the grab's file
// name.
INSTANTIATE_TEST_SUITE_P(Profiles, SiteInspection,
                         ::testing::Values(GrabProfile{"tablet", kit::DeviceProfile::tablet()},
                                           GrabProfile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabProfile> &info) { return std::string(info.param.name); });

} // namespace
} // namespace pickerstest
