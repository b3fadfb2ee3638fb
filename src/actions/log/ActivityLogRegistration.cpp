/*
 * Builds the activity center from two "Settings" scenes, the list of kept actions and the history
 * grid. Each screen becomes the root of its own navigation container, and a tab container holds
 * the two. Every failure on the way ends in an empty reference, never in a center with one tab, so
 * a caller must check for it.
 */
#include "actions/log/ActivityLogRegistration.h"

#include "actions/log/ActionsDispatchViewController.h"

#include "platform/foundation/Log.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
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
    // A known scene may still give no controller, and the lambda below reads its root without a
    // check.
    if (!log || !grid)
        return {};
    // A navigation container shows its root's tab item, as the platform's does.
    auto contained = [](const kit::Ref<kit::ViewController> &root, const QString &fallbackTitle) {
        auto navigation = std::make_shared<kit::NavigationController>(root);
        navigation->navigationBar()->setTranslucent(false);
        kit::TabBarItem &item = navigation->tabBarItem();
        const QString title = root->tabBarItem().title();
        // The log passes an empty fallback, so without a title of its own its tab stays untitled;
        // an untitled grid reads "History".
        item.setTitle(title.isEmpty() ? fallbackTitle : title);
        item.setImage(root->tabBarItem().image());
        item.setSelectedImage(root->tabBarItem().selectedImage());
        return navigation;
    };
    auto logNavigation = contained(log, QString());
    auto historyNavigation = contained(grid, QStringLiteral("History"));
    auto tabs = std::make_shared<kit::TabBarController>();
    // The list order is the tab order: the log comes first.
    tabs->setViewControllers({logNavigation, historyNavigation});
    tabs->tabBar()->setTranslucent(false);
    return tabs;
}
