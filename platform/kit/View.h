#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QTransform>

#include <functional>

class QWidget;

namespace kit {

// Plain widgets are the views. These give them what screens expect of a view beyond QWidget:
// an alpha and a transform that animate, a tag, an accessibility identifier (the object name),
// autoresizing against the parent, and frames that animate.
namespace view {

enum Autoresizing {
    None = 0,
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32,
};

// The model values: what was last set, also while an animation towards them runs.
QRect frame(const QWidget *view);
void setFrame(QWidget *view, const QRect &frame);
QPoint center(const QWidget *view);
void setCenter(QWidget *view, const QPoint &center);
double alpha(const QWidget *view);
void setAlpha(QWidget *view, double alpha);
// About the view's centre, as a layer's transform is.
QTransform transform(const QWidget *view);
void setTransform(QWidget *view, const QTransform &transform);

// The perspective entry (m34) of the view's layer transform: 0 leaves it flat. A flat view
// looks the same whatever it is; a flip transition of the view (transition() with a flip
// option) turns it in depth seen through it, so its nearer edge is drawn wider than the far one.
double perspective(const QWidget *view);
void setPerspective(QWidget *view, double m34);
// The projective transform a running flip transition draws the view's look with, about its
// centre (the turn about its middle seen through its perspective); identity when none runs.
QTransform transitionTransform(const QWidget *view);

// Clips the view and its subviews to its bounds with rounded corners, as a layer that masks to
// its bounds does; a radius of 0 clips nothing. Called again whenever the view's size changes.
void maskToRoundedBounds(QWidget *view, double cornerRadius);

QColor backgroundColor(const QWidget *view);
void setBackgroundColor(QWidget *view, const QColor &color);

// False while the view or one above it is hidden, fully transparent or being animated without
// AnimationOptionAllowUserInteraction: touches then pass it by, as they would on a phone.
bool isTakingTouches(const QWidget *view);

// What is on screen now, part way through an animation.
QRect presentationFrame(const QWidget *view);
double presentationAlpha(const QWidget *view);
QTransform presentationTransform(const QWidget *view);
// The transform, about its centre, that the view draws itself now (an image view turned within
// its bounds draws it, where other views are drawn by a proxy); identity otherwise.
QTransform ownDrawnTransform(const QWidget *view);

int autoresizingMask(const QWidget *view);
// Resizing the parent then moves and sizes the view as the mask says.
void setAutoresizingMask(QWidget *view, int mask);

int tag(const QWidget *view);
void setTag(QWidget *view, int tag);
// `root` itself or the first view below it, depth first, with the tag; nullptr when none.
QWidget *viewWithTag(QWidget *root, int tag);

QString accessibilityIdentifier(const QWidget *view);
void setAccessibilityIdentifier(QWidget *view, const QString &identifier);
QWidget *viewWithAccessibilityIdentifier(QWidget *root, const QString &identifier);

// Adds `child` on top of `parent`'s children and shows it.
void addSubview(QWidget *parent, QWidget *child);
// Takes the view out of its parent without deleting it; its owner keeps it.
void removeFromSuperview(QWidget *view);

} // namespace view

// Animation options, with the values the screens' code passes.
enum AnimationOption : unsigned {
    AnimationOptionNone = 0,
    AnimationOptionAllowUserInteraction = 1 << 1,
    AnimationOptionBeginFromCurrentState = 1 << 2,
    AnimationOptionCurveEaseInOut = 0 << 16,
    AnimationOptionCurveEaseIn = 1 << 16,
    AnimationOptionCurveEaseOut = 2 << 16,
    AnimationOptionCurveLinear = 3 << 16,
    AnimationOptionTransitionFlipFromLeft = 1 << 20,
    AnimationOptionTransitionFlipFromRight = 2 << 20,
    AnimationOptionTransitionCrossDissolve = 5 << 20,
    AnimationOptionTransitionFlipFromTop = 6 << 20,
    AnimationOptionTransitionFlipFromBottom = 7 << 20,
};
using AnimationOptions = unsigned;

// Changes made to views inside `animations` (frame, centre, alpha, transform, background colour)
// join one group and animate from where they stand on screen to the new values (so each starts
// from the current state, also mid-flight); `completion` runs once they have, with false when another
// animation of the same property took over. A duration of 0 applies them at once; the
// completion then still runs, on a later turn of the main queue.
void animate(double duration, double delay, AnimationOptions options, const std::function<void()> &animations,
             std::function<void(bool)> completion = {});
void animate(double duration, const std::function<void()> &animations, std::function<void(bool)> completion = {});
void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       AnimationOptions options, const std::function<void()> &animations,
                       std::function<void(bool)> completion = {});
// Runs `changes` at once and fades the view's old look into its new one when the options hold
// AnimationOptionTransitionCrossDissolve; with AnimationOptionTransitionFlipFromTop or
// AnimationOptionTransitionFlipFromBottom the old look folds away about the view's horizontal
// middle over the first half and the new one unfolds over the second (a painted flip: without
// perspective the two directions look alike); with AnimationOptionTransitionFlipFromLeft or
// AnimationOptionTransitionFlipFromRight the same about its vertical middle.
void transition(QWidget *view, double duration, AnimationOptions options, const std::function<void()> &changes,
                std::function<void(bool)> completion = {});
// Runs `changes` with any open animation suspended, so they apply at once.
void performWithoutAnimation(const std::function<void()> &changes);

} // namespace kit
