/*
 * Gives plain widgets animatable frame, alpha, transform and background, with the state of each
 * widget kept in a ViewState child. A setter stores the model value at once and makes a Change,
 * which is recorded if an animation block is open and applied immediately if not. runAnimation
 * collects the recorded changes, and the animation clock then drives applyChange, which moves the
 * presented values and the widget itself. A generation number per property lets the newest change
 * win over animations still running. Autoresizing, touch blocking, tags and view hierarchy helpers
 * build on the same state.
 */
#include "platform/kit/View.h"
#include "platform/kit/View_p.h"

#include "platform/kit/Animation_p.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/MainTurn.h"

#include <QColor>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kit {

namespace detail {

namespace {
// The innermost live capture, or null. It is one plain variable for the whole process, so captures
// and the animations they collect belong on one thread.
AnimationCapture *t_capture = nullptr;
}

// Captures nest like a stack: each remembers the one before and restores it when destroyed, so
// they must end in reverse order of creation. Scoped local objects guarantee that.
AnimationCapture::AnimationCapture() : m_previous(t_capture)
{
    t_capture = this;
}

AnimationCapture::~AnimationCapture()
{
    t_capture = m_previous;
}

AnimationCapture *AnimationCapture::current()
{
    return t_capture;
}

// A captured animation still joins the clock, but paused at its start; whoever holds the capture
// moves it by fractions and later unpauses it.
void startAnimation(const Ref<Animation> &animation)
{
    if (AnimationCapture *capture = AnimationCapture::current()) {
        animation->setPaused(true);
        animation->setFraction(0);
        capture->animations.push_back(animation);
    }
    AnimationClock::shared().add(animation);
}

} // namespace detail

namespace view {

namespace {

// The values index the generation and animating arrays of ViewState, so PropertyCount has to stay
// last and a new property needs an initial value there and a case in applyChange.
enum Property { FrameProperty, AlphaProperty, TransformProperty, BackgroundProperty, PropertyCount };

class TransformProxy;

// The kit's state of one widget, kept as a child object so it goes with the widget.
class ViewState : public QObject
{
public:
    explicit ViewState(QWidget *view) : QObject(view), view(view) { setObjectName(QStringLiteral("kit.viewstate")); }
    ~ViewState() override;

    QWidget *view;
    // The model value, which alpha() returns as soon as it is set; presentedAlpha is what is drawn
    // now and trails behind during an animation. The transform and background pairs work the same
    // way.
    double alpha = 1.0;
    double presentedAlpha = 1.0;
    QTransform transform;
    QTransform presentedTransform;
    double perspective = 0;
    // What a running flip draws the view's look with.
    QTransform transitionTransform;
    // Where the last setFrame aimed. It is read only while a frame animation runs; otherwise the
    // widget's geometry is the answer, so moves made directly on the widget count too.
    QRect modelFrame;
    QColor background = Qt::transparent;
    QColor presentedBackground = Qt::transparent;
    // Raised by every new change of the property. A change carrying an older number no longer
    // writes anything, so two animations never fight over one value.
    int generation[PropertyCount] = {0, 0, 0, 0};
    // How many animations of each property are running. It is a count because a new one may start
    // before the one it replaces has ended.
    int animating[PropertyCount] = {0, 0, 0, 0};
    // Animations running on this view that take its touches away.
    int blockingTouches = 0;
    int autoresizing = None;
    // The parent's size the frame was last fitted to, and that frame: a parent's first resize
    // reports no old size.
    QSize parentSize;
    QRect fittedFrame;
    int tag = 0;
    // The view draws its transform itself (drawsOwnTransform), with no proxy.
    bool drawsOwnTransform = false;
    // The proxy is a child of the view's parent, not of the view, so it can be destroyed first;
    // the QPointer then turns null.
    QPointer<TransformProxy> proxy;
    QPointer<QGraphicsOpacityEffect> effect;
};

// Finds the state by searching the widget's direct children. With create set, a widget without one
// gets it here, so the result is null only for a null view; without it, callers fall back to
// default values.
ViewState *stateOf(const QWidget *view, bool create)
{
    if (!view)
        return nullptr;
    const auto children = view->children();
    for (QObject *child : children)
        if (auto *state = dynamic_cast<ViewState *>(child))
            return state;
    if (!create)
        return nullptr;
    detail::installTouchRouter();
    return new ViewState(const_cast<QWidget *>(view));
}

// Draws a transformed view: widgets cannot scale, so while a view has a transform its picture
// is drawn here, above it, and the view itself is made invisible.
class TransformProxy : public QWidget
{
public:
    // Covers the whole parent, so the picture may reach beyond the view's own bounds, and lets
    // mouse events through. The filter on the parent keeps the two the same size.
    TransformProxy(ViewState *state, QWidget *parent) : QWidget(parent), m_state(state)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("kit.transformproxy"));
        resize(parent->size());
        parent->installEventFilter(this);
    }

    void takeSnapshot()
    {
        QWidget *view = m_state->view;
        // The effect may stand at opacity 0 while a proxy is in use, and a picture grabbed through
        // it would be blank.
        if (m_state->effect)
            m_state->effect->setEnabled(false);
        m_snapshot = view->grab();
        if (m_state->effect)
            m_state->effect->setEnabled(true);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            resize(parentWidget()->size());
        // The filter only watches; the parent must still handle its own resize.
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QWidget *view = m_state->view;
        if (m_snapshot.isNull() || !view->isVisible())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(std::clamp(m_state->presentedAlpha, 0.0, 1.0));
        const QRectF geometry = view->geometry();
        const QPointF centre = geometry.center();
        QTransform transform;
        // Qt applies the left factor first: the picture is drawn around the origin, transformed
        // there, then moved to the view's centre. A 100 x 40 view at (10, 20) has its centre at
        // (60, 40), so a scale of 0.5 draws 50 x 20 at (35, 30).
        transform.translate(centre.x(), centre.y());
        transform = m_state->presentedTransform * transform;
        painter.setTransform(transform);
        painter.drawPixmap(QRectF(-geometry.width() / 2, -geometry.height() / 2, geometry.width(), geometry.height()),
                           m_snapshot, QRectF(m_snapshot.rect()));
    }

private:
    ViewState *m_state;
    QPixmap m_snapshot;
};

ViewState::~ViewState()
{
    // The proxy holds a raw pointer to this state and belongs to another parent, so it would
    // outlive the state and paint from freed memory.
    delete proxy.data();
}

// An image view draws a turn or a shrink of its picture itself where the result stays within its
// bounds (an arrow turned a quarter): a proxy would grab the view while the screen is being laid
// out, show a widget of its own and hide the view behind an effect, for the same pixels.
bool drawsOwnTransform(const QWidget *view, const QTransform &transform)
{
    // Moves, scales and rotations pass; shears and projections go to the proxy.
    if (!dynamic_cast<const ImageView *>(view) || transform.type() > QTransform::TxRotate)
        return false;
    // Not shown yet, it has not been laid out either: it is decided again when it is shown.
    if (!view->isVisible())
        return true;
    // The bounds are centred on the origin because transforms act around the centre. A 40 x 40
    // view turned a quarter still fits, while a 40 x 20 one becomes 20 x 40 and needs the proxy.
    const QRectF bounds(-view->width() / 2.0, -view->height() / 2.0, view->width(), view->height());
    const QRectF drawn = transform.mapRect(bounds);
    // Absorbs floating-point rounding, so a turn that exactly fits is not rejected.
    constexpr double slack = 1e-6;
    return drawn.left() >= bounds.left() - slack && drawn.top() >= bounds.top() - slack && drawn.right() <= bounds.right() + slack &&
           drawn.bottom() <= bounds.bottom() + slack;
}

// Brings the widget in line with its presented transform and alpha. The transform is drawn by the
// view itself, by a proxy, or not at all, and the opacity effect is then set to match. It can be
// called again at any time, and runs on each step of an alpha or transform animation.
void applyLook(ViewState *state)
{
    QWidget *view = state->view;
    const bool transformed = !state->presentedTransform.isIdentity();
    const double alpha = std::clamp(state->presentedAlpha, 0.0, 1.0);
    const bool ownTransform = transformed && drawsOwnTransform(view, state->presentedTransform);
    // The old flag counts too: a view that stops drawing its own transform must repaint once
    // without it.
    if (ownTransform || state->drawsOwnTransform)
        view->update();
    state->drawsOwnTransform = ownTransform;
    if (transformed && !ownTransform && view->parentWidget()) {
        if (!state->proxy) {
            state->proxy = new TransformProxy(state, view->parentWidget());
            state->proxy->takeSnapshot();
            state->proxy->show();
            // A new widget starts on top of its siblings. The first call brings it down just below
            // the view and the second puts the view just below it, so the proxy ends directly
            // above the view and under whatever covered the view before.
            state->proxy->stackUnder(view);
            view->stackUnder(state->proxy);
        } else if (state->proxy->parentWidget() != view->parentWidget()) {
            // The view has moved to another parent. Deleting the proxy clears the QPointer, so the
            // repeated call takes the creating branch and the recursion goes one level deep.
            delete state->proxy.data();
            applyLook(state);
            return;
        }
        state->proxy->update();
    } else if (state->proxy) {
        delete state->proxy.data();
    }
    // While the proxy draws, it paints with the alpha itself and the view is made fully
    // transparent; otherwise both pictures would show. The view stays a visible widget, which the
    // proxy's paintEvent relies on.
    const double ownOpacity = state->proxy ? 0.0 : alpha;
    if (ownOpacity < 1.0) {
        if (!state->effect) {
            state->effect = new QGraphicsOpacityEffect(view);
            view->setGraphicsEffect(state->effect);
        }
        if (state->effect->opacity() != ownOpacity) {
            state->effect->setOpacity(ownOpacity);
            // The window repaints a changed effect's area without what its opaque children
            // cover, and those children are not dirty: without this, they keep showing the
            // frame they were last painted in while the rest fades.
            const auto descendants = view->findChildren<QWidget *>();
            for (QWidget *child : descendants)
                if (child->isVisible())
                    child->update();
        }
    } else if (state->effect) {
        // Qt deletes the effect here, which also clears the QPointer, so a later fade makes a new
        // one.
        view->setGraphicsEffect(nullptr);
    }
}

// Each part is rounded to whole pixels on its own: from x 10 to 21 at p 0.5 gives 15.5, so 16. A p
// above 1 goes past the target.
QRect interpolate(const QRect &from, const QRect &to, double p)
{
    auto mix = [p](int a, int b) { return int(std::lround(a + (b - a) * p)); };
    return QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                 mix(from.height(), to.height()));
}

QColor interpolate(const QColor &from, const QColor &to, double p)
{
    auto mix = [p](double a, double b) { return a + (b - a) * p; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

// Whether the widget's own palette already fills with exactly this colour: setting it again
// would hand a palette change to every child for nothing (cells restyled while scrolling).
bool holdsBackground(const QWidget *view, const QColor &color)
{
    // Without a palette of its own the widget merely inherits the colour, which would change with
    // its parent. The fill flag must agree as well, since the colour shows only when it is on.
    if (!view->testAttribute(Qt::WA_SetPalette) || view->autoFillBackground() != (color.alpha() > 0))
        return false;
    const QPalette &palette = view->palette();
    // What comparing with QBrush(color) finds, without making that brush.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (!palette.isBrushSet(group, QPalette::Window))
            return false;
        const QBrush &brush = palette.brush(group, QPalette::Window);
        if (brush.style() != Qt::SolidPattern || brush.color() != color || !brush.transform().isIdentity())
            return false;
    }
    return true;
}

void applyBackground(QWidget *view, const QColor &color)
{
    if (holdsBackground(view, color))
        return;
    // Starting from the current palette keeps the other roles, such as the text colour.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    // A fully transparent colour turns filling off, so what lies behind the widget shows through.
    view->setAutoFillBackground(color.alpha() > 0);
}

// Mixes the six affine entries one by one and drops any projection. Halfway from identity to a
// quarter turn, m11 and m12 are both 0.5, which is a turn of 45 degrees at a scale of about 0.71.
QTransform interpolate(const QTransform &from, const QTransform &to, double p)
{
    auto mix = [p](double a, double b) { return a + (b - a) * p; };
    return QTransform(mix(from.m11(), to.m11()), mix(from.m12(), to.m12()), mix(from.m21(), to.m21()),
                      mix(from.m22(), to.m22()), mix(from.dx(), to.dx()), mix(from.dy(), to.dy()));
}

// One property's way from its shown value to its new one. Only the pair of values that belongs to
// property is filled in; the others keep their defaults.
struct Change
{
    QPointer<QWidget> view;
    Property property;
    int generation = 0; // set when the change is queued
    QRect fromFrame, toFrame;
    double fromAlpha = 1, toAlpha = 1;
    QTransform fromTransform, toTransform;
    QColor fromColor, toColor;
};

struct Transaction
{
    std::vector<Change> changes;
};

// The animation blocks now being run, innermost last. The pointers refer to locals of runAnimation
// and are valid only until the block returns.
std::vector<Transaction *> g_transactions;
// A depth, not a flag, so that performWithoutAnimation calls can nest. Above zero, changes are
// applied at once even inside an animation block.
int g_suppressed = 0;

Transaction *openTransaction()
{
    return g_suppressed == 0 && !g_transactions.empty() ? g_transactions.back() : nullptr;
}

void applyFrame(QWidget *view, const QRect &frame)
{
    if (view->geometry() != frame)
        view->setGeometry(frame);
}

// Moves one property to progress p, where 1 is the end value. The view must still exist; callers
// check that first.
void applyChange(Change &change, double p)
{
    ViewState *state = stateOf(change.view, true);
    // A newer change has taken over this property, so this one leaves it alone, even on its last
    // step.
    if (state->generation[change.property] != change.generation)
        return;
    switch (change.property) {
    case FrameProperty:
        applyFrame(change.view, interpolate(change.fromFrame, change.toFrame, p));
        break;
    case AlphaProperty:
        state->presentedAlpha = change.fromAlpha + (change.toAlpha - change.fromAlpha) * p;
        applyLook(state);
        break;
    case TransformProperty:
        state->presentedTransform = interpolate(change.fromTransform, change.toTransform, p);
        applyLook(state);
        break;
    case BackgroundProperty:
        // At the end the target colour itself is used, not a mixed one that rounding may have
        // altered, because holdsBackground compares colours for equality.
        state->presentedBackground = p >= 1.0 ? change.toColor : interpolate(change.fromColor, change.toColor, p);
        applyBackground(change.view, state->presentedBackground);
        break;
    case PropertyCount:
        break;
    }
}

// Starts a change of one property: recorded when an animation block is open, applied otherwise.
void change(QWidget *view, Change c)
{
    ViewState *state = stateOf(view, true);
    c.view = view;
    // The number rises even when the change is only recorded, so an animation already running on
    // this property stops writing from here on. With one running as 1, a plain setFrame becomes 2
    // and stays where it put the view.
    c.generation = ++state->generation[c.property];
    if (Transaction *transaction = openTransaction()) {
        transaction->changes.push_back(c);
        return;
    }
    applyChange(c, 1.0);
}

// Refits children with an autoresizing mask when their parent is resized. One instance is
// installed on both the masked views and their parents: the view reports a change of parent, the
// parent a change of size.
class AutoresizeFilter : public QObject
{
public:
    static AutoresizeFilter *instance()
    {
        static AutoresizeFilter *filter = new AutoresizeFilter;
        return filter;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The view has a new parent: watch that one and take its present size as the starting
        // point, without refitting the view.
        if (event->type() == QEvent::ParentChange) {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->parentWidget()) {
                widget->parentWidget()->installEventFilter(this);
                if (ViewState *state = stateOf(widget, false)) {
                    state->parentSize = widget->parentWidget()->size();
                    state->fittedFrame = widget->geometry();
                }
            }
        } else if (event->type() == QEvent::Resize) {
            auto *parent = qobject_cast<QWidget *>(watched);
            const auto *resize = static_cast<QResizeEvent *>(event);
            if (parent)
                layoutChildren(parent, resize->oldSize(), resize->size());
        }
        return false;
    }

private:
    // Shares a change of the parent's length among the flexible parts of one axis in proportion to
    // their lengths. For a parent growing from 200 to 300 with low 20, size 100 and a high margin
    // of 80, flexible size and high margin total 180: size grows by 100 * 100 / 180 to 156, low
    // stays 20, and the high margin takes the other 44.
    static void distribute(int mask, int lowFlag, int sizeFlag, int highFlag, int delta, int &low, int &size,
                           int oldParent)
    {
        const bool l = mask & lowFlag, s = mask & sizeFlag, h = mask & highFlag;
        const int count = int(l) + int(s) + int(h);
        if (count == 0 || delta == 0)
            return;
        const int lowMargin = low;
        const int highMargin = oldParent - low - size;
        double total = (l ? lowMargin : 0) + (s ? size : 0) + (h ? highMargin : 0);
        auto share = [&](bool flexible, int value) {
            if (!flexible)
                return 0.0;
            // Flexible parts that total nothing have no proportions, so they share the change
            // equally.
            return total > 0 ? delta * double(value) / total : double(delta) / count;
        };
        const double lowShare = share(l, lowMargin);
        const double sizeShare = share(s, size);
        low = int(std::lround(low + lowShare));
        size = int(std::lround(size + sizeShare));
    }

    static void layoutChildren(QWidget *parent, const QSize &reportedOldSize, const QSize &newSize)
    {
        const auto children = parent->children();
        for (QObject *object : children) {
            auto *child = qobject_cast<QWidget *>(object);
            ViewState *state = child ? stateOf(child, false) : nullptr;
            if (!state || state->autoresizing == None)
                continue;
            // The first resize reports an invalid old size. The recorded parent size stands in for
            // it, but only if the child is still where it was last fitted; a child moved since
            // then is left alone.
            QSize oldSize = reportedOldSize;
            if (!oldSize.isValid() && state->fittedFrame == child->geometry())
                oldSize = state->parentSize;
            if (!oldSize.isValid() || oldSize == newSize)
                continue;
            // This is the target frame if the child is being animated, so the fit starts from
            // where the child is going and not from a passing position.
            const QRect old = frame(child);
            int x = old.x(), width = old.width(), y = old.y(), height = old.height();
            distribute(state->autoresizing, FlexibleLeftMargin, FlexibleWidth, FlexibleRightMargin,
                       newSize.width() - oldSize.width(), x, width, oldSize.width());
            distribute(state->autoresizing, FlexibleTopMargin, FlexibleHeight, FlexibleBottomMargin,
                       newSize.height() - oldSize.height(), y, height, oldSize.height());
            setFrame(child, QRect(x, y, width, height));
            state->parentSize = newSize;
            state->fittedFrame = QRect(x, y, width, height);
        }
    }
};

} // namespace

// Gives the target while a frame animation runs: a view sliding from x 0 to 100 already answers
// 100. presentationFrame gives the place it has reached.
QRect frame(const QWidget *view)
{
    if (!view)
        return {};
    const ViewState *state = stateOf(view, false);
    return state && state->animating[FrameProperty] > 0 ? state->modelFrame : view->geometry();
}

void setFrame(QWidget *view, const QRect &frame)
{
    if (!view)
        return;
    ViewState *state = stateOf(view, true);
    state->modelFrame = frame;
    // A frame set by hand fits the parent as it is now.
    if (state->autoresizing != None && view->parentWidget()) {
        state->parentSize = view->parentWidget()->size();
        state->fittedFrame = frame;
    }
    Change c;
    c.property = FrameProperty;
    // The change starts from where the widget is now, so a new animation that interrupts another
    // goes on without a jump.
    c.fromFrame = view->geometry();
    c.toFrame = frame;
    change(view, c);
}

QPoint center(const QWidget *view)
{
    const QRect f = frame(view);
    // The halves are cut to whole numbers exactly as in setCenter, so setting a centre just read
    // leaves the frame unchanged, even for odd sizes.
    return QPoint(f.x() + f.width() / 2, f.y() + f.height() / 2);
}

void setCenter(QWidget *view, const QPoint &centre)
{
    QRect f = frame(view);
    f.moveTo(centre.x() - f.width() / 2, centre.y() - f.height() / 2);
    setFrame(view, f);
}

double alpha(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->alpha : 1.0;
}

void setAlpha(QWidget *view, double value)
{
    if (!view)
        return;
    ViewState *state = stateOf(view, true);
    // Stored as given; the range 0 to 1 is enforced only when the view is drawn.
    state->alpha = value;
    Change c;
    c.property = AlphaProperty;
    c.fromAlpha = state->presentedAlpha;
    c.toAlpha = value;
    change(view, c);
}

QTransform transform(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->transform : QTransform();
}

void setTransform(QWidget *view, const QTransform &value)
{
    if (!view)
        return;
    ViewState *state = stateOf(view, true);
    state->transform = value;
    Change c;
    c.property = TransformProperty;
    c.fromTransform = state->presentedTransform;
    c.toTransform = value;
    change(view, c);
}

// Cuts the view to the size it has now, so a view that is resized afterwards needs another call. A
// radius of zero or less, or an empty view, removes the mask.
void maskToRoundedBounds(QWidget *view, double cornerRadius)
{
    if (!view)
        return;
    if (cornerRadius <= 0 || view->width() <= 0 || view->height() <= 0) {
        view->clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), cornerRadius, cornerRadius);
    view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QColor backgroundColor(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->background : QColor(Qt::transparent);
}

// Inside an animation block even an unchanged colour is recorded, and it takes over from a
// background animation still running.
void setBackgroundColor(QWidget *view, const QColor &color)
{
    if (!view)
        return;
    ViewState *state = stateOf(view, true);
    // Already shown and aimed at, outside an animation block: nothing to start or to stop.
    if (!openTransaction() && state->background == color && state->presentedBackground == color && holdsBackground(view, color))
        return;
    state->background = color;
    Change c;
    c.property = BackgroundProperty;
    c.fromColor = state->presentedBackground;
    c.toColor = color;
    change(view, c);
}

// Walks up from the view to its window; one hidden, blocked or nearly transparent ancestor is
// enough to refuse. Both alphas count: a view fading out loses its touches as soon as alpha 0 is
// set, and one fading in gets them once more than 0.01 is shown. A null view gives true.
bool isTakingTouches(const QWidget *view)
{
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        if (w->isHidden())
            return false;
        if (const ViewState *state = stateOf(w, false))
            if (state->blockingTouches > 0 || state->presentedAlpha <= 0.01 || state->alpha <= 0.01)
                return false;
        if (w->isWindow())
            break;
    }
    return true;
}

QRect presentationFrame(const QWidget *view)
{
    // Each step of an animation sets the real geometry, so that is the place now on screen.
    return view ? view->geometry() : QRect();
}

double presentationAlpha(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->presentedAlpha : 1.0;
}

double perspective(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->perspective : 0.0;
}

void setPerspective(QWidget *view, double m34)
{
    if (ViewState *state = stateOf(view, true))
        state->perspective = m34;
}

QTransform transitionTransform(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->transitionTransform : QTransform();
}

QTransform presentationTransform(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->presentedTransform : QTransform();
}

QTransform ownDrawnTransform(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    // Identity while a proxy draws the transform, so a view that paints with this value does not
    // apply it twice.
    return state && state->drawsOwnTransform ? state->presentedTransform : QTransform();
}

int autoresizingMask(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->autoresizing : None;
}

// The current parent size and geometry become the reference for the next fit. Calling it again is
// harmless, since Qt does not install the same filter twice on one object.
void setAutoresizingMask(QWidget *view, int mask)
{
    if (!view)
        return;
    ViewState *state = stateOf(view, true);
    state->autoresizing = mask;
    view->installEventFilter(AutoresizeFilter::instance());
    if (view->parentWidget()) {
        state->parentSize = view->parentWidget()->size();
        state->fittedFrame = view->geometry();
        view->parentWidget()->installEventFilter(AutoresizeFilter::instance());
    }
}

int tag(const QWidget *view)
{
    const ViewState *state = stateOf(view, false);
    return state ? state->tag : 0;
}

void setTag(QWidget *view, int value)
{
    if (view)
        stateOf(view, true)->tag = value;
}

// Searches depth first, the root before its children. Views never tagged count as 0, so a search
// for 0 finds the first of those.
QWidget *viewWithTag(QWidget *root, int value)
{
    if (!root)
        return nullptr;
    if (tag(root) == value)
        return root;
    const auto children = root->children();
    for (QObject *object : children)
        if (auto *child = qobject_cast<QWidget *>(object))
            if (QWidget *found = viewWithTag(child, value))
                return found;
    return nullptr;
}

QString accessibilityIdentifier(const QWidget *view)
{
    return view ? view->objectName() : QString();
}

// The identifier is the widget's object name, so code that sets either one replaces the other.
void setAccessibilityIdentifier(QWidget *view, const QString &identifier)
{
    if (view)
        view->setObjectName(identifier);
}

QWidget *viewWithAccessibilityIdentifier(QWidget *root, const QString &identifier)
{
    if (!root || identifier.isEmpty())
        return nullptr;
    if (root->objectName() == identifier)
        return root;
    return root->findChild<QWidget *>(identifier);
}

void addSubview(QWidget *parent, QWidget *child)
{
    if (!parent || !child)
        return;
    if (child->parentWidget() != parent) {
        const QRect geometry = child->geometry();
        child->setParent(parent);
        // setParent moves the widget to the new parent's origin and hides it, which is why the
        // geometry is put back and show() follows.
        child->setGeometry(geometry);
    }
    child->show();
    child->raise();
    // A transform set while the view had no parent could get no proxy, and an old proxy may still
    // sit in the former parent; both are settled here.
    if (ViewState *state = stateOf(child, false))
        applyLook(state);
}

// Detaches the view without deleting it; with no parent left, its lifetime is up to the caller.
// The frame is kept, so a later addSubview puts it back in the same place.
void removeFromSuperview(QWidget *view)
{
    if (!view || !view->parentWidget())
        return;
    // The proxy is a sibling of the view and would otherwise stay behind in the old parent.
    if (ViewState *state = stateOf(view, false))
        delete state->proxy.data();
    view->hide();
    const QRect geometry = view->geometry();
    view->setParent(nullptr);
    view->setGeometry(geometry);
}

} // namespace view

// Changes only what is drawn: transform() keeps its model value and no generation is taken, so a
// transform animation still running overwrites this on its next step.
void detail::setPresentationTransform(QWidget *view, const QTransform &transform)
{
    if (!view)
        return;
    view::ViewState *state = view::stateOf(view, true);
    state->presentedTransform = transform;
    view::applyLook(state);
}

// Decides again between the view's own drawing and the proxy, since that choice depends on the
// view's size and visibility. Untransformed views are left alone.
void detail::transformedViewChanged(QWidget *view)
{
    view::ViewState *state = view::stateOf(view, false);
    if (state && !state->presentedTransform.isIdentity())
        view::applyLook(state);
}

void detail::setPresentationAlpha(QWidget *view, double alpha)
{
    if (!view)
        return;
    view::ViewState *state = view::stateOf(view, true);
    state->presentedAlpha = alpha;
    view::applyLook(state);
}

namespace {

void runAnimation(double duration, double delay, TimingCurve curve, AnimationOptions options,
                  const std::function<void()> &animations, std::function<void(bool)> completion)
{
    using namespace view;
    // Lives on this stack frame; setters called by the block find it through g_transactions and
    // record into it. A nested animate pushes its own, so its changes get their own timing.
    Transaction transaction;
    g_transactions.push_back(&transaction);
    if (animations)
        animations();
    // Closed before anything is applied, so frames set in response to a step, such as autoresized
    // children, are not recorded here.
    g_transactions.pop_back();

    // Nothing was changed or no time was given: the end values go in now. The completion still
    // waits for runLater, so it never runs inside the animate call; with an empty block it does
    // not wait for the duration either.
    if (transaction.changes.empty() || (duration <= 0 && delay <= 0)) {
        for (auto &c : transaction.changes)
            if (c.view)
                applyChange(c, 1.0);
        if (completion)
            runLater([completion = std::move(completion)] { completion(true); });
        return;
    }

    // Shared because both callbacks below work on the same list after this function has returned.
    auto changes = std::make_shared<std::vector<Change>>(std::move(transaction.changes));
    // Views in motion take no touches unless asked to: a second tap on a button sliding away must
    // not submit twice.
    auto blocked = std::make_shared<std::vector<QPointer<QWidget>>>();
    for (const Change &c : *changes) {
        if (!c.view)
            continue;
        ViewState *state = stateOf(c.view, true);
        // From here frame() answers with the target. The finish callback takes each count back
        // once, so the two must stay paired.
        ++state->animating[c.property];
        if (!(options & AnimationOptionAllowUserInteraction)
            && std::find(blocked->begin(), blocked->end(), c.view) == blocked->end()) {
            // A view with several changed properties is listed once, because its touches are
            // released once per entry.
            blocked->push_back(c.view);
            ++state->blockingTouches;
        }
    }
    auto apply = [changes](double p) {
        for (Change &c : *changes)
            if (c.view)
                applyChange(c, p);
    };
    // The finish callback needs the animation, which does not exist yet, so it gets a holder
    // filled in below. The reference is weak, or the animation would keep itself alive through its
    // own callback.
    auto self = std::make_shared<std::weak_ptr<Animation>>();
    auto finish = [changes, blocked, self, completion = std::move(completion)](bool finished) {
        for (const QPointer<QWidget> &view : *blocked)
            if (view)
                --stateOf(view, true)->blockingTouches;
        // Run back to its start (an interaction undone): the start values are the model again.
        const Ref<Animation> animation = self->lock();
        const bool reversed = animation && animation->isReversed();
        bool superseded = false;
        for (Change &c : *changes) {
            if (!c.view)
                continue;
            ViewState *state = stateOf(c.view, true);
            // Lowered even for a change that was overtaken, as it was counted when it started.
            --state->animating[c.property];
            // A newer change owns the property, so its model value stays and the completion is
            // told false, even if the animation ran its full time.
            if (state->generation[c.property] != c.generation) {
                superseded = true;
                continue;
            }
            // The setters stored the end values when the block ran, but the view now stands at its
            // start, so the model has to follow.
            if (reversed) {
                if (c.property == AlphaProperty)
                    state->alpha = c.fromAlpha;
                else if (c.property == TransformProperty)
                    state->transform = c.fromTransform;
                else if (c.property == FrameProperty)
                    state->modelFrame = c.fromFrame;
            }
        }
        if (completion)
            completion(finished && !superseded);
    };
    auto animation = std::make_shared<Animation>(duration, delay, curve, apply, finish);
    *self = animation;
    detail::startAnimation(animation);
}

} // namespace

namespace detail {

// Bits 16 to 19 of the options choose the curve: 2 << 16 gives ease-out, and 0 or a number not
// listed gives ease-in-out.
TimingCurve curveFor(AnimationOptions options)
{
    switch ((options >> 16) & 0xF) {
    case 1:
        return TimingCurve::easeIn();
    case 2:
        return TimingCurve::easeOut();
    case 3:
        return TimingCurve::linear();
    default:
        return TimingCurve::easeInOut();
    }
}

// Also shuts off the view's descendants, since isTakingTouches looks at each ancestor. It counts,
// so every call needs one unblockTouches; the view must not be null in either.
void blockTouches(QWidget *view)
{
    ++view::stateOf(view, true)->blockingTouches;
}

void unblockTouches(QWidget *view)
{
    --view::stateOf(view, true)->blockingTouches;
}

void setTransitionTransform(QWidget *view, const QTransform &transform)
{
    if (view::ViewState *state = view::stateOf(view, true))
        state->transitionTransform = transform;
}

void clearTransitionTransform(QWidget *view)
{
    // Does not create a state: a view without one has no transition transform to clear.
    if (view::ViewState *state = view::stateOf(view, false))
        state->transitionTransform = QTransform();
}

} // namespace detail

void animate(double duration, double delay, AnimationOptions options, const std::function<void()> &animations,
             std::function<void(bool)> completion)
{
    runAnimation(duration, delay, detail::curveFor(options), options, animations, std::move(completion));
}

void animate(double duration, const std::function<void()> &animations, std::function<void(bool)> completion)
{
    // Without options, the views in motion take no touches until the animation ends.
    runAnimation(duration, 0, TimingCurve::easeInOut(), AnimationOptionNone, animations, std::move(completion));
}

void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       AnimationOptions options, const std::function<void()> &animations,
                       std::function<void(bool)> completion)
{
    // The spring sets the timing, so curve bits in the options have no effect here.
    runAnimation(duration, delay, TimingCurve::spring(dampingRatio, initialVelocity), options, animations,
                 std::move(completion));
}


// Changes made in the block take effect at once, even within an outer animate, which goes on
// recording afterwards. An animate call inside it records nothing, so its completion comes without
// waiting for its duration.
void performWithoutAnimation(const std::function<void()> &changes)
{
    ++view::g_suppressed;
    if (changes)
        changes();
    --view::g_suppressed;
}

} // namespace kit
