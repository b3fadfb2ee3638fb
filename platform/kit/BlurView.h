#pragma once

#include <QWidget>

namespace kit {

// Frosted glass: what lies behind the view, blurred and washed with the style's tint. Subviews
// go into contentView().
class BlurView : public QWidget
{
public:
    enum class Style { ExtraLight, Light, Dark };
    explicit BlurView(Style style = Style::Light, QWidget *parent = nullptr);
    QWidget *contentView() const { return m_content; }
    Style style() const { return m_style; }
    // The tint laid over the blurred background.
    QColor tint() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Style m_style;
    QWidget *m_content;
    bool m_painting = false;
};

} // namespace kit
