#pragma once

#include "platform/kit/CollectionView.h"

#include <QColor>
#include <QPointer>

class ZLScaledImageView;

// A thumbnail of the survey photo picker's strip: the photo, and a frame around it drawn in the
// selection colour while its item is the strip's selected one. The look is the cell's only state:
// the picker sets it each time it configures the cell.
class ZLPhotoPickerCollectionViewCell : public kit::CollectionViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("imagePickerCell");
    static constexpr double FadeDuration = 0.3;
    static constexpr double FrameCornerRadius = 3;
    static constexpr double FrameWidth = 2;

    // The frame: a rounded border over a clear ground, which the layer of the frame view would
    // carry.
    class HighlightView : public QWidget
    {
    public:
        explicit HighlightView(QWidget *parent = nullptr);
        QColor borderColor() const { return m_borderColor; }
        void setBorderColor(const QColor &color);
        double borderWidth() const { return m_borderWidth; }
        void setBorderWidth(double width);
        double cornerRadius() const { return m_cornerRadius; }
        void setCornerRadius(double radius);
        bool clipsToBounds() const { return m_clips; }
        void setClipsToBounds(bool clips) { m_clips = clips; }

    protected:
        void paintEvent(QPaintEvent *event) override;

    private:
        QColor m_borderColor = Qt::transparent;
        double m_borderWidth = 0;
        double m_cornerRadius = 0;
        bool m_clips = false;
    };

    explicit ZLPhotoPickerCollectionViewCell(QWidget *parent = nullptr);

    HighlightView *imageHighlightView() const { return m_imageHighlightView; }
    void setImageHighlightView(HighlightView *view);
    ZLScaledImageView *cellImageView() const { return m_cellImageView; }
    void setCellImageView(ZLScaledImageView *view) { m_cellImageView = view; }

    // The frame in the skin's selection colour, or clear; a cross-dissolve of 0.3 s when animated.
    void setCellSelected(bool selected, bool animated);
    // Whether the frame shows now (tests).
    bool showsHighlight() const;

    void prepareForReuse() override;

    // The prototype cell of the strip: photo filling the cell, the frame over it.
    static ZLPhotoPickerCollectionViewCell *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<HighlightView> m_imageHighlightView;
    QPointer<ZLScaledImageView> m_cellImageView;
};
