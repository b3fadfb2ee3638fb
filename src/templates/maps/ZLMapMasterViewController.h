/*
 * Joins a map and a data grid on one page: row filtering, geocoding and marker drawing are
 * inherited from ZLMapTemplateViewController, while the overridden selection hooks work the panel
 * and the grid instead of the base's popup. The page is also the grid's data source and delegate,
 * so the grid pulls section counts, widths and cells from it through callbacks. The state those
 * callbacks answer from therefore has to be in place and consistent before the grid is reloaded.
 * Views arrive through outlet setters and are not owned here.
 */
#pragma once

#include "templates/maps/ZLFlyOverView.h"
#include "templates/maps/ZLMapTemplateViewController.h"

#include "templates/base/PageWork.h"

#include "Model/CoreData/ZLGrid.h"

#include "platform/kit/FrozenGridView.h"
#include "platform/kit/Layout.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <vector>

class QWidget;
class ZLDetailedMap;

namespace kit {
class ImageView;
class Label;
class LayoutView;
}

// The page of a "DetailedMap" tab: the map page, with the rows of a linked grid below it. A tap
// on a place fills the grid with the grid rows that share the place's key and opens a panel with
// the place's texts and a flyover; leaving the place closes the panel.
class ZLMapMasterViewController : public ZLMapTemplateViewController,
                                  public kit::FrozenGridViewDataSource,
                                  public kit::FrozenGridViewDelegate
{
public:
    // Hides any constant of this name in the base. Static members are not virtual: the base's
    // factory looks the name up in its own scope, so it never instantiates this page by this
    // identifier.
    static inline const QString Identifier = QStringLiteral("ZLMapMasterViewController");
    // The panel's open and close animation, in seconds.
    static constexpr double AccessoryAnimationDuration = 0.3;
    // While the panel is closed the map reaches this close to the bottom.
    static constexpr double ClosedBottomGap = 18;

    using Rows = ZLMapTemplateViewController::Rows;

    // Hides the base's initWithModelObject, which takes a ZLMap and builds the plain map page with
    // its popup. A call written with this class's name finds only this version.
    static kit::Ref<ZLMapMasterViewController> initWithModelObject(const platform::store::Ref<ZLDetailedMap> &modelObject);
    ZLMapMasterViewController();
    // The map's delegate is cleared by the base's destructor, which runs after this one.
    ~ZLMapMasterViewController() override;

    // --- Outlets (the interface file's) ---
    void setGridContainerView(QWidget *view) { m_gridContainerView = view; }
    // Null until the outlet has been set, and null again once the widget is destroyed, because the
    // QPointer behind it clears itself. The same holds for the other single-view outlets below, so
    // check each one before use.
    QWidget *gridContainerView() const { return m_gridContainerView; }
    void setTopContainerView(QWidget *view) { m_topContainerView = view; }
    QWidget *topContainerView() const { return m_topContainerView; }
    void setAddressContainerView(QWidget *view) { m_addressContainerView = view; }
    QWidget *addressContainerView() const { return m_addressContainerView; }
    void setSubjectLabel(kit::Label *label) { m_subjectLabel = label; }
    kit::Label *subjectLabel() const { return m_subjectLabel; }
    void setAdditionalInfoLabel(kit::Label *label) { m_additionalInfoLabel = label; }
    kit::Label *additionalInfoLabel() const { return m_additionalInfoLabel; }
    void setPhoneLabel(kit::Label *label) { m_phoneLabel = label; }
    kit::Label *phoneLabel() const { return m_phoneLabel; }
    void setAccessoryAddressLabel(kit::Label *label) { m_accessoryAddressLabel = label; }
    kit::Label *accessoryAddressLabel() const { return m_accessoryAddressLabel; }
    void setGridTitleLabel(kit::Label *label) { m_gridTitleLabel = label; }
    kit::Label *gridTitleLabel() const { return m_gridTitleLabel; }
    void setPhoneImageView(kit::ImageView *view) { m_phoneImageView = view; }
    kit::ImageView *phoneImageView() const { return m_phoneImageView; }
    void setCarImageView(kit::ImageView *view) { m_carImageView = view; }
    kit::ImageView *carImageView() const { return m_carImageView; }
    void setFlyOverView(ZLFlyOverView *view) { m_flyOverView = view; }
    ZLFlyOverView *flyOverView() const { return m_flyOverView; }
    // The list holds plain pointers, unlike the single outlets: no entry turns null when its
    // widget goes, so the widgets must live as long as the list is used.
    void setBorderViews(const QList<QWidget *> &views) { m_borderViews = views; }
    void setSeparatorViews(const QList<QWidget *> &views) { m_separatorViews = views; }
    void setBottomViewBottom(const kit::Ref<kit::LayoutConstraint> &constraint) { m_bottomViewBottom = constraint; }
    // Hands out a reference to the member, so it follows a later call of the setter; copy the Ref
    // to hold on to the present constraint.
    const kit::Ref<kit::LayoutConstraint> &bottomViewBottom() const { return m_bottomViewBottom; }
    void setTopViewHeight(const kit::Ref<kit::LayoutConstraint> &constraint) { m_topViewHeight = constraint; }
    const kit::Ref<kit::LayoutConstraint> &topViewHeight() const { return m_topViewHeight; }
    // Made on first read: the map area ends 18 points above the view's bottom.
    const kit::Ref<kit::LayoutConstraint> &topViewBottom();

    // --- State ---
    const platform::store::Ref<ZLDetailedMap> &detailedMapModelObject() const { return m_detailedMapModelObject; }
    const platform::store::Ref<ZLGrid> &gridModelObject() const { return m_gridModelObject; }
    kit::FrozenGridView *gridView() const { return m_gridView; }
    // This and the other list getters return references into the page. They show whatever the page
    // holds at the time of reading, so a caller that needs the lists unchanged across a reload
    // must copy them.
    const QList<ZLGrid::Columns> &gridsArray() const { return m_gridsArray; }
    const Rows &allGridRowsArray() const { return m_allGridRowsArray; }
    const Rows &gridRowsArray() const { return m_gridRowsArray; }
    const QList<QList<double>> &columnWidthArray() const { return m_columnWidthArray; }
    double tableWidth() const { return m_tableWidth; }
    double freezeSectionWidth() const { return m_freezeSectionWidth; }
    bool isFreezeColumnInGrid() const { return m_isFreezeColumnInGrid; }
    bool isOutGridActions() const { return m_isOutGridActions; }
    int outGridActionIndex() const { return m_outGridActionIndex; }
    bool isAscendingSort() const { return m_isAscendingSort; }
    QString sortedColumnID() const { return m_sortedColumnID; }
    // Not const on purpose of use: callers work on the page's own PageWork, not on a copy.
    PageWork &pageWork() { return m_work; }
    // How often the grid was reloaded (tests, benchmark).
    int reloadCount() const { return m_reloads; }

    static bool isCellTypeIcon(const QString &columnType);

    // --- Lifecycle and the template base's hooks ---
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    // The base's version recomputes the shown rows from the slicers and the filter dictionary, and
    // redraws the markers once the locations are known. An override that does not call it has to
    // do both.
    void filter() override;
    void updateDataItemID(const QString &dataItemID) override;
    void scrollToTop() override;

    // --- The map's delegate ---
    void didSelectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view) override;
    // The base's version gives the marker its data colour back. A marker turned to the selected
    // colour keeps it until recolorMapMarker runs, so the override has to see to that by one way
    // or the other.
    void didDeselectAnnotationView(platform::maps::MapView &map, platform::maps::AnnotationView &view) override;

    // --- The grid ---
    void layoutGridForSize(const QSize &size);
    QList<QList<double>> getTableColumnsWidthArrayForViewWidth(double viewWidth);
    void resetShadow();

    // --- The panel ---
    void setAccessoriesForAnnotaion(const ZLMapPointAnnotation &annotation);
    void accesoryViewOpen(bool open, bool aninamted);
    void openAccessoryViewDuration(double duration);
    void closeAccesoryViewDuration(double duration);
    void openMaps(QWidget *sender);
    void openPhone(QWidget *sender);

    // --- The grid view's data source and delegate ---
    int numberOfSectionsInGridView(kit::FrozenGridView *grid) override;
    double widthForSection(kit::FrozenGridView *grid, int section) override;
    int numberOfRowsInGridView(kit::FrozenGridView *grid) override;
    int numberOfColumnsInSection(kit::FrozenGridView *grid, int section) override;
    double widthForColumnAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    kit::FrozenGridViewCell *cellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    kit::FrozenGridViewCell *headerCellForIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    void didSelectHeaderAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath) override;
    void didSelectCellAtIndexPath(kit::FrozenGridView *grid, const kit::GridIndexPath &indexPath, const QPoint &point) override;
    // The arguments are unnamed because the answer does not depend on them: a selected cell may be
    // deselected wherever it lies.
    bool shouldDeselectCellAtIndexPath(kit::FrozenGridView *, const kit::GridIndexPath &) override { return true; }

private:
    ZLGrid::ColumnRef columnAt(int section, int column) const;
    void reloadGrid();
    void stylePanel();
    void layoutRootIfNeeded();
    static QImage sortImage(bool ascending);

    // The base reads its own m_mapModelObject for rows, slicers and marker colours, not this
    // reference. Setting this one alone leaves the base without a map; setUpWithMap gives it one.
    platform::store::Ref<ZLDetailedMap> m_detailedMapModelObject;
    platform::store::Ref<ZLGrid> m_gridModelObject;
    // Does not own the grid. It turns null by itself when the grid is destroyed, for instance
    // together with its parent widget.
    QPointer<kit::FrozenGridView> m_gridView;
    QPointer<QWidget> m_gridContainerView;
    QPointer<QWidget> m_topContainerView;
    QPointer<QWidget> m_addressContainerView;
    QPointer<kit::Label> m_subjectLabel;
    QPointer<kit::Label> m_additionalInfoLabel;
    QPointer<kit::Label> m_phoneLabel;
    QPointer<kit::Label> m_accessoryAddressLabel;
    QPointer<kit::Label> m_gridTitleLabel;
    QPointer<kit::ImageView> m_phoneImageView;
    QPointer<kit::ImageView> m_carImageView;
    QPointer<ZLFlyOverView> m_flyOverView;
    QList<QWidget *> m_borderViews;
    QList<QWidget *> m_separatorViews;
    kit::Ref<kit::LayoutConstraint> m_bottomViewBottom;
    kit::Ref<kit::LayoutConstraint> m_topViewHeight;
    // Stays null until topViewBottom() is first called, so go through that method rather than
    // reading the member.
    kit::Ref<kit::LayoutConstraint> m_topViewBottom;

    QList<ZLGrid::Columns> m_gridsArray;
    Rows m_allGridRowsArray;
    Rows m_gridRowsArray;
    QList<QList<double>> m_columnWidthArray;
    double m_tableWidth = 0;
    double m_freezeSectionWidth = 0;
    bool m_isFreezeColumnInGrid = false;
    bool m_isOutGridActions = false;
    int m_outGridActionIndex = 0;
    // Starts false while m_sortedColumnID starts empty, so false alone does not tell a descending
    // sort from a grid that has not been sorted yet. Read the two together.
    bool m_isAscendingSort = false;
    QString m_sortedColumnID;
    PageWork m_work{QStringLiteral("zenlark.olgridimagetask"), QStringLiteral("zenlark.olgridmaptask.mapask")};
    int m_reloads = 0;
};
