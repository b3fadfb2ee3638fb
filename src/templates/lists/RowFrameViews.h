#pragma once

#include "platform/kit/HairlineView.h"
#include "platform/kit/Layout.h"

#include <QColor>
#include <QWidget>

#include <functional>

// A view with the layer settings the row cards ask for: a corner radius, clipping of its content
// to its rounded shape, and rasterization (recorded only: widgets are drawn into a backing store
// already, so there is nothing to rasterize).
class RowLayerView : public QWidget
{
public:
    explicit RowLayerView(QWidget *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    bool shouldRasterize() const { return m_shouldRasterize; }
    void setShouldRasterize(bool rasterize) { m_shouldRasterize = rasterize; }
    double rasterizationScale() const { return m_rasterizationScale; }
    void setRasterizationScale(double scale) { m_rasterizationScale = scale; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMask();
    double m_cornerRadius = 0;
    bool m_clipsToBounds = false;
    bool m_shouldRasterize = false;
    double m_rasterizationScale = 1;
};

// The rows' separator lines: the kit's one-device-pixel line along the bottom of its bounds.
using HairlineView = kit::HairlineView;

// The root of a row's card inside the cell's content view. It holds the row's named constraints
// and, on each layout pass, places the card's views by them (through `layout`).
class RowFrameRootView : public kit::LayoutView
{
public:
    explicit RowFrameRootView(QWidget *parent = nullptr);

    void setLayout(std::function<void(const QSize &)> layout) { m_layout = std::move(layout); }
    // Passes run so far, immediate or on a later turn.
    int layoutPassCount() const { return m_passes; }

protected:
    void layoutSubviews() override;

private:
    std::function<void(const QSize &)> m_layout;
    int m_passes = 0;
};
