// The keyboard and the kit's own views.

#include "platform/foundation/Dispatch.h"
#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/BlurView.h"
#include "platform/kit/Font.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Keyboard.h"
#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/Label.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/PageControl.h"
#include "platform/kit/SearchBar.h"
#include "platform/kit/ShapeView.h"
#include "platform/kit/Switch.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace kit;

namespace kit_views_test {

class FormScreen : public ViewController
{
public:
    QPointer<QLineEdit> user;
    QPointer<QLineEdit> password;
    QPointer<QPushButton> submit;
    QPointer<QWidget> canvas;
    void viewDidLoad() override
    {
        user = new QLineEdit(view());
        user->setObjectName(QStringLiteral("user"));
        user->setGeometry(20, 300, 335, 40);
        password = new QLineEdit(view());
        password->setObjectName(QStringLiteral("password"));
        password->setGeometry(20, 350, 335, 40);
        QObject::connect(user, &QLineEdit::returnPressed, password, [this] { keyboard::becomeFirstResponder(password); });
        QObject::connect(password, &QLineEdit::returnPressed, password, [this] { keyboard::resignFirstResponder(password); });
        submit = new QPushButton(QStringLiteral("Sign in"), view());
        submit->setGeometry(20, 560, 335, 44);
        canvas = new QWidget(view());
        canvas->setGeometry(0, 0, 375, 250);
    }
};

struct ViewsFixture : ::testing::Test
{
    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<FormScreen> screen = std::make_shared<FormScreen>();
    void SetUp() override
    {
        harness.recordNotifications({keyboard::WillShowNotification, keyboard::DidShowNotification,
                                     keyboard::WillHideNotification, keyboard::DidHideNotification});
        harness.setRootViewController(screen);
        harness.advance(1);
    }
    QImage image(const QSize &size, const QColor &color)
    {
        QImage result(size, QImage::Format_ARGB32_Premultiplied);
        result.fill(color);
        return result;
    }
};

} // namespace kit_views_test

using namespace kit_views_test;

TEST_F(ViewsFixture, FocusingAField_PostsWillShowWithTheEndFrameAndMovingOnPostsItAgain)
{
    harness.tap(screen->user);
    auto shown = harness.notifications(keyboard::WillShowNotification);
    ASSERT_EQ(shown.size(), 1);
    const QRect end = shown[0].userInfo.value(keyboard::FrameEndUserInfoKey).toRect();
    EXPECT_EQ(end, QRect(0, 667 - 216, 375, 216));
    EXPECT_DOUBLE_EQ(shown[0].userInfo.value(keyboard::AnimationDurationUserInfoKey).toDouble(), keyboard::AnimationDuration);
    EXPECT_TRUE(end.intersects(screen->submit->geometry()));
    harness.flush();
    EXPECT_EQ(harness.notifications(keyboard::DidShowNotification).size(), 1);
    // The return key in the first field moves to the second: shown again, never hidden.
    harness.pressReturn(screen->user);
    EXPECT_TRUE(screen->password->hasFocus());
    EXPECT_EQ(harness.notifications(keyboard::WillShowNotification).size(), 2);
    EXPECT_TRUE(harness.notifications(keyboard::WillHideNotification).isEmpty());
    harness.pressReturn(screen->password);
    EXPECT_FALSE(keyboard::isVisible());
    ASSERT_EQ(harness.notifications(keyboard::WillHideNotification).size(), 1);
    EXPECT_EQ(harness.notifications(keyboard::WillHideNotification)[0].userInfo.value(keyboard::FrameEndUserInfoKey).toRect().top(), 667);
}

TEST_F(ViewsFixture, EndEditing_HidesTheKeyboardOnlyForAFieldInsideTheView)
{
    harness.tap(screen->user);
    EXPECT_FALSE(keyboard::endEditing(screen->canvas));
    EXPECT_TRUE(keyboard::isVisible());
    EXPECT_TRUE(keyboard::endEditing(screen->view()));
    EXPECT_FALSE(keyboard::isVisible());
    EXPECT_EQ(harness.notifications(keyboard::WillHideNotification).size(), 1);
}

TEST_F(ViewsFixture, Label_ShowsServerTextPlainWithLinesTruncationAndInsets)
{
    Label label(QStringLiteral("<b>Quarterly</b> results for every region of the company, with notes"), screen->canvas);
    label.resize(160, 100);
    label.setNumberOfLines(2);
    const QStringList lines = label.displayedLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<b>")));
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    label.setNumberOfLines(0);
    EXPECT_GT(label.displayedLines().size(), 2);
    EXPECT_FALSE(label.displayedLines().join(QString()).contains(QChar(0x2026)));
    const int height = label.heightForWidth(160);
    label.setTextInsets(QMargins(10, 5, 10, 5));
    EXPECT_GE(label.heightForWidth(160), height + 10);
    label.setRichText(true);
    label.setNumberOfLines(1);
    EXPECT_TRUE(label.displayedLines()[0].startsWith(QStringLiteral("Quarterly")));
}

// Measured widths are remembered by font: labels of the same text in other fonts, and the first
// one's again, each fit or break by their own font's measure.
TEST_F(ViewsFixture, Label_AFittingTextBreaksInABiggerFontAndFitsAgainInItsOwn)
{
    const QString text = QStringLiteral("Warehouse 7");
    QFont small = bodyFont();
    small.setPointSizeF(12);
    const int width = int(std::ceil(QFontMetricsF(small).horizontalAdvance(text))) + 4;
    auto linesIn = [&](const QFont &font) {
        Label label(text, screen->canvas);
        label.setNumberOfLines(2);
        label.setFont(font);
        label.resize(width, 100);
        return label.displayedLines();
    };
    QFont big = small;
    big.setPointSizeF(24);
    QFont spaced = small;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    EXPECT_EQ(linesIn(small), QStringList{text});
    EXPECT_NE(linesIn(big), QStringList{text});
    EXPECT_EQ(linesIn(small), QStringList{text});
    EXPECT_NE(linesIn(spaced), QStringList{text});
    EXPECT_EQ(linesIn(small), QStringList{text});
}

// A server text of any length: what the label lays out and draws is bounded, so sizing it and
// painting it stay cheap; the label still answers the whole text.
TEST_F(ViewsFixture, Label_LaysOutABoundedPartOfAVeryLongText)
{
    const QString word = QStringLiteral("region ");
    const QString text = word.repeated(2 * 1024 * 1024 / word.size());
    Label label(text, screen->canvas);
    label.setNumberOfLines(0);
    label.resize(300, 100);
    EXPECT_EQ(label.text(), text);
    const QStringList lines = label.displayedLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_LE(lines.join(QString()).size(), textbounds::Label + 1);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    EXPECT_EQ(label.heightForWidth(300), label.heightForWidth(300));
    EXPECT_GT(label.sizeHint().width(), 0);
    label.setText(QStringLiteral("Short"));
    EXPECT_EQ(label.displayedLines(), QStringList{QStringLiteral("Short")});
}

// A word longer than the label's line (an identifier, an address) once ran past the edge; it
// breaks where the line ends, within the lines allowed.
TEST_F(ViewsFixture, Label_BreaksAWordWithNoRoomOnItsLine)
{
    const QString word = QStringLiteral("W").repeated(120);
    for (const int lines : {0, 2}) {
        SCOPED_TRACE(lines);
        Label label(word, screen->canvas);
        label.setNumberOfLines(lines);
        label.resize(200, 200);
        const QStringList shown = label.displayedLines();
        ASSERT_GE(shown.size(), 2);
        if (lines > 0) {
            EXPECT_EQ(shown.size(), lines);
        }
        const QFontMetrics metrics(label.font());
        for (const QString &line : shown)
            EXPECT_LE(metrics.horizontalAdvance(line), 200) << qPrintable(line);
        if (lines == 0) {
            EXPECT_EQ(shown.join(QString()), word);
        }
    }
}

// A label given no font shows the platform's body text, 17 points of the system font, whatever
// its parent's font; a font given to it is kept.
TEST_F(ViewsFixture, Label_DefaultsToThePlatformsBodyFont)
{
    QWidget parent(screen->canvas);
    QFont small = parent.font();
    small.setPixelSize(10);
    parent.setFont(small);
    Label plain(QStringLiteral("Body"), &parent);
    EXPECT_EQ(kit::fontSize(plain.font()), 17);
    EXPECT_EQ(plain.font().family(), kit::bodyFont().family());
    Label given(QStringLiteral("Given"), &parent);
    QFont font = given.font();
    font.setPixelSize(12);
    given.setFont(font);
    EXPECT_EQ(kit::fontSize(given.font()), 12);
    EXPECT_GE(plain.sizeHint().height(), QFontMetrics(kit::bodyFont()).height());
}

// A column title exactly as wide as its label stays whole: the layout weighs the overhang of a
// last "k", "t" or "y", which once broke "Task" into "Tas" and "k". Kept whole, words wrap between
// themselves and a word too wide for the line is cut with an ellipsis, never broken.
TEST_F(ViewsFixture, Label_WordsAsWideAsTheLabelStayWhole_KeptWholeWordsAreCutNotBroken)
{
    QFont font = kit::bodyFont();
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    auto exactWidth = [&](const QString &text) { return int(std::ceil(metrics.horizontalAdvance(text))); };
    struct Case
    {
        const char *text;
        int width;
        bool breaksWithinWords;
        QStringList expected;
    };
    const QString ellipsis(QChar(0x2026));
    const Case cases[] = {
        {"Task", 0, true, {"Task"}},
        {"Task", 0, false, {"Task"}},
        {"Product", 0, false, {"Product"}},
        {"Budget", 0, false, {"Budget"}},
        {"Priority", 0, false, {"Priority"}},
        {"Account", 0, true, {"Account"}},
        {"Desk", 0, false, {"Desk"}},
        {"Weekly hours", -1, false, {"Weekly", "hours"}},
        {"Reorder level", -1, true, {"Reorder", "level"}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        Label label(text, screen->canvas);
        label.setFont(font);
        label.setNumberOfLines(2);
        label.setBreaksWithinWords(c.breaksWithinWords);
        label.resize(c.width == 0 ? exactWidth(text) : exactWidth(text.section(QLatin1Char(' '), 0, 0)) + 2, 40);
        EXPECT_EQ(label.displayedLines(), c.expected);
    }
    // A word that cannot fit: cut on its line when kept whole, broken at the edge by default.
    Label whole(QStringLiteral("Telephone number"), screen->canvas);
    whole.setFont(font);
    whole.setNumberOfLines(2);
    whole.setBreaksWithinWords(false);
    whole.resize(exactWidth(QStringLiteral("Teleph")), 40);
    const QStringList cut = whole.displayedLines();
    ASSERT_EQ(cut.size(), 2);
    EXPECT_TRUE(cut[0].endsWith(ellipsis)) << qPrintable(cut[0]);
    EXPECT_TRUE(cut[0].startsWith(QStringLiteral("Tele"))) << qPrintable(cut[0]);
    EXPECT_FALSE(cut[1].startsWith(QStringLiteral("ph"))) << "the word's end does not open the next line";
    Label broken(QStringLiteral("Telephone"), screen->canvas);
    broken.setFont(font);
    broken.setNumberOfLines(2);
    broken.resize(exactWidth(QStringLiteral("Teleph")), 40);
    EXPECT_EQ(broken.displayedLines().size(), 2);
    EXPECT_FALSE(broken.displayedLines()[0].endsWith(ellipsis));
}

// With a minimum scale factor, a several-line label shrinks its font before it would break a word
// inside itself or need more lines than it has; without one it keeps its font and breaks the word.
TEST_F(ViewsFixture, Label_SeveralLinesShrinkRatherThanBreakAWord)
{
    QFont font = screen->canvas->font();
    font.setPixelSize(20);
    const QString text = QStringLiteral("Opportunities overview");
    const int wordWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("Opportunities"));
    struct Case {
        const char *name;
        double factor;
        int width;
        bool shrinks;
    };
    const Case cases[] = {
        {"fits as it is", 0.7, wordWidth + 40, false},
        {"word a little too wide", 0.7, wordWidth * 9 / 10, true},
        {"no scale factor", 0, wordWidth * 9 / 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Label label(text, screen->canvas);
        label.setFont(font);
        label.setNumberOfLines(2);
        label.setMinimumScaleFactor(c.factor);
        label.resize(c.width, 200);
        const QFont shown = label.displayedFont();
        EXPECT_EQ(shown.pixelSize() < font.pixelSize(), c.shrinks);
        EXPECT_GE(shown.pixelSize(), 14);
        if (c.factor > 0) {
            EXPECT_EQ(label.displayedLines(), QStringList({QStringLiteral("Opportunities"), QStringLiteral("overview")}));
        }
    }
    // A word that does not fit even at the smallest size is drawn at the smallest size and broken.
    Label label(QStringLiteral("W").repeated(60), screen->canvas);
    label.setFont(font);
    label.setNumberOfLines(2);
    label.setMinimumScaleFactor(0.5);
    label.resize(200, 200);
    EXPECT_EQ(label.displayedFont().pixelSize(), 10);
    EXPECT_EQ(label.displayedLines().size(), 2);
}

// Screens set server text on the kit's cell labels as on any label; however long it is, what is
// sized and drawn is bounded, so a cell with a megabyte-long value costs no more than one with a
// thousand characters. The label still answers the whole text.
TEST_F(ViewsFixture, TableCellLabels_SizeAndDrawABoundedServerText)
{
    const QString word = QStringLiteral("Northwind ");
    const QString text = word.repeated(200 * 1024 / word.size());
    for (const auto style : {TableViewCell::Style::Default, TableViewCell::Style::Subtitle}) {
        TableViewCell cell(style, QStringLiteral("cell"), screen->canvas);
        cell.resize(375, 44);
        for (QLabel *label : {cell.textLabel(), cell.detailTextLabel()}) {
            label->setText(text);
            EXPECT_EQ(label->text(), text);
            auto *bounded = dynamic_cast<BoundedLabel *>(label);
            ASSERT_NE(bounded, nullptr);
            EXPECT_EQ(bounded->shownText(), boundedText(text, textbounds::CellText));
            const int boundWidth = QFontMetrics(label->font()).horizontalAdvance(boundedText(text, textbounds::CellText));
            EXPECT_LE(label->sizeHint().width(), boundWidth + 16);
            EXPECT_LE(label->minimumSizeHint().width(), boundWidth + 16);
        }
        cell.show();
        EXPECT_FALSE(cell.grab().isNull());
        // A short text is sized as any label sizes it.
        cell.textLabel()->setText(QStringLiteral("Short"));
        QLabel plain(QStringLiteral("Short"));
        plain.setFont(cell.textLabel()->font());
        EXPECT_EQ(cell.textLabel()->sizeHint(), plain.sizeHint());
    }
}

TEST_F(ViewsFixture, ImageView_PlacesTheImageByContentMode)
{
    ImageView view(image(QSize(100, 50), Qt::red), screen->canvas);
    view.resize(200, 200);
    struct Case
    {
        ImageView::ContentMode mode;
        QRectF rect;
    };
    const Case cases[] = {
        {ImageView::ContentMode::ScaleToFill, QRectF(0, 0, 200, 200)},
        {ImageView::ContentMode::ScaleAspectFit, QRectF(0, 50, 200, 100)},
        {ImageView::ContentMode::ScaleAspectFill, QRectF(-100, 0, 400, 200)},
        {ImageView::ContentMode::Center, QRectF(50, 75, 100, 50)},
        {ImageView::ContentMode::Top, QRectF(50, 0, 100, 50)},
        {ImageView::ContentMode::Right, QRectF(100, 75, 100, 50)},
    };
    for (const Case &c : cases) {
        view.setContentMode(c.mode);
        EXPECT_EQ(view.imageRect(), c.rect) << int(c.mode);
    }
}

// A tall scaled picture is drawn in bands of device rows; every pixel comes out as one draw of
// the whole picture makes it, at each density and content mode (fractional offsets included).
TEST_F(ViewsFixture, ImageView_ScaledPictureInBands_PaintsAsOneDraw)
{
    QImage picture(QSize(173, 611), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256, 128 + (x + y) % 128));
    ImageView view(picture, screen->canvas);
    view.resize(157, 403);
    for (const qreal ratio : {1.0, 2.0, 3.0, 1.5}) {
        for (const ImageView::ContentMode mode : {ImageView::ContentMode::ScaleToFill, ImageView::ContentMode::ScaleAspectFit,
                                                  ImageView::ContentMode::ScaleAspectFill}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", mode " << int(mode));
            view.setContentMode(mode);
            const QSize pixels = (QSizeF(view.size()) * ratio).toSize();
            // Drawn three times, the later ones from the scaled picture kept, on a clear ground
            // and on an opaque one.
            for (const QColor ground : {QColor(Qt::transparent), QColor(30, 140, 90)}) {
                QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
                expected.setDevicePixelRatio(ratio);
                expected.fill(ground);
                {
                    QPainter p(&expected);
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                    p.setClipRect(view.rect());
                    p.drawImage(view.imageRect(), picture);
                }
                for (int round = 0; round < 3; ++round) {
                    SCOPED_TRACE(testing::Message() << "ground " << ground.name(QColor::HexArgb).toStdString() << ", round " << round);
                    QImage shown(pixels, QImage::Format_ARGB32_Premultiplied);
                    shown.setDevicePixelRatio(ratio);
                    shown.fill(ground);
                    view.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
                    EXPECT_TRUE(shown == expected);
                }
            }
        }
    }
}

// A scaled picture kept for a view shows the view's new picture, size or placement at once.
TEST_F(ViewsFixture, ImageView_ScaledPictureFollowsEveryChange)
{
    ImageView view(image(QSize(100, 50), Qt::red), screen->canvas);
    view.resize(60, 40);
    const auto shown = [&view] {
        QImage drawn(view.size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        view.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        return drawn;
    };
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(shown().pixelColor(30, 20), QColor(Qt::red));
    view.setImage(image(QSize(100, 50), Qt::blue));
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(shown().pixelColor(30, 20), QColor(Qt::blue));
    view.setContentMode(ImageView::ContentMode::ScaleAspectFit);
    for (int round = 0; round < 3; ++round) {
        const QImage drawn = shown();
        // 60 wide, 30 high, centred: white above and below.
        EXPECT_EQ(drawn.pixelColor(30, 2), QColor(Qt::white));
        EXPECT_EQ(drawn.pixelColor(30, 20), QColor(Qt::blue));
    }
    view.resize(80, 40);
    for (int round = 0; round < 3; ++round) {
        const QImage drawn = shown();
        EXPECT_EQ(drawn.size(), QSize(80, 40));
        EXPECT_EQ(drawn.pixelColor(79, 20), QColor(Qt::blue));
        EXPECT_EQ(drawn.pixelColor(0, 20), QColor(Qt::blue));
    }
}

TEST_F(ViewsFixture, ImageView_TintsTheShapeAndCyclesItsFramesOnTheClock)
{
    QImage shape(QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            shape.setPixelColor(x, y, Qt::black);
    ImageView view(shape, screen->canvas);
    view.resize(20, 20);
    view.setTintColor(QColor(0, 122, 255));
    const QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(10 * drawn.width() / 20, 10 * drawn.height() / 20), QColor(0, 122, 255));
    EXPECT_NE(drawn.pixelColor(1, 1), QColor(0, 122, 255));

    view.setAnimationImages({image(QSize(4, 4), Qt::red), image(QSize(4, 4), Qt::green)});
    view.setAnimationDuration(1.0);
    view.setAnimationRepeatCount(1);
    view.startAnimating();
    EXPECT_EQ(view.displayedImage().pixelColor(0, 0), QColor(Qt::red));
    harness.advance(0.6);
    EXPECT_EQ(view.displayedImage().pixelColor(0, 0), QColor(Qt::green));
    harness.advance(0.5);
    EXPECT_FALSE(view.isAnimating());
}

TEST_F(ViewsFixture, ActivityIndicator_TurnsOnTheClockAndHidesWhenStopped)
{
    ActivityIndicatorView spinner(ActivityIndicatorView::Style::Gray, screen->canvas);
    spinner.startAnimating();
    EXPECT_TRUE(spinner.isVisible());
    EXPECT_TRUE(harness.flush(100));
    harness.advance(0.25);
    EXPECT_NEAR(spinner.phase(), 0.25, 1e-6);
    spinner.stopAnimating();
    EXPECT_FALSE(spinner.isVisible());
}

TEST_F(ViewsFixture, SwitchAndPageDots_TapsChangeThemAndRunTheirActions)
{
    auto *toggle = new Switch(screen->canvas);
    toggle->move(20, 20);
    toggle->show();
    std::optional<bool> switched;
    toggle->setAction([&](bool on) { switched = on; });
    harness.tap(toggle);
    EXPECT_EQ(switched, true);
    toggle->setOn(false);
    EXPECT_EQ(switched, true);

    auto *dots = new PageControl(screen->canvas);
    dots->setNumberOfPages(3);
    dots->setGeometry(0, 100, 375, 37);
    dots->show();
    std::optional<int> page;
    dots->setAction([&](int p) { page = p; });
    harness.tapAt(dots->mapTo(dots->window(), QPoint(300, 18)));
    EXPECT_EQ(page, 1);
    dots->setHidesForSinglePage(true);
    dots->setNumberOfPages(1);
    EXPECT_FALSE(dots->isVisible());
}

TEST_F(ViewsFixture, ShapeView_StrokeEndFollowsAKeyedAnimationAndReturnsToTheModel)
{
    ShapeView ring(screen->canvas);
    QPainterPath path;
    path.addEllipse(QRectF(5, 5, 40, 40));
    ring.setPath(path);
    ring.setStrokeEnd(1.0);
    addAnimation(&ring, QStringLiteral("progress"), KeyedAnimation::strokeEnd(0, 1, 1.0));
    harness.advance(0.5);
    EXPECT_NEAR(ring.presentedStrokeEnd(), 0.5, 0.02);
    harness.advance(0.6);
    EXPECT_DOUBLE_EQ(ring.presentedStrokeEnd(), 1.0);
    EXPECT_TRUE(animationKeys(&ring).isEmpty());
}

TEST_F(ViewsFixture, SearchBar_ReturnSearchesAndCancelEndsEditing)
{
    struct Delegate : SearchBarDelegate
    {
        QStringList changes;
        int searches = 0, cancels = 0;
        void searchBarTextDidChange(SearchBar *, const QString &text) override { changes << text; }
        void searchBarSearchButtonClicked(SearchBar *) override { ++searches; }
        void searchBarCancelButtonClicked(SearchBar *) override { ++cancels; }
    } delegate;
    auto *bar = new SearchBar(screen->canvas);
    bar->setGeometry(0, 0, 375, 44);
    bar->setShowsCancelButton(true);
    bar->setDelegate(&delegate);
    bar->show();
    harness.type(bar->field(), QStringLiteral("ab"));
    EXPECT_EQ(delegate.changes, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    harness.pressReturn(bar->field());
    EXPECT_EQ(delegate.searches, 1);
    harness.tap(bar->cancelButton());
    EXPECT_EQ(delegate.cancels, 1);
    EXPECT_FALSE(bar->field()->hasFocus());
}

// A spinner turning over the glass, beside it or on it, repaints what lies under it at every
// frame, but the underlay is the same: the glass grabs it again only once it changes.
TEST_F(ViewsFixture, BlurView_GrabsOnlyWhenWhatLiesUnderItChanged)
{
    for (const bool onTheGlass : {false, true}) {
        SCOPED_TRACE(onTheGlass ? "the spinner on the glass" : "the spinner over the glass");
        auto *rows = new QWidget(screen->canvas);
        rows->setGeometry(screen->canvas->rect());
        rows->setAutoFillBackground(true);
        QPalette palette = rows->palette();
        palette.setColor(QPalette::Window, Qt::blue);
        rows->setPalette(palette);
        rows->show();
        auto *blur = new BlurView(BlurView::Style::Light, screen->canvas);
        blur->setGeometry(0, 0, 375, 200);
        blur->show();
        auto *spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, onTheGlass ? blur->contentView() : screen->canvas.data());
        spinner->setGeometry(170, 80, 37, 37);
        spinner->show();
        spinner->raise();
        spinner->startAnimating();
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !blur->underlay().isNull(); }, 5000));
        // The glass's own first repaint asks for one more look, which finds the same picture.
        harness.advance(0.2);
        platform::dispatch::runMainFor(100);
        const int settled = blur->grabCount();

        harness.advance(2);
        EXPECT_EQ(blur->grabCount(), settled) << "120 frames of the spinner over an unchanged underlay";

        palette.setColor(QPalette::Window, Qt::green);
        rows->setPalette(palette);
        rows->update();
        ASSERT_TRUE(platform::dispatch::runMainUntil([&] {
            harness.advance(1.0 / 60);
            return blur->grabCount() > settled;
        }, 5000)) << "what lies under it changed";
        const QImage after = blur->underlay();
        const QColor middle = after.pixelColor(after.width() / 4, after.height() / 4);
        EXPECT_GT(middle.green(), middle.blue() + 60);
        delete spinner;
        delete blur;
        delete rows;
    }
}

namespace {

// Counts a widget's paint events.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

// Under the glass a picture turns its frames and a panel repaints at every frame, yet what they
// show stays the same: the glass blurs the still screen once, and again only once it changes.
TEST_F(ViewsFixture, BlurView_OverAStillScreenThatRepaints_BlursItOnce)
{
    auto *rows = new QWidget(screen->canvas);
    rows->setGeometry(screen->canvas->rect());
    rows->setAutoFillBackground(true);
    QPalette palette = rows->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    rows->setPalette(palette);
    rows->show();
    auto *logo = new ImageView(QImage(), screen->canvas);
    logo->setGeometry(100, 40, 60, 60);
    logo->setAnimationImages({image(QSize(60, 60), Qt::red), image(QSize(60, 60), Qt::red)});
    logo->show();
    logo->startAnimating();
    auto *blur = new BlurView(BlurView::Style::Dark, screen->canvas);
    blur->setGeometry(0, 0, 375, 300);
    blur->show();
    const int repaintEveryFrame = AnimationClock::shared().addFrameCallback([rows](double) { rows->update(); });
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] {
        harness.advance(1.0 / 60);
        return !blur->underlay().isNull();
    }, 5000));
    harness.advance(0.2);
    platform::dispatch::runMainFor(100);
    const int blurred = blur->blurCount();
    EXPECT_EQ(blurred, 1);

    // 120 frames, a real frame's time each, so the glass may look at every one.
    for (int frame = 0; frame < 120; ++frame) {
        harness.advance(1.0 / 60);
        platform::dispatch::runMainFor(16);
    }
    EXPECT_GT(blur->grabCount(), 1) << "what lies under it repainted";
    EXPECT_EQ(blur->blurCount(), blurred) << "a still screen is blurred once";

    palette.setColor(QPalette::Window, Qt::green);
    rows->setPalette(palette);
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] {
        harness.advance(1.0 / 60);
        return blur->blurCount() > blurred;
    }, 5000)) << "what lies under it changed";
    AnimationClock::shared().removeFrameCallback(repaintEveryFrame);
    delete blur;
    delete logo;
    delete rows;
}

// An animation of pictures repaints when it moves to another picture, not at every frame.
TEST_F(ViewsFixture, ImageViewAnimation_RepaintsOncePerPictureShown)
{
    auto *logo = new ImageView(QImage(), screen->canvas);
    logo->setGeometry(100, 40, 60, 60);
    logo->setAnimationImages({image(QSize(60, 60), Qt::red), image(QSize(60, 60), Qt::blue)});
    logo->setAnimationDuration(1.0);
    logo->show();
    harness.advance(0.1);
    PaintCounter paints;
    logo->installEventFilter(&paints);
    logo->startAnimating();
    harness.advance(2.25);
    // Five pictures shown in 2.25 seconds; never 135 repaints.
    EXPECT_GE(paints.paints, 3);
    EXPECT_LE(paints.paints, 8);
    EXPECT_EQ(logo->displayedImage().pixelColor(0, 0), QColor(Qt::red));
    logo->removeEventFilter(&paints);
    delete logo;
}

TEST_F(ViewsFixture, BlurView_WashesWhatLiesBehindWithItsTint)
{
    screen->canvas->setAutoFillBackground(true);
    QPalette palette = screen->canvas->palette();
    palette.setColor(QPalette::Window, Qt::black);
    screen->canvas->setPalette(palette);
    auto *blur = new BlurView(BlurView::Style::ExtraLight, screen->canvas);
    blur->setGeometry(0, 0, 100, 100);
    blur->show();
    const QImage drawn = screen->canvas->grab(QRect(0, 0, 100, 100)).toImage();
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_GT(middle.red(), 150);
    EXPECT_LT(middle.red(), 255);
}
