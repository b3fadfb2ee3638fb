// The second parameters form's screen without a publisher: creation and models, the row cell
// and height of each kind, what a tap opens, the pickers' results, submit, cancel and the
// activity notification, and dynamic collections that follow their parents.

#include "tests/parameters/form/screen/FormScreenTestSupport.h"

#include "parameters/form/views/FormDateOpenCell.h"
#include "parameters/form/views/FormListPickerViewController.h"
#include "parameters/form/views/FormQRPickerViewController.h"
#include "parameters/form/views/FormSearchPickerViewController.h"
#include "parameters/form/views/FormTextPickerViewController.h"

#include "server/ServerManager.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/AnimationClock.h"

#include <QCalendarWidget>
#include <QDateEdit>

namespace formtest {
namespace {

// The fixture gives each test its own harness, data source and delegate. Tests show a form through
// show() or showForm(), act on it by a harness tap or by calling its handlers directly, flush, and
// then read the models, the table and the recorders. The harness is declared last, so it is
// destroyed first, while the data source and the delegate it may still lead to exist.
class FormScreen : public FormModelTest
{
protected:
    // The members are built before this body runs, and the body runs before a test can create a
    // form, so the form is registered in time.
    FormScreen() : harness(kit::DeviceProfile::tablet()) { registerFormOnce(); }

    // The root controller goes first and the flush lets its pending work end while the harness and
    // both recorders are still alive; the base teardown comes last.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        harness.flush();
        FormModelTest::TearDown();
    }

    // Passing a list, even an empty one, makes an optional that holds a value. Tests that need "no
    // list" call showForm() with nullopt instead. The string is the call-back object that the
    // submit test expects to get back unchanged.
    ShownForm show(const QList<ParameterViewModel::Ref> &models)
    {
        return showForm(harness, dataSource, delegate, models, QVariant(QStringLiteral("PRM_SITE_VISITS")));
    }

    // Ask again after a tap rather than keeping the pointer: expanding a date row swaps its cell
    // for one of another kind.
    kit::TableViewCell *cellAt(const ShownForm &shown, int row) const
    {
        return shown.form->paramsTableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
    }

    // Calls the selection handler directly, without a touch on the cell. The flush lets a
    // presentation or a row change finish, so the caller can look at the result at once.
    void tapRow(const ShownForm &shown, int row)
    {
        shown.form->didSelectRowAtIndexPath(shown.form->paramsTableView(), kit::IndexPath::forRow(row, 0));
        harness.flush();
    }

    // The picker presented over the form, if any.
    BaseFormPickerViewController *presentedPicker() const
    {
        // The cast gives null both when nothing is on top and when the top controller is the form
        // itself, so a null here means only that no picker is showing.
        return dynamic_cast<BaseFormPickerViewController *>(harness.topViewController());
    }

    std::shared_ptr<RecordingDataSource> dataSource = std::make_shared<RecordingDataSource>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    kit::test::Harness harness;
};

TEST_F(FormScreen, Creation_ModelsGiven_AsksNothing_AndShowsTheVisibleOnes)
{
    auto text = kindModel(QStringLiteral("KEYWORD"), ParameterPickerType::text);
    // The kind alone does not hide a row: RowCell_AndHeight_ByKind shows a row for a model of kind
    // none with the type FreeText. Here it is none together with the type Login.
    auto login = kindModel(QStringLiteral("LOGIN"), ParameterPickerType::none, QStringLiteral("Login"));
    auto date = kindModel(QStringLiteral("FROM"), ParameterPickerType::date, QStringLiteral("DateTimePicker"));
    const ShownForm shown = show({text, login, date});
    ASSERT_TRUE(shown.form);
    // A list with at least one model is used as given, so the data source is asked for the title
    // only.
    EXPECT_EQ(dataSource->modelRequests, 0);
    EXPECT_EQ(shown.form->title(), QStringLiteral("Site visits"));
    EXPECT_EQ(shown.form->paramsTableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(shown.form->visibleParametersViewModels(), (QList<ParameterViewModel::Ref>{text, date}));
    // The hidden one is still a source others may name.
    EXPECT_EQ(shown.form->modelForID(QStringLiteral("LOGIN")), login);
    EXPECT_EQ(harness.leftBarItemTitles(), QStringList{QStringLiteral("Cancel")});
    EXPECT_EQ(harness.rightBarItemTitles(), QStringList{QStringLiteral("Submit")});
}

TEST_F(FormScreen, Creation_EmptyOrNoList_AsksTheDataSourceOnLoad)
{
    // The two forms of "nothing given", an optional holding an empty list and an empty optional,
    // must both lead to one request.
    for (const bool givenEmpty : {true, false}) {
        SCOPED_TRACE(givenEmpty);
        // The data source is shared by both passes, so without this reset the second pass would
        // count 2 requests.
        dataSource->modelRequests = 0;
        dataSource->models = {kindModel(QStringLiteral("A"), ParameterPickerType::text),
                              kindModel(QStringLiteral("B"), ParameterPickerType::qr)};
        const ShownForm shown = showForm(harness, dataSource, delegate,
                                         givenEmpty ? std::optional<QList<ParameterViewModel::Ref>>(QList<ParameterViewModel::Ref>{})
                                                    : std::nullopt);
        // The data source answers from a worker, so the flush inside showForm() may end before the
        // models arrive. Waiting for the two visible models makes the checks below independent of
        // thread timing.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return shown.form->visibleParametersViewModels().size() == 2; }, 20000));
        harness.flush();
        EXPECT_EQ(dataSource->modelRequests, 1);
        EXPECT_EQ(shown.form->paramsTableView()->numberOfRowsInSection(0), 2);
    }
}

TEST_F(FormScreen, NoDataSourceNoModels_EmptyUntitled_SubmitSendsNothingToFill)
{
    registerFormOnce();
    // With neither a data source nor models there is no one to ask for rows or a title, and the
    // form must still load.
    auto navigation = ParametersFormViewController::createWithDataSource(nullptr, delegate, std::nullopt, {});
    auto form = ParametersFormViewController::formIn(navigation);
    harness.setRootViewController(navigation);
    harness.flush();
    EXPECT_EQ(form->paramsTableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(form->title().isEmpty());
    // An empty form is still submitted: the delegate hears of it once, with an empty list.
    form->submit();
    EXPECT_EQ(delegate->submits, 1);
    EXPECT_TRUE(delegate->results.isEmpty());
}

TEST_F(FormScreen, RowCell_AndHeight_ByKind)
{
    auto compose = kindModel(QStringLiteral("compose"), ParameterPickerType::parametersCompose, QStringLiteral("Table"));
    // Two date rows differ only in the expanded flag and get different cells, 55 high when closed
    // and 270 when open. The time row is expanded too, yet keeps the text cell, so the flag picks
    // the cell for dates only.
    const struct
    {
        ParameterPickerType::Case kind;
        bool expanded;
        const char *cell;
        int height; // 0: the cell's own
    } cases[] = {
        {ParameterPickerType::date, false, "FormDateClosedCell", 55},
        {ParameterPickerType::date, true, "FormDateOpenCell", 270},
        {ParameterPickerType::time, true, "FormTextCell", 0},
        {ParameterPickerType::text, false, "FormTextCell", 0},
        {ParameterPickerType::none, false, "FormTextCell", 0},
        {ParameterPickerType::collectionViewList, false, "FormTextCell", 0},
        {ParameterPickerType::tableViewList, false, "FormListCell", 0},
        {ParameterPickerType::parameterizedSearch, false, "FormListCell", 0},
        {ParameterPickerType::qr, false, "FormQRCell", 0},
        {ParameterPickerType::signature, false, "FormSignatureCell", 0},
        {ParameterPickerType::photos, false, "FormPhotosCell", 0},
        {ParameterPickerType::parametersCompose, false, "FormTableComposeCell", 0},
    };
    QList<ParameterViewModel::Ref> models;
    for (const auto &c : cases) {
        // The list size before the append makes each ID unique, from P0 for the first case to P11
        // for the last, so no model hides another in a lookup by ID.
        auto model = kindModel(QStringLiteral("P%1").arg(models.size()), c.kind);
        model->setIsExpanded(c.expanded);
        models.append(model);
    }
    harness.setProfile(kit::DeviceProfile::tablet(), kit::Orientation::Portrait);
    const ShownForm shown = show(models);
    kit::TableView *table = shown.form->paramsTableView();
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].cell);
        // First the name rule is checked on the model alone; the reuse identifier below then
        // proves that the table really built that cell for the row.
        EXPECT_EQ(ParametersFormViewController::CellNames::cellNameForViewModel(*models.at(row)), QLatin1String(cases[row].cell));
        // The twelve rows need not fit on the screen together, so each is scrolled into view and
        // laid out before its cell is asked for.
        table->scrollToRow(kit::IndexPath::forRow(row, 0), kit::TableView::ScrollPosition::Middle, false);
        harness.flush();
        kit::TableViewCell *cell = cellAt(shown, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), QLatin1String(cases[row].cell));
        // Only the two date rows have a fixed height to compare. For the others, marked 0 in the
        // table, it is enough that the row did not collapse to nothing.
        const int height = table->rectForRowAtIndexPath(kit::IndexPath::forRow(row, 0)).height();
        if (cases[row].height)
            EXPECT_EQ(height, cases[row].height);
        else
            EXPECT_GT(height, 0);
        // The estimate comes from the model's preferred height, cut to a whole number, and is
        // checked apart from the row's real height above.
        EXPECT_EQ(shown.form->estimatedHeightForRowAtIndexPath(table, kit::IndexPath::forRow(row, 0)),
                  int(models.at(row)->preferredCellHeight()));
    }
    EXPECT_DOUBLE_EQ(shown.form->heightForHeaderInSection(table, 0), 0.1);
    EXPECT_DOUBLE_EQ(shown.form->heightForFooterInSection(table, 0), 0.1);
    (void)compose;
}

TEST_F(FormScreen, Tap_ExpandsDatesAndTimes_InPlace)
{
    auto date = kindModel(QStringLiteral("FROM"), ParameterPickerType::date, QStringLiteral("DateTimePicker"));
    auto time = kindModel(QStringLiteral("AT"), ParameterPickerType::time, QStringLiteral("DateTimePicker"));
    const ShownForm shown = show({date, time});
    kit::TableView *table = shown.form->paramsTableView();
    // This tap goes through the cell as a user's would; the later ones call the selection handler
    // through tapRow(). Both must toggle the same flag.
    ASSERT_TRUE(harness.tap(cellAt(shown, 0)));
    harness.flush();
    EXPECT_TRUE(date->isExpanded());
    EXPECT_EQ(cellAt(shown, 0)->reuseIdentifier(), QStringLiteral("FormDateOpenCell"));
    EXPECT_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).height(), 270);
    EXPECT_EQ(presentedPicker(), nullptr);
    // A second tap on the same row closes it again: the flag, the cell and the height all go back,
    // 270 to 55.
    tapRow(shown, 0);
    EXPECT_FALSE(date->isExpanded());
    EXPECT_EQ(cellAt(shown, 0)->reuseIdentifier(), QStringLiteral("FormDateClosedCell"));
    EXPECT_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).height(), 55);
    // A time flips its flag but stays a text row.
    tapRow(shown, 1);
    EXPECT_TRUE(time->isExpanded());
    EXPECT_EQ(cellAt(shown, 1)->reuseIdentifier(), QStringLiteral("FormTextCell"));
    EXPECT_EQ(presentedPicker(), nullptr);
}

TEST_F(FormScreen, OpenDateRow_APickedDay_IsTheModelsAtOnce_AndTheDateFlipsOverToIt)
{
    auto date = kindModel(QStringLiteral("FROM"), ParameterPickerType::date, QStringLiteral("DateTimePicker"));
    // A date set before showing makes the label's first text known, so the change from Mar-05 to
    // Mar-24 below can come only from the pick.
    date->setSelectedDate(QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9)));
    const ShownForm shown = show({date});
    ASSERT_TRUE(harness.tap(cellAt(shown, 0)));
    harness.flush();
    auto *open = dynamic_cast<FormDateOpenCell *>(cellAt(shown, 0));
    ASSERT_TRUE(open);
    kit::DatePicker *picker = open->cellDatePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(open->dateLabel()->text(), QStringLiteral("Mar-05-2018"));

    // In stepped mode the flip stays in progress until advance() moves the clock, so its view can
    // be found right after the pick. The clock is shared, which is why the last line sets the mode
    // to Instant again.
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Stepped);
    // The user picks the 24th in whichever field the picker shows.
    const QDate picked(2018, 3, 24);
    // The picker may show a month calendar or a single date field. Setting the day on the one in
    // use sends the change along the same path as a user's pick.
    if (picker->showsMonth())
        picker->calendar()->setSelectedDate(picked);
    else
        picker->dateEdit()->setDate(picked);
    // There is no flush between the pick and this check, so the picker's change must reach the
    // model within the same call.
    ASSERT_TRUE(date->selectedDate().has_value());
    EXPECT_EQ(date->selectedDate()->date(), picked);
    EXPECT_EQ(open->dateLabel()->text(), QStringLiteral("Mar-24-2018"));
    EXPECT_TRUE(open->dateLabel()->findChild<QWidget *>(QStringLiteral("kit.flip"))) << "the date turns over, not a fade";
    EXPECT_FALSE(open->dateLabel()->findChild<QWidget *>(QStringLiteral("kit.dissolve")));
    harness.advance(0.1);
    EXPECT_TRUE(open->dateLabel()->findChild<QWidget *>(QStringLiteral("kit.flip")));
    // The steps add up: at 0.1 s the flip is still there, and at 0.1 + 0.15 = 0.25 s it is past
    // its 0.2 s and its view must be gone.
    harness.advance(0.15);
    EXPECT_FALSE(open->dateLabel()->findChild<QWidget *>(QStringLiteral("kit.flip"))) << "over in 0.2 s";
    // Updating the model must not write an old date back into the picker that the change came
    // from.
    EXPECT_EQ(picker->date().date(), picked) << "the picker is not set back";
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
}

// For a list or search the model needs at least one value, and for the list and QR kinds shown
// waiting here a pending request blocks the tap. Compose, signature, photos, none and collection
// rows open no picker from a row tap.
TEST_F(FormScreen, Tap_OpensThePickerOfItsKind_WhenTheModelAllows)
{
    const struct
    {
        const char *name;
        ParameterPickerType::Case kind;
        int values;   // -1: no list
        bool waiting;
        const char *picker; // empty: nothing opens
    } cases[] = {
        {"list with values", ParameterPickerType::tableViewList, 3, false, "FormListPickerViewController"},
        {"list without a list", ParameterPickerType::tableViewList, -1, false, ""},
        {"list with an empty list", ParameterPickerType::tableViewList, 0, false, ""},
        {"list while requested", ParameterPickerType::tableViewList, 3, true, ""},
        {"search with values", ParameterPickerType::parameterizedSearch, 2, false, "FormSearchPickerViewController"},
        {"search without values", ParameterPickerType::parameterizedSearch, -1, false, ""},
        {"qr", ParameterPickerType::qr, -1, false, "FormQRPickerViewController"},
        {"qr while requested", ParameterPickerType::qr, -1, true, ""},
        {"text", ParameterPickerType::text, -1, false, "FormTextPickerViewController"},
        {"compose", ParameterPickerType::parametersCompose, -1, false, ""},
        {"signature", ParameterPickerType::signature, -1, false, ""},
        {"photos", ParameterPickerType::photos, -1, false, ""},
        {"none", ParameterPickerType::none, -1, false, ""},
        {"collection", ParameterPickerType::collectionViewList, -1, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto model = kindModel(QStringLiteral("P"), c.kind);
        // -1 leaves the list unset, while 0 sets an empty one. The cases "without a list" and
        // "empty list" thus reach the form as different states, and both must keep the picker
        // shut.
        if (c.values >= 0)
            model->setValuesList(values(c.values));
        // With a source model in place, the compose row cannot be refused merely for having
        // nothing to compose.
        if (c.kind == ParameterPickerType::parametersCompose)
            model->setComposeSourceModels(QList<ParameterViewModel::Ref>{kindModel(QStringLiteral("C"), ParameterPickerType::text)});
        model->setIsWaiting(c.waiting);
        // Each pass shows a new form as the root, so no row state carries over from the case
        // before.
        const ShownForm shown = show({model});
        tapRow(shown, 0);
        BaseFormPickerViewController *picker = presentedPicker();
        // An empty string in the table means that no picker is expected; the pass ends here
        // because there is nothing to inspect or close.
        if (!*c.picker) {
            EXPECT_EQ(picker, nullptr);
            continue;
        }
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->storyboardIdentifier(), QLatin1String(c.picker));
        EXPECT_EQ(picker->model(), model);
        // The form must be the picker's delegate, since picks and cancels come back through it.
        // The call below plays the picker's part and reports a cancel, upon which the form has to
        // take the picker down.
        EXPECT_EQ(picker->delegate(), shown.form.get());
        shown.form->formPickerDidCancel(picker);
        harness.flush();
        EXPECT_EQ(presentedPicker(), nullptr);
    }
}

TEST_F(FormScreen, Tap_SearchSource_BlockedOnlyByAMandatoryParentWithoutValues)
{
    auto parent = kindModel(QStringLiteral("SITE"), ParameterPickerType::tableViewList, QStringLiteral("DynamicCollection"));
    parent->setIsMandatory(true);
    auto contact = kindModel(QStringLiteral("CONTACT"), ParameterPickerType::parameterizedSearch, QStringLiteral("ParameterizedList"));
    contact->setHasSearchSource(true);
    // The second source names a parameter that no model here has. It must not count as a missing
    // mandatory parent, or the last tap in this test would open nothing.
    contact->setSources({ParameterSourceType::parameter(QStringLiteral("SITE"), QStringLiteral("Site")),
                         ParameterSourceType::parameter(QStringLiteral("NOT_IN_FORM"))});
    // While waiting, without a list of its own: its own state is not looked at on this path.
    contact->setIsWaiting(true);
    const ShownForm shown = show({parent, contact});
    // The mandatory parent has no values list yet, so the tap is refused although the contact has
    // a search source.
    tapRow(shown, 1);
    EXPECT_EQ(presentedPicker(), nullptr);
    // Having values is enough to lift the block: values(2) marks no default, and no value of the
    // parent is picked before the next tap.
    parent->setValuesList(values(2));
    tapRow(shown, 1);
    ASSERT_TRUE(presentedPicker());
    EXPECT_EQ(presentedPicker()->storyboardIdentifier(), QStringLiteral("FormSearchPickerViewController"));
}

// Region (a list) → Site (a dynamic collection narrowed by the region's value).
struct RegionAndSite
{
    std::shared_ptr<TestViewModel> region = kindModel(QStringLiteral("REGION"), ParameterPickerType::tableViewList, QStringLiteral("List"));
    std::shared_ptr<TestViewModel> site =
        kindModel(QStringLiteral("SITE"), ParameterPickerType::tableViewList, QStringLiteral("DynamicCollection"));

    RegionAndSite()
    {
        // North is the default, so the region has a value from the start and the site can be
        // filled without a pick.
        region->setValuesList(QList<ParameterListValue>{{0, QStringLiteral("North"), QStringLiteral("North"), true},
                                                        {1, QStringLiteral("South"), QStringLiteral("South"), false}});
        // The link is set at both ends: the region names the site as its destination, and the site
        // names the region as its source.
        region->setDestinationParametersIDs({QStringLiteral("SITE")});
        site->setSources({ParameterSourceType::parameter(QStringLiteral("REGION"))});
        // The region's value is matched against the parent fields of these items. North leaves
        // Head Office alone; South leaves City Office and Riverside Store, which keep their
        // indexes 1 and 2.
        site->setSourceValuesList(QList<SourceListValue>{
            {0, QStringLiteral("North"), QStringLiteral("North"), QStringLiteral("HQ"), QStringLiteral("Head Office"), false},
            {1, QStringLiteral("South"), QStringLiteral("South"), QStringLiteral("CITY"), QStringLiteral("City Office"), false},
            {2, QStringLiteral("South"), QStringLiteral("South"), QStringLiteral("RIVER"), QStringLiteral("Riverside Store"), false},
        });
    }

    QStringList siteNames() const
    {
        QStringList names;
        // An unset list reads as no names, so a site that was never filled fails a comparison
        // plainly instead of reading an empty optional.
        for (const ParameterListValue &value : site->valuesList().value_or(QList<ParameterListValue>()))
            names << value.itemName;
        return names;
    }
};

TEST_F(FormScreen, DynamicCollection_FollowsItsParent_FromOpeningOnAndAfterAPick)
{
    RegionAndSite form;
    const ShownForm shown = show({form.region, form.site});
    // Filled as the form opens, from the region's default.
    EXPECT_EQ(form.site->parentID(), QStringLiteral("North"));
    EXPECT_EQ(form.siteNames(), QStringList{QStringLiteral("Head Office")});
    tapRow(shown, 0);
    BaseFormPickerViewController *picker = presentedPicker();
    ASSERT_TRUE(picker);
    // Plays the picker's part: index 1 is South. The form has to store the choice, close the
    // picker and refill the site, all checked below.
    shown.form->formPicker(picker, QList<qint64>{1}, form.region);
    harness.flush();
    EXPECT_EQ(presentedPicker(), nullptr);
    EXPECT_EQ(form.site->parentID(), QStringLiteral("South"));
    EXPECT_EQ(form.siteNames(), (QStringList{QStringLiteral("City Office"), QStringLiteral("Riverside Store")}));
    // The site's indexes are positions in its full list.
    EXPECT_EQ(form.site->valuesList()->at(1).index, 2);
}

TEST_F(FormScreen, PickerResults_SameOrChanged)
{
    RegionAndSite form;
    auto keyword = kindModel(QStringLiteral("KEYWORD"), ParameterPickerType::text);
    keyword->setSelectedText(QStringLiteral("pump"));
    auto hidden = kindModel(QStringLiteral("LOGIN"), ParameterPickerType::none, QStringLiteral("Login"));
    // Two regions are chosen before the form opens, so the parent value is the joined text
    // "North,South" rather than one name.
    form.region->selectIndexes({0, 1});
    const ShownForm shown = show({form.region, form.site, keyword, hidden});
    // The rows are region 0, site 1 and keyword 2; the hidden login has none. EXPECT_TRUE is used
    // because a fatal ASSERT cannot stand in a lambda that returns a value.
    auto openOn = [&](int row) {
        tapRow(shown, row);
        BaseFormPickerViewController *picker = presentedPicker();
        EXPECT_TRUE(picker);
        return picker;
    };
    // The site follows "North,South" (no item has it); mark it to see whether a pick reaches it.
    form.site->setParentID(QStringLiteral("mark"));
    // The same indexes in the same order: the picker closes, nothing else moves.
    shown.form->formPicker(openOn(0), QList<qint64>{0, 1}, form.region);
    harness.flush();
    EXPECT_EQ(presentedPicker(), nullptr);
    EXPECT_EQ(form.site->parentID(), QStringLiteral("mark"));
    // The same indexes in another order count as a change.
    shown.form->formPicker(openOn(0), QList<qint64>{1, 0}, form.region);
    harness.flush();
    EXPECT_EQ(form.region->selectedIndexes(), (QList<qint64>{0, 1}));
    EXPECT_EQ(form.site->parentID(), QStringLiteral("North,South"));
    // Text: the same text only closes; another is taken.
    shown.form->formPicker(openOn(2), QStringLiteral("pump"), keyword);
    harness.flush();
    EXPECT_EQ(presentedPicker(), nullptr);
    shown.form->formPicker(openOn(2), QStringLiteral("valve"), keyword);
    harness.flush();
    EXPECT_EQ(keyword->selectedText(), QStringLiteral("valve"));
    // A model that has no row only closes the picker.
    shown.form->formPicker(openOn(2), QStringLiteral("gps"), hidden);
    harness.flush();
    EXPECT_EQ(presentedPicker(), nullptr);
    EXPECT_TRUE(hidden->selectedText().isEmpty());
    // The same rule for the overload that takes indexes: the region's picker closes and the hidden
    // model still has no selection.
    shown.form->formPicker(openOn(0), QList<qint64>{1}, hidden);
    harness.flush();
    EXPECT_EQ(presentedPicker(), nullptr);
    EXPECT_FALSE(hidden->selectedIndexes());
}

TEST_F(FormScreen, SubmitAndCancel_TellTheDelegate_AndNeverCloseTheForm)
{
    auto keyword = kindModel(QStringLiteral("KEYWORD"), ParameterPickerType::text);
    auto login = kindModel(QStringLiteral("LOGIN"), ParameterPickerType::none, QStringLiteral("Login"));
    auto gps = kindModel(QStringLiteral("GPS"), ParameterPickerType::none, QStringLiteral("GPSLocation"));
    const ShownForm shown = show({keyword, login, gps});
    ASSERT_TRUE(shown.form->submitButton());
    ASSERT_TRUE(harness.tap(*shown.form->submitButton()));
    harness.flush();
    EXPECT_EQ(delegate->submits, 1);
    // Submit hands over the hidden login and GPS models as well, in the order given, not just the
    // keyword's visible row.
    EXPECT_EQ(delegate->results, (QList<ParameterViewModel::Ref>{keyword, login, gps}));
    EXPECT_EQ(delegate->callBackObject, QVariant(QStringLiteral("PRM_SITE_VISITS")));
    shown.form->cancel();
    EXPECT_EQ(delegate->cancels, 1);
    // After both submit and cancel the form is still the top controller of the same root: closing
    // it is left to the delegate.
    EXPECT_EQ(harness.rootViewController(), shown.navigation.get());
    EXPECT_EQ(shown.navigation->topViewController(), shown.form.get());
    // Without a delegate neither does anything.
    shown.form->setDelegate(static_cast<ParametersFormDelegate *>(nullptr));
    shown.form->submit();
    shown.form->cancel();
    // The counts stay at 1 from the calls made before the delegate was taken away.
    EXPECT_EQ(delegate->submits, 1);
    EXPECT_EQ(delegate->cancels, 1);
}

TEST_F(FormScreen, ActivityNotification_DisablesSubmitOnlyForTrue)
{
    const ShownForm shown = show({kindModel(QStringLiteral("KEYWORD"), ParameterPickerType::text)});
    const kit::Ref<kit::BarButtonItem> submit = shown.form->submitButton();
    ASSERT_TRUE(submit);
    // The repeated "true again" rows disable the button between the other cases, so an enabled
    // button shows that the notification turned it back on and is not left over from before. The
    // text "true" and the number 1 would both convert to true in a QVariant, so these rows require
    // a real bool.
    const struct
    {
        const char *name;
        QVariantMap userInfo;
        bool enabled;
    } cases[] = {
        {"true", {{QStringLiteral("isQActive"), true}}, false},
        {"false", {{QStringLiteral("isQActive"), false}}, true},
        {"true again", {{QStringLiteral("isQActive"), true}}, false},
        {"missing", {}, true},
        {"true again", {{QStringLiteral("isQActive"), true}}, false},
        {"a text", {{QStringLiteral("isQActive"), QStringLiteral("true")}}, true},
        {"true again", {{QStringLiteral("isQActive"), true}}, false},
        {"a number", {{QStringLiteral("isQActive"), 1}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The button is read straight after the post without a flush, so the form has to react
        // inside the post call itself.
        platform::NotificationCenter::defaultCenter().post(ServerManager::kOperationsPost, nullptr, c.userInfo);
        EXPECT_EQ(submit->isEnabled(), c.enabled);
    }
}

TEST_F(FormScreen, Destinations_LoopingBackOrUnknown_EndAndFillEachOnce)
{
    // A and B are dynamic collections that name each other as source and destination.
    auto a = kindModel(QStringLiteral("A"), ParameterPickerType::tableViewList, QStringLiteral("DynamicCollection"));
    auto b = kindModel(QStringLiteral("B"), ParameterPickerType::tableViewList, QStringLiteral("DynamicCollection"));
    a->setSources({ParameterSourceType::parameter(QStringLiteral("B"))});
    b->setSources({ParameterSourceType::parameter(QStringLiteral("A"))});
    // GHOST has no model in this form. It must be logged and passed over without stopping the fill
    // of B, which is named in the same list.
    a->setDestinationParametersIDs({QStringLiteral("B"), QStringLiteral("GHOST")});
    b->setDestinationParametersIDs({QStringLiteral("A")});
    // Each parent value offers one item with the parent's value in its name, so every fill
    // changes the other's value: without a bound the two would refill each other for ever.
    auto items = [](const QString &prefix) {
        QList<SourceListValue> list;
        QString parent = QStringLiteral("");
        for (int i = 0; i < 50; ++i) {
            const QString id = prefix + QString::number(i);
            list.append({i, parent, parent, id, id, true});
            parent = id;
        }
        return list;
    };
    a->setSourceValuesList(items(QStringLiteral("a")));
    b->setSourceValuesList(items(QStringLiteral("b")));
    a->setParentID(QStringLiteral("b0"));
    const ShownForm shown = show({a, b});
    // Read only after the form is shown, since opening it fills dynamic collections too; the
    // comparison below then covers the explicit fill alone.
    const QString before = a->parentID();
    // The call has to return at all: with A and B naming each other, a fill that kept following
    // destinations would never get to the checks.
    shown.form->fillDestForModel(a);
    harness.flush();
    // B was filled once from A; A itself was not filled again by B.
    EXPECT_EQ(a->parentID(), before);
    EXPECT_TRUE(harness.log().contains(QStringLiteral("unknown destination GHOST")));
}

TEST_F(FormScreen, TwoParametersWithOneID_BothShown_SourcesNameTheLaterOne)
{
    auto first = kindModel(QStringLiteral("SAME"), ParameterPickerType::text);
    auto second = kindModel(QStringLiteral("SAME"), ParameterPickerType::qr);
    const ShownForm shown = show({first, second});
    EXPECT_EQ(shown.form->paramsTableView()->numberOfRowsInSection(0), 2);
    // The lookup holds one model per ID and the later one wins, while the table goes by the list
    // and keeps both rows.
    EXPECT_EQ(shown.form->modelForID(QStringLiteral("SAME")), second);
}

TEST_F(FormScreen, ReleasedForm_IgnoresItsDataSourceAndQueuedPicker)
{
    dataSource->models = {kindModel(QStringLiteral("A"), ParameterPickerType::text)};
    {
        // The inner scope ends the test's own hold on the navigation controller and the form
        // before anything queued gets to run.
        ShownForm shown = showForm(harness, dataSource, delegate, std::nullopt);
        // No flush follows this selection, so whatever it queued is still waiting when the form is
        // let go.
        shown.form->didSelectRowAtIndexPath(shown.form->paramsTableView(), kit::IndexPath::forRow(0, 0));
        harness.setRootViewController(nullptr);
    }
    harness.flush();
    // The data source's answer comes from a worker and may arrive after the flush. Running the
    // main queue a little longer gives a late answer the chance to reach the released form, where
    // it must do nothing.
    platform::dispatch::runMainFor(50);
    EXPECT_EQ(harness.topViewController(), nullptr);
}

} // namespace
} // namespace formtest
