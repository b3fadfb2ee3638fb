#pragma once

#include <QWidget>

#include <memory>

// Hands a view the page made (and owns until then) to its container from the interface file: the
// container owns it from now on, and it fills the container. Without a container the page keeps
// it, so a page built without its interface file still has its chart.
template <typename View>
void embedInContainer(std::unique_ptr<View> &owned, QWidget *container)
{
    if (!owned || !container)
        return;
    View *view = owned.get();
    view->setParent(container);
    owned.release();
    view->setGeometry(container->rect());
    view->show();
}
