/*
 * Shows the visible reports of the current application as a grid of tiles grouped by folder, and
 * passes taps and pull-to-refresh on to a weakly held delegate. readSections copies the store's
 * folders and reports into m_sections, and the data source, layout and tap callbacks answer from
 * that copy, so it has to be read before the grid reloads. A tap is checked against the store once
 * more before its report is handed over on the main queue. Tile widths follow from the traits and
 * the view's size, and are asked for again when either changes.
 */
#include "shell/MainReportsMenuViewController.h"

#include "shell/MenuRefreshControl.h"
#include "shell/ReportsMenuCollectionViewCell.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFolder.h"
#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAppearance.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/kit/Label.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/Transition.h"
#include "platform/kit/View.h"

#include <QResizeEvent>

#include <algorithm>

using platform::store::Ref;

namespace {

// The menu's root view keeps the grid at its own size.
class ReportsMenuView : public QWidget
{
public:
    using QWidget::QWidget;
    QPointer<QWidget> grid;

protected:
    // No Qt layout manages the grid, so it is given the root's whole rectangle on each resize. The
    // QPointer test covers a resize before loadView has set the grid or after the grid was
    // destroyed.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (grid)
            grid->setGeometry(rect());
    }
};

// A non-null reference is not enough, since the object behind it may have been deleted or
// invalidated in the store. Null is tested first because the other two calls go through the
// reference.
bool isUsable(const Ref<ZLReport> &report)
{
    return report && report->isValid() && !report->isDeleted();
}

} // namespace

MainReportsMenuViewController::MainReportsMenuViewController() = default;
MainReportsMenuViewController::~MainReportsMenuViewController() = default;

// The grid is created as a child of the root, so Qt frees it together with the root. The layout is
// shared with the grid and kept in m_layout, because setupCollection sets its delegate and
// reaskTileSizes invalidates it later.
void MainReportsMenuViewController::loadView()
{
    auto *root = new ReportsMenuView();
    m_layout = std::make_shared<kit::FlowLayout>();
    m_layout->setScrollDirection(kit::FlowLayout::ScrollDirection::Vertical);
    auto *grid = new kit::CollectionView(m_layout, root);
    kit::view::setAccessibilityIdentifier(grid, QStringLiteral("reportsCollectionView"));
    root->grid = grid;
    m_collectionView = grid;
    setView(root);
}

void MainReportsMenuViewController::viewDidLoad()
{
    // The sections come first: setupCollection ends in reloadData, which asks for their counts,
    // and the other order would show an empty grid.
    readSections();
    setupCollection();
}

// The folders keep the order of the grid's sections, so index i here is the folder of section i.
// Folders without a visible report are absent, as readSections drops them.
std::vector<Ref<ZLFolder>> MainReportsMenuViewController::foldersArray() const
{
    std::vector<Ref<ZLFolder>> folders;
    for (const Section &section : m_sections)
        folders.push_back(section.folder);
    return folders;
}

void MainReportsMenuViewController::readSections()
{
    // Cleared before the application is looked up, so that having no current application empties
    // the menu instead of leaving the former tiles.
    m_sections.clear();
    const Ref<ZLApplication> application = ZLCoreData::currentApplication();
    if (!application)
        return;
    for (const Ref<ZLFolder> &folder : application->FoldersArrayOfVisibleReports()) {
        if (!folder)
            continue;
        Section section{folder, {}};
        for (const Ref<ZLReport> &report : folder->ReportsArrayOfVisibleReports())
            if (report)
                section.reports.push_back(report);
        // A folder with nothing to show gets no section. Two folders of which one is empty thus
        // make one section, and the grid shows no header.
        if (!section.reports.empty())
            m_sections.push_back(std::move(section));
    }
}

// Returns null for an index out of range. The pointer leads into m_sections and dies with the next
// readSections, so callers use it at once and do not keep it.
const MainReportsMenuViewController::Section *MainReportsMenuViewController::section(int index) const
{
    if (index < 0 || index >= int(m_sections.size()))
        return nullptr;
    return &m_sections[size_t(index)];
}

void MainReportsMenuViewController::setupCollection()
{
    kit::CollectionView *grid = m_collectionView;
    if (!grid)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(grid, skin.colors().containerBackgroundColor());
    grid->registerNib(ReportsMenuCollectionViewCell::NibName, QStringLiteral("cell"));
    // The names "cell" and "header" must match those used when dequeuing in cellForItemAtIndexPath
    // and viewForSupplementaryElementOfKind.
    grid->registerSupplementaryViewClass(kit::CollectionElementKindSectionHeader, QStringLiteral("header"), [] {
        return kit::Nib::loadFirst<ReportsHeaderCollectionReusableView>(ReportsHeaderCollectionReusableView::NibName);
    });
    m_layout->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    grid->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    grid->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    grid->setScrollEnabled(true);
    grid->setAlwaysBounceVertical(true);
    grid->setAllowsMultipleSelection(false);

    // The control's callback captures a plain `this`. It therefore also carries a weak reference
    // to m_alive, which expires with the controller, and tests it before touching a member.
    const std::weak_ptr<int> alive = m_alive;
    auto *refresh = makeMenuRefreshControl(RefreshControlTag, RefreshingTitle, skin.fonts().cellSubTitle(),
                                           [this, alive](kit::RefreshControl *control) {
                                               if (!alive.expired())
                                                   refreshDataSource(control);
                                           });
    grid->setRefreshControl(refresh);
    grid->reloadData();
}

// Only a control carrying the menu's own tag is returned, so another refresh control on the grid
// is neither ended nor counted as refreshing.
kit::RefreshControl *MainReportsMenuViewController::refreshControl() const
{
    if (!m_collectionView)
        return nullptr;
    kit::RefreshControl *control = m_collectionView->refreshControl();
    return control && kit::view::tag(control) == RefreshControlTag ? control : nullptr;
}

void MainReportsMenuViewController::refreshDataAndReloadWithSearchTerm(const QString &searchTerm, bool animated)
{
    (void)searchTerm; // the menu always shows every visible report
    // The sections are read again even when there is no grid yet, so foldersArray is current
    // either way.
    readSections();
    kit::CollectionView *grid = m_collectionView;
    if (!grid)
        return;
    if (!animated) {
        grid->reloadData();
        return;
    }
    // The grid may be destroyed during the fades, so each closure tests a QPointer rather than
    // trusting a raw pointer.
    QPointer<kit::CollectionView> weakGrid(grid);
    kit::animate(0.15, 0, kit::AnimationOptionCurveEaseIn, [weakGrid] {
        if (weakGrid)
            kit::view::setAlpha(weakGrid, 0);
    }, [weakGrid](bool) {
        if (!weakGrid)
            return;
        // The reload waits for the fade-out to end, so the tiles are exchanged while the grid is
        // at alpha 0, and then fade in.
        weakGrid->reloadData();
        kit::animate(0.15, 0, kit::AnimationOptionCurveEaseOut, [weakGrid] {
            if (weakGrid)
                kit::view::setAlpha(weakGrid, 1);
        });
    });
}

void MainReportsMenuViewController::refreshDataSource(kit::RefreshControl *control)
{
    const std::shared_ptr<ZLMainDelegate> delegate = m_mainDelegate.lock();
    if (!delegate || !delegate->respondsToRefershAppsList())
        return;
    // The fetch may finish after the control has gone with its grid; the completion then does
    // nothing.
    QPointer<kit::RefreshControl> weakControl(control);
    delegate->refershAppsList([weakControl] {
        if (weakControl)
            weakControl->endRefreshing();
    });
}

void MainReportsMenuViewController::cancelRefreshControl()
{
    if (kit::RefreshControl *control = refreshControl())
        control->endRefreshing();
}

bool MainReportsMenuViewController::isRefreshing() const
{
    if (!m_collectionView)
        return false;
    // A negative offset means the grid is pulled below its top edge, so a pull counts as
    // refreshing even before the control itself has started.
    if (m_collectionView->contentOffset().y() < 0)
        return true;
    const kit::RefreshControl *control = refreshControl();
    return control && control->isRefreshing();
}

void MainReportsMenuViewController::scrollToTop()
{
    // Item 0 of section 0 must exist before it can be scrolled to, so an empty menu is left alone.
    if (m_collectionView && m_collectionView->numberOfSections() > 0 && m_collectionView->numberOfItemsInSection(0) > 0)
        m_collectionView->scrollToItem(kit::IndexPath::forItem(0, 0), kit::CollectionView::ScrollPosition::Top, false);
}

void MainReportsMenuViewController::selectFolderIndex(int folderIndex, int reportIndex)
{
    const Section *chosen = section(folderIndex);
    if (!chosen || reportIndex < 0 || reportIndex >= int(chosen->reports.size())) {
        ZLOG_WARNING(QStringLiteral("A tap on a tile the menu no longer has is ignored"));
        return;
    }
    const Ref<ZLReport> report = chosen->reports[size_t(reportIndex)];
    // The store may have changed since the grid was read: a report that went, or that its
    // folder no longer shows, is not opened for the tile that showed it.
    bool stillShown = isUsable(report) && chosen->folder && chosen->folder->isValid() && !chosen->folder->isDeleted();
    if (stillShown) {
        const QList<Ref<ZLReport>> visible = chosen->folder->ReportsArrayOfVisibleReports();
        // Compares the objects themselves, not their names, so another report with the same title
        // does not pass for the tapped one.
        stillShown = std::any_of(visible.begin(), visible.end(),
                                 [&](const Ref<ZLReport> &candidate) { return candidate.get() == report.get(); });
    }
    if (!stillShown) {
        ZLOG_WARNING(QStringLiteral("A tap on a report that changed before the menu reloaded is ignored"));
        return;
    }
    if (const ZLCoreData::ContextRef context = ZLCoreData::mainContext())
        context->refreshObject(report.get(), true);
    const std::shared_ptr<ZLMainDelegate> delegate = m_mainDelegate.lock();
    if (!delegate || !delegate->respondsToDidSelectReport())
        return;
    // The hand-over is queued, so it runs after the grid's tap handling has returned. The report
    // is held strongly, as m_sections may be read anew by then; the delegate is held weakly, so
    // the queue does not keep it alive.
    const std::weak_ptr<ZLMainDelegate> weakDelegate = delegate;
    platform::dispatch::Queue::main()->async([weakDelegate, report] {
        if (const std::shared_ptr<ZLMainDelegate> target = weakDelegate.lock())
            target->didSelectReport(report);
    });
}

// The order of the tests decides: a compact height gives 3 columns whatever the width, then a
// compact width gives 2. Otherwise the width counts, with exclusive limits: exactly 1200 gives 4
// columns and exactly 770 gives 3.
int MainReportsMenuViewController::columnsForTraits(const kit::TraitCollection &traits, double width)
{
    if (traits.verticalSizeClass == kit::SizeClass::Compact)
        return 3;
    if (traits.horizontalSizeClass == kit::SizeClass::Compact)
        return 2;
    if (width > 1200)
        return 5;
    if (width > 770)
        return 4;
    return 3;
}

// Takes the two outer insets and the gaps between columns off the width and shares the rest. With
// 2 columns at 375 that is (375 - 32 - 16) / 2 = 163.5. Both constants must agree with
// insetForSectionAtIndex and the two spacing callbacks, or a row no longer holds the intended
// number of tiles.
double MainReportsMenuViewController::calculateItemWidthForTraits(const kit::TraitCollection &traits, const QSize &size)
{
    constexpr double Inset = 16;
    constexpr double Spacing = 16;
    const int columns = columnsForTraits(traits, size.width());
    m_itemWidth = (size.width() - 2 * Inset - (columns - 1) * Spacing) / columns;
    return m_itemWidth;
}

CellAppearanceModel MainReportsMenuViewController::appearanceModelForReport(const Ref<ZLReport> &report)
{
    CellAppearanceModel model;
    // A report that is gone yields a default model, so no property of a deleted object is read.
    if (!isUsable(report))
        return model;
    model.titleValue = report->name();
    if (const Ref<ZLReportAppearance> appearance = report->appearance()) {
        model.fontName = appearance->fontName();
        model.fontValue = appearance->fontValue();
        model.fontColor = appearance->fontColor();
        model.backgroundColor = appearance->backgroundColor();
        model.contentbackgroundColor = appearance->contentbackgroundColor();
        model.textColor = appearance->textColor();
        model.shapeValue = appearance->shape();
    }
    return model;
}

int MainReportsMenuViewController::numberOfSectionsInCollectionView(kit::CollectionView *)
{
    return int(m_sections.size());
}

int MainReportsMenuViewController::numberOfItemsInSection(kit::CollectionView *, int index)
{
    const Section *shown = section(index);
    return shown ? int(shown->reports.size()) : 0;
}

kit::CollectionViewCell *MainReportsMenuViewController::cellForItemAtIndexPath(kit::CollectionView *collection,
                                                                               const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *cell = collection->dequeueReusableCell(QStringLiteral("cell"), indexPath);
    auto *tile = dynamic_cast<ReportsMenuCollectionViewCell *>(cell);
    const Section *shown = section(indexPath.section);
    // A dequeued cell may have shown another report before, so the model is set on each request.
    // An index out of range still returns the cell, without setting a model.
    if (tile && shown && indexPath.item() >= 0 && indexPath.item() < int(shown->reports.size()))
        tile->setAppearanceModel(appearanceModelForReport(shown->reports[size_t(indexPath.item())]));
    return cell;
}

kit::CollectionReusableView *MainReportsMenuViewController::viewForSupplementaryElementOfKind(kit::CollectionView *collection,
                                                                                              const QString &kind,
                                                                                              const kit::IndexPath &indexPath)
{
    const Section *shown = section(indexPath.section);
    // The test for fewer than two sections must match the one in referenceSizeForHeaderInSection,
    // so that space is reserved exactly when a header is supplied.
    if (kind != kit::CollectionElementKindSectionHeader || m_sections.size() < 2 || !shown)
        return nullptr;
    kit::CollectionReusableView *view = collection->dequeueReusableSupplementaryView(kind, QStringLiteral("header"), indexPath);
    // The text is set even when the folder is gone, to an empty string, so a reused header does
    // not keep its former name.
    if (auto *header = dynamic_cast<ReportsHeaderCollectionReusableView *>(view); header && header->titleLabel())
        header->titleLabel()->setText(shown->folder && shown->folder->isValid() ? shown->folder->name() : QString());
    return view;
}

void MainReportsMenuViewController::didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    selectFolderIndex(indexPath.section, indexPath.item());
}

QSize MainReportsMenuViewController::sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *,
                                                            const kit::IndexPath &)
{
    const QSize size = isViewLoaded() ? view()->size() : collection->size();
    const double width = calculateItemWidthForTraits(traitCollection(), size);
    // A view not laid out yet gives a negative width, for example (0 - 32 - 16) / 2 = -24, which
    // becomes 0. Fractions are cut, 163.5 to 163, because rounding up could make a row too wide
    // for its last tile.
    return QSize(int(std::max(0.0, width)), ReportsMenuCollectionViewCell::Height);
}

// A lone section has 16 above and below. With three sections the top is 0 for each, as the headers
// separate them, and only index 2 gets 16 below.
std::optional<QMargins> MainReportsMenuViewController::insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *,
                                                                               int index)
{
    const int count = int(m_sections.size());
    return QMargins(16, count < 2 ? 16 : 0, 16, index == count - 1 ? 16 : 0);
}

QSize MainReportsMenuViewController::referenceSizeForHeaderInSection(kit::CollectionView *collection, kit::FlowLayout *, int)
{
    if (m_sections.size() < 2)
        return QSize(0, 0);
    const int height = traitCollection().userInterfaceIdiom == kit::UserInterfaceIdiom::Phone ? 50 : 70;
    return QSize(collection->width(), height);
}

// Invalidating the layout and then running an empty batch update makes the grid ask for its tile
// sizes again within the transition. The m_alive test comes first, since the members may be gone
// when the block runs.
void MainReportsMenuViewController::reaskTileSizes(kit::TransitionCoordinator &coordinator)
{
    const std::weak_ptr<int> alive = m_alive;
    coordinator.animateAlongsideTransition([this, alive](kit::TransitionContext &) {
        if (alive.expired() || !m_collectionView)
            return;
        m_layout->invalidateLayout();
        m_collectionView->performBatchUpdates([] {});
    });
}

// A change of size class can alter the number of columns by itself, so the tiles are measured
// again here as well as on a change of size.
void MainReportsMenuViewController::willTransitionToTraitCollection(const kit::TraitCollection &traits,
                                                                    kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::willTransitionToTraitCollection(traits, coordinator);
    reaskTileSizes(coordinator);
}

void MainReportsMenuViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    reaskTileSizes(coordinator);
}
