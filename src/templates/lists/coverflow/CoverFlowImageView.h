#pragma once

#include "platform/kit/ImageView.h"

// The row's picture on a cover-flow card: a circle as wide as the view, with a thin white ring.
class CoverFlowImageView : public kit::ImageView
{
public:
    explicit CoverFlowImageView(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
