#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"

#include <QPointer>

class QLabel;

// One tile of the tile picker: the value's colour behind its picture and text, and a check mark
// when the value is chosen. The picker fills it from scratch every time; the tile keeps no choice
// of its own, and a reused tile starts empty and unmarked.
class CollectionPickerCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("CollectionPickerCell");
    static inline const QString MarkImageName = QStringLiteral("action_icon_green");
    static constexpr double FadeDuration = 0.3;

    explicit CollectionPickerCell(QWidget *parent = nullptr);

    kit::ImageView *selectionImageView() const { return m_selectionImageView; }
    void setSelectionImageView(kit::ImageView *view) { m_selectionImageView = view; }
    QLabel *textLabel() const { return m_textLabel; }
    void setTextLabel(QLabel *label);
    kit::ImageView *imageView() const { return m_imageView; }
    void setImageView(kit::ImageView *view) { m_imageView = view; }

    void showSelection(bool selected, bool animated);
    // The mark on show: an image when selected, none otherwise.
    bool showsSelection() const;

    void awakeFromNib() override;
    void prepareForReuse() override;

    static CollectionPickerCell *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSelectedAnimated(bool animated);
    void showUnselectedAnimated(bool animated);

    QPointer<kit::ImageView> m_selectionImageView;
    QPointer<QLabel> m_textLabel;
    QPointer<kit::ImageView> m_imageView;
};
