#pragma once

#include <QPointer>
#include <QWidget>

namespace kit {
class ImageView;
class Label;
} // namespace kit

// What a report page shows when it has no rows or no chart data: the picture "empty-data-set"
// over a short centred message in a 30-point strip at the bottom.
class EmptyDataView : public QWidget
{
public:
    static inline const QString DefaultText = QStringLiteral("Sorry, no data available");

    explicit EmptyDataView(const QRect &frame, QWidget *parent = nullptr);

    kit::ImageView *imageView() const { return m_imageView; }
    void setImageView(kit::ImageView *view) { m_imageView = view; }
    kit::Label *label() const { return m_label; }
    void setLabel(kit::Label *label) { m_label = label; }
    // Replaces the message only.
    void setText(const QString &text);

private:
    QPointer<kit::ImageView> m_imageView;
    QPointer<kit::Label> m_label;
};
