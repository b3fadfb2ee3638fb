/*
 * Builds the buttons and spaces of a bar and tells the bar when one changes. The factories mostly
 * fill the fields directly, as no bar is attached to a new item. Later the setters here store the
 * value and call changed(), which runs the callback given to attach() until detach() clears it.
 * Apart from setCustomView() they do not compare with the old value, so setting an equal one
 * notifies the bar as well.
 */
#include "platform/kit/BarButtonItem.h"

#include "platform/kit/ViewController.h"

namespace kit {

Ref<BarButtonItem> BarButtonItem::withTitle(const QString &title, Style style, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_title = title;
    item->m_style = style;
    item->m_action = std::move(action);
    return item;
}

Ref<BarButtonItem> BarButtonItem::withImage(const QImage &image, Style style, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_image = image;
    item->m_style = style;
    item->m_action = std::move(action);
    return item;
}

Ref<BarButtonItem> BarButtonItem::withSystemItem(SystemItem systemItem, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_systemItem = systemItem;
    item->m_style = systemItem == SystemItem::Done ? Style::Done : Style::Plain;
    item->m_action = std::move(action);
    return item;
}

Ref<BarButtonItem> BarButtonItem::withCustomView(QWidget *view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->setCustomView(view);
    return item;
}

Ref<BarButtonItem> BarButtonItem::fixedSpace(int width)
{
    auto item = withSystemItem(SystemItem::FixedSpace);
    item->m_width = width;
    return item;
}

Ref<BarButtonItem> BarButtonItem::flexibleSpace()
{
    return withSystemItem(SystemItem::FlexibleSpace);
}

BarButtonItem::BarButtonItem() = default;

// The pointer is a QPointer, so it reads null if a bar has already destroyed the view, and nothing
// is deleted twice.
BarButtonItem::~BarButtonItem()
{
    // A custom view on a bar belongs to the bar's widgets; one off any bar is ours.
    if (m_customView && !m_customView->parentWidget())
        delete m_customView.data();
}

void BarButtonItem::setTitle(const QString &title)
{
    m_title = title;
    changed();
}

void BarButtonItem::setImage(const QImage &image)
{
    m_image = image;
    changed();
}

void BarButtonItem::setImageInsets(const QMargins &insets)
{
    m_imageInsets = insets;
    changed();
}

void BarButtonItem::setStyle(Style style)
{
    m_style = style;
    changed();
}

void BarButtonItem::setCustomView(QWidget *view)
{
    // Without this check, setting the same view again would schedule the view just kept for
    // deletion.
    if (m_customView == view)
        return;
    // Deferred, so that replacing the view from one of its own event handlers does not destroy it
    // under the running code.
    if (m_customView)
        m_customView->deleteLater();
    m_customView = view;
    // Hidden until a bar shows it; a visible widget without a parent would be a window of its own.
    if (view)
        view->hide();
    changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    changed();
}

void BarButtonItem::setTintColor(const QColor &colour)
{
    m_tint = colour;
    changed();
}

void BarButtonItem::setWidth(int width)
{
    m_width = width;
    changed();
}

void BarButtonItem::setAccessibilityIdentifier(const QString &identifier)
{
    m_accessibilityIdentifier = identifier;
    changed();
}

// The fixed text of a system item wins over m_title: a Done item given the title "OK" still
// answers "Done". Plain items and spaces fall through to m_title.
QString BarButtonItem::displayTitle() const
{
    switch (m_systemItem) {
    case SystemItem::Done:
        return QStringLiteral("Done");
    case SystemItem::Cancel:
        return QStringLiteral("Cancel");
    case SystemItem::Edit:
        return QStringLiteral("Edit");
    case SystemItem::Save:
        return QStringLiteral("Save");
    case SystemItem::Add:
        return QStringLiteral("+");
    case SystemItem::Action:
        return QStringLiteral("Share");
    case SystemItem::Refresh:
        return QStringLiteral("Refresh");
    case SystemItem::Stop:
        return QStringLiteral("Stop");
    case SystemItem::Search:
        return QStringLiteral("Search");
    case SystemItem::Trash:
        return QStringLiteral("Delete");
    default:
        return m_title;
    }
}

void BarButtonItem::trigger()
{
    if (!m_enabled || !m_action)
        return;
    // Keeps the item alive if the action drops the last other reference, for instance by replacing
    // the bar's items. It needs an item owned by a shared pointer, as the factories make, and
    // throws for any other.
    auto self = shared_from_this();
    const detail::ScreensHeldForCall screens(m_view);
    m_action(*this);
}

// Holds one widget and one callback, so a second attach() replaces the first and only the latest
// bar hears of changes.
void BarButtonItem::attach(QWidget *view, std::function<void()> changedCallback)
{
    m_view = view;
    m_changed = std::move(changedCallback);
}

// Cuts the link without deleting the widget. Values set from here on are stored silently and are
// there for the next attach().
void BarButtonItem::detach()
{
    m_view = nullptr;
    m_changed = nullptr;
}

void BarButtonItem::changed()
{
    if (m_changed)
        m_changed();
}

void BarButtonItem::setTitleFont(const std::optional<QFont> &font)
{
    m_titleFont = font;
    changed();
}

void BarButtonItem::setDisabledTitleColor(const QColor &colour)
{
    m_disabledTitleColor = colour;
    changed();
}

} // namespace kit
