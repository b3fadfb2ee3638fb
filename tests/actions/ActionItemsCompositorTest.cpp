// The action form's items compositor of "Parts used" over the sample publisher's "Log visit":
// its editor, its cards, swipes and numbering.

#include "tests/actions/ActionPickersTestSupport.h"

namespace {

// --- The items compositor ---

class ItemsCompositorTest : public ActionPickersTest
{
protected:
    // It looks the parameter up in the form's list on each call, so show() must have run first.
    Ref<ZLActionTableParameter> parts() const { return ref_cast<ZLActionTableParameter>(parameter(QStringLiteral("AP_PRM_PARTS"))); }

    // Taps the table parameter's row in the form and takes whatever controller that presents. A
    // failed assertion inside tapRow() ends only tapRow(), so callers still have to test the
    // result: it is null when nothing opened or when the controller on top is of another type.
    kit::Ref<ItemsCompositorViewController> openCompositor()
    {
        tapRow(QStringLiteral("AP_PRM_PARTS"));
        return presented<ItemsCompositorViewController>();
    }

    // The item editor on top, once the alert of its failed list request (no publisher here) is
    // answered.
    kit::Ref<ActionViewController> editorOnTop()
    {
        // Alerts are answered before the lookup, so a leftover one does not stand between the test
        // and the editor. The result is null when no editor opened, which some tests expect.
        quietAlerts();
        return presented<ActionViewController>();
    }

    // Saves (or cancels) the item editor on top, its part and count chosen first.
    void finishEditor(bool save, int partPosition = 1, const QString &count = QStringLiteral("2"))
    {
        // An ASSERT in a helper returns from the helper only, and needs it to return void. The
        // calling test runs on, so it must check the list itself afterwards.
        kit::Ref<ActionViewController> editor = editorOnTop();
        ASSERT_TRUE(editor);
        if (save) {
            // Parameters are matched by name, and "Supplier" is left alone on purpose of the later
            // checks: its pair on the card then reads "No Value". The part is chosen by its
            // position in the list, the count is set as text.
            for (const Ref<ZLActionParameter> &p : editor->parameters()) {
                if (p->name() == QLatin1String("Part"))
                    ZLParametersHelper::fillValuesForActionParameter(p, {partPosition});
                if (p->name() == QLatin1String("Count"))
                    p->setSelectedValue(count);
            }
            editor->submitButtonPressed();
        } else {
            // The same button has two meanings: for a new item it drops the item, for an existing
            // one, where it is titled "Delete", it removes the item from the list.
            editor->cancelButtonPressed();
        }
        // The main queue gets time to run between two flushes, so work posted while the editor
        // closes can finish, and its effects are flushed before the caller reads the list or a
        // card.
        harness->flush();
        platform::dispatch::runMainFor(50);
        harness->flush();
        quietAlerts();
    }

    static QString text(ItemsTableViewCell *card, int pair, bool value)
    {
        QLabel *label = value ? card->valueLabel(pair) : card->nameLabel(pair);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Each item is a section of its own with a single row 0, so the item index is the section. The
    // scroll comes first because the table has no cell for a row that is off screen. Ask again
    // after the list changes instead of keeping the pointer.
    ItemsTableViewCell *card(ItemsCompositorViewController &compositor, int index)
    {
        compositor.itemsTableView()->scrollToRow({index, 0}, kit::TableView::ScrollPosition::Middle, false);
        harness->flush();
        return dynamic_cast<ItemsTableViewCell *>(compositor.itemsTableView()->cellForRowAtIndexPath({index, 0}));
    }

    // Counts the actions without a template, which is how an item editor's own action differs from
    // an imported one. Tests compare the number with an earlier one, so other such actions in the
    // store do no harm. The error is checked with EXPECT because a fatal assertion cannot be used
    // in a function that returns a value.
    static qint64 temporaryActions()
    {
        platform::Error error;
        const qint64 count = main()->countForFetchRequest(
            platform::store::FetchRequest(ZLAction::entityName()).where(platform::store::Key(QStringLiteral("template_")).isNull()), &error);
        EXPECT_FALSE(error);
        return count;
    }
};

// One long scenario, run per device, where each step starts from the list the step before left:
// three items added, still three after a cancel and an edit, two after the editor's delete, one
// after the swipe, none at the end. A step moved or removed changes the indexes and texts expected
// further down.
TEST_F(ItemsCompositorTest, AddSaveAddCancelEditDeleteSwipeDone_AsTheUserComposesPartsUsed)
{
    for (const kit::DeviceProfile &profile : {kit::DeviceProfile::tablet(), kit::DeviceProfile::phone()}) {
        SCOPED_TRACE(profile.name.toStdString());
        show(profile);
        // Taken before the first editor opens, so that any action an editor leaves behind shows up
        // as a difference.
        const qint64 baseline = temporaryActions();
        kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
        ASSERT_TRUE(compositor);
        EXPECT_EQ(presentedNavigation()->modalPresentationStyle(), kit::ModalPresentationStyle::FormSheet);
        EXPECT_FALSE(presentedNavigation()->navigationBar()->isTranslucent());
        EXPECT_EQ(compositor->title(), QStringLiteral("Parts used"));
        EXPECT_EQ(compositor->row(), visitRow());
        EXPECT_EQ(compositor->defineParametersArray().size(), 3);
        EXPECT_TRUE(compositor->itemsArray().isEmpty());

        // Add and save, three times: each card comes last with the next number.
        for (int i = 0; i < 3; ++i) {
            compositor->addItem();
            harness->flush();
            kit::Ref<ActionViewController> editor = editorOnTop();
            ASSERT_TRUE(editor);
            // The item editor is the same controller class as the form below it; this flag tells
            // the two apart.
            EXPECT_TRUE(editor->isDummyAction());
            EXPECT_EQ(editor->title(), QStringLiteral("Parts used"));
            EXPECT_EQ(harness->leftBarItemTitles(), QStringList{QStringLiteral("Cancel")});
            EXPECT_EQ(harness->rightBarItemTitles(), QStringList{QStringLiteral("Save")});
            EXPECT_EQ(editor->parameters().size(), 3);
            if (i == 0) {
                EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-editor-%1").arg(profile.name)));
            }
            // Part and count both follow the round, so the cards can be told apart: round 0
            // chooses position 1 and "2", round 2 chooses position 3 and "4". The third card is
            // checked against these values below.
            finishEditor(true, i + 1, QString::number(i + 2));
            ASSERT_EQ(compositor->itemsArray().size(), i + 1);
            EXPECT_TRUE(compositor->itemsArray().last()->wasEdited());
        }
        EXPECT_EQ(temporaryActions(), baseline) << "the editors' temporary actions are gone";
        // Saved, the store keeps every item's copies: the temporary actions took none with them.
        platform::Error saveError;
        ASSERT_TRUE(main()->save(&saveError)) << saveError.localizedDescription().toStdString();
        for (const Ref<ZLTableParameterItem> &item : compositor->itemsArray())
            EXPECT_EQ(item->parametersCount(), 3);
        ItemsTableViewCell *third = card(*compositor, 2);
        ASSERT_TRUE(third);
        // The list index counts from 0 and the label from 1, so index 2 shows "3".
        EXPECT_EQ(third->ordinalLabel()->text(), QStringLiteral("3"));
        EXPECT_EQ(text(third, 0, false), QStringLiteral("Part"));
        EXPECT_EQ(text(third, 0, true), QStringLiteral("Fuse 10 A"));
        EXPECT_EQ(text(third, 1, false), QStringLiteral("Supplier"));
        EXPECT_EQ(text(third, 1, true), QStringLiteral("No Value"));
        EXPECT_EQ(text(third, 2, true), QStringLiteral("4"));
        EXPECT_EQ(compositor->heightForRowAtIndexPath(compositor->itemsTableView(), {2, 0}), 217);
        // Reading the third card scrolled the table down; this brings the first card back into
        // view before the picture is taken.
        compositor->itemsTableView()->scrollToRow({0, 0}, kit::TableView::ScrollPosition::Top, false);
        harness->flush();
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-compositor-three-%1").arg(profile.name)));

        // Add and cancel: the list stays, the item goes from the store.
        compositor->addItem();
        harness->flush();
        // The action and its item are fetched while the editor is still open, since after the
        // cancel the list gives no way to reach them.
        const Ref<ZLAction> temporary = editorOnTop()->action();
        // first() must not be called on an empty list, so an editor without parameters gives an
        // empty list here and stops at the assertion below. One copy is enough, as it leads to the
        // item it belongs to.
        const QList<Ref<ZLParameter>> copies = temporary->actionParameters().isEmpty()
                                                   ? QList<Ref<ZLParameter>>()
                                                   : QList<Ref<ZLParameter>>{temporary->actionParameters().first()};
        ASSERT_FALSE(copies.isEmpty());
        const Ref<ZLTableParameterItem> cancelled = copies.first()->tableParameter();
        finishEditor(false);
        EXPECT_EQ(compositor->itemsArray().size(), 3);
        // Either state will do: the item may be marked as deleted or may already have lost its
        // validity.
        EXPECT_TRUE(cancelled->isDeleted() || !cancelled->isValid());
        EXPECT_EQ(temporaryActions(), baseline);

        // Edit the second: the editor says "Delete"; saving redraws the card.
        compositor->didSelectRowAtIndexPath(compositor->itemsTableView(), {1, 0});
        harness->flush();
        ASSERT_TRUE(editorOnTop());
        EXPECT_EQ(harness->leftBarItemTitles(), QStringList{QStringLiteral("Delete")});
        // Position 5 and "9" replace position 2 and "3" from round 1. No other item uses these
        // values, so they also serve to recognise this card after the deletions that follow.
        finishEditor(true, 5, QStringLiteral("9"));
        ItemsTableViewCell *second = card(*compositor, 1);
        ASSERT_TRUE(second);
        EXPECT_EQ(text(second, 0, true), QStringLiteral("Bearing 6204"));
        EXPECT_EQ(text(second, 2, true), QStringLiteral("9"));
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-compositor-edited-%1").arg(profile.name)));

        // Delete the first from its editor: the others move up and are renumbered.
        const Ref<ZLTableParameterItem> first = compositor->itemsArray().first();
        compositor->didSelectRowAtIndexPath(compositor->itemsTableView(), {0, 0});
        harness->flush();
        finishEditor(false);
        ASSERT_EQ(compositor->itemsArray().size(), 2);
        EXPECT_TRUE(first->isDeleted() || !first->isValid());
        // The edited card was at index 1; it now stands at index 0 and its label has gone from "2"
        // to "1".
        EXPECT_EQ(card(*compositor, 0)->ordinalLabel()->text(), QStringLiteral("1"));
        EXPECT_EQ(text(card(*compositor, 0), 0, true), QStringLiteral("Bearing 6204"));

        // Swipe the last card: one trash button, 50 points, and it deletes.
        ItemsTableViewCell *last = card(*compositor, 1);
        ASSERT_TRUE(last);
        // The centre is converted to window coordinates, in which the pan is given. The drag then
        // runs 200 points to the left, from 100 right of the centre to 100 left of it.
        const QPoint onScreen = last->mapTo(last->window(), last->rect().center());
        harness->pan(onScreen + QPoint(100, 0), onScreen - QPoint(100, 0), 0.15, 5);
        ASSERT_EQ(compositor->itemsTableView()->swipedRow(), (kit::IndexPath{1, 0}));
        QWidget *trash = harness->find(QStringLiteral("kit.table.action."));
        ASSERT_NE(trash, nullptr);
        EXPECT_EQ(trash->width(), ItemsCompositorViewController::TrashButtonWidth);
        EXPECT_TRUE(tests::saveGrab(harness->grab(), QStringLiteral("items-compositor-swiped-%1").arg(profile.name)));
        EXPECT_TRUE(harness->tap(trash));
        harness->flush();
        ASSERT_EQ(compositor->itemsArray().size(), 1);

        // Done: the table parameter takes the item and its text, and its row shows them at once.
        compositor->done();
        harness->flush();
        EXPECT_EQ(presentedNavigation(), nullptr);
        const Ref<ZLActionTableParameter> table = parts();
        ASSERT_EQ(table->selectedItemsCount(), 1);
        const QString value = table->selectedItemsArray().first()->parametersSelectedValuesString();
        EXPECT_EQ(table->selectedValue(), value);
        // Either text identifies the part chosen in the edit step, which shows that the edited
        // item is the one that survived both deletions.
        EXPECT_TRUE(value.contains(QStringLiteral("BRG-6204")) || value.contains(QStringLiteral("Bearing 6204"))) << value.toStdString();
        const kit::Ref<DataCellModel> model = form->dataCellModelForIndex(sectionOf(QStringLiteral("AP_PRM_PARTS")));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->subTitle(), QStringLiteral("1 Parts used")) << "the row counts what was composed, not the old value";

        // Opened again, the compositor lists the item; done with none empties the parameter.
        compositor = openCompositor();
        ASSERT_TRUE(compositor);
        ASSERT_EQ(compositor->itemsArray().size(), 1);
        compositor->deleteItemIndex(0);
        harness->flush();
        compositor->done();
        harness->flush();
        // The next device's round relies on this. The sample data is imported once per test, in
        // SetUp(), and that round begins by expecting an empty compositor.
        EXPECT_EQ(table->selectedItemsCount(), 0);
        // Qt compares a null string and an empty one as equal, so this accepts both.
        EXPECT_EQ(table->selectedValue(), QString());
        // The controllers and the harness of this round go before show() builds the next set, in
        // the same order as in TearDown().
        form.reset();
        navigation.reset();
        harness.reset();
    }
}

// One row of the card table: the state of an item (edited, parameters) and what its card must then
// show. Unedited cards show a single fixed pair, edited ones a pair per parameter, up to three.
struct CardCase
{
    const char *name;
    // Takes precedence over the number of parameters: an unedited item with three of them still
    // gets the lowest card and the text "Edit".
    bool edited;
    int parameters;
    // In points: 107 for one pair and 55 more for each further one, so 107 + 55 = 162 for two and
    // 162 + 55 = 217 for three. A fourth parameter adds nothing.
    int height;
    // The image goes with the number of pairs shown, hence with the height: 107 has trash_icon1,
    // 162 trash_icon2 and 217 trash_icon3.
    const char *trash;
    const char *firstName;
    const char *firstValue;
};

// Test lines name a case by its name.
void PrintTo(const CardCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class CardsByParameterCount : public ItemsCompositorTest, public ::testing::WithParamInterface<CardCase>
{
};

// The item is put together in the store without the editor, so a card can be tried with none, one,
// two or four parameters, although the table itself defines three.
TEST_P(CardsByParameterCount, HeightTrashImageAndLabels)
{
    const CardCase &c = GetParam();
    show(kit::DeviceProfile::tablet());
    const Ref<ZLActionParameter> count = parts()->defineParameterWithID(QStringLiteral("AP_PRM_PART_COUNT"));
    ASSERT_TRUE(count);
    const Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
    item->setWasEdited(c.edited);
    for (int i = 0; i < c.parameters; ++i) {
        // The map is a value of its own, so changing its name and ordinal leaves the define
        // parameter as it was. Each copy gets a distinct name, "Count 1", "Count 2" and so on, and
        // a place in the order.
        QVariantMap definition = count->dnaDict();
        definition.insert(QStringLiteral("ParameterName"), QStringLiteral("Count %1").arg(i + 1));
        definition.insert(QStringLiteral("Ordinal"), i + 1);
        const Ref<ZLActionParameter> copy = ZLCoreDataImport::duplicateActionParameter(definition, main());
        // The second copy stays without a value to bring up "No Value"; the others get 10, 12 and
        // 13, so a label showing the wrong pair is noticed.
        copy->setSelectedValue(i == 1 ? QString() : QString::number(10 + i));
        copy->setTableParameter(item);
    }
    // The item has to be in the parameter before the compositor opens, as that is when the list
    // under test is read.
    parts()->addSelectedItemsObject(item.get());
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    ASSERT_EQ(compositor->itemsArray().size(), 1);
    EXPECT_EQ(compositor->heightForRowAtIndexPath(compositor->itemsTableView(), {0, 0}), c.height);
    ItemsTableViewCell *shown = card(*compositor, 0);
    ASSERT_TRUE(shown);
    // The height promised to the table and the height the cell really has are checked separately,
    // since a wrong layout could break either.
    EXPECT_EQ(shown->height(), c.height);
    ASSERT_EQ(shown->rightButtons().size(), 1u);
    EXPECT_EQ(shown->rightButtons().front().width, 50);
    EXPECT_EQ(shown->rightButtons().front().image, ZLFormats::imageNamed(QString::fromLatin1(c.trash)));
    EXPECT_EQ(text(shown, 0, false), QString::fromLatin1(c.firstName));
    EXPECT_EQ(text(shown, 0, true), QString::fromLatin1(c.firstValue));
    if (c.edited && c.parameters >= 2) {
        EXPECT_EQ(text(shown, 1, true), QStringLiteral("No Value"));
    }
    // With four parameters the third pair still belongs to "Count 3"; the fourth is not shown. On
    // unedited cards and on those with fewer parameters the label exists but is blank.
    EXPECT_EQ(text(shown, 2, false), c.edited && c.parameters >= 3 ? QStringLiteral("Count 3") : QString());
    EXPECT_EQ(kit::view::viewWithTag(shown, 3001), shown->valueLabel(2));
    EXPECT_EQ(kit::view::viewWithTag(shown, 1000), shown->nameLabel(0));
    // Tapping an item without parameters opens nothing.
    compositor->didSelectRowAtIndexPath(compositor->itemsTableView(), {0, 0});
    harness->flush();
    // When nothing opens, the compositor itself is still on top, and the cast in presented() turns
    // it into null.
    EXPECT_EQ(editorOnTop() != nullptr, c.parameters > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Items, CardsByParameterCount,
    ::testing::Values(CardCase{"NotEditedNoParameters", false, 0, 107, "trash_icon1", "", "No Parameters"},
                      CardCase{"NotEdited", false, 3, 107, "trash_icon1", "Edit", "Parts used"},
                      CardCase{"EditedOne", true, 1, 107, "trash_icon1", "Count 1", "10"},
                      CardCase{"EditedTwo", true, 2, 162, "trash_icon2", "Count 1", "10"},
                      CardCase{"EditedThree", true, 3, 217, "trash_icon3", "Count 1", "10"},
                      CardCase{"EditedFour_ShowsThree", true, 4, 217, "trash_icon3", "Count 1", "10"}),
    [](const ::testing::TestParamInfo<CardCase> &info) { return std::string(info.param.name); });

// Renumbering must work on the items and not on the cells, since the table has no cells for the
// rows off screen. Twelve edited items with three pairs each are 12 x 217 = 2604 points high, more
// than the phone shows.
TEST_F(ItemsCompositorTest, DeletingAnItemWhoseFollowersAreOffScreen_RenumbersThemAll)
{
    show(kit::DeviceProfile::phone());
    const Ref<ZLActionParameter> count = parts()->defineParameterWithID(QStringLiteral("AP_PRM_PART_COUNT"));
    QList<Ref<ZLTableParameterItem>> made;
    for (int i = 0; i < 12; ++i) {
        const Ref<ZLTableParameterItem> item = main()->insert<ZLTableParameterItem>();
        item->setWasEdited(true);
        item->setOrdinal(i);
        for (int p = 0; p < 3; ++p) {
            QVariantMap definition = count->dnaDict();
            definition.insert(QStringLiteral("Ordinal"), p + 1);
            const Ref<ZLActionParameter> copy = ZLCoreDataImport::duplicateActionParameter(definition, main());
            copy->setSelectedValue(QString::number(i));
            copy->setTableParameter(item);
        }
        parts()->addSelectedItemsObject(item.get());
        // Keeps the items in the order they were made, to compare with the final order.
        made.append(item);
    }
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    ASSERT_EQ(compositor->itemsArray().size(), 12);
    EXPECT_EQ(compositor->itemsTableView()->cellForRowAtIndexPath({11, 0}), nullptr) << "the last cards are off screen";
    compositor->deleteItemIndex(0);
    harness->flush();
    platform::dispatch::runMainFor(50);
    // Eleven items are left after the first deletion, so index 10 is the last one, made as number
    // 11. Numbers 1 to 10 remain, which is what mid(1, 10) selects below.
    compositor->deleteItemIndex(10);
    harness->flush();
    ASSERT_EQ(compositor->itemsArray().size(), 10);
    // The ordinals must run from 0 to 9 without a gap, although the item now at 0 was made with
    // ordinal 1.
    for (int i = 0; i < compositor->itemsArray().size(); ++i)
        EXPECT_EQ(compositor->itemsArray()[i]->ordinal(), i);
    compositor->done();
    harness->flush();
    // The order the next opening reads is the order composed.
    QList<Ref<ZLTableParameterItem>> expected = made.mid(1, 10);
    EXPECT_EQ(parts()->selectedItemsArray(), expected);
}

// The editor runs on a temporary action without a template, so the identifiers in a list request
// cannot come from that action; they have to be those of the action that owns the table. The
// request is only built here and its content read.
TEST_F(ItemsCompositorTest, ItemEditorListRequest_NamesTheOwningActionAndReadsTheVisitsSite)
{
    show(kit::DeviceProfile::tablet());
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    compositor->addItem();
    harness->flush();
    const kit::Ref<ActionViewController> editor = editorOnTop();
    ASSERT_TRUE(editor);
    Ref<ZLActionParameter> supplier;
    for (const Ref<ZLActionParameter> &p : editor->parameters())
        if (p->name() == QLatin1String("Supplier"))
            supplier = p;
    ASSERT_TRUE(supplier);
    EXPECT_FALSE(editor->action()->template_()) << "the temporary action joins no template";
    EXPECT_EQ(editor->owningAction(), sampleAction(QStringLiteral("A_PRM_LOG_VISIT")));
    const QVariantMap body = editor->requestDictForParameter(supplier);
    EXPECT_EQ(body.value(QStringLiteral("ReportID")).toString(), QStringLiteral("PRM_SITE_VISITS"));
    EXPECT_EQ(body.value(QStringLiteral("TabID")).toString(), QStringLiteral("T_PRM_VISITS"));
    EXPECT_EQ(body.value(QStringLiteral("ActionID")).toString(), QStringLiteral("A_PRM_LOG_VISIT"));
    EXPECT_EQ(body.value(QStringLiteral("ParameterID")).toString(), supplier->parameterID());
    const QVariantList sources = body.value(QStringLiteral("Parameters")).toList();
    // The editor's own three parameters do not include "Site", so this source has to come from
    // outside the editor; its value is the site of the visit the form was opened for.
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources.first().toMap().value(QStringLiteral("ParameterName")).toString(), QStringLiteral("Site"));
    EXPECT_EQ(sources.first().toMap().value(QStringLiteral("ValueID")).toString(), QStringLiteral("Harbour Depot"));
    // Counted while the editor is open, so its own action is included and cancelling must lower
    // the number by exactly one.
    const qint64 actions = temporaryActions();
    finishEditor(false);
    EXPECT_EQ(temporaryActions(), actions - 1);
}

TEST_F(ItemsCompositorTest, BadItems_DefinitionsThatCannotBeCopied_AndATableWithoutDefines)
{
    show(kit::DeviceProfile::tablet());
    kit::Ref<ItemsCompositorViewController> compositor = openCompositor();
    ASSERT_TRUE(compositor);
    // A define whose definition the copy cannot read gives no copy: the item has nothing to edit.
    const Ref<ZLActionParameter> broken = parts()->defineParameterWithID(QStringLiteral("AP_PRM_PART_COUNT"));
    EXPECT_FALSE(compositor->duplicateNewActionParameter(Ref<ZLActionParameter>()));
    // This changes the define parameter in the store, not a copy, so the compositor is given it
    // again below as its only define.
    broken->setDnaDict({{QStringLiteral("ParameterName"), QStringLiteral("no identifier")}});
    EXPECT_FALSE(compositor->duplicateNewActionParameter(broken));
    compositor->setDefineParametersArray({Ref<ZLParameter>(broken)});
    compositor->addItem();
    harness->flush();
    EXPECT_FALSE(editorOnTop());
    // Adding without anything to edit must leave no empty item behind in the list.
    EXPECT_TRUE(compositor->itemsArray().isEmpty());
    // Report define parameters are not copied.
    compositor->setDefineParametersArray({Ref<ZLParameter>(sampleReport()->parametersArray().value(0))});
    compositor->addItem();
    harness->flush();
    EXPECT_FALSE(editorOnTop());
    // Closes the compositor, so that the form is on top again and the last check can tell whether
    // a new one was presented.
    compositor->done();
    harness->flush();

    // A table without define parameters is not opened.
    for (const Ref<ZLActionParameter> &define : parts()->itemDefineParameters())
        parts()->removeItemDefineParametersObject(define.get());
    form->fillDefaultValueForParameter(parts());
    EXPECT_FALSE(parts()->isEnabled());
    // Filling the default has just disabled the parameter. It is enabled again by hand so that the
    // refusal below comes from the missing defines and not from the disabled state.
    parts()->setIsEnabled(true);
    form->launchComposerPickerForParameter(parts());
    harness->flush();
    EXPECT_EQ(presentedNavigation(), nullptr);
}

} // namespace
