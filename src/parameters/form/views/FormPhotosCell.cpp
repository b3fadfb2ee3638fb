#include "parameters/form/views/FormPhotosCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

void FormPhotosCell::setImages(const QList<QImage> &images)
{
    m_images = images;
    kit::ImageView *const views[] = {m_leftImageView, m_centerImageView, m_rightImageView};
    for (int i = 0; i < 3 && i < m_images.size(); ++i)
        if (views[i])
            views[i]->setImage(m_images.at(i));
}

void FormPhotosCell::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_sepHeight = std::move(constraint);
    formlooks::styleSeparatorHeight(m_sepHeight);
}

void FormPhotosCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormPhotosCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), true);
}

QImage FormPhotosCell::placeHolderImage() const
{
    return formlooks::placeholderNamed(QStringLiteral("picker_camera"));
}

void FormPhotosCell::draw()
{
    FormBaseTableViewCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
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
    FormBaseTableViewCell::prepareForReuse();
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    for (kit::ImageView *view : {m_leftImageView.data(), m_centerImageView.data(), m_rightImageView.data()})
        if (view)
            view->setImage(QImage());
}

void FormPhotosCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    QWidget *content = contentView();
    formlooks::layoutTitleAndValue(content, m_titleLabel, nullptr, m_separatorView, m_sepHeight ? m_sepHeight->constant() : 1);
    if (!content)
        return;
    const int gap = 12;
    const int side = std::max(0, std::min((content->width() - 40 - 2 * gap) / 3, content->height() - 52));
    int x = 20;
    for (kit::ImageView *view : {m_leftImageView.data(), m_centerImageView.data(), m_rightImageView.data()}) {
        if (view)
            view->setGeometry(x, 40, side, side);
        x += side + gap;
    }
}
