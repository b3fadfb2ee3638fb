#pragma once

#include "templates/maps/DetailedTableView.h"
#include "templates/maps/MapDetailedTableViewCell.h"
#include "templates/maps/ZLFlyOverView.h"

#include "ui/ZLAlertBaseViewController.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"
#include "platform/location/Coordinate.h"
#include "platform/store/Ref.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QPushButton;
class ZLDIRow;
class ZLMapDetailedViewController;

namespace kit {
class ImageView;
class Label;
}

// The owner of a place popup; it dismisses the popup on each of these.
class ZLMapDetailedViewControllerDelegate
{
public:
    virtual ~ZLMapDetailedViewControllerDelegate() = default;
    virtual void mapDetailedViewControllerDidEnd(ZLMapDetailedViewController *controller) = 0;
    virtual void mapDetailedViewController(ZLMapDetailedViewController *controller,
                                           const platform::store::Ref<ZLDIRow> &didSelectReportNavigationForRow) = 0;
    virtual void mapDetailedViewController(ZLMapDetailedViewController *controller, const QString &wantToAddContact) = 0;
};

// The popup over a map that lists the rows at one place: a header with the address and the
// directions button, a flyover of the place, and one row per data row with its phone and
// report-navigation buttons. It never dismisses itself: every way out is a message to its owner.
class ZLMapDetailedViewController : public ZLAlertBaseViewController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate,
                                    public MapDetailedTableViewCellDelegate,
                                    public DetailedTableViewDelegate
{
public:
    static inline const QString StoryboardName = QStringLiteral("SharedViewControllers");
    static inline const QString Identifier = QStringLiteral("ZLMapDetailedViewController");
    static inline const QString kSubject = QStringLiteral("subject");
    static inline const QString kPhone = QStringLiteral("phone");
    static inline const QString kAdditionalInfo = QStringLiteral("additionalInfo");
    // The header's shadow and the flyover's corners, in points.
    static constexpr double HeaderShadowOpacity = 0.3;
    static constexpr double HeaderShadowRadius = 2;
    static constexpr double FlyOverCornerRadius = 2;
    // A row identifier to its texts under the keys above.
    using RowsData = QHash<qint64, QHash<QString, QString>>;

    ZLMapDetailedViewController();

    // --- Outlets (each styled as it is connected) ---
    QWidget *blurView() const { return m_blurView; }
    void setBlurView(QWidget *view) { m_blurView = view; }
    QWidget *addressView() const { return m_addressView; }
    void setAddressView(QWidget *view);
    QWidget *containerView() const { return m_containerView; }
    void setContainerView(QWidget *view) { m_containerView = view; }
    DetailedTableView *itemsTableView() const { return m_itemsTableView; }
    void setItemsTableView(DetailedTableView *table);
    ZLFlyOverView *flyOverView() const { return m_flyOverView; }
    void setFlyOverView(ZLFlyOverView *view);
    QWidget *headerView() const { return m_headerView; }
    void setHeaderView(QWidget *view);
    QWidget *flyOverContainerView() const { return m_flyOverContainerView; }
    void setFlyOverContainerView(QWidget *view) { m_flyOverContainerView = view; }
    kit::ImageView *carImageView() const { return m_carImageView; }
    void setCarImageView(kit::ImageView *view);
    kit::Ref<kit::LayoutConstraint> headerTop() const { return m_headerTop; }
    void setHeaderTop(kit::Ref<kit::LayoutConstraint> constraint) { m_headerTop = std::move(constraint); }
    kit::Ref<kit::LayoutConstraint> headerLeft() const { return m_headerLeft; }
    void setHeaderLeft(kit::Ref<kit::LayoutConstraint> constraint) { m_headerLeft = std::move(constraint); }
    kit::Ref<kit::LayoutConstraint> headerRight() const { return m_headerRight; }
    void setHeaderRight(kit::Ref<kit::LayoutConstraint> constraint) { m_headerRight = std::move(constraint); }
    kit::Label *headerAddressLabel() const { return m_headerAddressLabel; }
    void setHeaderAddressLabel(kit::Label *label);
    QPushButton *directionsButton() const { return m_directionsButton; }
    void setDirectionsButton(QPushButton *button);

    // --- What the owner sets ---
    ZLMapDetailedViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ZLMapDetailedViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    const QList<platform::store::Ref<ZLDIRow>> &rowsArray() const { return m_rowsArray; }
    void setRowsArray(const QList<platform::store::Ref<ZLDIRow>> &rows) { m_rowsArray = rows; }
    const RowsData &rowsData() const { return m_rowsData; }
    void setRowsData(const RowsData &data) { m_rowsData = data; }
    bool hasNavigation() const { return m_hasNavigation; }
    void setHasNavigation(bool has) { m_hasNavigation = has; }
    QString address() const { return m_address; }
    void setAddress(const QString &address);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    platform::location::Coordinate placeCoords() const { return m_placeCoords; }
    void setPlaceCoords(const platform::location::Coordinate &coords) { m_placeCoords = coords; }
    const QVariantMap &placeDict() const { return m_placeDict; }
    void setPlaceDict(const QVariantMap &dict) { m_placeDict = dict; }

    // The header's top space for a screen of height `height`.
    double optimalTopSpaceForHeight(double height) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool closeOnEscape() override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *, int) override { return 0; }
    double heightForFooterInSection(kit::TableView *, int) override { return 0; }
    int estimatedHeightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &) override { return 83; }

    void detailedTableViewDidSelectEmprySpace(DetailedTableView *table) override;
    void mapCell(MapDetailedTableViewCell *cell, const platform::store::Ref<ZLDIRow> &didSelectReportNavigationForRow) override;
    void mapCell(MapDetailedTableViewCell *cell, const QString &didSelectPhone, QWidget *fromSourceView) override;

    // The phone sheet (Call, Text, Skype, Add contact) for a row's phone text, pointing at the
    // tapped button; nothing for an empty text.
    void openPhoneController(const QString &forPhone, QWidget *forSourceView);
    // The directions sheet (Apple Maps, Google Maps, Waze) to the place.
    void openNavigationControllerForPhone();
    void close();

    // The digits of a phone text, with its one leading "+" kept: "+44 20 7946 0958" is
    // "+442079460958", not another number. Empty when the text has no digit.
    static QString dialDigits(const QString &phone);
    // The skin's action-sheet colour when it reads on the sheet, else invalid (the kit's own).
    static QColor sheetTint();

    // Settings: where the outside apps' store pages and the web maps are.
    static inline const QString kDirectionsAddressKey = QStringLiteral("MapsDirectionsAddress");

    kit::Ref<kit::AnimatedTransitioning> animatorForPresent() override;
    kit::Ref<kit::AnimatedTransitioning> animatorForDismiss() override;

    // Lays the popup out from its constraints (the scene's layout).
    void layoutPopup();

private:
    void openAppleMapsForCoords(const platform::location::Coordinate &coords, const QVariantMap &addressDict);
    void openGoogleMapsForAddress(const QString &address);
    void openWazeForCoords(const platform::location::Coordinate &coords);
    void callToPhoneNumber(const QString &phone);
    void openSkypeForNumber(const QString &phone);
    void addContactWithNumber(const QString &phone);
    void sendSMSToNumber(const QString &phone);
    void showAlert(const QString &message);
    void presentSheet(const kit::Ref<kit::ViewController> &sheet);

    QPointer<QWidget> m_blurView;
    QPointer<QWidget> m_addressView;
    QPointer<QWidget> m_containerView;
    QPointer<DetailedTableView> m_itemsTableView;
    QPointer<ZLFlyOverView> m_flyOverView;
    QPointer<QWidget> m_headerView;
    QPointer<QWidget> m_flyOverContainerView;
    QPointer<kit::ImageView> m_carImageView;
    kit::Ref<kit::LayoutConstraint> m_headerTop;
    kit::Ref<kit::LayoutConstraint> m_headerLeft;
    kit::Ref<kit::LayoutConstraint> m_headerRight;
    QPointer<kit::Label> m_headerAddressLabel;
    QPointer<QPushButton> m_directionsButton;

    kit::DelegateRef<ZLMapDetailedViewControllerDelegate> m_delegate;
    QList<platform::store::Ref<ZLDIRow>> m_rowsArray;
    RowsData m_rowsData;
    bool m_hasNavigation = false;
    QString m_address;
    double m_rowHeight = 83;
    platform::location::Coordinate m_placeCoords;
    QVariantMap m_placeDict;
};
