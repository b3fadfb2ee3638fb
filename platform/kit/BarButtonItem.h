#pragma once

#include "platform/kit/Ref.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kit {

// A button on a navigation bar or toolbar: a title, an image, a system kind, a custom view, or
// a fixed or flexible space.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem>
{
public:
    enum class Style { Plain, Done };
    enum class SystemItem { None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Action, Refresh, Stop, Search, Trash };
    using Action = std::function<void(BarButtonItem &)>;

    static Ref<BarButtonItem> withTitle(const QString &title, Style style = Style::Plain, Action action = {});
    static Ref<BarButtonItem> withImage(const QImage &image, Style style = Style::Plain, Action action = {});
    static Ref<BarButtonItem> withSystemItem(SystemItem item, Action action = {});
    // Takes ownership of `view`.
    static Ref<BarButtonItem> withCustomView(QWidget *view);
    static Ref<BarButtonItem> fixedSpace(int width);
    static Ref<BarButtonItem> flexibleSpace();

    BarButtonItem();
    ~BarButtonItem();

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QMargins imageInsets() const { return m_imageInsets; }
    void setImageInsets(const QMargins &insets);
    Style style() const { return m_style; }
    void setStyle(Style style);
    // The title's font for the normal state; none: the bar's.
    std::optional<QFont> titleFont() const { return m_titleFont; }
    void setTitleFont(const std::optional<QFont> &font);
    // The title's colour for the disabled state; invalid: the normal colour, dimmed.
    QColor disabledTitleColor() const { return m_disabledTitleColor; }
    void setDisabledTitleColor(const QColor &colour);
    SystemItem systemItem() const { return m_systemItem; }
    // Takes ownership; the previous custom view is deleted.
    QWidget *customView() const { return m_customView; }
    void setCustomView(QWidget *view);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &colour);
    // The width of a fixed space (or of a plain item, when set).
    int width() const { return m_width; }
    void setWidth(int width);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(const QString &identifier);
    void setAction(Action action) { m_action = std::move(action); }
    bool hasAction() const { return bool(m_action); }

    bool isSpace() const { return m_systemItem == SystemItem::FixedSpace || m_systemItem == SystemItem::FlexibleSpace; }
    // The text a system item shows.
    QString displayTitle() const;
    // What a tap does: the action when enabled.
    void trigger();

    // The widget a bar shows for the item while it is on one (a button or the custom view).
    QWidget *view() const { return m_view; }
    // The bar's: sets the shown widget and the callback for changes.
    void attach(QWidget *view, std::function<void()> changed);
    void detach();

private:
    void changed();

    QString m_title;
    QImage m_image;
    QMargins m_imageInsets;
    Style m_style = Style::Plain;
    std::optional<QFont> m_titleFont;
    QColor m_disabledTitleColor;
    SystemItem m_systemItem = SystemItem::None;
    QPointer<QWidget> m_customView;
    bool m_enabled = true;
    QColor m_tint;
    int m_width = 0;
    int m_tag = 0;
    QString m_accessibilityIdentifier;
    Action m_action;
    QPointer<QWidget> m_view;
    std::function<void()> m_changed;
};

} // namespace kit
