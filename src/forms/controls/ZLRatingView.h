#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Ref.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <vector>

class ZLRatingView;

// Hears of ratings the user chose by touch; a rating set from code is never reported.
class ZLRatingViewDelegate
{
public:
    virtual ~ZLRatingViewDelegate() = default;
    // Optional: the default does nothing. The new value is already in `rating()`.
    virtual void ratingViewValueDidChange(ZLRatingView *ratingView) { (void)ratingView; }
};

enum class ZLRatingElementType { image, label };

// One element of the row: shows its selected or unselected state.
class Ratingable
{
public:
    virtual ~Ratingable() = default;
    virtual void selectAnimated(bool animated) = 0;
    virtual void unSelectAnimated(bool animated) = 0;
    // The element as a view, for placing it in the row.
    virtual QWidget *elementView() = 0;
};

// A text glyph element: one text and colour for each state, centred.
class ZLRatingViewLabelElement : public kit::Label, public Ratingable
{
public:
    ZLRatingViewLabelElement(const QString &selectedValue, const QString &unSelectedValue, const QColor &selectedColor,
                             const QColor &unSelectedColor, const QFont &elementFont, const QRect &frame,
                             QWidget *parent = nullptr);

    QString selectedLabelValue() const { return m_selectedLabelValue; }
    void setSelectedLabelValue(const QString &value) { m_selectedLabelValue = value; }
    QString unSelectedLabelValue() const { return m_unSelectedLabelValue; }
    void setUnSelectedLabelValue(const QString &value) { m_unSelectedLabelValue = value; }
    QFont elementFont() const { return m_elementFont; }
    void setElementFont(const QFont &font) { m_elementFont = font; }
    QColor selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const QColor &color) { m_selectedColor = color; }
    QColor unselectedColor() const { return m_unselectedColor; }
    void setUnselectedColor(const QColor &color) { m_unselectedColor = color; }

    void selectAnimated(bool animated) override;
    void unSelectAnimated(bool animated) override;
    QWidget *elementView() override { return this; }

private:
    QString m_selectedLabelValue = QStringLiteral("*");
    QString m_unSelectedLabelValue;
    QFont m_elementFont;
    QColor m_selectedColor = Qt::blue;
    QColor m_unselectedColor = Qt::lightGray;
};

// A picture element: one image for each state, fitted into the element.
class ZLRatingViewImageElement : public kit::ImageView, public Ratingable
{
public:
    ZLRatingViewImageElement(const QImage &selectedImage, const QImage &unSelectedImage, const QRect &frame,
                             QWidget *parent = nullptr);

    QImage selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QImage &image) { m_selectedImage = image; }
    QImage unSelectedImage() const { return m_unSelectedImage; }
    void setUnSelectedImage(const QImage &image) { m_unSelectedImage = image; }

    void selectAnimated(bool animated) override;
    void unSelectAnimated(bool animated) override;
    QWidget *elementView() override { return this; }

private:
    QImage m_selectedImage;
    QImage m_unSelectedImage;
};

// A row of 2 to 5 equal elements (stars) across the whole view; the rating is how many of them,
// from the leading edge, are selected. Pressing or dragging across the row chooses the rating,
// each change animated and reported once to the delegate. The elements are built on the first
// layout (or when the number of elements changes) from the appearance set before it.
class ZLRatingView : public QWidget
{
public:
    static constexpr int maximumElementsCount = 5;
    static constexpr int minimumElementsCount = 2;
    static constexpr double TransitionDuration = 0.2;
    static inline const QString DefaultSelectedText = QStringLiteral("\u2605");
    static inline const QString DefaultUnSelectedText = QStringLiteral("\u2606");

    explicit ZLRatingView(QWidget *parent = nullptr);

    // Held weakly: a delegate that is a QObject and has gone is never called.
    ZLRatingViewDelegate *delegate() const;
    void setDelegate(ZLRatingViewDelegate *delegate);

    int maximumRating() const { return m_maximumRating; }
    // Kept within 2 and 5. Any different value written clears the rating and rebuilds the
    // elements, also when the kept value is the old one.
    void setMaximumRating(int maximumRating);

    int rating() const { return m_currentRating; }
    // From code: kept within 0 and maximumRating(); never reported. The same value as now does
    // nothing (compared before it is kept within bounds).
    void setRating(int rating, bool isAnimated);

    ZLRatingElementType elementKind() const { return m_elementKind; }
    void setElementKind(ZLRatingElementType kind) { m_elementKind = kind; }
    QImage selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QImage &image) { m_selectedImage = image; }
    QImage unSelectedImage() const { return m_unSelectedImage; }
    void setUnSelectedImage(const QImage &image) { m_unSelectedImage = image; }
    QString selectedText() const { return m_selectedText; }
    void setSelectedText(const QString &text) { m_selectedText = text; }
    QString unSelectedText() const { return m_unSelectedText; }
    void setUnSelectedText(const QString &text) { m_unSelectedText = text; }
    QColor selectedTextColor() const { return m_selectedTextColor; }
    void setSelectedTextColor(const QColor &color) { m_selectedTextColor = color; }
    QColor unSelectedTextColor() const { return m_unSelectedTextColor; }
    void setUnSelectedTextColor(const QColor &color) { m_unSelectedTextColor = color; }
    QFont labelFont() const { return m_labelFont; }
    void setLabelFont(const QFont &font) { m_labelFont = font; }

    // The built elements from the leading edge; empty before the first layout.
    const std::vector<Ratingable *> &ratingElements() const { return m_ratingElements; }

    // Builds the elements on the first layout and places them side by side.
    void layoutSubviews();
    // Turns the first of the given points (in the view's coordinates) into a rating.
    void handleTouches(const QList<QPointF> &touches);

protected:
    void notifyDelegateValueChanged();
    void drawRatingAnimated(bool animated);
    void drawElements();

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeElements();

    kit::DelegateRef<ZLRatingViewDelegate> m_delegate;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    int m_maximumRating = maximumElementsCount;
    int m_currentRating = 0;
    ZLRatingElementType m_elementKind = ZLRatingElementType::image;
    QImage m_selectedImage;
    QImage m_unSelectedImage;
    QString m_selectedText = DefaultSelectedText;
    QString m_unSelectedText = DefaultUnSelectedText;
    QColor m_selectedTextColor = Qt::black;
    QColor m_unSelectedTextColor = Qt::black;
    QFont m_labelFont;
    std::vector<Ratingable *> m_ratingElements;
};
