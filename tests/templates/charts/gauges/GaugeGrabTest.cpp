// Gauges for people to look at: needle gauges (bands, a target tick, end captions) and circle
// gauges at several values, at the tablet and phone profiles. They check what is shown, not pixels.

#include "GaugesTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include "templates/charts/gauges/UIColor.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLNumberFormatter.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QLabel>
#include <QMargins>

namespace {

// Room for the end captions and the hub, which reach past the arc's bounds.
const QMargins kCaptionRoom(20, 0, 20, 24);

// One screen to draw the gauges on. Both tests run once for each profile, and the name tells the
// runs and their saved pictures apart.
struct Profile
{
    // Becomes the test's suffix and the end of the grab's file name, so it must be non-null,
    // unique and made of letters, digits or underscores.
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class GaugeGrabs : public ::testing::TestWithParam<Profile>
{
protected:
    // Declared first, so it is built before the controller and destroyed after it.
    kit::test::Harness harness{GetParam().device};
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    // Owned by the controller, and null until SetUp has run.
    QWidget *view = nullptr;

    void SetUp() override
    {
        harness.setRootViewController(root);
        view = root->view();
        kit::view::setBackgroundColor(view, QColor(Qt::white));
    }

    // Tiles two per row on a phone, three on a tablet.
    QRect cell(int index) const
    {
        // Integer arithmetic with gaps of 16: a view 768 wide gets 3 columns of (768 - 64) / 3 =
        // 234, each 175 + 30 = 205 high, so index 4 lands at x 266, y 237.
        const int columns = view->width() >= 700 ? 3 : 2;
        const int width = (view->width() - 16 * (columns + 1)) / columns;
        const int height = width * 3 / 4 + 30;
        return QRect(16 + (index % columns) * (width + 16), 16 + (index / columns) * (height + 16), width, height);
    }

    void caption(const QRect &cell, const QString &text)
    {
        // The view owns the label. A child added to a view that is already visible stays hidden
        // until it is shown.
        auto *label = new QLabel(view);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setGeometry(cell.x(), cell.y(), cell.width(), 20);
        label->show();
    }

    // A needle gauge as the needle tile fills it: five bands, a target tick, the scale's ends.
    void needleGauge(int index, double value, bool animates)
    {
        const QRect c = cell(index);
        caption(c, QStringLiteral("value %1").arg(value));
        auto *gauge = new ZLRadialGaugeView(view);
        gauge->setBackgroundRadiusColor(SkinManager::defaultManager().colors().dashboardPlaceholderColor());
        gauge->setNeedsButification(true);
        // Band i runs from i * 0.2 to (i + 1) * 0.2, so the five meet end to end and fill 0 to 1.
        const char *colors[] = {"d9534f", "f0ad4e", "f7e463", "a3d977", "5cb85c"};
        for (int i = 0; i < 5; ++i)
            gauge->addRangeFromStartValue(i * 0.2, (i + 1) * 0.2, UIColor::rgba(QString::fromLatin1(colors[i])), animates);
        // A fixed locale and pattern keep the captions the same on every machine: 250000 reads
        // 250,000.
        ZLNumberFormatter formatter;
        formatter.setLocale(QStringLiteral("en"));
        formatter.setPositiveFormat(QStringLiteral("#,##0.#"));
        gauge->setFormatter(formatter);
        // Falls inside the fourth band, 0.6 to 0.8. Its label is given as text and does not follow
        // the number.
        gauge->addTickLineAtValue(0.75, UIColor::rgba(QStringLiteral("b8b8b8")), QStringLiteral("75.0"));
        gauge->setMinValue(0);
        gauge->setMaxValue(250000);
        // In the bands' units, not the scale's: 0.7 belongs to the fourth band although the scale
        // ends at 250000.
        gauge->setValue(value);
        // Only the top edge moves, leaving 4 between the 20-high caption and the gauge.
        gauge->setGeometry(c.adjusted(0, 24, 0, 0));
        gauge->setContentsMargins(kCaptionRoom);
        gauge->show();
        // Comes after the values, size and margins, so that it works from the final state.
        gauge->reDraw();
        if (animates)
            gauge->animate();
    }

    // A solid gauge: one band from the start to the value.
    void solidGauge(int index, double value)
    {
        const QRect c = cell(index);
        caption(c, QStringLiteral("solid %1").arg(value));
        auto *gauge = new ZLRadialGaugeView(view);
        gauge->setBackgroundRadiusColor(SkinManager::defaultManager().colors().dashboardPlaceholderColor());
        gauge->setNeedsButification(true);
        // The band ends at the same value the needle is given below, so the two should meet.
        gauge->addRangeFromStartValue(0, value, UIColor::rgba(QStringLiteral("5cb85c")), true);
        gauge->setMinValue(-1500);
        gauge->setMaxValue(1500);
        gauge->setValue(value);
        gauge->setGeometry(c.adjusted(0, 24, 0, 0));
        gauge->setContentsMargins(kCaptionRoom);
        gauge->show();
        gauge->reDraw();
        gauge->animate();
    }

    void circleGauge(int index, double value, const QColor &color)
    {
        const QRect c = cell(index);
        caption(c, QStringLiteral("circle %1").arg(value));
        auto *gauge = new ZLCircleGaugeView(view);
        gauge->setGeometry(c.adjusted(0, 24, 0, 0));
        gauge->setContentsMargins(4, 4, 4, 4); // the point reaches 3 past the ring
        gauge->setStartAngle(3 * pi / 2);
        // Derived from the start angle, so the ring stays one full turn if the start is changed.
        gauge->setEndAngle(gauge->startAngle() + 2 * pi);
        gauge->setBackgroundCircleColor(SkinManager::defaultManager().colors().dashboardPlaceholderColor());
        gauge->setForegroundCircleStartColor(Qt::transparent);
        gauge->setForegroundCircleColor(color);
        gauge->setValue(value);
        gauge->show();
        gauge->animate();
    }

    void save(const QString &what)
    {
        // A failed flush leaves this helper before anything is grabbed or saved.
        ASSERT_TRUE(harness.flush());
        EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("%1-%2").arg(what, QLatin1String(GetParam().name))));
    }
};

TEST_P(GaugeGrabs, NeedleAndSolidGauges)
{
    const double values[] = {0, 0.35, 0.7, 1};
    int index = 0;
    for (double value : values) {
        // Even tiles animate (0 and 0.7) and odd ones are drawn still (0.35 and 1), so one picture
        // holds both kinds.
        needleGauge(index, value, index % 2 == 0);
        ++index;
    }
    solidGauge(index++, 0.45);
    // Goes past 1, where the needle gauges' bands end.
    solidGauge(index++, 1.3);
    save(QStringLiteral("needle-gauges"));
}

TEST_P(GaugeGrabs, CircleGauges)
{
    // Covers both ends, 0 and 1, and a negative value as well as ordinary fractions.
    const std::pair<double, QColor> values[] = {
        {0, QColor(0x5c, 0xb8, 0x5c)},   {0.25, QColor(0x5c, 0xb8, 0x5c)}, {0.6, QColor(0xf0, 0xad, 0x4e)},
        {1, QColor(0xd9, 0x53, 0x4f)},   {-0.25, QColor(0x33, 0x7a, 0xb7)}, {0.9, QColor(0x33, 0x7a, 0xb7)},
    };
    int index = 0;
    for (const auto &[value, color] : values)
        circleGauge(index++, value, color);
    save(QStringLiteral("circle-gauges"));
}

INSTANTIATE_TEST_SUITE_P(Profiles, GaugeGrabs,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
