#pragma once

#include "actions/ActionBarConfigurator.h"

#include <QtGlobal>

class ActionsBarView;
class QWidget;

// What an actions bar tells its owner and asks of it. Every operation is optional: the bar asks
// answers() before each call and does nothing (or goes without a configurator) when it is not.
class ActionsBarViewDelegate
{
public:
    enum class Operation {
        ActionBarDidSelectIndex,
        ActionBarDidSelectMoreWithStartIndex,
        ConfiguratorForActionBar,
    };

    virtual ~ActionsBarViewDelegate() = default;
    virtual bool answers(Operation /*operation*/) const { return false; }

    // The title at `index` of the bar's titles was tapped.
    virtual void actionBarDidSelectIndex(ActionsBarView * /*bar*/, qint64 /*index*/) {}
    // The overflow button was tapped: the titles from `startIndex` on have no button of their
    // own; `sourceView` is the overflow button, an anchor for a menu of them.
    virtual void actionBarDidSelectMoreWithStartIndex(ActionsBarView * /*bar*/, qint64 /*startIndex*/, QWidget * /*sourceView*/) {}
    // Asked anew at every use: a fresh configuration each time is expected.
    virtual ActionBarConfiguratorRef configuratorForActionBar() { return nullptr; }
};
