/*
 * Turns a news template's data rows into cards in a collection view. Creation does the data work
 * before the view is needed: it picks the rows that match the slicers and builds card models for
 * the item's rows, matched or not. Loading the view then connects the collection to this object as
 * data source and delegate. A later filter changes only the list of visible rows, and cells find
 * their model by row key. A tap on a link comes back from the card through its delegate and goes
 * to the browser.
 */
#include "templates/lists/news/NewsViewController.h"

#include "templates/lists/news/NewsRegistration.h"

#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNews.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLSlicer.h"
#include "Model/CoreData/ZLTab.h"

#include "platform/kit/Storyboard.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"
#include "platform/store/Context.h"

using platform::store::Ref;

NewsViewController::NewsViewController() = default;
NewsViewController::~NewsViewController() = default;

kit::Ref<NewsViewController> NewsViewController::initWithModelObject(const Ref<ZLNews> &news)
{
    if (!news)
        return {};
    registerNewsInterfaceFiles();
    kit::Ref<kit::Storyboard> board = kit::Storyboard::storyboardWithName(StoryboardName);
    kit::Ref<NewsViewController> screen = board ? board->instantiate<NewsViewController>(Identifier) : nullptr;
    if (!screen)
        return {};
    // Set first: the slicer lookup and the model building below both read it, and without it
    // modelsDictionaryForRows returns an empty dictionary.
    screen->m_newsModelObject = news;
    screen->setTemplateID(news->templateID());
    screen->setTemplateType(news->type());
    if (const Ref<ZLTab> tab = news->tab()) {
        screen->setTabName(tab->name());
        screen->setTitle(tab->name());
    }
    if (const Ref<ZLDataItem> item = news->dataitem()) {
        const QList<RowRef> all = item->rowsArray();
        // Asks for the cells of all rows together, ahead of the reads by row and column in
        // modelsDictionaryForRows.
        if (!all.isEmpty())
            if (platform::store::Context *context = all.first()->managedObjectContext())
                context->prefetchToMany(all, QString::fromLatin1(ZLDIRow::Keys::cells));
        screen->m_rowsArray = item->DIrowsWithSelectedSlicersDict(screen->getDISlicersDict());
        // Built from all rows, not the filtered ones, so filter() can bring a hidden row back
        // without making models.
        screen->m_modelsDictionary = screen->modelsDictionaryForRows(all);
    }
    return screen;
}

QString NewsViewController::modelKeyForRow(const ZLDIRow &row)
{
    return QStringLiteral("%1-%2").arg(row.objectID().key).arg(row.rowID());
}

// Null for a null row and for a row whose key was not there when the models were built;
// cellForItemAtIndexPath then supplies a blank model.
NewsCellModelRef NewsViewController::modelForRow(const RowRef &row) const
{
    return row ? m_modelsDictionary.value(modelKeyForRow(*row)) : NewsCellModelRef();
}

NewsViewController::ModelsDictionary NewsViewController::modelsDictionaryForRows(const QList<RowRef> &rows) const
{
    ModelsDictionary models;
    const ZLNews *news = m_newsModelObject.get();
    if (!news)
        return models;
    const QVariantMap categories = news->categoryDictionary();
    for (const RowRef &row : rows) {
        if (!row)
            continue;
        // A missing cell gives a null string, which the setters keep as empty text; a row without
        // a date thus loses the model's preset date of today.
        const auto value = [&row](const QString &columnID) {
            const Ref<ZLDICell> cell = row->DIcellForDIcolumnID(columnID);
            return cell ? cell->value() : QString();
        };
        auto model = std::make_shared<NewsCellModel>();
        model->setTitle(value(news->dataItemTitleColumnID()));
        model->setLinkTitle(value(news->dataItemLinkTitleColumnID()));
        model->setUrl(value(news->dataItemURLColumnID()));
        model->setDateString(value(news->dataItemDateColumnID()));
        model->setNewsDescription(value(news->dataItemDescriptionColumnID()));
        // Lower-cased, so it matches only lower-case keys: "Sport" finds "sport". A missing or
        // unknown category takes the template's default icon.
        const QString category = value(news->dataItemCategoryColumnID()).toLower();
        const auto found = categories.constFind(category);
        model->setIconValue(found != categories.constEnd() ? found->toString() : news->defaultIconValue());
        models.insert(modelKeyForRow(*row), model);
    }
    return models;
}

ZLSlicerValuesDict NewsViewController::getDISlicersDict() const
{
    return slicersDictForTemplate(m_newsModelObject.get());
}

QMargins NewsViewController::collectionInsetsForTraits(const kit::TraitCollection &traits)
{
    if (traits.horizontalSizeClass == kit::SizeClass::Regular && traits.verticalSizeClass == kit::SizeClass::Regular)
        return QMargins(SideInset, 0, SideInset, 0);
    return QMargins();
}

// At 1024 wide on a regular screen, 1024 - 36 for the side insets - 1 for the gap is 987, halved
// to 493, so two cards and the gap take 987 of the 988 available. At exactly 770 there is still
// one column, 734 wide. The insets subtracted here must match collectionInsetsForTraits, or two
// cards may no longer fit on a line.
QSize NewsViewController::itemSizeForTraits(const kit::TraitCollection &traits, const QSize &size)
{
    const int w = size.width();
    if (traits.horizontalSizeClass == kit::SizeClass::Regular && traits.verticalSizeClass == kit::SizeClass::Regular) {
        if (w > TwoColumnWidth)
            return QSize(std::max(0, (w - 2 * SideInset - 1) / 2), ItemHeight);
        return QSize(std::max(0, w - 2 * SideInset), ItemHeight);
    }
    return QSize(std::max(0, w), ItemHeight);
}

void NewsViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    if (kit::CollectionView *collection = m_newsCollectionView) {
        // The cell maker has to be registered before reloadData, since cells are dequeued under
        // this identifier.
        collection->registerCellClass(NewCollectionViewCell::ReuseIdentifier, [] { return makeNewsCard(); });
        collection->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
        collection->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
        collection->setRefreshControl(reportRefreshControl());
        collection->setAlwaysBounceVertical(true);
        collection->reloadData();
    }
    // The rows were chosen before the view existed; their state shows now.
    showRowsState();
}

void NewsViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    TabContainerViewController::viewWillTransitionToSize(size, coordinator);
    // The closure may run after the page is gone, so it captures a weak pointer to the collection
    // and not the page.
    QPointer<kit::CollectionView> collection = m_newsCollectionView;
    const auto reload = [collection](kit::TransitionContext &) {
        if (collection)
            collection->reloadData();
    };
    // Reloads at once when the coordinator did not take the closure, so the item sizes follow the
    // new width either way.
    if (!coordinator.animateAlongsideTransition(reload) && collection)
        collection->reloadData();
}

// An empty list shows nothing until the view is loaded, as there is no frame for the label yet;
// viewDidLoad calls this again.
void NewsViewController::showRowsState()
{
    if (!m_rowsArray.isEmpty())
        removeNoDataLabel();
    else if (isViewLoaded())
        showNoDataLabelWithFrame(view()->rect());
}

void NewsViewController::filter()
{
    const ZLNews *news = m_newsModelObject.get();
    const Ref<ZLDataItem> item = news ? news->dataitem() : nullptr;
    if (!item)
        return;
    // The tab filter is not applied here, and the card models stay as made.
    m_rowsArray = item->DIrowsWithSelectedSlicersDict(getDISlicersDict());
    if (m_newsCollectionView)
        m_newsCollectionView->reloadData();
    showRowsState();
}

int NewsViewController::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(m_rowsArray.size());
}

kit::CollectionViewCell *NewsViewController::cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    auto *card = static_cast<NewCollectionViewCell *>(collection->dequeueReusableCell(NewCollectionViewCell::ReuseIdentifier, indexPath));
    if (!card)
        return nullptr;
    card->setDelegate(this);
    const int index = indexPath.item();
    // The bounds check turns an index outside the current rows into a null model, which is then
    // replaced by a blank one, as for a row without a model.
    NewsCellModelRef model = index >= 0 && index < m_rowsArray.size() ? modelForRow(m_rowsArray[index]) : nullptr;
    // A row that came after the models were made (a write-back) still gets a card.
    if (!model)
        model = std::make_shared<NewsCellModel>();
    card->setCellModel(model);
    return card;
}

QSize NewsViewController::sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *, const kit::IndexPath &)
{
    // Without a collection the width is -1, which itemSizeForTraits raises to 0.
    return itemSizeForTraits(traitCollection(), collection ? collection->size() : QSize());
}

std::optional<QMargins> NewsViewController::insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return collectionInsetsForTraits(traitCollection());
}

void NewsViewController::newsCellDidSelectLink(NewCollectionViewCell *, const QString &link)
{
    openBrowserForurl(link);
}
