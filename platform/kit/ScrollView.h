#pragma once

#include "platform/kit/Ref.h"

#include <QColor>
#include <QFont>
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

namespace detail {
class ScrollPan;
} // namespace detail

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
    // Released, the content comes to rest on a multiple of the view's size (a page), the next
    // one when flicked.
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    // What a drag does to the keyboard. The desktop draws no keyboard to follow the finger, so
    // Interactive ends editing when the drag begins, as OnDrag does.
    enum class KeyboardDismissMode { None, OnDrag, Interactive };
    KeyboardDismissMode keyboardDismissMode() const { return m_keyboardDismissMode; }
    void setKeyboardDismissMode(KeyboardDismissMode mode) { m_keyboardDismissMode = mode; }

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
    // A kind of scroll view hears its drags before the delegate does, so the delegate stays free
    // for whoever uses it.
    virtual void dragWillBegin() {}
    virtual void dragDidEnd(bool /*willDecelerate*/) {}
    virtual void decelerationDidEnd() {}
    // Whether a drag that has moved by `translation` is this view's: by default only along an
    // axis it can scroll, so a vertical list inside a horizontal pager leaves it sideways swipes.
    virtual bool shouldBeginPan(const QPointF &translation) const;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void applyOffset(const QPoint &offset);
    void panned();
    void settle(double velocityY, double velocityX);
    void stopScrollAnimation();
    QPoint pagedTarget(double velocityY, double velocityX) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    QPoint clamped(const QPoint &offset) const;

    QWidget *m_content;
    QPoint m_offset;
    QSize m_contentSize;
    QMargins m_inset;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_scrollEnabled = true;
    bool m_scrollsToTop = true;
    bool m_pagingEnabled = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    KeyboardDismissMode m_keyboardDismissMode = KeyboardDismissMode::None;
    QPoint m_dragStart;
    Ref<PanGestureRecognizer> m_pan;
    Ref<Animation> m_scrollAnimation;
    DelegateRef<ScrollViewDelegate> m_delegate;
    RefreshControl *m_refresh = nullptr;
    friend class RefreshControl;
    friend class detail::ScrollPan;
};

// Pull-to-refresh: pulled beyond its height and let go, it begins refreshing (the content stays
// pushed down below it) and runs its action; endRefreshing() lets the content go back. On the
// desktop, F5 does the same for the control whose scroll view is on top where it stands.
class RefreshControl : public QWidget
{
public:
    explicit RefreshControl(QWidget *parent = nullptr);
    ~RefreshControl() override;
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool isRefreshing() const { return m_refreshing; }
    void beginRefreshing();
    void endRefreshing();
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tint; }
    // Drawn under the spinner while refreshing, as plain text.
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    ScrollView *scrollView() const { return m_scrollView; }
    static constexpr int Height = 60;

    // The kit's: what F5 does. The control that F5 reaches (or nullptr): one whose scroll view is
    // shown and on top at its centre, the one holding the focus first.
    static RefreshControl *forRefreshKey();
    // Begins refreshing and runs the action, as a completed pull does; false when it is
    // refreshing already or belongs to no scroll view.
    bool refreshFromUser();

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
    QString m_title;
    QFont m_titleFont;
    QColor m_titleColor = QColor(120, 120, 120);
};

} // namespace kit
