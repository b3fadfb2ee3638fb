#pragma once

#include <QRect>
#include <QWidget>

class MaskView;

// Told the mask's height less the bars it covers.
class MaskViewDelegate
{
public:
    virtual ~MaskViewDelegate() = default;
    virtual void maskViewDidChangeToHeight(MaskView *maskView, double height) = 0;
};

// The status-bar mask: a view in the navigation bar's colour that tells its delegate, on every
// change of its bounds (also one to the same size), its height less the 64 points of the status
// and navigation bars. The value is not clamped.
class MaskView : public QWidget
{
public:
    static constexpr double CoveredBarsHeight = 64;

    explicit MaskView(QWidget *parent = nullptr);

    // Held weakly: the screen that sets itself owns the mask.
    MaskViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(MaskViewDelegate *delegate) { m_delegate = delegate; }

    QRect bounds() const { return rect(); }
    void setBounds(const QRect &bounds);

private:
    MaskViewDelegate *m_delegate = nullptr;
};
