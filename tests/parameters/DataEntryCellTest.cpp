/*
 * Loads real table cells and the section header, binds cells to a DataCellModel and drives them
 * with key events, pastes and calendar choices, then checks both what is drawn and what reaches
 * the parameter. Input travels from the widget through the cell into the parameter's selected
 * value, and for dates on to the model's delegate. In the other direction the cell follows the
 * model's subtitle and expansion. Cells share one visible root widget, created on first use and
 * deleted before the store is torn down. Animations finish at once, except in the stepped fixture,
 * where the test moves the clock.
 */
#include "tests/parameters/ParameterRowsTestSupport.h"

#include "parameters/DataCellModel.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ZLDataEntryHeaderView.h"
#include "parameters/ZLDataEntryTableViewCell.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLTableParameterItem.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "ui/MorphingLabel.h"
#include "ui/ZLSpinnerView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>

namespace paramtest {
namespace {

SkinColors &entrySkin()
{
    return SkinManager::defaultManager().colors();
}

// Takes the value from the parameter during the callback, so a match also shows that the parameter
// was written before the delegate was told.
struct ChangeRecorder : DataCellModelDelegate
{
    int calls = 0;
    QString value;
    void dataCellModel(DataCellModel *, const Ref<ZLParameter> &parameter) override
    {
        ++calls;
        value = parameter->selectedValue();
    }
};

// Row tests on top of the parameter store. The helpers build parameters for inline text and inline
// dates, and cell() supplies the widget they are bound to.
class DataEntryCellTest : public ParameterStoreTest
{
protected:
    // Runs once before the first test of the suite, so fonts and entry views are registered before
    // cell() loads a view by name.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerParameterEntryViews();
    }

    // The animation mode is a constructor argument because the harness receives it when it is
    // built. The stepped fixture below passes a different one.
    explicit DataEntryCellTest(kit::AnimationClock::Mode animations = kit::AnimationClock::Mode::Instant)
        : harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, animations)
    {
    }

    void TearDown() override
    {
        // Deletes the remaining rows with it, as they are its children, and does so before the
        // base class takes the store away. A test that never called cell() leaves a null pointer,
        // for which delete does nothing.
        delete root;
        // The default locale belongs to the whole process. Without this reset, the German test
        // would change how later tests format and parse.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ParameterStoreTest::TearDown();
    }

    // The returned row belongs to the root widget. A test may delete it earlier, which also
    // removes it from the root. Rows made in the same test lie on top of each other at the same
    // position.
    ZLDataEntryTableViewCell *cell(const QString &identifier = QStringLiteral("Default"), int height = 70)
    {
        if (!root) {
            root = new QWidget;
            root->resize(375, 400);
            // A child widget counts as visible only if its parents are shown, so the isVisible()
            // checks would fail under a hidden root.
            root->show();
        }
        auto *made = kit::Nib::loadFirst<ZLDataEntryTableViewCell>(ZLDataEntryTableViewCell::NibNameFormat.arg(identifier));
        made->setParent(root);
        made->setGeometry(0, 0, 375, height);
        made->show();
        return made;
    }

    // Disclosure 3 with input 0 gives the inline text field. The data type decides which keyboard
    // it uses and which characters it accepts.
    Ref<ZLParameter> text(const QString &dataType, bool mandatory, const QString &id = QStringLiteral("T"))
    {
        Ref<ZLParameter> p = make(Family::Report, Kind::FreeText, {}, {}, id);
        p->setDataType(dataType);
        p->setDisclosureType(3);
        p->setInputType(0);
        p->setIsMandatory(mandatory);
        return p;
    }

    // Disclosure 0 with input 0 gives the expandable date row. The visualization decides whether a
    // time is written along with the date.
    Ref<ZLParameter> date(const QString &visualization, const QString &value, const QString &id = QStringLiteral("D"))
    {
        Ref<ZLParameter> p = make(Family::Report, Kind::FreeText, {}, {}, id);
        p->setType(QStringLiteral("DateTimePicker"));
        p->setDataType(QStringLiteral("System.DateTime"));
        p->setDisclosureType(0);
        p->setInputType(0);
        p->setVisualization(visualization);
        p->setSelectedValue(value);
        return p;
    }

    // sendEvent delivers before it returns, so the effect can be checked at once. For typed
    // characters the code may be 0, since the field works from the text; shortcuts such as paste
    // need the real code and modifier.
    static void key(QWidget *to, int code, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(to, &release);
    }

    static QString format(const QDateTime &when, const QString &pattern)
    {
        ZLDateFormatter formatter;
        formatter.setDateFormat(pattern);
        return formatter.stringFromDate(when);
    }

    kit::test::Harness harness;
    QWidget *root = nullptr;
};

TEST_F(DataEntryCellTest, ReuseIdentifiers_ByLabelStyle_NoneOutsideTheFive)
{
    // Style numbers 0 to 4 map to identifiers. A null identifier marks a number that must give no
    // result, including negatives and 5, the first one past the end.
    const std::pair<int, const char *> cases[] = {{0, "Default"}, {1, "RightDetail"}, {2, "TitleSubtitle"}, {3, "Signature"},
                                                  {4, "Gallery"},  {5, nullptr},       {-1, nullptr},         {42, nullptr}};
    for (const auto &[style, identifier] : cases) {
        const std::optional<QString> found = ZLDataEntryTableViewCell::reuseIdentifierForType(style);
        EXPECT_EQ(found.has_value(), identifier != nullptr) << style;
        if (identifier) {
            EXPECT_EQ(*found, identifier);
        }
    }
    // Each listed identifier must also be registered, otherwise the table could not build that
    // cell. Dequeuing every one of them checks that the list and the registration agree.
    kit::TableView table;
    ZLDataEntryTableViewCell::registerAllCellsForTable(&table);
    for (const QString &identifier : ZLDataEntryTableViewCell::reuseIdentifiersArray()) {
        auto *dequeued = dynamic_cast<ZLDataEntryTableViewCell *>(table.dequeueReusableCell(identifier));
        ASSERT_TRUE(dequeued) << identifier.toStdString();
        EXPECT_EQ(dequeued->reuseIdentifier(), identifier);
        delete dequeued;
    }
}

// What an inline field keeps, by keyboard and mandatory flag, for keys, a paste and "+/-".
TEST_F(DataEntryCellTest, InlineField_ChecksTheWholeText_ByKeyboardAndMandatory)
{
    // The steps run in field order: start value, typed characters, paste, sign taps; a null text
    // skips its step. Shown is the field's text and stored is the parameter's value, and they
    // differ only for the sign tap on an empty mandatory number, where "-" is shown but nothing is
    // stored.
    struct Case
    {
        const char *name;
        const char *dataType;
        bool mandatory;
        const char *start;
        const char *typed;
        const char *paste;
        int signTaps;
        const char *shown;
        const char *stored;
    } cases[] = {
        {"number: a letter is refused", "System.Int32", false, "1", "a", nullptr, 0, "1", "1"},
        {"number: a lone minus stands", "System.Int32", false, "", "-", nullptr, 0, "-", "-"},
        {"number: digits after the minus", "System.Int64", false, "", "-42", nullptr, 0, "-42", "-42"},
        {"number: a minus after a digit is refused", "System.Int32", false, "1", "-", nullptr, 0, "1", "1"},
        {"mandatory number: a minus after a digit is refused", "System.Int32", true, "1", "-", nullptr, 0, "1", "1"},
        {"number: +/- on 12", "System.Int32", false, "12", nullptr, nullptr, 1, "-12", "-12"},
        {"number: +/- twice", "System.Int32", false, "12", nullptr, nullptr, 2, "12", "12"},
        {"mandatory number: +/- on empty shows a minus, stores nothing", "System.Int32", true, "", nullptr, nullptr, 1, "-", ""},
        {"decimal: server's point", "System.Double", false, "", "3.5", nullptr, 0, "3.5", "3.5"},
        {"decimal: a comma is refused", "System.Decimal", false, "3", ",", nullptr, 0, "3", "3"},
        {"decimal: grouping is refused", "System.Double", false, "1", nullptr, ",000", 0, "1", "1"},
        {"decimal: a pasted number with a comma is refused", "System.Double", false, "", nullptr, "3,5", 0, "", ""},
        {"number: a pasted number", "System.Int32", true, "", nullptr, "2026", 0, "2026", "2026"},
        {"text: anything", "System.String", true, "", "a-1,5", nullptr, 0, "a-1,5", "a-1,5"},
        {"text: markup stays text", "System.String", false, "", nullptr, "<b>bold</b>", 0, "<b>bold</b>", "<b>bold</b>"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ZLParameter> p = text(QString::fromLatin1(c.dataType), c.mandatory, QStringLiteral("T%1").arg(++n));
        p->setSelectedValue(QString::fromLatin1(c.start));
        const auto model = DataCellModel::initWithParameter(p);
        ZLDataEntryTableViewCell *row = cell();
        row->setModel(model);
        kit::TextField *field = row->inlineTexField();
        ASSERT_TRUE(field);
        ASSERT_TRUE(field->isVisible());
        // The inline field takes the title's place, so the two must not be visible together.
        EXPECT_FALSE(row->title()->isVisible());
        field->setFocus();
        // Puts the cursor behind the start text. For "1" followed by "-" the text tested is then
        // "1-", which is refused; with the cursor in front it would be "-1".
        field->end(false);
        // Typed one key at a time, so each intermediate text has to pass the check as well. For
        // "-42" the field goes through "-" and "-4", which is why a lone minus must be accepted.
        if (c.typed)
            for (const QChar ch : QString::fromLatin1(c.typed))
                key(field, 0, QString(ch));
        if (c.paste) {
            // A paste arrives as one piece and is accepted or refused as a whole: ",000" after "1"
            // leaves "1", and "3,5" in an empty field leaves it empty.
            QApplication::clipboard()->setText(QString::fromLatin1(c.paste));
            key(field, Qt::Key_V, QString(), Qt::ControlModifier);
        }
        // Each tap flips the sign, so two taps on 12 go through -12 and back to 12.
        for (int i = 0; i < c.signTaps; ++i)
            row->toogleMinusPlusTextField();
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(p->selectedValue(), c.stored);
        delete row;
    }
}

// Numbers are checked by the server's rules, with a point, whatever the user's locale is. Under a
// German locale the comma is still refused, and since the keys come one by one, "3,5" ends as
// "35".
TEST_F(DataEntryCellTest, InlineField_GermanLocaleStillTestsServerNumbers_LongPaste)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Ref<ZLParameter> p = text(QStringLiteral("System.Double"), false);
    ZLDataEntryTableViewCell *row = cell();
    row->setModel(DataCellModel::initWithParameter(p));
    kit::TextField *field = row->inlineTexField();
    field->setFocus();
    for (const QChar ch : QStringLiteral("3,5"))
        key(field, 0, QString(ch));
    EXPECT_EQ(field->text(), "35");
    EXPECT_EQ(p->selectedValue(), "35");

    Ref<ZLParameter> note = text(QStringLiteral("System.String"), false, QStringLiteral("N"));
    ZLDataEntryTableViewCell *noteRow = cell();
    noteRow->setModel(DataCellModel::initWithParameter(note));
    // 10240 characters, pasted in one go into a text field that must keep them all.
    const QString long10k(10 * 1024, QLatin1Char('w'));
    QApplication::clipboard()->setText(long10k);
    noteRow->inlineTexField()->setFocus();
    key(noteRow->inlineTexField(), Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(note->selectedValue().size(), long10k.size()) << "no length limit";
}

// Whole numbers and time spans get the number pad, decimals the decimal pad, and text or an empty
// data type the default keyboard. The bar above the keyboard has a done button in every case.
TEST_F(DataEntryCellTest, Keyboard_ByDataType_SignBarOnlyForNumbers)
{
    const std::pair<const char *, kit::KeyboardType> cases[] = {{"System.Int32", kit::KeyboardType::NumberPad},
                                                                {"System.TimeSpan", kit::KeyboardType::NumberPad},
                                                                {"System.Decimal", kit::KeyboardType::DecimalPad},
                                                                {"System.String", kit::KeyboardType::Default},
                                                                {"", kit::KeyboardType::Default}};
    int n = 0;
    for (const auto &[dataType, keyboard] : cases) {
        ZLDataEntryTableViewCell *row = cell();
        row->setModel(DataCellModel::initWithParameter(text(QString::fromLatin1(dataType), false, QStringLiteral("K%1").arg(++n))));
        EXPECT_EQ(row->inlineTexField()->keyboardType(), keyboard) << dataType;
        QWidget *bar = row->inlineTexField()->inputAccessoryView();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->height(), 44);
        const bool hasSign = bar->findChild<QPushButton *>(QStringLiteral("dataEntry.sign")) != nullptr;
        // The sign button is expected exactly when the keyboard is numeric, because those cases
        // have to enter negative values through it.
        EXPECT_EQ(hasSign, keyboard != kit::KeyboardType::Default) << dataType;
        EXPECT_TRUE(bar->findChild<QPushButton *>(QStringLiteral("dataEntry.done")));
        delete row;
    }
}

TEST_F(DataEntryCellTest, InlineDate_FormatsByVisualization_TellsDelegateOnce)
{
    // Reading and writing follow different rules. A stored time is read with or without seconds
    // and whatever the visualization says, but a time is written back only for the exact spelling
    // "DateAndTime" and without seconds. The lower-case spelling opens at 08:00 and still writes
    // just "Dec-09-2026".
    struct Case
    {
        const char *visualization;
        const char *stored;
        // For "07.12.2026", which does not match the expected pattern, the picker opens at the
        // current time and the stored text is kept.
        QDateTime opensAt; // invalid: now
        const char *written;
    } cases[] = {
        {"DateAndTime", "Dec-07-2026 14:30:15", QDateTime(QDate(2026, 12, 7), QTime(14, 30, 15)), "Dec-09-2026 14:30"},
        {"DateAndTime", "Dec-07-2026 14:30", QDateTime(QDate(2026, 12, 7), QTime(14, 30)), "Dec-09-2026 14:30"},
        {"", "Dec-07-2026", QDateTime(QDate(2026, 12, 7), QTime(0, 0)), "Dec-09-2026"},
        {"dateandtime", "Dec-07-2026 08:00:00", QDateTime(QDate(2026, 12, 7), QTime(8, 0)), "Dec-09-2026"},
        {"", "07.12.2026", QDateTime(), nullptr},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.visualization) + " " + c.stored);
        Ref<ZLParameter> p = date(QString::fromLatin1(c.visualization), QString::fromLatin1(c.stored), QStringLiteral("D%1").arg(++n));
        const auto model = DataCellModel::initWithParameter(p);
        ChangeRecorder recorder;
        model->setDelegate(&recorder);
        // Expanded before binding, because a collapsed row has no picker and the lookup below
        // would return null.
        model->setExpand(true);
        ZLDataEntryTableViewCell *row = cell(QStringLiteral("Default"), 280);
        row->setModel(model);
        kit::DatePicker *picker = row->inlineDatePicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->localeIdentifier(), "en");
        if (c.opensAt.isValid())
            EXPECT_EQ(picker->date(), c.opensAt);
        else
            EXPECT_LT(std::abs(picker->date().secsTo(QDateTime::currentDateTime())), 60);
        if (c.written) {
            // Changing the day keeps the time the picker opened with: Dec-07 at 14:30:15 becomes
            // "Dec-09-2026 14:30".
            picker->calendar()->setSelectedDate(QDate(2026, 12, 9));
            // Runs pending work before counting, so that a second, delayed notification would show
            // up as a call count of 2.
            harness.flush();
            EXPECT_EQ(p->selectedValue(), c.written);
            EXPECT_EQ(row->subTitle()->text(), c.written);
            EXPECT_EQ(recorder.calls, 1);
            EXPECT_EQ(recorder.value, c.written);
        } else {
            EXPECT_EQ(p->selectedValue(), c.stored) << "unchanged until the picker moves";
        }
        delete row;
    }
}

// Two reasons for having no picker: the date row is collapsed, and the time row gets none from the
// cell even when its model is expanded.
TEST_F(DataEntryCellTest, CollapsedRow_HasNoPicker_TimeRowAddsNone)
{
    Ref<ZLParameter> p = date(QString(), QString());
    ZLDataEntryTableViewCell *row = cell();
    row->setModel(DataCellModel::initWithParameter(p));
    EXPECT_FALSE(row->inlineDatePicker());
    Ref<ZLParameter> time = date(QString(), QString(), QStringLiteral("TM"));
    time->setDisclosureType(1);
    const auto model = DataCellModel::initWithParameter(time);
    model->setExpand(true);
    ZLDataEntryTableViewCell *timeRow = cell();
    timeRow->setModel(model);
    EXPECT_FALSE(timeRow->inlineDatePicker());
}

// demandRequired turns the title to the mandatory colour while the value is missing. Choosing a
// date writes the value, clears the flag on the model and gives the title its ordinary colour
// back, without the row being bound again.
TEST_F(DataEntryCellTest, MandatoryDate_RedAfterFailedSubmit_UntilChosen)
{
    Ref<ZLParameter> p = date(QString(), QString());
    p->setIsMandatory(true);
    const auto model = DataCellModel::initWithParameter(p);
    model->setDemandRequired(true);
    model->setExpand(true);
    ZLDataEntryTableViewCell *row = cell(QStringLiteral("Default"), 280);
    row->setModel(model);
    EXPECT_TRUE(row->mandatoryLaabel()->isVisible());
    EXPECT_EQ(row->title()->textColor(), entrySkin().mandatoryBackground());
    row->inlineDatePicker()->calendar()->setSelectedDate(QDate(2026, 12, 7));
    EXPECT_EQ(p->selectedValue(), "Dec-07-2026");
    EXPECT_FALSE(model->demandRequired());
    EXPECT_EQ(row->title()->textColor(), model->titleColor());
}

TEST_F(DataEntryCellTest, Rebinding_DropsTheOldWatch)
{
    const auto first = DataCellModel::initWithParameter(date(QString(), QStringLiteral("Dec-01-2026"), QStringLiteral("A")));
    const auto second = DataCellModel::initWithParameter(date(QString(), QStringLiteral("Dec-02-2026"), QStringLiteral("B")));
    ZLDataEntryTableViewCell *row = cell();
    row->setModel(first);
    row->setModel(second);
    // The first model stays alive and still changes, but the row must no longer listen to it. If
    // the old connection were kept, a reused row would show another parameter's text.
    first->setSubTitle(QStringLiteral("stale"));
    EXPECT_EQ(row->subTitle()->text(), "Dec-02-2026");
    second->setSubTitle(QStringLiteral("fresh"));
    EXPECT_EQ(row->subTitle()->text(), "fresh");
    // Binding null is ignored and keeps the current model, so it cannot be used to clear a row;
    // prepareForReuse() clears what is displayed.
    row->setModel(nullptr);
    EXPECT_EQ(row->model(), second);
}

TEST_F(DataEntryCellTest, TableCountPhotosSignatureAndLabelRow)
{
    Ref<ZLParameter> table = make(Family::Report, Kind::Table, {}, {}, QStringLiteral("TB"));
    table->setDisclosureType(5);
    table->setInputType(1);
    // For a multi-select table the subtitle is the bare count, "3", without the parameter's name
    // after it.
    table->setIsMultiSelect(true);
    table->setSelectedValue(QStringLiteral("items"));
    for (int i = 0; i < 3; ++i)
        main()->insert<ZLTableParameterItem>()->setReportTableParameter(static_cast<ZLReportTableParameter *>(table.get()));
    ZLDataEntryTableViewCell *tableRow = cell();
    tableRow->setModel(DataCellModel::initWithParameter(table));
    EXPECT_EQ(tableRow->subTitle()->text(), "3");
    EXPECT_FALSE(tableRow->isRightImageCollapsed());

    Ref<ZLParameter> photos = make(Family::Report, Kind::FreeText, {}, {}, QStringLiteral("PH"));
    photos->setDisclosureType(7);
    photos->setInputType(2);
    for (int i = 0; i < 2; ++i) {
        Ref<ZLPhoto> ph = main()->insert<ZLPhoto>();
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ph->setImage(image);
        // One second apart, which gives the two photos a definite order by date.
        ph->setDate(QDateTime::currentDateTime().addSecs(i));
        ph->setParameter(photos.get());
    }
    ZLDataEntryTableViewCell *gallery = cell(QStringLiteral("Gallery"), 118);
    gallery->setModel(DataCellModel::initWithParameter(photos));
    // The gallery cell has four fixed image views. Two photos fill the first two, and the third
    // must stay empty and not repeat a picture.
    ASSERT_EQ(gallery->photosOutletCollection().size(), 4);
    EXPECT_FALSE(gallery->photosOutletCollection().at(1)->image().isNull());
    EXPECT_TRUE(gallery->photosOutletCollection().at(2)->image().isNull());

    Ref<ZLParameter> signature = make(Family::Report, Kind::FreeText, {}, {}, QStringLiteral("SG"));
    signature->setDisclosureType(6);
    signature->setInputType(2);
    ZLDataEntryTableViewCell *signatureRow = cell(QStringLiteral("Signature"), 118);
    signatureRow->setModel(DataCellModel::initWithParameter(signature));
    // Nothing has been signed, so the picture found here is the placeholder that the model
    // supplies.
    EXPECT_FALSE(signatureRow->SignatureImageView()->image().isNull());

    const auto label = DataCellModel::initWithTitle(QStringLiteral("<i>Site</i>"), QStringLiteral("North"));
    ZLDataEntryTableViewCell *labelRow = cell(QStringLiteral("TitleSubtitle"));
    labelRow->setModel(label);
    // The markup has to appear as typed. A title read as rich text would lose its tags and show
    // "Site" in italics.
    EXPECT_EQ(labelRow->title()->text(), "<i>Site</i>");
    EXPECT_FALSE(labelRow->title()->isRichText());
    EXPECT_EQ(labelRow->title()->textColor(), entrySkin().cellDisabledColor());
    EXPECT_EQ(labelRow->subTitle()->textColor(), entrySkin().cellDisabledColor());
    EXPECT_FALSE(labelRow->mandatoryLaabel()->isVisible());
    EXPECT_FALSE(labelRow->activityIndicator()->isVisible());
    EXPECT_TRUE(labelRow->isRightImageCollapsed());
}

// Binding switches on the spinner and the mandatory mark. prepareForReuse() must undo both and
// empty the title, or the next parameter shown in this row would start with the marks of this one.
TEST_F(DataEntryCellTest, WaitingList_ShowsSpinner_ReuseClears)
{
    Ref<ZLParameter> list = make(Family::Report, Kind::Parameterized, {}, {}, QStringLiteral("PL"));
    list->setDisclosureType(8);
    list->setInputType(2);
    list->setIsWaiting(true);
    list->setIsMandatory(true);
    ZLDataEntryTableViewCell *row = cell();
    row->setModel(DataCellModel::initWithParameter(list));
    EXPECT_TRUE(row->activityIndicator()->isVisible());
    EXPECT_TRUE(row->mandatoryLaabel()->isVisible());
    row->prepareForReuse();
    EXPECT_FALSE(row->activityIndicator()->isVisible());
    EXPECT_FALSE(row->mandatoryLaabel()->isVisible());
    EXPECT_EQ(row->title()->text(), "");
    EXPECT_TRUE(row->isRightImageCollapsed());
}

// Time stands still here until a test advances the harness, which makes the middle of an animation
// observable.
class SteppedDataEntryCellTest : public DataEntryCellTest
{
protected:
    SteppedDataEntryCellTest() : DataEntryCellTest(kit::AnimationClock::Mode::Stepped) {}
};

TEST_F(SteppedDataEntryCellTest, Collapse_FadesThePickerOutInFourTenths)
{
    const auto model = DataCellModel::initWithParameter(date(QString(), QStringLiteral("Dec-07-2026")));
    model->setExpand(true);
    ZLDataEntryTableViewCell *row = cell(QStringLiteral("Default"), 280);
    row->setModel(model);
    // A QPointer turns null when its object is destroyed, so it can be tested safely even if the
    // row deletes the picker after the fade.
    QPointer<kit::DatePicker> picker = row->inlineDatePicker();
    ASSERT_TRUE(picker);
    model->setExpand(false);
    // The row lets go of the picker as soon as it collapses, while the widget itself lives on
    // until the fade has ended.
    EXPECT_FALSE(row->inlineDatePicker()) << "forgotten at once";
    harness.advance(0.2);
    ASSERT_TRUE(picker);
    // The alpha property jumps to its final value at once, and only the presented alpha moves.
    // Halfway through the 0.4 seconds the latter is somewhere in the middle, and the wide bounds
    // of 0.2 and 0.8 leave room for easing.
    EXPECT_EQ(kit::view::alpha(picker), 0) << "the fade's end state";
    EXPECT_GT(kit::view::presentationAlpha(picker), 0.2);
    EXPECT_LT(kit::view::presentationAlpha(picker), 0.8);
    // Brings the total to 0.45 seconds, just past the end of the fade. The flush that follows lets
    // the removal take place.
    harness.advance(0.25);
    harness.flush();
    // Either outcome is accepted: the picker is already destroyed, or it has at least been taken
    // out of the row.
    EXPECT_TRUE(!picker || !picker->parentWidget());
}

TEST_F(DataEntryCellTest, Header_AfterReuse_NeitherStarNorSpinner)
{
    auto *header = kit::Nib::loadFirst<ZLDataEntryHeaderView>(ZLDataEntryHeaderView::NibName);
    ASSERT_TRUE(header);
    // The header is loaded without a parent, so the test has to own it. Declared right after the
    // load, it also frees the header when a later assertion leaves the test.
    std::unique_ptr<ZLDataEntryHeaderView> owned(header);
    header->resize(375, 40);
    header->show();
    EXPECT_FALSE(header->spinnerImageView()->isVisible());
    EXPECT_FALSE(header->mandatoryStarLabel()->isVisible());
    // Ending an animation that was never started must be harmless and must not bring the spinner
    // into view.
    header->endAnimateWaiting();
    EXPECT_FALSE(header->spinnerImageView()->isVisible()) << "a spinner that never ran stays hidden";

    // Changes everything that reuse has to reset: text, star, text colour and spinner. A new
    // visible state of the header should be added both here and to the checks after
    // prepareForReuse().
    header->headerLabel()->setText(QStringLiteral("Customer signature"));
    header->mandatoryStarLabel()->show();
    header->headerLabel()->setTextColor(entrySkin().mandatoryBackground());
    header->animateWaiting();
    EXPECT_TRUE(header->spinnerImageView()->isVisible());
    header->prepareForReuse();
    EXPECT_FALSE(header->spinnerImageView()->isVisible());
    EXPECT_FALSE(header->mandatoryStarLabel()->isVisible());
    EXPECT_EQ(header->headerLabel()->text(), "");
    EXPECT_EQ(header->headerLabel()->textColor(), entrySkin().cellGeneralTextColor());
}

} // namespace
} // namespace paramtest
