/*
 * Shows a photos parameter as up to three square thumbnails under its name. On draw the model's
 * photos become a list of images, with placeholders where needed, and setImages puts its first
 * three into the views.
 */
#include "parameters/form/views/FormPhotosCell.h"

#include "parameters/form/views/FormLooks.h"


void FormPhotosCell::setImages(const QList<QImage> &images)
{
    m_images = images;
    kit::ImageView *const views[] = {m_leftImageView, m_centerImageView, m_rightImageView};
    // Both bounds matter: the list may hold fewer than three images or more, and the extra ones
    // stay in m_images without a view.
    for (int i = 0; i < 3 && i < m_images.size(); ++i)
        if (views[i])
            views[i]->setImage(m_images.at(i));
}

QImage FormPhotosCell::placeHolderImage() const
{
    return formlooks::placeholderNamed(QStringLiteral("picker_camera"));
}

void FormPhotosCell::draw()
{
    FormTitleValueCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    // The lone placeholder stands unless there are photos, in which case it is cleared to make
    // room for them.
    QList<QImage> list{placeHolderImage()};
    if (m->selectedPhotos() && !m->selectedPhotos()->isEmpty()) {
        list.clear();
        // A photo without a picture keeps its place and shows the placeholder.
        for (const platform::store::Ref<ZLPhoto> &photo : *m->selectedPhotos()) {
            const QImage image = photo ? photo->image() : QImage();
            list.append(image.isNull() ? placeHolderImage() : image);
        }
    }
    setImages(list);
}

void FormPhotosCell::prepareForReuse()
{
    FormTitleValueCell::prepareForReuse();
    for (kit::ImageView *view : {m_leftImageView.data(), m_centerImageView.data(), m_rightImageView.data()})
        if (view)
            view->setImage(QImage());
}

void FormPhotosCell::layoutSubviews()
{
    FormTitleValueCell::layoutSubviews();
    QWidget *content = contentView();
    if (!content)
        return;
    const int gap = 12;
    // The smaller of the width and height limits keeps the thumbnails square. Content of 320 by
    // 140 allows (320 - 40 - 24) / 3 = 85 across and 88 down, so the side is 85 and the views
    // start at x 20, 117 and 214.
    const int side = std::max(0, std::min((content->width() - 40 - 2 * gap) / 3, content->height() - 52));
    int x = 20;
    for (kit::ImageView *view : {m_leftImageView.data(), m_centerImageView.data(), m_rightImageView.data()}) {
        if (view)
            view->setGeometry(x, 40, side, side);
        // The step is taken for a missing view too, so the others keep their places.
        x += side + gap;
    }
}
