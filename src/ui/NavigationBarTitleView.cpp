/*
 * Shows a title with page dots and turns taps and swipes into delegate calls. buildView, run once
 * by the constructor, makes the parts, styles them from the skin and attaches the recognizers;
 * layoutSubviews positions the parts from the content view's size. A tap is offered to
 * tappedPageDots first, and reaches viewTapped only if it missed the dots. The delegate is held
 * weakly and looked up at each event, so with none set a gesture has no effect.
 */
#include "ui/NavigationBarTitleView.h"

#include "ui/MorphingLabel.h"
#include "ui/PageDots.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/View.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

NavigationBarTitleView::NavigationBarTitleView(QWidget *parent) : kit::LayoutView(parent)
{
    // Made with a zero frame; the navigation bar sizes it and its parts follow.
    resize(0, 0);
    buildView();
}

void NavigationBarTitleView::buildView()
{
    kit::view::setAccessibilityIdentifier(this, QStringLiteral("BarTitle"));
    SkinManager &skin = SkinManager::defaultManager();

    m_contentView = new QWidget(this);
    kit::view::setFrame(m_contentView, rect());
    kit::view::setAutoresizingMask(m_contentView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::setBackgroundColor(m_contentView, Qt::transparent);

    // This view, the label and the dots are created without a parent; the addSubview calls below
    // put them in the content view.
    m_sourceView = new QWidget;
    m_sourceView->resize(1, 1);
    kit::view::setBackgroundColor(m_sourceView, Qt::transparent);

    m_label = new MorphingLabel;
    m_label->setGeometry(m_contentView->rect());
    kit::view::setAutoresizingMask(m_label, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    m_label->setTextAlignment(Qt::AlignCenter);
    if (std::optional<QFont> font = skin.fonts().navigationBarTitle())
        m_label->setFont(*font);
    m_label->setTextColor(skin.colors().navigationBarTitleColor());
    m_label->setMorphingEnabled(true);

    m_pageControl = new PageDots;
    m_pageControl->setDotSize(5);
    m_pageControl->setDotMask(ZLFormats::imageNamed(QStringLiteral("page_control_icon")));
    const QColor button = skin.colors().navigationBarButtonColor();
    m_pageControl->setSelectedDotColor(button);
    // A copy at 30% opacity, so the selected dot keeps the full button colour.
    QColor others = button;
    others.setAlphaF(0.3f);
    m_pageControl->setDotColor(others);
    m_pageControl->setVerticalAlignment(PageDots::VerticalAlignment::Bottom);
    // Centred on the title, the dots then sit a few points below its line of text.
    m_pageControl->setFittingHeight(QFontMetrics(m_label->font()).height() + 16);

    kit::view::addSubview(m_contentView, m_sourceView);
    kit::view::addSubview(m_contentView, m_label);
    kit::view::addSubview(m_contentView, m_pageControl);

    // The location is taken in the dots' own coordinates because tappedPageDots compares it with
    // dotRect. A true result uses up the tap, even when no page is turned.
    auto tap = std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer &recognizer) {
        if (!tappedPageDots(recognizer.locationInView(m_pageControl)))
            viewTapped();
    });
    kit::addGestureRecognizer(this, tap);
    // Each direction has its own recognizer, so the gesture handed to the delegate carries a
    // single direction, left or right.
    for (unsigned direction : {unsigned(kit::SwipeLeft), unsigned(kit::SwipeRight)}) {
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>(
            [this](kit::GestureRecognizer &recognizer) { didSwipe(static_cast<kit::SwipeGestureRecognizer &>(recognizer)); });
        swipe->setDirection(direction);
        kit::addGestureRecognizer(this, swipe);
    }
}

void NavigationBarTitleView::layoutSubviews()
{
    if (!m_contentView)
        return;
    const double w = m_contentView->width();
    const double h = m_contentView->height();
    const QPoint middle(int(w / 2), int(h / 2));
    if (m_pageControl) {
        m_pageControl->sizeToFit();
        // At a height of 44 the dots are centred at 22 - 3 = 19, level with the label's centre.
        // Below 25 they move up two more: a height of 20 puts them at 5 and the label at 7.
        kit::view::setCenter(m_pageControl, QPoint(middle.x(), int(h / 2 - (h < 25 ? 5 : 3))));
    }
    if (m_label) {
        // Its size is the content's, as its resizing mask keeps it.
        kit::view::setFrame(m_label, QRect(QPoint(), m_contentView->size()));
        kit::view::setCenter(m_label, QPoint(middle.x(), int(h / 2 - 3)));
    }
    if (m_sourceView) {
        // Centring settles the horizontal position; the vertical one is then replaced by the
        // height less 3, so a height of 44 puts the anchor's top at 41.
        kit::view::setCenter(m_sourceView, middle);
        QRect anchor = kit::view::frame(m_sourceView);
        anchor.moveTop(int(h - 3));
        kit::view::setFrame(m_sourceView, anchor);
    }
}

void NavigationBarTitleView::viewTapped()
{
    if (NavigationBarTitleViewDelegate *delegate = m_delegate.get())
        delegate->navigationBarViewDidTap(this);
}

bool NavigationBarTitleView::tappedPageDots(const QPointF &point)
{
    // With fewer than two pages there is nothing to turn to, so the tap counts as one on the
    // title.
    if (!m_pageControl || m_pageControl->numberOfPages() < 2)
        return false;
    // The row of dots with a margin a pointer can hit, as the platform's page control takes
    // taps around its dots.
    const int last = m_pageControl->numberOfPages() - 1;
    // Uniting the first and last dots' rectangles covers the whole row, gaps included.
    const QRectF row = m_pageControl->dotRect(0).united(m_pageControl->dotRect(last));
    const QRectF target = row.adjusted(-PageDotsTapMargin, -PageDotsTapMargin, PageDotsTapMargin, PageDotsTapMargin);
    if (!target.contains(point))
        return false;
    // Keeps the index valid for dotRect: a current page of 5 with three pages is treated as 2.
    const int current = std::clamp(m_pageControl->currentPage(), 0, last);
    const double centre = m_pageControl->dotRect(current).center().x();
    // A tap within half a dot's size of the current dot's centre, measured horizontally only, is
    // taken without turning: 2.5 for the size of 5 set in buildView.
    if (std::abs(point.x() - centre) < m_pageControl->dotSize() / 2)
        return true;
    // Left of the current dot turns back one page, right of it on one, as a swipe would.
    kit::SwipeGestureRecognizer turn;
    // The directions look reversed because swiping right goes back. With the second of three pages
    // current, a tap to its left sends SwipeRight. A tap in the margin beyond the first or last
    // dot still sends a turn, so the delegate has to handle the ends. The gesture is a local
    // object, valid for the delegate only during the call.
    turn.setDirection(point.x() < centre ? kit::SwipeRight : kit::SwipeLeft);
    didSwipe(turn);
    return true;
}

void NavigationBarTitleView::didSwipe(kit::SwipeGestureRecognizer &gesture)
{
    if (NavigationBarTitleViewDelegate *delegate = m_delegate.get())
        delegate->navigationBarViewDidSwipe(this, &gesture);
}
