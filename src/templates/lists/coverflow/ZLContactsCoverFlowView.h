#pragma once

#include "actions/ActionsBarView.h"
#include "actions/ActionsBarViewDelegate.h"
#include "templates/lists/coverflow/CoverFlowDelegate.h"

#include "templates/base/PageWork.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLGridColumn.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/store/Ref.h"

#include <QPointer>

class TabContainerViewController;

namespace kit {
class ImageView;
class Label;
} // namespace kit

// One card of the cover flow: a header strip with the row's picture and name, one line per
// template column, and the bar of the template's out-grid actions. It only shows and forwards:
// line taps go to the page's column-action handler, bar taps to its CoverFlowDelegate. A card
// keeps its cache and work queues for its whole life, across the rows it is reused for.
class ZLContactsCoverFlowView : public kit::LayoutView,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public ActionsBarViewDelegate
{
public:
    static inline const QString NibName = QStringLiteral("ZLContactsCoverFlowView");
    static constexpr double CornerRadius = 9.0;
    static constexpr double ShadowRadius = 5.0;
    static constexpr double ShadowOpacity = 1.0;
    static constexpr int ActionBarHeight = 44;

    struct Outlets
    {
        QWidget *titleView = nullptr;
        ActionsBarView *actionBarView = nullptr;
        kit::Ref<kit::LayoutConstraint> actionBarHeight;
        kit::ImageView *imageView = nullptr;
        kit::Label *textLabel = nullptr;
        kit::TableView *table = nullptr;
    };

    explicit ZLContactsCoverFlowView(QWidget *parent = nullptr);
    ~ZLContactsCoverFlowView() override;

    // A new card of the interface file's first view (with a picture), or of its second (without)
    // when `imageSource` is "None" exactly; framed and styled. The caller owns it.
    static ZLContactsCoverFlowView *initWithFrame(const QRect &frame, const QString &imageSource);

    void setOutlets(const Outlets &outlets) { m_outlets = outlets; }
    QWidget *titleView() const { return m_outlets.titleView; }
    ActionsBarView *actionBarView() const { return m_outlets.actionBarView; }
    const kit::Ref<kit::LayoutConstraint> &actionBarHeight() const { return m_outlets.actionBarHeight; }
    kit::ImageView *imageView() const { return m_outlets.imageView; }
    kit::Label *textLabel() const { return m_outlets.textLabel; }
    kit::TableView *table() const { return m_outlets.table; }

    CoverFlowDelegate *coverFlowDelegate() const { return m_coverFlowDelegate.get(); }
    void setCoverFlowDelegate(CoverFlowDelegate *delegate) { m_coverFlowDelegate.set(delegate); }
    TabContainerViewController *popupDelegate() const { return m_popupDelegate.get(); }
    void setPopupDelegate(TabContainerViewController *delegate) { m_popupDelegate.set(delegate); }
    const QList<platform::store::Ref<ZLGridColumn>> &columnsArray() const { return m_columnsArray; }
    void setColumnsArray(const QList<platform::store::Ref<ZLGridColumn>> &columns) { m_columnsArray = columns; }
    const platform::store::Ref<ZLDIRow> &row() const { return m_row; }
    void setRow(const platform::store::Ref<ZLDIRow> &row) { m_row = row; }
    PageWork &work() { return m_work; }

    // The height of a line for its column.
    static int lineHeightForColumn(const ZLGridColumn *column);

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    bool answers(Operation operation) const override;
    ActionBarConfiguratorRef configuratorForActionBar() override;
    void actionBarDidSelectIndex(ActionsBarView *bar, qint64 index) override;
    void actionBarDidSelectMoreWithStartIndex(ActionsBarView *bar, qint64 startIndex, QWidget *sourceView) override;

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void style();

    Outlets m_outlets;
    kit::DelegateRef<CoverFlowDelegate> m_coverFlowDelegate;
    kit::DelegateRef<TabContainerViewController> m_popupDelegate;
    QList<platform::store::Ref<ZLGridColumn>> m_columnsArray;
    platform::store::Ref<ZLDIRow> m_row;
    // Serial, unlabelled; nothing cancels them while the card lives.
    // Its queues have no label.
    PageWork m_work{QString(), QString()};
};
