#pragma once

#include "parameters/form/views/FormTitleValueCell.h"

#include "platform/kit/ImageView.h"

// The row of a signature parameter: its name and the first selected photo's picture, or the
// "picker_sig" placeholder.
class FormSignatureCell : public FormTitleValueCell
{
public:
    static inline const QString Name = QStringLiteral("FormSignatureCell");

    explicit FormSignatureCell(QWidget *parent = nullptr) : FormTitleValueCell(Name, parent) {}

    kit::ImageView *signatureImageView() const { return m_signatureImageView; }
    void setSignatureImageView(kit::ImageView *view) { m_signatureImageView = view; }

    // Looked up on every read.
    QImage placeHolderImage() const;

    void draw() override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    QPointer<kit::ImageView> m_signatureImageView;
};
