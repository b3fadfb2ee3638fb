/*
 * Holds what a screen shows in a navigation bar or tab bar and reports edits through one stored
 * callback. The setters here write their field first and then call changed(), so a listener that
 * reads the getters from inside the callback sees the new value. Setting an equal value still
 * notifies, except in setTitleView().
 */
#include "platform/kit/NavigationItem.h"

namespace kit {

NavigationItem::NavigationItem() = default;

NavigationItem::~NavigationItem()
{
    // A view with a parent is left for that parent to delete; a view destroyed elsewhere has
    // already turned the QPointer null.
    if (m_titleView && !m_titleView->parentWidget())
        delete m_titleView.data();
}

void NavigationItem::setTitle(const QString &title)
{
    m_title = title;
    changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    // Without this return, setting the same view again would schedule it for deletion and keep it.
    if (m_titleView == view)
        return;
    if (m_titleView)
        m_titleView->deleteLater();
    m_titleView = view;
    // Qt does not show an explicitly hidden widget along with its parent, so whoever places the
    // view must show it.
    if (view)
        view->hide();
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<Ref<BarButtonItem>> items, bool)
{
    m_left = std::move(items);
    // With nulls gone, {nullptr, a} becomes {a} and the single-item getter returns a.
    std::erase(m_left, nullptr);
    changed();
}

void NavigationItem::setLeftBarButtonItem(const Ref<BarButtonItem> &item, bool animated)
{
    setLeftBarButtonItems(item ? std::vector<Ref<BarButtonItem>>{item} : std::vector<Ref<BarButtonItem>>{}, animated);
}

void NavigationItem::setRightBarButtonItems(std::vector<Ref<BarButtonItem>> items, bool)
{
    m_right = std::move(items);
    std::erase(m_right, nullptr);
    changed();
}

void NavigationItem::setRightBarButtonItem(const Ref<BarButtonItem> &item, bool animated)
{
    setRightBarButtonItems(item ? std::vector<Ref<BarButtonItem>>{item} : std::vector<Ref<BarButtonItem>>{}, animated);
}

void NavigationItem::setBackBarButtonItem(const Ref<BarButtonItem> &item)
{
    m_back = item;
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    m_hidesBackButton = hides;
    changed();
}

void NavigationItem::setLeftItemsSupplementBackButton(bool supplement)
{
    m_supplementBack = supplement;
    changed();
}

void NavigationItem::changed()
{
    if (m_changed)
        m_changed();
}

void TabBarItem::setTitle(const QString &title)
{
    m_title = title;
    changed();
}

void TabBarItem::setImage(const QImage &image)
{
    m_image = image;
    changed();
}

void TabBarItem::setSelectedImage(const QImage &image)
{
    m_selectedImage = image;
    changed();
}

void TabBarItem::setBadgeValue(const QString &badge)
{
    m_badge = badge;
    changed();
}

} // namespace kit
