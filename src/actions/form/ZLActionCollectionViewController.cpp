/*
 * Shows a template's actions as a single column of rows and passes a tapped one to the template
 * delegate. initWithModelObject() fixes the sorted list first; viewDidLoad() then creates the
 * collection and names this object as its data source, its delegate and the layout's delegate.
 * From there the collection calls back for counts, cells and sizes, and each callback uses the
 * item number as an index into m_actionsArray.
 */
#include "actions/form/ZLActionCollectionViewController.h"

#include "actions/form/ActionCollectionScreenViewCell.h"

// The header keeps guarded pointers to these views.
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "ui/EmptyDataView.h"
#include "ui/ZLEmptyStateView.h"

#include "templates/base/ZLTemplateDelegate.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLTemplate.h"

#include "platform/kit/View.h"

#include <QLabel>

#include <algorithm>

using platform::store::Ref;

kit::Ref<ZLActionCollectionViewController> ZLActionCollectionViewController::initWithModelObject(const Ref<ZLTemplate> &modelObject)
{
    auto screen = std::make_shared<ZLActionCollectionViewController>();
    // A null template gives a screen with an empty list, not a null screen.
    QList<Ref<ZLAction>> actions = modelObject ? modelObject->actionsArray() : QList<Ref<ZLAction>>();
    // Sorted by name first (the template's order), so equal ordinals stay in name order.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const Ref<ZLAction> &a, const Ref<ZLAction> &b) { return a->ordinal() < b->ordinal(); });
    screen->m_actionsArray = actions;
    return screen;
}

void ZLActionCollectionViewController::viewDidLoad()
{
    TabContainerViewController::viewDidLoad();
    QWidget *root = view();
    kit::view::setBackgroundColor(root, Qt::transparent);
    m_layout = std::make_shared<kit::FlowLayout>();
    auto *collection = new kit::CollectionView(m_layout, root);
    kit::view::setFrame(collection, root->rect());
    kit::view::setAccessibilityIdentifier(collection, QStringLiteral("actionCollection.list"));
    m_collectionView = collection;
    collection->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    collection->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    m_layout->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    collection->setBounces(true);
    collection->setAlwaysBounceVertical(true);
    // The cell has to be registered under CellIdentifier before reloadData() below, because
    // cellForItemAtIndexPath() dequeues by that identifier. The data source and delegates are set
    // earlier for the same reason: the reload relies on them.
    collection->registerNib(ActionCollectionScreenViewCell::NibName, CellIdentifier);
    kit::view::setBackgroundColor(collection, Qt::transparent);
    kit::view::setAutoresizingMask(collection, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    kit::view::addSubview(root, collection);
    collection->setRefreshControl(reportRefreshControl());
    collection->reloadData();
}

void ZLActionCollectionViewController::viewDidLayoutSubviews()
{
    TabContainerViewController::viewDidLayoutSubviews();
    // Rows follow a new width (after a turn of the device).
    if (m_collectionView)
        m_collectionView->performBatchUpdates([] {});
}

void ZLActionCollectionViewController::scrollToTop()
{
    if (m_collectionView)
        m_collectionView->setContentOffset(QPoint(0, 0), true);
}

int ZLActionCollectionViewController::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(m_actionsArray.size());
}

kit::CollectionViewCell *ZLActionCollectionViewController::cellForItemAtIndexPath(kit::CollectionView *collection,
                                                                                  const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *made = collection->dequeueReusableCell(CellIdentifier, indexPath);
    auto *cell = dynamic_cast<ActionCollectionScreenViewCell *>(made);
    const int index = indexPath.item();
    // A cell of another type or an index outside the list still returns the dequeued cell, only
    // without a name, so the collection gets a cell back in these cases too.
    if (!cell || index < 0 || index >= m_actionsArray.size())
        return made;
    const Ref<ZLAction> &action = m_actionsArray[index];
    // An action without parameters has no form to fill in: ZLTemplateHelper answers such a launch
    // with its NoParameters error.
    if (action->fullParametersArray().isEmpty())
        cell->setButtonDisable();
    if (QLabel *label = cell->textLabel())
        label->setText(action->name());
    return cell;
}

void ZLActionCollectionViewController::didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    const int index = indexPath.item();
    if (index < 0 || index >= m_actionsArray.size())
        return;
    ZLTemplateDelegate *delegate = templateDelegate();
    // The delegate is asked first whether it handles this operation; if not, the tap does nothing.
    // The empty second argument means that no row is given, as the action is started for the whole
    // tab.
    if (delegate && delegate->answers(ZLTemplateDelegate::Operation::LaunchActionViewControllerWithActionAndRow))
        delegate->launchActionViewControllerWithAction(m_actionsArray[index], {});
}

QSize ZLActionCollectionViewController::sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *,
                                                               const kit::IndexPath &)
{
    return QSize(collection ? kit::view::frame(collection).width() : 0, RowHeight);
}

std::optional<QMargins> ZLActionCollectionViewController::insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    // QMargins takes left, top, right, bottom, so this is space under the last row. Three rows
    // need 3 * 50 + 2 * 5 + 5 = 165, or 55 for each row.
    return QMargins(0, 0, 0, RowSpacing);
}

std::optional<int> ZLActionCollectionViewController::minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return RowSpacing;
}

std::optional<int> ZLActionCollectionViewController::minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *,
                                                                                              int)
{
    return 0;
}
