#pragma once

#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Ref.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace kit {

// What a screen shows in the navigation bar while it is on top: title or title view, bar
// button items, and the back button of the screen pushed after it.
class NavigationItem
{
public:
    NavigationItem();
    ~NavigationItem();

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Takes ownership; replaces the title label.
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    const std::vector<Ref<BarButtonItem>> &leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(std::vector<Ref<BarButtonItem>> items, bool animated = false);
    Ref<BarButtonItem> leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front(); }
    void setLeftBarButtonItem(const Ref<BarButtonItem> &item, bool animated = false);
    // Right items run from the right edge inwards: the first is the rightmost.
    const std::vector<Ref<BarButtonItem>> &rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(std::vector<Ref<BarButtonItem>> items, bool animated = false);
    Ref<BarButtonItem> rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front(); }
    void setRightBarButtonItem(const Ref<BarButtonItem> &item, bool animated = false);

    // The back button shown for this screen on the screen pushed after it.
    Ref<BarButtonItem> backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(const Ref<BarButtonItem> &item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides, bool animated = false);
    bool leftItemsSupplementBackButton() const { return m_supplementBack; }
    void setLeftItemsSupplementBackButton(bool supplement);

    // The navigation controller's.
    void setChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    void changed();

    QString m_title;
    QPointer<QWidget> m_titleView;
    std::vector<Ref<BarButtonItem>> m_left, m_right;
    Ref<BarButtonItem> m_back;
    bool m_hidesBackButton = false;
    bool m_supplementBack = false;
    std::function<void()> m_changed;
};

// What a screen shows in a tab bar.
class TabBarItem
{
public:
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QImage selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QImage &image);
    QString badgeValue() const { return m_badge; }
    void setBadgeValue(const QString &badge);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    void changed()
    {
        if (m_changed)
            m_changed();
    }

    QString m_title;
    QImage m_image, m_selectedImage;
    QString m_badge;
    int m_tag = 0;
    std::function<void()> m_changed;
};

} // namespace kit
