#pragma once

#include "templates/lists/coverflow/CoverFlowDelegate.h"

#include "templates/base/PageCache.h"
#include "templates/base/TabContainerViewController.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLDIRow.h"
#include "Model/CoreData/ZLSlicerValue.h"

#include "platform/kit/Carousel.h"
#include "platform/kit/Ref.h"
#include "platform/store/Ref.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

class ZLContacts;
class ZLContactsCoverFlowView;

// The page of a "CoverFlow" tab: the rows of the template's data item as cards in a carousel,
// the centred one facing the user and its neighbours turned away beside it. It chooses the rows
// (slicers, then the tab filter), sizes the cards, loads their pictures and runs the out-grid
// actions of their bars through the report screen.
class ZLCoverFlowViewController : public TabContainerViewController,
                                  public kit::CarouselDataSource,
                                  public kit::CarouselDelegate,
                                  public CoverFlowDelegate
{
public:
    using RowRef = platform::store::Ref<ZLDIRow>;
    using ActionRef = platform::store::Ref<ZLAction>;

    static constexpr double HorizontalSpacing = 20.0;
    static constexpr double VerticalSpacing = 30.0;
    static constexpr double BounceDistance = 0.15;
    static inline const QString PlaceholderImage = QStringLiteral("contacts_icon");
    // Row pictures kept at once, about a few hundred cards' worth.
    static constexpr int ImageCacheKilobytes = 24 * 1024;

    static kit::Ref<ZLCoverFlowViewController> initWithModelObject(const platform::store::Ref<ZLContacts> &contacts);
    ZLCoverFlowViewController();
    ~ZLCoverFlowViewController() override;

    const platform::store::Ref<ZLContacts> &contactsModelObject() const { return m_contactsModelObject; }
    kit::Carousel *ZLCoverFlow() const { return m_coverFlow; }
    const QList<RowRef> &rowsArray() const { return m_rowsArray; }
    const QList<ActionRef> &outGridActions() const { return m_outGridActions; }
    const QStringList &actionsNames() const { return m_actionsNames; }
    // The row pictures obtained so far, by row and picture address; made on first use.
    const PageCacheRef &imageDict();
    // Whether a row picture has been asked for and not answered yet.
    bool isLoadingImages() const { return !m_imagesLoading.isEmpty(); }

    ZLSlicerValuesDict getDISlicersDict() const;
    QRect getCoverFlowItemFrame() const;
    // The template's actions placed in the bar ("OutGrid" exactly), by name and then by ordinal.
    static QList<ActionRef> configureOutGridActionsForModelObject(const platform::store::Ref<ZLContacts> &contacts);
    // Where a row's picture is kept: the row itself, and the content it was made from.
    static PageCacheKey imageKeyForRow(const ZLDIRow &row, const QString &imageContent);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void filter() override;
    void updateDataItemID(const QString &dataItemID) override;
    void scrollToTop() override;

    int numberOfItemsInCarousel(kit::Carousel *carousel) override;
    QWidget *viewForItemAtIndex(kit::Carousel *carousel, int index, QWidget *reusingView) override;
    std::optional<double> carouselItemWidth(kit::Carousel *carousel) override;
    double valueForOption(kit::Carousel *carousel, kit::CarouselOption option, double value) override;
    void carouselItemDidMove(kit::Carousel *carousel, double offset, int index) override;
    // The page's layout pass: the carousel follows the page's size.

    void coverFlowViewDidSelectActionIndex(ZLContactsCoverFlowView *card, unsigned index, const RowRef &row) override;
    void coverFlowViewDidSelectMoreActionsWithStartIndex(ZLContactsCoverFlowView *card, unsigned startIndex,
                                                         QWidget *sourceView, const RowRef &row) override;

    // The shadow a card casts at `offset` items from the centre, in its own coordinates.
    static QRectF shadowRectForOffset(double offset, const QSize &cardSize);

private:
    void setContactsModelObject(const platform::store::Ref<ZLContacts> &contacts);
    void fillImage(ZLContactsCoverFlowView &card, const RowRef &row, const QString &imageContent);
    void imageArrived(const RowRef &row, const PageCacheKey &key, const QImage &image);
    void launchAction(int index, const RowRef &row);
    // The rows of the data item as the slicers and the tab filter leave them, read again.
    QList<RowRef> currentRows() const;
    void setRowsArray(QList<RowRef> rows);
    // Of the rows, cells and columns the shown rows were read from: a later import that replaces
    // them moves it, and the rows are read again before a card shows one.
    quint64 rowsGeneration() const;

    platform::store::Ref<ZLContacts> m_contactsModelObject;
    QPointer<kit::Carousel> m_coverFlow;
    QList<RowRef> m_rowsArray;
    quint64 m_rowsGeneration = 0;
    bool m_rowsRefreshQueued = false;
    QList<ActionRef> m_outGridActions;
    QStringList m_actionsNames;
    PageCacheRef m_imageDict;
    // Pictures asked for and not answered yet, by cache key: a card filled again meanwhile
    // waits for the same answer instead of asking again.
    QSet<QString> m_imagesLoading;
};
