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
    // How many times the view has grabbed what lies under it.
    int grabCount() const { return m_grabCount; }
    // How many of those grabs found a new picture, which the view then blurred and drew.
    int blurCount() const { return m_blurCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Layer { Under, Over, Elsewhere };
    Layer layerOf(QWidget *widget) const;
    void notePainted(QWidget *widget, const QRegion &region);
    void judgeRepaints();
    void scheduleGrab();
    void grabUnderlay();

    Style m_style;
    QWidget *m_content;
    QImage m_underlay;
    bool m_grabScheduled = false;
    bool m_judgeScheduled = false;
    // What the paints of one repaint pass covered of the view's area (window coordinates): of
    // the widgets under it, and of the view itself and those over it.
    QRegion m_underPainted;
    QRegion m_overPainted;
    qint64 m_lastGrabMs = -1;
    int m_grabCount = 0;
    int m_blurCount = 0;
    // What the last grab found, before the blur.
    QImage m_grabbed;
};

} // namespace kit
