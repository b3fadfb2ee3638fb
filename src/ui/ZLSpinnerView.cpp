/*
 * Spins an image about a chosen axis as a waiting sign and keeps its icon tinted. The public start
 * overloads all end in start(), which remembers the content mode, applies the new mode and image,
 * and adds one endless keyed animation; stopRotationAnimation() undoes the mode and the animation,
 * but not the image.
 */
#include "ui/ZLSpinnerView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/View.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Z and ScreenZ share the plain in-plane rotation.
kit::KeyedAnimation::KeyPath spinnerKeyPath(qint64 axis)
{
    switch (axis) {
    case ZLSpinnerAxisZ:
    case ZLSpinnerAxisScreenZ:
        return kit::KeyedAnimation::KeyPath::Rotation;
    case ZLSpinnerAxisY:
        return kit::KeyedAnimation::KeyPath::RotationY;
    default:
        return kit::KeyedAnimation::KeyPath::RotationX;
    }
}

QColor spinnerPlaceholderColor()
{
    return SkinManager::defaultManager().colors().cellPlaceholderColor();
}

} // namespace

QString rotationKeyPath(qint64 axis)
{
    switch (spinnerKeyPath(axis)) {
    case kit::KeyedAnimation::KeyPath::Rotation:
        return QStringLiteral("transform.rotation.z");
    case kit::KeyedAnimation::KeyPath::RotationY:
        return QStringLiteral("transform.rotation.y");
    default:
        return QStringLiteral("transform.rotation.x");
    }
}

ZLSpinnerView::ZLSpinnerView(QWidget *parent) : kit::ImageView({}, parent)
{
    prepare();
}

ZLSpinnerView::ZLSpinnerView(ArchiveTag, QWidget *parent) : kit::ImageView({}, parent) {}

ZLSpinnerView *ZLSpinnerView::fromArchive(QWidget *parent)
{
    return new ZLSpinnerView(ArchiveTag{}, parent);
}

void ZLSpinnerView::awakeFromNib()
{
    prepare();
}

// A view from an archive may have received an image or a mask colour before this runs; both are
// used here, and the default icon and placeholder colour only fill in for what is absent.
void ZLSpinnerView::prepare()
{
    kit::view::setPerspective(this, Perspective);
    const QColor tint = m_maskColor.value_or(spinnerPlaceholderColor());
    const QImage current = image();
    setImage(ZLFormats::maskedIcon(current.isNull() ? ZLFormats::imageNamed(DefaultImageName) : current, tint));
}

double ZLSpinnerView::perspective() const
{
    return kit::view::perspective(this);
}

void ZLSpinnerView::maskColor(const std::optional<QColor> &color)
{
    m_maskColor = color;
    if (image().isNull())
        return;
    setImage(ZLFormats::maskedIcon(image(), color.value_or(spinnerPlaceholderColor())));
}

void ZLSpinnerView::startRotationAnimation()
{
    start({}, ZLSpinnerAxisY, true, ContentMode::ScaleAspectFit);
}

void ZLSpinnerView::startRotationAnimation(const QImage &image)
{
    start(image, ZLSpinnerAxisY, true, ContentMode::Center);
}

void ZLSpinnerView::startRotationAnimation(const QImage &image, qint64 axis, bool isClockWise, ContentMode contentMode)
{
    start(image, axis, isClockWise, contentMode);
}

void ZLSpinnerView::start(const QImage &newImage, qint64 axis, bool isClockWise, ContentMode mode)
{
    // Read before setContentMode(), or stopping would restore the spinning mode.
    m_oldScaleAspect = contentMode();
    setContentMode(mode);
    if (!newImage.isNull())
        setImage(newImage);
    // A full turn ends in the pose it began with, so repeats join without a jump. Counterclockwise
    // runs from 0 to -2π.
    const double turn = 2 * std::numbers::pi * (isClockWise ? 1 : -1);
    // Endless as the largest finite single-precision count is; it runs on frame callbacks, so
    // instant animations never try to finish it.
    kit::KeyedAnimation animation = kit::KeyedAnimation::rotation3D(
        spinnerKeyPath(axis), 0, turn, TurnDuration, perspective(), double(std::numeric_limits<float>::max()));
    kit::addAnimation(this, AnimationKey, animation);
}

void ZLSpinnerView::stopRotationAnimation()
{
    // Without an earlier start nothing was remembered and the mode is left as it is.
    if (m_oldScaleAspect)
        setContentMode(*m_oldScaleAspect);
    kit::removeAllAnimations(this);
}
