/*
 * Draws a selection bar that can be masked to a band about its centre, and runs the cell that
 * animates that band. The show and hide calls either set the final look at once or hand a start
 * and end fraction to a single mask animation, whose progress callback feeds the bar. A generation
 * counter shared by starting and stopping tells a finished animation whether its ending still
 * counts. The outlets are held weakly and may be null, so their uses are guarded.
 */
#include "templates/charts/screens/PieMeasureCollectionViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/AnimationClock.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QPainter>

#include <algorithm>

// ---- The selection bar ----

void PieSelectionBarView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void PieSelectionBarView::setMaskFraction(std::optional<double> fraction)
{
    if (fraction)
        fraction = std::clamp(*fraction, 0.0, 1.0);
    m_maskFraction = fraction;
    update();
}

std::optional<QRectF> PieSelectionBarView::maskRect() const
{
    if (!m_maskFraction)
        return std::nullopt;
    // A bar 160 wide with fraction 0.25 gives a band 40 wide starting at x = 80 - 20 = 60.
    const double w = width() * *m_maskFraction;
    return QRectF(width() / 2.0 - w / 2, 0, w, height());
}

void PieSelectionBarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF shown = maskRect().value_or(QRectF(rect()));
    // A mask of 0 has no width and paints nothing, so the bar can be visible as a widget yet show
    // no colour.
    if (shown.width() > 0)
        painter.fillRect(shown, m_color);
}

// ---- The cell ----

PieMeasureCollectionViewCell::PieMeasureCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent) {}

// The running animation is ended here because the cell shares its ownership with the clock's
// caller side; the callbacks hold only weak pointers to the cell and bar.
PieMeasureCollectionViewCell::~PieMeasureCollectionViewCell()
{
    stopMaskAnimation();
}

PieMeasureCollectionViewCell *PieMeasureCollectionViewCell::build()
{
    auto *cell = new PieMeasureCollectionViewCell;
    cell->resize(160, 50);
    auto *label = new kit::Label({}, cell->contentView());
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(2);
    auto *bar = new PieSelectionBarView(cell->contentView());
    auto *separator = new QWidget(cell->contentView());
    // The outlets go through the setters, not the fields, because the setters apply colours and
    // font and leave the bar hidden until a selection is shown.
    cell->setMeasureNameLabel(label);
    cell->setSelectionBar(bar);
    cell->setSeparatorBar(separator);
    cell->awakeFromNib();
    return cell;
}

void PieMeasureCollectionViewCell::setMeasureNameLabel(kit::Label *label)
{
    m_measureNameLabel = label;
    if (!label)
        return;
    const SkinManager &skin = SkinManager::defaultManager();
    label->setTextColor(skin.colors().cellGeneralTitleColor());
    label->setFont(skin.fonts().chartMeasure().value_or(QFont()));
}

void PieMeasureCollectionViewCell::setSelectionBar(PieSelectionBarView *bar)
{
    m_selectionBar = bar;
    if (!bar)
        return;
    bar->setColor(SkinManager::defaultManager().colors().cellSelectedColor());
    bar->setHidden(true);
}

void PieMeasureCollectionViewCell::setSeparatorBar(QWidget *bar)
{
    m_separatorBar = bar;
    if (bar)
        kit::view::setBackgroundColor(bar, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void PieMeasureCollectionViewCell::awakeFromNib()
{
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
}

void PieMeasureCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    // A cell of 160 by 50 puts the name at (6, 0) sized 148 by 46, the bar at y = 46 with height
    // 4, and the separator at x = 159 from y = 12, 25 high. The name's size is held at 0 or more
    // for cells narrower than its margins.
    kit::CollectionViewCell::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The name over the bar at the bottom edge; the separator a hairline at the right.
    if (m_measureNameLabel)
        m_measureNameLabel->setGeometry(6, 0, std::max(0, w - 12), std::max(0, h - 4));
    if (m_selectionBar)
        m_selectionBar->setGeometry(0, h - 4, w, 4);
    if (m_separatorBar)
        m_separatorBar->setGeometry(w - 1, h / 4, 1, h / 2);
}

bool PieMeasureCollectionViewCell::isAnimatingSelection() const
{
    // The pointer is kept after an animation ends by itself, so a non-null pointer alone does not
    // mean that one is running.
    return m_maskAnimation && m_maskAnimation->state() != kit::Animation::State::Finished;
}

void PieMeasureCollectionViewCell::stopMaskAnimation()
{
    // The count moves before stop() is called, so a completion fired by the stop finds a different
    // generation and does nothing. The field is emptied first as well, so the cell no longer
    // refers to the animation being stopped.
    ++m_maskGeneration;
    if (kit::Ref<kit::Animation> running = std::exchange(m_maskAnimation, nullptr);
        running && running->state() != kit::Animation::State::Finished)
        running->stop(false);
}

// Replaces any running mask animation. Without a bar nothing starts and the completion is dropped.
void PieMeasureCollectionViewCell::animateMask(double from, double to, std::function<void()> completion)
{
    stopMaskAnimation();
    if (!m_selectionBar)
        return;
    m_selectionBar->setMaskFraction(from);
    // Read after stopMaskAnimation() has raised the count, so this animation owns the current
    // number until the next stop or start.
    const quint64 generation = m_maskGeneration;
    QPointer<PieMeasureCollectionViewCell> self(this);
    QPointer<PieSelectionBarView> bar(m_selectionBar);
    m_maskAnimation = std::make_shared<kit::Animation>(
        AnimationDuration, 0.0, kit::TimingCurve::linear(),
        [bar, from, to](double progress) {
            // Going from 1.0 to 0.0, progress 0.25 gives a fraction of 0.75.
            if (bar)
                bar->setMaskFraction(from + (to - from) * progress);
        },
        [self, generation, completion = std::move(completion)](bool) {
            // A later look replaced this mask: its end is no longer the cell's to decide.
            if (!self || self->m_maskGeneration != generation)
                return;
            if (completion)
                completion();
        });
    kit::AnimationClock::shared().add(m_maskAnimation);
}

void PieMeasureCollectionViewCell::showSelectionAnimated(bool animated)
{
    const QColor selected = SkinManager::defaultManager().colors().cellSelectedColor();
    if (m_selectionBar)
        m_selectionBar->setHidden(false);
    if (!animated) {
        stopMaskAnimation();
        // An animated hide leaves the mask at 0; unless it is removed here, the bar would be
        // unhidden but paint nothing.
        if (m_selectionBar)
            m_selectionBar->setMaskFraction(std::nullopt);
        if (m_measureNameLabel)
            m_measureNameLabel->setTextColor(selected);
        return;
    }
    // From the centre line to the whole bar; the end is held by the mask until the next look.
    animateMask(0.0, 1.0, {});
    QPointer<kit::Label> label(m_measureNameLabel);
    if (label)
        kit::transition(label, AnimationDuration, kit::AnimationOptionTransitionCrossDissolve, [label, selected] {
            if (label)
                label->setTextColor(selected);
        });
}

void PieMeasureCollectionViewCell::hideSelectionAnimated(bool animated)
{
    const QColor grey = SkinManager::defaultManager().colors().menuGreyText();
    if (!animated) {
        // Stopping first also cancels the pending end of an earlier animated hide.
        stopMaskAnimation();
        if (m_selectionBar)
            m_selectionBar->setHidden(true);
        if (m_measureNameLabel)
            m_measureNameLabel->setTextColor(grey);
        return;
    }
    // The bar stays in sight while it shrinks; only the end hides it.
    QPointer<PieSelectionBarView> bar(m_selectionBar);
    // The bar is hidden in the completion, which is skipped if a new selection look starts within
    // the 0.2 s; otherwise the old hide would remove the newly shown bar.
    animateMask(1.0, 0.0, [bar] {
        if (bar)
            bar->setHidden(true);
    });
    QPointer<kit::Label> label(m_measureNameLabel);
    if (label)
        kit::transition(label, AnimationDuration, kit::AnimationOptionTransitionCrossDissolve, [label, grey] {
            if (label)
                label->setTextColor(grey);
        });
}
