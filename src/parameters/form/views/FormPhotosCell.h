#pragma once

#include "parameters/form/views/FormBaseTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"

#include <QList>

#include <memory>

// The row of a photos parameter: its name above three thumbnails, left to right, of the first
// three selected photos, or the "picker_camera" placeholder on the left when there are none.
class FormPhotosCell : public FormBaseTableViewCell
{
public:
    static inline const QString Name = QStringLiteral("FormPhotosCell");

    explicit FormPhotosCell(QWidget *parent = nullptr) : FormBaseTableViewCell(Name, parent) {}

    const QList<QImage> &images() const { return m_images; }
    // Places the first three, left to right; a view the list does not reach is left as it is.
    void setImages(const QList<QImage> &images);

    const std::shared_ptr<kit::LayoutConstraint> &sepHeight() const { return m_sepHeight; }
    void setSepHeight(std::shared_ptr<kit::LayoutConstraint> constraint);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::ImageView *leftImageView() const { return m_leftImageView; }
    void setLeftImageView(kit::ImageView *view) { m_leftImageView = view; }
    kit::ImageView *centerImageView() const { return m_centerImageView; }
    void setCenterImageView(kit::ImageView *view) { m_centerImageView = view; }
    kit::ImageView *rightImageView() const { return m_rightImageView; }
    void setRightImageView(kit::ImageView *view) { m_rightImageView = view; }

    // Looked up on every read.
    QImage placeHolderImage() const;

    void draw() override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    QList<QImage> m_images;
    std::shared_ptr<kit::LayoutConstraint> m_sepHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::ImageView> m_leftImageView;
    QPointer<kit::ImageView> m_centerImageView;
    QPointer<kit::ImageView> m_rightImageView;
};
