#pragma once

#include "platform/kit/Nib.h"

#include <QPointer>
#include <QWidget>

namespace kit {
class ImageView;
class Label;
} // namespace kit

// A report page's empty state with an optional picture and a message the page chooses (a
// search without matches, a page that did not load). Loaded from the interface file
// "ZLEmptyStateView"; the page sets the picture and the message.
class ZLEmptyStateView : public QWidget, public kit::Awakable
{
public:
    explicit ZLEmptyStateView(QWidget *parent = nullptr);

    kit::ImageView *imageView() const { return m_imageView; }
    void setImageView(kit::ImageView *view);
    kit::Label *msgLabel() const { return m_msgLabel; }
    // Styles the label from the skin.
    void setMsgLabel(kit::Label *label);

    void awakeFromNib() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    QPointer<kit::ImageView> m_imageView;
    QPointer<kit::Label> m_msgLabel;
};
