#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"

#include <QColor>
#include <QPointer>

// A tile of the photo-gallery picker: one photo in a thin grey frame with a selection mark over
// it that fades in when the photo is picked and out when it is dropped. The picker gives it the
// photo and says when to show or hide the mark; the cell keeps no selection of its own.
class GelleryCollectionViewCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("GelleryCollectionViewCell");
    static constexpr double FadeDuration = 0.3;

    explicit GelleryCollectionViewCell(QWidget *parent = nullptr);

    kit::ImageView *imageView() const { return m_imageView; }
    void setImageView(kit::ImageView *view) { m_imageView = view; }
    kit::ImageView *selectionImageView() const { return m_selectionImageView; }
    void setSelectionImageView(kit::ImageView *view) { m_selectionImageView = view; }

    // Always from transparent, also when the mark is already shown.
    void showSelected(bool animated);
    // The mark is hidden at the end, also when another animation cut the fade short.
    void showUnSelected(bool animated);

    QColor contentBorderColor() const { return m_borderColor; }
    double contentBorderWidth() const { return m_borderWidth; }

    void awakeFromNib() override;
    void prepareForReuse() override;

    static GelleryCollectionViewCell *build();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::ImageView> m_imageView;
    QPointer<kit::ImageView> m_selectionImageView;
    QColor m_borderColor;
    double m_borderWidth = 0;
};
