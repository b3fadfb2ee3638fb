// A small stack of screens as the app builds them: a navigation controller that pushes a
// report, a side panel presented over it with dimming, and an alert whose button is handled.

#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/PresentationController.h"
#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kit;

namespace {

QLabel *label(const QString &text, int points, QWidget *parent, const QString &name = {})
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setObjectName(name);
    QFont font = l->font();
    font.setPointSize(points);
    l->setFont(font);
    return l;
}

class ReportsMenu : public ViewController
{
public:
    std::function<void()> openReport;
    void loadView() override
    {
        auto *root = new QWidget;
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, QColor(242, 242, 247));
        root->setPalette(palette);
        auto *layout = new QVBoxLayout(root);
        layout->setContentsMargins(16, 16, 16, 16);
        for (const QString &name : {QStringLiteral("Sales by region"), QStringLiteral("Open orders"), QStringLiteral("Stock levels")}) {
            auto *tile = new QPushButton(name, root);
            tile->setObjectName(name == QStringLiteral("Sales by region") ? QStringLiteral("tile.sales") : QString());
            tile->setMinimumHeight(56);
            QObject::connect(tile, &QPushButton::clicked, tile, [this] {
                if (openReport)
                    openReport();
            });
            layout->addWidget(tile);
        }
        layout->addStretch();
        setView(root);
    }
};

class ReportScreen : public ViewController
{
public:
    QPointer<QLabel> status;
    void loadView() override
    {
        auto *root = new QWidget;
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window, Qt::white);
        root->setPalette(palette);
        auto *layout = new QVBoxLayout(root);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(label(QStringLiteral("North   1 204"), 14, root));
        layout->addWidget(label(QStringLiteral("South     877"), 14, root));
        layout->addWidget(label(QStringLiteral("<b>East</b>     655"), 14, root));
        status = label(QStringLiteral("Not exported"), 11, root, QStringLiteral("report.status"));
        layout->addWidget(status);
        layout->addStretch();
        setView(root);
    }
};

// The side panel: a dark strip on the left of a transparent view that fills the screen.
class SidePanel : public ViewController, public TransitioningDelegate
{
public:
    class Controller : public PresentationController
    {
    public:
        using PresentationController::PresentationController;
        ~Controller() override { delete dimming.data(); }
        QPointer<DimmingView> dimming;
        void presentationTransitionWillBegin() override
        {
            dimming = new DimmingView(QColor(0, 0, 0, 77), containerView());
            dimming->setGeometry(containerView()->rect());
            dimming->show();
            view::setAlpha(dimming, 0);
            QPointer<DimmingView> d = dimming;
            presentingViewController()->transitionCoordinator()->animateAlongsideTransition(
                [d](TransitionContext &) { view::setAlpha(d, 1); });
        }
        void dismissalTransitionWillBegin() override
        {
            QPointer<DimmingView> d = dimming;
            presentingViewController()->transitionCoordinator()->animateAlongsideTransition(
                [d](TransitionContext &) { view::setAlpha(d, 0); });
        }
    };
    class Slide : public AnimatedTransitioning
    {
    public:
        explicit Slide(bool presenting) : m_presenting(presenting) {}
        double transitionDuration(TransitionContext *) override { return 0.3; }
        void animateTransition(TransitionContext &context) override
        {
            auto weak = context.weak_from_this();
            auto done = [weak](bool) {
                if (auto c = weak.lock())
                    c->completeTransition(!c->transitionWasCancelled());
            };
            if (m_presenting) {
                QWidget *v = context.view(TransitionKey::To);
                const QRect final = context.finalFrame(context.viewController(TransitionKey::To));
                view::setFrame(v, final.translated(-310, 0));
                view::addSubview(context.containerView(), v);
                animate(0.3, [v, final] { view::setFrame(v, final); }, done);
            } else {
                QWidget *v = context.view(TransitionKey::From);
                animate(0.3, 0, AnimationOptionBeginFromCurrentState, [v] { view::setFrame(v, view::frame(v).translated(-310, 0)); }, done);
            }
        }

    private:
        bool m_presenting;
    };

    SidePanel()
    {
        setModalPresentationStyle(ModalPresentationStyle::Custom);
        setTransitioningDelegate(static_cast<TransitioningDelegate *>(this));
    }
    void loadView() override
    {
        auto *root = new StripView;
        auto *title = label(QStringLiteral("Applications"), 16, root);
        title->setStyleSheet(QStringLiteral("color: white"));
        title->setGeometry(20, 40, 260, 30);
        for (int i = 0; i < 3; ++i) {
            auto *row = label(QStringList{QStringLiteral("Sales"), QStringLiteral("Logistics"), QStringLiteral("Finance")}[i], 13, root);
            row->setStyleSheet(QStringLiteral("color: rgb(200, 200, 210)"));
            row->setGeometry(20, 90 + i * 40, 260, 30);
        }
        setView(root);
    }
    Ref<PresentationController> presentationControllerForPresentedViewController(ViewController *presented, ViewController *presenting,
                                                                                  ViewController *) override
    {
        return presented == this ? std::make_shared<Controller>(presented, presenting) : nullptr;
    }
    Ref<AnimatedTransitioning> animationControllerForPresentedController(ViewController *presented, ViewController *,
                                                                         ViewController *) override
    {
        return presented == this ? std::make_shared<Slide>(true) : nullptr;
    }
    Ref<AnimatedTransitioning> animationControllerForDismissedController(ViewController *dismissed) override
    {
        return dismissed == this ? std::make_shared<Slide>(false) : nullptr;
    }

private:
    class StripView : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.fillRect(QRect(0, 0, 310, height()), QColor(38, 50, 72));
        }
    };
};

QString grabPath(const QString &name)
{
    return QDir::tempPath() + QStringLiteral("/kit-example-") + name + QStringLiteral(".png");
}

} // namespace

TEST(ExampleStack, PushPanelAndAlert_BehaveAndDrawAsAPersonExpects)
{
    test::Harness harness(DeviceProfile::phone());
    auto menu = std::make_shared<ReportsMenu>();
    menu->setTitle(QStringLiteral("Reports"));
    auto navigation = std::make_shared<NavigationController>(menu);
    navigation->navigationBar()->setTranslucent(false);
    auto panel = std::make_shared<SidePanel>();
    auto apps = BarButtonItem::withTitle(QStringLiteral("Apps"), BarButtonItem::Style::Plain,
                                         [&](BarButtonItem &) { menu->present(panel, true); });
    apps->setAccessibilityIdentifier(QStringLiteral("apps"));
    menu->navigationItem().setLeftBarButtonItem(apps);
    menu->navigationItem().setRightBarButtonItems({BarButtonItem::withTitle(QStringLiteral("Settings")), BarButtonItem::fixedSpace(8)});
    auto report = std::make_shared<ReportScreen>();
    report->setTitle(QStringLiteral("Sales by region"));
    menu->openReport = [&] { navigation->pushViewController(report, true); };
    harness.setRootViewController(navigation);

    // A tap on a tile pushes the report.
    ASSERT_TRUE(harness.tap(QStringLiteral("tile.sales")));
    EXPECT_EQ(harness.navigationTitles(), (QStringList{QStringLiteral("Reports"), QStringLiteral("Sales by region")}));
    EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), QStringLiteral("Reports"));
    EXPECT_TRUE(harness.saveGrab(grabPath(QStringLiteral("1-report"))));

    // Back, then the panel slides in over a dimmed menu.
    ASSERT_TRUE(harness.tapBackButton());
    ASSERT_TRUE(harness.tap(QStringLiteral("apps")));
    EXPECT_EQ(harness.topViewController(), panel.get());
    EXPECT_EQ(view::frame(panel->view()), QRect(0, 0, 375, 667));
    EXPECT_TRUE(menu->view()->isVisible());
    EXPECT_TRUE(harness.saveGrab(grabPath(QStringLiteral("2-panel"))));
    const QImage withPanel = harness.grab();
    // Dimmed menu on the right of the strip, the strip itself on the left.
    EXPECT_LT(qGray(withPanel.pixel(350, 600)), 200);
    EXPECT_EQ(QColor(withPanel.pixel(100, 600)), QColor(38, 50, 72));

    panel->dismiss(true);
    harness.flush();
    EXPECT_EQ(harness.topViewController(), navigation.get());

    // Push again, then an alert whose button updates the report.
    ASSERT_TRUE(harness.tap(QStringLiteral("tile.sales")));
    auto alert = AlertController::create(QStringLiteral("Export report"), QStringLiteral("Send \"Sales by region\" as PDF?"));
    alert->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
    alert->addAction(AlertAction::create(QStringLiteral("Export"), AlertAction::Style::Default,
                                         [&](AlertAction &) { report->status->setText(QStringLiteral("Exported")); }));
    report->present(alert, true);
    harness.flush();
    EXPECT_EQ(harness.alertTitle(), QStringLiteral("Export report"));
    EXPECT_TRUE(harness.saveGrab(grabPath(QStringLiteral("3-alert"))));
    ASSERT_TRUE(harness.triggerAlertAction(QStringLiteral("Export")));
    EXPECT_EQ(harness.currentAlert(), nullptr);
    EXPECT_EQ(report->status->text(), QStringLiteral("Exported"));
    EXPECT_TRUE(harness.saveGrab(grabPath(QStringLiteral("4-done"))));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(QLatin1Char('\n')).toStdString();
}

TEST(ExampleStack, TabletPopoverFromABarButtonAndAnActionSheet_DrawAsExpected)
{
    test::Harness harness(DeviceProfile::tablet());
    auto menu = std::make_shared<ReportsMenu>();
    menu->setTitle(QStringLiteral("Reports"));
    auto navigation = std::make_shared<NavigationController>(menu);
    auto filter = BarButtonItem::withTitle(QStringLiteral("Filter"));
    auto share = BarButtonItem::withTitle(QStringLiteral("Share"));
    menu->navigationItem().setRightBarButtonItems({filter, share});
    harness.setRootViewController(navigation);

    auto content = std::make_shared<ReportScreen>();
    content->setModalPresentationStyle(ModalPresentationStyle::Popover);
    content->setPreferredContentSize(QSize(280, 200));
    content->popoverPresentationController()->setBarButtonItem(filter);
    menu->present(content, true);
    harness.flush();
    ASSERT_NE(harness.currentPopover(), nullptr);
    EXPECT_TRUE(harness.saveGrab(grabPath(QStringLiteral("5-popover"))));
    harness.tapAt(QPoint(100, 900));
    EXPECT_EQ(harness.currentPopover(), nullptr);

    auto sheet = AlertController::create(QStringLiteral("Share report"), QString(), AlertController::Style::ActionSheet);
    sheet->addAction(AlertAction::create(QStringLiteral("Mail")));
    sheet->addAction(AlertAction::create(QStringLiteral("Delete"), AlertAction::Style::Destructive));
    sheet->addAction(AlertAction::create(QStringLiteral("Cancel"), AlertAction::Style::Cancel));
    sheet->popoverPresentationController()->setBarButtonItem(share);
    menu->present(sheet, true);
    harness.flush();
    EXPECT_EQ(harness.alertActionTitles(), (QStringList{QStringLiteral("Mail"), QStringLiteral("Delete"), QStringLiteral("Cancel")}));
    EXPECT_TRUE(harness.saveGrab(grabPath(QStringLiteral("6-sheet"))));
}
