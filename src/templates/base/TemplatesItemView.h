#pragma once

#include "templates/base/CellViewProtocol.h"
#include "templates/base/ItemViewWidgets.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// One column of one data row on a cover-flow card: the column's name and the cell's value and,
// by the column's type, an icon, a KPI arrow, a glyph, an action status, a navigation arrow, a
// map picture of an address or a spark chart over other columns of the row. It writes the kind
// of tap the cell offers into its model's columnType. Its subviews come from the interface file
// "TemplatesItemView"; maps, spark charts and link icons are made on the page's work queues.
class TemplatesItemView : public kit::LayoutView, public CellViewProtocol
{
public:
    static inline const QString NibName = QStringLiteral("TemplatesItemView");
    static constexpr int LongTextLength = 20;
    static constexpr double FontIconPointSize = 24;

    explicit TemplatesItemView(QWidget *parent = nullptr);
    ~TemplatesItemView() override;

    const CellViewModelRef &cellModel() const override { return m_cellModel; }
    // Stores a different model; draws nothing.
    void setCellModel(const CellViewModelRef &model) override;

    QWidget *containerView() const { return m_containerView; }
    ItemLabel *textLabel() const { return m_textLabel; }
    ItemLabel *title() const { return m_title; }
    ItemImageView *imageView() const { return m_imageView; }
    ItemImageView *kpiImageView() const { return m_kpiImageView; }
    ItemImageView *sparkImageView() const { return m_sparkImageView; }
    ItemImageView *navImageView() const { return m_navImageView; }
    ItemLabel *fontIconLabel() const { return m_fontIconLabel; }
    QWidget *mapHolderView() const { return m_mapHolderView; }
    ItemImageView *mapImageView() const { return m_mapImageView; }
    ItemActivityIndicatorView *mapActivityIndicator() const { return m_mapActivityIndicator; }
    ItemLabel *mapTitleLabel() const { return m_mapTitleLabel; }
    ItemLabel *mapSubtitleLabel() const { return m_mapSubtitleLabel; }
    ItemImageView *mapMarkerImageView() const { return m_mapMarkerImageView; }
    QWidget *separatorView() const { return m_separatorView; }
    const kit::Ref<kit::LayoutConstraint> &titleTop() const { return m_titleTop; }
    ItemLabel *centerTitleLabel() const { return m_centerTitleLabel; }
    const kit::Ref<kit::LayoutConstraint> &textLabelTopConstraint() const { return m_textLabelTopConstraint; }
    QWidget *mapSeparatorView() const { return m_mapSeparatorView; }
    QWidget *emptyStateBackgroundView() const { return m_emptyStateBackgroundView; }
    // Whether the map layer is in the view tree now.
    bool isMapAttached() const;

    void rebuildOneLayerView();
    void rebuildTwoLayerView();
    void resetView();
    void resetModel();
    void resetMapView();
    void configureLabels();
    void addMapView();
    QImage setImageByElement(const QString &element) const;
    // The grey form of the element's image, for an empty value.
    QImage disabledImageByElement(const QString &element) const;

    // The page cache keys of a cell's map and spark chart ("map12-C3", "spark12-C3").
    static PageCacheKey mapKey(const CellViewModel &model);
    static PageCacheKey sparkKey(const CellViewModel &model);
    // How many tinted element images the process has drawn; one per image name.
    static int elementTintCount();

protected:
    void layoutSubviews() override;

private:
    void renderAddress(const QString &value);
    void renderMap(const QString &value);
    // Asks for the map picture of `address` at the map's laid-out size.
    void requestMapPicture(const QString &address, const PageCacheKey &key);
    void queueMapRequest();
    void showMapPicture(const QImage &image, bool isMap);
    static bool isNoPlacePicture(const QImage &image);
    void renderLinkIcon(const QString &value);
    void renderSparkChart();
    void renderText(const QString &value);
    void navigationArrow(const QString &value);
    void layoutMapLayer();
    QString elementImageName(const QString &element, bool *tinted) const;

    CellViewModelRef m_cellModel;
    QPointer<QWidget> m_containerView;
    QPointer<ItemLabel> m_textLabel;
    QPointer<ItemLabel> m_title;
    QPointer<ItemImageView> m_imageView;
    QPointer<ItemImageView> m_kpiImageView;
    QPointer<ItemImageView> m_sparkImageView;
    QPointer<ItemImageView> m_navImageView;
    QPointer<ItemLabel> m_fontIconLabel;
    // Owned by the view also while detached from its tree.
    QPointer<QWidget> m_mapHolderView;
    QPointer<ItemImageView> m_mapImageView;
    QPointer<ItemActivityIndicatorView> m_mapActivityIndicator;
    QPointer<ItemLabel> m_mapTitleLabel;
    QPointer<ItemLabel> m_mapSubtitleLabel;
    QPointer<ItemImageView> m_mapMarkerImageView;
    QPointer<QWidget> m_separatorView;
    kit::Ref<kit::LayoutConstraint> m_titleTop;
    QPointer<ItemLabel> m_centerTitleLabel;
    kit::Ref<kit::LayoutConstraint> m_textLabelTopConstraint;
    QPointer<QWidget> m_mapSeparatorView;
    QPointer<QWidget> m_emptyStateBackgroundView;
    // The map picture asked for, and the height of the map it was drawn for: a map laid out at
    // another height (its row placed after the request) asks again at its own.
    struct MapRequest
    {
        QString address;
        PageCacheKey key;
        int height = -1;
        bool queued = false;
    };
    std::optional<MapRequest> m_mapRequest;
    // Counts the renderings; work started by one applies only while no later one has begun.
    // Shared with the work queues, which never read the view itself.
    std::shared_ptr<std::atomic<quint64>> m_rendering = std::make_shared<std::atomic<quint64>>(0);
};

// Registers the interface file "TemplatesItemView"; once per process.
void registerItemViews();
