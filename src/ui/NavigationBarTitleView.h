#pragma once

#include "ui/WeakDelegate.h"

#include "platform/kit/Layout.h"

#include <QPointer>
#include <QPointF>

class MorphingLabel;
class NavigationBarTitleView;
class PageDots;

namespace kit {
class SwipeGestureRecognizer;
}

// Hears taps and left or right swipes on the report title; both operations are optional.
class NavigationBarTitleViewDelegate
{
public:
    virtual ~NavigationBarTitleViewDelegate() = default;
    virtual void navigationBarViewDidTap(NavigationBarTitleView * /*view*/) {}
    virtual void navigationBarViewDidSwipe(NavigationBarTitleView * /*view*/, kit::SwipeGestureRecognizer * /*gesture*/) {}
};

// The title of a report with several tabs: the current tab's title over one page dot per tab,
// and a 1-point anchor just above the bottom edge for a popover that points at the title. It
// never changes page itself: taps, swipes and taps beside the current dot go to its delegate.
class NavigationBarTitleView : public kit::LayoutView
{
public:
    explicit NavigationBarTitleView(QWidget *parent = nullptr);

    QWidget *contentView() const { return m_contentView; }
    MorphingLabel *label() const { return m_label; }
    PageDots *pageControl() const { return m_pageControl; }
    QWidget *sourceView() const { return m_sourceView; }
    NavigationBarTitleViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(NavigationBarTitleViewDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<NavigationBarTitleViewDelegate> &delegate) { m_delegate.set(delegate); }

protected:
    void layoutSubviews() override;

private:
    void buildView();
    void viewTapped();
    // A tap on the row of page dots turns one page toward its side of the current dot; false when
    // the tap was elsewhere.
    bool tappedPageDots(const QPointF &point);
    static constexpr double PageDotsTapMargin = 8;
    void didSwipe(kit::SwipeGestureRecognizer &gesture);

    QPointer<QWidget> m_contentView;
    QPointer<MorphingLabel> m_label;
    QPointer<PageDots> m_pageControl;
    QPointer<QWidget> m_sourceView;
    WeakDelegate<NavigationBarTitleViewDelegate> m_delegate;
};
