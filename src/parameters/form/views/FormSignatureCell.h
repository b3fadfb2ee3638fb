#pragma once

#include "parameters/form/views/FormBaseTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"

#include <memory>

// The row of a signature parameter: its name and the first selected photo's picture, or the
// "picker_sig" placeholder.
class FormSignatureCell : public FormBaseTableViewCell
{
public:
    static inline const QString Name = QStringLiteral("FormSignatureCell");

    explicit FormSignatureCell(QWidget *parent = nullptr) : FormBaseTableViewCell(Name, parent) {}

    const std::shared_ptr<kit::LayoutConstraint> &sepHeight() const { return m_sepHeight; }
    void setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::ImageView *signatureImageView() const { return m_signatureImageView; }
    void setSignatureImageView(kit::ImageView *view) { m_signatureImageView = view; }

    // Looked up on every read.
    QImage placeHolderImage() const;

    void draw() override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<kit::LayoutConstraint> m_sepHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::ImageView> m_signatureImageView;
};
