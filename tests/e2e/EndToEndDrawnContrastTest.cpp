// What a user reads, measured where it is drawn: the sample publisher's screens walked at tablet
// and phone size, and on each the text of every shown label measured against the pixels behind
// it in the grabbed screen. Text must read at the AA level: 4.5:1, or 3:1 for large text
// (18 points and up, or 14 points bold). A table of colour pairs cannot see a text drawn on a
// colour the screen chose (a department's, a tile's), nor a label laid over another view; this
// walk sees what the screen shows.
#include "EndToEndSupport.h"

#include "settings/SettingsContainerViewController.h"

#include "platform/kit/Contrast.h"
#include "platform/kit/Font.h"

#include <QHash>
#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct DrawnTextFault
{
    QString widget;
    QString text;
    QColor textColor;
    QColor background;
    double ratio = 0;
    double needed = 0;
};

int colourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The colour a text is drawn in, over `background` when it is not opaque.
QColor composed(const QColor &text, const QColor &background)
{
    const double a = text.alphaF();
    auto mix = [a](int top, int bottom) { return int(std::lround(top * a + bottom * (1 - a))); };
    return QColor(mix(text.red(), background.red()), mix(text.green(), background.green()), mix(text.blue(), background.blue()));
}

struct ShownText
{
    QWidget *widget = nullptr;
    QString text;
    QColor color;
    QFont font;
};

// Every label and button with text that the screen shows: the kit's labels, Qt's plain ones and
// the buttons' titles (one set in a style sheet is not in the palette: the pixel check skips it).
QList<ShownText> shownTexts(QWidget *screen)
{
    QList<ShownText> texts;
    for (QWidget *widget : screen->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(screen) || !widget->window()->isVisible() || !widget->isEnabled())
            continue;
        if (auto *label = dynamic_cast<kit::Label *>(widget)) {
            if (label->isRichText() || label->displayedLines().join(QString()).trimmed().isEmpty())
                continue;
            const QColor color = label->textColor().isValid() ? label->textColor() : label->palette().color(QPalette::WindowText);
            texts.append({label, label->text(), color, label->displayedFont()});
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->text().trimmed().isEmpty() || label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
                continue;
            texts.append({label, label->text(), label->palette().color(label->foregroundRole()), label->font()});
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->text().trimmed().isEmpty())
                continue;
            texts.append({button, button->text(), button->palette().color(QPalette::ButtonText), button->font()});
        }
    }
    return texts;
}

// The shown texts of `screen` whose colour does not stand out from the pixels behind it in
// `image` (a grab of `screen`). The background is the colour most of the label's visible
// rectangle has; a label is measured only when nothing lies over it, when the grab shows its
// text colour in it (a label off its scroll view is not what the user reads either) and
// when one colour fills a fair part of its rectangle (text on a picture or a gradient has no
// one colour to read against).
QList<DrawnTextFault> drawnTextFaults(QWidget *screen, const QImage &grabbed, int *measuredTexts = nullptr)
{
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
    const double scale = image.width() / std::max(1.0, double(screen->width()));
    QList<DrawnTextFault> faults;
    for (const ShownText &shown : shownTexts(screen)) {
        QWidget *widget = shown.widget;
        const QRect visible = widget->visibleRegion().boundingRect();
        if (visible.isEmpty())
            continue;
        const QRect onScreen(widget->mapTo(screen, visible.topLeft()), visible.size());
        // Under a dimming view or a popover the label is not what the user reads: what takes a
        // tap there is neither the label nor one of its views.
        if (QWidget *top = screen->childAt(onScreen.center()); top && top != widget && !widget->isAncestorOf(top) && !top->isAncestorOf(widget))
            continue;
        const QRect pixels = QRect(int(std::floor(onScreen.left() * scale)), int(std::floor(onScreen.top() * scale)),
                                   int(std::ceil(onScreen.width() * scale)), int(std::ceil(onScreen.height() * scale)))
                                 .intersected(image.rect());
        if (pixels.width() < 2 || pixels.height() < 2)
            continue;
        const QRgb opaqueText = shown.color.rgb();
        QHash<QRgb, int> counts;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                ++counts[line[x] | 0xff000000u];
        }
        QRgb background = 0;
        int backgroundCount = 0;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (colourDistance(it.key(), opaqueText) > 8 && it.value() > backgroundCount) {
                background = it.key();
                backgroundCount = it.value();
            }
        const int area = pixels.width() * pixels.height();
        if (backgroundCount == 0 || backgroundCount * 4 < area)
            continue;
        const QColor backgroundColor = QColor::fromRgb(background);
        const QColor textColor = composed(shown.color, backgroundColor);
        const QRgb drawn = textColor.rgb();
        const int tolerance = std::max(12, colourDistance(drawn, background) / 4);
        int textPixels = 0;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (it.key() != background && colourDistance(it.key(), drawn) <= tolerance)
                textPixels += it.value();
        if (textPixels < 3)
            continue;
        const qreal size = kit::fontSize(shown.font);
        const bool large = size >= 18 || (size >= 14 && shown.font.weight() >= QFont::Bold);
        const double needed = large ? 3.0 : 4.5;
        const double ratio = kit::contrastRatio(textColor, backgroundColor);
        if (measuredTexts)
            ++*measuredTexts;
        if (ratio + 1e-6 < needed) {
            QString name = dynamic_cast<kit::Label *>(widget) ? QStringLiteral("label")
                                                              : QString::fromLatin1(widget->metaObject()->className());
            for (QWidget *up = widget; up && up != screen; up = up->parentWidget())
                if (!up->objectName().isEmpty()) {
                    name += QStringLiteral(" in ") + up->objectName();
                    break;
                }
            faults.append({name, shown.text.left(40), textColor, backgroundColor, ratio, needed});
        }
    }
    return faults;
}

QString describe(const QList<DrawnTextFault> &faults)
{
    QStringList lines;
    for (const DrawnTextFault &fault : faults)
        lines << QStringLiteral("  \"%1\" (%2): %3 on %4, %5:1 where %6:1 is needed")
                     .arg(fault.text, fault.widget, fault.textColor.name(), fault.background.name())
                     .arg(fault.ratio, 0, 'f', 2)
                     .arg(fault.needed, 0, 'f', 1);
    return lines.join(QLatin1Char('\n'));
}

struct Profile
{
    const char *name;
    kit::DeviceProfile device;
};

// Test lines name a case by its name.
void PrintTo(const Profile &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class EndToEndDrawnContrast : public EndToEnd, public ::testing::WithParamInterface<Profile>
{
protected:
    EndToEndDrawnContrast() : EndToEnd(GetParam().device) {}

    // The reports of the sample publisher, with every data item, card and picture it serves,
    // over the fixture's: those the fixture has too in the sample's version, the rest beside
    // them in the operations application.
    static inline const QStringList kAddedReports{QStringLiteral("CRD_BOARD"),     QStringLiteral("FO_DOCUMENTS"),
                                                  QStringLiteral("FO_NEWS"),       QStringLiteral("FO_PARTS_STOCK"),
                                                  QStringLiteral("FO_SITES"),      QStringLiteral("FO_SITE_CARDS"),
                                                  QStringLiteral("FO_SITE_TASKS"), QStringLiteral("FO_TASK_MIX"),
                                                  QStringLiteral("SALES_OPPORTUNITIES")};

    void prepareData() override
    {
        EndToEnd::prepareData();
        ASSERT_TRUE(publisher.addSampleReports(kAddedReports, QStringLiteral("OPS")));
        const QDir samples(publisher.sampleDataFolder());
        QStringList names{QStringLiteral("reports/SALES_CUSTOMERS.json"), QStringLiteral("reports/SALES_MONTHLY.json"),
                          QStringLiteral("reports/SALES_ORDERS.json"), QStringLiteral("reports/OPS_TASKS.json")};
        for (const QString &folder : {QStringLiteral("dataitems"), QStringLiteral("cards"), QStringLiteral("images"),
                                      QStringLiteral("images/sites")}) {
            ASSERT_TRUE(QDir().mkpath(QDir(publisher.dataFolder()).filePath(folder)));
            for (const QString &file : QDir(samples.filePath(folder)).entryList(QDir::Files))
                names << folder + QLatin1Char('/') + file;
        }
        copySampleFiles(names);
    }

    // The screen as shown now, measured; its grab kept as `name` for people to look at.
    void measure(const QString &name)
    {
        harness.flush();
        const QImage image = harness.grab();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(tests::saveGrab(image, QStringLiteral("e2e-contrast-%1-%2").arg(name, QLatin1String(GetParam().name))));
        int texts = 0;
        const QList<DrawnTextFault> faults = drawnTextFaults(kit::Screen::main().widget(), image, &texts);
        measuredTexts += texts;
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(name) << ", text that does not read:\n" << qPrintable(describe(faults));
        ++measured;
    }

    int measured = 0;
    int measuredTexts = 0;
};

TEST_P(EndToEndDrawnContrast, EveryWalkedScreen_ItsTextReadsAgainstWhatIsBehindIt)
{
    registerSettingsInterfaceFiles();
    showLogin();
    ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("login")));
    // The server list as the login screen opens it.
    ASSERT_TRUE(harness.tap(screen->serverButton()));
    kit::ViewController *servers = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            servers = screen->presentedViewController();
            return servers && !servers->isBeingPresented();
        },
        5000));
    ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("server-list")));
    servers->dismiss(false);
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return !screen->presentedViewController(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(signInToMainScreen());
    ASSERT_TRUE(openCustomers()) << "the default report";
    leaveReport();
    ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("main-screen")));

    // Every page of every report but the web page, each as its report opens it from the menu.
    QStringList reports{kCustomersReport, QStringLiteral("SALES_MONTHLY"), QStringLiteral("SALES_ORDERS"),
                        QStringLiteral("OPS_TASKS"), kAccountsReport, kAccountOrdersReport, kInspectionReport,
                        kSitePerformanceReport, kTeamReport};
    reports << kAddedReports;
    for (const QString &reportID : reports) {
        SCOPED_TRACE(reportID.toStdString());
        TemplatesViewController *report = openFromMenu(reportID);
        ASSERT_TRUE(report) << qPrintable(reportID);
        const int pages = int(report->templatesControllersArray().size());
        for (int page = 0; page < pages; ++page) {
            if (page > 0) {
                report->moveToPage(page);
                ASSERT_TRUE(settleReport(report));
            }
            harness.flush(200);
            ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("%1-%2").arg(reportID).arg(page + 1)));
        }
        if (reportID == kTeamReport) {
            report->moveToPage(0);
            harness.flush();
            auto *directory = dynamic_cast<ZLPersonViewController *>(report->templatesControllersArray().front().get());
            ASSERT_TRUE(directory);
            ASSERT_TRUE(logintest::runUntil([&] { return !directory->rowsArray().isEmpty(); }, 5000));
            ASSERT_TRUE(harness.tap(directory->personsTableView()->cellForRowAtIndexPath({0, 0})));
            ASSERT_TRUE(logintest::runUntil(
                [&] {
                    kit::NavigationController *navigation = mainNavigation();
                    return navigation && dynamic_cast<ZLPersonDetailedViewController *>(navigation->topViewController());
                },
                5000));
            ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("person-card")));
            // Its menu of the row's actions, over the card.
            auto *card = dynamic_cast<ZLPersonDetailedViewController *>(mainNavigation()->topViewController());
            ASSERT_TRUE(card && card->menuButton());
            ASSERT_TRUE(harness.tap(*card->menuButton()));
            ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return harness.find(QStringLiteral("menu-Export")) != nullptr; }, 5000));
            ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("person-card-menu")));
            harness.pressKey(Qt::Key_Escape);
            ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return harness.find(QStringLiteral("menu-Export")) == nullptr; }, 5000));
        }
        leaveReport();
    }

    // The settings panel, and the activity centre it opens, both of its tabs.
    MainScreenViewController *main = mainScreen();
    ASSERT_TRUE(main);
    auto settingsPanel = [&] { return dynamic_cast<SettingsContainerViewController *>(main->presentedViewController()); };
    ASSERT_TRUE(harness.tap(QStringLiteral("settingsButton")));
    ASSERT_TRUE(logintest::runUntil([&] { harness.flush(20); return settingsPanel() != nullptr; }, 5000));
    ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("settings")));
    main->settingsContainerViewControllerDidSelectAction(settingsPanel(), int(SettingsAction::activityCenter));
    kit::TabBarController *tabs = nullptr;
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            tabs = dynamic_cast<kit::TabBarController *>(main->presentedViewController());
            return tabs && !tabs->isBeingPresented();
        },
        5000));
    ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("activity-centre-actions")));
    auto *historyNavigation = dynamic_cast<kit::NavigationController *>(tabs->viewControllers().at(1).get());
    ASSERT_TRUE(historyNavigation);
    auto *history = dynamic_cast<DIGridViewController *>(historyNavigation->topViewController());
    ASSERT_TRUE(history);
    ASSERT_TRUE(harness.tap(tabs->tabBar()->buttonAt(1)));
    ASSERT_TRUE(logintest::runUntil(
        [&] {
            harness.flush(20);
            return history->dataItem() && !history->indicationViewController()->presentingViewController();
        },
        20000));
    ASSERT_NO_FATAL_FAILURE(measure(QStringLiteral("activity-centre-history")));
    EXPECT_GE(measured, 30);
    EXPECT_GE(measuredTexts, 8 * measured) << "the texts the walk measured";
    std::printf("%d screens, %d texts measured\n", measured, measuredTexts);
}

INSTANTIATE_TEST_SUITE_P(Profiles, EndToEndDrawnContrast,
                         ::testing::Values(Profile{"tablet", kit::DeviceProfile::tablet()}, Profile{"phone", kit::DeviceProfile::phone()}),
                         [](const ::testing::TestParamInfo<Profile> &info) { return std::string(info.param.name); });

} // namespace
