/*
 * Draws alerts and action sheets inside the window from a title, a message, text fields and a list
 * of actions. The setters store their value and call rebuild(), which does nothing until
 * loadView() has made the root view; after that it throws the panels away and builds them afresh.
 * The root view places the panels on each resize and shortens the message's scroll box when height
 * is scarce. A tapped button goes through triggerAction() to choose(), which dismisses first and
 * runs the handler afterwards. m_chosen ties these paths together, so that an alert is answered
 * once.
 */
#include "platform/kit/AlertController.h"

#include "platform/kit/Contrast.h"
#include "platform/kit/Font.h"
#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/View.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr QColor DefaultTint(0, 122, 255);
constexpr QColor PanelColour(248, 248, 248);

// The panel is always drawn light: a tint nearly as light as the panel (a skin's white) would
// leave the actions unreadable, so the kit's own tint draws them then.
QColor readableTint(const QColor &tint)
{
    // The validity test comes first, so an unset colour goes straight to the default without being
    // measured.
    return tint.isValid() && contrastRatio(tint, PanelColour) >= 1.5 ? tint : DefaultTint;
}

} // namespace

// A rounded panel of the alert.
class AlertPanel : public QWidget
{
public:
    explicit AlertPanel(QWidget *parent) : QWidget(parent) {}
    // rebuild() clears this in a popover, where the panel paints no ground of its own.
    bool opaqueBackground = true;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!opaqueBackground)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 13, 13);
        // An alpha of 245 out of 255 leaves the panel about 96% opaque, so a little of the dimmed
        // screen shows through.
        painter.fillPath(path, QColor(PanelColour.red(), PanelColour.green(), PanelColour.blue(), 245));
    }
};

namespace {

constexpr int AlertWidth = 270;
constexpr int SheetMaxWidth = 400;
constexpr int SheetMargin = 8;
constexpr int PopoverWidth = 300;


// Must equal the left and right margins that rebuild() gives the header: fitPanel() takes it off
// twice to learn the width the message wraps in, 270 - 32 = 238 for an alert. If the two differ,
// the height is measured for the wrong width.
constexpr int HeaderSideMargin = 16;
// Room kept free above and below an alert, and above an action sheet.
constexpr int ScreenEdgeMargin = 20;
// The least of a long message that stays in view, so that there is something to scroll.
constexpr int MinimumMessageHeight = 44;
// A server title with no end of words breaks anywhere, on at most this many lines.
constexpr int TitleMaximumLines = 4;

// Cuts the text to `limit` before it is set. A null `parent` is allowed when the caller hands the
// label to an owner straight away, as rebuild() does with the message.
BoundedLabel *makeLabel(const QString &text, qsizetype limit, double points, bool bold, QWidget *parent, const QString &name)
{
    auto *label = new BoundedLabel(limit, parent);
    label->setObjectName(name);
    // QLabel would otherwise guess the format and render markup found in a message; as plain text,
    // tags appear as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(boundedText(text, limit));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    setFontSize(font, points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Fades the alert in or out. A sheet fades like an alert and differs in duration alone.
class AlertAnimator : public AnimatedTransitioning
{
public:
    AlertAnimator(bool presenting, bool sheet) : m_presenting(presenting), m_sheet(sheet) {}
    double transitionDuration(TransitionContext *) override { return m_sheet ? 0.3 : 0.25; }
    void animateTransition(TransitionContext &context) override
    {
        // The completion holds the context weakly, so a running animation does not keep a finished
        // transition alive; if the context has gone by then, there is nothing left to complete.
        auto weak = context.weak_from_this();
        auto done = [weak](bool) {
            if (auto c = weak.lock())
                c->completeTransition(!c->transitionWasCancelled());
        };
        if (m_presenting) {
            QWidget *view = context.view(TransitionKey::To);
            // The view gets its final place and zero alpha before the animation starts, since the
            // animation changes nothing but the alpha.
            view::setFrame(view, context.finalFrame(context.viewController(TransitionKey::To)));
            view::addSubview(context.containerView(), view);
            view::setAlpha(view, 0);
            animate(transitionDuration(&context), [view] { view::setAlpha(view, 1); }, done);
        } else {
            QWidget *view = context.view(TransitionKey::From);
            animate(transitionDuration(&context), [view] { view::setAlpha(view, 0); }, done);
        }
    }

private:
    bool m_presenting;
    bool m_sheet;
};

} // namespace

// The alert's root view: the dimming (unless in a popover) and the panels.
class AlertView : public QWidget
{
public:
    explicit AlertView(AlertController *owner) : m_owner(owner) { setObjectName(QStringLiteral("kit.alert")); }

    bool inPopover = false;
    AlertPanel *panel = nullptr;
    AlertPanel *cancelPanel = nullptr;
    // The message scrolls inside the height the screen leaves, so the buttons stay in view.
    QScrollArea *messageScroll = nullptr;
    BoundedLabel *messageLabel = nullptr;
    // The actions are owned by the controller's m_actions. The buttons belong to the panels, and
    // their guarded pointers turn null when a panel is deleted.
    std::vector<std::pair<AlertAction *, QPointer<QPushButton>>> buttons;

    // A nested layout keeps its heights for widths until it is told itself.
    static void forgetSizes(QLayout *layout)
    {
        // An item that holds a widget rather than a layout returns null from layout(), which ends
        // the recursion here.
        if (!layout)
            return;
        for (int i = 0; i < layout->count(); ++i)
            forgetSizes(layout->itemAt(i)->layout());
        layout->invalidate();
    }

    static int heightOf(QWidget *w, int width)
    {
        // heightForWidth() gives -1 for a widget whose height does not depend on its width; the
        // size hint stands in then.
        const int h = w->heightForWidth(width);
        return h > 0 ? h : w->sizeHint().height();
    }

    // The panel's height at `width` within `available`: the message's box as tall as its text,
    // or shorter by what the panel would pass the bound.
    int fitPanel(int width, int available)
    {
        if (messageScroll && messageLabel) {
            const int full = messageLabel->heightForWidth(std::max(1, width - 2 * HeaderSideMargin));
            // The box is opened to the full text before measuring; otherwise a height cut for an
            // earlier, smaller window would be measured instead.
            messageScroll->setFixedHeight(full);
            forgetSizes(panel->layout());
            const int height = heightOf(panel, width);
            const bool scrolls = height > available;
            // A message that fits has no scroll bar: one left over from an earlier, narrower
            // layout would narrow the text, which would then need it.
            messageScroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            if (scrolls) {
                // With a text 500 high in a panel of 650 and 400 available, the box becomes 500 -
                // 250 = 250 and the panel 400. The floor is 44, or the text's own height if that
                // is less, so a very short window can still get a panel taller than `available`.
                messageScroll->setFixedHeight(std::max(std::min(full, MinimumMessageHeight), full - (height - available)));
                forgetSizes(panel->layout());
            }
        }
        // Measured again because the box may just have been shortened. Without a message there is
        // nothing to give way, and the panel's natural height is returned whatever `available` is.
        return heightOf(panel, width);
    }

    void layoutPanels()
    {
        // A resize can arrive before rebuild() has made a panel.
        if (!panel)
            return;
        const bool sheet = m_owner->preferredStyle() == AlertController::Style::ActionSheet;
        // The popover decides the view's size, from the preferred content size that rebuild()
        // asked for, so the panel simply fills it.
        if (inPopover) {
            panel->setGeometry(rect());
            return;
        }
        // A sheet in a window 375 wide is 359 wide; from 416 up it stays at 400.
        const int width = sheet ? std::min(this->width() - 2 * SheetMargin, SheetMaxWidth) : AlertWidth;
        // Includes the gap between the two panels, so it is zero when there is no cancel panel.
        const int cancelHeight = sheet && cancelPanel ? heightOf(cancelPanel, width) + SheetMargin : 0;
        // In a window 667 high with a cancel panel of 57, a sheet has 667 - 8 - 65 - 20 = 574, and
        // an alert has 667 - 40 = 627.
        const int available = sheet ? this->height() - SheetMargin - cancelHeight - ScreenEdgeMargin
                                    : this->height() - 2 * ScreenEdgeMargin;
        const int height = fitPanel(width, std::max(1, available));
        if (!sheet) {
            panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
            return;
        }
        int bottom = this->height() - SheetMargin;
        if (cancelPanel) {
            // Takes the gap back off to get the panel's own height. In the same 667 window, the
            // cancel panel spans 602 to 659 and `bottom` moves to 594, which leaves 8 between it
            // and the main panel.
            const int h = cancelHeight - SheetMargin;
            cancelPanel->setGeometry((this->width() - width) / 2, bottom - h, width, h);
            bottom -= h + SheetMargin;
        }
        panel->setGeometry((this->width() - width) / 2, bottom - height, width, height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (inPopover)
            return;
        QPainter painter(this);
        // Black at 102 out of 255, which is 40%, dims what lies behind the alert.
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        layoutPanels();
    }
    // Accepting the press keeps it from travelling on to the widgets behind the alert.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        const QPoint p = event->position().toPoint();
        // A release on bare panel ground also ends up here, because AlertPanel handles no mouse
        // events, so it has to be told apart from one on the dimming.
        const bool inside = (panel && panel->geometry().contains(p)) || (cancelPanel && cancelPanel->geometry().contains(p));
        if (!inside)
            m_owner->outsideTapped();
    }

private:
    AlertController *m_owner;
};

Ref<AlertAction> AlertAction::create(const QString &title, Style style, Handler handler)
{
    auto action = std::make_shared<AlertAction>();
    action->m_title = title;
    action->m_style = style;
    action->m_handler = std::move(handler);
    return action;
}

void AlertAction::setEnabled(bool enabled)
{
    // Stored before the callback runs, because the alert's callback reads isEnabled() back to
    // update the button.
    m_enabled = enabled;
    if (m_changed)
        m_changed();
}

Ref<AlertController> AlertController::create(const QString &title, const QString &message, Style style)
{
    return std::make_shared<AlertController>(title, message, style);
}

AlertController::AlertController(const QString &title, const QString &message, Style style)
    : m_message(message), m_style(style)
{
    // The qualified call stores the title without going through this class's override and its
    // rebuild; there is no view to rebuild yet.
    ViewController::setTitle(title);
    const bool tablet = Screen::main().profile().idiom == UserInterfaceIdiom::Pad;
    // An alert is Custom on every device; an action sheet becomes a popover on a tablet alone.
    setModalPresentationStyle(style == Style::ActionSheet && tablet ? ModalPresentationStyle::Popover
                                                                    : ModalPresentationStyle::Custom);
    // The alert is its own transitioning delegate, so the two animationController methods at the
    // end supply its fades.
    setTransitioningDelegate(static_cast<TransitioningDelegate *>(this));
}

AlertController::~AlertController()
{
    // Actions are shared and may outlive the alert, while their callbacks capture `this`; clearing
    // them stops a later setEnabled() from reaching a destroyed alert.
    for (const auto &action : m_actions)
        action->setChangedCallback({});
}

void AlertController::setMessage(const QString &message)
{
    m_message = message;
    rebuild();
}

void AlertController::setTitle(const QString &title)
{
    ViewController::setTitle(title);
    rebuild();
}

void AlertController::addAction(const Ref<AlertAction> &action)
{
    if (!action)
        return;
    m_actions.push_back(action);
    // Enabling or disabling an action updates the existing buttons in place, without a rebuild.
    // Before the view is loaded there is nothing to update, since makeButton reads the state when
    // it creates the button.
    action->setChangedCallback([this] {
        if (m_alertView)
            for (auto &entry : m_alertView->buttons)
                if (entry.second)
                    entry.second->setEnabled(entry.first->isEnabled());
    });
    rebuild();
}

void AlertController::setPreferredAction(const Ref<AlertAction> &action)
{
    // Affects the button's weight alone. It is matched by pointer in rebuild(), so an action that
    // was never added changes nothing.
    m_preferred = action;
    rebuild();
}

void AlertController::addTextField(std::function<void(QLineEdit *)> configuration)
{
    // A call on an action sheet is ignored, and its configuration never runs.
    if (m_style != Style::Alert)
        return;
    m_textFieldConfigurations.push_back(std::move(configuration));
    // The field is made and configured right away, even before the view is loaded, so textFields()
    // can return it at once. It has no parent until rebuild() puts it in a panel.
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("kit.alert.field.%1").arg(m_textFields.size()));
    if (m_textFieldConfigurations.back())
        m_textFieldConfigurations.back()(field);
    m_textFields.push_back(field);
    rebuild();
}

std::vector<QLineEdit *> AlertController::textFields() const
{
    // Fields that have been deleted elsewhere are left out, so an index here can differ from the
    // number in a field's object name.
    std::vector<QLineEdit *> fields;
    for (const auto &field : m_textFields)
        if (field)
            fields.push_back(field);
    return fields;
}

void AlertController::setTintColor(const QColor &colour)
{
    m_tint = colour;
    rebuild();
}

QWidget *AlertController::buttonForAction(const AlertAction *action) const
{
    // Null before the view is loaded, and for an action that got no button, such as the cancel of
    // a popover sheet. A rebuild replaces the buttons, so the result should not be kept across a
    // setter.
    if (!m_alertView)
        return nullptr;
    for (const auto &entry : m_alertView->buttons)
        if (entry.first == action)
            return entry.second;
    return nullptr;
}

void AlertController::loadView()
{
    // Must be set before rebuild(), which returns at once without it. Whatever was added or set
    // earlier is turned into widgets here.
    m_alertView = new AlertView(this);
    setView(m_alertView);
    rebuild();
}

void AlertController::rebuild()
{
    AlertView *root = m_alertView;
    if (!root)
        return;
    // Read anew on each rebuild, because the presentation style can be changed after construction.
    root->inPopover = modalPresentationStyle() == ModalPresentationStyle::Popover;
    // The text fields outlive a rebuild: they may hold what the user typed.
    for (const auto &field : m_textFields)
        if (field)
            field->setParent(nullptr);
    // Deleting a panel deletes its labels and buttons too, so the root's pointers into it are
    // cleared here and below. The text fields are children of the panel as well and would go with
    // it had they not been detached first.
    delete root->panel;
    delete root->cancelPanel;
    root->panel = nullptr;
    root->cancelPanel = nullptr;
    root->buttons.clear();

    const bool sheet = m_style == Style::ActionSheet;
    auto *panel = new AlertPanel(root);
    panel->setObjectName(QStringLiteral("kit.alert.panel"));
    panel->opaqueBackground = !root->inPopover;
    auto *layout = new QVBoxLayout(panel);
    // The panel's height is set from the room on screen (the message's box gives way), not held
    // at the layout's minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QVBoxLayout;
    header->setContentsMargins(16, 18, 16, 14);
    header->setSpacing(4);
    // fitPanel() takes these two being null to mean that there is no message.
    root->messageScroll = nullptr;
    root->messageLabel = nullptr;
    if (!title().isEmpty()) {
        BoundedLabel *label = makeLabel(title(), textbounds::AlertTitle, sheet ? 13 : 17, !sheet, panel, QStringLiteral("kit.alert.title"));
        label->setMaximumLines(TitleMaximumLines);
        header->addWidget(label);
    }
    if (!m_message.isEmpty()) {
        auto *scroll = new QScrollArea(panel);
        scroll->setObjectName(QStringLiteral("kit.alert.messagescroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Lets the label follow the viewport's width, so that the text wraps instead of running
        // out sideways.
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        scroll->viewport()->setAutoFillBackground(false);
        BoundedLabel *label = makeLabel(m_message, textbounds::AlertMessage, sheet ? 13 : 15, false, nullptr, QStringLiteral("kit.alert.message"));
        scroll->setWidget(label);
        // The scroll area paints what it holds; the panel's own ground shows through.
        label->setAutoFillBackground(false);
        header->addWidget(scroll);
        root->messageScroll = scroll;
        root->messageLabel = label;
    }
    for (const auto &field : m_textFields)
        if (field) {
            field->setParent(panel);
            header->addWidget(field);
        }
    // An empty header is left out so that its margins do not add 32 of blank space above the
    // buttons. Not having been added to a layout, it has no owner and is deleted here.
    if (header->count() > 0)
        layout->addLayout(header);
    else
        delete header;

    // The first cancel action is set apart for its own place; a further one is treated as an
    // ordinary button. Cancel, Delete, Cancel gives `cancel` the first, and `ordered` Delete and
    // the second Cancel.
    std::vector<AlertAction *> ordered;
    AlertAction *cancel = nullptr;
    for (const auto &action : m_actions) {
        if (action->style() == AlertAction::Style::Cancel && !cancel)
            cancel = action.get();
        else
            ordered.push_back(action.get());
    }
    // Creates the button for an action and records it in root->buttons, where buttonForAction()
    // and the enabled callback look it up.
    auto makeButton = [&](AlertAction *action, QWidget *parent) {
        auto *button = new QPushButton(boundedText(action->title(), textbounds::AlertAction), parent);
        button->setObjectName(QStringLiteral("kit.alert.action"));
        button->setFlat(true);
        button->setEnabled(action->isEnabled());
        button->setMinimumHeight(sheet ? 57 : 44);
        // A long title is cut by the button rather than widening the alert past the window.
        button->setMinimumWidth(1);
        // A destructive action is red whatever the tint.
        QColor colour = action->style() == AlertAction::Style::Destructive ? QColor(255, 59, 48) : readableTint(m_tint);
        const bool bold = action->style() == AlertAction::Style::Cancel || action == m_preferred.get();
        // colour.name() writes #rrggbb, so a tint's alpha is dropped. The disabled colour is part
        // of the style sheet, so setEnabled() on the button is enough to change its look.
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-top: 1px solid rgba(0,0,0,40);"
                                             " color: %1; font-size: %2px; font-weight: %3; background: transparent; }"
                                             " QPushButton:disabled { color: rgba(0,0,0,70); }")
                                  .arg(colour.name(), QString::number(sheet ? 19 : 16), bold ? QStringLiteral("bold") : QStringLiteral("normal")));
        // With the button as context, the connection ends when a rebuild deletes it. The captured
        // action stays alive through m_actions.
        QObject::connect(button, &QPushButton::clicked, button, [this, action] { triggerAction(action); });
        root->buttons.emplace_back(action, button);
        return button;
    };
    const bool popover = root->inPopover;
    // Exactly two actions in an alert without text fields sit side by side, with cancel on the
    // left even if it was added last. Otherwise the buttons are stacked in the order they were
    // added, and an alert's cancel comes last.
    if (!sheet && ordered.size() + (cancel ? 1 : 0) == 2 && m_textFields.empty()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        if (cancel)
            row->addWidget(makeButton(cancel, panel));
        for (AlertAction *action : ordered)
            row->addWidget(makeButton(action, panel));
        layout->addLayout(row);
    } else {
        for (AlertAction *action : ordered)
            layout->addWidget(makeButton(action, panel));
        // A popover's cancel is a tap outside it; a sheet's has a panel of its own.
        if (cancel && !sheet)
            layout->addWidget(makeButton(cancel, panel));
    }
    root->panel = panel;
    if (cancel && sheet && !popover) {
        auto *cancelPanel = new AlertPanel(root);
        cancelPanel->setObjectName(QStringLiteral("kit.alert.cancelpanel"));
        auto *cancelLayout = new QVBoxLayout(cancelPanel);
        cancelLayout->setContentsMargins(0, 0, 0, 0);
        QPushButton *button = makeButton(cancel, cancelPanel);
        // This button is alone in its panel, so the line that separates it from a button above is
        // removed.
        button->setStyleSheet(button->styleSheet().replace(QStringLiteral("border-top: 1px solid rgba(0,0,0,40);"), QString()));
        cancelLayout->addWidget(button);
        root->cancelPanel = cancelPanel;
        cancelPanel->show();
    }
    panel->show();
    if (popover) {
        // The popover has no size of its own yet, so the bound comes from the screen: 667 high
        // leaves 587.
        const int available = Screen::main().size().height() - 4 * ScreenEdgeMargin;
        setPreferredContentSize(QSize(PopoverWidth, root->fitPanel(PopoverWidth, std::max(1, available))));
    }
    // A rebuild need not change the view's size, in which case no resize event would place the new
    // panels. Both panel pointers have to be set by now.
    root->layoutPanels();
}

bool AlertController::triggerAction(AlertAction *action)
{
    // The pointer is looked up before it is used, so an action that is not this alert's is never
    // dereferenced. m_chosen also turns away a second tap while the alert is fading out.
    auto it = std::find_if(m_actions.begin(), m_actions.end(), [action](const Ref<AlertAction> &a) { return a.get() == action; });
    if (it == m_actions.end() || !action->isEnabled() || m_chosen)
        return false;
    choose(action);
    return true;
}

bool AlertController::triggerAction(const QString &title)
{
    // The first action with the title decides: if it is disabled the result is false, even when a
    // later one has the same title.
    for (const auto &action : m_actions)
        if (action->title() == title)
            return triggerAction(action.get());
    return false;
}

void AlertController::choose(AlertAction *action)
{
    // Set before dismissing, so that viewDidDisappear() does not take the dismissal for a cancel.
    // Nothing sets it back, so a controller cannot be answered again.
    m_chosen = true;
    // The completion needs an owning reference: the alert, and its list of actions with it, may be
    // gone when the handler runs.
    Ref<AlertAction> chosen;
    for (const auto &a : m_actions)
        if (a.get() == action)
            chosen = a;
    // The handler runs once the alert has gone, as the screens expect.
    dismiss(true, [chosen] {
        if (chosen && chosen->handler())
            chosen->handler()(*chosen);
    });
}

void AlertController::outsideTapped()
{
    // An alert has to be answered with a button. A sheet with no cancel action stays open too, as
    // the loop below finds nothing to trigger.
    if (m_style != Style::ActionSheet || m_chosen)
        return;
    for (const auto &action : m_actions)
        if (action->style() == AlertAction::Style::Cancel) {
            triggerAction(action.get());
            return;
        }
}

void AlertController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Gone without a chosen action (a tap outside the popover): that is its cancel.
    if (!m_chosen && presentingViewController() == nullptr) {
        // Set before the handler runs, so that disappearing again cannot run it twice. While there
        // is still a presenting controller the alert has not been dismissed, and its disappearing
        // does not count as a cancel.
        m_chosen = true;
        for (const auto &action : m_actions)
            if (action->style() == AlertAction::Style::Cancel && action->handler()) {
                // The copy keeps the action alive if its handler releases the alert, and the break
                // then leaves the loop without touching m_actions again.
                Ref<AlertAction> cancel = action;
                cancel->handler()(*cancel);
                break;
            }
    }
}

Ref<AnimatedTransitioning> AlertController::animationControllerForPresentedController(ViewController *presented, ViewController *,
                                                                            ViewController *)
{
    // The fade is offered for this alert alone; for another controller no animator is returned.
    if (presented != this)
        return nullptr;
    return std::make_shared<AlertAnimator>(true, m_style == Style::ActionSheet);
}

Ref<AnimatedTransitioning> AlertController::animationControllerForDismissedController(ViewController *dismissed)
{
    if (dismissed != this)
        return nullptr;
    return std::make_shared<AlertAnimator>(false, m_style == Style::ActionSheet);
}

} // namespace kit
