/*
 * Draws a person's texts and picture in a reusable row. draw() takes the picture from the shared
 * pictures if kept there; otherwise it shows the placeholder and starts a lookup. As the cell may
 * have moved on to another person meanwhile, the answer is checked against the key of the model
 * held when it arrives.
 */
#include "templates/lists/directory/PersonTableViewCell.h"

#include "templates/lists/directory/PersonImageView.h"
#include "templates/lists/directory/PersonPictures.h"
#include "templates/lists/directory/PersonRowStyle.h"

#include "Model/ZLService.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

PersonTableViewCell::PersonTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(style, reuseIdentifier, parent)
{
}

void PersonTableViewCell::setCellModel(const ContactViewModelRef &model)
{
    m_cellModel = model;
    draw();
}

void PersonTableViewCell::setPersonImageView(PersonImageView *view)
{
    m_personImageView = view;
    if (view) {
        // The radius takes effect only while clipping is on. Either order works, because both
        // setters apply the corners anew.
        view->setClipsToBounds(true);
        view->setCornerRadius(PictureCornerRadius);
    }
}

void PersonTableViewCell::setPersonNameLabel(kit::Label *label)
{
    m_personNameLabel = label;
    personrow::styleNameLabel(label);
}

void PersonTableViewCell::setPersonJobLabel(kit::Label *label)
{
    m_personJobLabel = label;
    personrow::styleJobLabel(label);
}

void PersonTableViewCell::setPersonDepartmentLabel(kit::Label *label)
{
    m_personDepartmentLabel = label;
    personrow::styleDepartmentLabel(label);
}

void PersonTableViewCell::setNavigationIcon(kit::ImageView *icon)
{
    m_navigationIcon = icon;
    personrow::styleNavigationIcon(icon);
}

void PersonTableViewCell::draw()
{
    if (!m_cellModel)
        return;
    personrow::fillTexts(*m_cellModel, m_personNameLabel, m_personJobLabel, m_personDepartmentLabel);
    const QString key = m_cellModel->pictureKey();
    // The kept picture may itself be the placeholder, stored after a lookup that found nothing; it
    // ends the drawing here too, so no second lookup starts.
    if (const PersonPicturesRef pictures = m_cellModel->sharedCache())
        if (const std::optional<QImage> kept = pictures->picture(*m_cellModel)) {
            if (m_personImageView)
                m_personImageView->setImage(*kept);
            return;
        }
    // Must come before the lookup: an answer given within that call would otherwise be covered by
    // the placeholder.
    if (m_personImageView)
        m_personImageView->setImage(PersonPictures::placeholder());
    fillImageForPersonModel(m_cellModel, m_personImageView, key);
}

void PersonTableViewCell::fillImageForPersonModel(const ContactViewModelRef &model, PersonImageView *inImageView,
                                                  const QString &saveInCacheForKey)
{
    if (!model)
        return;
    // The cell and its view may be destroyed before the answer comes; both pointers then read as
    // null.
    QPointer<PersonTableViewCell> cell = this;
    QPointer<PersonImageView> imageView = inImageView;
    const QString key = saveInCacheForKey;
    auto show = [cell, imageView, key](const QImage &image) {
        // An empty key would match any other person without a key, so it cannot prove that the
        // cell still shows the same one.
        if (key.isEmpty() || image.isNull())
            return;
        // The cell may show another person by now: its picture stays.
        if (!cell || !cell->m_cellModel || cell->m_cellModel->pictureKey() != key || !imageView)
            return;
        imageView->setImage(image);
    };
    // The shared pictures join lookups of the same key; without them the service is asked directly
    // and the result is not kept.
    if (const PersonPicturesRef pictures = model->sharedCache()) {
        pictures->load(*model, show);
        return;
    }
    ZLService::imageForModelType(model->imageType(), model->imageContent(), PersonPictures::placeholder(), show);
}

void PersonTableViewCell::prepareForReuse()
{
    kit::TableViewCell::prepareForReuse();
    if (m_personImageView)
        m_personImageView->setImage(PersonPictures::placeholder());
    personrow::clearTexts(m_personNameLabel, m_personJobLabel, m_personDepartmentLabel);
}
