#pragma once

#include <QColor>
#include <QWidget>

namespace kit {

// The spinning wait wheel; it turns on the kit clock and hides when stopped, unless told not to.
class ActivityIndicatorView : public QWidget
{
public:
    enum class Style { White, WhiteLarge, Gray };
    explicit ActivityIndicatorView(Style style = Style::Gray, QWidget *parent = nullptr);
    ~ActivityIndicatorView() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_ticking != 0; }
    void setHidesWhenStopped(bool hides);
    void setColor(const QColor &color);
    // Turns done so far, for tests and drawing.
    double phase() const { return m_phase; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QColor m_color;
    bool m_hidesWhenStopped = true;
    int m_ticking = 0;
    double m_phase = 0;
};

} // namespace kit
