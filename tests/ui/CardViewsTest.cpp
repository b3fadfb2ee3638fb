// The rotating spinner and the card layout's image and glyph label views, also as a card's
// document makes them.

#include "ui/UiRegistration.h"
#include "ui/ZLCustomImageView.h"
#include "ui/ZLCustomLabel.h"
#include "ui/ZLSpinnerView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Error.h"
#include "platform/kit/Font.h"
#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace kit;

namespace {

// One full turn in radians, the unit of the animations' end values.
constexpr double TwoPi = 2 * std::numbers::pi;

// The colour of the image's most opaque pixel: the tint of a recoloured icon.
QColor tintOf(const QImage &image)
{
    // This format is not premultiplied, so the red, green and blue of a half-transparent pixel are
    // not scaled down by its alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QColor best;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = argb.pixelColor(x, y);
            // The first pixel is taken whatever its alpha. After that a pixel must be strictly
            // more opaque to win, so among equals the earliest stays.
            if (!best.isValid() || c.alpha() > best.alpha())
                best = c;
        }
    // Makes the result comparable with an opaque colour even if no pixel of the icon is fully
    // opaque.
    best.setAlpha(255);
    return best;
}

// Gives each test its own harness and an empty root view to put widgets in. The clock is in
// stepped mode, so a test moves animation time itself by advancing the harness.
class CardViewsTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, so the registration is in place when the
    // tests further down load cards from documents.
    static void SetUpTestSuite() { registerUiInterfaceFiles(); }
    void SetUp() override { harness.setRootViewController(root); }
    template <class T>
    T *place(T *widget, const QRect &frame)
    {
        // The root view becomes the Qt parent and so the owner, which is why most tests never
        // delete what they place. Changing the parent also hides a widget, so show() has to come
        // after it.
        widget->setParent(root->view());
        widget->setGeometry(frame);
        widget->show();
        return widget;
    }

    test::Harness harness{DeviceProfile::tablet(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> root = std::make_shared<ViewController>();
    // Read from the skin and not written as a number, so the tint checks follow the skin in use.
    const QColor placeholder = SkinManager::defaultManager().colors().cellPlaceholderColor();
};

} // namespace

// Runs each axis number with a sense of turning and compares both the key path's name and the
// animation that was really added.
TEST_F(CardViewsTest, Spinner_AxisChoosesTheKeyPathAndTheFlagTheSenseOfAFullTurnInTwoSeconds)
{
    struct Case
    {
        // 0 and 3 turn about z, 1 about x and 2 about y. Numbers outside 0 to 3, negative and very
        // large ones included, fall back to x.
        qint64 axis;
        bool clockwise;
        KeyedAnimation::KeyPath path;
        const char *keyPath;
        // The sense shows in the sign of the end value: a clockwise turn ends at plus two pi, the
        // other at minus two pi, both from 0.
        double to;
    } cases[] = {
        {0, true, KeyedAnimation::KeyPath::Rotation, "transform.rotation.z", TwoPi},
        {3, false, KeyedAnimation::KeyPath::Rotation, "transform.rotation.z", -TwoPi},
        {1, true, KeyedAnimation::KeyPath::RotationX, "transform.rotation.x", TwoPi},
        {2, false, KeyedAnimation::KeyPath::RotationY, "transform.rotation.y", -TwoPi},
        {4, true, KeyedAnimation::KeyPath::RotationX, "transform.rotation.x", TwoPi},
        {-1, true, KeyedAnimation::KeyPath::RotationX, "transform.rotation.x", TwoPi},
        {std::numeric_limits<qint64>::max(), false, KeyedAnimation::KeyPath::RotationX, "transform.rotation.x", -TwoPi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.axis);
        EXPECT_EQ(rotationKeyPath(c.axis), QLatin1String(c.keyPath));
        auto *spinner = place(new ZLSpinnerView, QRect(10, 10, 40, 40));
        spinner->startRotationAnimation({}, c.axis, c.clockwise, ImageView::ContentMode::Center);
        const std::optional<KeyedAnimation> turn = animationForKey(spinner, ZLSpinnerView::AnimationKey);
        // An assertion that stops the test, because the lines below dereference the optional.
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->keyPath, c.path);
        EXPECT_DOUBLE_EQ(turn->to, c.to);
        EXPECT_DOUBLE_EQ(turn->from, 0);
        EXPECT_DOUBLE_EQ(turn->duration, 2.0);
        // A count this large stands for a turn that has no end in practice.
        EXPECT_GE(turn->repeatCount, double(std::numeric_limits<float>::max()));
        EXPECT_EQ(turn->curve.kind, TimingCurve::Kind::Linear);
        EXPECT_EQ(spinner->contentMode(), ImageView::ContentMode::Center);
        // Removes the spinner before the next case places another one at the same spot under the
        // root.
        delete spinner;
    }
}

TEST_F(CardViewsTest, Spinner_PlainStartsTurnAboutYAspectFitOrCentredWithTheGivenImageUntinted)
{
    auto *spinner = place(new ZLSpinnerView, QRect(10, 10, 40, 40));
    // Without arguments the turn is about y, clockwise, and the content mode becomes aspect fit.
    // With an image, as below, it becomes centred instead.
    spinner->startRotationAnimation();
    EXPECT_EQ(animationForKey(spinner, ZLSpinnerView::AnimationKey)->keyPath, KeyedAnimation::KeyPath::RotationY);
    EXPECT_DOUBLE_EQ(animationForKey(spinner, ZLSpinnerView::AnimationKey)->to, TwoPi);
    EXPECT_EQ(spinner->contentMode(), ImageView::ContentMode::ScaleAspectFit);

    QImage given(8, 8, QImage::Format_ARGB32);
    given.fill(Qt::green);
    spinner->startRotationAnimation(given);
    EXPECT_EQ(animationForKey(spinner, ZLSpinnerView::AnimationKey)->keyPath, KeyedAnimation::KeyPath::RotationY);
    EXPECT_EQ(spinner->contentMode(), ImageView::ContentMode::Center);
    // Equality with the given image shows that its pixels were not recoloured. ZLCustomImageView
    // differs: it tints a given image before it turns.
    EXPECT_EQ(spinner->image(), given);
    // A second start replaced the first: one turn runs.
    EXPECT_EQ(animationKeys(spinner), QStringList{ZLSpinnerView::AnimationKey});
    // A null image keeps the current one.
    spinner->startRotationAnimation(QImage());
    EXPECT_EQ(spinner->image(), given);
}

TEST_F(CardViewsTest, Spinner_StopRestoresTheContentModeBeforeTheLatestStartAndRemovesEveryAnimation)
{
    auto *spinner = place(new ZLSpinnerView, QRect(10, 10, 40, 40));
    // This mode differs from the one the start below asks for, so a stop that restored nothing
    // would be noticed.
    spinner->setContentMode(ImageView::ContentMode::ScaleToFill);
    // A stop without a start leaves the mode.
    spinner->stopRotationAnimation();
    EXPECT_EQ(spinner->contentMode(), ImageView::ContentMode::ScaleToFill);
    spinner->startRotationAnimation({}, ZLSpinnerAxisZ, true, ImageView::ContentMode::Center);
    // An animation the spinner did not add itself. It must go as well, since the stop clears all
    // keys and not just the spinner's own.
    addAnimation(spinner, QStringLiteral("other"), KeyedAnimation::opacity(1, 0, 5));
    spinner->stopRotationAnimation();
    EXPECT_EQ(spinner->contentMode(), ImageView::ContentMode::ScaleToFill);
    EXPECT_TRUE(animationKeys(spinner).isEmpty());
    // The remembered mode is still there after the stop, so its presence does not mean that a turn
    // is running.
    ASSERT_TRUE(spinner->oldScaleAspect());
    EXPECT_EQ(*spinner->oldScaleAspect(), ImageView::ContentMode::ScaleToFill);
}

TEST_F(CardViewsTest, Spinner_MadeInCodeShowsTheCloudInThePlaceholderColourAndRetintsOnlyAnImage)
{
    const QImage cloud = ZLFormats::imageNamed(ZLSpinnerView::DefaultImageName);
    // If the picture could not be found, the size and tint checks below would have nothing to
    // compare with.
    ASSERT_FALSE(cloud.isNull());
    auto *spinner = place(new ZLSpinnerView, QRect(10, 10, 40, 40));
    ASSERT_FALSE(spinner->image().isNull());
    EXPECT_EQ(spinner->image().size(), cloud.size());
    EXPECT_EQ(tintOf(spinner->image()), placeholder);
    EXPECT_DOUBLE_EQ(spinner->perspective(), -1.0 / 500);

    spinner->maskColor(QColor(Qt::red));
    EXPECT_EQ(tintOf(spinner->image()), QColor(Qt::red));
    // Passing no colour clears the stored one and brings the placeholder colour back; it does not
    // leave the picture red.
    spinner->maskColor(std::nullopt);
    EXPECT_EQ(tintOf(spinner->image()), placeholder);
    EXPECT_FALSE(spinner->storedMaskColor());

    // With no image there is nothing to tint: the colour is stored, but the view must not make up
    // a picture for it.
    spinner->setImage({});
    spinner->maskColor(QColor(Qt::blue));
    EXPECT_TRUE(spinner->image().isNull());
    EXPECT_EQ(spinner->storedMaskColor(), QColor(Qt::blue));
}

TEST_F(CardViewsTest, Spinner_TurnsInDepthAboutYAndInstantAnimationsNeverEndIt)
{
    auto *spinner = place(new ZLSpinnerView, QRect(10, 10, 40, 40));
    spinner->startRotationAnimation();
    // A full turn takes 2 seconds, so 0.5 seconds is a quarter, an angle of half pi.
    harness.advance(0.5);
    // A quarter turn about y, seen through the perspective: a projective picture.
    const QTransform shown = view::presentationTransform(spinner);
    // m11 is the cosine of the angle, which is 0 at a quarter turn, so the picture is seen edge
    // on. m13 is the sine, here 1, times the size of the perspective, 1/500.
    EXPECT_NEAR(shown.m11(), 0.0, 0.05);
    EXPECT_NEAR(shown.m13(), 1.0 / 500, 1e-4);
    EXPECT_TRUE(shown.type() == QTransform::TxProject);

    // Even in instant mode the endless turn stays attached, and it must not keep the clock busy,
    // or code that waits for the clock to become idle would never go on. The next test's harness
    // is built with the stepped mode again.
    AnimationClock::shared().setMode(AnimationClock::Mode::Instant);
    harness.flush();
    EXPECT_TRUE(animationForKey(spinner, ZLSpinnerView::AnimationKey));
    EXPECT_TRUE(AnimationClock::shared().isIdle());
    spinner->stopRotationAnimation();
    // Stopping has to take the turn out of the shown transform at once, with no further step of
    // the clock.
    EXPECT_TRUE(view::presentationTransform(spinner).isIdentity());
}

TEST_F(CardViewsTest, ImageView_NameAndColourInEitherOrderGiveTheSameTintedPicture)
{
    const QString name = QStringLiteral("phone_icon");
    ASSERT_FALSE(ZLFormats::imageNamed(name).isNull());
    const QColor red(Qt::red);
    // One view for each order of name and colour, first for the static picture and then for the
    // placeholder. A document may give the two in either order, so neither setter may rely on the
    // other having run.
    ZLCustomImageView nameFirst, colourFirst, placeHolderFirst, placeHolderColourFirst;
    nameFirst.setStaticImageName(name);
    nameFirst.setStaticImageColor(red);
    colourFirst.setStaticImageColor(red);
    colourFirst.setStaticImageName(name);
    placeHolderFirst.setPlaceHolderImageName(name);
    placeHolderFirst.setPlaceHolderImageColor(red);
    placeHolderColourFirst.setPlaceHolderImageColor(red);
    placeHolderColourFirst.setPlaceHolderImageName(name);
    // Built directly from the icon and the colour, so the views are compared with an independent
    // result and not just with each other.
    const QImage expected = ZLFormats::maskedIcon(ZLFormats::imageNamed(name), red);
    for (const ZLCustomImageView *view : {&nameFirst, &colourFirst, &placeHolderFirst, &placeHolderColourFirst})
        EXPECT_EQ(view->image(), expected);
    // The stored placeholder itself is tinted, not merely the picture on show.
    EXPECT_EQ(placeHolderFirst.placeHolderImage(), expected);

    // A name that names no image, or a colour the document left out, changes nothing.
    nameFirst.setStaticImageName(QStringLiteral("no_such_image"));
    EXPECT_EQ(nameFirst.image(), expected);
    nameFirst.setStaticImageColor(QColor());
    EXPECT_EQ(nameFirst.image(), expected);
    ZLCustomImageView none;
    none.setPlaceHolderImageName(QStringLiteral("no_such_image"));
    EXPECT_TRUE(none.placeHolderImage().isNull());
    EXPECT_TRUE(none.image().isNull());

    // The static picture comes back after another one was shown.
    nameFirst.setImage(QImage());
    // Setting the same name again has to rebuild the picture. A setter that returned early for an
    // unchanged name would leave the view empty.
    nameFirst.setStaticImageName(name);
    nameFirst.setImage(QImage());
    // No setter runs after the image was cleared, so the picture has to come from the name and
    // colour the view has kept.
    nameFirst.populateStaticImage();
    EXPECT_EQ(nameFirst.image(), expected);

    // This view was given neither colour, so both getters fall back to the skin.
    EXPECT_EQ(none.enabledSmartImageColorOrDefault(), SkinManager::defaultManager().colors().cellSelectedColor());
    EXPECT_EQ(none.disabledSmartImageColorOrDefault(), SkinManager::defaultManager().colors().disabledColor());
}

TEST_F(CardViewsTest, ImageView_SpinnerSizeIsCentredInTheViewsOwnBoundsWhereverTheViewSits)
{
    // A view made by fromArchive() has a spinner, while one made with plain new has none. The
    // offset of 200 and 300 is there to reveal a mix-up of frame and bounds.
    auto *view = place(ZLCustomImageView::fromArchive(), QRect(200, 300, 100, 60));
    ASSERT_TRUE(view->spinnerImageView());
    EXPECT_FALSE(view->isSpinnerShown());
    view->animateImageAroundAxisIsColckWiseImageSize({}, ZLSpinnerAxisZ, true, QSizeF(40, 40));
    EXPECT_TRUE(view->isSpinnerShown());
    EXPECT_EQ(view->spinnerImageView()->parentWidget(), view);
    // The spinner is a child of the view, so its position counts from the view's corner: (100 -
    // 40) / 2 = 30 and (60 - 40) / 2 = 10. Centring in the frame would have given 230 and 310.
    EXPECT_EQ(view->spinnerImageView()->geometry(), QRect(30, 10, 40, 40));
    // No image given: the spinner keeps its own cloud.
    EXPECT_EQ(tintOf(view->spinnerImageView()->image()), placeholder);
    EXPECT_EQ(view->spinnerImageView()->contentMode(), ImageView::ContentMode::ScaleAspectFit);

    // A given image turns in the spinner colour.
    view->setSpinnerColor(Qt::blue);
    view->animateImageAroundAxisIsColckWiseImageSize(ZLFormats::imageNamed(QStringLiteral("phone_icon")), ZLSpinnerAxisX, false,
                                                     QSizeF(40, 40));
    EXPECT_EQ(tintOf(view->spinnerImageView()->image()), QColor(Qt::blue));
    // Counter-clockwise was asked for, hence the negative end.
    EXPECT_DOUBLE_EQ(animationForKey(view->spinnerImageView(), ZLSpinnerView::AnimationKey)->to, -TwoPi);

    view->endAnimate();
    EXPECT_FALSE(view->isSpinnerShown());
    EXPECT_TRUE(animationKeys(view->spinnerImageView()).isEmpty());
    // Again on a spinner not shown: nothing.
    view->endAnimate();
    EXPECT_FALSE(view->isSpinnerShown());

    // The size passed to the earlier calls was for those runs alone. No size was set on the view
    // itself, so the spinner now fills it.
    view->animate();
    EXPECT_EQ(view->spinnerImageView()->geometry(), view->rect());
    EXPECT_EQ(animationForKey(view->spinnerImageView(), ZLSpinnerView::AnimationKey)->keyPath, KeyedAnimation::KeyPath::RotationY);
}

TEST_F(CardViewsTest, ImageView_SpinnerSizeFromTheDocumentIsUsedOnlyWhenBothSidesAreUsable)
{
    struct Case
    {
        const char *name;
        // A size with a side that is zero, negative, infinite or not a number is dropped as a
        // whole, and the view's own 100 by 60 is used. A merely huge one is cut to the maximum on
        // both sides.
        QSizeF given;
        QSizeF used;
    } cases[] = {
        {"both given", {40, 40}, {40, 40}},
        {"height 0", {40, 0}, {100, 60}},
        {"negative", {-5, 40}, {100, 60}},
        {"not a number", {std::nan(""), 40}, {100, 60}},
        {"infinite", {40, std::numeric_limits<double>::infinity()}, {100, 60}},
        {"far beyond the view", {1e9, 1e9}, {ZLCustomImageView::MaximumSpinnerSide, ZLCustomImageView::MaximumSpinnerSide}},
    };
    auto *view = place(ZLCustomImageView::fromArchive(), QRect(200, 300, 100, 60));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view->setSpinnerImageSize(c.given);
        EXPECT_EQ(view->spinnerSizeToUse(), c.used);
        // The same size now goes in as an argument and skips the setter, so the limit has to hold
        // on this path too.
        view->animateImageAroundAxisIsColckWiseImageSize({}, ZLSpinnerAxisZ, true, c.given);
        EXPECT_LE(view->spinnerImageView()->width(), int(ZLCustomImageView::MaximumSpinnerSide));
        view->endAnimate();
    }
    // No name was set on this view so far, so this is the fallback.
    EXPECT_EQ(view->spinnerImageNameToUse(), "icon_map1");
    view->setSpinnerImageName(QStringLiteral("icon_cloud"));
    EXPECT_EQ(view->spinnerImageNameToUse(), "icon_cloud");
}

TEST_F(CardViewsTest, ImageView_AutomaticSourceTypeReadsTheValue)
{
    struct Case
    {
        // Type 4 picks the type from the value: in these cases the web address gives 1, other text
        // of two or more characters gives 2 and anything shorter gives 0. Other types, even the
        // unlisted 9, come back unchanged whatever the value is.
        uint type;
        const char *value;
        uint resolved;
    } cases[] = {
        {4, "https://publisher.example/images/site.png", 1}, {4, "89504e470d0a1a0a", 2}, {4, "ab", 2},
        {4, "a", 0}, {4, "", 0}, {1, "a", 1}, {2, "", 2}, {3, "http", 3}, {9, "http", 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZLCustomImageView::resolvedSourceType(c.type, QString::fromLatin1(c.value)), c.resolved) << c.type << " " << c.value;
}

TEST_F(CardViewsTest, ImageView_MadeInCodeHasNoSpinnerAndItsSpinnerOperationsDoNothing)
{
    auto *view = place(new ZLCustomImageView, QRect(0, 0, 100, 60));
    // The calls below must cope with this null pointer, since a view made in code has no spinner
    // to start or stop.
    EXPECT_FALSE(view->spinnerImageView());
    view->animate();
    view->animateImageAroundAxisIsColckWiseImageSize({}, ZLSpinnerAxisZ, true, QSizeF(40, 40));
    view->endAnimate();
    EXPECT_FALSE(view->isSpinnerShown());
    // Searches all descendants, so a spinner that was created but left hidden would be found too.
    for (QWidget *child : view->findChildren<QWidget *>())
        EXPECT_FALSE(dynamic_cast<ZLSpinnerView *>(child));
}

TEST_F(CardViewsTest, Label_SizeThenNameKeepsTheSizeAndAGlyphCodeBecomesItsCharacter)
{
    ZLCustomLabel label;
    // Family and size both differ from what is set later, so each setter can be seen to change its
    // own part and keep the other.
    QFont start(QStringLiteral("DejaVu Sans"));
    kit::setFontSize(start, 10);
    label.setFont(start);
    label.setFontSize(14);
    EXPECT_EQ(label.font().family(), "DejaVu Sans");
    EXPECT_EQ(kit::fontSize(label.font()), 14);
    label.setFontName(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(label.font().family(), "DejaVu Serif");
    EXPECT_EQ(kit::fontSize(label.font()), 14);

    // The text is read as a hexadecimal code: "e900" becomes the single character U+E900, which
    // lies in the private use area where icon fonts keep their glyphs.
    label.setFontValue(QStringLiteral("e900"));
    EXPECT_EQ(label.text(), QString(QChar(0xE900)));
    // As plain text the character can't be taken for the start of markup.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    label.setFontColor(Qt::red);
    EXPECT_EQ(label.textColor(), QColor(Qt::red));

    EXPECT_EQ(label.enabledFontColorOrDefault(), SkinManager::defaultManager().colors().cellSelectedColor());
    EXPECT_EQ(label.disabledFontColorOrDefault(), SkinManager::defaultManager().colors().disabledColor());
    // The skin's colour is a fallback only: once the label has a colour of its own, that one is
    // returned.
    label.setDisabledFontColor(Qt::green);
    EXPECT_EQ(label.disabledFontColorOrDefault(), QColor(Qt::green));
}

TEST_F(CardViewsTest, Label_BadFieldsFromADocumentCountAsNotGivenOrAreCut)
{
    ZLCustomLabel label;
    label.setText(QStringLiteral("kept"));
    QFont start = label.font();
    kit::setFontSize(start, 12);
    label.setFont(start);
    // Zero counts as not given, so the size stays at 12; the oversized value below is cut to the
    // maximum and not ignored.
    label.setFontSize(0);
    EXPECT_EQ(kit::fontSize(label.font()), 12);
    label.setFontSize(100000);
    EXPECT_EQ(kit::fontSize(label.font()), int(ZLCustomLabel::MaximumFontSize));
    // Neither text that is not hexadecimal, nor an empty one, nor the code 0 names a character to
    // show, so the label keeps its text.
    for (const char *garbage : {"zz", "", "0", "-"}) {
        label.setFontValue(QString::fromLatin1(garbage));
        EXPECT_EQ(label.text(), "kept") << garbage;
    }
    const QColor before = label.textColor();
    label.setFontColor(QColor());
    EXPECT_EQ(label.textColor(), before);
    // An empty name must not reset the font: the size reached above stays.
    label.setFontName(QString());
    EXPECT_EQ(kit::fontSize(label.font()), int(ZLCustomLabel::MaximumFontSize));
}

namespace {

// The XML declaration has to be the very first text, so it follows the opening parenthesis without
// a line break. Tests below replace the label's class name and its font name by their exact
// spelling, so a change here must be carried over to them.
const char *const CardDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Card</class>
 <widget class="QWidget" name="Card">
  <property name="geometry"><rect><x>0</x><y>0</y><width>240</width><height>100</height></rect></property>
  <widget class="ZLCustomLabel" name="glyph">
   <property name="geometry"><rect><x>10</x><y>10</y><width>60</width><height>40</height></rect></property>
   <property name="fontSize"><number>14</number></property>
   <property name="fontName"><string>DejaVu Sans</string></property>
   <property name="fontValue"><string>e900</string></property>
   <property name="fontColor"><color><red>255</red><green>0</green><blue>0</blue></color></property>
   <property name="disabledFontValue"><string>e901</string></property>
   <property name="tag"><number>7</number></property>
  </widget>
  <widget class="ZLCustomImageView" name="picture">
   <property name="geometry"><rect><x>100</x><y>20</y><width>100</width><height>60</height></rect></property>
   <property name="staticImageColor"><color><red>0</red><green>0</green><blue>255</blue></color></property>
   <property name="staticImageName"><string>phone_icon</string></property>
   <property name="sourceType"><number>3</number></property>
   <property name="spinnerImageSize"><sizef><width>40</width><height>40</height></sizef></property>
   <property name="spinnerAxis"><number>3</number></property>
   <property name="isSpinnerCounterClockWise"><bool>true</bool></property>
  </widget>
 </widget>
</ui>
)";

} // namespace

TEST_F(CardViewsTest, Document_MakesTheCardViewsThroughTheirSettersWithTheSpinnerOnTheLoaderPath)
{
    platform::Error error;
    std::unique_ptr<QWidget> card = InterfaceDocumentLoader::load(QByteArray(CardDocument), &error);
    // The test stops here if loading failed, with the loader's own message, because all that
    // follows looks inside the card.
    ASSERT_TRUE(card) << error.localizedDescription().toStdString();
    auto *glyph = card->findChild<ZLCustomLabel *>(QStringLiteral("glyph"));
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->text(), QString(QChar(0xE900)));
    EXPECT_EQ(kit::fontSize(glyph->font()), 14);
    EXPECT_EQ(glyph->font().family(), "DejaVu Sans");
    EXPECT_EQ(glyph->textColor(), QColor(Qt::red));
    EXPECT_EQ(glyph->disabledFontValue(), "e901");
    EXPECT_EQ(view::tag(glyph), 7);
    // Every field went through its setter: none is left as a dynamic property.
    const QStringList fields{QStringLiteral("fontSize"), QStringLiteral("fontName"), QStringLiteral("fontValue"),
                             QStringLiteral("fontColor"), QStringLiteral("disabledFontValue"), QStringLiteral("sourceType"),
                             QStringLiteral("staticImageName"), QStringLiteral("staticImageColor"), QStringLiteral("spinnerImageSize"),
                             QStringLiteral("spinnerAxis"), QStringLiteral("isSpinnerCounterClockWise")};
    // Qt's setProperty() accepts a name the class does not declare and quietly stores it as a
    // dynamic property. Collecting those names reveals a field that never reached its setter.
    const auto dynamicFields = [&fields](const QObject *object) {
        QStringList found;
        for (const QByteArray &name : object->dynamicPropertyNames())
            if (fields.contains(QString::fromLatin1(name)))
                found << QString::fromLatin1(name);
        return found;
    };
    EXPECT_TRUE(dynamicFields(glyph).isEmpty()) << dynamicFields(glyph).join(u',').toStdString();

    auto *picture = card->findChild<ZLCustomImageView *>(QStringLiteral("picture"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->sourceType(), 3u);
    // The document gives the colour before the name, and the picture must still come out in blue.
    EXPECT_EQ(picture->image(), ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("phone_icon")), Qt::blue));
    EXPECT_EQ(picture->spinnerImageSize(), QSizeF(40, 40));
    // Axis and sense are just stored at this point: loading a card does not start the spinner, as
    // the checks below confirm.
    EXPECT_EQ(picture->spinnerAxis(), 3);
    EXPECT_TRUE(picture->isSpinnerCounterClockWise());
    ASSERT_TRUE(picture->spinnerImageView());
    EXPECT_FALSE(picture->isSpinnerShown());
    EXPECT_TRUE(dynamicFields(picture).isEmpty()) << dynamicFields(picture).join(u',').toStdString();
}

TEST_F(CardViewsTest, Document_AClassNobodyRegisteredIsStillRefused)
{
    QByteArray document(CardDocument);
    // Only the class name changes, so the document stays well formed and the refusal comes from
    // the class and not from a parsing error.
    document.replace("ZLCustomLabel", "ZLSecretWidget");
    platform::Error error;
    EXPECT_FALSE(InterfaceDocumentLoader::load(document, &error));
    EXPECT_EQ(error.code(), InterfaceDocumentLoader::DisallowedClassError);
    // The refusal must not cost the registered classes their place, nor add the refused name to
    // the list.
    EXPECT_TRUE(InterfaceDocumentLoader::allowedWidgetClasses().contains(QStringLiteral("ZLCustomImageView")));
    EXPECT_FALSE(InterfaceDocumentLoader::allowedWidgetClasses().contains(QStringLiteral("ZLSecretWidget")));
}

TEST_F(CardViewsTest, Document_AFontNameIsTheNamedFaceAtTheLabelsSizeAndOneNamingNoFontGivesTheBodyFont)
{
    struct Case
    {
        const char *fontName;
        // Null stands for the family of the body font, which is known only at run time.
        const char *family;
        QFont::Weight weight;
        int size;
    };
    const QFont body = kit::bodyFont();
    const Case cases[] = {
        // A family with its face, as card authors name fonts.
        {"DejaVuSans-Bold", "DejaVu Sans", QFont::Bold, 14},
        {"DejaVu Serif", "DejaVu Serif", QFont::Normal, 14},
        // No such font: the label shows what it would with no font of its own.
        {"NoSuchFontAnywhere-Black", nullptr, body.weight(), int(kit::fontSize(body))},
    };
    for (const Case &c : cases) {
        QByteArray document(CardDocument);
        // The search text includes the tags, so the font name is replaced and the document's other
        // strings stay.
        document.replace("<string>DejaVu Sans</string>", QByteArray("<string>") + c.fontName + "</string>");
        platform::Error error;
        std::unique_ptr<QWidget> card = InterfaceDocumentLoader::load(document, &error);
        ASSERT_TRUE(card) << error.localizedDescription().toStdString();
        auto *glyph = card->findChild<ZLCustomLabel *>(QStringLiteral("glyph"));
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->font().family(), c.family ? QString::fromLatin1(c.family) : body.family()) << c.fontName;
        EXPECT_EQ(glyph->font().weight(), c.weight) << c.fontName;
        // A font that can't be found gives the body font with its own size and weight: the 14 from
        // the document and the "Black" in the name both have no effect then.
        EXPECT_EQ(kit::fontSize(glyph->font()), c.size) << c.fontName;
        // The glyph does not depend on the font: a missing one must not cost the label its
        // character.
        EXPECT_EQ(glyph->text(), QString(QChar(0xE900))) << c.fontName;
    }
}
