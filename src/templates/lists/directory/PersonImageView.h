#pragma once

#include "platform/kit/ImageView.h"

// An image view whose picture is clipped to a rounded rectangle of the given corner radius (a
// circle for a square view and half its side).
class PersonImageView : public kit::ImageView
{
public:
    explicit PersonImageView(QWidget *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);

private:
    void applyCorners();

    double m_cornerRadius = 0;
    bool m_clipsToBounds = false;
};
