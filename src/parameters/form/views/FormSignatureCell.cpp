/*
 * Shows a signature parameter's picture under its name, falling back to a placeholder, and empties
 * the image view before reuse.
 */
#include "parameters/form/views/FormSignatureCell.h"

#include "parameters/form/views/FormLooks.h"


QImage FormSignatureCell::placeHolderImage() const
{
    return formlooks::placeholderNamed(QStringLiteral("picker_sig"));
}

void FormSignatureCell::draw()
{
    FormTitleValueCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    QImage image = placeHolderImage();
    // Only the first photo counts: one without a picture leaves the placeholder.
    if (m->selectedPhotos() && !m->selectedPhotos()->isEmpty() && m->selectedPhotos()->first()) {
        // A null image here means the photo has no picture, and the placeholder chosen above then
        // stays.
        const QImage first = m->selectedPhotos()->first()->image();
        if (!first.isNull())
            image = first;
    }
    if (m_signatureImageView)
        m_signatureImageView->setImage(image);
}

void FormSignatureCell::prepareForReuse()
{
    FormTitleValueCell::prepareForReuse();
    if (m_signatureImageView)
        m_signatureImageView->setImage(QImage());
}

void FormSignatureCell::layoutSubviews()
{
    FormTitleValueCell::layoutSubviews();
    QWidget *content = contentView();
    // The picture leaves 20 at each side, 38 above and 10 below: content of 320 by 120 gives 280
    // by 72. Content too small for these margins gives zero, not a negative size.
    if (m_signatureImageView && content)
        m_signatureImageView->setGeometry(20, 38, std::max(0, content->width() - 40), std::max(0, content->height() - 48));
}
