#pragma once

#include "parameters/form/views/FormTitleValueCell.h"

#include "platform/kit/ImageView.h"

#include <QList>

// The row of a photos parameter: its name above three thumbnails, left to right, of the first
// three selected photos, or the "picker_camera" placeholder on the left when there are none.
class FormPhotosCell : public FormTitleValueCell
{
public:
    static inline const QString Name = QStringLiteral("FormPhotosCell");

    explicit FormPhotosCell(QWidget *parent = nullptr) : FormTitleValueCell(Name, parent) {}

    const QList<QImage> &images() const { return m_images; }
    // Places the first three, left to right; a view the list does not reach is left as it is.
    void setImages(const QList<QImage> &images);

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
    QPointer<kit::ImageView> m_leftImageView;
    QPointer<kit::ImageView> m_centerImageView;
    QPointer<kit::ImageView> m_rightImageView;
};
