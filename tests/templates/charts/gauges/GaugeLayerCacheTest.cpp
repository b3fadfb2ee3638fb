// The gauges paint what stands still from pictures: what a view shows through them is, pixel for
// pixel, what its layers paint directly, at each scale, while animations run and after they end,
// and a picture never outlives a change of colour, size or value.

#include "tests/support/PixelDifference.h"
#include "GaugesTestSupport.h"

#include "templates/charts/gauges/GaugeLayerCache.h"
#include "templates/charts/gauges/UIColor.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/test/Harness.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPalette>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace {

QImage blank(const QSize &size, double scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

// Through the view's own paint, so through its pictures.
template <class View>
QImage rendered(View &view, double scale)
{
    QImage image = blank(view.size(), scale);
    view.render(&image);
    return image;
}

// Every layer painted straight onto the image, no pictures.
template <class View>
QImage direct(View &view, double scale)
{
    QImage image = blank(view.size(), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const GaugeLayerGroup *group : A::containers(view))
        group->paint(painter);
    return image;
}

::testing::AssertionResult samePixels(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first.x() << ", " << first.y();
}

// Pixels that differ by at most `tolerance` in each channel.
::testing::AssertionResult pixelsWithin(const QImage &actual, const QImage &expected, int tolerance)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            const int most = tests::channelDifference(a, e);
            if (most > tolerance && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ by more than " << tolerance << ", the first at " << first.x()
                                         << ", " << first.y();
}

void needleTile(ZLRadialGaugeView &gauge)
{
    gauge.setBackgroundRadiusColor(UIColor::rgba(QStringLiteral("A0A4A8")));
    gauge.setNeedsButification(true);
    const char *colors[] = {"d9534f", "f0ad4e", "f7e463", "a3d977", "5cb85c"};
    for (int i = 0; i < 5; ++i)
        gauge.addRangeFromStartValue(i * 0.2, (i + 1) * 0.2, UIColor::rgba(QString::fromLatin1(colors[i])), i % 2 == 0);
    gauge.addTickLineAtValue(0.75, UIColor::rgba(QStringLiteral("b8b8b8")), QStringLiteral("75.0"));
    gauge.setMinValue(0);
    gauge.setMaxValue(250000);
    gauge.setValue(0.6);
    gauge.resize(240, 150);
    gauge.setContentsMargins(20, 0, 20, 24);
    gauge.reDraw();
}

void circleTile(ZLCircleGaugeView &gauge)
{
    gauge.resize(150, 150);
    gauge.setContentsMargins(4, 4, 4, 4);
    gauge.setStartAngle(3 * pi / 2);
    gauge.setEndAngle(gauge.startAngle() + 2 * pi);
    gauge.setBackgroundCircleColor(UIColor::rgba(QStringLiteral("A0A4A8")));
    gauge.setForegroundCircleColor(UIColor::rgba(QStringLiteral("5cb85c")));
    gauge.setValue(0.7);
}

struct Moment
{
    const char *name;
    double scale;
    double animatedFor; // seconds into the animation; none when negative
};

// Test lines name a case by its name.
void PrintTo(const Moment &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

const Moment kMoments[] = {
    {"still at scale 1", 1, -1},        {"still at scale 2", 2, -1},          {"still at scale 1.5", 1.5, -1},
    {"a third of the way at scale 2", 2, 0.2}, {"nearly done at scale 1", 1, 0.55}, {"begun at scale 3", 3, 0.0},
};

class GaugePictures : public ::testing::TestWithParam<Moment>
{
protected:
    kit::test::Harness harness{kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped};
};

TEST_P(GaugePictures, NeedleGaugeShowsWhatItsLayersPaint)
{
    ZLRadialGaugeView gauge(nullptr);
    needleTile(gauge);
    if (GetParam().animatedFor >= 0) {
        gauge.animate();
        harness.advance(GetParam().animatedFor);
    }
    const QImage expected = direct(gauge, GetParam().scale);
    EXPECT_TRUE(samePixels(rendered(gauge, GetParam().scale), expected));
    EXPECT_GT(A::cache(gauge).picturesDrawn(), 0);
    // Again, now copied from the pictures drawn the first time.
    EXPECT_TRUE(samePixels(rendered(gauge, GetParam().scale), expected));
    EXPECT_EQ(A::cache(gauge).picturesDrawn(), 0);
    EXPECT_GT(A::cache(gauge).picturesShown(), 0);
}

TEST_P(GaugePictures, CircleGaugeShowsWhatItsLayersPaint)
{
    ZLCircleGaugeView gauge(nullptr);
    circleTile(gauge);
    if (GetParam().animatedFor >= 0) {
        gauge.animate();
        harness.advance(GetParam().animatedFor);
    }
    const QImage expected = direct(gauge, GetParam().scale);
    EXPECT_TRUE(samePixels(rendered(gauge, GetParam().scale), expected));
    EXPECT_TRUE(samePixels(rendered(gauge, GetParam().scale), expected));
    EXPECT_EQ(A::cache(gauge).picturesDrawn(), 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, GaugePictures, ::testing::ValuesIn(kMoments), [](const ::testing::TestParamInfo<Moment> &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// A picture keeps a run of one opaque colour as that colour, and fills a device of 32-bit pixels
// with it rather than copying pixels: on each such device the view shows, pixel for pixel, what
// its layers paint directly, still and while it animates.
struct Device
{
    const char *name;
    QImage::Format format;
    double scale;
    double animatedFor; // seconds into the animation; none when negative
};

// Test lines name a case by its name.
void PrintTo(const Device &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

const Device kDevices[] = {
    {"premultiplied at scale 2", QImage::Format_ARGB32_Premultiplied, 2, -1},
    {"RGB32 at scale 2", QImage::Format_RGB32, 2, -1},
    {"RGB32 at scale 1", QImage::Format_RGB32, 1, -1},
    {"premultiplied at scale 1.5", QImage::Format_ARGB32_Premultiplied, 1.5, -1},
    {"RGB32 animating at scale 2", QImage::Format_RGB32, 2, 0.25},
    {"RGB32 animating at scale 3", QImage::Format_RGB32, 3, 0.4},
};

class GaugeDevices : public ::testing::TestWithParam<Device>
{
protected:
    kit::test::Harness harness{kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped};

    QImage canvas(const QSize &size) const
    {
        QImage image(size * GetParam().scale, GetParam().format);
        image.setDevicePixelRatio(GetParam().scale);
        image.fill(QColor(0xf4, 0xf1, 0xea));
        return image;
    }
    template <class View>
    void expectSamePixels(View &view)
    {
        if (GetParam().animatedFor >= 0) {
            view.animate();
            harness.advance(GetParam().animatedFor);
        }
        QImage expected = canvas(view.size());
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const GaugeLayerGroup *group : A::containers(view))
                group->paint(painter);
        }
        for (int round = 0; round < 2; ++round) {
            QImage shown = canvas(view.size());
            view.render(&shown);
            EXPECT_TRUE(samePixels(shown, expected)) << "round " << round;
        }
    }
};

TEST_P(GaugeDevices, NeedleGaugeShowsWhatItsLayersPaint)
{
    ZLRadialGaugeView gauge(nullptr);
    needleTile(gauge);
    expectSamePixels(gauge);
}

TEST_P(GaugeDevices, CircleGaugeShowsWhatItsLayersPaint)
{
    ZLCircleGaugeView gauge(nullptr);
    circleTile(gauge);
    expectSamePixels(gauge);
}

INSTANTIATE_TEST_SUITE_P(Devices, GaugeDevices, ::testing::ValuesIn(kDevices), [](const ::testing::TestParamInfo<Device> &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// A gauge that paints its parent's background itself (as the tiles' forms make them) shows on
// each device, still and while it animates, what the same gauge shows where its parent fills the
// background beneath it: the parent's colour or gradient, laid from the parent's corner, round
// what the gauge draws and beneath its edges.
struct Backdrop
{
    const char *name;
    QBrush brush;
};

// Test lines name a case by its name.
void PrintTo(const Backdrop &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

QBrush diagonalGradient()
{
    QLinearGradient gradient(0, 0, 300, 200);
    gradient.setColorAt(0, QColor(0x20, 0x60, 0x90));
    gradient.setColorAt(1, QColor(0xf0, 0xe0, 0x40));
    return QBrush(gradient);
}

class GaugeBackdrops : public ::testing::TestWithParam<std::tuple<Device, Backdrop>>
{
protected:
    kit::test::Harness harness{kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped};

    // A parent that fills its background, and a gauge away from its corner.
    template <class View>
    static View *makeTile(QWidget &parent, const QBrush &brush, void (*tile)(View &))
    {
        parent.resize(280, 190);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setBrush(QPalette::Window, brush);
        parent.setPalette(palette);
        auto *gauge = new View(&parent);
        tile(*gauge);
        gauge->move(17, 23);
        return gauge;
    }

    template <class View>
    void expectTheParentsFill(void (*tile)(View &))
    {
        const auto &[device, backdrop] = GetParam();
        QWidget filled;
        QWidget own;
        View *beneath = makeTile(filled, backdrop.brush, tile);
        View *painting = makeTile(own, backdrop.brush, tile);
        painting->setPaintsParentBackground(true);
        EXPECT_TRUE(painting->testAttribute(Qt::WA_OpaquePaintEvent));
        if (device.animatedFor >= 0) {
            beneath->animate();
            painting->animate();
            harness.advance(device.animatedFor);
        }
        auto shown = [&device](QWidget &parent) {
            QImage image(parent.size() * device.scale, device.format);
            image.setDevicePixelRatio(device.scale);
            image.fill(Qt::black);
            parent.render(&image);
            return image;
        };
        const QImage expected = shown(filled);
        // A gradient laid from a moved origin may round a step of its colours the other way.
        const int tolerance = backdrop.brush.style() == Qt::SolidPattern ? 0 : 1;
        for (int round = 0; round < 2; ++round)
            EXPECT_TRUE(pixelsWithin(shown(own), expected, tolerance)) << "round " << round;
        // The gauge on its own shows its parent's background round what it draws as well.
        auto alone = [&device](View &gauge, bool backdropFirst) {
            QImage image(gauge.size() * device.scale, device.format);
            image.setDevicePixelRatio(device.scale);
            image.fill(Qt::black);
            if (backdropFirst) {
                QPainter painter(&image);
                painter.setBrushOrigin(-gauge.pos());
                painter.fillRect(gauge.rect(), gauge.parentWidget()->palette().window());
            }
            gauge.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            return image;
        };
        EXPECT_TRUE(pixelsWithin(alone(*painting, false), alone(*beneath, true), tolerance));
    }
};

TEST_P(GaugeBackdrops, TheNeedleGaugeShowsWhatItsParentsFillBeneathItShows)
{
    expectTheParentsFill<ZLRadialGaugeView>(needleTile);
}

TEST_P(GaugeBackdrops, TheCircleGaugeShowsWhatItsParentsFillBeneathItShows)
{
    expectTheParentsFill<ZLCircleGaugeView>(circleTile);
}

const Backdrop kBackdrops[] = {{"one colour", QBrush(QColor(0x20, 0x60, 0x90))}, {"a gradient", diagonalGradient()}};

INSTANTIATE_TEST_SUITE_P(Devices, GaugeBackdrops, ::testing::Combine(::testing::ValuesIn(kDevices), ::testing::ValuesIn(kBackdrops)),
                         [](const ::testing::TestParamInfo<std::tuple<Device, Backdrop>> &info) {
                             std::string name = std::string(std::get<0>(info.param).name) + " on " + std::get<1>(info.param).name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A gauge that paints its parent's background shows it also where it has no room to lay out in,
// and one made a window of its own shows its own palette's background, as a window that fills
// its background would.
TEST(GaugeBackdrop, WithNoRoomOrNoParentTheGaugeStillShowsTheBackground)
{
    kit::test::Harness harness;
    auto page = [](bool withGauge) {
        auto parent = std::make_unique<QWidget>();
        parent->resize(200, 120);
        parent->setAutoFillBackground(true);
        QPalette palette = parent->palette();
        palette.setColor(QPalette::Window, QColor(0x20, 0x60, 0x90));
        parent->setPalette(palette);
        if (withGauge) {
            auto *gauge = new ZLCircleGaugeView(parent.get());
            circleTile(*gauge);
            gauge->setGeometry(10, 10, 60, 60);
            gauge->setContentsMargins(40, 40, 40, 40);
            gauge->setPaintsParentBackground(true);
        }
        return parent;
    };
    auto shown = [](QWidget &widget) {
        QImage image(widget.size() * 2, QImage::Format_RGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::black);
        widget.render(&image);
        return image;
    };
    EXPECT_TRUE(samePixels(shown(*page(true)), shown(*page(false))));

    // What a window that fills its background shows: its palette's colour beneath the gauge.
    ZLRadialGaugeView alone(nullptr);
    needleTile(alone);
    QImage expected(alone.size() * 2, QImage::Format_RGB32);
    expected.setDevicePixelRatio(2);
    expected.fill(alone.palette().window().color());
    alone.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
    ZLRadialGaugeView painting(nullptr);
    needleTile(painting);
    painting.setPaintsParentBackground(true);
    QImage image(painting.size() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::black);
    painting.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(samePixels(image, expected));
}

// A device of other pixels is given each solid run's own pixels: what a view shows on it is what
// it shows on a device of 32-bit pixels, converted.
TEST(GaugeDevices16, ASolidRunShowsOnADeviceOfOtherPixels)
{
    kit::test::Harness harness;
    ZLRadialGaugeView gauge(nullptr);
    needleTile(gauge);
    QImage wide(gauge.size() * 2, QImage::Format_ARGB32_Premultiplied);
    wide.setDevicePixelRatio(2);
    wide.fill(Qt::white);
    gauge.render(&wide);
    QImage narrow(gauge.size() * 2, QImage::Format_RGB16);
    narrow.setDevicePixelRatio(2);
    narrow.fill(Qt::white);
    gauge.render(&narrow);
    // The middle of the dial, well inside the solid run of the band at 12 o'clock.
    const QPoint middle(gauge.width(), gauge.height() / 2);
    EXPECT_EQ(QColor(wide.pixel(middle)), UIColor::rgba(QStringLiteral("f7e463")));
    EXPECT_EQ(narrow.pixel(middle), wide.convertToFormat(QImage::Format_RGB16).pixel(middle));
}

// A gauge changed after frames painted from its pictures shows what a new gauge made in that
// state shows: no picture, solid run or set-aside picture of the old state is copied.
struct LaterChange
{
    const char *name;
    std::function<void(ZLRadialGaugeView &)> make;
};

// Test lines name a case by its name.
void PrintTo(const LaterChange &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

const LaterChange kLaterChanges[] = {
    {"value", [](ZLRadialGaugeView &g) {
         g.setValue(0.15);
         g.reDraw();
     }},
    {"band colour", [](ZLRadialGaugeView &g) { A::bands(g)[2]->setArcColor(Qt::darkCyan); }},
    {"background colour", [](ZLRadialGaugeView &g) { g.setBackgroundRadiusColor(UIColor::rgba(QStringLiteral("203040"))); }},
    {"bands again", [](ZLRadialGaugeView &g) {
         g.removeAllRanges();
         g.addRangeFromStartValue(0.1, 0.9, UIColor::rgba(QStringLiteral("5cb85c")), true);
         g.reDraw();
     }},
    {"maximum", [](ZLRadialGaugeView &g) { g.setMaxValue(4000000); }},
    {"size", [](ZLRadialGaugeView &g) {
         g.resize(260, 170);
         g.reDraw();
     }},
};

class NeedleGaugeLaterChanges : public ::testing::TestWithParam<LaterChange>
{
protected:
    kit::test::Harness harness{kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped};
};

TEST_P(NeedleGaugeLaterChanges, AChangeAfterCachedFramesShowsAsInANewGauge)
{
    ZLRadialGaugeView gauge(nullptr);
    needleTile(gauge);
    (void)rendered(gauge, 2);
    // Frames of an animation, and the still gauge after it.
    gauge.animate();
    for (int frame = 0; frame < 40; ++frame) {
        harness.advance(1.0 / 60);
        (void)rendered(gauge, 2);
    }
    ASSERT_GT(A::cache(gauge).picturesShown(), 0);
    GetParam().make(gauge);
    const QImage changed = rendered(gauge, 2);

    ZLRadialGaugeView fresh(nullptr);
    needleTile(fresh);
    GetParam().make(fresh);
    EXPECT_TRUE(samePixels(changed, rendered(fresh, 2)));
    EXPECT_TRUE(samePixels(changed, direct(gauge, 2)));
}

INSTANTIATE_TEST_SUITE_P(Changes, NeedleGaugeLaterChanges, ::testing::ValuesIn(kLaterChanges),
                         [](const ::testing::TestParamInfo<LaterChange> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(CircleGaugeLaterChanges, ValueAndColoursAfterCachedFramesShowAsInANewGauge)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    const std::function<void(ZLCircleGaugeView &)> changes[] = {
        [](ZLCircleGaugeView &g) { g.setValue(0.35); },
        [](ZLCircleGaugeView &g) { g.setForegroundCircleColor(Qt::darkMagenta); },
        [](ZLCircleGaugeView &g) { g.setBackgroundCircleColor(Qt::darkGray); },
        [](ZLCircleGaugeView &g) { g.setValue(0); },
    };
    int index = 0;
    for (const auto &change : changes) {
        SCOPED_TRACE(::testing::Message() << "change " << index++);
        ZLCircleGaugeView gauge(nullptr);
        circleTile(gauge);
        (void)rendered(gauge, 2);
        gauge.animate();
        for (int frame = 0; frame < 40; ++frame) {
            harness.advance(1.0 / 60);
            (void)rendered(gauge, 2);
        }
        change(gauge);
        const QImage changed = rendered(gauge, 2);
        ZLCircleGaugeView fresh(nullptr);
        circleTile(fresh);
        change(fresh);
        EXPECT_TRUE(samePixels(changed, rendered(fresh, 2)));
        EXPECT_TRUE(samePixels(changed, direct(gauge, 2)));
    }
}

struct Change
{
    const char *name;
    std::function<void(ZLRadialGaugeView &)> make;
};

// Test lines name a case by its name.
void PrintTo(const Change &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class NeedleGaugePictures : public ::testing::TestWithParam<Change>
{
protected:
    kit::test::Harness harness;
};

// Each change shows in the very next paint: no picture of the old state is copied.
TEST_P(NeedleGaugePictures, AChangeShowsInTheNextPaint)
{
    ZLRadialGaugeView gauge(nullptr);
    needleTile(gauge);
    const QImage before = rendered(gauge, 2);
    GetParam().make(gauge);
    const QImage after = rendered(gauge, 2);
    EXPECT_FALSE(samePixels(after, blank(after.size() / 2, 2)));
    if (after.size() == before.size()) {
        EXPECT_FALSE(samePixels(after, before));
    }
    EXPECT_TRUE(samePixels(after, direct(gauge, 2)));
}

const Change kChanges[] = {
    {"band colour", [](ZLRadialGaugeView &g) { A::bands(g)[1]->setArcColor(Qt::blue); }},
    {"background colour", [](ZLRadialGaugeView &g) { g.setBackgroundRadiusColor(Qt::darkGreen); }},
    {"bands again", [](ZLRadialGaugeView &g) {
         g.removeAllRanges();
         g.addRangeFromStartValue(0, 0.5, Qt::magenta, false);
         g.reDraw();
     }},
    {"value", [](ZLRadialGaugeView &g) {
         g.setValue(0.1);
         g.reDraw();
     }},
    {"caption", [](ZLRadialGaugeView &g) { g.setMaxText(QStringLiteral("top")); }},
    {"resize", [](ZLRadialGaugeView &g) { g.resize(300, 180); }},
    {"margins", [](ZLRadialGaugeView &g) { g.setContentsMargins(0, 0, 0, 0); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, NeedleGaugePictures, ::testing::ValuesIn(kChanges), [](const ::testing::TestParamInfo<Change> &info) {
    std::string name;
    for (const char *c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(CircleGaugePictures, ColourValueAndSizeShowInTheNextPaint)
{
    kit::test::Harness harness;
    ZLCircleGaugeView gauge(nullptr);
    circleTile(gauge);
    QImage last = rendered(gauge, 2);
    const std::function<void()> changes[] = {
        [&] { gauge.setForegroundCircleColor(Qt::red); },
        [&] { gauge.setBackgroundCircleColor(Qt::black); },
        [&] { gauge.setValue(0.2); },
        [&] { gauge.resize(120, 100); },
    };
    for (const auto &change : changes) {
        change();
        const QImage now = rendered(gauge, 2);
        if (now.size() == last.size()) {
            EXPECT_FALSE(samePixels(now, last));
        }
        EXPECT_TRUE(samePixels(now, direct(gauge, 2)));
        last = now;
    }
}

// An animation takes the layers it moves out of the pictures and gives them back when it ends;
// the pictures set aside meanwhile are copied again, so no animation draws a picture again.
TEST(GaugePictureReuse, AnimationsOneAfterAnotherDrawNoPictureAgain)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    ZLRadialGaugeView gauge(nullptr);
    needleTile(gauge);
    (void)rendered(gauge, 2);
    // The arc, five bands, a tick, two captions, the needle and its hub.
    EXPECT_EQ(A::cache(gauge).picturesDrawn(), 11);
    for (int round = 0; round < 2; ++round) {
        gauge.animate();
        harness.advance(0.1);
        EXPECT_TRUE(samePixels(rendered(gauge, 2), direct(gauge, 2)));
        // Three bands animate, and the needle.
        EXPECT_EQ(A::cache(gauge).picturesShown(), 7) << "round " << round;
        EXPECT_EQ(A::cache(gauge).picturesDrawn(), 0) << "round " << round;
        harness.advance(1);
        EXPECT_TRUE(samePixels(rendered(gauge, 2), direct(gauge, 2)));
        EXPECT_EQ(A::cache(gauge).picturesShown(), 11) << "round " << round;
        EXPECT_EQ(A::cache(gauge).picturesDrawn(), 0) << "round " << round;
    }
}

// A painter that turns the view cannot copy pixels: the layers paint directly.
TEST(GaugePictureReuse, ATurnedPainterPaintsTheLayersDirectly)
{
    kit::test::Harness harness;
    ZLRadialGaugeView gauge(nullptr);
    needleTile(gauge);
    QImage image = blank(QSize(300, 300), 1);
    QPainter painter(&image);
    painter.translate(150, 0);
    painter.rotate(30);
    gauge.render(&painter);
    EXPECT_EQ(A::cache(gauge).picturesShown(), 0);
}

// Painting into a shown window: what the window's backing store holds now, or null.
QImage windowPixels(QWidget &page)
{
    QPaintDevice *device = page.backingStore() ? page.backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return {};
    QImage pixels = static_cast<const QImage *>(device)->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

// Collects the regions the gauges were asked to paint.
struct PaintRegions : QObject
{
    std::vector<QRegion> regions;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

// An animation step repaints only the part of a gauge that it changes; the window then shows,
// pixel for pixel, what a whole paint of the page shows, at every step of the animations.
TEST(GaugeFrames, StepsRepaintOnlyWhatTheyChangeAndShowWhatAWholePaintShows)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    QWidget page;
    page.resize(400, 160);
    auto *needle = new ZLRadialGaugeView(&page);
    needleTile(*needle);
    needle->move(0, 0);
    auto *circle = new ZLCircleGaugeView(&page);
    circleTile(*circle);
    circle->move(240, 0);
    PaintRegions painted;
    needle->installEventFilter(&painted);
    circle->installEventFilter(&painted);
    page.show();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return page.windowHandle() && page.windowHandle()->isExposed(); }, 20000));
    page.repaint();
    ASSERT_FALSE(windowPixels(page).isNull());

    auto repaintChanged = [&page] {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&page, &request);
    };
    auto wholePaint = [&page](const QImage &like) {
        QImage image(like.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(like.width() / double(page.width()));
        image.fill(Qt::transparent);
        page.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    needle->animate();
    circle->animate();
    repaintChanged();
    int partial = 0;
    // Past the animations' end (0.6 s), when the gauges show their own state again.
    for (int frame = 0; frame < 45; ++frame) {
        painted.regions.clear();
        harness.advance(1.0 / 60);
        repaintChanged();
        for (const QRegion &region : painted.regions)
            if (!(QRegion(needle->rect()) - region).isEmpty() && !(QRegion(circle->rect()) - region).isEmpty())
                ++partial;
        const QImage shown = windowPixels(page);
        EXPECT_TRUE(samePixels(shown, wholePaint(shown))) << "frame " << frame;
    }
    EXPECT_GT(partial, 20);
}

// A gauge that paints its parent's background itself is opaque to its window, which then paints
// nothing beneath it: at every step of their animations the window shows what it shows with twin
// gauges whose parent fills the background beneath them, where the page has a colour of its own.
TEST(GaugeFrames, GaugesThatPaintTheirParentsBackgroundShowWhatTheParentsFillShowsAtEveryFrame)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    struct Page
    {
        QWidget window;
        ZLRadialGaugeView *needle;
        ZLCircleGaugeView *circle;
        explicit Page(bool paintsBackground)
        {
            window.resize(460, 180);
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, QColor(0xf4, 0xf1, 0xea));
            window.setPalette(palette);
            needle = new ZLRadialGaugeView(&window);
            needleTile(*needle);
            needle->move(30, 10);
            needle->setPaintsParentBackground(paintsBackground);
            circle = new ZLCircleGaugeView(&window);
            circleTile(*circle);
            circle->move(290, 12);
            circle->setPaintsParentBackground(paintsBackground);
        }
        void repaintChanged()
        {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&window, &request);
        }
    };
    Page filled(false);
    Page own(true);
    for (Page *page : {&filled, &own}) {
        page->window.show();
        ASSERT_TRUE(platform::dispatch::runMainUntil(
            [page] { return page->window.windowHandle() && page->window.windowHandle()->isExposed(); }, 20000));
        page->window.repaint();
        ASSERT_FALSE(windowPixels(page->window).isNull());
        page->needle->animate();
        page->circle->animate();
        page->repaintChanged();
    }
    EXPECT_TRUE(samePixels(windowPixels(own.window), windowPixels(filled.window)));
    // Past the animations' end (0.6 s), and a value set on the way.
    for (int frame = 0; frame < 45; ++frame) {
        harness.advance(1.0 / 60);
        for (Page *page : {&filled, &own}) {
            if (frame == 20) {
                page->needle->setValue(0.15);
                page->needle->reDraw();
                page->circle->setValue(0.4);
            }
            page->repaintChanged();
        }
        EXPECT_TRUE(samePixels(windowPixels(own.window), windowPixels(filled.window))) << "frame " << frame;
    }
}

// The steps of one frame repaint one rectangle per gauge, the bounds of what they change, not the
// whole gauge; a value set while the gauges animate shows in the very next frame as a whole paint
// of the page shows it, and a new size redraws the pictures.
TEST(GaugeFrames, AFramesStepsRepaintOneRectanglePerGaugeAndChangesShowInTheNextFrame)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    QWidget page;
    page.resize(400, 160);
    auto *needle = new ZLRadialGaugeView(&page);
    needleTile(*needle);
    needle->move(0, 0);
    auto *circle = new ZLCircleGaugeView(&page);
    circleTile(*circle);
    circle->move(240, 0);
    PaintRegions painted;
    needle->installEventFilter(&painted);
    circle->installEventFilter(&painted);
    page.show();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return page.windowHandle() && page.windowHandle()->isExposed(); }, 20000));
    page.repaint();
    ASSERT_FALSE(windowPixels(page).isNull());
    auto repaintChanged = [&page] {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&page, &request);
    };
    auto wholePaint = [&page](const QImage &like) {
        QImage image(like.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(like.width() / double(page.width()));
        image.fill(Qt::transparent);
        page.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    needle->animate();
    circle->animate();
    repaintChanged();
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            needle->setValue(0.2);
            needle->reDraw();
        },
        [&] { circle->setValue(0.3); },
        [&] { A::bands(*needle)[2]->setArcColor(Qt::darkBlue); },
        [&] { needle->resize(260, 160); },
    };
    int steps = 0;
    for (int frame = 0; frame < 30; ++frame) {
        painted.regions.clear();
        harness.advance(1.0 / 60);
        if (frame % 6 == 3)
            changes[size_t(frame / 6) % std::size(changes)]();
        repaintChanged();
        for (const QRegion &region : painted.regions) {
            EXPECT_EQ(region.rectCount(), 1) << "frame " << frame;
            if (!(QRegion(needle->rect()) - region).isEmpty() && !(QRegion(circle->rect()) - region).isEmpty())
                ++steps;
        }
        const QImage shown = windowPixels(page);
        EXPECT_TRUE(samePixels(shown, wholePaint(shown))) << "frame " << frame;
    }
    EXPECT_GT(steps, 10);
}

// A step of a layer that shows nothing (the value arc of a gauge at 0) repaints nothing, and when
// the animations end and the gauges show their own state again, only what that changes is
// repainted, not each whole gauge; the window shows what a whole paint of the page shows.
TEST(GaugeFrames, StepsThatChangeNothingAndTheAnimationsEndRepaintLittle)
{
    kit::test::Harness harness(kit::DeviceProfile::phone(), kit::Orientation::Portrait, kit::AnimationClock::Mode::Stepped);
    QWidget page;
    page.resize(400, 160);
    auto *needle = new ZLRadialGaugeView(&page);
    needleTile(*needle);
    needle->move(0, 0);
    auto *circle = new ZLCircleGaugeView(&page);
    circleTile(*circle);
    circle->setValue(0);
    circle->move(240, 0);
    PaintRegions needlePaints;
    PaintRegions circlePaints;
    needle->installEventFilter(&needlePaints);
    circle->installEventFilter(&circlePaints);
    page.show();
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return page.windowHandle() && page.windowHandle()->isExposed(); }, 20000));
    page.repaint();
    ASSERT_FALSE(windowPixels(page).isNull());
    auto repaintChanged = [&page] {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&page, &request);
    };
    auto wholePaint = [&page](const QImage &like) {
        QImage image(like.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(like.width() / double(page.width()));
        image.fill(Qt::transparent);
        page.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    auto whole = [](const std::vector<QRegion> &regions, const QWidget *gauge) {
        return std::count_if(regions.begin(), regions.end(), [gauge](const QRegion &r) { return (QRegion(gauge->rect()) - r).isEmpty(); });
    };
    needle->animate();
    circle->animate();
    repaintChanged();
    needlePaints.regions.clear();
    circlePaints.regions.clear();
    // On past the animations' end (0.6 s).
    // The frames' repaints, not the whole paints that check them.
    std::vector<QRegion> needleFrames;
    std::vector<QRegion> circleFrames;
    for (int frame = 0; frame < 45; ++frame) {
        harness.advance(1.0 / 60);
        repaintChanged();
        needleFrames.insert(needleFrames.end(), needlePaints.regions.begin(), needlePaints.regions.end());
        circleFrames.insert(circleFrames.end(), circlePaints.regions.begin(), circlePaints.regions.end());
        const QImage shown = windowPixels(page);
        EXPECT_TRUE(samePixels(shown, wholePaint(shown))) << "frame " << frame;
        needlePaints.regions.clear();
        circlePaints.regions.clear();
    }
    EXPECT_GT(needleFrames.size(), 20u);
    EXPECT_EQ(whole(needleFrames, needle), 0);
    EXPECT_EQ(whole(circleFrames, circle), 0);
    // The point at the top of the circle still turns in place, a small part of it.
    for (const QRegion &r : circleFrames)
        EXPECT_LT(r.boundingRect().width() * r.boundingRect().height(), circle->width() * circle->height() / 4);
}

} // namespace
