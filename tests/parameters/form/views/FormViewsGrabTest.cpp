// Grabs of every row kind of the second parameters form, drawn from view models shaped like
// those of the "Site visits" report and of its "Log visit" action, and of a plain picker, at
// the tablet and phone profiles, for people to look at.

#include "tests/parameters/form/views/FormViewsTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "parameters/form/views/BaseFormPickerViewController.h"
#include "parameters/form/views/ListSelectableCell.h"

#include "Model/CoreData/ZLPhoto.h"

#include <QPainter>
#include <QTimeZone>

namespace formtest {
namespace {

// Hosts one screen at a time in a test harness, lets it lay itself out and saves a picture. The
// fixture builds the harness from the case's device profile, so each test runs once per profile,
// and the profile's name ends the picture's file name. The row tests build models, pair each with
// a cell name and pass them to show(), which wraps them in a RowsScreen; the other two tests host
// a controller themselves. The screen is hosted first, then flushed, then grabbed. The checks
// establish little more than that something was drawn and saved; its looks are left to the eye.
struct GrabCase
{
    // Ends both the test's name and the picture's file name, so it has to be unique and made of
    // letters, digits and underscores, as GoogleTest demands of parameter names.
    const char *name;
    kit::DeviceProfile profile;
};

// Test lines name a case by its name.
void PrintTo(const GrabCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class FormViewsGrab : public FormModelTest, public ::testing::WithParamInterface<GrabCase>
{
protected:
    // GoogleTest has the parameter ready before it constructs the fixture, so the harness can
    // start at the right profile. The views are registered before a test loads a cell; later
    // fixtures find that already done.
    FormViewsGrab() : harness(GetParam().profile) { registerViewsOnce(); }

    void TearDown() override
    {
        // The harness outlives TearDown() and keeps its root controller, whose rows keep their
        // models. Taking the root off first ends that hold before the base class tears down.
        harness.setRootViewController(nullptr);
        FormModelTest::TearDown();
    }

    static std::shared_ptr<TestViewModel> model(const QString &name, ParameterPickerType picker, bool mandatory = false)
    {
        auto m = newModel(name);
        m->setParameterName(name);
        m->setPickerType(picker);
        m->setIsMandatory(mandatory);
        return m;
    }

    static ParameterViewModel::ValuesList values(const QStringList &names)
    {
        QList<ParameterListValue> list;
        // The position counts from 0 and the text after it from 1: {North, Coast} becomes {0, "1",
        // "North", false} and {1, "2", "Coast", false}.
        for (int i = 0; i < names.size(); ++i)
            list.append({i, QString::number(i + 1), names.at(i), false});
        return list;
    }

    static Ref<ZLPhoto> photo(const QColor &color)
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(color);
        QPainter painter(&image);
        // The band covers y 60 to 99 of 120, nearer the bottom than the top, so a thumbnail has a
        // visible way up.
        painter.fillRect(30, 60, 100, 40, color.darker(170));
        Ref<ZLPhoto> p = main()->insert<ZLPhoto>();
        p->setImage(image);
        return p;
    }

    void show(const QList<RowsScreen::Row> &rows, const char *what)
    {
        auto screen = std::make_shared<RowsScreen>();
        // The rows go in before the screen is hosted, since the table may ask for them as soon as
        // loadView() has set its data source.
        screen->rows = rows;
        harness.setRootViewController(screen);
        // table() is null until loadView() has run, so this has to follow the hosting.
        screen->table()->reloadData();
        harness.flush();
        // A table without rows could be grabbed and saved just as well, so it is caught here.
        EXPECT_FALSE(screen->table()->indexPathsForVisibleRows().empty());
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_%1_%2").arg(QLatin1String(what), QLatin1String(GetParam().name))));
    }

    kit::test::Harness harness;
};

TEST_P(FormViewsGrab, SiteVisitsRows)
{
    // Three rows use the same cell name, so one picture holds the list row filled in, waiting and
    // with an error.
    auto region = model(QStringLiteral("Region"), ParameterPickerType::tableViewList, true);
    region->setSelectedValuesList(values({QStringLiteral("North"), QStringLiteral("Coast")}));
    auto site = model(QStringLiteral("Site"), ParameterPickerType::tableViewList, true);
    site->setIsWaiting(true);
    auto purpose = model(QStringLiteral("Purpose"), ParameterPickerType::tableViewList);
    purpose->setListError({true, QStringLiteral("No connection")});
    auto from = model(QStringLiteral("Visited from"), ParameterPickerType::date, true);
    // A fixed moment instead of the current one, so the row's text does not change from day to
    // day.
    from->setSelectedDate(QDateTime(QDate(2018, 3, 5), QTime(14, 7), QTimeZone::systemTimeZone()));
    auto until = model(QStringLiteral("Visited until"), ParameterPickerType::date);
    // RowsScreen takes the cell name as given and does not look at this flag, so the open cell has
    // to be named by hand in the rows below.
    until->setIsExpanded(true);
    auto keyword = model(QStringLiteral("Keyword"), ParameterPickerType::text);
    // The tags belong to the text: a label that took it for rich text would show bold type in the
    // picture instead of the angle brackets.
    keyword->setSelectedText(QStringLiteral("pump <b>room</b>"));
    auto tag = model(QStringLiteral("Asset tag"), ParameterPickerType::qr);
    tag->setSelectedText(QStringLiteral("ZL-00042"));
    auto signature = model(QStringLiteral("Supervisor signature"), ParameterPickerType::signature);
    auto photos = model(QStringLiteral("Site photos"), ParameterPickerType::photos);
    auto equipment = model(QStringLiteral("Equipment used"), ParameterPickerType::parametersCompose);
    // Two entries, both without fields; the other row test has a single one.
    equipment->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{{}, {}});
    show({{QStringLiteral("FormListCell"), region},
          {QStringLiteral("FormListCell"), site},
          {QStringLiteral("FormListCell"), purpose},
          {QStringLiteral("FormDateClosedCell"), from},
          {QStringLiteral("FormDateOpenCell"), until},
          {QStringLiteral("FormTextCell"), keyword},
          {QStringLiteral("FormQRCell"), tag},
          {QStringLiteral("FormSignatureCell"), signature},
          {QStringLiteral("FormPhotosCell"), photos},
          {QStringLiteral("FormTableComposeCell"), equipment}},
         "site_visits");
    // The rows under the open date row.
    auto *screen = static_cast<RowsScreen *>(harness.rootViewController());
    // Row 9 counts from 0, so it is the last of the ten rows passed to show() and has to change
    // when rows are added. The scroll is not animated, so no half-way position gets into the
    // picture.
    screen->table()->scrollToRow({0, 9}, kit::TableView::ScrollPosition::Bottom, false);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_site_visits_end_%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(FormViewsGrab, LogVisitRows)
{
    auto result = model(QStringLiteral("Result"), ParameterPickerType::tableViewList, true);
    result->setSelectedValuesList(values({QStringLiteral("Fixed on site")}));
    // Neither this date nor the note gets a value, so both rows are drawn unfilled, unlike the
    // ones in SiteVisitsRows.
    auto next = model(QStringLiteral("Next visit"), ParameterPickerType::date);
    auto note = model(QStringLiteral("Note"), ParameterPickerType::text);
    auto signature = model(QStringLiteral("Customer signature"), ParameterPickerType::signature, true);
    QImage ink(300, 100, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    ink.fill(Qt::white);
    {
        // The inner block ends the painter before the image is passed to the photo.
        QPainter painter(&ink);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 40, 120), 4));
        painter.drawLine(20, 70, 280, 30);
    }
    Ref<ZLPhoto> signed_ = main()->insert<ZLPhoto>();
    signed_->setImage(ink);
    // The signature reaches its model as a list of one photo, through the same setter as the
    // photos row.
    signature->setSelectedPhotos(QList<Ref<ZLPhoto>>{signed_});
    auto photos = model(QStringLiteral("Photos"), ParameterPickerType::photos);
    photos->setSelectedPhotos(QList<Ref<ZLPhoto>>{photo(QColor(200, 80, 60)), photo(QColor(60, 140, 90)), photo(QColor(70, 90, 180)),
                                                  photo(Qt::gray)});
    auto parts = model(QStringLiteral("Parts used"), ParameterPickerType::parametersCompose);
    parts->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{{}});
    show({{QStringLiteral("FormListCell"), result},
          {QStringLiteral("FormDateClosedCell"), next},
          {QStringLiteral("FormTextCell"), note},
          {QStringLiteral("FormSignatureCell"), signature},
          {QStringLiteral("FormPhotosCell"), photos},
          {QStringLiteral("FormTableComposeCell"), parts}},
         "log_visit");
}

TEST_P(FormViewsGrab, PlainPicker)
{
    auto picker = BaseFormPickerViewController::pickerControllerForParameterModel(model(QStringLiteral("Asset tag"), ParameterPickerType::qr));
    // Stops the test here, so that a null picker is not hosted.
    ASSERT_TRUE(picker);
    harness.setRootViewController(picker);
    harness.flush();
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_qr_picker_%1").arg(QLatin1String(GetParam().name))));
}

// The list picker's value rows, the second one chosen, as the picker configures them.
class ValueRowsScreen : public kit::ViewController, public kit::TableViewDataSource
{
public:
    QStringList values{QStringLiteral("North"), QStringLiteral("Coast"), QStringLiteral("Inland, east"), QStringLiteral("South")};
    // Null until loadView() runs; the test reads it only after hosting the screen.
    kit::TableView *table = nullptr;

    void loadView() override
    {
        table = new kit::TableView(kit::TableView::Style::Plain);
        // The identifier has to agree with the one cellForRowAtIndexPath() dequeues by.
        table->registerNib(ListSelectableCell::nibName(), QStringLiteral("cell"));
        table->setRowHeight(45);
        table->setDataSource(this);
        setView(table);
    }
    int numberOfRowsInSection(kit::TableView *, int) override { return int(values.size()); }
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *view, const kit::IndexPath &indexPath) override
    {
        auto *cell = dynamic_cast<ListSelectableCell *>(view->dequeueReusableCell(QStringLiteral("cell"), indexPath));
        if (!cell || indexPath.row < 0 || indexPath.row >= values.size())
            return cell;
        cell->valueLabel()->setText(values.at(indexPath.row));
        // The other rows are deselected explicitly, because a dequeued cell may have served
        // another row and still carry its mark.
        if (indexPath.row == 1)
            cell->selectCellAnimated(false);
        else
            cell->deSelectCellAnimated(false);
        return cell;
    }
};

TEST_P(FormViewsGrab, ListValueRows)
{
    auto screen = std::make_shared<ValueRowsScreen>();
    harness.setRootViewController(screen);
    screen->table->reloadData();
    harness.flush();
    // All four values have to be on screen; at 45 each they need a height of 180.
    EXPECT_EQ(screen->table->indexPathsForVisibleRows().size(), 4u);
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("parameters_form_list_values_%1").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Profiles, FormViewsGrab,
                         ::testing::Values(GrabCase{"tablet", kit::DeviceProfile::tablet()}, GrabCase{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<GrabCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace formtest
