#pragma once

#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TextView.h"

namespace kit {

// A text view that is as tall as its text: it keeps its own height constraint at the height of
// its content, raised to the minimum and cut to the maximum height (0: no bound), so the views
// laid out below it move with it. Text shorter than the view sits in its middle; text taller
// than the maximum scrolls inside. The placeholder shows in its own colour while it is empty
// (TextView). It tells nobody about its size: the owner of the constraint lays out again.
class GrowingTextView : public TextView
{
public:
    explicit GrowingTextView(QWidget *parent = nullptr);

    double minHeight() const { return m_minHeight; }
    void setMinHeight(double height);
    double maxHeight() const { return m_maxHeight; }
    void setMaxHeight(double height);

    // The constraint that holds the view's height; its owner places the view by it.
    const Ref<LayoutConstraint> &heightConstraint() const { return m_heightConstraint; }
    void setHeightConstraint(Ref<LayoutConstraint> constraint);

    // The height the whole text takes at the view's width, frame included (one line when empty).
    double contentHeight() const;
    // contentHeight() between the bounds: what the constraint is set to.
    double fittingHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateHeight();
    void centreContent();

    double m_minHeight = 0;
    double m_maxHeight = 0;
    Ref<LayoutConstraint> m_heightConstraint;
    int m_centringMargin = 0;
};

} // namespace kit
