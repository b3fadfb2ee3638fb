#include "platform/kit/Layout.h"

#include "platform/kit/MainTurn.h"
#include "platform/kit/ViewController.h"

namespace kit {

void LayoutConstraint::setConstant(double constant)
{
    m_constant = constant;
    if (m_owner)
        m_owner->setNeedsLayout();
}

void LayoutConstraint::setActive(bool active)
{
    m_active = active;
    if (m_owner)
        m_owner->setNeedsLayout();
}

namespace {

// How many views wait for a layout pass: none, and a walk down a tree of views finds nothing
// to lay out (a grid's cells alone are thousands of widgets). Views live on the main thread.
int pendingLayouts = 0;

} // namespace

LayoutView::LayoutView(QWidget *parent) : QWidget(parent)
{
}

LayoutView::~LayoutView()
{
    markNeedsLayout(false);
}

void LayoutView::markNeedsLayout(bool needs)
{
    if (needs == m_needsLayout)
        return;
    m_needsLayout = needs;
    pendingLayouts += needs ? 1 : -1;
    Q_ASSERT(pendingLayouts >= 0);
}

void LayoutView::setNeedsLayout()
{
    markNeedsLayout(true);
    if (m_scheduled)
        return;
    m_scheduled = true;
    QPointer<LayoutView> guard(this);
    runLater([guard] {
        if (!guard)
            return;
        guard->m_scheduled = false;
        guard->layoutIfNeeded();
    });
}

void LayoutView::layoutIfNeeded()
{
    if (!m_needsLayout)
        return;
    markNeedsLayout(false);
    layoutSubviews();
    // The root view of a screen: the screen's own pass follows.
    detail::viewDidLayout(this);
}

void LayoutView::addConstraint(const Ref<LayoutConstraint> &constraint)
{
    if (!constraint)
        return;
    constraint->m_owner = this;
    m_constraints.push_back(constraint);
    setNeedsLayout();
}

LayoutConstraint *LayoutView::constraintWithIdentifier(const QString &identifier) const
{
    for (const auto &constraint : m_constraints)
        if (constraint->identifier() == identifier)
            return constraint.get();
    return nullptr;
}

double LayoutView::constant(const QString &identifier, double fallback) const
{
    const LayoutConstraint *constraint = constraintWithIdentifier(identifier);
    return constraint && constraint->isActive() ? constraint->constant() : fallback;
}

void LayoutView::resizeEvent(QResizeEvent *)
{
    markNeedsLayout(true);
    layoutIfNeeded();
}

void layoutIfNeeded(QWidget *view)
{
    if (!view || pendingLayouts == 0)
        return;
    if (auto *layoutView = dynamic_cast<LayoutView *>(view))
        layoutView->layoutIfNeeded();
    const auto children = view->children();
    for (QObject *child : children)
        if (auto *widget = qobject_cast<QWidget *>(child))
            layoutIfNeeded(widget);
}

} // namespace kit
