#include "forms/controls/ZLRatingView.h"

#include "platform/kit/View.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

double transitionDuration(bool animated)
{
    return animated ? ZLRatingView::TransitionDuration : 0.0;
}

} // namespace

ZLRatingViewLabelElement::ZLRatingViewLabelElement(const QString &selectedValue, const QString &unSelectedValue,
                                                   const QColor &selectedColor, const QColor &unSelectedColor,
                                                   const QFont &elementFont, const QRect &frame, QWidget *parent)
    : kit::Label(QString(), parent),
      m_selectedLabelValue(selectedValue),
      m_unSelectedLabelValue(unSelectedValue),
      m_elementFont(elementFont),
      m_selectedColor(selectedColor),
      m_unselectedColor(unSelectedColor)
{
    setGeometry(frame);
    kit::view::setBackgroundColor(this, Qt::transparent);
    setFont(m_elementFont);
    setText(m_unSelectedLabelValue);
    setTextColor(m_unselectedColor);
    setTextAlignment(Qt::AlignCenter);
    // Touches go to the row, which turns them into a rating.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZLRatingViewLabelElement::selectAnimated(bool animated)
{
    kit::transition(this, transitionDuration(animated), kit::AnimationOptionTransitionCrossDissolve, [this] {
        setText(m_selectedLabelValue);
        setTextColor(m_selectedColor);
    });
}

void ZLRatingViewLabelElement::unSelectAnimated(bool animated)
{
    kit::transition(this, transitionDuration(animated), kit::AnimationOptionTransitionCrossDissolve, [this] {
        setText(m_unSelectedLabelValue);
        setTextColor(m_unselectedColor);
    });
}

ZLRatingViewImageElement::ZLRatingViewImageElement(const QImage &selectedImage, const QImage &unSelectedImage,
                                                   const QRect &frame, QWidget *parent)
    : kit::ImageView(unSelectedImage, parent), m_selectedImage(selectedImage), m_unSelectedImage(unSelectedImage)
{
    setGeometry(frame);
    kit::view::setBackgroundColor(this, Qt::transparent);
    setContentMode(ContentMode::ScaleAspectFit);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZLRatingViewImageElement::selectAnimated(bool animated)
{
    kit::transition(this, transitionDuration(animated), kit::AnimationOptionTransitionCrossDissolve,
                    [this] { setImage(m_selectedImage); });
}

void ZLRatingViewImageElement::unSelectAnimated(bool animated)
{
    kit::transition(this, transitionDuration(animated), kit::AnimationOptionTransitionCrossDissolve,
                    [this] { setImage(m_unSelectedImage); });
}

ZLRatingView::ZLRatingView(QWidget *parent) : QWidget(parent) {}

ZLRatingViewDelegate *ZLRatingView::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate.lock().get();
}

void ZLRatingView::setDelegate(ZLRatingViewDelegate *delegate)
{
    m_delegate.set(delegate);
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void ZLRatingView::notifyDelegateValueChanged()
{
    if (m_delegateIsObject && !m_delegateObject)
        return;
    if (const auto delegate = m_delegate.lock())
        delegate->ratingViewValueDidChange(this);
}

void ZLRatingView::setMaximumRating(int maximumRating)
{
    if (maximumRating == m_maximumRating)
        return;
    m_maximumRating = std::min(std::max(minimumElementsCount, maximumRating), int(maximumElementsCount));
    m_currentRating = 0;
    drawElements();
}

void ZLRatingView::setRating(int rating, bool isAnimated)
{
    if (rating == m_currentRating)
        return;
    m_currentRating = std::min(std::max(0, rating), m_maximumRating);
    drawRatingAnimated(isAnimated);
}

void ZLRatingView::drawRatingAnimated(bool animated)
{
    // Before the first layout there is nothing to draw: the rating is applied once the elements
    // are built.
    const int count = int(m_ratingElements.size());
    for (int i = 0; i < std::min(m_currentRating, count); ++i)
        m_ratingElements[size_t(i)]->selectAnimated(animated);
    for (int i = std::max(0, m_currentRating); i < std::min(m_maximumRating, count); ++i)
        m_ratingElements[size_t(i)]->unSelectAnimated(animated);
}

void ZLRatingView::drawElements()
{
    m_ratingElements.clear();
    // The row holds nothing but its elements.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    const double width = double(this->width()) / m_maximumRating;
    for (int i = 0; i < m_maximumRating; ++i) {
        const QRect frame(int(std::lround(i * width)), 0, int(std::lround(width)), height());
        Ratingable *element = nullptr;
        if (m_elementKind == ZLRatingElementType::image)
            element = new ZLRatingViewImageElement(m_selectedImage, m_unSelectedImage, frame, this);
        else
            element = new ZLRatingViewLabelElement(m_selectedText, m_unSelectedText, m_selectedTextColor,
                                                   m_unSelectedTextColor, m_labelFont, frame, this);
        element->elementView()->show();
        m_ratingElements.push_back(element);
    }
    placeElements();
    // A rating set before the elements existed shows now (after a change of the number of
    // elements it is 0, which the new elements show already).
    if (m_currentRating > 0)
        drawRatingAnimated(false);
}

void ZLRatingView::placeElements()
{
    const int count = int(m_ratingElements.size());
    if (count == 0)
        return;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double step = double(width()) / count;
    for (int i = 0; i < count; ++i) {
        // Element 0 sits at the leading edge: the right one in a right-to-left layout.
        const int slot = rightToLeft ? count - 1 - i : i;
        const int left = int(std::lround(slot * step));
        const int right = int(std::lround((slot + 1) * step));
        m_ratingElements[size_t(i)]->elementView()->setGeometry(left, 0, right - left, height());
    }
}

void ZLRatingView::layoutSubviews()
{
    if (m_ratingElements.empty())
        drawElements();
    else
        placeElements();
}

void ZLRatingView::handleTouches(const QList<QPointF> &touches)
{
    if (touches.isEmpty())
        return;
    const double boundsWidth = width();
    // Without a width no position maps to a rating.
    if (!(boundsWidth > 0))
        return;
    const double x = std::min(boundsWidth, std::max(0.0, touches.first().x()));
    const int touched = int(std::ceil(x / (boundsWidth / m_maximumRating)));
    const int rating = std::min(std::max(0, touched), m_maximumRating);
    if (rating == m_currentRating)
        return;
    setRating(rating, true);
    notifyDelegateValueChanged();
}

void ZLRatingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void ZLRatingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_ratingElements.empty())
        layoutSubviews();
}

void ZLRatingView::mousePressEvent(QMouseEvent *event)
{
    handleTouches({event->position()});
    event->accept();
}

void ZLRatingView::mouseMoveEvent(QMouseEvent *event)
{
    handleTouches({event->position()});
    event->accept();
}

void ZLRatingView::mouseReleaseEvent(QMouseEvent *event)
{
    handleTouches({event->position()});
    event->accept();
}
