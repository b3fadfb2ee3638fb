#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace kit {
class Animation;
class Label;
} // namespace kit

// The bar that marks the selected measure of the pie's strip. Its mask, when it has one, is the
// part of it that shows: a band about its vertical centre line that grows to its full width or
// shrinks into that line. Without a mask all of it shows.
class PieSelectionBarView : public QWidget
{
public:
    using QWidget::QWidget;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // The shown part as a fraction of the width about the centre; none: no mask.
    std::optional<double> maskFraction() const { return m_maskFraction; }
    void setMaskFraction(std::optional<double> fraction);
    // The mask in the bar's coordinates; none without one.
    std::optional<QRectF> maskRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    std::optional<double> m_maskFraction;
};

// One measure of the pie chart's strip: the name, a selection bar shown only on the selected
// measure, and a separator. Selected and unselected looks switch at once or over 0.2 s, the bar
// growing out of its centre line or shrinking back into it while the name cross-fades. Built from
// the file "PieMeasureCollectionViewCell"; it keeps no model data.
class PieMeasureCollectionViewCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("PieMeasureCollectionViewCell");
    static constexpr double AnimationDuration = 0.2;

    explicit PieMeasureCollectionViewCell(QWidget *parent = nullptr);
    ~PieMeasureCollectionViewCell() override;

    kit::Label *measureNameLabel() const { return m_measureNameLabel; }
    // Each outlet is styled when it is set.
    void setMeasureNameLabel(kit::Label *label);
    PieSelectionBarView *selectionBar() const { return m_selectionBar; }
    void setSelectionBar(PieSelectionBarView *bar);
    QWidget *separatorBar() const { return m_separatorBar; }
    void setSeparatorBar(QWidget *bar);

    void showSelectionAnimated(bool animated);
    void hideSelectionAnimated(bool animated);
    // A bar animation under way.
    bool isAnimatingSelection() const;

    void awakeFromNib() override;
    static PieMeasureCollectionViewCell *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A new mask from `from` to `to` of the width; `completion` runs only if no later call
    // replaced it.
    void animateMask(double from, double to, std::function<void()> completion);
    void stopMaskAnimation();

    QPointer<kit::Label> m_measureNameLabel;
    QPointer<PieSelectionBarView> m_selectionBar;
    QPointer<QWidget> m_separatorBar;
    kit::Ref<kit::Animation> m_maskAnimation;
    quint64 m_maskGeneration = 0;
};
