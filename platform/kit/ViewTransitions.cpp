// The transitions of a view: a cross-dissolve or a flip from its old look to its new one,
// drawn by an overlay over it while the animation runs.

#include "platform/kit/View.h"
#include "platform/kit/Animation_p.h"
#include "platform/kit/KeyedAnimation.h"
#include "platform/kit/MainTurn.h"
#include "platform/kit/View_p.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace kit {

namespace {

// The old look of a view, drawn over it while it fades into its new one.
class DissolveOverlay : public QWidget
{
public:
    DissolveOverlay(QWidget *view, QPixmap picture) : QWidget(view), m_picture(std::move(picture))
    {
        setObjectName(QStringLiteral("kit.dissolve"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(view->rect());
    }
    double opacity = 1.0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

// The two looks of a view flipping about its horizontal middle (or, sideways, its vertical
// middle): the old one folds to a line, then the new one opens from it.
class FlipOverlay : public QWidget
{
public:
    FlipOverlay(QWidget *view, QPixmap before, QPixmap after, bool sideways)
        : FlipOverlay(view, view->rect(), std::move(before), std::move(after), QPixmap(), sideways)
    {
    }
    // Seen through the flipping view's perspective entry, turning the way `sign` says; the
    // transform drawn is kept on the view's state for what reads it.
    void seeInDepth(QWidget *view, double m34, double sign)
    {
        m_view = view;
        m_perspective = m34;
        m_sign = sign;
    }
    // Where the flip stands: what it draws from now on, also kept on the view's state.
    void setProgress(double p)
    {
        progress = p;
        if (m_perspective != 0 && m_view)
            detail::setTransitionTransform(m_view, turnAt(std::clamp(p, 0.0, 1.0)));
        update();
    }
    ~FlipOverlay() override
    {
        if (m_view)
            detail::clearTransitionTransform(m_view);
    }
    // Over `area` of `host`, for a view that comes or goes with the flip: `backdrop` is what
    // the host shows there without the view, painted behind the folding look.
    FlipOverlay(QWidget *host, const QRect &area, QPixmap before, QPixmap after, QPixmap backdrop, bool sideways)
        : QWidget(host), m_before(std::move(before)), m_after(std::move(after)), m_backdrop(std::move(backdrop)),
          m_sideways(sideways)
    {
        setObjectName(QStringLiteral("kit.flip"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(area);
    }
    double progress = 0.0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!m_backdrop.isNull())
            painter.drawPixmap(rect(), m_backdrop);
        const double p = std::clamp(progress, 0.0, 1.0);
        const QPixmap &picture = p < 0.5 ? m_before : m_after;
        if (m_perspective != 0) {
            const QTransform turn = turnAt(p);
            const QPointF centre = QRectF(rect()).center();
            const QTransform about = QTransform::fromTranslate(-centre.x(), -centre.y()) * turn * QTransform::fromTranslate(centre.x(), centre.y());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setTransform(about);
            painter.drawPixmap(rect(), picture);
            return;
        }
        const double scale = std::abs(std::cos(p * M_PI));
        QRect target;
        if (m_sideways) {
            const int width = int(std::round(rect().width() * scale));
            if (width <= 0)
                return;
            target = QRect((rect().width() - width) / 2, 0, width, rect().height());
        } else {
            const int height = int(std::round(rect().height() * scale));
            if (height <= 0)
                return;
            target = QRect(0, (rect().height() - height) / 2, rect().width(), height);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, picture);
    }

private:
    // The old look turns from flat to edge-on, then the new one from edge-on to flat.
    QTransform turnAt(double p) const
    {
        const double angle = m_sign * (p < 0.5 ? p * M_PI : (p - 1.0) * M_PI);
        return rotationTransform(m_sideways ? KeyedAnimation::KeyPath::RotationY : KeyedAnimation::KeyPath::RotationX,
                                 angle, m_perspective);
    }

    QPixmap m_before;
    QPixmap m_after;
    QPixmap m_backdrop;
    bool m_sideways;
    QPointer<QWidget> m_view;
    double m_perspective = 0;
    double m_sign = 1;
};

// What a transition's options ask for.
enum class TransitionKind { None, CrossDissolve, Flip, FlipSideways };

TransitionKind transitionKind(AnimationOptions options)
{
    switch ((options >> 20) & 0xF) {
    case 1:
    case 2:
        return TransitionKind::FlipSideways;
    case 5:
        return TransitionKind::CrossDissolve;
    case 6:
    case 7:
        return TransitionKind::Flip;
    default:
        return TransitionKind::None;
    }
}

} // namespace

void transition(QWidget *view, double duration, AnimationOptions options, const std::function<void()> &changes,
                std::function<void(bool)> completion)
{
    const TransitionKind kind = transitionKind(options);
    const bool flips = kind == TransitionKind::Flip || kind == TransitionKind::FlipSideways;
    // A hidden view that the flip shows unfolds from what its place showed without it.
    QWidget *host = view && !view->isWindow() ? view->parentWidget() : nullptr;
    const bool appears = flips && view && view->isHidden() && host && host->isVisible();
    // A view off screen has no look to fade from: a grab of one never shown may never come.
    if (!view || duration <= 0 || kind == TransitionKind::None || (!view->isVisible() && !appears)) {
        performWithoutAnimation(changes);
        if (completion)
            runLater([completion = std::move(completion)] { completion(true); });
        return;
    }
    // The old look is taken before the overlay exists, so it holds only the view.
    QPixmap before = appears ? host->grab(view->geometry()) : view->grab();
    QPointer<QWidget> overlay;
    std::function<void(double)> apply;
    if (flips) {
        performWithoutAnimation(changes);
        const bool goes = !appears && view->isHidden() && host && host->isVisible();
        FlipOverlay *flip = nullptr;
        if (appears || goes) {
            // The view comes or goes: its own children would flip with it, unseen, so the two
            // looks turn over its place in the host, in front of what the host shows there.
            const QRect area = view->geometry();
            QPixmap backdrop = appears ? before : host->grab(area);
            QPixmap after = appears ? view->grab() : backdrop;
            flip = new FlipOverlay(host, area, std::move(before), std::move(after), std::move(backdrop),
                                   kind == TransitionKind::FlipSideways);
        } else {
            QPixmap after = view->grab();
            flip = new FlipOverlay(view, std::move(before), std::move(after), kind == TransitionKind::FlipSideways);
            // The view's own look hides under the overlay, which paints both looks in turn.
            flip->setAutoFillBackground(true);
        }
        if (const double m34 = view::perspective(view); m34 != 0) {
            const unsigned kindBits = (options >> 20) & 0xF;
            // From the bottom or the right the near edge comes first the other way round.
            flip->seeInDepth(view, m34, kindBits == 2 || kindBits == 7 ? -1.0 : 1.0);
        }
        overlay = flip;
        QPointer<FlipOverlay> guard(flip);
        apply = [guard](double p) {
            if (guard)
                guard->setProgress(p);
        };
    } else {
        auto *dissolve = new DissolveOverlay(view, std::move(before));
        performWithoutAnimation(changes);
        overlay = dissolve;
        QPointer<DissolveOverlay> guard(dissolve);
        apply = [guard](double p) {
            if (guard) {
                guard->opacity = 1.0 - p;
                guard->update();
            }
        };
    }
    overlay->show();
    overlay->raise();
    QPointer<QWidget> guard(view);
    auto blocks = !(options & AnimationOptionAllowUserInteraction);
    if (blocks)
        detail::blockTouches(view);
    auto animation = std::make_shared<Animation>(
        duration, 0, detail::curveFor(options), apply,
        [overlay, guard, blocks, completion = std::move(completion)](bool finished) {
            delete overlay.data();
            if (guard && blocks)
                detail::unblockTouches(guard);
            if (completion)
                completion(finished);
        });
    detail::startAnimation(animation);
}

} // namespace kit
