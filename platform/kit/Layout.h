#pragma once

#include "platform/kit/Ref.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace kit {

class LayoutView;

// A named number a view's layout reads (a height, a distance from an edge). Screens change its
// constant and then lay out, inside an animation block to animate the change. There is no solver:
// the owning view's layoutSubviews() turns its constraints into frames.
class LayoutConstraint
{
public:
    LayoutConstraint(QString identifier, double constant) : m_identifier(std::move(identifier)), m_constant(constant) {}

    QString identifier() const { return m_identifier; }
    double constant() const { return m_constant; }
    // Marks the owning view as needing layout.
    void setConstant(double constant);
    bool isActive() const { return m_active; }
    void setActive(bool active);

private:
    friend class LayoutView;
    QString m_identifier;
    double m_constant;
    bool m_active = true;
    QPointer<LayoutView> m_owner;
};

// A view that lays out its subviews itself. setNeedsLayout() asks for a pass on a later turn of
// the main queue (many changes, one pass); layoutIfNeeded() runs a pending pass now, so frames set
// by it inside an animation block animate.
class LayoutView : public QWidget
{
public:
    explicit LayoutView(QWidget *parent = nullptr);
    ~LayoutView() override;

    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return m_needsLayout; }

    void addConstraint(const Ref<LayoutConstraint> &constraint);
    const std::vector<Ref<LayoutConstraint>> &constraints() const { return m_constraints; }
    LayoutConstraint *constraintWithIdentifier(const QString &identifier) const;
    // The constant of the named, active constraint; `fallback` when there is none.
    double constant(const QString &identifier, double fallback = 0) const;

protected:
    virtual void layoutSubviews() {}
    void resizeEvent(QResizeEvent *event) override;

private:
    void markNeedsLayout(bool needs);
    bool m_needsLayout = false;
    bool m_scheduled = false;
    std::vector<Ref<LayoutConstraint>> m_constraints;
};

// Runs the pending layout pass of `view` and of every LayoutView below it, parents first.
void layoutIfNeeded(QWidget *view);

} // namespace kit
