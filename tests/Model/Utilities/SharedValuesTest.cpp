/*
 * Checks the small shared helpers: error alerts, fonts, dictionary lookups, view geometry and
 * borders, property resetting and the stopwatch. Alerts are presented through the queue, so those
 * tests flush the harness before they look at the screen. The stopwatch works on its own queue, so
 * its tests script the clock and wait for log lines instead of reading results directly. Two
 * QObject classes are declared in this source file, which is why its moc output is included at the
 * end.
 */
#include "Model/SharedConstants.h"
#include "tests/support/TestEnvironment.h"
#include "Model/SkinImages.h"
#include "Model/StopWatch.h"
#include "Model/ZLDictionaryExtensions.h"
#include "Model/ZLError.h"
#include "Model/ZLFont.h"
#include "Model/ZLObjectExtensions.h"
#include "Model/ZLViewExtensions.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/AlertController.h"
#include "platform/kit/Font.h"
#include "platform/kit/Screen.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"
#include "platform/kit/test/Harness.h"

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// ---- ZLError ----

class ErrorMessage : public ::testing::Test
{
protected:
    // An alert needs a screen to be presented over, so the root has to be in the window before a
    // test shows an error.
    void SetUp() override { harness.setRootViewController(root); }
    kit::test::Harness harness;
    kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
};

TEST_F(ErrorMessage, ShowsTheDescriptionWithOneOkButton)
{
    // The markup checks that the message reaches the alert character for character.
    ZLError(QStringLiteral("ZLErrorDomain"), 3, QStringLiteral("<b>Action failed</b>")).showErrorMessage();
    harness.flush();
    ASSERT_NE(harness.currentAlert(), nullptr);
    EXPECT_EQ(harness.alertTitle(), QString());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("<b>Action failed</b>"));
    EXPECT_EQ(harness.alertActionTitles(), QStringList({QStringLiteral("Ok")}));
    // For a person to look at: the message as plain text, not bold.
    EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("utilities-error-message")));
    EXPECT_TRUE(harness.triggerAlertAction(QStringLiteral("Ok")));
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

TEST_F(ErrorMessage, OverTheTopmostScreen)
{
    const kit::Ref<kit::ViewController> presented = std::make_shared<kit::ViewController>();
    root->present(presented, false);
    harness.flush();
    ZLError(QStringLiteral("d"), 1, QStringLiteral("Over the sheet")).showErrorMessage();
    harness.flush();
    // The alert must hang on the presented sheet. The root is already presenting that sheet.
    EXPECT_EQ(presented->presentedViewController(), harness.currentAlert());
    EXPECT_EQ(harness.alertMessage(), QStringLiteral("Over the sheet"));
}

TEST_F(ErrorMessage, NoDescriptionShowsNothing)
{
    // An empty description, a null one and an error built without arguments all count as nothing
    // to say.
    ZLError(QStringLiteral("d"), 1, QStringLiteral("")).showErrorMessage();
    ZLError(QStringLiteral("d"), 1, QString()).showErrorMessage();
    ZLError().showErrorMessage();
    harness.flush();
    EXPECT_EQ(harness.currentAlert(), nullptr);
}

TEST(ZLErrorValue, FromAPlatformError)
{
    const ZLError error(platform::Error(QStringLiteral("ZLErrorDomain"), 42, QStringLiteral("Wrong password")));
    EXPECT_EQ(error.domain(), QStringLiteral("ZLErrorDomain"));
    EXPECT_EQ(error.code(), 42);
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("Wrong password"));
}

// ---- ZLFont and the skin's image names ----

TEST(ZLFontValue, FontWithSize)
{
    // Takes whatever family the machine has first, so the test does not depend on a particular
    // font being installed.
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    const std::optional<QFont> known = ZLFont(installed).fontWithSize(17);
    ASSERT_TRUE(known.has_value());
    EXPECT_EQ(known->family(), installed);
    EXPECT_DOUBLE_EQ(kit::fontSize(*known), 17);

    // With no name at all the system font is used. An empty name, further down, gives no font: the
    // two are not the same.
    const std::optional<QFont> system = ZLFont().fontWithSize(12);
    ASSERT_TRUE(system.has_value());
    EXPECT_DOUBLE_EQ(kit::fontSize(*system), 12);

    EXPECT_FALSE(ZLFont(QStringLiteral("NoSuchFont-Bold")).fontWithSize(12).has_value());
    EXPECT_FALSE(ZLFont(QStringLiteral("")).fontWithSize(12).has_value());
    EXPECT_EQ(ZLFont::icoMoonFontName(), QStringLiteral("IcoMoon-Free"));
}

TEST(SkinImagesValue, SharedWithTheGalleryPlaceholder)
{
    // Comparing addresses shows that both calls return one shared object rather than equal copies.
    EXPECT_EQ(&SkinImages::defaultHandler(), &SkinImages::defaultHandler());
    EXPECT_EQ(SkinImages::defaultHandler().galleryPlaceHolderImageName(), QStringLiteral("picker_camera"));
}

TEST(SharedConstants, ScreenScaleFactorOfTheMainScreen)
{
    EXPECT_DOUBLE_EQ(SW_SCREEN_SCALE_FACTOR(), kit::Screen::main().scale());
    EXPECT_GT(SW_SCREEN_SCALE_FACTOR(), 0);
}

// ---- Dictionaries ----

TEST(RecursiveObjectForKey, Cases)
{
    const QVariantMap inner {{"k", 2}};
    // A key on the dictionary's own level is preferred to a deeper one: with k = 1 beside a nested
    // k = 2 the result is 1. An invalid QVariant means not found. QVariantMap keeps its keys
    // sorted, so "a" is searched before "b".
    const struct
    {
        const char *name;
        QVariantMap dictionary;
        QVariant expected;
    } cases[] = {
        {"own level wins", {{"k", 1}, {"a", inner}}, 1},
        {"nested dictionary", {{"a", QVariantMap {{"b", QVariantMap {{"k", 3}}}}}}, 3},
        {"second dictionary in a list", {{"a", QVariantList {QVariantMap {{"x", 0}}, QVariantMap {{"k", 4}}}}}, 4},
        {"list in a list is skipped", {{"a", QVariantList {QVariantList {inner}}}}, QVariant()},
        {"other values are skipped", {{"a", "k"}, {"b", 5}}, QVariant()},
        {"first key in order", {{"a", QVariantMap {{"k", "from a"}}}, {"b", QVariantMap {{"k", "from b"}}}}, "from a"},
        {"empty", {}, QVariant()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZLDictionaryExtensions::recursiveObjectForKey(c.dictionary, "k"), c.expected) << c.name;
}

TEST(FixDictionaryKeys, RemovesAtSignsFromTopLevelKeys)
{
    // The nested key keeps its sign, because only the top level is rewritten.
    const QVariantMap nested {{"@inner", 1}};
    // Every sign goes, wherever it stands: "@@ref" becomes "ref" and "a@b" becomes "ab".
    const QVariantMap fixed = ZLDictionaryExtensions::fixDictionaryKeys({{"@id", 7}, {"@@ref", "r"}, {"a@b", nested}, {"plain", 1}});
    const QVariantMap expected {{"id", 7}, {"ref", "r"}, {"ab", nested}, {"plain", 1}};
    EXPECT_EQ(fixed, expected);
    // Two keys that become one: the later of the enumeration stays.
    EXPECT_EQ(ZLDictionaryExtensions::fixDictionaryKeys({{"@x", 1}, {"x", 2}}), QVariantMap({{"x", 2}}));
}

// ---- Views and objects ----

TEST(ViewExtensions, BoundsCenterAndKeyWindowFrame)
{
    kit::test::Harness harness;
    const kit::Ref<kit::ViewController> root = std::make_shared<kit::ViewController>();
    harness.setRootViewController(root);
    QWidget *container = new QWidget(root->view());
    container->setGeometry(30, 40, 200, 200);
    QWidget *view = new QWidget(container);
    view->setGeometry(10, 10, 100, 50);
    // The centre is in the view's own coordinates, half of 100 by 50, wherever the view is placed.
    EXPECT_EQ(ZLViewExtensions::boundsCenter(view), QPointF(50, 25));
    // The root's place in the window is measured, not assumed to be zero. The view then lies at
    // (30 + 10, 40 + 10) = (40, 50) from it.
    const QPoint rootInWindow = root->view()->mapTo(&harness.window(), QPoint(0, 0));
    EXPECT_EQ(ZLViewExtensions::keyWindowFrame(view), QRect(rootInWindow + QPoint(40, 50), QSize(100, 50)));
    EXPECT_EQ(ZLViewExtensions::keyWindowOrigin(view), rootInWindow + QPoint(40, 50));
    // A widget outside the harness window has nothing to be mapped into, so its own geometry is
    // expected.
    QWidget alone;
    alone.setGeometry(5, 6, 7, 8);
    EXPECT_EQ(ZLViewExtensions::keyWindowFrame(&alone), QRect(5, 6, 7, 8));
}

TEST(ViewExtensions, BorderDrawnOverTheEdges)
{
    QWidget view;
    view.resize(20, 10);
    // Gives the inside a known white; otherwise the pixel checks would depend on the widget style.
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    ZLViewExtensions::borderWithColor(&view, Qt::red, 2);
    ZLViewExtensions::borderWithColor(&view, Qt::blue, 2); // replaces, does not stack
    view.resize(30, 12);                                   // follows the view
    const QImage image = view.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::blue));
    // The last pixel of the 30 by 12 view. A border still sized for 20 by 10 would not reach it.
    EXPECT_EQ(QColor(image.pixel(29, 11)), QColor(Qt::blue));
    // Column 1 is the second and last one covered by a border 2 wide.
    EXPECT_EQ(QColor(image.pixel(1, 5)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(15, 6)), QColor(Qt::white));
    // A width of zero takes the border away again.
    ZLViewExtensions::borderWithColor(&view, Qt::blue, 0);
    EXPECT_EQ(QColor(view.grab().toImage().pixel(0, 0)), QColor(Qt::white));
}

// The inherited half of the pair: its property has to survive a reset of the derived object.
class Base : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString baseName MEMBER m_baseName)
public:
    QString m_baseName = QStringLiteral("base");
};

// Every field starts with a value that is not its type's empty one, so a reset is visible on each.
class Derived : public Base
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(int count MEMBER m_count)
    Q_PROPERTY(QVariantMap values MEMBER m_values)
public:
    QString m_title = QStringLiteral("t");
    int m_count = 3;
    QVariantMap m_values {{"a", 1}};
};

TEST(ResetObject, ClearsTheOwnClassesFieldsOnly)
{
    Derived object;
    object.setObjectName(QStringLiteral("kept"));
    ZLObjectExtensions::resetObject(&object);
    EXPECT_TRUE(object.m_title.isEmpty());
    EXPECT_EQ(object.m_count, 0);
    EXPECT_TRUE(object.m_values.isEmpty());
    EXPECT_EQ(object.m_baseName, QStringLiteral("base"));
    EXPECT_EQ(object.objectName(), QStringLiteral("kept"));
    // A null object is accepted; the check is simply that the call returns.
    ZLObjectExtensions::resetObject(nullptr);
}

// ---- StopWatch ----

class StopWatchTimings : public ::testing::Test
{
protected:
    // The clock is read on the stopwatch's queue, in the order of the calls: each read takes
    // the next of these times.
    void setTimes(const QList<double> &times)
    {
        // The test fills the list on its own thread while the stopwatch's queue takes from it, so
        // both sides hold the mutex.
        QMutexLocker lock(&mutex);
        this->times = times;
    }
    // Waits for the log line the queue writes; timings never block their caller.
    bool logged(const QString &text) { return platform::dispatch::runMainUntil([&] { return log.contains(text); }, 20000); }

    platform::log::Capture log;
    QMutex mutex;
    QList<double> times;
    // Declared last and so destroyed first: the clock block uses the mutex and the list, which
    // must outlive the stopwatch.
    std::unique_ptr<StopWatch> watch = StopWatch::stopWatch([this] {
        QMutexLocker lock(&mutex);
        // Once the list has run out the clock reads -1, because takeFirst() must not be called on
        // an empty list.
        return times.isEmpty() ? -1.0 : times.takeFirst();
    });
};

TEST_F(StopWatchTimings, StopLogsWholeSecondsFromTheStart)
{
    // Five times for five reads. If the stop of "marker" took one as well, the later values would
    // shift.
    setTimes({100.9, 101.0, 101.2, 103.5, 104.2});
    watch->start(QStringLiteral("load"));  // 100.9
    watch->stop(QStringLiteral("marker")); // never started: nothing, no clock read
    watch->start(QStringLiteral("sync"));  // 101.0
    watch->stop(QStringLiteral("sync"));   // 101.2
    // The return value says nothing about the duration; that only goes to the log. Both readings
    // are cut to whole seconds before subtracting: 103 - 100 = 3.
    EXPECT_EQ(watch->stop(QStringLiteral("load")), 0); // 103.5: 2.6 s later, across three whole seconds
    watch->stop(QStringLiteral("load"));   // 104.2: the start stays
    // Wait for the last line of the series. The queue works in order, so the earlier lines are
    // there by then.
    ASSERT_TRUE(logged(QStringLiteral("load elapsed: 4")));
    EXPECT_TRUE(log.contains(QStringLiteral("sync elapsed: 0")));
    EXPECT_TRUE(log.contains(QStringLiteral("load elapsed: 3")));
    EXPECT_FALSE(log.contains(QStringLiteral("marker")));
}

TEST_F(StopWatchTimings, EmptyNameRecordsNothingAndARestartReplaces)
{
    // The empty name must not use up a time. The second start of "x" then reads 110.1, and 112 -
    // 110 gives 2; from the first start it would be 12.
    setTimes({100.0, 110.1, 112.7});
    watch->start(QString());
    watch->stop(QString());
    watch->start(QStringLiteral("x")); // 100.0
    watch->start(QStringLiteral("x")); // 110.1
    watch->stop(QStringLiteral("x"));  // 112.7
    ASSERT_TRUE(logged(QStringLiteral("x elapsed: 2")));
    EXPECT_FALSE(log.contains(QStringLiteral("elapsed: 12")));
    // An entry without a name would leave two blanks after the bracket of the log prefix.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("]  elapsed"))) << line.toStdString();
}

TEST(StopWatchSeconds, TimeBase)
{
    EXPECT_EQ(StopWatch::seconds(0), 0);
    EXPECT_DOUBLE_EQ(StopWatch::seconds(2'500'000'000ULL), 2.5);
    // Ticks times numerator over denominator gives nanoseconds: 3 * 125 / 3 = 125.
    EXPECT_DOUBLE_EQ(StopWatch::seconds(3, 125, 3), 125e-9);
    // 10 / 3 is cut to 3 nanoseconds before the conversion to seconds.
    EXPECT_DOUBLE_EQ(StopWatch::seconds(10, 1, 3), 3e-9); // whole-number arithmetic
    // A zero denominator gives 0 and does not divide.
    EXPECT_EQ(StopWatch::seconds(1000, 1, 0), 0);
}

} // namespace

#include "SharedValuesTest.moc"
