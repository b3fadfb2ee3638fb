#pragma once

#include <QImage>
#include <QWidget>

namespace kit {

// Frosted glass: what lies behind the view, blurred and washed with the style's tint. Subviews
// go into contentView().
class BlurView : public QWidget
{
public:
    enum class Style { ExtraLight, Light, Dark };
    explicit BlurView(Style style = Style::Light, QWidget *parent = nullptr);
    ~BlurView() override;
    QWidget *contentView() const { return m_content; }
    Style style() const { return m_style; }
    // The tint laid over the blurred background.
    QColor tint() const;
    // What lies under the view, blurred, as last grabbed (null before the first grab).
    QImage underlay() const { return m_underlay; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleGrab();
    void grabUnderlay();
    void watchWindow();

    Style m_style;
    QWidget *m_content;
    QImage m_underlay;
    QWidget *m_watchedWindow = nullptr;
    bool m_grabScheduled = false;
    bool m_grabbing = false;
};

} // namespace kit
