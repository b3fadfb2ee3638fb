#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"

// An image view clipped to a circle (an ellipse for a view that is not square).
class ZLRoundImageView : public kit::ImageView, public kit::Awakable
{
public:
    explicit ZLRoundImageView(const QImage &image = {}, QWidget *parent = nullptr);

    bool masksToBounds() const { return m_masksToBounds; }
    double cornerRadius() const { return m_cornerRadius; }

    void awakeFromNib() override;
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_masksToBounds = false;
    double m_cornerRadius = 0;
};
