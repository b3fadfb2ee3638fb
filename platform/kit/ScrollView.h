#pragma once

#include "platform/kit/Ref.h"

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

namespace kit {

class Animation;
class PanGestureRecognizer;
class RefreshControl;
class ScrollView;

class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView *) {}
    virtual void scrollViewWillBeginDragging(ScrollView *) {}
    virtual void scrollViewDidEndDragging(ScrollView *, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView *) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView *) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView *) {}
};

// A view that shows part of a larger content and moves it under a finger. Subviews go into
// contentView(), which stands at minus the content offset; the offset turns negative (or past
// the end) while the content is pulled beyond its edge and springs back on release.
class ScrollView : public QWidget
{
public:
    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    QWidget *contentView() const { return m_content; }

    QPoint contentOffset() const { return m_offset; }
    void setContentOffset(const QPoint &offset, bool animated = false);
    QSize contentSize() const { return m_contentSize; }
    void setContentSize(const QSize &size);
    // Room around the content, as a bar or keyboard above it leaves; the resting offset at the
    // top is minus the top inset.
    QMargins contentInset() const { return m_inset; }
    void setContentInset(const QMargins &inset);

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool scrolls) { m_scrollsToTop = scrolls; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // What a tap on the status bar does: back to the top, when the delegate agrees.
    void scrollToTop();
    // Scrolls the least so `rect` (content coordinates) is shown.
    void scrollRectToVisible(const QRect &rect, bool animated);

    // Held weakly (see DelegateRef).
    void setDelegate(const Ref<ScrollViewDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ScrollViewDelegate *delegate) { m_delegate.set(delegate); }
    ScrollViewDelegate *delegate() const { return m_delegate.get(); }
    PanGestureRecognizer *panGestureRecognizer() const { return m_pan.get(); }

    // Shown above the content while pulled down; see RefreshControl.
    void setRefreshControl(RefreshControl *control);
    RefreshControl *refreshControl() const { return m_refresh; }

    QPoint minimumOffset() const;
    QPoint maximumOffset() const;

protected:
    // Called whenever the offset or size changed, before the delegate hears of it: tables and
    // collections lay out their visible cells here.
    virtual void contentOffsetChanged() {}
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void applyOffset(const QPoint &offset);
    void panned();
    void settle(double velocityY, double velocityX);
    void stopScrollAnimation();
    QPoint clamped(const QPoint &offset) const;

    QWidget *m_content;
    QPoint m_offset;
    QSize m_contentSize;
    QMargins m_inset;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_scrollEnabled = true;
    bool m_scrollsToTop = true;
    bool m_dragging = false;
    bool m_decelerating = false;
    QPoint m_dragStart;
    Ref<PanGestureRecognizer> m_pan;
    Ref<Animation> m_scrollAnimation;
    DelegateRef<ScrollViewDelegate> m_delegate;
    RefreshControl *m_refresh = nullptr;
    friend class RefreshControl;
};

// Pull-to-refresh: pulled beyond its height and let go, it begins refreshing (the content stays
// pushed down below it) and runs its action; endRefreshing() lets the content go back.
class RefreshControl : public QWidget
{
public:
    explicit RefreshControl(QWidget *parent = nullptr);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool isRefreshing() const { return m_refreshing; }
    void beginRefreshing();
    void endRefreshing();
    void setTintColor(const QColor &color);
    static constexpr int Height = 60;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class ScrollView;
    void attach(ScrollView *scrollView);
    void pulled(int distance);
    void released();

    ScrollView *m_scrollView = nullptr;
    std::function<void()> m_action;
    bool m_refreshing = false;
    bool m_armed = false;
    int m_pull = 0;
    QColor m_tint = QColor(120, 120, 120);
};

} // namespace kit
