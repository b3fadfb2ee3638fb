#pragma once

#include "templates/lists/ZLGroupedFrameTableViewCell.h"

#include "platform/kit/ActivityIndicatorView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QPointer>
#include <QSizeF>

// The list row of an "Address" column shown as a map: the column's name, the address, an
// address icon (where popovers for the row point) and a static map picture of the address,
// made on the page's map work queue and kept in the page's cache. A picture that arrives after
// the cell moved to another row goes only into the cache, under the row it was made for.
// Loaded from the interface file of its name.
class ZLTemplatesMapTableViewCell : public ZLGroupedFrameTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesMapTableViewCell");
    static inline const QString CachePrefix = QStringLiteral("map");
    static constexpr int MapHeight = 145;
    // The map picture's corners.
    static constexpr double MapCornerRadius = 1.0;

    explicit ZLTemplatesMapTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QWidget *emptyStateBackgroundView() const { return m_emptyStateBackgroundView; }
    void setEmptyStateBackgroundView(QWidget *view) { m_emptyStateBackgroundView = view; }
    kit::ActivityIndicatorView *mapActivityIndicator() const { return m_mapActivityIndicator; }
    void setMapActivityIndicator(kit::ActivityIndicatorView *view) { m_mapActivityIndicator = view; }
    kit::ImageView *mapImageView() const { return m_mapImageView; }
    // Clips its picture to its bounds with slightly rounded corners.
    void setMapImageView(kit::ImageView *view);
    kit::ImageView *addressIcon() const { return m_addressIcon; }
    // The address icon recoloured with the skin's selected cell colour.
    void setAddressIcon(kit::ImageView *view);
    kit::Label *subTitleLabel() const { return m_subTitleLabel; }
    // The skin's subtitle font and general text colour.
    void setSubTitleLabel(kit::Label *label);
    // The map frame's own separator outlet (the frame's is `seperatorView`).
    HairlineView *separatorView() const { return seperatorView(); }

    void draw() override;
    // The address icon's bounds, in the cell's coordinates.
    QRect popUpSourceRect() const override;
    void prepareForReuse() override;

    // The size map pictures are asked for: the screen's longer side by the map's height, the
    // same in both orientations.
    static QSizeF requestSize();

    static constexpr int IconSize = 24;

protected:
    int rowHeight() const override { return 224; }
    void layOutContainer(const QSize &size) override;

private:
    void showEmptyState(const CellViewModelRef &model, const PageCacheKey &key);
    void applyAnswer(const QImage &picture, bool isMap, const PageCacheKey &key);

    QPointer<QWidget> m_emptyStateBackgroundView;
    QPointer<kit::ActivityIndicatorView> m_mapActivityIndicator;
    QPointer<kit::ImageView> m_mapImageView;
    QPointer<kit::ImageView> m_addressIcon;
    QPointer<kit::Label> m_subTitleLabel;
};
