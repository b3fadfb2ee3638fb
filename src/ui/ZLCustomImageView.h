#pragma once

#include "ui/ZLSpinnerView.h"

#include "platform/kit/ImageView.h"

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QString>

// An image view of a server-sent card: its pictures are named images recoloured with given
// colours, and a rotating spinner shows over it while an image loads. Every field is set by the
// card's document under its own name, so each is a property with a setter.
class ZLCustomImageView : public kit::ImageView
{
    Q_OBJECT
    Q_PROPERTY(uint sourceType READ sourceType WRITE setSourceType)
    Q_PROPERTY(QString staticImageName READ staticImageName WRITE setStaticImageName)
    Q_PROPERTY(QColor staticImageColor READ staticImageColor WRITE setStaticImageColor)
    Q_PROPERTY(QString placeHolderImageName READ placeHolderImageName WRITE setPlaceHolderImageName)
    Q_PROPERTY(QColor placeHolderImageColor READ placeHolderImageColor WRITE setPlaceHolderImageColor)
    Q_PROPERTY(QString enabledSmartImageName READ enabledSmartImageName WRITE setEnabledSmartImageName)
    Q_PROPERTY(QColor enabledSmartImageColor READ enabledSmartImageColor WRITE setEnabledSmartImageColor)
    Q_PROPERTY(QString disabledSmartImageName READ disabledSmartImageName WRITE setDisabledSmartImageName)
    Q_PROPERTY(QColor disabledSmartImageColor READ disabledSmartImageColor WRITE setDisabledSmartImageColor)
    Q_PROPERTY(QString spinnerImageName READ spinnerImageName WRITE setSpinnerImageName)
    Q_PROPERTY(QSizeF spinnerImageSize READ spinnerImageSize WRITE setSpinnerImageSize)
    Q_PROPERTY(qlonglong spinnerAxis READ spinnerAxis WRITE setSpinnerAxis)
    Q_PROPERTY(bool isSpinnerCounterClockWise READ isSpinnerCounterClockWise WRITE setIsSpinnerCounterClockWise)
    Q_PROPERTY(QColor spinnerColor READ spinnerColor WRITE setSpinnerColor)

public:
    static inline const QString ClassName = QStringLiteral("ZLCustomImageView");
    static inline const QString DefaultSpinnerImageName = QStringLiteral("icon_map1");
    // Far beyond any card: a larger spinner size from a document is cut to this.
    static constexpr double MaximumSpinnerSide = 2048;

    // Made in code: no spinner, so the spinner operations do nothing.
    explicit ZLCustomImageView(QWidget *parent = nullptr);
    // Made by a card's document: with its spinner, not yet shown.
    static ZLCustomImageView *fromArchive(QWidget *parent = nullptr);

    uint sourceType() const { return m_sourceType; }
    void setSourceType(uint type) { m_sourceType = type; }
    QString staticImageName() const { return m_staticImageName; }
    void setStaticImageName(const QString &name);
    // Colours a document left out (invalid ones) are not given: the setters ignore them.
    QColor staticImageColor() const { return m_staticImageColor; }
    void setStaticImageColor(const QColor &color);
    QString placeHolderImageName() const { return m_placeHolderImageName; }
    void setPlaceHolderImageName(const QString &name);
    QColor placeHolderImageColor() const { return m_placeHolderImageColor; }
    void setPlaceHolderImageColor(const QColor &color);
    QString enabledSmartImageName() const { return m_enabledSmartImageName; }
    void setEnabledSmartImageName(const QString &name) { m_enabledSmartImageName = name; }
    QColor enabledSmartImageColor() const { return m_enabledSmartImageColor; }
    void setEnabledSmartImageColor(const QColor &color) { m_enabledSmartImageColor = color; }
    QString disabledSmartImageName() const { return m_disabledSmartImageName; }
    void setDisabledSmartImageName(const QString &name) { m_disabledSmartImageName = name; }
    QColor disabledSmartImageColor() const { return m_disabledSmartImageColor; }
    void setDisabledSmartImageColor(const QColor &color) { m_disabledSmartImageColor = color; }
    // The given colours, else the selected colour (enabled) and the disabled colour.
    QColor enabledSmartImageColorOrDefault() const;
    QColor disabledSmartImageColorOrDefault() const;
    QString spinnerImageName() const { return m_spinnerImageName; }
    void setSpinnerImageName(const QString &name) { m_spinnerImageName = name; }
    QSizeF spinnerImageSize() const { return m_spinnerImageSize; }
    void setSpinnerImageSize(const QSizeF &size) { m_spinnerImageSize = size; }
    qlonglong spinnerAxis() const { return m_spinnerAxis; }
    void setSpinnerAxis(qlonglong axis) { m_spinnerAxis = axis; }
    bool isSpinnerCounterClockWise() const { return m_isSpinnerCounterClockWise; }
    void setIsSpinnerCounterClockWise(bool counterClockWise) { m_isSpinnerCounterClockWise = counterClockWise; }
    QColor spinnerColor() const { return m_spinnerColor; }
    void setSpinnerColor(const QColor &color) { m_spinnerColor = color; }
    ZLSpinnerView *spinnerImageView() const { return m_spinnerImageView; }

    // The size the turning image takes: spinnerImageSize when both sides are above 0 (and
    // finite; at most MaximumSpinnerSide), else the view's frame size.
    QSizeF spinnerSizeToUse() const;
    // The named image for the spinner: spinnerImageName, else "icon_map1".
    QString spinnerImageNameToUse() const;

    // Where the picture comes from for a cell value: 0 the column's own rules, 1 an image
    // address, 2 image bytes as hexadecimal text, 3 the static picture. The automatic type 4
    // is 1 for a value holding "http", 2 for any other value longer than one character, else
    // 0; every other type is returned as it is.
    static uint resolvedSourceType(uint sourceType, const QString &value);

    // The named place-holder recoloured with its colour; null when no image has that name.
    QImage placeHolderImage() const;
    void populateStaticImage();
    bool isSpinnerShown() const;
    // The spinner over the whole view, turning about y with its own image.
    void animate();
    // The spinner of `size` centred over the view, turning `image` (tinted with spinnerColor)
    // about `axis`; a null image keeps the spinner's own.
    void animateImageAroundAxisIsColckWiseImageSize(const QImage &image, qint64 axis, bool isColckWise, const QSizeF &size);
    void endAnimate();

private:
    void showNamedImage(const QString &name, const QColor &color);

    uint m_sourceType = 0;
    QString m_staticImageName;
    QColor m_staticImageColor;
    QString m_placeHolderImageName;
    QColor m_placeHolderImageColor;
    QString m_enabledSmartImageName;
    QColor m_enabledSmartImageColor;
    QString m_disabledSmartImageName;
    QColor m_disabledSmartImageColor;
    QString m_spinnerImageName;
    QSizeF m_spinnerImageSize;
    qlonglong m_spinnerAxis = 0;
    bool m_isSpinnerCounterClockWise = false;
    QColor m_spinnerColor;
    QPointer<ZLSpinnerView> m_spinnerImageView;
};
