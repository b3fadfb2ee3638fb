#include "actions/log/ActivityLogRegistration.h"

#include "actions/log/ActionsDispatchViewController.h"

#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/TabBarController.h"

void registerActivityLog()
{
    ActionsDispatchViewController::registerInterfaceFile();
}

kit::Ref<kit::ViewController> makeActivityCenter()
{
    const QString board = ActionsDispatchViewController::StoryboardName;
    const QString history = QStringLiteral("DIGridViewController");
    if (!kit::Storyboard::hasScene(board, ActionsDispatchViewController::Identifier) || !kit::Storyboard::hasScene(board, history)) {
        ZLOG_WARNING(QStringLiteral("the activity center's screens are not available"));
        return {};
    }
    const kit::Ref<kit::Storyboard> settings = kit::Storyboard::storyboardWithName(board);
    const kit::Ref<kit::ViewController> log = settings->instantiateViewControllerWithIdentifier(ActionsDispatchViewController::Identifier);
    const kit::Ref<kit::ViewController> grid = settings->instantiateViewControllerWithIdentifier(history);
    if (!log || !grid)
        return {};
    auto logNavigation = std::make_shared<kit::NavigationController>(log);
    logNavigation->navigationBar()->setTranslucent(false);
    auto historyNavigation = std::make_shared<kit::NavigationController>(grid);
    historyNavigation->navigationBar()->setTranslucent(false);
    auto tabs = std::make_shared<kit::TabBarController>();
    tabs->setViewControllers({logNavigation, historyNavigation});
    tabs->tabBar()->setTranslucent(false);
    return tabs;
}
