// The second parameters form's rows: each cell's drawing from its view model and its reset on
// reuse, the mandatory marker, the one-pixel separators, and the date rows' editing.

#include "tests/parameters/form/views/FormViewsTestSupport.h"

#include "parameters/form/views/FormDateOpenCell.h"
#include "parameters/form/views/FormListCell.h"
#include "parameters/form/views/FormPhotosCell.h"
#include "parameters/form/views/FormQRCell.h"
#include "parameters/form/views/FormSignatureCell.h"
#include "parameters/form/views/FormTableComposeCell.h"
#include "parameters/form/views/FormTextCell.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ActivityIndicatorView.h"

#include <QTimeZone>

namespace formtest {
namespace {

// Checks the form's row cells one kind at a time: a test loads a cell by name, fills a view model,
// hands it over with setModel and reads back the labels, images, colours and separator sizes. In
// these tests a change to the model is followed by another setModel before the cell is read again,
// while prepareForReuse clears the cell and leaves the model as it was. The open date row also
// works the other way: its picker writes into the model first, and its label follows on a later
// turn of the event loop. Expected colours come from the shared skin, and the fixture's harness
// supplies the device profile.
SkinColors &skin()
{
    return SkinManager::defaultManager().colors();
}

class FormCells : public FormModelTest
{
protected:
    // The harness is a member of this class, so it is built after FormModelTest and destroyed
    // before it.
    FormCells() : harness(kit::DeviceProfile::phone()) {}

    // Sets only the name, the kind and the mandatory flag. The selections stay unset, which
    // several tests use as their first case before they set an empty or a filled one.
    static std::shared_ptr<TestViewModel> model(const QString &name, ParameterPickerType picker, bool mandatory = false)
    {
        auto m = newModel();
        m->setParameterName(name);
        m->setPickerType(picker);
        m->setIsMandatory(mandatory);
        return m;
    }

    // A one-colour picture makes photos distinguishable when images are compared by their pixels.
    // With withImage false the photo exists but has no picture, which is a different case from
    // having no photo at all.
    static Ref<ZLPhoto> photo(const QColor &color, bool withImage = true)
    {
        Ref<ZLPhoto> p = main()->insert<ZLPhoto>();
        if (withImage) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(color);
            p->setImage(image);
        }
        return p;
    }

    static QColor background(QWidget *view) { return kit::view::backgroundColor(view); }

    kit::test::Harness harness;
};

TEST_F(FormCells, ListCell_ShowsTheChosenNamesJoinedByCommas)
{
    auto cell = loadCell<FormListCell>(QStringLiteral("FormListCell"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->textColor(), skin().cellTitleColor());
    EXPECT_EQ(cell->subtitleLabel()->textColor(), skin().cellSelectedColor());
    // An unset list and an empty one both give an empty subtitle. Names are joined by a bare comma
    // in list order, not by index: 3, 1, 0 stays North, South, West. A comma inside a name is
    // neither escaped nor quoted, so "South, East" comes out as it went in.
    const struct
    {
        ParameterViewModel::ValuesList list;
        const char *text;
    } cases[] = {
        {std::nullopt, ""},
        {QList<ParameterListValue>{}, ""},
        {QList<ParameterListValue>{{3, QStringLiteral("7"), QStringLiteral("North"), false}}, "North"},
        {QList<ParameterListValue>{{3, QStringLiteral("7"), QStringLiteral("North"), false},
                                   {1, QStringLiteral("8"), QStringLiteral("South, East"), true},
                                   {0, QStringLiteral("9"), QStringLiteral("West"), false}},
         "North,South, East,West"},
    };
    auto m = model(QStringLiteral("Region"), ParameterPickerType::tableViewList);
    // One cell and one model go through all the cases with no prepareForReuse between them, so
    // setModel has to replace the earlier text: "North" must give way to the longer line, not be
    // added to.
    for (const auto &c : cases) {
        m->setSelectedValuesList(c.list);
        cell->setModel(m);
        EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("Region"));
        EXPECT_EQ(cell->subtitleLabel()->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(FormCells, ListCell_SpinsWhileWaiting_TurnsRedOnError_AndResetsOnReuse)
{
    auto cell = loadCell<FormListCell>(QStringLiteral("FormListCell"));
    auto m = model(QStringLiteral("Site"), ParameterPickerType::tableViewList);
    m->setSelectedValuesList(QList<ParameterListValue>{{0, QStringLiteral("1"), QStringLiteral("Depot"), false}});
    cell->setModel(m);
    // The cell is never put on screen here, so isVisible would be false in any state. isVisibleTo
    // asks whether the indicator would show if the cell did.
    EXPECT_FALSE(cell->requestIndicator()->isVisibleTo(cell.get()));
    EXPECT_FALSE(cell->requestIndicator()->isAnimating());
    EXPECT_EQ(background(cell->contentView()), skin().cellBackgroundColor());

    // Waiting and error are set together to show that they are drawn independently: the indicator
    // spins while the background is red. The chosen name stays in the subtitle, and the error's
    // text does not take its place.
    m->setIsWaiting(true);
    m->setListError({true, QStringLiteral("No connection")});
    cell->setModel(m);
    EXPECT_TRUE(cell->requestIndicator()->isVisibleTo(cell.get()));
    EXPECT_TRUE(cell->requestIndicator()->isAnimating());
    EXPECT_EQ(background(cell->contentView()), QColor(Qt::red));
    EXPECT_EQ(cell->subtitleLabel()->text(), QStringLiteral("Depot"));

    // The model is still waiting and in error at this point. The reset must therefore come from
    // the cell alone, without reading the model it showed last.
    cell->prepareForReuse();
    EXPECT_EQ(background(cell->contentView()), skin().cellBackgroundColor());
    EXPECT_EQ(cell->titleLabel()->text(), QString());
    EXPECT_EQ(cell->subtitleLabel()->text(), QString());
    EXPECT_FALSE(cell->requestIndicator()->isVisibleTo(cell.get()));

    // With both flags off again, the same cell and model must return to the plain look. This shows
    // that neither the spinning nor the red sticks to a cell once it has been used that way.
    m->setIsWaiting(false);
    m->setListError({false, QStringLiteral("")});
    cell->setModel(m);
    EXPECT_FALSE(cell->requestIndicator()->isAnimating());
    EXPECT_EQ(background(cell->contentView()), skin().cellBackgroundColor());
}

TEST_F(FormCells, TextAndQRCells_ShowTheTextAsItIs)
{
    auto text = loadCell<FormTextCell>(QStringLiteral("FormTextCell"));
    auto qr = loadCell<FormQRCell>(QStringLiteral("FormQRCell"));
    auto m = model(QStringLiteral("Notes"), ParameterPickerType::text);
    // No text has been chosen yet, so both value labels must be empty.
    text->setModel(m);
    qr->setModel(m);
    EXPECT_EQ(text->subtitleLabel()->text(), QString());
    EXPECT_EQ(qr->qrValueLabel()->text(), QString());
    // The tags must survive as characters: the label's text has to equal the input, with nothing
    // stripped or escaped.
    m->setSelectedText(QStringLiteral("<b>Gate 4</b>"));
    text->setModel(m);
    qr->setModel(m);
    EXPECT_EQ(text->titleLabel()->text(), QStringLiteral("Notes"));
    EXPECT_EQ(text->subtitleLabel()->text(), QStringLiteral("<b>Gate 4</b>"));
    EXPECT_EQ(qr->qrValueLabel()->text(), QStringLiteral("<b>Gate 4</b>"));
    EXPECT_EQ(qr->qrValueLabel()->textColor(), skin().cellSelectedColor());
    text->prepareForReuse();
    qr->prepareForReuse();
    EXPECT_EQ(text->subtitleLabel()->text(), QString());
    EXPECT_EQ(qr->titleLabel()->text(), QString());
    EXPECT_EQ(qr->qrValueLabel()->text(), QString());
}

TEST_F(FormCells, ComposeCell_CountsRowsWithOneForm)
{
    auto cell = loadCell<FormTableComposeCell>(QStringLiteral("FormTableComposeCell"));
    auto m = model(QStringLiteral("Items"), ParameterPickerType::parametersCompose);
    cell->setModel(m);
    // An unset selection leaves the label empty, whereas a selection of zero rows, tested next,
    // reads "0 items".
    EXPECT_EQ(cell->itemsLabel()->text(), QString());
    // The number is put before a fixed word, so one row reads "1 items". The rows added are
    // themselves empty lists, so the count is that of the outer list and not of the parameters
    // inside it.
    for (int rows : {0, 1, 12}) {
        QList<QList<ParameterViewModel::Ref>> composed;
        for (int i = 0; i < rows; ++i)
            composed.append(QList<ParameterViewModel::Ref>{});
        m->setSelectedComposedModels(composed);
        cell->setModel(m);
        EXPECT_EQ(cell->itemsLabel()->text(), QString::number(rows) + QStringLiteral(" items"));
    }
    cell->prepareForReuse();
    EXPECT_EQ(cell->itemsLabel()->text(), QString());
}

TEST_F(FormCells, MandatoryMarker_FollowsTheModel_AndHidesOnReuse)
{
    auto cell = loadCell<FormTextCell>(QStringLiteral("FormTextCell"));
    QWidget *marker = cell->mandatoryView();
    ASSERT_TRUE(marker);
    // Before it has any model, the cell must already hide the marker.
    EXPECT_FALSE(marker->isVisibleTo(cell.get()));
    auto m = model(QStringLiteral("Notes"), ParameterPickerType::text, true);
    cell->setModel(m);
    EXPECT_TRUE(marker->isVisibleTo(cell.get()));
    cell->prepareForReuse();
    EXPECT_FALSE(marker->isVisibleTo(cell.get()));
    // The same model again draws again.
    cell->setModel(m);
    EXPECT_TRUE(marker->isVisibleTo(cell.get()));
    // Here the flag changes on the same model object with no reset between, so setModel must read
    // the flag again and may not skip a model it already shows.
    m->setIsMandatory(false);
    cell->setModel(m);
    EXPECT_FALSE(marker->isVisibleTo(cell.get()));
}

TEST_F(FormCells, Separators_AreOneDevicePixel)
{
    // The cells are loaded afresh after each setProfile, so their heights are taken at the scale
    // in force: 1/2 = 0.5 at scale 2 and 1/3, about 0.333, at scale 3.
    for (double scale : {2.0, 3.0}) {
        kit::DeviceProfile profile = kit::DeviceProfile::phone();
        profile.scale = scale;
        harness.setProfile(profile);
        auto list = loadCell<FormListCell>(QStringLiteral("FormListCell"));
        auto photos = loadCell<FormPhotosCell>(QStringLiteral("FormPhotosCell"));
        auto open = loadCell<FormDateOpenCell>(QStringLiteral("FormDateOpenCell"));
        EXPECT_DOUBLE_EQ(list->sepHeight()->constant(), 1.0 / scale);
        EXPECT_DOUBLE_EQ(photos->sepHeight()->constant(), 1.0 / scale);
        // The open date row has two separators. The fatal size check also keeps the loop below
        // from passing over an empty list.
        ASSERT_EQ(open->seperatorHeights().size(), 2);
        for (const auto &height : open->seperatorHeights())
            EXPECT_DOUBLE_EQ(height->constant(), 1.0 / scale);
        EXPECT_EQ(background(list->separatorView()), skin().cellSeparatorColor());
        EXPECT_EQ(background(open->separatorViews().first()), skin().cellSeparatorColor());
    }
}

TEST_F(FormCells, SignatureCell_ShowsTheFirstPhotoOrThePlaceholder)
{
    auto cell = loadCell<FormSignatureCell>(QStringLiteral("FormSignatureCell"));
    const QImage placeholder = ZLFormats::imageNamed(QStringLiteral("picker_sig"));
    // If the placeholder failed to load, a view with no image would equal it and the comparisons
    // below would prove nothing, so the test stops here.
    ASSERT_FALSE(placeholder.isNull());
    auto m = model(QStringLiteral("Signed by"), ParameterPickerType::signature);
    cell->setModel(m);
    EXPECT_EQ(cell->signatureImageView()->image(), placeholder);
    // An empty list must look the same as the unset selection tried just before.
    m->setSelectedPhotos(QList<Ref<ZLPhoto>>{});
    cell->setModel(m);
    EXPECT_EQ(cell->signatureImageView()->image(), placeholder);
    // Only the first photo counts. It has no picture, so the placeholder shows even though the
    // blue one behind it could be drawn.
    m->setSelectedPhotos(QList<Ref<ZLPhoto>>{photo(Qt::red, false), photo(Qt::blue)});
    cell->setModel(m);
    EXPECT_EQ(cell->signatureImageView()->image(), placeholder);
    // The first photo is kept in a variable so that its image can be compared with the view's; the
    // blue one after it must not be chosen.
    const Ref<ZLPhoto> first = photo(Qt::green);
    m->setSelectedPhotos(QList<Ref<ZLPhoto>>{first, photo(Qt::blue)});
    cell->setModel(m);
    EXPECT_EQ(cell->signatureImageView()->image(), first->image());
    cell->prepareForReuse();
    // A reset leaves the view with no image at all, not with the placeholder, which comes back
    // only with the next setModel.
    EXPECT_TRUE(cell->signatureImageView()->image().isNull());
    EXPECT_EQ(cell->titleLabel()->text(), QString());
}

TEST_F(FormCells, PhotosCell_PlacesTheFirstThree)
{
    const QImage camera = ZLFormats::imageNamed(QStringLiteral("picker_camera"));
    // One colour for each position, so a photo placed in the wrong view fails the comparison.
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int count : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(count);
        auto cell = loadCell<FormPhotosCell>(QStringLiteral("FormPhotosCell"));
        auto m = model(QStringLiteral("Photos"), ParameterPickerType::photos);
        QList<Ref<ZLPhoto>> photos;
        for (int i = 0; i < count; ++i)
            photos.append(photo(colors.at(i)));
        // With a count of zero the setter is not called, so that round tests an unset selection
        // and not an empty list.
        if (count)
            m->setSelectedPhotos(photos);
        cell->setModel(m);
        kit::ImageView *views[] = {cell->leftImageView(), cell->centerImageView(), cell->rightImageView()};
        // images() is not cut to the three views: five photos give five entries. It is never empty
        // either, since no photos still give one entry.
        EXPECT_EQ(cell->images().size(), std::max(1, count));
        // With no photos the camera picture stands on the left and the other two views are empty.
        // With two photos left and center are filled and right is empty; with five, the fourth and
        // fifth appear in no view.
        for (int i = 0; i < 3; ++i) {
            if (count == 0)
                EXPECT_EQ(views[i]->image(), i == 0 ? camera : QImage());
            else if (i < count)
                EXPECT_EQ(views[i]->image(), photos.at(i)->image());
            else
                EXPECT_TRUE(views[i]->image().isNull());
        }
        cell->prepareForReuse();
        for (kit::ImageView *view : views)
            EXPECT_TRUE(view->image().isNull());
        EXPECT_EQ(cell->titleLabel()->text(), QString());
    }
}

TEST_F(FormCells, PhotosCell_APhotoWithoutAPicture_ShowsThePlaceholder)
{
    auto cell = loadCell<FormPhotosCell>(QStringLiteral("FormPhotosCell"));
    auto m = model(QStringLiteral("Photos"), ParameterPickerType::photos);
    const Ref<ZLPhoto> second = photo(Qt::green);
    // The photo without a picture keeps its place: the left view shows the placeholder and the
    // second photo stays in the center instead of moving up.
    m->setSelectedPhotos(QList<Ref<ZLPhoto>>{photo(Qt::red, false), second});
    cell->setModel(m);
    EXPECT_EQ(cell->leftImageView()->image(), cell->placeHolderImage());
    EXPECT_EQ(cell->centerImageView()->image(), second->image());
}

TEST_F(FormCells, DateCells_WithoutADate_ShowNoDate_AndWriteNothing)
{
    auto closed = loadCell<FormDateClosedCell>(QStringLiteral("FormDateClosedCell"));
    auto open = loadCell<FormDateOpenCell>(QStringLiteral("FormDateOpenCell"));
    auto m = model(QStringLiteral("Visit date"), ParameterPickerType::date);
    // Taken before setModel, with two seconds of slack here and again after the check, because the
    // picker reads the current time somewhere between the two.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    closed->setModel(m);
    open->setModel(m);
    EXPECT_EQ(closed->titleLabel()->text(), QStringLiteral("Visit date"));
    EXPECT_EQ(closed->dateLabel()->text(), QString());
    EXPECT_EQ(open->dateLabel()->text(), QString());
    // The picker stands at the current moment, and the model still has no date to send.
    EXPECT_GE(open->cellDatePicker()->date(), before);
    EXPECT_LE(open->cellDatePicker()->date(), QDateTime::currentDateTime().addSecs(2));
    EXPECT_FALSE(m->selectedDate().has_value());
    EXPECT_EQ(open->cellDatePicker()->localeIdentifier(), QStringLiteral("en"));
}

TEST_F(FormCells, DateCells_ShowTheDateInEnglish_AndThePickerWritesIt)
{
    auto closed = loadCell<FormDateClosedCell>(QStringLiteral("FormDateClosedCell"));
    auto open = loadCell<FormDateOpenCell>(QStringLiteral("FormDateOpenCell"));
    auto m = model(QStringLiteral("Visit date"), ParameterPickerType::date);
    // The system's time zone is used because the row shows a calendar day; a moment given in
    // another zone could fall on a neighbouring day.
    const QDateTime march(QDate(2018, 3, 5), QTime(14, 7, 9), QTimeZone::systemTimeZone());
    m->setSelectedDate(march);
    closed->setModel(m);
    open->setModel(m);
    EXPECT_EQ(closed->dateLabel()->text(), QStringLiteral("Mar-05-2018"));
    EXPECT_EQ(open->dateLabel()->text(), QStringLiteral("Mar-05-2018"));
    // Only the day is compared here, so the time of 14:07:09 plays no part in this check.
    EXPECT_EQ(open->cellDatePicker()->date().date(), march.date());

    // The user moves the picker: the model has the date at once, the label turns over to it,
    // and the picker is not set back.
    const QDateTime december(QDate(2019, 12, 24), QTime(9, 0), QTimeZone::systemTimeZone());
    // Moving the picker and calling dateDidCange by hand stand in for the user's gesture.
    open->cellDatePicker()->setDate(december);
    open->dateDidCange(*open->cellDatePicker());
    ASSERT_TRUE(m->selectedDate().has_value());
    EXPECT_EQ(*m->selectedDate(), december);
    // The model was checked before this flush and the label is checked after it, since the label's
    // turn over is finished only on a later turn of the loop.
    harness.flush();
    EXPECT_EQ(open->dateLabel()->text(), QStringLiteral("Dec-24-2019"));
    EXPECT_EQ(open->cellDatePicker()->date(), december);

    // Collapsed again, the closed row shows the date picked.
    closed->setModel(m);
    // The two cells share nothing but the model, so the picked date reaches the closed row through
    // it.
    EXPECT_EQ(closed->dateLabel()->text(), QStringLiteral("Dec-24-2019"));

    open->prepareForReuse();
    EXPECT_EQ(open->dateLabel()->text(), QString());
    EXPECT_EQ(open->titleLabel()->text(), QString());
    EXPECT_FALSE(open->mandatoryView()->isVisibleTo(open.get()));
}

TEST_F(FormCells, DateCell_GoneBeforeItsTurnOver_IsLeftAlone)
{
    auto open = loadCell<FormDateOpenCell>(QStringLiteral("FormDateOpenCell"));
    auto m = model(QStringLiteral("Visit date"), ParameterPickerType::date);
    open->setModel(m);
    // The label's text is passed separately from the moment, so the two need not agree. The call
    // leaves the turn over unfinished, which is the state this test needs.
    open->changeDate(QDateTime::currentDateTime(), QStringLiteral("Jan-01-2020"), true);
    // Destroys the cell before the event loop runs again. The flush below then gives the remaining
    // work its turn, and that work must not touch the destroyed cell.
    open.reset();
    EXPECT_TRUE(harness.flush());
}

} // namespace
} // namespace formtest
