/*
 * Shows a named image, tinted if a colour is set, and can run a spinner over it. The static and
 * placeholder setters share one displayed image, so the latest successful one wins. Sizes and
 * colours are checked before use, with fallbacks from the view or the current skin. Both animate
 * methods place and start the same spinner child, and endAnimate stops and hides it for later
 * reuse.
 */
#include "ui/ZLCustomImageView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <cmath>

namespace {

bool isUsableColor(const QColor &color)
{
    return color.isValid();
}

// A side from a document: positive and finite, cut to the largest a card could want.
std::optional<double> usableSide(double side)
{
    // NaN needs the finite test, since it would slip past the comparison with 0.
    if (!std::isfinite(side) || side <= 0)
        return std::nullopt;
    return std::min(side, ZLCustomImageView::MaximumSpinnerSide);
}

} // namespace

ZLCustomImageView::ZLCustomImageView(QWidget *parent) : kit::ImageView({}, parent) {}

ZLCustomImageView *ZLCustomImageView::fromArchive(QWidget *parent)
{
    auto *view = new ZLCustomImageView(parent);
    ZLSpinnerView *spinner = ZLSpinnerView::fromArchive(view);
    // The spinner is set up by hand here and starts hidden, so isSpinnerShown is false at first.
    // Without a spinner the animate methods return early.
    spinner->awakeFromNib();
    spinner->setGeometry(view->rect());
    spinner->hide();
    view->m_spinnerImageView = spinner;
    return view;
}

void ZLCustomImageView::showNamedImage(const QString &name, const QColor &color)
{
    const QImage named = ZLFormats::imageNamed(name);
    // An unknown name leaves the present image in place, although the setters have already stored
    // the name.
    if (named.isNull())
        return;
    setImage(isUsableColor(color) ? ZLFormats::maskedIcon(named, color) : named);
}

void ZLCustomImageView::setStaticImageName(const QString &name)
{
    m_staticImageName = name;
    showNamedImage(name, m_staticImageColor);
}

void ZLCustomImageView::setStaticImageColor(const QColor &color)
{
    // An invalid colour is ignored, so an earlier tint cannot be cleared this way.
    if (!isUsableColor(color))
        return;
    m_staticImageColor = color;
    // Tints whatever image is displayed now, even one put there by the placeholder setter.
    if (!image().isNull())
        setImage(ZLFormats::maskedIcon(image(), color));
}

void ZLCustomImageView::setPlaceHolderImageName(const QString &name)
{
    // The placeholder is displayed at once, replacing the current image.
    m_placeHolderImageName = name;
    showNamedImage(name, m_placeHolderImageColor);
}

void ZLCustomImageView::setPlaceHolderImageColor(const QColor &color)
{
    if (!isUsableColor(color))
        return;
    m_placeHolderImageColor = color;
    if (!image().isNull())
        setImage(ZLFormats::maskedIcon(image(), color));
}

QColor ZLCustomImageView::enabledSmartImageColorOrDefault() const
{
    // The skin's colour is looked up on each call and not stored, so the fallback follows the skin
    // manager's current colours.
    return isUsableColor(m_enabledSmartImageColor) ? m_enabledSmartImageColor
                                                   : SkinManager::defaultManager().colors().cellSelectedColor();
}

QColor ZLCustomImageView::disabledSmartImageColorOrDefault() const
{
    return isUsableColor(m_disabledSmartImageColor) ? m_disabledSmartImageColor
                                                    : SkinManager::defaultManager().colors().disabledColor();
}

QSizeF ZLCustomImageView::spinnerSizeToUse() const
{
    const std::optional<double> width = usableSide(m_spinnerImageSize.width());
    const std::optional<double> height = usableSide(m_spinnerImageSize.height());
    // Both sides must be usable: 40 by 0 is rejected as a whole and the view's frame size is taken
    // instead.
    if (width && height)
        return QSizeF(*width, *height);
    return QSizeF(kit::view::frame(this).size());
}

QString ZLCustomImageView::spinnerImageNameToUse() const
{
    return m_spinnerImageName.isEmpty() ? DefaultSpinnerImageName : m_spinnerImageName;
}

uint ZLCustomImageView::resolvedSourceType(uint sourceType, const QString &value)
{
    if (sourceType != 4)
        return sourceType;
    if (value.contains(QLatin1String("http")))
        return 1;
    return value.size() > 1 ? 2 : 0;
}

QImage ZLCustomImageView::placeHolderImage() const
{
    // Only builds the image, with the same tint rule as showNamedImage; what is on display does
    // not change.
    const QImage named = ZLFormats::imageNamed(m_placeHolderImageName);
    if (named.isNull())
        return {};
    return isUsableColor(m_placeHolderImageColor) ? ZLFormats::maskedIcon(named, m_placeHolderImageColor) : named;
}

void ZLCustomImageView::populateStaticImage()
{
    showNamedImage(m_staticImageName, m_staticImageColor);
}

bool ZLCustomImageView::isSpinnerShown() const
{
    // isHidden reports the spinner's own flag. isVisible would also be false while a parent is
    // hidden, and endAnimate would then leave the spinner running.
    return m_spinnerImageView && !m_spinnerImageView->isHidden();
}

void ZLCustomImageView::animate()
{
    if (!m_spinnerImageView)
        return;
    // Set again on each start, because the other animate method may have left a smaller, centred
    // frame.
    m_spinnerImageView->setGeometry(rect());
    kit::view::setAutoresizingMask(m_spinnerImageView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(this, m_spinnerImageView);
    m_spinnerImageView->startRotationAnimation();
}

void ZLCustomImageView::animateImageAroundAxisIsColckWiseImageSize(const QImage &image, qint64 axis, bool isColckWise,
                                                                  const QSizeF &size)
{
    if (!m_spinnerImageView)
        return;
    QImage turning = image;
    if (!turning.isNull() && isUsableColor(m_spinnerColor))
        turning = ZLFormats::maskedIcon(turning, m_spinnerColor);
    // The size comes from a document: one not usable gives the view's own size.
    const double width = usableSide(size.width()).value_or(0);
    const double height = usableSide(size.height()).value_or(0);
    QRect frame(0, 0, int(std::lround(width)), int(std::lround(height)));
    // Centres the frame without resizing it: a 40 by 40 spinner in a 100 by 60 view lands at (30,
    // 10).
    frame.moveTopLeft(QPoint(int(std::lround((this->width() - width) / 2)), int(std::lround((this->height() - height) / 2))));
    m_spinnerImageView->setGeometry(frame);
    kit::view::setAutoresizingMask(m_spinnerImageView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(this, m_spinnerImageView);
    m_spinnerImageView->startRotationAnimation(turning, axis, isColckWise, ContentMode::ScaleAspectFit);
}

void ZLCustomImageView::endAnimate()
{
    // Makes repeated calls, or a call with no spinner, do nothing.
    if (!isSpinnerShown())
        return;
    m_spinnerImageView->stopRotationAnimation();
    m_spinnerImageView->hide();
}
