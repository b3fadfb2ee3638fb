// The action form's pickers over the sample publisher's "Log visit": per picker kind the
// presentation, the stored value and the refill of what follows it; the scan that submits a
// one-parameter form; the signature and photos replaced, cancelled and emptied.

#include "tests/actions/ActionPickersTestSupport.h"

namespace {


// --- Value pickers ---

struct PickerCase
{
    // Also goes into the screenshot's file name and, with its dashes replaced, into the test's
    // name, so it has to be unique.
    const char *name;
    const char *parameterID;
    bool phone;
    // Compared with the class name in the picker's type, which differs between phone and tablet
    // for dates and times.
    const char *pickerClass;
    kit::ModalPresentationStyle style;
    // Hands the picker its result, as the picker would.
    std::function<void(ActionViewController &, PickerBaseViewController &)> choose;
    // Expected both as the parameter's value and as the text in its row.
    const char *stored;
    // True for the site only: the list of contacts depends on the site, so choosing one makes the
    // other stale.
    bool refillsContact;
};

// Test lines name a case by its name.
void PrintTo(const PickerCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// Calls the form's delegate method directly, with the callback object the picker was opened with.
// That object is how the form knows which parameter the result belongs to.
void chooseDate(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectDate(&picker, QDateTime(QDate(2026, 12, 21), QTime(9, 30)), picker.callbackObject());
}
// The date part is needed to build the value but leaves no trace in the stored text, which is
// "01:45:00".
void chooseTime(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectTime(&picker, QDateTime(QDate(2026, 12, 21), QTime(1, 45)), picker.callbackObject());
}
// Positions count in the list's own order: members by identifier ("ISSUE" before "OK").
void chooseFirst(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectResultArray(&picker, {0}, picker.callbackObject());
}
// In the list of sites, position 1 is "North Plant".
void chooseSecond(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectResultArray(&picker, {1}, picker.callbackObject());
}
// The text contains markup, so the row check can show that it is stored and displayed literally.
void chooseText(ActionViewController &form, PickerBaseViewController &picker)
{
    form.pickerViewControllerDidSelectText(&picker, QStringLiteral("<b>A-1001</b>"), picker.callbackObject());
}

class PickerKinds : public ActionPickersTest, public ::testing::WithParamInterface<PickerCase>
{
};

TEST_P(PickerKinds, PresentedInTheirStyle_StoreTheValueInTheDismissal_AndRefillWhatFollows)
{
    const PickerCase &c = GetParam();
    const kit::DeviceProfile profile = c.phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet();
    // The profile has to be chosen before the form is built, since it decides which picker class
    // and style the tap produces.
    show(profile);
    const Ref<ZLActionParameter> chosen = parameter(QString::fromLatin1(c.parameterID));
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(chosen && contact);
    // Both flags are cleared here, so whichever one is set at the end must come from the refill
    // that the choice set off.
    contact->setIsWaiting(false);
    contact->setIsError(false);
    // A search typed before: a refill asks for the list again rather than waiting for a search.
    dynamic_cast<ZLActionParameterizedParameter *>(contact.get())->searchSource()->setParameterValue(QStringLiteral("a"));
    tapRow(QString::fromLatin1(c.parameterID));
    kit::NavigationController *sheet = presentedNavigation();
    ASSERT_NE(sheet, nullptr) << "a picker is presented";
    const kit::Ref<PickerBaseViewController> picker = presented<PickerBaseViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->pickerType()->classType(), QString::fromLatin1(c.pickerClass));
    EXPECT_EQ(sheet->modalPresentationStyle(), c.style);
    EXPECT_EQ(picker->title(), chosen->name());
    // The cast turns the form into the delegate base the picker stores; the two pointers are then
    // compared as the same type.
    EXPECT_EQ(picker->delegate(), static_cast<PickerBaseViewControllerDelegate *>(form.get()));
    // Only a popover has an anchor to check. Lists use one on the phone too, while dates and times
    // are presented in a custom style there.
    if (c.style == kit::ModalPresentationStyle::Popover) {
        kit::PopoverPresentationController *popover = sheet->popoverPresentationController();
        ASSERT_NE(popover, nullptr);
        // The arrow must point at the row that was tapped. Each parameter has a section of its
        // own, with its row at index 0.
        EXPECT_EQ(popover->sourceView(), form->tableView()->cellForRowAtIndexPath({sectionOf(chosen->parameterID()), 0}));
        EXPECT_FALSE(popover->sourceRect().isEmpty()) << "the row's picker anchor";
    }
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-%1").arg(QString::fromLatin1(c.name))));
    // The value waits for the picker to go.
    c.choose(*form, *picker);
    // Runs the dismissal to its end; the value is stored in the course of it, so nothing could be
    // checked earlier.
    harness->flush();
    quietAlerts();
    EXPECT_EQ(presentedNavigation(), nullptr) << "the picker is dismissed";
    EXPECT_EQ(chosen->selectedValue(), QString::fromLatin1(c.stored));
    // The row shows it.
    const kit::Ref<DataCellModel> model = form->dataCellModelForIndex(sectionOf(chosen->parameterID()));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->subTitle(), QString::fromLatin1(c.stored));
    harness->flush();
    // A row scrolled out of view has no cell, and then there is no label to check.
    if (kit::TableViewCell *row = form->tableView()->cellForRowAtIndexPath({sectionOf(chosen->parameterID()), 0}))
        for (QLabel *label : row->findChildren<QLabel *>())
            if (label->text() == QString::fromLatin1(c.stored)) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a value is shown as it was typed or scanned";
            }
    // A refill of the contacts asks the publisher again (here there is none: the request fails).
    EXPECT_EQ(contact->isWaiting() || contact->isError(), c.refillsContact);
}

// Each kind runs on both devices. Dates and times change class and style between them, while
// lists, the site and the asset keep theirs. The asset rows open the text picker here; the scan
// tests further down set up a camera first and get the scanner for the same row.
INSTANTIATE_TEST_SUITE_P(
    LogVisit, PickerKinds,
    ::testing::Values(
        PickerCase{"date-phone", "AP_PRM_NEXT_VISIT", true, "CompactDatePickerViewController", kit::ModalPresentationStyle::Custom,
                   chooseDate, "Dec-21-2026 09:30", false},
        PickerCase{"date-tablet", "AP_PRM_NEXT_VISIT", false, "DatePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseDate, "Dec-21-2026 09:30", false},
        PickerCase{"time-phone", "AP_PRM_DURATION", true, "CompactTimePickerViewController", kit::ModalPresentationStyle::Custom,
                   chooseTime, "01:45:00", false},
        PickerCase{"time-tablet", "AP_PRM_DURATION", false, "TimePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseTime, "01:45:00", false},
        PickerCase{"list-tablet", "AP_PRM_RESULT", false, "TablePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseFirst, "Issue found", false},
        PickerCase{"list-phone", "AP_PRM_RESULT", true, "TablePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseFirst, "Issue found", false},
        PickerCase{"site-tablet", "AP_PRM_SITE", false, "TablePickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseSecond, "North Plant", true},
        PickerCase{"site-phone", "AP_PRM_SITE", true, "TablePickerViewController", kit::ModalPresentationStyle::Popover, chooseSecond,
                   "North Plant", true},
        PickerCase{"scan-as-text-tablet", "AP_PRM_ASSET", false, "TextPickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseText, "<b>A-1001</b>", false},
        PickerCase{"scan-as-text-phone", "AP_PRM_ASSET", true, "TextPickerViewController", kit::ModalPresentationStyle::Popover,
                   chooseText, "<b>A-1001</b>", false}),
    [](const ::testing::TestParamInfo<PickerCase> &info) {
        // Test names may hold only letters, digits and underscores, so "date-phone" becomes
        // "date_phone".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The tile picker is no row's picker: its presenter shows it as a form sheet on the next turn,
// and the tapped value is stored once it has gone, what follows refilled; a cancel only closes it.
TEST_F(ActionPickersTest, TilePicker_FormSheetOnTheNextTurn_TheTapIsStoredAndWhatFollowsRefilled)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> site = parameter(QStringLiteral("AP_PRM_SITE"));
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(site && contact);
    // Clears the contact's state first, so that waiting or an error seen later is due to the
    // site's new value.
    contact->setIsWaiting(false);
    contact->setIsError(false);
    dynamic_cast<ZLActionParameterizedParameter *>(contact.get())->searchSource()->setParameterValue(QStringLiteral("a"));

    form->presentCollectionPicker(site);
    // Checked before any flush: the call itself must not present anything yet.
    EXPECT_EQ(presentedNavigation(), nullptr) << "on the next turn of the main queue";
    harness->flush();
    kit::NavigationController *sheet = presentedNavigation();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    kit::Ref<CollectionPickerViewController> picker = presented<CollectionPickerViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->delegate(), static_cast<CollectionPickerViewControllerDelegate *>(form.get()));
    EXPECT_EQ(picker->title(), site->name());
    ASSERT_TRUE(picker->isSingleSelect());
    // Item 1 is tapped below, so the list needs at least two entries.
    ASSERT_GT(picker->presentObjectArray().size(), 1);
    // Goes through the picker's own tap handler, so the path from the tap to the form's delegate
    // method is covered as well.
    picker->didSelectItemAtIndexPath(picker->collectionView(), kit::IndexPath::forItem(1, 0));
    harness->flush();
    quietAlerts();
    EXPECT_EQ(presentedNavigation(), nullptr) << "the picker is dismissed";
    EXPECT_EQ(site->selectedValue(), QStringLiteral("North Plant"));
    EXPECT_TRUE(contact->isWaiting() || contact->isError()) << "the contacts follow the site";

    // Opened a second time, now with a value stored, to show that cancelling leaves this value
    // alone.
    form->presentCollectionPicker(site);
    harness->flush();
    picker = presented<CollectionPickerViewController>();
    ASSERT_TRUE(picker);
    picker->cancel();
    harness->flush();
    EXPECT_EQ(presentedNavigation(), nullptr);
    EXPECT_EQ(site->selectedValue(), QStringLiteral("North Plant"));
}

// A text popover closed by a tap outside it (a tap on Submit is one) or by Escape keeps what
// was typed, as Done does; closed untouched, it leaves the value as it was.
TEST_F(ActionPickersTest, TextPopover_ClosedOutsideOrByEscape_KeepsWhatWasTyped)
{
    struct Way
    {
        const char *name;
        bool escape;
        QString typed; // empty: nothing typed
    };
    // Both ways of closing are tried with text typed, and one without. The two texts differ, so a
    // value left over from the first round cannot satisfy the second.
    const Way ways[] = {{"tap outside", false, QStringLiteral("A-1001")},
                        {"Escape", true, QStringLiteral("A-2002")},
                        {"tap outside, nothing typed", false, QString()}};
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        // Every round starts on a fresh screen. The form and its navigation are released before
        // the harness that shows them.
        form.reset();
        navigation.reset();
        harness.reset();
        show(kit::DeviceProfile::tablet());
        const Ref<ZLActionParameter> asset = parameter(QStringLiteral("AP_PRM_ASSET"));
        ASSERT_TRUE(asset);
        // The value the untouched popover has to leave behind.
        const QString before = asset->selectedValue();
        tapRow(QStringLiteral("AP_PRM_ASSET"));
        const kit::Ref<TextPickerViewController> picker = presented<TextPickerViewController>();
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->actionTextView());
        ASSERT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::Popover);
        // With nothing to type the text view is not touched at all, which is the case where the
        // old value must stay.
        if (!way.typed.isEmpty()) {
            ASSERT_TRUE(harness->type(picker->actionTextView(), way.typed));
        }
        if (way.escape)
            harness->pressKey(Qt::Key_Escape);
        else
            ASSERT_TRUE(harness->tapAt(kit::Screen::main().bounds().topLeft() + QPoint(10, 200)));
        // The popover may take several turns to close, so the condition flushes the harness on
        // every check until the sheet has gone or the limit is reached.
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { harness->flush(20); return presentedNavigation() == nullptr; }, 5000))
            << "the popover closes";
        quietAlerts();
        EXPECT_EQ(asset->selectedValue(), way.typed.isEmpty() ? before : way.typed);
    }
}

TEST_F(ActionPickersTest, SearchPicker_IsAFormSheet_WithTheListsRequestBody_AndTakesOnlyItsOwnKindOfDataItem)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
    ASSERT_TRUE(contact);
    // Set by hand so that the tap opens the picker without a site having been chosen first.
    contact->setIsEnabled(true);
    contact->setIsWaiting(false);
    tapRow(QStringLiteral("AP_PRM_CONTACT"));
    quietAlerts();
    const kit::Ref<SearchPickerViewController> search = presented<SearchPickerViewController>();
    ASSERT_TRUE(search);
    EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
    // The request body for the list names the action it belongs to.
    EXPECT_EQ(contact->requestDict().value(QStringLiteral("ActionID")).toString(), QStringLiteral("A_PRM_LOG_VISIT"));
    EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-search-tablet")));
    // A data item of another kind attaches nothing; the indexes past the list choose nothing.
    const Ref<ZLDataItem> other = ZLCoreData::dataItemByID(QStringLiteral("DI_PRM_PURPOSES"));
    ASSERT_TRUE(other);
    auto *list = dynamic_cast<ZLActionParameterizedParameter *>(contact.get());
    // Kept to show that the foreign data item is not attached in its place.
    const auto before = list->parameterizedDataItem();
    // The callback object is the right one, so the picker closes; the data item is of the wrong
    // kind and position 40 lies beyond the list.
    form->pickerViewControllerDidSelectResultArrayWithDataItem(search.get(), {0, 40}, other, search->callbackObject());
    harness->flush();
    quietAlerts();
    EXPECT_EQ(presentedNavigation(), nullptr);
    EXPECT_EQ(list->parameterizedDataItem(), before);
    // Position 0 may choose one entry at most; position 40 must add none.
    EXPECT_LE(ZLParametersHelper::selectedValuesArrayForParameter(contact).size(), 1);
}

TEST_F(ActionPickersTest, ResultForAnotherKindOfCallbackObject_IsIgnored_AndThePickerStays)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> result = parameter(QStringLiteral("AP_PRM_RESULT"));
    // None of the foreign results below may change this value.
    const QString before = result->selectedValue();
    tapRow(QStringLiteral("AP_PRM_RESULT"));
    const kit::Ref<PickerBaseViewController> picker = presented<PickerBaseViewController>();
    ASSERT_TRUE(picker);
    // Three objects the form must not take for its own: an empty one, one holding just the
    // parameter's ID as text, and one holding a report's parameter, which is another class than an
    // action's.
    const PickerCallbackObject strangers[] = {PickerCallbackObject(), PickerCallbackObject(QStringLiteral("AP_PRM_RESULT")),
                                              PickerCallbackObject(Ref<ZLParameter>(sampleReport()->parametersArray().value(0)))};
    // Every delegate method is tried with each of them, since each one has to check the object
    // itself.
    for (const PickerCallbackObject &stranger : strangers) {
        form->pickerViewControllerDidSelectText(picker.get(), QStringLiteral("x"), stranger);
        form->pickerViewControllerDidSelectResultArray(picker.get(), {1}, stranger);
        form->pickerViewControllerDidSelectDate(picker.get(), QDateTime::currentDateTime(), stranger);
        form->pickerViewControllerDidSelectResultArrayWithDataItem(picker.get(), {1}, {}, stranger);
        harness->flush();
        // The very same picker is still open: an ignored result must not dismiss it.
        EXPECT_EQ(presented<PickerBaseViewController>(), picker);
    }
    EXPECT_EQ(result->selectedValue(), before);
    // Indexes past the list are skipped; the ones in it still choose.
    form->pickerViewControllerDidSelectResultArray(picker.get(), {-1, 1, 99}, picker->callbackObject());
    harness->flush();
    // Of -1, 1 and 99 only position 1 exists in the list, so it is the only one selected.
    EXPECT_EQ(ZLParametersHelper::selectedValuesArrayForParameter(result), (ZLParametersHelper::Positions{1}));
}

TEST_F(ActionPickersTest, DateFormats_FollowTheVisualization_AndEachCallSetsItsOwnPattern)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> next = parameter(QStringLiteral("AP_PRM_NEXT_VISIT"));
    // Has seconds on purpose: the time picker stores "17:05:09", while the date with its time ends
    // at "17:05".
    const QDateTime when(QDate(2027, 3, 4), QTime(17, 5, 9));
    // An empty visualization is expected to behave like "Date". In the rows with timeFirst a time
    // is chosen just before the date.
    struct Case
    {
        const char *visualization;
        bool timeFirst;
        const char *expected;
    } cases[] = {{"DateAndTime", false, "Mar-04-2027 17:05"}, {"Date", true, "Mar-04-2027"}, {"", true, "Mar-04-2027"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.visualization);
        // Set before the tap, since the pattern depends on the parameter's visualization.
        next->setVisualization(QString::fromLatin1(c.visualization));
        if (c.timeFirst) {
            // The time picker leaves the shared formatter at "HH:mm:ss"; the date names its own.
            tapRow(QStringLiteral("AP_PRM_DURATION"));
            auto timePicker = presented<PickerBaseViewController>();
            ASSERT_TRUE(timePicker);
            form->pickerViewControllerDidSelectTime(timePicker.get(), when, timePicker->callbackObject());
            harness->flush();
            // Confirms that the time pattern was really in use just before the date is chosen.
            EXPECT_EQ(parameter(QStringLiteral("AP_PRM_DURATION"))->selectedValue(), QStringLiteral("17:05:09"));
        }
        tapRow(QStringLiteral("AP_PRM_NEXT_VISIT"));
        auto datePicker = presented<PickerBaseViewController>();
        ASSERT_TRUE(datePicker);
        form->pickerViewControllerDidSelectDate(datePicker.get(), when, datePicker->callbackObject());
        harness->flush();
        EXPECT_EQ(next->selectedValue(), QString::fromLatin1(c.expected));
    }
}

TEST_F(ActionPickersTest, SheetsOverTheForm_AtBothProfiles)
{
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        show(profile);
        const Ref<ZLActionParameter> contact = parameter(QStringLiteral("AP_PRM_CONTACT"));
        // The contact row is enabled by hand, because no site is chosen in this test and its sheet
        // has to open all the same.
        contact->setIsEnabled(true);
        contact->setIsWaiting(false);
        // The four kinds of row that open a form sheet on the phone as well as on the tablet, each
        // with the name used for its screenshot.
        const struct
        {
            const char *parameterID;
            const char *grab;
        } sheets[] = {{"AP_PRM_SIGNATURE", "signature"}, {"AP_PRM_PHOTOS", "gallery"}, {"AP_PRM_CONTACT", "search"}, {"AP_PRM_PARTS", "items"}};
        for (const auto &sheet : sheets) {
            SCOPED_TRACE(sheet.grab);
            tapRow(QString::fromLatin1(sheet.parameterID));
            quietAlerts();
            kit::NavigationController *shown = presentedNavigation();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
            EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-sheet-%1-%2").arg(QString::fromLatin1(sheet.grab), profile.name)));
            // Closed directly, with no result handed to the form. The next row can only be tapped
            // once this sheet has gone, which is checked below.
            shown->dismiss(false);
            harness->flush();
            ASSERT_EQ(presentedNavigation(), nullptr);
        }
        // The next profile needs a new harness, so everything shown in this one is released first.
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

// --- The scan ---

// The camera: frames the test pushes, access granted.
void usePushedCamera()
{
    platform::camera::setCameraAvailableOverride(true);
    platform::camera::DeviceConfiguration camera;
    // With this source the device delivers just the frames given to pushFrame, so the test decides
    // what the camera sees.
    camera.source = platform::camera::DeviceConfiguration::Source::Pushed;
    platform::camera::setDeviceConfiguration(camera);
    ASSERT_TRUE(platform::privacy::Privacy::setAuthorizationStatus(platform::privacy::Resource::Camera,
                                                                   platform::privacy::AuthorizationStatus::Authorized));
}

// Shows the tag to the open scan picker's camera until the picker has read it.
void showTag(QRPickerViewController &picker, const QString &tag)
{
    ASSERT_TRUE(picker.session().isRunning()) << "the camera runs while the picker is open";
    // Taken before the frame is pushed. Afterwards, a higher count means that the new frame was
    // looked at and not an earlier one.
    const int before = picker.metadataOutput().framesRead();
    platform::camera::CaptureDevice::pushFrame(assettags::assetTagFrame(tag));
    // Waits for both conditions: a further frame has been counted and no reading is still going
    // on. Only then is the result settled.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return picker.metadataOutput().framesRead() > before && !picker.metadataOutput().isReading(); }, 20000));
    ASSERT_TRUE(picker.hasResult());
    // The tag must also stand in the text field, where the user sees it before tapping Done.
    EXPECT_EQ(picker.resultTextField()->text(), tag);
}

TEST_F(ActionPickersTest, Scan_OnAOneParameterFormSubmits_WithTwoItOnlyFills_StoredWholeAsPlainText)
{
    usePushedCamera();
    // Ten thousand characters, used to show that no limit shortens a scanned value on its way to
    // the parameter.
    const QString longScan = QString(10000, QLatin1Char('7'));
    // The number of parameters decides the outcome: one means that Done on the scanner also
    // submits the form, two means that it only fills in the value.
    for (const int visible : {1, 2}) {
        SCOPED_TRACE(visible);
        // An item editor of one or two parameters: its submit hands the item back.
        const Ref<ZLAction> action = main()->insert<ZLAction>();
        action->setName(QStringLiteral("Scan"));
        const QVariantMap scanDefinition{{QStringLiteral("ID"), QStringLiteral("S")},
                                         {QStringLiteral("ParameterName"), QStringLiteral("Tag")},
                                         {QStringLiteral("ParameterType"), QStringLiteral("QRScanner")},
                                         {QStringLiteral("DataType"), QStringLiteral("System.String")}};
        // The definition is a dictionary of the kind the importer reads, so the parameter is built
        // by the import code and not field by field.
        action->addActionParametersObject(ZLCoreDataImport::duplicateActionParameter(scanDefinition, main()).get());
        if (visible == 2) {
            // A copy of the scan definition with another kind and name. Its ordinal is 2 because
            // the test reads the first parameter as the tag.
            QVariantMap note = scanDefinition;
            note.insert(QStringLiteral("ParameterType"), QStringLiteral("FreeText"));
            note.insert(QStringLiteral("ParameterName"), QStringLiteral("Note"));
            note.insert(QStringLiteral("Ordinal"), 2);
            action->addActionParametersObject(ZLCoreDataImport::duplicateActionParameter(note, main()).get());
        }
        // The screen is put together by hand, since this action is not one of the sample's. The
        // presenter stays underneath, so the form has something to be dismissed to.
        harness = std::make_unique<kit::test::Harness>(kit::DeviceProfile::phone());
        auto presenter = std::make_shared<kit::ViewController>();
        harness->setRootViewController(presenter);
        form = ActionViewController::createFromStoryboard();
        form->setAction(action);
        form->setIsDummyAction(true);
        // The form's block holds this counter by reference. The form is released at the end of the
        // round, while the counter still exists.
        int submitted = 0;
        form->setUpdateValuesBlock([&submitted] { ++submitted; });
        navigation = std::make_shared<kit::NavigationController>(form);
        presenter->present(navigation, false);
        harness->flush();
        // The positions used below rely on this: the tag is first, and nothing else is shown.
        ASSERT_EQ(form->parameters().size(), visible);
        const Ref<ZLActionParameter> tag = form->parameters().first();
        // Selects the row directly by its index, as the parameter belongs to an action made here.
        form->didSelectRowAtIndexPath(form->tableView(), {0, 0});
        harness->flush();
        const kit::Ref<QRPickerViewController> scanner = presented<QRPickerViewController>();
        ASSERT_TRUE(scanner) << "the scan kind opens the scan picker through the picker factory";
        showTag(*scanner, QStringLiteral("ASSET-00417"));
        scanner->done();
        harness->flush();
        EXPECT_EQ(tag->selectedValue(), "ASSET-00417");
        // One parameter: filling it completes the form, which is submitted once. Two: the note is
        // still open, so there is no submission.
        EXPECT_EQ(submitted, visible == 1 ? 1 : 0);
        if (visible == 2) {
            EXPECT_EQ(harness->topViewController(), navigation.get()) << "the form stays for the other value";
            // A text longer than any code is stored whole all the same.
            form->didSelectRowAtIndexPath(form->tableView(), {0, 0});
            harness->flush();
            const kit::Ref<QRPickerViewController> again = presented<QRPickerViewController>();
            ASSERT_TRUE(again);
            // The text is handed straight to the form, past the camera, since no code could carry
            // this much.
            form->pickerViewControllerDidSelectText(again.get(), longScan, again->callbackObject());
            harness->flush();
            EXPECT_EQ(tag->selectedValue(), longScan) << "stored whole";
            // A second scan with another value still missing does not submit either.
            EXPECT_EQ(submitted, 0);
        }
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

// "Asset" of Log visit: the camera reads the tag, Done stores it, and the form of several values
// stays open with the tag in its row.
TEST_F(ActionPickersTest, Asset_TheCameraReadsTheTag_DoneStoresIt_TheFormStays)
{
    // Set once for both rounds: the camera settings do not belong to the harness that is rebuilt
    // in between.
    usePushedCamera();
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        show(phone ? kit::DeviceProfile::phone() : kit::DeviceProfile::tablet());
        tapRow(QStringLiteral("AP_PRM_ASSET"));
        const kit::Ref<QRPickerViewController> scanner = presented<QRPickerViewController>();
        ASSERT_TRUE(scanner);
        // Another tag than in the previous test, so a value left from there could not pass for
        // this one.
        showTag(*scanner, QStringLiteral("ASSET-00418"));
        harness->flush();
        harness->advance(0.5);
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-scan-camera-%1").arg(phone ? "phone" : "tablet")));
        scanner->done();
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr) << "the picker is dismissed";
        // The same scan submits a form of one parameter; here the form must still be on top.
        EXPECT_EQ(harness->topViewController(), navigation.get()) << "no submission: the form has other values";
        EXPECT_EQ(parameter(QStringLiteral("AP_PRM_ASSET"))->selectedValue(), "ASSET-00418");
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

// --- Signature and photos ---

TEST_F(ActionPickersTest, Signature_NewReplacesTheOld_CancelKeepsIt)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> signature = parameter(QStringLiteral("AP_PRM_SIGNATURE"));
    // The signature controller identifies its parameter by section number, so the test needs the
    // number as well as the parameter.
    const int section = sectionOf(QStringLiteral("AP_PRM_SIGNATURE"));
    // Null in the first round, when there is no older signature to check.
    Ref<ZLPhoto> earlier;
    // Two rounds with different colours: the first fills the empty parameter, the second has to
    // replace what the first stored.
    for (const QColor colour : {QColor(Qt::blue), QColor(Qt::darkGreen)}) {
        tapRow(QStringLiteral("AP_PRM_SIGNATURE"));
        const kit::Ref<SignatureViewController> capture = presented<SignatureViewController>();
        ASSERT_TRUE(capture);
        EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        EXPECT_EQ(capture->title(), QStringLiteral("Customer signature"));
        // The sheet carries the section it was opened for and returns it with the image.
        EXPECT_EQ(capture->indexOfParam(), unsigned(section));
        if (colour == QColor(Qt::blue)) {
            EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-signature-tablet")));
        }
        form->signatureControllerDidMadeSignatureImage(capture.get(), drawn(colour), unsigned(section));
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr);
        ASSERT_TRUE(signature->signaturePhoto());
        // One pixel is enough to tell which of the two drawings was stored.
        EXPECT_EQ(signature->signaturePhoto()->image().pixelColor(1, 1), colour);
        EXPECT_EQ(signature->signaturePhoto()->comment(), QStringLiteral("No Comment"));
        // Replacing the signature must also delete the old photo object, or it would stay in the
        // store with nothing referring to it.
        if (earlier) {
            EXPECT_TRUE(earlier->isDeleted() || !earlier->isValid()) << "the old signature leaves the store";
        }
        earlier = signature->signaturePhoto();
    }
    tapRow(QStringLiteral("AP_PRM_SIGNATURE"));
    const kit::Ref<SignatureViewController> capture = presented<SignatureViewController>();
    ASSERT_TRUE(capture);
    // Cancelling passes no image, so the signature of the second round has to be the same object
    // as before.
    form->signatureControllerDidCancel(capture.get());
    harness->flush();
    EXPECT_EQ(presentedNavigation(), nullptr);
    EXPECT_EQ(signature->signaturePhoto(), earlier);
    // An index from nowhere changes nothing.
    form->signatureControllerDidMadeSignatureImage(capture.get(), drawn(Qt::red), 500);
    // Section 500 does not exist in the form; the red drawing must not be stored anywhere in the
    // signature's place.
    EXPECT_EQ(signature->signaturePhoto(), earlier);
}

TEST_F(ActionPickersTest, Photos_ReplaceAllEarlierOnes_CancelKeepsThem_NoneEmpties)
{
    show(kit::DeviceProfile::phone());
    const Ref<ZLActionParameter> photos = parameter(QStringLiteral("AP_PRM_PHOTOS"));
    // One visit to the gallery: what is picked, whether it is cancelled, and how many photos the
    // parameter holds afterwards. The steps build on each other: two photos, replaced by one, a
    // cancelled pick that leaves the one, then an empty pick that leaves none.
    struct Step
    {
        QList<QColor> picked;
        bool cancel;
        int count;
    } steps[] = {{{Qt::red, Qt::green}, false, 2}, {{Qt::blue}, false, 1}, {{Qt::yellow}, true, 1}, {{}, false, 0}};
    // The photos as they stood after the previous step, which are the ones the next step replaces.
    QList<Ref<ZLPhoto>> before;
    for (const Step &step : steps) {
        tapRow(QStringLiteral("AP_PRM_PHOTOS"));
        const kit::Ref<GalleryImagePickerViewController> gallery = presented<GalleryImagePickerViewController>();
        ASSERT_TRUE(gallery);
        EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        // For the second step this means two photos already in the gallery, though only the one
        // handed back remains.
        EXPECT_EQ(gallery->galleryPhotos().size(), photos->photosCount()) << "the picker starts from the parameter's photos";
        if (step.picked.size() == 2) {
            EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("action-picker-gallery-phone")));
        }
        QList<QImage> images;
        for (const QColor &colour : step.picked)
            images.append(drawn(colour));
        if (step.cancel)
            form->galleryPickerDidCancel(gallery.get());
        else
            form->galleryPicker(gallery.get(), images, photos);
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr);
        EXPECT_EQ(int(photos->photosCount()), step.count);
        // After a cancel the earlier photos are still in use, so neither their deletion nor the
        // picked colours can be expected.
        if (!step.cancel) {
            for (const Ref<ZLPhoto> &old : before)
                EXPECT_TRUE(old->isDeleted() || !old->isValid()) << "replaced photos leave the store";
            QList<QColor> colours;
            for (const Ref<ZLPhoto> &photo : photos->photosArray())
                colours.append(photo->image().pixelColor(0, 0));
            // Compares the whole list, so the order in which the pictures were picked has to be
            // kept too.
            EXPECT_EQ(colours, step.picked);
        }
        // Also taken after a cancelled step. It is then the same single photo, which the last step
        // removes.
        before = photos->photosArray();
    }
}

TEST_F(ActionPickersTest, PhotoOf40Megapixels_IsStoredWhole_AndSentScaledToThePhotoBox)
{
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> photos = parameter(QStringLiteral("AP_PRM_PHOTOS"));
    tapRow(QStringLiteral("AP_PRM_PHOTOS"));
    const kit::Ref<GalleryImagePickerViewController> gallery = presented<GalleryImagePickerViewController>();
    // The delegate call below needs the open gallery as its sender.
    ASSERT_TRUE(gallery);
    // One byte a pixel keeps the test's memory to 40 MB.
    QImage huge(8000, 5000, QImage::Format_Grayscale8);
    huge.fill(128);
    form->galleryPicker(gallery.get(), {huge}, photos);
    harness->flush();
    ASSERT_EQ(photos->photosCount(), 1);
    // The stored photo keeps every pixel; scaling belongs to the request and must not touch the
    // original.
    EXPECT_EQ(photos->photosArray().first()->image().size(), QSize(8000, 5000));
    // The request carries the picture as hex text, so it is turned back into bytes before it can
    // be decoded.
    const QByteArray jpeg = QByteArray::fromHex(photos->actionRequestDict().value(QStringLiteral("SelectedValue")).toString().toLatin1());
    QImage sent;
    // The format is named, so a picture sent in any other encoding fails to load here.
    ASSERT_TRUE(sent.loadFromData(jpeg, "JPEG"));
    // The long side shrinks from 8000 to 400, a factor of 20, and the same factor takes 5000 to
    // 250.
    EXPECT_EQ(sent.size(), QSize(400, 250)) << "the medium photo box of 200 points in the screen's pixels, the aspect kept";
}

} // namespace
