#pragma once

#include "templates/cards/ZLXibViewModel.h"

#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLXibMapping.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class ZLCustomLabel;
class ZLCustomImageView;
namespace kit {
class ImageView;
}

// Shows one row of a card template through the template's card layout: the layout is built
// once from the card's document, then every row handed over fills its mapped elements (texts,
// glyphs, images, mini charts, action names) and taps on them go to the delegate by tag.
class ZLXibView : public QWidget
{
    Q_OBJECT

public:
    static constexpr quint64 DetailTriggerTag = 9999;
    static constexpr quint64 FirstMappedTag = 100;
    static constexpr quint64 FirstElementsTag = 200;

    explicit ZLXibView(QWidget *parent = nullptr);

    const ZLXibViewModelRef &viewModel() const { return m_viewModel; }
    // A missing model or the one already shown changes nothing.
    void setViewModel(const ZLXibViewModelRef &model);
    std::shared_ptr<ZLXibViewDelegate> delegate() const { return m_viewModel ? m_viewModel->delegate.lock() : nullptr; }

    // How many layouts this view has instantiated (one, once it has a model with a layout).
    int buildCount() const { return m_buildCount; }
    // The first top-level view of the card's document, newly built; nullptr when there is none.
    std::unique_ptr<QWidget> xibView() const;

    void populateData();
    void fixLabels();

    // The column value as the card shows it: dates, numbers, percentages and currencies by the
    // column's format. Numbers are read in the server's form; shown in the device's.
    static QString formatTextAtColumn(const QString &text, const ZLGridColumn *column);

    // The key of the chart of a column and row.
    static QString chartKey(const QString &columnID, qint64 rowID);
    // How long after a bind map and spark work is queued.
    static constexpr int PictureRequestDelayMilliseconds = 100;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildView();
    void registerDetailedTrigger();
    void populateViewForActionID(QWidget *view, const QString &actionID);
    void populateViewWithGridColumn(QWidget *view, const ZLGridColumn *column, bool showsData, bool disablesMap,
                                    bool disablesPin);
    void populateSmartColumnCustomLabel(ZLCustomLabel *label, bool isEnabled);
    void populateLabelColor(QLabel *label, const ZLGridColumn *column);
    void populateImageView(kit::ImageView *view, const ZLGridColumn *column, const QString &value, bool disablesMap,
                           bool disablesPin);
    void populateZLImageView(ZLCustomImageView *view, const ZLGridColumn *column, const QString &value,
                             bool disablesMap, bool disablesPin);
    void populateMapSnapshot(kit::ImageView *view, const ZLGridColumn *column, const QString &value, bool disablesPin);
    void populateSparkChart(kit::ImageView *view, const ZLGridColumn *column);
    void populateWebImage(ZLCustomImageView *view, const ZLGridColumn *column, const QString &value);
    // Whether this view still shows the row and column a picture was asked for.
    bool showsKey(const QString &prefix, const QString &columnID, const QString &key) const;
    void drawViewForGridColumn(QWidget *view, const ZLGridColumn *column, const QString &value);
    void connectButton(QAbstractButton *button);
    void addTapRecognizer(QWidget *view);
    void reportTap(QWidget *view, bool isButton);
    CardSharedCacheRef sharedCache() const;

    ZLXibViewModelRef m_viewModel;
    QPointer<QWidget> m_content;
    QList<platform::store::Ref<ZLXibMapping>> m_xibMappingsArray;
    bool m_mappingsLoaded = false;
    QHash<qint64, QColor> m_originalColorsDict;
    int m_buildCount = 0;
};
