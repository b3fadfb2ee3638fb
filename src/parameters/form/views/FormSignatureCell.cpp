#include "parameters/form/views/FormSignatureCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

void FormSignatureCell::setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint)
{
    m_sepHeight = std::move(constraint);
    formlooks::styleSeparatorHeight(m_sepHeight);
}

void FormSignatureCell::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormSignatureCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), true);
}

QImage FormSignatureCell::placeHolderImage() const
{
    return formlooks::placeholderNamed(QStringLiteral("picker_sig"));
}

void FormSignatureCell::draw()
{
    FormBaseTableViewCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
    QImage image = placeHolderImage();
    // Only the first photo counts: one without a picture leaves the placeholder.
    if (m->selectedPhotos() && !m->selectedPhotos()->isEmpty() && m->selectedPhotos()->first()) {
        const QImage first = m->selectedPhotos()->first()->image();
        if (!first.isNull())
            image = first;
    }
    if (m_signatureImageView)
        m_signatureImageView->setImage(image);
}

void FormSignatureCell::prepareForReuse()
{
    FormBaseTableViewCell::prepareForReuse();
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
    if (m_signatureImageView)
        m_signatureImageView->setImage(QImage());
}

void FormSignatureCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    QWidget *content = contentView();
    formlooks::layoutTitleAndValue(content, m_titleLabel, nullptr, m_separatorView, m_sepHeight ? m_sepHeight->constant() : 1);
    if (m_signatureImageView && content)
        m_signatureImageView->setGeometry(20, 38, std::max(0, content->width() - 40), std::max(0, content->height() - 48));
}
