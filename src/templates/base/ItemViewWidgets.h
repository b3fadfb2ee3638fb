#pragma once

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

// The kit's label, image and activity views as an interface file makes them: by parent alone.
class ItemLabel : public kit::Label
{
public:
    explicit ItemLabel(QWidget *parent = nullptr) : kit::Label({}, parent) {}
};

class ItemImageView : public kit::ImageView
{
public:
    explicit ItemImageView(QWidget *parent = nullptr) : kit::ImageView({}, parent) {}
};

class ItemActivityIndicatorView : public kit::ActivityIndicatorView
{
public:
    explicit ItemActivityIndicatorView(QWidget *parent = nullptr)
        : kit::ActivityIndicatorView(kit::ActivityIndicatorView::Style::Gray, parent)
    {
    }
};
