#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/KeyedAnimation.h"

#include <QColor>
#include <QString>

#include <optional>

// The axis a spinner turns about; any value outside 0 to 3 turns about x.
enum ZLSpinnerAxis : qint64 {
    ZLSpinnerAxisZ = 0,
    ZLSpinnerAxisX = 1,
    ZLSpinnerAxisY = 2,
    ZLSpinnerAxisScreenZ = 3,
};

// "transform.rotation.z", ".x" or ".y": the key path of the turn about `axis`.
QString rotationKeyPath(qint64 axis);

// An image view that turns its image endlessly about an axis as a waiting sign. Its default
// image is the icon "icon_cloud" in a tint.
class ZLSpinnerView : public kit::ImageView
{
public:
    static inline const QString AnimationKey = QStringLiteral("rotationAnimation");
    static inline const QString DefaultImageName = QStringLiteral("icon_cloud");
    static constexpr double TurnDuration = 2.0;
    // The perspective entry of the turns about x and y: depth as seen from 500 points.
    static constexpr double Perspective = -1.0 / 500.0;

    // Made in code: prepared at once.
    explicit ZLSpinnerView(QWidget *parent = nullptr);
    // Made by an interface file: prepared in awakeFromNib().
    static ZLSpinnerView *fromArchive(QWidget *parent = nullptr);
    void awakeFromNib();

    std::optional<QColor> storedMaskColor() const { return m_maskColor; }
    std::optional<ContentMode> oldScaleAspect() const { return m_oldScaleAspect; }
    // The perspective entry of the view's layer, which its turns are seen through.
    double perspective() const;

    // Retints the current image (the placeholder colour for none); without an image it only
    // stores the colour.
    void maskColor(const std::optional<QColor> &color);
    // About y, aspect fit, the own image.
    void startRotationAnimation();
    // About y, centred; a given image replaces the current one untinted.
    void startRotationAnimation(const QImage &image);
    void startRotationAnimation(const QImage &image, qint64 axis, bool isClockWise, ContentMode contentMode);
    // Restores the content mode of the last start and removes every animation of the view.
    void stopRotationAnimation();

private:
    struct ArchiveTag
    {
    };
    ZLSpinnerView(ArchiveTag, QWidget *parent);
    void prepare();
    void start(const QImage &image, qint64 axis, bool isClockWise, ContentMode contentMode);

    std::optional<QColor> m_maskColor;
    std::optional<ContentMode> m_oldScaleAspect;
};
