// The report screen's bar items, wait screen, bad-slicer alert and activity center.

#include "report/TemplatesViewController.h"

#include "actions/log/ActivityLogRegistration.h"

#include "report/TemplatesPageViewController.h"

#include "templates/lists/grids/DIGridViewController.h"

#include "ui/ZLActivityIndicatorViewController.h"

#include "platform/kit/BlurView.h"
#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"
#include "Model/CoreData/ZLActionParameter.h"
#include "Model/CoreData/ZLBackNavStackItem.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLSlicer.h"
#include "platform/foundation/Log.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QProgressBar>

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLChart.h"
#include "Model/CoreData/ZLContacts.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLMap.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLTemplate.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "server/ServerManager.h"

#include "platform/kit/AlertController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TabBarController.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QPushButton>
#include <QTimeZone>

namespace {

QPushButton *glyphButton(const QString &glyph)
{
    const SkinManager &skin = SkinManager::defaultManager();
    auto *button = new QPushButton;
    button->setFlat(true);
    button->setFixedSize(35, 35);
    if (const auto font = SkinFonts::fontWithName(skin.fonts().ZLSymbols().fontName(), 35.0))
        button->setFont(*font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, skin.colors().navigationBarButtonColor());
    button->setPalette(palette);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(skin.colors().navigationBarButtonColor().name()));
    button->setText(glyph);
    return button;
}

// The report title: as wide as the bar lets it be, so that it never settles at the width it was
// given while the bar had no room yet.
class ReportTitleView : public NavigationBarTitleView
{
public:
    QSize sizeHint() const override { return QSize(TitleWidth, 44); }
    static constexpr int TitleWidth = 260;
};

// The outer spaces pull the menu button and the back item towards the bar's edges, as the
// detail screens' actions button is.
constexpr int RightOuterSpace = -11;
constexpr int LeftOuterSpace = -8;

// The image's shape in the bar's colour, as a template image is drawn.
QImage templateImage(const QImage &image, const QColor &colour)
{
    if (image.isNull())
        return image;
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), colour);
    painter.end();
    return tinted;
}

bool isSlicedTemplate(ZLTemplate *templ, bool reportHasSlicers)
{
    const bool gridOrContacts = dynamic_cast<ZLGrid *>(templ) || dynamic_cast<ZLContacts *>(templ);
    if (!reportHasSlicers)
        return gridOrContacts;
    return gridOrContacts || dynamic_cast<ZLMap *>(templ) || dynamic_cast<ZLChart *>(templ) || dynamic_cast<ZLNews *>(templ);
}

// The history grid of the activity center (its second tab) shows the stored history.
void showStoredHistory(kit::ViewController &center)
{
    auto *tabs = dynamic_cast<kit::TabBarController *>(&center);
    if (!tabs || tabs->viewControllers().size() < 2)
        return;
    auto *navigation = dynamic_cast<kit::NavigationController *>(tabs->viewControllers()[1].get());
    if (!navigation || navigation->viewControllers().empty())
        return;
    auto grid = std::dynamic_pointer_cast<DIGridViewController>(navigation->viewControllers().front());
    const platform::store::Ref<ZLApplication> application = ZLCoreData::currentApplication();
    if (grid && application)
        grid->setDataItem(application->dataItemWithID(DIGridViewController::HistoryDataItemID));
}

} // namespace

kit::Ref<kit::BarButtonItem> TemplatesViewController::menuButton()
{
    if (!m_menuButton) {
        QPushButton *button = glyphButton(SkinManager::defaultManager().fonts().ZLSymbols().menu());
        m_menuButton = kit::BarButtonItem::withCustomView(button);
        m_menuButton->setAccessibilityIdentifier(QStringLiteral("BTNMenu"));
        std::weak_ptr<TemplatesViewController> weak = weakSelf();
        QObject::connect(button, &QPushButton::clicked, button, [weak] {
            if (auto screen = weak.lock())
                screen->openMenu();
        });
    }
    return m_menuButton;
}

kit::Ref<kit::BarButtonItem> TemplatesViewController::slicerBarButtonItem()
{
    if (!m_slicerBarButtonItem) {
        QPushButton *button = glyphButton(SkinManager::defaultManager().fonts().ZLSymbols().filterEmpty());
        m_slicerBarButtonItem = kit::BarButtonItem::withCustomView(button);
        m_slicerBarButtonItem->setAccessibilityIdentifier(QStringLiteral("BTNSlicer"));
        std::weak_ptr<TemplatesViewController> weak = weakSelf();
        QObject::connect(button, &QPushButton::clicked, button, [weak] {
            if (auto screen = weak.lock())
                screen->launchSlicersPopUp();
        });
    }
    return m_slicerBarButtonItem;
}

void TemplatesViewController::setSlicerButtonImage(bool filled)
{
    auto *button = qobject_cast<QPushButton *>(slicerBarButtonItem()->customView());
    if (!button)
        return;
    const ZLSymbolsFont &symbols = SkinManager::defaultManager().fonts().ZLSymbols();
    button->setText(symbols.filterEmpty());
    if (filled)
        button->setText(symbols.filterFull());
}

kit::Ref<kit::BarButtonItem> TemplatesViewController::lastReportBarButtonItem()
{
    if (!m_lastReportBarButtonItem) {
        m_lastReportBarButtonItem = kit::BarButtonItem::withImage(
            templateImage(ZLFormats::imageNamed(QStringLiteral("back_nav")), SkinManager::defaultManager().colors().navigationBarButtonColor()));
        m_lastReportBarButtonItem->setAccessibilityIdentifier(QStringLiteral("BTNLastReport"));
    }
    return m_lastReportBarButtonItem;
}

bool TemplatesViewController::showsSlicerButtonForPage(int page) const
{
    const platform::store::Ref<ZLTemplate> templ = templateForPage(page);
    if (!templ || !m_report)
        return false;
    return isSlicedTemplate(templ.get(), !m_report->slicers().isEmpty());
}

void TemplatesViewController::updateNavigationBarItems()
{
    const int page = getCurrentPage();
    if (page == NotFound)
        return;
    const TabContainerViewController *pageController = page < int(m_pages.size()) ? m_pages[size_t(page)].get() : nullptr;
    kit::NavigationItem &item = navigationItem();
    if (!showsSlicerButtonForPage(page)) {
        item.setRightBarButtonItems({});
        item.setRightBarButtonItems({kit::BarButtonItem::fixedSpace(RightOuterSpace), menuButton()});
    } else {
        setSlicerButtonImage(!m_slicersDict.isEmpty() || (pageController && pageController->filterDict().has_value()));
        item.setRightBarButtonItems({kit::BarButtonItem::fixedSpace(RightOuterSpace), menuButton(), kit::BarButtonItem::fixedSpace(0),
                                     slicerBarButtonItem()});
    }
    item.setHidesBackButton(true);
    item.setLeftItemsSupplementBackButton(false);
    item.setLeftBarButtonItems({kit::BarButtonItem::fixedSpace(LeftOuterSpace), lastReportBarButtonItem()});
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    const bool leaves = ZLCoreData::backStackArray().size() < 2;
    lastReportBarButtonItem()->setAction([weak, leaves](kit::BarButtonItem &) {
        if (auto screen = weak.lock()) {
            if (leaves)
                screen->backButtonAction();
            else
                screen->openRecentReport();
        }
    });
}

NavigationBarTitleView *TemplatesViewController::titleView()
{
    // The navigation item owns the title view while it shows it and deletes it when it is taken
    // away (a report with one tab), so a new one is made when the old one has gone.
    if (!m_titleView) {
        m_titleView = new ReportTitleView;
        m_titleView->resize(ReportTitleView::TitleWidth, 44);
        m_titleView->setDelegate(static_cast<NavigationBarTitleViewDelegate *>(this));
    }
    return m_titleView;
}

kit::Ref<ZLActivityIndicatorViewController> TemplatesViewController::indicationViewController()
{
    if (!m_indicationViewController) {
        m_indicationViewController = ZLActivityIndicatorViewController::createFromStoryBoard();
        if (m_indicationViewController)
            m_indicationViewController->setCancelActionClosure([] { ServerManager::defaultManager().cancelAllTasks(); });
    }
    return m_indicationViewController;
}

void TemplatesViewController::alertForBadSlicerValues(const QStringList &values)
{
    if (values.isEmpty())
        return;
    // The values come from the server: the alert shows them as plain text.
    const QString message = values.join(QStringLiteral(" , ")) + QStringLiteral(" not found.");
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(QString(), message);
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    alert->addAction(kit::AlertAction::create(QStringLiteral("Go back"), kit::AlertAction::Style::Default, [weak](kit::AlertAction &) {
        if (auto screen = weak.lock())
            screen->openRecentReport();
    }));
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    present(alert, true);
}

void TemplatesViewController::showPlainAlert(const QString &title, const QString &message)
{
    kit::Ref<kit::AlertController> alert = kit::AlertController::create(title, message);
    alert->addAction(kit::AlertAction::create(QStringLiteral("OK"), kit::AlertAction::Style::Default));
    present(alert, true);
}

// --- Activity center ---

kit::Ref<kit::ViewController> TemplatesViewController::activityCenter()
{
    return makeActivityCenter();
}

void TemplatesViewController::launchLogsGrid()
{
    launchActionsResubmit();
}

void TemplatesViewController::launchActionsResubmit()
{
    if (kit::Ref<kit::ViewController> center = activityCenter())
        present(center, true);
}

QVariantMap TemplatesViewController::activityHistoryBody(const QDateTime &now)
{
    // The server reads this date in the Gregorian calendar with Latin digits, so the device's
    // calendar and numbering system must not reach it.
    ZLDateFormatter formatter;
    formatter.setLocale(QStringLiteral("en_US_POSIX@calendar=gregorian;numbers=latn"));
    formatter.setTimeZone(QTimeZone::systemTimeZone());
    formatter.setDateFormat(QStringLiteral("yyyy-MM-dd"));
    return {{QStringLiteral("FromDate"), QStringLiteral("/Date(%1)/").arg(formatter.stringFromDate(now))}};
}

void TemplatesViewController::sendLaunchLogsGrid()
{
    auto self = std::static_pointer_cast<TemplatesViewController>(shared_from_this());
    sendActivityHistoryRequest(activityHistoryBody(QDateTime::currentDateTime()),
                               [self](const QVariantMap &reply, const platform::Error &error, bool statusSuccess) {
                                   self->handleActivityHistoryReply(reply, error, statusSuccess);
                               });
}

void TemplatesViewController::handleActivityHistoryReply(const QVariantMap &reply, const platform::Error &error,
                                                         bool statusSuccess)
{
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    auto afterWait = [this](std::function<void()> then) {
        if (auto wait = indicationViewController())
            wait->dismiss(true, std::move(then));
        else
            then();
    };
    if (error) {
        const QString message = error.localizedDescription();
        afterWait([weak, message] {
            if (auto screen = weak.lock())
                screen->showPlainAlert(QString(), message);
        });
        return;
    }
    if (!statusSuccess) {
        const QVariant msg = reply.value(QStringLiteral("Msg"));
        const QString message = msg.typeId() == QMetaType::QString ? msg.toString()
                                                                    : QStringLiteral("Error receiving data,\nPlease try again.");
        afterWait([weak, message] {
            if (auto screen = weak.lock())
                screen->showPlainAlert(QStringLiteral("Fail"), message);
        });
        return;
    }
    saveActivityHistory(reply, [weak, afterWait](bool saved) {
        auto screen = weak.lock();
        if (!screen)
            return;
        afterWait([weak, saved] {
            auto screen = weak.lock();
            if (!screen)
                return;
            if (!saved) {
                screen->showPlainAlert(QStringLiteral("Activity log"), QStringLiteral("Activity log is not availible, please try again"));
                return;
            }
            if (kit::Ref<kit::ViewController> center = screen->activityCenter()) {
                // The history just stored goes to the grid, which then asks the server for nothing.
                showStoredHistory(*center);
                kit::ViewController *presenter = screen->navigationController() ? static_cast<kit::ViewController *>(screen->navigationController()) : screen.get();
                presenter->present(center, true);
            }
        });
    });
}
