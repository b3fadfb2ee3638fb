/*
 * Holds what the kinds of presentation share: weak links to the presented and presenting
 * controllers, the container, the style and the delegate. The constructor sets the links, and
 * attach supplies the container and style later, possibly more than once. Subclasses override the
 * frame and hooks; the defaults here fill the container and keep the style.
 */
#include "platform/kit/PresentationController.h"

#include "platform/kit/Screen.h"
#include "platform/kit/ViewController.h"

#include <QPaintEvent>
#include <QPainter>

namespace kit {

namespace {
WeakRef<ViewController> weakOf(ViewController *controller)
{
    return controller ? controller->weak_from_this() : WeakRef<ViewController>();
}
} // namespace

PresentationController::PresentationController(ViewController *presented, ViewController *presenting)
    : m_presented(weakOf(presented)), m_presenting(weakOf(presenting))
{
}

PresentationController::~PresentationController() = default;

ViewController *PresentationController::presentedViewController() const
{
    // The temporary strong reference ends with this statement, so the raw pointer is good just
    // while someone else owns the controller. The result is null once it is gone.
    return m_presented.lock().get();
}

ViewController *PresentationController::presentingViewController() const
{
    return m_presenting.lock().get();
}

QWidget *PresentationController::presentedView() const
{
    ViewController *presented = presentedViewController();
    return presented ? presented->view() : nullptr;
}

TraitCollection PresentationController::traitCollection() const
{
    return Screen::main().traitCollection();
}

QRect PresentationController::frameOfPresentedViewInContainerView() const
{
    return m_container ? m_container->rect() : QRect();
}

ModalPresentationStyle PresentationController::adaptivePresentationStyle(const TraitCollection &traits) const
{
    if (auto d = m_delegate.lock())
        if (auto answer = d->adaptivePresentationStyle(const_cast<PresentationController *>(this), traits))
            return *answer == ModalPresentationStyle::None ? m_style : *answer;
    return m_style;
}

AdaptivePresentationControllerDelegate *PresentationController::delegate() const
{
    return m_delegate.get();
}

void PresentationController::adoptDelegate(const PresentationController &other)
{
    m_delegate = other.m_delegate;
}

void PresentationController::attach(QWidget *container, ModalPresentationStyle style, ViewController *presenting)
{
    m_container = container;
    m_style = style;
    // A null presenter leaves the one from the constructor in force.
    if (presenting)
        m_presenting = presenting->weak_from_this();
}

DimmingView::DimmingView(const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setObjectName(QStringLiteral("kit.dimming"));
}

void DimmingView::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void DimmingView::paintEvent(QPaintEvent *event)
{
    if (!m_colour.isValid() || m_colour.alpha() == 0)
        return;
    QPainter painter(this);
    // Fills just the area that needs repainting.
    painter.fillRect(event->rect(), m_colour);
}

} // namespace kit
