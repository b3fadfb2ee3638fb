#include "platform/kit/AlertController.h"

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

namespace kit {

// A rounded panel of the alert.
class AlertPanel : public QWidget
{
public:
    explicit AlertPanel(QWidget *parent) : QWidget(parent) {}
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
        painter.fillPath(path, QColor(248, 248, 248, 245));
    }
};

namespace {

constexpr int AlertWidth = 270;
constexpr int SheetMaxWidth = 400;
constexpr int SheetMargin = 8;
constexpr int PopoverWidth = 300;


QLabel *makeLabel(const QString &text, double points, bool bold, QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

class AlertAnimator : public AnimatedTransitioning
{
public:
    AlertAnimator(bool presenting, bool sheet) : m_presenting(presenting), m_sheet(sheet) {}
    double transitionDuration(TransitionContext *) override { return m_sheet ? 0.3 : 0.25; }
    void animateTransition(TransitionContext &context) override
    {
        auto weak = context.weak_from_this();
        auto done = [weak](bool) {
            if (auto c = weak.lock())
                c->completeTransition(!c->transitionWasCancelled());
        };
        if (m_presenting) {
            QWidget *view = context.view(TransitionKey::To);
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
    std::vector<std::pair<AlertAction *, QPointer<QPushButton>>> buttons;

    void layoutPanels()
    {
        if (!panel)
            return;
        const bool sheet = m_owner->preferredStyle() == AlertController::Style::ActionSheet;
        if (inPopover) {
            panel->setGeometry(rect());
            return;
        }
        const int width = sheet ? std::min(this->width() - 2 * SheetMargin, SheetMaxWidth) : AlertWidth;
        auto heightOf = [](QWidget *w, int wd) {
            const int h = w->heightForWidth(wd);
            return h > 0 ? h : w->sizeHint().height();
        };
        const int height = heightOf(panel, width);
        if (!sheet) {
            panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
            return;
        }
        int bottom = this->height() - SheetMargin;
        if (cancelPanel) {
            const int h = heightOf(cancelPanel, width);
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
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        layoutPanels();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        const QPoint p = event->position().toPoint();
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
    ViewController::setTitle(title);
    const bool tablet = Screen::main().profile().idiom == UserInterfaceIdiom::Pad;
    setModalPresentationStyle(style == Style::ActionSheet && tablet ? ModalPresentationStyle::Popover
                                                                    : ModalPresentationStyle::Custom);
    setTransitioningDelegate(static_cast<TransitioningDelegate *>(this));
}

AlertController::~AlertController()
{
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
    m_preferred = action;
    rebuild();
}

void AlertController::addTextField(std::function<void(QLineEdit *)> configuration)
{
    if (m_style != Style::Alert)
        return;
    m_textFieldConfigurations.push_back(std::move(configuration));
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("kit.alert.field.%1").arg(m_textFields.size()));
    if (m_textFieldConfigurations.back())
        m_textFieldConfigurations.back()(field);
    m_textFields.push_back(field);
    rebuild();
}

std::vector<QLineEdit *> AlertController::textFields() const
{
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
    if (!m_alertView)
        return nullptr;
    for (const auto &entry : m_alertView->buttons)
        if (entry.first == action)
            return entry.second;
    return nullptr;
}

void AlertController::loadView()
{
    m_alertView = new AlertView(this);
    setView(m_alertView);
    rebuild();
}

void AlertController::rebuild()
{
    AlertView *root = m_alertView;
    if (!root)
        return;
    root->inPopover = modalPresentationStyle() == ModalPresentationStyle::Popover;
    // The text fields outlive a rebuild: they may hold what the user typed.
    for (const auto &field : m_textFields)
        if (field)
            field->setParent(nullptr);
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
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QVBoxLayout;
    header->setContentsMargins(16, 18, 16, 14);
    header->setSpacing(4);
    if (!title().isEmpty())
        header->addWidget(makeLabel(boundedText(title(), textbounds::AlertTitle), sheet ? 10 : 13, !sheet, panel, QStringLiteral("kit.alert.title")));
    if (!m_message.isEmpty())
        header->addWidget(makeLabel(boundedText(m_message, textbounds::AlertMessage), sheet ? 10 : 11, false, panel,
                                    QStringLiteral("kit.alert.message")));
    for (const auto &field : m_textFields)
        if (field) {
            field->setParent(panel);
            header->addWidget(field);
        }
    if (header->count() > 0)
        layout->addLayout(header);
    else
        delete header;

    std::vector<AlertAction *> ordered;
    AlertAction *cancel = nullptr;
    for (const auto &action : m_actions) {
        if (action->style() == AlertAction::Style::Cancel && !cancel)
            cancel = action.get();
        else
            ordered.push_back(action.get());
    }
    auto makeButton = [&](AlertAction *action, QWidget *parent) {
        auto *button = new QPushButton(boundedText(action->title(), textbounds::AlertAction), parent);
        button->setObjectName(QStringLiteral("kit.alert.action"));
        button->setFlat(true);
        button->setEnabled(action->isEnabled());
        button->setMinimumHeight(sheet ? 57 : 44);
        // A long title is cut by the button rather than widening the alert past the window.
        button->setMinimumWidth(1);
        QColor colour = action->style() == AlertAction::Style::Destructive ? QColor(255, 59, 48) : m_tint;
        const bool bold = action->style() == AlertAction::Style::Cancel || action == m_preferred.get();
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-top: 1px solid rgba(0,0,0,40);"
                                             " color: %1; font-size: %2pt; font-weight: %3; background: transparent; }"
                                             " QPushButton:disabled { color: rgba(0,0,0,70); }")
                                  .arg(colour.name(), QString::number(sheet ? 14 : 12), bold ? QStringLiteral("bold") : QStringLiteral("normal")));
        QObject::connect(button, &QPushButton::clicked, button, [this, action] { triggerAction(action); });
        root->buttons.emplace_back(action, button);
        return button;
    };
    const bool popover = root->inPopover;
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
        button->setStyleSheet(button->styleSheet().replace(QStringLiteral("border-top: 1px solid rgba(0,0,0,40);"), QString()));
        cancelLayout->addWidget(button);
        root->cancelPanel = cancelPanel;
        cancelPanel->show();
    }
    panel->show();
    if (popover) {
        const int height = panel->heightForWidth(PopoverWidth) > 0 ? panel->heightForWidth(PopoverWidth) : panel->sizeHint().height();
        setPreferredContentSize(QSize(PopoverWidth, height));
    }
    root->layoutPanels();
}

bool AlertController::triggerAction(AlertAction *action)
{
    auto it = std::find_if(m_actions.begin(), m_actions.end(), [action](const Ref<AlertAction> &a) { return a.get() == action; });
    if (it == m_actions.end() || !action->isEnabled() || m_chosen)
        return false;
    choose(action);
    return true;
}

bool AlertController::triggerAction(const QString &title)
{
    for (const auto &action : m_actions)
        if (action->title() == title)
            return triggerAction(action.get());
    return false;
}

void AlertController::choose(AlertAction *action)
{
    m_chosen = true;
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
        m_chosen = true;
        for (const auto &action : m_actions)
            if (action->style() == AlertAction::Style::Cancel && action->handler()) {
                Ref<AlertAction> cancel = action;
                cancel->handler()(*cancel);
                break;
            }
    }
}

Ref<AnimatedTransitioning> AlertController::animationControllerForPresentedController(ViewController *presented, ViewController *,
                                                                            ViewController *)
{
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
