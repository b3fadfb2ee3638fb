#include "templates/base/GridItemView.h"

#include "platform/kit/Font.h"
#include "templates/base/ItemViewSupport.h"
#include "templates/base/ZLChartImagesFactory.h"
#include "templates/base/ZLDetector.h"

#include "ui/TriangleView.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLGrid.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QChildEvent>
#include <QEvent>
#include <QSet>

namespace griditemview {

constexpr int TriangleSide = 8;
constexpr int IconInset = 15;
constexpr int ArrowSlotOffset = 15;
constexpr int ArrowSlotWidth = 10;
constexpr int SecondaryIconSlot = 37;
constexpr int SecondaryIconWidth = 32;
constexpr int LongTextLength = 20;
constexpr double FontIconPointSize = 22;

bool isEmptyValue(const QString &value)
{
    return value.isEmpty();
}

// An image view shows only while it holds an image: one without draws nothing, and no frame
// need visit it.
void showImage(kit::ImageView *view, const QImage &image)
{
    if (!view)
        return;
    view->setImage(image);
    view->setVisible(!image.isNull());
}

QString formattedText(const QString &value, const ZLGridColumn *column)
{
    if (column && column->format())
        return NSStringFormats::formatForGridColumn(value, column);
    return value;
}

} // namespace griditemview

using namespace griditemview;

GridItemView::GridItemView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    awakeFromNib();
}

GridItemView::~GridItemView()
{
    // Work still queued for this view finds a later rendering and applies nothing.
    m_rendering->fetch_add(1);
}

void GridItemView::awakeFromNib()
{
    if (m_awoken)
        return;
    m_awoken = true;
    const QRect bounds = rect();
    m_primaryImageView = new kit::ImageView({}, this);
    m_primaryImageView->setGeometry(bounds);
    m_primaryImageView->setContentMode(kit::ImageView::ContentMode::Center);
    m_navPrimaryImageView = new kit::ImageView({}, this);
    m_navPrimaryImageView->setGeometry(bounds);
    m_navPrimaryImageView->setContentMode(kit::ImageView::ContentMode::Center);
    m_primaryTextLabel = new kit::Label({}, this);
    m_primaryTextLabel->setGeometry(2, 0, bounds.width() - 2, bounds.height());
    m_primaryTextLabel->setNumberOfLines(2);
    m_sparkImageView = new kit::ImageView({}, this);
    m_sparkImageView->setGeometry(bounds);
    m_sparkImageView->setContentMode(kit::ImageView::ContentMode::ScaleToFill);
    m_triangleView = new TriangleView(this);
    m_triangleView->setGeometry(bounds.width() - TriangleSide, bounds.height() - TriangleSide, TriangleSide, TriangleSide);
    m_secondaryImageView = m_primaryImageView;
    m_secondaryTextLabel = m_primaryTextLabel;
    for (kit::ImageView *view : {m_primaryImageView.data(), m_navPrimaryImageView.data(), m_sparkImageView.data()})
        showImage(view, QImage());
}

void GridItemView::setParentPaintsPlainText(bool paints)
{
    m_parentPaintsPlainText = paints;
    handOverPlainText();
}

void GridItemView::handOverPlainText()
{
    kit::Label *label = m_primaryTextLabel;
    bool plain = m_parentPaintsPlainText && label && parentWidget() && !autoFillBackground() && !graphicsEffect()
                 && !label->autoFillBackground() && !label->graphicsEffect();
    for (const QObject *child : children()) {
        if (!plain)
            break;
        if (child != label && child->isWidgetType() && !static_cast<const QWidget *>(child)->isHidden())
            plain = false;
    }
    if (plain == m_textHandedOver)
        return;
    m_textHandedOver = plain;
    // Turned back on, the view asks for its own paint; the parent shows its text, or no longer.
    setUpdatesEnabled(!plain);
    if (label)
        label->setPaintedBy(plain ? parentWidget() : nullptr);
}

void GridItemView::childEvent(QChildEvent *event)
{
    // Every subview is watched: one that shows takes the drawing back from the parent, and one
    // that goes may let the parent have it.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    else if (event->removed())
        handOverPlainText();
    QWidget::childEvent(event);
}

bool GridItemView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_parentPaintsPlainText && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        handOverPlainText();
    return QWidget::eventFilter(watched, event);
}

void GridItemView::setCellModel(const CellViewModelRef &model)
{
    if (model != m_cellModel)
        m_cellModel = model;
}

void GridItemView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_sparkImageView)
        m_sparkImageView->setGeometry(rect());
    layoutSubviews();
}

void GridItemView::layoutSubviews()
{
    if (m_showsPrimary)
        resizePrimary();
    else
        resizeSecondary();
}

void GridItemView::showPrimaryView()
{
    m_showsPrimary = true;
    resizePrimary();
}

void GridItemView::showSecondaryView()
{
    m_showsPrimary = false;
    resizeSecondary();
}

void GridItemView::resizePrimary()
{
    const int w = width();
    const int h = height();
    const double padding = m_cellModel ? m_cellModel->rightPadding() : 0;
    if (m_primaryImageView)
        m_primaryImageView->setGeometry(w >= 2 * IconInset ? QRect(IconInset, 0, w - 2 * IconInset, h) : QRect());
    QRectF label(padding, 0, w - padding, h);
    if (label.width() < 2 || !(label.height() > 0))
        label.setWidth(w);
    if (label.isEmpty())
        label = QRectF();
    if (m_primaryTextLabel)
        m_primaryTextLabel->setGeometry(label.toRect());
    if (m_navPrimaryImageView)
        m_navPrimaryImageView->setGeometry(w - ArrowSlotOffset, 0, ArrowSlotWidth, h);
    if (m_triangleView)
        m_triangleView->setGeometry(w - TriangleSide, h - TriangleSide, TriangleSide, TriangleSide);
}

void GridItemView::resizeSecondary()
{
    const int w = width();
    const int h = height();
    const double padding = m_cellModel ? m_cellModel->rightPadding() : 0;
    if (m_primaryImageView)
        m_primaryImageView->setGeometry(w - SecondaryIconSlot, 0, SecondaryIconWidth, h);
    if (m_primaryTextLabel) {
        const QRectF label(padding, 0, std::max(0.0, w - padding - SecondaryIconSlot), h);
        m_primaryTextLabel->setGeometry(label.toRect());
    }
}

void GridItemView::resetView()
{
    m_rendering->fetch_add(1);
    for (kit::ImageView *view : {m_primaryImageView.data(), m_navPrimaryImageView.data(), m_sparkImageView.data()})
        showImage(view, QImage());
    SkinManager &skin = SkinManager::defaultManager();
    if (m_primaryTextLabel) {
        m_primaryTextLabel->setText(QStringLiteral(""));
        m_primaryTextLabel->setVisible(true);
        m_primaryTextLabel->setTextColor(skin.colors().generalTextColor());
        if (const std::optional<QFont> font = skin.fonts().gridText())
            kit::setOwnFont(m_primaryTextLabel, *font);
        // A font icon centres its glyph; every other value starts at the leading edge.
        m_primaryTextLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (m_triangleView)
        m_triangleView->setHidden(true);
}

void GridItemView::showsTriangle(bool shows)
{
    if (!m_triangleView)
        return;
    m_triangleView->setHidden(!shows);
    if (shows)
        m_triangleView->raise();
}

bool GridItemView::isCellTypeIcon(const QString &columnType)
{
    static const QSet<QString> cellTypeIcons = {
        QStringLiteral("DeepLink"), QStringLiteral("FontIcon"), QStringLiteral("Icon"),
        QStringLiteral("KPI"),      QStringLiteral("Phone"),    QStringLiteral("Email"),
        QStringLiteral("URL"),      QStringLiteral("Navigation"), QStringLiteral("Address"),
        QStringLiteral("OutGridActions"), QStringLiteral("Action"),
    };
    return cellTypeIcons.contains(columnType);
}

void GridItemView::showNavigationArrowByRule(const QString &value)
{
    const ZLGridColumn *column = m_cellModel ? m_cellModel->metaDataColumn().get() : nullptr;
    if (!column || !column->navigation() || !m_navPrimaryImageView)
        return;
    if (column->content().toLower() == QLatin1String("true") && isEmptyValue(value))
        return;
    showImage(m_navPrimaryImageView, imageForElement(QStringLiteral("Navigation")));
}

void GridItemView::showFontIcon(const QString &value)
{
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    if (isEmptyValue(value) || !m_primaryTextLabel)
        return;
    const platform::store::Ref<ZLAppIcon> icon = column->fontIcon();
    const QString fontName = icon ? icon->fontName() : QString();
    QFont font = SkinFonts::fontWithName(fontName, FontIconPointSize).value_or(QFont(fontName));
    kit::setFontSize(font, FontIconPointSize);
    m_primaryTextLabel->setVisible(true);
    m_primaryTextLabel->setFont(font);
    if (icon && icon->fontColor().isValid())
        m_primaryTextLabel->setTextColor(icon->fontColor());
    m_primaryTextLabel->setText(ZLFormats::unicodeForValue(value));
    m_primaryTextLabel->setTextAlignment(Qt::AlignCenter);
}

// Whatever a rendering ends with, the parent is told whether it draws the text.
struct GridItemView::HandOverAtEnd
{
    GridItemView *view;
    ~HandOverAtEnd() { view->handOverPlainText(); }
};

void GridItemView::rebuildOneLayerViewIsOdd(bool, bool)
{
    const HandOverAtEnd handOver{this};
    resetView();
    if (!m_cellModel) {
        showPrimaryView();
        return;
    }
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    const ZLDICell *cell = m_cellModel->diCell().get();
    const QString value = cell ? cell->value() : QString();
    const QString type = column ? column->columnType() : QString();
    bool keepsSecondary = false;

    const auto setIcon = [this](const QImage &image) {
        if (m_primaryImageView)
            showImage(m_primaryImageView, image);
    };
    const auto elementIcon = [&](const QString &element) {
        setIcon(isEmptyValue(value) ? emptyIconImageForKey(element) : imageForElement(element));
    };

    if (column && isCellTypeIcon(type)) {
        if (type == QLatin1String("Address")) {
            m_cellModel->setColumnType(type);
            elementIcon(QStringLiteral("Address"));
        } else if (type == QLatin1String("KPI")) {
            m_cellModel->setColumnType(type);
            setIcon(NSStringFormats::kpiImage(value));
            showNavigationArrowByRule(value);
        } else if (type == QLatin1String("URL")) {
            m_cellModel->setColumnType(type);
            if (isEmptyValue(value))
                setIcon(emptyIconImageForKey(QStringLiteral("URL")));
            else
                startUrlIconTask(value);
        } else if (type == QLatin1String("Icon")) {
            m_cellModel->setColumnType(type);
            if (!isEmptyValue(value))
                setIcon(bundleIconNamed(value));
            showNavigationArrowByRule(value);
        } else if (type == QLatin1String("FontIcon")) {
            m_cellModel->setColumnType(type);
            showFontIcon(value);
        } else if (type == QLatin1String("DeepLink")) {
            m_cellModel->setColumnType(type);
            if (column->content().toLower() == QLatin1String("salesforce")) {
                if (m_primaryTextLabel)
                    m_primaryTextLabel->setText(QStringLiteral(""));
                setIcon(ZLFormats::imageNamed(QStringLiteral("Salesforce")));
            }
        } else if (type == QLatin1String("Email")) {
            m_cellModel->setColumnType(type);
            elementIcon(QStringLiteral("EmailColumn"));
        } else if (type == QLatin1String("Phone")) {
            m_cellModel->setColumnType(type);
            elementIcon(QStringLiteral("PhoneColumn"));
        } else if (type == QLatin1String("OutGridActions")) {
            m_cellModel->setColumnType(type);
            const platform::store::Ref<ZLGrid> grid = column->grid();
            const bool hasActions = grid && grid->actionsCount() > 0;
            setIcon(hasActions ? imageForElement(QStringLiteral("action_icon"))
                               : emptyIconImageForKey(QStringLiteral("action_icon")));
        }
        // "Navigation" and "Action" columns stay empty.
    } else if (column && type == QLatin1String("SparkChart")) {
        oneLayerSparkChart();
    } else if (column && type == QLatin1String("Text")) {
        const QString formatted = formattedText(value, column);
        oneLayerTextSteps(value, formatted);
        keepsSecondary = !m_showsPrimary;
    }
    if (!keepsSecondary)
        showPrimaryView();
}

void GridItemView::oneLayerTextSteps(const QString &value, const QString &formatted)
{
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    if (column->navigation()) {
        showSecondaryView();
        m_primaryTextLabel->setText(formatted);
        if (column->content().toLower() == QLatin1String("true") && isEmptyValue(value)) {
            showImage(m_navPrimaryImageView, QImage());
            m_showsPrimary = true;
            return;
        }
        m_cellModel->setColumnType(QStringLiteral("Navigation"));
        showImage(m_primaryImageView, imageForElement(QStringLiteral("Navigation")));
        return;
    }
    if (!column->actionID().isEmpty()) {
        m_cellModel->setColumnType(QStringLiteral("InGridAction"));
        showSecondaryView();
        m_primaryTextLabel->setText(formatted);
        m_primaryTextLabel->setTextColor(SkinManager::defaultManager().colors().cellSelectedColor());
        const ZLDICell *cell = m_cellModel->diCell().get();
        static const QString statusElements[] = {actionIconOrange, actionIconGreen, actionIconRed, actionIconSent};
        const int status = cell ? cell->status() : 0;
        showImage(m_primaryImageView, status >= 1 && status <= 4 ? imageForElement(statusElements[status - 1]) : QImage());
        return;
    }
    m_primaryTextLabel->setText(formatted);
    // The raw value counts here, not the formatted text.
    if (value.size() > LongTextLength)
        m_cellModel->setColumnType(QStringLiteral("Long text"));
}

void GridItemView::oneLayerSparkChart()
{
    m_cellModel->setColumnType(QStringLiteral("MiniChart"));
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    const SparkSeries series = SparkSeries::forCellModel(*m_cellModel);
    const PageCacheKey key = m_cellModel->cacheKey(QString(), series.sourceCellPointers());
    const PageCacheRef cache = m_cellModel->sharedCache();
    if (cache) {
        if (std::optional<QImage> cached = cache->object(key)) {
            showImage(m_sparkImageView, *cached);
            return;
        }
    }
    const platform::store::Ref<ZLSparkChart> spark = column->sparkChart();
    const QString kind = spark ? spark->type() : QString();
    const QColor color = spark ? spark->color() : QColor();
    const QPointer<GridItemView> weak(this);
    const std::weak_ptr<PageCache> weakCache = cache;
    const CancelToken token = m_cellModel->imageCancelToken();
    const QList<double> values = series.values;
    const float yMax = series.yMax;
    const float yMin = series.yMin;
    // Drawn in a later turn of the main loop, applied in a further one.
    platform::dispatch::Queue::main()->async([weak, weakCache, token, key, kind, color, values, yMax, yMin] {
        GridItemView *view = weak.data();
        if (!view || isCancelled(token))
            return;
        const QSize size = view->size();
        const ZLChartImagesFactory::Gaps gaps{2.0, 5.0, 1.5};
        QImage image;
        if (kind == QLatin1String("Bar"))
            image = ZLChartImagesFactory::sparkBarChartImageOfSize(size, {values}, {color}, yMax, yMin, gaps);
        else if (kind == QLatin1String("Line"))
            image = ZLChartImagesFactory::sparkLineChartImageOfSize(size, {values}, {color}, yMax, yMin, gaps, 1.0);
        if (image.isNull())
            return;
        platform::dispatch::Queue::main()->async([weak, weakCache, token, key, image] {
            GridItemView *view = weak.data();
            if (!view || isCancelled(token) || !view->m_cellModel || view->m_cellModel->imageTaskQCancelled())
                return;
            if (const PageCacheRef cache = weakCache.lock())
                cache->setObject(key, image);
            // A reused view shows the chart only while it still shows the same row and column.
            if (view->m_cellModel->cacheKey(QString()).name == key.name && view->m_sparkImageView)
                showImage(view->m_sparkImageView, image);
        });
    });
}

void GridItemView::startUrlIconTask(const QString &link)
{
    const PageWorkQueueRef queue = m_cellModel->mapTaskQ();
    if (!queue)
        return;
    const QPointer<GridItemView> weak(this);
    const std::shared_ptr<std::atomic<quint64>> rendering = m_rendering;
    const quint64 mine = rendering->load();
    const CancelToken token = m_cellModel->mapCancelToken();
    queue->async<QImage>(
        [rendering, mine, token, link]() -> QImage {
            // The view has moved on to another cell (or gone): nothing to compute.
            if (rendering->load() != mine || isCancelled(token))
                return {};
            return ZLDetector::companyIconForUrlGrid(link);
        },
        [weak, rendering, mine](QImage icon) {
            GridItemView *view = weak.data();
            if (!view || icon.isNull() || rendering->load() != mine || !view->m_cellModel
                || view->m_cellModel->mapTaskQCancelled() || !view->m_primaryImageView)
                return;
            showImage(view->m_primaryImageView,
                      ZLFormats::maskedIcon(icon, SkinManager::defaultManager().colors().cellSelectedColor()));
        });
}

void GridItemView::rebuildTwoLayerViewIsOdd(bool, bool)
{
    const HandOverAtEnd handOver{this};
    resetView();
    showPrimaryView();
    if (!m_cellModel)
        return;
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    const ZLDICell *cell = m_cellModel->diCell().get();
    QString value = cell ? cell->value() : QString();
    const QString type = column ? column->columnType() : QString();
    m_primaryTextLabel->setText(formattedText(value, column));
    if (m_primaryView)
        m_primaryView->setHidden(false);
    if (m_secondaryView)
        m_secondaryView->setHidden(true);
    if (!column)
        return;
    if (type == QLatin1String("URL")) {
        value = ZLService::hrefLinkTitle(value);
        m_primaryTextLabel->setText(ZLDetector::hostNameForUrl(value));
    }
    if (type == QLatin1String("Icon")) {
        m_cellModel->setColumnType(type);
        if (!isEmptyValue(value))
            showImage(m_primaryImageView, bundleIconNamed(value));
        m_primaryTextLabel->setText(QStringLiteral(""));
    }
    if (type == QLatin1String("FontIcon")) {
        m_cellModel->setColumnType(type);
        showFontIcon(value);
    } else if (type == QLatin1String("KPI")) {
        m_cellModel->setColumnType(type);
        showImage(m_primaryImageView, NSStringFormats::kpiImage(value));
        m_primaryTextLabel->setText(QStringLiteral(""));
    } else if (type == QLatin1String("DeepLink")) {
        m_cellModel->setColumnType(type);
        if (column->content().toLower() == QLatin1String("salesforce")) {
            m_primaryTextLabel->setText(QStringLiteral(""));
            showImage(m_primaryImageView, ZLFormats::imageNamed(QStringLiteral("Salesforce")));
        }
    }
}
