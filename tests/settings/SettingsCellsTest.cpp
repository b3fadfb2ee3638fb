// The settings rows: the kinds by raw value, each cell kind with a recording delegate (one info
// panel across redraws, taps through the kit's recognizers, the switch asked and reporting),
// and the connection time-out row: what it shows of the stored value and what its steps store.

#include "SettingsTestSupport.h"

#include "server/ServerManager.h"

#include "platform/foundation/PropertyList.h"

#include <QLabel>

namespace settingstest {
namespace {

// Each override appends the row key it was given, so the tests can check the number and order of
// calls as well as their content. The cell pointer is ignored, which means two rows with the same
// key can't be told apart here.
class RecordingCellDelegate : public SettingsDetailedTableViewCellDelegate
{
public:
    QStringList selected, info;
    // The new state comes first and the row key second.
    std::vector<std::pair<bool, QString>> switched;
    QStringList asked;
    // One answer serves every row key. A test changes it before a redraw to see the switch follow
    // the delegate.
    bool state = true;
    void detailedCelldidSelect(SettingsDetailedTableViewCell *, const QString &rowKey) override { selected << rowKey; }
    void detailedCelldidSelectInfo(SettingsDetailedTableViewCell *, const QString &rowKey) override { info << rowKey; }
    bool detailedCellSwitchStateForRowKey(const QString &rowKey) override
    {
        asked << rowKey;
        return state;
    }
    void detailedCellDidSwitchState(SettingsDetailedTableViewCell *, bool on, const QString &rowKey) override
    {
        switched.emplace_back(on, rowKey);
    }
};

TEST(SettingCellTypes, RawValuesAreTheCaseNames_ExactlyMatched)
{
    struct Case
    {
        const char *text;
        std::optional<SettingCellType> type;
    };
    // The last four cases must not parse: a lower-case initial, a leading space, a space inside
    // the name and an empty text. Together they pin that the lookup neither folds case nor trims.
    for (const Case c : {Case{"Plain", SettingCellType::Plain}, Case{"Detailed", SettingCellType::Detailed},
                         Case{"Switch", SettingCellType::Switch}, Case{"Disclosure", SettingCellType::Disclosure},
                         Case{"DisclosureDetailed", SettingCellType::DisclosureDetailed},
                         Case{"Stepper", SettingCellType::Stepper}, Case{"stepper", std::nullopt},
                         Case{" Stepper", std::nullopt}, Case{"Disclosure Detailed", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(settingCellTypeFromRawValue(QString::fromUtf8(c.text)), c.type) << c.text;
    // The table above is written by hand, while this loop follows AllSettingCellTypes, so a kind
    // listed there without a matching parse or a proper cell fails here.
    for (const SettingCellType type : AllSettingCellTypes) {
        EXPECT_EQ(settingCellTypeFromRawValue(rawValue(type)), type);
        // The factory returns a raw pointer to a cell without a parent, so the caller has to own
        // it.
        std::unique_ptr<SettingsDetailedTableViewCell> cell(makeSettingsCell(type));
        EXPECT_EQ(cell->reuseIdentifier(), rawValue(type)) << "the raw value is the reuse identifier";
    }
}

class SettingsCells : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        screen = std::make_shared<kit::ViewController>();
        harness.setRootViewController(screen);
        harness.flush();
        // A new recorder for each test, so its lists start empty and counts can be compared
        // exactly.
        delegate = std::make_shared<RecordingCellDelegate>();
    }
    // A cell of the kind shown on the screen, delegate first, then the model.
    SettingsDetailedTableViewCell *show(SettingCellType type, std::optional<SettingCellModel> model, int y = 100)
    {
        SettingsDetailedTableViewCell *cell = makeSettingsCell(type);
        // The view now owns the cell and deletes it with itself, so a test need not delete its
        // rows. Qt hides a widget when its parent changes, which is why show() has to come after
        // this.
        cell->setParent(screen->view());
        cell->setGeometry(0, y, screen->view()->width(), 50);
        cell->show();
        // A switch row asks its delegate for the state while it takes the model, so the delegate
        // has to be in place by then.
        cell->setDelegate(delegate);
        cell->setCellModel(std::move(model));
        harness.flush();
        return cell;
    }
    static int panels(const SettingsDetailedTableViewCell *cell)
    {
        int count = 0;
        // Looks at direct children only, so a panel attached to some inner widget would not be
        // counted.
        for (QObject *child : cell->children())
            count += dynamic_cast<KOVPanContainer *>(child) ? 1 : 0;
        return count;
    }
    static SettingCellModel model(const QString &key, std::optional<QString> info = std::nullopt,
                                  std::optional<QString> dynamic = std::nullopt)
    {
        return SettingCellModel(key, std::move(info), std::move(dynamic));
    }
    static void writeSettings(const QVariantMap &settings)
    {
        // A failed ASSERT leaves this helper only; the calling test carries on. The map becomes
        // the whole file, so callers start from the package defaults to keep the other keys.
        ASSERT_TRUE(platform::PropertyList::toFile(settings, settingsPath()));
    }

    std::shared_ptr<kit::ViewController> screen;
    std::shared_ptr<RecordingCellDelegate> delegate;
};

TEST_F(SettingsCells, EveryKindButDetailed_GetsOnePanelWithA50PointInfoItem_KeptAcrossRedraws)
{
    for (const SettingCellType type : AllSettingCellTypes) {
        SettingsDetailedTableViewCell *cell = show(type, model(QStringLiteral("Server")));
        const bool carries = type != SettingCellType::Detailed;
        EXPECT_EQ(cell->hasPan(), carries) << rawValue(type).toStdString();
        EXPECT_EQ(panels(cell), carries ? 1 : 0);
        // Two redraws, the second one without a model, and neither may add or drop a panel.
        cell->setCellModel(model(QStringLiteral("Credits")));
        cell->setCellModel(std::nullopt);
        EXPECT_EQ(panels(cell), carries ? 1 : 0) << "one panel for the cell's whole life";
        if (KOVPanContainer *panel = cell->panContainer()) {
            EXPECT_DOUBLE_EQ(panel->itemWidth(), 50);
            EXPECT_EQ(panel->swipeLimit(), std::optional<double>(300));
            EXPECT_FALSE(panel->openItemsOnTap());
            EXPECT_EQ(panel->parentWidget(), cell) << "on the cell itself";
            // Stops the test before front() could be called on an empty list.
            ASSERT_EQ(panel->menuItems().size(), 1u);
            EXPECT_EQ(panel->menuItems().front().itemType, KOVPanItemType::info);
        }
        // Removes the row before the next kind is shown at the same position.
        delete cell;
    }
}

TEST_F(SettingsCells, TapsCarryTheRowKey_EmptyWithoutAModel_NothingForDetailed)
{
    SettingsDetailedTableViewCell *row = show(SettingCellType::Disclosure, model(QStringLiteral("Use Touch ID")));
    ASSERT_TRUE(harness.tap(row));
    harness.flush();
    EXPECT_EQ(delegate->selected, QStringList{QStringLiteral("Use Touch ID")});
    // Calls the panel's callback directly, without a gesture; the drag test below goes through the
    // real pan and tap.
    row->didTapItem(row->panContainer(), panItem(KOVPanItemType::info));
    EXPECT_EQ(delegate->info, QStringList{QStringLiteral("Use Touch ID")});

    // Rows are 50 high and the first one starts at 100, so 200 keeps the two apart and the tap
    // reaches this one.
    SettingsDetailedTableViewCell *bare = show(SettingCellType::Plain, std::nullopt, 200);
    ASSERT_TRUE(harness.tap(bare));
    harness.flush();
    EXPECT_EQ(delegate->selected.size(), 2);
    // A tap without a model is still reported. QString() equals any empty string, so this does not
    // distinguish null from empty.
    EXPECT_EQ(delegate->selected.last(), QString());

    SettingsDetailedTableViewCell *detailed = show(SettingCellType::Detailed, model(QStringLiteral("Login"), QStringLiteral("ann")), 300);
    ASSERT_TRUE(harness.tap(detailed));
    harness.flush();
    // The count carries on from the two taps above, so 2 means this tap added nothing.
    EXPECT_EQ(delegate->selected.size(), 2) << "a detailed row reports nothing";
}

TEST_F(SettingsCells, DragRevealsTheInfoItem_ItsTapAsksForTheInformation)
{
    SettingsDetailedTableViewCell *row = show(SettingCellType::Plain, model(QStringLiteral("Forget Salesforce")));
    // The start is in the row's own coordinates, mapped to the view: with the row at y 100, (20,
    // 25) becomes (20, 125).
    const QPoint start = row->mapTo(screen->view(), QPoint(20, 25));
    ASSERT_TRUE(harness.pan(start, start + QPoint(120, 0), 0.3, 10, true));
    harness.flush();
    // The finger travels 120 points, yet the content settles at the width of the single item.
    EXPECT_EQ(row->containerView()->x(), 50) << "the content rests 50 points to the right";
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("settings-row-info-open")));
    // The revealed item covers x 0 to 50, so 25 hits its middle.
    ASSERT_TRUE(harness.tapAt(row->mapTo(screen->view(), QPoint(25, 25))));
    harness.flush();
    EXPECT_EQ(delegate->info, QStringList{QStringLiteral("Forget Salesforce")});
    // The tap on the item must not count as a tap on the row too.
    EXPECT_TRUE(delegate->selected.isEmpty());
}

TEST_F(SettingsCells, TextsAndColours_ByKind)
{
    // The casts in these tests are unchecked and rely on the factory building this class for this
    // kind.
    auto *plain = static_cast<SettingsPlainCell *>(show(SettingCellType::Plain, model(QStringLiteral("Forget Salesforce"))));
    EXPECT_EQ(plain->titleLabel()->text(), QStringLiteral("Forget Salesforce"));
    EXPECT_EQ(plain->titleLabel()->palette().color(QPalette::WindowText),
              SkinManager::defaultManager().colors().cellSelectedColor());
    auto *detailed = static_cast<SettingsDetailedCell *>(show(SettingCellType::Detailed, model(QStringLiteral("Login")), 150));
    EXPECT_EQ(detailed->subTitleLabel()->text(), QString());
    // A detailed row takes its second text from the model's second argument, and a model without
    // one gives an empty label.
    detailed->setCellModel(model(QStringLiteral("Login"), QStringLiteral("ann")));
    EXPECT_EQ(detailed->subTitleLabel()->text(), QStringLiteral("ann"));
    auto *version = static_cast<SettingsDisclosureDetailedCell *>(
        show(SettingCellType::DisclosureDetailed, model(QStringLiteral("Version"), QStringLiteral("What's new"), QStringLiteral("1.2")), 200));
    // Here the third argument is shown, "1.2", and not the second, "What's new".
    EXPECT_EQ(version->subTitleLabel()->text(), QStringLiteral("1.2"));
    // A reused row must drop the old "1.2" when the new model has no such text.
    version->setCellModel(model(QStringLiteral("Version")));
    EXPECT_EQ(version->subTitleLabel()->text(), QString());
    EXPECT_EQ(version->titleLabel()->palette().color(QPalette::WindowText),
              SkinManager::defaultManager().colors().cellGeneralTextColor());
}

TEST_F(SettingsCells, SwitchIsAskedOnEveryDraw_AndReportsEachFlip)
{
    auto *row = static_cast<SettingsSwitchCell *>(show(SettingCellType::Switch, model(QStringLiteral("Use Touch ID"))));
    // Exactly one question: setting the delegate asks nothing, setting the model asks once.
    EXPECT_EQ(delegate->asked, QStringList{QStringLiteral("Use Touch ID")});
    EXPECT_TRUE(row->cellSwitch()->isOn());
    EXPECT_EQ(row->cellSwitch()->onTintColor(), SkinManager::defaultManager().colors().cellSelectedColor());
    EXPECT_EQ(row->cellSwitch()->tintColor(), SkinManager::defaultManager().colors().cellSelectedColor());
    delegate->state = false;
    row->setCellModel(model(QStringLiteral("Send action parameters by email")));
    EXPECT_FALSE(row->cellSwitch()->isOn()) << "a reused row shows its own row's state";
    // The switch is off, so the first tap reports true and the second false.
    ASSERT_TRUE(harness.tap(row->cellSwitch()));
    ASSERT_TRUE(harness.tap(row->cellSwitch()));
    harness.flush();
    // Two entries, both from the taps: the redraw that turned the switch off was not reported as a
    // flip.
    ASSERT_EQ(delegate->switched.size(), 2u);
    EXPECT_EQ(delegate->switched[0], std::make_pair(true, QStringLiteral("Send action parameters by email")));
    EXPECT_EQ(delegate->switched[1], std::make_pair(false, QStringLiteral("Send action parameters by email")));

    // Model before delegate: not asked, shown off.
    auto *late = static_cast<SettingsSwitchCell *>(makeSettingsCell(SettingCellType::Switch));
    late->setCellModel(model(QStringLiteral("Use Touch ID")));
    late->setDelegate(delegate);
    EXPECT_FALSE(late->cellSwitch()->isOn());
    // This cell was never given a parent, so it is deleted by hand.
    delete late;
}

TEST_F(SettingsCells, TimeOutRow_ShowsTheStoredValueAsTheRangeAllows_WithoutRewritingIt)
{
    struct Case
    {
        const char *name;
        // No value means the key is absent from the file.
        std::optional<QVariant> stored;
        double shown;
    };
    // Numbers are held to 10 through 300, so 0 and -20 show 10 and 10^12 shows 300. A missing key
    // or a text shows the default 60, even when the text reads "45". 30.5 is kept although it is
    // no multiple of the step.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, 60},
        {"45", QVariant(qint64(45)), 45},
        {"a text", QVariant(QStringLiteral("45")), 60},
        {"30.5", QVariant(30.5), 30.5},
        {"0", QVariant(qint64(0)), 10},
        {"negative", QVariant(qint64(-20)), 10},
        {"10^12", QVariant(qint64(1'000'000'000'000)), 300},
    };
    for (const Case &c : cases) {
        QVariantMap settings = PlistHandler::packageDefaults();
        // The defaults may hold this key themselves, so it is removed first to make the missing
        // case real.
        settings.remove(PlistHandler::TimeOutKey);
        if (c.stored)
            settings.insert(PlistHandler::TimeOutKey, *c.stored);
        writeSettings(settings);
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The bytes are taken before the row exists, so anything showing it changes in the file is
        // caught.
        const QByteArray before = file.readAll();
        file.close();
        auto *row = static_cast<SettingsStepperCell *>(show(SettingCellType::Stepper, model(QStringLiteral("Connection Timeout"))));
        EXPECT_DOUBLE_EQ(row->stepper()->value(), c.shown) << c.name;
        EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("Connection Timeout")) << c.name;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "not rewritten until the user steps: " << c.name;
        file.close();
        delete row;
    }
}

TEST_F(SettingsCells, TimeOutSteps_StoreWholeSecondsThatTheServerClientReads)
{
    QVariantMap settings = PlistHandler::packageDefaults();
    // The two readers treat a real differently: the server client falls back to 60, while the row
    // starts from 30.5.
    settings.insert(PlistHandler::TimeOutKey, 30.5);
    writeSettings(settings);
    EXPECT_DOUBLE_EQ(ServerManager::defaultManager().timeOut(), 60) << "a real stands for the default";
    auto *row = static_cast<SettingsStepperCell *>(
        show(SettingCellType::Stepper, model(QStringLiteral("Connection Timeout"), QStringLiteral("Choose"), QStringLiteral(" : 30 sec"))));
    // The title is the key followed directly by the third argument, which brings its own
    // separator. "Choose" does not appear in it.
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("Connection Timeout : 30 sec"));
    row->stepper()->increment();
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("Connection Timeout : 35 sec")) << "35.5 truncated";
    const QVariant stored = PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey);
    // The stored type matters: a real would send the server client back to 60, as checked above.
    // Either integer type will do.
    EXPECT_TRUE(stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int) << stored.typeName();
    EXPECT_EQ(stored.toLongLong(), 35);
    EXPECT_DOUBLE_EQ(ServerManager::defaultManager().timeOut(), 35);
    EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::RememberMeKey),
              settings.value(PlistHandler::RememberMeKey)) << "the other keys stay";

    // About 53 steps of 5 lead from 35 to 300, so the remaining ones push against the limit and
    // must leave 300 stored. The way down needs 58 steps to reach 10.
    for (int i = 0; i < 100; ++i)
        row->stepper()->increment();
    EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey).toLongLong(), 300);
    for (int i = 0; i < 100; ++i)
        row->stepper()->decrement();
    EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey).toLongLong(), 10);

    // Through the kit's tap on the plus half.
    const QPoint plus = row->stepper()->mapTo(screen->view(), QPoint(row->stepper()->width() - 10, 10));
    ASSERT_TRUE(harness.tapAt(plus));
    harness.flush();
    EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey).toLongLong(), 15);
}

TEST_F(SettingsCells, TimeOutRowWithoutAModel_StillStores_LabelUnchanged)
{
    auto *row = static_cast<SettingsStepperCell *>(show(SettingCellType::Stepper, std::nullopt));
    const QString before = row->titleLabel()->text();
    row->stepper()->increment();
    // Without a model there is no key to build a title from, so the step leaves the label alone.
    EXPECT_EQ(row->titleLabel()->text(), before);
    // The row starts from 60 even without a model, and one step of 5 gives 65.
    EXPECT_EQ(PlistHandler::getPlistDictionary().value(PlistHandler::TimeOutKey).toLongLong(), 65);
}

TEST(KitStepper, ValueFromCodeClampsAndSendsNothing_StepsDo)
{
    kit::Stepper stepper;
    // The same limits and step that the time-out row shows.
    stepper.setMinimumValue(10);
    stepper.setMaximumValue(300);
    stepper.setStepValue(5);
    int changes = 0;
    // Set before the first setValue, so the zero count below covers both clamped values.
    stepper.setValueChangedAction([&](kit::Stepper &) { ++changes; });
    stepper.setValue(1000);
    EXPECT_DOUBLE_EQ(stepper.value(), 300);
    stepper.setValue(-4);
    EXPECT_DOUBLE_EQ(stepper.value(), 10);
    EXPECT_EQ(changes, 0);
    // The value is already 10 after clamping -4, so this step has nowhere to go; the next one
    // moves to 15 and is the only change sent.
    stepper.decrement();
    EXPECT_EQ(changes, 0) << "nothing changes at the minimum";
    stepper.increment();
    EXPECT_DOUBLE_EQ(stepper.value(), 15);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace settingstest
