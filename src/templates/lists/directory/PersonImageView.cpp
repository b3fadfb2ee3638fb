#include "templates/lists/directory/PersonImageView.h"

PersonImageView::PersonImageView(QWidget *parent) : kit::ImageView({}, parent)
{
    setContentMode(ContentMode::ScaleAspectFill);
}

void PersonImageView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    applyCorners();
}

void PersonImageView::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    applyCorners();
}

void PersonImageView::applyCorners()
{
    // The image view's own rounded outline, which keeps the cut picture it draws.
    kit::ImageView::setCornerRadius(m_clipsToBounds ? m_cornerRadius : 0);
}
