#pragma once

// How the row interface files build the grouped-card frame that every value row carries.

#include "templates/lists/RowFrameViews.h"

#include "platform/kit/Layout.h"

#include <QWidget>

#include <memory>

namespace listsnibs {

inline kit::Ref<kit::LayoutConstraint> constraint(RowFrameRootView *root, const char *identifier, double constant)
{
    auto c = std::make_shared<kit::LayoutConstraint>(QString::fromLatin1(identifier), constant);
    root->addConstraint(c);
    return c;
}

// The card outlets every row carries, with a middle row's constants and no side margins; the
// container view the row's own views go into.
template <class Cell>
QWidget *buildCardFrame(Cell *cell, RowFrameRootView *root)
{
    auto *master = new RowLayerView(root);
    auto *back = new RowLayerView(master);
    auto *container = new QWidget(back);
    auto *separator = new HairlineView(root);
    cell->setFrameRoot(root);
    cell->setLowwerRound(constraint(root, "lowwerRound", -8));
    cell->setUpperRound(constraint(root, "upperRound", -8));
    cell->setInnerUper(constraint(root, "innerUper", 8));
    cell->setInnerLowwer(constraint(root, "innerLowwer", 8));
    cell->setMasterContainer(master);
    cell->setBackView(back);
    cell->setSeparatorHeight(constraint(root, "separatorHeight", 1));
    cell->setSeperatorView(separator);
    cell->setContainerLeft(constraint(root, "containerLeft", 0));
    cell->setContainerRight(constraint(root, "containerRight", 0));
    cell->setContainerView(container);
    return container;
}

} // namespace listsnibs
