// The desktop's keys for the report pager: Ctrl+Page Down turns to the next page and
// Ctrl+Page Up to the previous one, for the report screen whose pages are on top.

#include "report/TemplatesViewController.h"

#include "report/TemplatesPageViewController.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

std::vector<std::weak_ptr<TemplatesViewController>> &pageKeyScreens()
{
    static std::vector<std::weak_ptr<TemplatesViewController>> screens;
    return screens;
}

// Whether the pager's view is shown and what a finger at its centre would touch.
bool pagerIsOnTop(QWidget *pager)
{
    if (!pager || !pager->isVisible())
        return false;
    QWidget *screen = kit::Screen::main().widget();
    if (!screen || !screen->isAncestorOf(pager))
        return false;
    QWidget *hit = screen->childAt(pager->mapTo(screen, pager->rect().center()));
    return hit && (hit == pager || pager->isAncestorOf(hit));
}

class PageKeyFilter : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier
            || (key->key() != Qt::Key_PageDown && key->key() != Qt::Key_PageUp))
            return false;
        auto &screens = pageKeyScreens();
        std::erase_if(screens, [](const std::weak_ptr<TemplatesViewController> &weak) { return weak.expired(); });
        for (const auto &weak : screens) {
            const std::shared_ptr<TemplatesViewController> screen = weak.lock();
            if (screen && screen->pageViewController() && pagerIsOnTop(screen->pageViewController()->viewIfLoaded())) {
                screen->turnPage(key->key() == Qt::Key_PageDown);
                return true;
            }
        }
        return false;
    }
};

} // namespace

void TemplatesViewController::listenToPageKeys()
{
    static PageKeyFilter *filter = nullptr;
    if (!filter && qApp) {
        filter = new PageKeyFilter;
        qApp->installEventFilter(filter);
    }
    pageKeyScreens().push_back(weakSelf());
}

void TemplatesViewController::turnPage(bool forward)
{
    kit::SwipeGestureRecognizer swipe;
    swipe.setDirection(forward ? kit::SwipeLeft : kit::SwipeRight);
    navigationBarViewDidSwipe(titleView(), &swipe);
}
