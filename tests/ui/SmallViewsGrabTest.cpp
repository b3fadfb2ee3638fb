// A gallery of the popup table, the search rows, the spinner and card views, the counting
// label, the shapes and the small labels and cells, for people to look at, at the tablet and
// phone profiles.

#include "ui/CellAppearanceModel.h"
#include "ui/InsetsLabel.h"
#include "ui/NumberTableViewCell.h"
#include "ui/PopupPlainTablpopupViewController.h"
#include "ui/RoundImageCollectionViewCell.h"
#include "ui/SearchTableViewCell.h"
#include "ui/TriangleView.h"
#include "ui/UiRegistration.h"
#include "ui/ZLCellSelectionView.h"
#include "ui/ZLCustomImageView.h"
#include "ui/ZLCustomLabel.h"
#include "ui/ZLRoundImageView.h"
#include "ui/ZLShapeLabel.h"
#include "ui/ZLShapeView.h"
#include "ui/ZLSpinnerView.h"

#include "Model/Face/AnimatedLabel.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// The name ends up in the test's name and in the file name of the saved picture. GoogleTest wants
// such names unique and made of letters, digits or underscores.
struct SmallViewsProfile
{
    const char *name;
    DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const SmallViewsProfile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

// QImage starts with undefined pixels, so the gradient has to cover the whole image before
// anything else is drawn. The lower ellipse reaches down to 148 and is cut off at the image's edge
// of 120.
QImage portrait()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(240, 190, 120));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 240, 230));
    painter.drawEllipse(QRectF(38, 24, 44, 50));
    painter.drawEllipse(QRectF(18, 78, 84, 70));
    return image;
}

class SmallViewsGrabs : public ::testing::TestWithParam<SmallViewsProfile>
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerUiInterfaceFiles();
    }
    void SetUp() override
    {
        harness.setRootViewController(root);
        view::setBackgroundColor(root->view(), SkinManager::defaultManager().colors().containerBackgroundColor());
        // The counting labels read this clock in place of their own, so their progress is set by
        // the test. The function holds a pointer to this fixture.
        AnimatedLabel::setClock([this] { return clock; });
    }
    // The clock is shared by the whole class of labels, so it has to be reset before the fixture
    // it points to is destroyed.
    void TearDown() override { AnimatedLabel::setClock({}); }
    // Parents, sizes and shows a widget, and hands the same pointer back with its own type. show()
    // comes last because Qt hides a widget when its parent changes. The root view owns the widget
    // from then on, so tests don't delete what they place.
    template <class T>
    T *place(T *widget, const QRect &frame)
    {
        widget->setParent(root->view());
        widget->setGeometry(frame);
        widget->show();
        return widget;
    }
    // Leaves a margin of 16 on both sides, hence the width less 32.
    void caption(const QString &text, int y)
    {
        auto *label = place(new Label(text), QRect(16, y, root->view()->width() - 32, 20));
        label->setTextColor(QColor(0x55, 0x5B, 0x66));
    }

    test::Harness harness{GetParam().device, Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> root = std::make_shared<ViewController>();
    // Seconds, as read by the counting labels. It moves when a test adds to it and is untouched by
    // harness.advance(), so counts and other animations can be stopped at different points.
    double clock = 100;
};

} // namespace

TEST_P(SmallViewsGrabs, Gallery)
{
    const int w = root->view()->width();
    SkinColors &colors = SkinManager::defaultManager().colors();
    int y = 24;

    caption(QStringLiteral("Plain table popup (row C chosen) and search rows"), y);
    y += 24;
    // The chosen rows are given as indexes from 0, so 2 is the third name. The controller is kept
    // in a local until the end of the test, so it outlives the grab of its view.
    auto popup = PopupPlainTablpopupViewController::withDataSourceArray(
        {QStringLiteral("Overview"), QStringLiteral("Orders by region"), QStringLiteral("Customers")}, {2});
    const QSize popupSize = popup->sizeForTraitCollection(root->traitCollection());
    place(popup->view(), QRect(QPoint(16, y), popupSize));
    // The rows go to the right of the popup if at least 160 is left for them, otherwise below it
    // over the full width. With a view 375 wide and a popup of 200, for example, rowsX is 232 and
    // 232 + 160 = 392 is too wide, so they start at 16 and are 343 wide. A rowsLeft of 16 can
    // stand for "below" because rowsX is at least 32.
    const int rowsX = 16 + popupSize.width() + 16;
    const int rowsWidth = std::max(160, w - rowsX - 16);
    const int rowsLeft = rowsX + rowsWidth > w ? 16 : rowsX;
    const int rowsTop = rowsLeft == 16 ? y + popupSize.height() + 8 : y;
    const QStringList values{QStringLiteral("Lisbon"), QStringLiteral("Porto"), QStringLiteral("Faro")};
    for (int i = 0; i < values.size(); ++i) {
        auto *row = Nib::loadFirst<SearchTableViewCell>(SearchTableViewCell::NibName);
        place(row, QRect(rowsLeft, rowsTop + i * 45, rowsLeft == 16 ? w - 32 : rowsWidth, 45));
        row->valueLabel()->setText(values.at(i));
        // The middle row is left unselected, so both looks appear next to each other.
        if (i != 1)
            row->selectCellAnimated(false);
        else
            row->deSelectCellAnimated(false);
    }
    // Continues below the popup or the three rows, whichever ends lower; this holds for both
    // arrangements.
    y = std::max(y + popupSize.height(), rowsTop + 3 * 45) + 16;

    caption(QStringLiteral("Spinners about z, x and y an eighth through; a card's image and glyphs"), y);
    y += 24;
    // Made here but started further down, after the counting labels have had their time, so that
    // the turn on show is exactly the last advance.
    ZLSpinnerView *spinners[3];
    for (int i = 0; i < 3; ++i)
        spinners[i] = place(new ZLSpinnerView, QRect(16 + i * 56, y, 44, 44));
    // 16 taller than the spinners and placed 8 higher, so their middles line up.
    auto *card = place(ZLCustomImageView::fromArchive(), QRect(16 + 3 * 56, y - 8, 100, 60));
    view::setBackgroundColor(card, Qt::white);
    card->setStaticImageColor(colors.cellSelectedColor());
    card->setStaticImageName(QStringLiteral("phone_icon"));
    card->setContentMode(ImageView::ContentMode::Center);
    card->setSpinnerColor(QColor(0xE0, 0x6C, 0x2F));
    // Unlike the three spinners, this animation starts at once and so runs through all the
    // advances below, 0.02 + 0.5 + 0.25 = 0.77 s.
    card->animateImageAroundAxisIsColckWiseImageSize(ZLFormats::imageNamed(QStringLiteral("icon_cloud")), ZLSpinnerAxisZ, true,
                                                     QSizeF(28, 28));
    // The glyphs would start at 296 and need 3 × 48 = 144, so a view narrower than 440 moves them
    // to a line of their own. The 68 added then clears the card, which ends 52 below y.
    int x = 16 + 3 * 56 + 112;
    if (x + 3 * 48 > w) {
        x = 16;
        y += 68;
    }
    for (const char *code : {"e96b", "e969", "e964"}) {
        auto *glyph = place(new ZLCustomLabel, QRect(x, y, 44, 44));
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setFontName(QStringLiteral("ZLSymbols_New"));
        glyph->setFontSize(26);
        // One of the three glyphs takes the disabled colour, so both states can be compared.
        glyph->setFontColor(QString::fromLatin1(code) == QLatin1String("e969") ? colors.disabledColor() : colors.cellSelectedColor());
        glyph->setFontValue(QString::fromLatin1(code));
        x += 48;
    }
    y += 60;

    caption(QStringLiteral("Counting labels halfway to 1,280 and to -500"), y);
    y += 24;
    auto *up = place(new AnimatedLabel, QRect(16, y, 140, 40));
    auto *down = place(new AnimatedLabel, QRect(170, y, 140, 40));
    for (AnimatedLabel *label : {up, down}) {
        QFont big = label->font();
        kit::setFontSize(big, 24);
        label->setFont(big);
        label->setTextColor(colors.cellTitleColor());
    }
    up->animateWithDurationToValue(0.4, 1280);
    down->animateWithDurationToValue(0.4, -500);
    harness.advance(0.02);
    // Halfway through the 0.4 s count. The first advance comes before this change and the second
    // after it, so the labels update once more with the new time. Though 0.5 s is longer than the
    // count, they stay halfway, since their progress comes from this clock.
    clock += 0.2;
    harness.advance(0.5);
    y += 52;

    // The spinners an eighth of their 2 s turn on; the counts read the clock, which stays.
    const qint64 axes[3] = {ZLSpinnerAxisZ, ZLSpinnerAxisX, ZLSpinnerAxisY};
    for (int i = 0; i < 3; ++i)
        spinners[i]->startRotationAnimation({}, axes[i], true, ImageView::ContentMode::ScaleAspectFit);
    // 0.25 s of a 2 s turn is an eighth, or 45 degrees, about each spinner's own axis.
    harness.advance(0.25);
    EXPECT_FALSE(up->text().isEmpty());
    // Fails if the picture can't be saved; how it looks is left to whoever opens it. The profile's
    // name keeps the tablet and phone pictures apart.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("small-views-%1").arg(QLatin1String(GetParam().name))));
}

TEST_P(SmallViewsGrabs, ShapesAndCells)
{
    const int w = root->view()->width();
    SkinColors &colors = SkinManager::defaultManager().colors();
    int y = 24;
    caption(QStringLiteral("Shapes: an outline, circle and rounded glyph tiles, the corner marker"), y);
    y += 24;
    auto *outline = place(new ZLShapeView, QRect(16, y, 80, 70));
    outline->setStrokeColor(colors.cellSelectedColor());
    // Corners in the view's own coordinates, inside its 80 by 70: a triangle with its tip at the
    // top.
    outline->setCorners(std::make_shared<const QList<QPointF>>(QList<QPointF>{{6, 64}, {40, 6}, {74, 64}}));
    for (int i = 0; i < 2; ++i) {
        auto *tile = place(new ZLShapeLabel(QRect(0, 0, 64, 64)), QRect(112 + i * 80, y + 3, 64, 64));
        tile->setShape(i);
        // Called by hand after the size and the shape are set, so the layout works with this
        // tile's 64 by 64 and its own shape.
        tile->layoutSubviews();
        tile->setBackgroundColor(i == 0 ? QColor(0x2E, 0x86, 0xC1) : QColor(0x27, 0xAE, 0x60));
        QFont glyphFont(QStringLiteral("ZLSymbols_New"));
        kit::setFontSize(glyphFont, 28);
        tile->setFont(glyphFont);
        tile->setTextColor(Qt::white);
        tile->setText(RoundImageCollectionViewCell::glyphForValue(i == 0 ? QStringLiteral("e928") : QStringLiteral("e92d")));
    }
    auto *marker = place(new QWidget, QRect(272, y + 3, 64, 64));
    view::setBackgroundColor(marker, Qt::white);
    auto *triangle = new TriangleView(marker);
    // The top right corner of the marker: 64 - 16 = 48 across, 0 down. The marker is already on
    // show, and Qt doesn't show a child added to a visible parent by itself, hence the show()
    // below.
    triangle->setGeometry(64 - 16, 0, 16, 16);
    triangle->setBackgroundColor(QColor(0xE7, 0x4C, 0x3C));
    triangle->show();
    y += 86;

    caption(QStringLiteral("Inset label, round photo, a report tile, a chosen row and a log row"), y);
    y += 24;
    auto *inset = place(new InsetsLabel(QStringLiteral("Pending")), QRect(16, y + 20, 110, 30));
    view::setBackgroundColor(inset, QColor(0xF3, 0x9C, 0x12));
    inset->setTextColor(Qt::white);
    inset->setTextAlignment(Qt::AlignCenter);
    auto *photo = place(new ZLRoundImageView(portrait()), QRect(140, y, 70, 70));
    photo->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    // The view is made in code, so no nib load makes this call. It comes after the size and
    // content mode have been set.
    photo->awakeFromNib();
    auto *tileCell = Nib::loadFirst<RoundImageCollectionViewCell>(RoundImageCollectionViewCell::NibName);
    place(tileCell, QRect(224, y - 4, 110, 150));
    // Handed to the cell by address. It is a local of the test and lives until after the grab, so
    // the pointer stays good while the cell is drawn.
    CellAppearanceModel appearance;
    appearance.fontName = QStringLiteral("ZLSymbols_New");
    appearance.fontValue = QStringLiteral("e956");
    appearance.backgroundColor = QColor(0x8E, 0x44, 0xAD);
    appearance.fontColor = Qt::white;
    appearance.textColor = QColor(0x33, 0x33, 0x33);
    appearance.shapeValue = 0;
    tileCell->setAppearanceModel(&appearance);
    tileCell->textLabel()->setText(QStringLiteral("Monthly sales"));
    y += 152;

    // As wide as the view less its margins, but at most 400, so the rows don't stretch across the
    // tablet.
    const int rowWidth = std::min(w - 32, 400);
    auto *chosen = place(new QWidget, QRect(16, y, rowWidth, 44));
    view::setBackgroundColor(chosen, colors.cellBackgroundColor());
    // Made before the text: Qt stacks siblings in the order they are created, so the label lies on
    // top of the selection and stays readable.
    auto *selection = new ZLCellSelectionView(15, chosen);
    selection->setGeometry(chosen->rect());
    selection->show();
    auto *chosenText = new QLabel(QStringLiteral("Orders by region"), chosen);
    chosenText->setGeometry(20, 0, rowWidth - 20, 44);
    chosenText->show();
    y += 52;
    auto *logRow = Nib::loadFirst<NumberTableViewCell>(NumberTableViewCell::NibName);
    place(logRow, QRect(16, y, rowWidth, 56));
    logRow->numberLabel()->setText(QStringLiteral("12"));
    logRow->mainLabel()->setText(QStringLiteral("Report request · 17 Dec 2026 10:42"));
    logRow->secondaryLabel()->setText(QStringLiteral("1.42 s"));

    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("small-views-shapes-%1").arg(QLatin1String(GetParam().name))));
}

// Runs each test of the suite once per profile. The last argument ends the test's name with
// "tablet" or "phone", where GoogleTest would otherwise put the case's index.
INSTANTIATE_TEST_SUITE_P(Profiles, SmallViewsGrabs,
                         ::testing::Values(SmallViewsProfile{"tablet", DeviceProfile::tablet()},
                                           SmallViewsProfile{"phone", DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<SmallViewsProfile> &info) { return std::string(info.param.name); });
