#pragma once

#include "ui/KOVPanContainerItem.h"
#include "ui/WeakDelegate.h"

#include "platform/kit/GestureRecognizer.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class KOVPanContainer;

// Posted (no object, no user information) by a panel about to open and by screens that want
// open panels closed; every open panel closes when it hears it.
inline const QString kPanItemClose = QStringLiteral("panitemclose");

class KOVPanContainerViewDataSource
{
public:
    virtual ~KOVPanContainerViewDataSource() = default;
    // The view for `item`; it must be a widget (the panel takes it over), or the item is dropped.
    virtual KOVPanContainerItemView *viewForItem(const KOVPanContainerItem &item) = 0;
    // The owner's items; the panel never asks, owners ask with no panel for the list they pass.
    virtual std::vector<KOVPanContainerItem> containerItems(KOVPanContainer *container) = 0;
};

class KOVPanContainerViewDelegate
{
public:
    virtual ~KOVPanContainerViewDelegate() = default;
    virtual void didTapItem(KOVPanContainer *container, const KOVPanContainerItem &item) = 0;
    // The closed content was tapped and the panel does not open on taps.
    virtual void didTapContainer(KOVPanContainer *container) = 0;
};

// Turns a row's view into a swipe-to-reveal row: the content slides right under the finger and
// uncovers a strip of item views on the left, one per item, each in its own colour; the content
// keeps its right edge at the panel's, so it narrows to the room the strip leaves. The state
// is read from the content's x offset each time (closed at 0, open at items × item width).
class KOVPanContainer : public QWidget, public kit::GestureRecognizerDelegate
{
public:
    // `topView` becomes the content (moved out of its former parent); `dataSource` is held
    // weakly.
    KOVPanContainer(const QRect &frame, QWidget *topView, std::vector<KOVPanContainerItem> items,
                    KOVPanContainerViewDataSource *dataSource, double itemWidth, QWidget *parent = nullptr);
    ~KOVPanContainer() override;

    QWidget *content() const { return m_content; }
    bool openItemsOnTap() const { return m_openItemsOnTap; }
    void setOpenItemsOnTap(bool open) { m_openItemsOnTap = open; }
    std::optional<double> swipeLimit() const { return m_swipeLimit; }
    void setSwipeLimit(std::optional<double> limit) { m_swipeLimit = limit; }
    double itemWidth() const { return m_itemWidth; }
    const std::vector<KOVPanContainerItem> &menuItems() const { return m_menuItems; }
    // One container per item that got a view, in item order; its tag is the item's index.
    std::vector<QWidget *> itemViews() const;
    KOVPanContainerViewDataSource *dataSource() const { return m_dataSource.get(); }
    KOVPanContainerViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(KOVPanContainerViewDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<KOVPanContainerViewDelegate> &delegate) { m_delegate.set(delegate); }

    void animateOpen(double duration);
    void animateClose(double duration);

    bool gestureRecognizerShouldBegin(kit::GestureRecognizer *recognizer) override;

private:
    void setup();
    void didPan(kit::PanGestureRecognizer &pan);
    void didTapContent();
    void didTapItemView(kit::GestureRecognizer &tap);
    void itemPanCloseNotification();
    void placeContainers(double contentX);
    bool isClosed() const;

    QPointer<QWidget> m_content;
    bool m_openItemsOnTap = true;
    std::optional<double> m_swipeLimit;
    double m_itemWidth = 80;
    std::vector<KOVPanContainerItem> m_menuItems;
    std::vector<QPointer<QWidget>> m_itemViews;
    WeakDelegate<KOVPanContainerViewDataSource> m_dataSource;
    WeakDelegate<KOVPanContainerViewDelegate> m_delegate;
    kit::Ref<kit::TapGestureRecognizer> m_tap;
    kit::Ref<kit::PanGestureRecognizer> m_pan;
};
