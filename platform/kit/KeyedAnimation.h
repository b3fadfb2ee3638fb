#pragma once

#include "platform/kit/AnimationClock.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

class QTransform;
class QWidget;

namespace kit {

// An animation of one value of a view under a key, as layers carry them: a spinner's rotation,
// the stroke end of a drawn shape, a position. It shows on screen only and leaves the view's
// model values alone; removing it shows them again. It runs on the kit clock's frame callbacks,
// so an endless one never keeps a test from settling.
struct KeyedAnimation
{
    // Rotation turns in the screen's plane (about z); RotationX and RotationY turn about the
    // view's horizontal and vertical centre lines, seen through `perspective`.
    enum class KeyPath { Rotation, StrokeEnd, Position, Opacity, RotationX, RotationY };
    KeyPath keyPath = KeyPath::Rotation;
    double from = 0;
    double to = 0;
    QPointF fromPoint;
    QPointF toPoint;
    double duration = 0.25;
    // Passes to run; infinity for ever.
    double repeatCount = 1;
    bool autoreverses = false;
    TimingCurve curve = TimingCurve::linear();
    // Finished: the view returns to its model values, unless this is false.
    bool removedOnCompletion = true;
    // The perspective entry (m34) of a turn about x or y: -1/d shows depth as seen from d
    // points in front of the view; 0 flattens the turn.
    double perspective = 0;

    static KeyedAnimation rotation(double fromRadians, double toRadians, double duration,
                                   double repeatCount = std::numeric_limits<double>::infinity());
    // About the x or y axis, as a layer turned in depth.
    static KeyedAnimation rotation3D(KeyPath axis, double fromRadians, double toRadians, double duration,
                                     double perspective,
                                     double repeatCount = std::numeric_limits<double>::infinity());
    static KeyedAnimation strokeEnd(double from, double to, double duration);
    static KeyedAnimation position(const QPointF &from, const QPointF &to, double duration);
    static KeyedAnimation opacity(double from, double to, double duration);
};

// Views that draw a stroke take its end from keyed animations.
class StrokeEndTarget
{
public:
    virtual ~StrokeEndTarget() = default;
    virtual void setPresentedStrokeEnd(double strokeEnd) = 0;
};

// A second animation under the same key replaces the first.
void addAnimation(QWidget *view, const QString &key, const KeyedAnimation &animation);
void removeAnimation(QWidget *view, const QString &key);
void removeAllAnimations(QWidget *view);
QStringList animationKeys(const QWidget *view);
// The animation running under `key`, as it was added.
std::optional<KeyedAnimation> animationForKey(const QWidget *view, const QString &key);
// The projective transform of a turn by `radians` about x or y with perspective entry m34,
// about the view's centre; a plain rotation for any other key path.
QTransform rotationTransform(KeyedAnimation::KeyPath axis, double radians, double perspective);
// Stops the view's keyed animations where they stand, as setting a layer's speed to 0 does.
void pauseAnimations(QWidget *view);
void resumeAnimations(QWidget *view);
bool areAnimationsPaused(const QWidget *view);

} // namespace kit
