// The parameter rows in a table as the parameter screens lay them out: the sample report "Site
// visits" imported from the sample publisher, empty and then filled (a date chosen in its
// expanded row, a keyword typed in place), and every label style empty and filled, at the
// tablet and the phone, grabbed for people to look at.

#include "tests/import/ParameterImportSupport.h"
#include "tests/support/TestEnvironment.h"

#include "parameters/DataCellModel.h"
#include "parameters/ParametersRegistration.h"
#include "parameters/ZLDataEntryHeaderView.h"
#include "parameters/ZLDataEntryTableViewCell.h"
#include "pickers/ZLParametersHelper.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReportAllowedMember.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "ui/MorphingLabel.h"
#include "ui/ZLSpinnerView.h"

#include "platform/kit/DatePicker.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace paramrows {
namespace {

using importtest::SampleParametersTest;
using platform::store::Ref;

// Registration, the cell's own identifier and the dequeue must use the same text, so it is kept in
// one place.
const QString kValueRow = QStringLiteral("ValueRow");

// Decides for a section how many rows it has, which cell class it uses and how high the rows are.
// The three methods must agree, since a section outside this case has its cells cast to the entry
// row class. The input type is the model's, which hasHeader below doesn't use: it asks the
// parameter.
bool isInlineList(const DataCellModel &model)
{
    return model.displayDataEntryInline() && (model.inputType() == 2 || model.inputType() == 8);
}

// A stand-in for the parameter screens: one section per parameter, the entry row of its label
// style, the header above inline lists, signatures and photos, the value rows of an inline list,
// a tap on a date row expanding it (one at a time) and a changed date refilling nothing.
class RowsScreen : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate, public DataCellModelDelegate
{
public:
    // The index is the section number: show() fills it in the order of the parameters, and the
    // table methods look models up by section.
    std::vector<kit::Ref<DataCellModel>> models;
    int changes = 0;

    // The cast holds because loadView sets a kit::TableView as the view.
    kit::TableView *table() const { return static_cast<kit::TableView *>(const_cast<RowsScreen *>(this)->view()); }

    void loadView() override
    {
        auto *table = new kit::TableView(kit::TableView::Style::Plain);
        table->resize(375, 600);
        // Entry rows and value rows are both registered here, since cellForRowAtIndexPath dequeues
        // its cells and makes none itself.
        ZLDataEntryTableViewCell::registerAllCellsForTable(table);
        table->registerCellClass(kValueRow, [] { return new kit::TableViewCell(kit::TableViewCell::Style::Default, kValueRow); });
        table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
        table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
        setView(table);
    }

    void show(const QList<Ref<ZLParameter>> &parameters)
    {
        // The old models are dropped and new ones made, so a demand flag or an open row set on an
        // earlier model must be set again after this call.
        models.clear();
        for (const Ref<ZLParameter> &p : parameters) {
            kit::Ref<DataCellModel> model = DataCellModel::initWithParameter(p);
            // Without a delegate a change in a row wouldn't reach dataCellModel below and the
            // counter would stay at 0.
            model->setDelegate(static_cast<DataCellModelDelegate *>(this));
            models.push_back(model);
        }
        table()->reloadData();
    }

    int numberOfSectionsInTableView(kit::TableView *) override { return int(models.size()); }

    int numberOfRowsInSection(kit::TableView *, int section) override
    {
        const DataCellModel &model = *models.at(size_t(section));
        // An inline list without values still gets one row, which then shows the placeholder.
        return isInlineList(model) ? std::max(1, int(model.rowsCount())) : 1;
    }

    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &at) override
    {
        const kit::Ref<DataCellModel> &model = models.at(size_t(at.section));
        if (isInlineList(*model)) {
            kit::TableViewCell *row = table->dequeueReusableCell(kValueRow, at);
            // Values come from the server; as plain text, a value with markup in it is shown
            // letter by letter.
            row->textLabel()->setTextFormat(Qt::PlainText);
            if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().generalCellSubtitle())
                row->textLabel()->setFont(*font);
            const QStringList values = model->allParameterStringsValues();
            // False for the single row of an empty list. It guards the index into the values and
            // chooses the placeholder instead.
            const bool listed = at.row < values.size();
            row->textLabel()->setText(listed ? values.at(at.row) : model->parameter()->placeHolder());
            // Both outcomes are set, because a reused row may still carry the checkmark of the
            // value it showed before.
            row->setAccessoryType(listed && model->selectedParameterIndexes().contains(at.row) ? kit::TableViewCell::AccessoryType::Checkmark
                                                                                               : kit::TableViewCell::AccessoryType::None);
            return row;
        }
        // A model without a parameter is shown in style 2; a style without an identifier falls
        // back to "Default". The cast below relies on registerAllCellsForTable having registered
        // entry rows under these identifiers.
        const int style = model->parameter() ? model->parameter()->labelStyle() : 2;
        const QString identifier = ZLDataEntryTableViewCell::reuseIdentifierForType(style).value_or(QStringLiteral("Default"));
        auto *row = static_cast<ZLDataEntryTableViewCell *>(table->dequeueReusableCell(identifier, at));
        row->setModel(model);
        return row;
    }

    int heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &at) override
    {
        const DataCellModel &model = *models.at(size_t(at.section));
        const int standard = int(SkinManager::defaultManager().dimensions().generalRowHeight());
        // The model's multiplier makes room for the picker in an open row, and a multiplier of 0
        // still gives one full height. For "Visited until" the test expects 70 when closed and 280
        // when open, four times as much.
        return isInlineList(model) ? 44 : standard * int(std::max(1u, model.heightMultiplier()));
    }

    bool hasHeader(int section) const
    {
        const DataCellModel &model = *models.at(size_t(section));
        const Ref<ZLParameter> p = model.parameter();
        if (!p)
            return false;
        const int kind = p->disclosureType();
        // Kinds 6 and 7 have a header whatever their input type, kind 2 just with input type 0,
        // and other kinds have none. The inline list of the styles test has kind 2 and input type
        // 0 and so gets one; a scanner row of kind 4 doesn't.
        return (p->inputType() == 0 || kind == 6 || kind == 7) && (kind == 2 || kind == 6 || kind == 7);
    }

    // Height and view both ask hasHeader, so a section can't reserve 40 for a header that isn't
    // there or squeeze one into 0.
    double heightForHeaderInSection(kit::TableView *, int section) override { return hasHeader(section) ? 40 : 0; }

    QWidget *viewForHeaderInSection(kit::TableView *, int section) override
    {
        if (!hasHeader(section))
            return nullptr;
        auto *header = kit::Nib::loadFirst<ZLDataEntryHeaderView>(ZLDataEntryHeaderView::NibName);
        const DataCellModel &model = *models.at(size_t(section));
        const Ref<ZLParameter> p = model.parameter();
        header->headerLabel()->setText(p->name());
        if (p->isWaiting())
            header->animateWaiting();
        else
            header->endAnimateWaiting();
        SkinColors &colors = SkinManager::defaultManager().colors();
        header->mandatoryStarLabel()->setVisible(p->isMandatory());
        // What counts as empty depends on the kind: photos and a signature are stored as pictures,
        // not as text. A signed parameter has an empty selected value and would look unanswered if
        // that alone were asked.
        const bool empty = p->disclosureType() == 7   ? p->photosArray().isEmpty()
                           : p->disclosureType() == 6 ? !p->signaturePhoto()
                                                      : p->selectedValue().isEmpty();
        // The warning colour needs three things at once: mandatory, empty, and a demand for the
        // missing values. A mandatory list with "South" chosen keeps the general text colour even
        // after the demand.
        header->headerLabel()->setTextColor(p->isMandatory() && empty && model.demandRequired() ? colors.mandatoryBackground()
                                                                                                : colors.cellGeneralTextColor());
        return header;
    }

    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &at) override
    {
        const kit::Ref<DataCellModel> &model = models.at(size_t(at.section));
        if (!model->isExpandable() || !model->displayDataEntryInline())
            return;
        // Collects the sections that change, for one reload at the end. With section 3 open, a tap
        // on 5 closes 3, opens 5 and reloads both; a second tap on 5 finds no other open row and
        // just closes it.
        std::vector<int> sections{at.section};
        for (size_t i = 0; i < models.size(); ++i)
            if (int(i) != at.section && models[i]->expand()) {
                models[i]->setExpand(false);
                sections.push_back(int(i));
            }
        model->setExpand(!model->expand());
        table->reloadSections(sections, kit::TableView::RowAnimation::None);
    }

    // Counts the changes reported by the models, which lets the test see that one chosen day is
    // one change.
    void dataCellModel(DataCellModel *, const Ref<ZLParameter> &) override { ++changes; }

    // Gives null if no parameter has the ID, if the table has no cell for the row, or if the cell
    // is a plain value row of an inline list. The cells are the table's own, so the test asks
    // again after a reload or a scroll and doesn't keep an old pointer.
    ZLDataEntryTableViewCell *rowOf(const QString &parameterID) const
    {
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->parameter() && models[i]->parameter()->parameterID() == parameterID)
                return dynamic_cast<ZLDataEntryTableViewCell *>(table()->cellForRowAtIndexPath({int(i), 0}));
        return nullptr;
    }
    // Gives -1 for an unknown ID, so the result must be checked before it is used as an index.
    int sectionOf(const QString &parameterID) const
    {
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i]->parameter() && models[i]->parameter()->parameterID() == parameterID)
                return int(i);
        return -1;
    }
};

QImage drawnSignature()
{
    QImage image(300, 100, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill the strokes would stand on random
    // content.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 40, 120), 4));
    QPainterPath path(QPointF(20, 70));
    path.cubicTo(60, 10, 90, 90, 130, 40);
    path.cubicTo(170, 0, 200, 90, 280, 30);
    painter.drawPath(path);
    return image;
}

QImage photo(const QColor &color)
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    // The darker block sits off centre, so scaling or cropping of the picture can be seen in the
    // grab.
    painter.fillRect(20, 60, 80, 40, color.darker(160));
    return image;
}

struct GrabCase
{
    const char *name;
    kit::DeviceProfile profile;
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class ParameterRowsGrabTest : public SampleParametersTest, public ::testing::WithParamInterface<GrabCase>
{
protected:
    // Runs once, before the first harness and screen are built, so fonts and entry rows are known
    // when the first table is loaded.
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerParameterEntryViews();
    }

    // The profile sets the size of the screen, so the harness is built with it before SetUp puts a
    // screen into it.
    ParameterRowsGrabTest() : harness(GetParam().profile) {}

    void SetUp() override
    {
        SampleParametersTest::SetUp();
        screen = std::make_shared<RowsScreen>();
        harness.setRootViewController(screen);
        harness.flush();
    }

    // Undoes SetUp in reverse. The models hold references to parameters in the store, so the
    // screen leaves the harness and is released before the base class tears down.
    void TearDown() override
    {
        harness.setRootViewController(nullptr);
        screen.reset();
        SampleParametersTest::TearDown();
    }

    // Ends in the profile, so tablet and phone don't overwrite each other:
    // "parameter_rows_site_visits_empty_phone".
    QString grabName(const char *what) const { return QStringLiteral("parameter_rows_%1_%2").arg(QLatin1String(what), QLatin1String(GetParam().name)); }

    void grab(const char *what)
    {
        // Pending layout and painting are done first, or the picture could show the rows as they
        // were before the last change.
        harness.flush();
        EXPECT_TRUE(tests::saveGrab(harness.grab(), grabName(what)));
    }

    void scrollToEnd()
    {
        const int last = int(screen->models.size()) - 1;
        // Goes to the first row of the last section. It isn't animated, so the final position is
        // reached after the flush and can be grabbed.
        screen->table()->scrollToRow({last, 0}, kit::TableView::ScrollPosition::Bottom, false);
        harness.flush();
    }

    // The report's parameters the user sees, in their order: the automatic ones are filled by
    // the device and have no row.
    static QList<Ref<ZLParameter>> shownParameters()
    {
        QList<Ref<ZLReportParameter>> all = sampleReport()->reportParameters();
        // The relation's order isn't relied on; parameters with equal ordinals keep the order in
        // which it gave them.
        std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a->ordinal() < b->ordinal(); });
        QList<Ref<ZLParameter>> shown;
        for (const Ref<ZLReportParameter> &p : all)
            if (!p->isAutomaticParameter())
                shown << p;
        return shown;
    }

    static Ref<ZLParameter> byID(const QList<Ref<ZLParameter>> &parameters, const char *id)
    {
        for (const Ref<ZLParameter> &p : parameters)
            if (p->parameterID() == QLatin1String(id))
                return p;
        // An empty reference stands for an unknown ID; the test asserts the first three it looks
        // up before using them.
        return {};
    }

    kit::test::Harness harness;
    std::shared_ptr<RowsScreen> screen;
};

TEST_P(ParameterRowsGrabTest, SiteVisits_EmptyThenFilled_DateChosenInItsRow_KeywordTyped)
{
    importSampleCatalogue();
    ASSERT_TRUE(importSampleParameters().flag);
    const QList<Ref<ZLParameter>> parameters = shownParameters();
    ASSERT_EQ(parameters.size(), 14);
    const Ref<ZLParameter> until = byID(parameters, "P_PRM_UNTIL");
    const Ref<ZLParameter> keyword = byID(parameters, "P_PRM_KEYWORD");
    const Ref<ZLParameter> contact = byID(parameters, "P_PRM_CONTACT");
    ASSERT_TRUE(until && keyword && contact);
    EXPECT_EQ(until->name(), "Visited until");

    // Empty, after a submit that found the mandatory ones empty; the contacts still on their way.
    contact->setIsWaiting(true);
    screen->show(parameters);
    for (const kit::Ref<DataCellModel> &model : screen->models)
        if (model->isMandatory())
            model->setDemandRequired(true);
    screen->table()->reloadData();
    harness.flush();
    ZLDataEntryTableViewCell *region = screen->rowOf(QStringLiteral("P_PRM_REGION"));
    ASSERT_TRUE(region);
    EXPECT_EQ(region->reuseIdentifier(), "RightDetail");
    EXPECT_TRUE(region->mandatoryLaabel()->isVisible());
    EXPECT_EQ(region->title()->textColor(), SkinManager::defaultManager().colors().mandatoryBackground());
    ASSERT_TRUE(screen->rowOf(QStringLiteral("P_PRM_CONTACT")));
    // The spinner follows the waiting flag set on the parameter before the rows were built.
    EXPECT_TRUE(screen->rowOf(QStringLiteral("P_PRM_CONTACT"))->activityIndicator()->isVisible());
    ZLDataEntryTableViewCell *keywordRow = screen->rowOf(QStringLiteral("P_PRM_KEYWORD"));
    ASSERT_TRUE(keywordRow);
    EXPECT_TRUE(keywordRow->inlineTexField()->isVisible());
    EXPECT_EQ(keywordRow->inlineTexField()->placeholderText(), "Any word of the notes");
    grab("site_visits_empty");
    scrollToEnd();
    grab("site_visits_empty_end");

    // Filled: the defaults, three purposes, a signature and two photos; the contacts arrived.
    for (const Ref<ZLParameter> &p : parameters)
        ZLParametersHelper::fillDefaultValueForParameter(p);
    const Ref<ZLParameter> purpose = byID(parameters, "P_PRM_PURPOSE");
    // Positions in the list of purposes. With three chosen, the row shows the number "3" further
    // down and not their names.
    ZLParametersHelper::fillValuesForParameter(purpose, {0, 1, 2});
    contact->setIsWaiting(false);
    const Ref<ZLParameter> signature = byID(parameters, "P_PRM_SIGNATURE");
    Ref<ZLPhoto> drawn = signature->newPhoto();
    drawn->setImage(drawnSignature());
    signature->setSignaturePhoto(drawn);
    const Ref<ZLParameter> photos = byID(parameters, "P_PRM_PHOTOS");
    const QColor tints[] = {QColor(120, 170, 90), QColor(90, 140, 200)};
    for (int i = 0; i < 2; ++i) {
        Ref<ZLPhoto> taken = photos->newPhoto();
        taken->setImage(photo(tints[i]));
        // Taken at 9:00 and 9:01, so the two photos differ in date and have a definite order.
        taken->setDate(QDateTime(QDate(2026, 12, 7), QTime(9, i)));
        // Setting the parameter is what puts the photo into its gallery; newPhoto alone is
        // followed by this step here and for a signature by setSignaturePhoto.
        taken->setParameter(photos.get());
    }
    screen->show(parameters);
    harness.flush();

    // "Visited until": a tap expands the row to its picker; a day chosen there is written at once.
    const int untilSection = screen->sectionOf(QStringLiteral("P_PRM_UNTIL"));
    ASSERT_GE(untilSection, 0);
    // Brings the row into view first, since the tap needs a laid-out cell.
    screen->table()->scrollToRow({untilSection, 0}, kit::TableView::ScrollPosition::Top, false);
    harness.flush();
    // A real tap, which has to travel through the table's selection to didSelectRowAtIndexPath;
    // setting the model's flag directly would skip that path.
    ASSERT_TRUE(harness.tap(screen->rowOf(QStringLiteral("P_PRM_UNTIL"))));
    EXPECT_TRUE(screen->models.at(size_t(untilSection))->expand()) << "the table selects the row itself";
    // Opening the row reloaded its section, so the cell is fetched again.
    ZLDataEntryTableViewCell *untilRow = screen->rowOf(QStringLiteral("P_PRM_UNTIL"));
    ASSERT_TRUE(untilRow);
    EXPECT_EQ(screen->table()->rectForRowAtIndexPath({untilSection, 0}).height(), 280);
    ASSERT_TRUE(untilRow->inlineDatePicker());
    EXPECT_EQ(untilRow->inlineDatePicker()->datePickerMode(), kit::DatePicker::Mode::Date);
    // Selecting the day in the calendar makes it report the change as a click would; no button
    // confirms it.
    untilRow->inlineDatePicker()->calendar()->setSelectedDate(QDate(2026, 12, 7));
    harness.flush();
    EXPECT_EQ(until->selectedValue(), "Dec-07-2026");
    EXPECT_EQ(untilRow->subTitle()->text(), "Dec-07-2026");
    // One change since the screen was made: filling in defaults and purposes changed parameters
    // directly and was not reported by a model.
    EXPECT_EQ(screen->changes, 1);

    // "Keyword": typed in place, stored as typed.
    keywordRow = screen->rowOf(QStringLiteral("P_PRM_KEYWORD"));
    ASSERT_TRUE(keywordRow);
    ASSERT_TRUE(harness.type(keywordRow->inlineTexField(), QStringLiteral("pump")));
    EXPECT_EQ(keyword->selectedValue(), "pump");
    // Grabbed before the bar is closed, so the picture shows the field while it is being edited.
    grab("site_visits_filled");
    QWidget *bar = keywordRow->inlineTexField()->inputAccessoryView();
    ASSERT_TRUE(bar && bar->isVisible()) << "the bar stands above the keyboard while the field has the focus";
    // The button is found by its object name. Tapping it must end the editing, after which the
    // field has no focus and its bar is gone.
    ASSERT_TRUE(harness.tap(bar->findChild<QPushButton *>(QStringLiteral("dataEntry.done"))));
    EXPECT_FALSE(keywordRow->inlineTexField()->hasFocus());
    EXPECT_FALSE(bar->isVisible());

    ZLDataEntryTableViewCell *purposeRow = screen->rowOf(QStringLiteral("P_PRM_PURPOSE"));
    // The table may have no cell for this row at the present scroll position, which depends on the
    // profile, so a missing cell is no failure.
    if (purposeRow) {
        EXPECT_EQ(purposeRow->subTitle()->text(), "3");
    }
    scrollToEnd();
    ZLDataEntryTableViewCell *gallery = screen->rowOf(QStringLiteral("P_PRM_PHOTOS"));
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->reuseIdentifier(), "Gallery");
    // Two photos fill places 0 and 1, so 1 is the last with a picture and 2 the first without.
    EXPECT_FALSE(gallery->photosOutletCollection().at(1)->image().isNull());
    EXPECT_TRUE(gallery->photosOutletCollection().at(2)->image().isNull());
    EXPECT_TRUE(screen->table()->headerViewForSection(screen->sectionOf(QStringLiteral("P_PRM_PHOTOS"))));
    grab("site_visits_filled_end");

    // A second tap collapses the row; its picker fades out and goes.
    screen->table()->scrollToRow({untilSection, 0}, kit::TableView::ScrollPosition::Top, false);
    harness.flush();
    untilRow = screen->rowOf(QStringLiteral("P_PRM_UNTIL"));
    ASSERT_TRUE(untilRow);
    // The open row is 280 high and the picker takes up its middle, so a tap there wouldn't reach
    // the row. A point 20 below the top edge lies in the title part.
    ASSERT_TRUE(harness.tapAt(untilRow->mapTo(kit::Screen::main().widget(), QPoint(untilRow->width() / 2, 20))));
    // Moves the clock past the fade of the picker, so that the checks see the row in its final
    // state.
    harness.advance(0.5);
    harness.flush();
    EXPECT_FALSE(screen->models.at(size_t(untilSection))->expand());
    EXPECT_EQ(screen->table()->rectForRowAtIndexPath({untilSection, 0}).height(), 70);
    // Closing the row must not clear or rewrite the chosen day.
    EXPECT_EQ(until->selectedValue(), "Dec-07-2026");
}

// Each label style empty and filled, mandatory ones marked, and an inline list under its header.
TEST_P(ParameterRowsGrabTest, EveryLabelStyle_EmptyAndFilled)
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLReport> report = main->insert<ZLReport>();
    report->setReportID(QStringLiteral("STYLES"));
    int ordinal = 0;
    QList<Ref<ZLParameter>> parameters;
    // Makes one parameter of the report and appends it to those shown. The counter is raised
    // first, so the IDs are S1 to S10 in the order of the calls: S1 is the empty default row, S4
    // the filled right detail.
    auto add = [&](const QString &name, const QString &type, int disclosure, int input, int style, const QString &value, bool mandatory) {
        Ref<ZLReportParameter> p = main->insert<ZLReportParameter>();
        p->setParameterID(QStringLiteral("S%1").arg(++ordinal));
        p->setOrdinal(ordinal);
        p->setName(name);
        p->setType(type);
        p->setDataType(QStringLiteral("System.String"));
        p->setDisclosureType(disclosure);
        p->setInputType(input);
        p->setLabelStyle(style);
        p->setPlaceHolder(QStringLiteral("Choose one"));
        p->setSelectedValue(value);
        p->setIsMandatory(mandatory);
        p->setIsEnabled(true);
        p->setReport(report);
        parameters << p;
        return p;
    };
    add(QStringLiteral("Default, empty"), QStringLiteral("QRScanner"), 4, 1, 0, QString(), true);
    add(QStringLiteral("Default, filled"), QStringLiteral("QRScanner"), 4, 1, 0, QStringLiteral("TAG-0042"), true);
    add(QStringLiteral("Right detail, empty"), QStringLiteral("QRScanner"), 4, 1, 1, QString(), false);
    // Markup in a value is used to see that the row shows the tags as text and doesn't turn
    // "North" bold.
    add(QStringLiteral("Right detail, filled"), QStringLiteral("QRScanner"), 4, 1, 1, QStringLiteral("<b>North</b>"), false);
    add(QStringLiteral("Title and subtitle, empty"), QStringLiteral("QRScanner"), 4, 1, 2, QString(), true);
    add(QStringLiteral("Title and subtitle, filled"), QStringLiteral("QRScanner"), 4, 1, 2, QStringLiteral("Second line"), false);
    add(QStringLiteral("Signature, empty"), QStringLiteral("Signature"), 6, 2, 3, QString(), true);
    // The selected value stays empty; what makes this signature count as filled is the photo set
    // below.
    Ref<ZLParameter> signed_ = add(QStringLiteral("Signature, filled"), QStringLiteral("Signature"), 6, 2, 3, QString(), false);
    Ref<ZLPhoto> drawn = signed_->newPhoto();
    drawn->setImage(drawnSignature());
    signed_->setSignaturePhoto(drawn);
    add(QStringLiteral("Gallery, empty"), QStringLiteral("Image"), 7, 2, 4, QString(), true);
    Ref<ZLParameter> gallery = add(QStringLiteral("Gallery, filled"), QStringLiteral("Image"), 7, 2, 4, QString(), false);
    const QColor tints[] = {QColor(200, 120, 80), QColor(120, 170, 90), QColor(90, 140, 200), QColor(180, 180, 60), QColor(60, 60, 60)};
    for (int i = 0; i < 5; ++i) {
        Ref<ZLPhoto> taken = gallery->newPhoto();
        taken->setImage(photo(tints[i]));
        // The minute rises with the index, 9:00 to 9:04, which gives the five tints a fixed order.
        taken->setDate(QDateTime(QDate(2026, 12, 7), QTime(9, i)));
        taken->setParameter(gallery.get());
    }
    // Not made with add(), as it needs the list class for its members. It is appended last, and
    // show() keeps that order, so its section is the one scrollToEnd goes to.
    Ref<ZLReportListParameter> list = main->insert<ZLReportListParameter>();
    list->setParameterID(QStringLiteral("S_LIST"));
    list->setName(QStringLiteral("Inline list"));
    list->setType(QStringLiteral("List"));
    list->setDisclosureType(2);
    list->setInputType(0);
    list->setIsMandatory(true);
    list->setIsEnabled(true);
    list->setIsWaiting(true);
    list->setReport(report);
    for (int i = 0; i < 3; ++i) {
        Ref<ZLReportAllowedMember> member = main->insert<ZLReportAllowedMember>();
        // The IDs "1" to "3" sort as text in the order they are made, so position 1 is "South".
        member->setMemberID(QString::number(i + 1));
        member->setValue(QStringList{QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("East")}.at(i));
        member->setReportListParameter(list);
    }
    // Has to follow the loop, as a position can be chosen just when the members are there.
    ZLParametersHelper::fillValuesForParameter(list, {1});
    parameters << list;

    screen->show(parameters);
    for (const kit::Ref<DataCellModel> &model : screen->models)
        model->setDemandRequired(true);
    screen->table()->reloadData();
    harness.flush();
    ZLDataEntryTableViewCell *filled = screen->rowOf(QStringLiteral("S4"));
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->subTitle()->text(), "<b>North</b>") << "server text stays text";
    ZLDataEntryTableViewCell *empty = screen->rowOf(QStringLiteral("S1"));
    ASSERT_TRUE(empty);
    // S1 is mandatory, empty and demanded, so its title must have the warning colour.
    EXPECT_EQ(empty->title()->textColor(), SkinManager::defaultManager().colors().mandatoryBackground());
    grab("label_styles");
    scrollToEnd();
    const int listSection = screen->sectionOf(QStringLiteral("S_LIST"));
    // One row for each of the three members, where other kinds of parameter have a single row.
    EXPECT_EQ(screen->table()->numberOfRowsInSection(listSection), 3);
    auto *header = dynamic_cast<ZLDataEntryHeaderView *>(screen->table()->headerViewForSection(listSection));
    ASSERT_TRUE(header);
    // The list was marked as waiting, so its spinner shows in the header, an inline list having no
    // entry row to show it in.
    EXPECT_TRUE(header->spinnerImageView()->isVisible());
    EXPECT_TRUE(header->mandatoryStarLabel()->isVisible());
    EXPECT_EQ(header->headerLabel()->textColor(), SkinManager::defaultManager().colors().cellGeneralTextColor())
        << "the list has a value";
    grab("label_styles_end");
}

// Runs both tests at both sizes; the case name becomes the end of the test name, so "tablet" and
// "phone" must be different and made of letters.
INSTANTIATE_TEST_SUITE_P(Profiles, ParameterRowsGrabTest,
                         ::testing::Values(GrabCase{"tablet", kit::DeviceProfile::tablet()}, GrabCase{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace paramrows
