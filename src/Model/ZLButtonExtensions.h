#pragma once

#include "platform/kit/HitTest.h"

#include <QMarginsF>
#include <QPointF>
#include <QPushButton>

class QAbstractButton;

// Touch-area insets and exclusive touch for buttons. The insets live on the button itself, as
// its property "HitTestEdgeInsets" (left, top, right, bottom); a button without them has zero
// insets. Negative insets enlarge the touch area, positive ones shrink it.
class ZLButtonExtensions
{
public:
    ZLButtonExtensions() = delete;

    static inline const char *const HitTestEdgeInsetsKey = "HitTestEdgeInsets";
    static inline const char *const ExclusiveTouchKey = "exclusiveTouch";

    static void setHitTestEdgeInsets(QAbstractButton *button, const QMarginsF &insets);
    static QMarginsF hitTestEdgeInsets(const QAbstractButton *button);
    // Whether a point in the button's own coordinates touches it: the bounds when the insets are
    // zero or the button is disabled or hidden, else the bounds moved in by the insets. The
    // left and top edges are inside, the right and bottom edges outside.
    static bool pointInside(const QAbstractButton *button, const QPointF &point);

    static bool isExclusiveTouch(const QAbstractButton *button);
};

// A push button that takes touches by pointInside() and becomes exclusive-touch whenever it is
// put into or taken out of a parent. The kit's hit test asks it too, so a press in an enlarged
// area reaches the button and not the view beneath.
class ZLButton : public QPushButton, public kit::TouchArea
{
public:
    explicit ZLButton(QWidget *parent = nullptr);
    explicit ZLButton(const QString &text, QWidget *parent = nullptr);

    bool pointInside(const QPointF &local) const override { return ZLButtonExtensions::pointInside(this, local); }

protected:
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;
};
