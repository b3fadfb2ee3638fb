#pragma once

#include "templates/base/CellViewProtocol.h"

#include "ui/TriangleView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

// The icon images of grid items.
extern const QString actionIcon;
extern const QString addressIcon;
extern const QString navigationIcon;
extern const QString urlIcon;
extern const QString emailIcon;
extern const QString mobilePhoneIcon;
extern const QString landPhoneIcon;
extern const QString actionIconOrange;
extern const QString actionIconGreen;
extern const QString actionIconRed;
extern const QString actionIconSent;

// The content of one data cell of the grid templates, drawn in one of two ways: the one-layer
// rendering of the simple grid (icon-only cells, spark charts, in-grid actions, navigation
// arrows and text) and the two-layer rendering of the grid (text with a few icon kinds). It
// writes the kind of cell it showed into its model's columnType, which the page's tap handler
// reads. One icon view and one label serve both layouts; the secondary names point at them.
class GridItemView : public QWidget, public CellViewProtocol
{
public:
    explicit GridItemView(const QRect &frame = {}, QWidget *parent = nullptr);
    ~GridItemView() override;

    // Builds the five subviews; once.
    void awakeFromNib();

    const CellViewModelRef &cellModel() const override { return m_cellModel; }
    // Stores a different model; draws nothing.
    void setCellModel(const CellViewModelRef &model) override;

    bool isFrozen() const { return m_isFrozen; }
    void setIsFrozen(bool frozen) { m_isFrozen = frozen; }
    bool showsPrimary() const { return m_showsPrimary; }

    QWidget *primaryView() const { return m_primaryView; }
    void setPrimaryView(QWidget *view) { m_primaryView = view; }
    QWidget *secondaryView() const { return m_secondaryView; }
    void setSecondaryView(QWidget *view) { m_secondaryView = view; }
    kit::ImageView *navPrimaryImageView() const { return m_navPrimaryImageView; }
    kit::ImageView *primaryImageView() const { return m_primaryImageView; }
    kit::ImageView *sparkImageView() const { return m_sparkImageView; }
    kit::Label *primaryTextLabel() const { return m_primaryTextLabel; }
    TriangleView *triangleView() const { return m_triangleView; }
    kit::Label *secondaryTextLabel() const { return m_secondaryTextLabel; }
    kit::ImageView *secondaryImageView() const { return m_secondaryImageView; }

    void layoutSubviews();
    void showPrimaryView();
    void showSecondaryView();
    void resizePrimary();
    void resizeSecondary();
    void resetView();
    void showsTriangle(bool shows);

    // Lets the parent paint the text while the view shows nothing but its label (no image, no
    // triangle, no ground or effect of its own): the view and its subviews then stay out of the
    // window's paints (their updates off), which spares a painter and a pass apiece for every
    // cell in every frame, and the parent draws the label (kit::Label::paintContents) whenever
    // textPaintedByParent() says so.
    void setParentPaintsPlainText(bool paints);
    bool textPaintedByParent() const { return m_textHandedOver; }

    // Both flags are the grid cell's and play no part in the drawing.
    void rebuildOneLayerViewIsOdd(bool isOdd, bool isFrozen);
    void rebuildTwoLayerViewIsOdd(bool isOdd, bool isFrozen);

    // Whether the type is one of the icon-only types.
    static bool isCellTypeIcon(const QString &columnType);

    // Icons (GridItemView+Icons.cpp).
    QImage imageForElement(const QString &element) const;
    QImage cachedIconImageForKey(const QString &imageName) const;
    QImage emptyIconImageForKey(const QString &element) const;
    QImage setKPIImageByName(const QString &name) const;
    // How many tinted and disabled icons the process has drawn; the caches keep it to one per
    // image name.
    static int iconTintCount();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void oneLayerTextSteps(const QString &value, const QString &formatted);
    void oneLayerSparkChart();
    void startUrlIconTask(const QString &link);
    void showNavigationArrowByRule(const QString &value);
    void showFontIcon(const QString &value);
    // Hands the text to the parent, or takes it back, as what the view shows now allows.
    void handOverPlainText();
    struct HandOverAtEnd;
    // The image name an element stands for in this view's cell; empty for no image.
    QString imageNameForElement(const QString &element) const;

    CellViewModelRef m_cellModel;
    bool m_isFrozen = false;
    bool m_showsPrimary = true;
    bool m_awoken = false;
    bool m_parentPaintsPlainText = false;
    bool m_textHandedOver = false;
    QPointer<QWidget> m_primaryView;
    QPointer<QWidget> m_secondaryView;
    QPointer<kit::ImageView> m_navPrimaryImageView;
    QPointer<kit::ImageView> m_primaryImageView;
    QPointer<kit::ImageView> m_sparkImageView;
    QPointer<kit::Label> m_primaryTextLabel;
    QPointer<TriangleView> m_triangleView;
    QPointer<kit::Label> m_secondaryTextLabel;
    QPointer<kit::ImageView> m_secondaryImageView;
    // Counts the renderings; work started by one applies only while no later one has begun.
    // Shared with the work queues, which never read the view itself.
    std::shared_ptr<std::atomic<quint64>> m_rendering = std::make_shared<std::atomic<quint64>>(0);
};
