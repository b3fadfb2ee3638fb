/*
 * Fills one reusable grid item from its cell model: a title, a value and, chosen by column type,
 * an icon, KPI picture, spark chart, font glyph or map. The model is stored first and one of the
 * two rebuild methods then fills the view; both start from a full reset, since the view may last
 * have shown another cell. The one-layer rebuild draws text and pictures, the two-layer rebuild
 * only text. Maps, link icons and spark charts not found in the page's cache are made on the
 * model's work queues, so each result is checked against the cell shown by then before it reaches
 * the view. Tinted and greyed element icons live in one process-wide store behind a mutex.
 */
#include "templates/base/TemplatesItemView.h"

#include "platform/kit/Font.h"
#include "templates/base/ItemViewSupport.h"
#include "templates/base/ItemViewWidgets.h"
#include "templates/base/ZLChartImagesFactory.h"
#include "templates/base/ZLDetector.h"
#include "templates/base/ZLMapImageFactory.h"

#include "ui_TemplatesItemView.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Carousel.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace templatesitemview {

constexpr int SideInset = 15;
// Width at the right edge that the title and value leave free. From left to right it holds a gap
// of 5, the 30 wide icon slot, a gap of 10, the 10 wide arrow and the side inset of 15, 70 in all,
// so changing one slot means changing this sum.
constexpr int TrailingRoom = 70;
constexpr int IconSlot = 30;
constexpr int ArrowSlot = 10;
constexpr int TitleHeight = 18;
constexpr int TextHeight = 20;
constexpr int MapTextTop = 8;
// The two map labels end at 8 + 18 + 18 = 44, so the picture starts 4 below them.
constexpr int MapImageTop = 48;
constexpr int MarkerSide = 30;
constexpr int IndicatorSide = 20;
constexpr double DefaultTitleTop = 10;
constexpr double DefaultTextLabelTop = 2;

// Element images of the cover-flow items, tinted once per image name for the process.
struct ElementImages
{
    // Guards both hashes and the counter. It is held for lookups and inserts but not while an
    // image is loaded or tinted, so a slow tint does not block other readers.
    QMutex mutex;
    QHash<QString, QImage> tinted;
    QHash<QString, QImage> disabled;
    // Counts tinted and greyed images together; cache hits and images that failed to load leave it
    // unchanged.
    int tints = 0;
};

ElementImages &elementImages()
{
    // A function-local static is built on first use, and the language makes that first use
    // thread-safe.
    static ElementImages images;
    return images;
}

// Looks the name up under the lock, tints outside it and locks again to store. The copy handed out
// is cheap, as QImage shares its pixels until one side writes.
QImage tintedElementImage(const QString &name)
{
    ElementImages &images = elementImages();
    {
        QMutexLocker lock(&images.mutex);
        const auto it = images.tinted.constFind(name);
        if (it != images.tinted.cend())
            return *it;
    }
    const QImage image = ZLFormats::imageNamed(name);
    // A missing image is not stored, so the next call for the same name tries to load it again.
    if (image.isNull())
        return {};
    const QImage tinted = ZLFormats::maskedIcon(image, SkinManager::defaultManager().colors().cellGeneralActionColor());
    QMutexLocker lock(&images.mutex);
    images.tinted.insert(name, tinted);
    ++images.tints;
    return tinted;
}

// The element image's grey form for an empty value, kept by the image it greys.
QImage disabledImage(const QString &key, const QImage &image)
{
    // A null image is turned away before the lookup, so no entry is ever made for it under its
    // key.
    if (image.isNull())
        return {};
    ElementImages &images = elementImages();
    {
        QMutexLocker lock(&images.mutex);
        const auto it = images.disabled.constFind(key);
        if (it != images.disabled.cend())
            return *it;
    }
    const QImage grey = ZLFormats::maskedEmptyIcon(image);
    QMutexLocker lock(&images.mutex);
    images.disabled.insert(key, grey);
    ++images.tints;
    return grey;
}

// An absent font leaves the label's present font in place, while the colour is set in either case.
void setFontAndColor(ItemLabel *label, const std::optional<QFont> &font, const QColor &color)
{
    if (!label)
        return;
    if (font)
        label->setFont(*font);
    label->setTextColor(color);
}

void setImage(ItemImageView *view, const QImage &image)
{
    if (view)
        view->setImage(image);
}

void setText(ItemLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

} // namespace templatesitemview

using namespace templatesitemview;

TemplatesItemView::TemplatesItemView(QWidget *parent) : kit::LayoutView(parent)
{
    // This object only carries the pointers that setupUi fills in. The widgets belong to this
    // view's tree, so it may go out of scope once the members have copied them.
    Ui::TemplatesItemView ui;
    ui.setupUi(this);
    m_containerView = ui.containerView;
    m_textLabel = ui.textLabel;
    m_title = ui.title;
    m_imageView = ui.imageView;
    m_kpiImageView = ui.kpiImageView;
    m_sparkImageView = ui.sparkImageView;
    m_navImageView = ui.navImageView;
    m_fontIconLabel = ui.fontIconLabel;
    m_mapHolderView = ui.mapHolderView;
    m_mapImageView = ui.mapImageView;
    m_mapActivityIndicator = ui.mapActivityIndicator;
    m_mapTitleLabel = ui.mapTitleLabel;
    m_mapSubtitleLabel = ui.mapSubtitleLabel;
    m_mapMarkerImageView = ui.mapMarkerImageView;
    m_separatorView = ui.separatorView;
    m_centerTitleLabel = ui.centerTitleLabel;
    m_mapSeparatorView = ui.mapSeparatorView;
    m_emptyStateBackgroundView = ui.emptyStateBackgroundView;
    // Both constraints must exist before the first layoutSubviews call, which reads their
    // constants without a check.
    m_titleTop = std::make_shared<kit::LayoutConstraint>(QStringLiteral("titleTop"), DefaultTitleTop);
    m_textLabelTopConstraint = std::make_shared<kit::LayoutConstraint>(QStringLiteral("textLabelTopConstraint"), DefaultTextLabelTop);
    addConstraint(m_titleTop);
    addConstraint(m_textLabelTopConstraint);

    m_kpiImageView->setContentMode(kit::ImageView::ContentMode::Center);
    m_navImageView->setContentMode(kit::ImageView::ContentMode::Center);
    m_sparkImageView->setContentMode(kit::ImageView::ContentMode::ScaleToFill);
    m_mapMarkerImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    m_mapImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    m_fontIconLabel->setTextAlignment(Qt::AlignCenter);
    m_centerTitleLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_mapActivityIndicator->setHidesWhenStopped(true);
    // The map layer covers the item's own title and value while it is attached.
    kit::view::setBackgroundColor(m_mapHolderView, SkinManager::defaultManager().colors().cellBackgroundColor());
    kit::view::setAutoresizingMask(m_mapHolderView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    // The map layer starts detached and only addMapView puts it back, so a cell without a map
    // keeps its title and value visible.
    kit::view::removeFromSuperview(m_mapHolderView);
    layoutSubviews();
}

TemplatesItemView::~TemplatesItemView()
{
    // A link icon still being looked up compares this counter with the value it started from, so
    // raising it here makes that work stop early or drop its result. The counter is held by a
    // shared pointer and therefore outlives the view for as long as such work needs it.
    m_rendering->fetch_add(1);
    // The map layer is ours also while it is out of the view tree.
    if (m_mapHolderView && !m_mapHolderView->parentWidget())
        delete m_mapHolderView.data();
}

// Only stores the model. What is on screen stays as it was until a rebuild method runs.
void TemplatesItemView::setCellModel(const CellViewModelRef &model)
{
    if (model != m_cellModel)
        m_cellModel = model;
}

bool TemplatesItemView::isMapAttached() const
{
    // The parent widget is the only record of whether the map is shown; there is no separate flag
    // to keep in step.
    return m_mapHolderView && m_mapHolderView->parentWidget() == this;
}

// Takes the lock because the counter is written under it, possibly while another caller is
// reading.
int TemplatesItemView::elementTintCount()
{
    ElementImages &images = elementImages();
    QMutexLocker lock(&images.mutex);
    return images.tints;
}

PageCacheKey TemplatesItemView::mapKey(const CellViewModel &model)
{
    return model.cacheKey(QStringLiteral("map"));
}

// Builds the key just as renderSparkChart does, source cells included, so a caller can find the
// chart that method stored. Change both together.
PageCacheKey TemplatesItemView::sparkKey(const CellViewModel &model)
{
    return model.cacheKey(QStringLiteral("spark"), SparkSeries::forCellModel(model).sourceCellPointers());
}

// Places everything from the view's size and the two constraint constants. With the default
// constants the title starts at 10 and the value at 10 + 18 + 2 = 30; with 15 and 4, set by
// resetView for another appearance, the value starts at 15 + 18 + 4 = 37. At a width of 320 the
// text is 320 - 15 - 70 = 235 wide. Differences that could fall below zero in a small view are
// held at zero.
void TemplatesItemView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    const int titleTop = int(m_titleTop->constant());
    const int textTop = titleTop + TitleHeight + int(m_textLabelTopConstraint->constant());
    const int textWidth = std::max(0, w - SideInset - TrailingRoom);
    if (m_containerView)
        m_containerView->setGeometry(rect());
    if (m_title)
        m_title->setGeometry(SideInset, titleTop, textWidth, TitleHeight);
    if (m_textLabel)
        m_textLabel->setGeometry(SideInset, textTop, textWidth, TextHeight);
    if (m_centerTitleLabel)
        m_centerTitleLabel->setGeometry(SideInset, 0, textWidth, h);
    // The three views share one slot because a column type fills at most one of them. At a width
    // of 320 the slot runs from 255 to 285.
    for (QWidget *slot : {static_cast<QWidget *>(m_imageView.data()), static_cast<QWidget *>(m_kpiImageView.data()),
                          static_cast<QWidget *>(m_fontIconLabel.data())})
        if (slot)
            slot->setGeometry(w - TrailingRoom + 5, 0, IconSlot, h);
    if (m_navImageView)
        m_navImageView->setGeometry(w - SideInset - ArrowSlot, 0, ArrowSlot, h);
    // The chart takes the place of the value and runs up to the arrow slot: at a width of 320 it
    // is 320 - 30 - 10 = 280 wide and ends at 295, where the arrow begins.
    if (m_sparkImageView)
        m_sparkImageView->setGeometry(SideInset, textTop, std::max(0, w - 2 * SideInset - ArrowSlot), std::max(0, h - textTop - 4));
    if (m_separatorView)
        m_separatorView->setGeometry(SideInset, h - 1, std::max(0, w - SideInset), 1);
    // Skipped while the map is detached, so ordinary rows never reach the map request check in
    // layoutMapLayer.
    if (isMapAttached())
        layoutMapLayer();
}

// Lays out the map layer and notices when the map has changed height. In a view 200 high the
// picture gets 200 - 48 - 1 = 151, the last pixel being left to the separator.
void TemplatesItemView::layoutMapLayer()
{
    const int w = width();
    const int h = height();
    m_mapHolderView->setGeometry(rect());
    const int textWidth = std::max(0, w - 2 * SideInset);
    m_mapTitleLabel->setGeometry(SideInset, MapTextTop, textWidth, TitleHeight);
    m_mapSubtitleLabel->setGeometry(SideInset, MapTextTop + TitleHeight, textWidth, TitleHeight);
    const QRect map(0, MapImageTop, w, std::max(0, h - MapImageTop - 1));
    m_emptyStateBackgroundView->setGeometry(map);
    m_mapImageView->setGeometry(map);
    // The marker is centred sideways but stands wholly above the centre, so its bottom edge, not
    // its middle, marks the place.
    m_mapMarkerImageView->setGeometry(QRect(map.center() - QPoint(MarkerSide / 2, MarkerSide), QSize(MarkerSide, MarkerSide)));
    m_mapActivityIndicator->setGeometry(QRect(map.center() - QPoint(IndicatorSide / 2, IndicatorSide / 2),
                                              QSize(IndicatorSide, IndicatorSide)));
    m_mapSeparatorView->setGeometry(SideInset, h - 1, std::max(0, w - SideInset), 1);
    // Asks for a new picture only when a map request exists, none is already waiting for its turn
    // and the height differs from the one last asked for. A request starts at -1, so the first
    // usable height differs from it; a height of zero never asks.
    if (m_mapRequest && !m_mapRequest->queued && map.height() > 0 && map.height() != m_mapRequest->height)
        queueMapRequest();
}

// On the next turn, once the layout in progress has ended, at the height the map has then.
void TemplatesItemView::queueMapRequest()
{
    if (!m_mapRequest)
        return;
    // Several layouts may run before the queued turn comes. This flag folds them into one request,
    // made at the height found on that turn.
    m_mapRequest->queued = true;
    const QPointer<TemplatesItemView> later(this);
    // Address and key are copied because resetMapView may clear the request, or renderMap replace
    // it, before the closure runs.
    const QString address = m_mapRequest->address;
    const PageCacheKey key = m_mapRequest->key;
    // A view reused before the turn still asks for the earlier row's picture, for the page's cache.
    platform::dispatch::Queue::main()->async([later, address, key] {
        TemplatesItemView *view = later.data();
        if (!view)
            return;
        // The flag is cleared only if the view still holds the request for this key; otherwise the
        // flag belongs to another row's request, which has a turn of its own.
        if (view->m_mapRequest && view->m_mapRequest->key.name == key.name)
            view->m_mapRequest->queued = false;
        if (view->m_cellModel)
            view->requestMapPicture(address, key);
    });
}

// Maps an element to its image name and tells through the out parameter whether to tint it with
// the skin's action colour. Several elements share the arrow. The status icons and the Salesforce
// logo keep their own colours, and an unknown element gives an empty name, which callers treat as
// no image.
QString TemplatesItemView::elementImageName(const QString &element, bool *tinted) const
{
    *tinted = true;
    if (element == QLatin1String("Action") || element == QLatin1String("Navigation") || element == QLatin1String("arrow_icon"))
        return QStringLiteral("arrow_icon");
    if (element == QLatin1String("Address"))
        return QStringLiteral("address_icon");
    if (element == QLatin1String("URL"))
        return QStringLiteral("url_icon");
    if (element == QLatin1String("EmailColumn"))
        return QStringLiteral("email_icon");
    if (element == QLatin1String("PhoneColumn")) {
        const ZLGridColumn *column = m_cellModel ? m_cellModel->metaDataColumn().get() : nullptr;
        // The comparison ignores case, so "Mobile" gives the mobile icon. Another phone type, an
        // empty one or a missing column gives the landline icon.
        const bool mobile = column && column->phoneType().toLower() == QLatin1String("mobile");
        return mobile ? QStringLiteral("phone_icon") : QStringLiteral("land_phone_icon");
    }
    *tinted = false;
    if (element == QLatin1String("Salesforce") || element == QLatin1String("action_icon_sent")
        || element == QLatin1String("action_icon_orange") || element == QLatin1String("action_icon_red")
        || element == QLatin1String("action_icon_green"))
        return element;
    return {};
}

QImage TemplatesItemView::setImageByElement(const QString &element) const
{
    bool tinted = false;
    const QString name = elementImageName(element, &tinted);
    if (name.isEmpty())
        return {};
    return tinted ? tintedElementImage(name) : ZLFormats::imageNamed(name);
}

QImage TemplatesItemView::disabledImageByElement(const QString &element) const
{
    bool tinted = false;
    const QString name = elementImageName(element, &tinted);
    if (name.isEmpty())
        return {};
    // Kept by the image's own name: a mobile and a landline phone grey differently.
    return disabledImage(name, setImageByElement(element));
}

// Brings the view back to a blank item before it is filled. Both rebuild methods depend on this,
// because their branches set only what their column type needs and would otherwise leave the
// previous cell's icon, arrow or map standing.
void TemplatesItemView::resetView()
{
    // Raised first, so a link icon still on its way for the previous content is dropped when it
    // arrives.
    m_rendering->fetch_add(1);
    setText(m_title, QStringLiteral(""));
    setText(m_textLabel, QStringLiteral(""));
    setText(m_centerTitleLabel, QStringLiteral(""));
    if (m_fontIconLabel) {
        // The glyph label stays hidden unless the FontIcon branch shows it, whereas the value
        // label is shown again below because the KPI, Icon and FontIcon branches hide it.
        m_fontIconLabel->setHidden(true);
        m_fontIconLabel->setText(QStringLiteral(""));
    }
    if (m_textLabel)
        m_textLabel->setHidden(false);
    for (ItemImageView *view : {m_imageView.data(), m_kpiImageView.data(), m_sparkImageView.data(), m_navImageView.data()})
        setImage(view, {});
    SkinManager &skin = SkinManager::defaultManager();
    SkinColors &colors = skin.colors();
    SkinFonts &fonts = skin.fonts();
    setFontAndColor(m_title, fonts.templatesCellTitle(), colors.generalTitleColor());
    setFontAndColor(m_centerTitleLabel, fonts.templatesCellTitle(), colors.generalTitleColor());
    setFontAndColor(m_textLabel, fonts.templatesCellSubtitle(), colors.generalTextColor());
    resetMapView();
    for (QWidget *separator : {m_separatorView.data(), m_mapSeparatorView.data()})
        if (separator)
            kit::view::setBackgroundColor(separator, colors.cellSeparatorColor());
    if (!colors.isDefaultAppearance()) {
        m_textLabelTopConstraint->setConstant(4);
        m_titleTop->setConstant(15);
    }
    // Runs last, to apply the constraint constants set above. The map layer is already detached
    // here, so only the ordinary parts are placed.
    layoutSubviews();
}

void TemplatesItemView::resetModel()
{
    if (m_cellModel)
        m_cellModel->reset();
}

// Detaches the map layer and blanks it for the next address. Clearing the request at the end stops
// later layouts from asking for the old address again.
void TemplatesItemView::resetMapView()
{
    if (!m_mapHolderView)
        return;
    kit::view::removeFromSuperview(m_mapHolderView);
    SkinManager &skin = SkinManager::defaultManager();
    SkinColors &colors = skin.colors();
    SkinFonts &fonts = skin.fonts();
    setImage(m_mapImageView, ZLFormats::imageNamed(QStringLiteral("blank_icon")));
    setImage(m_mapMarkerImageView, setImageByElement(QStringLiteral("Address")));
    setText(m_mapSubtitleLabel, QStringLiteral(""));
    setText(m_mapTitleLabel, QStringLiteral(""));
    setFontAndColor(m_mapTitleLabel, fonts.templatesCellTitle(), colors.generalTitleColor());
    setFontAndColor(m_mapSubtitleLabel, fonts.templatesCellSubtitle(), colors.generalTextColor());
    for (QWidget *separator : {m_separatorView.data(), m_mapSeparatorView.data()})
        if (separator)
            kit::view::setBackgroundColor(separator, colors.cellSeparatorColor());
    if (m_mapMarkerImageView)
        kit::view::setAlpha(m_mapMarkerImageView, 1.0);
    if (m_mapActivityIndicator)
        m_mapActivityIndicator->stopAnimating();
    m_mapRequest.reset();
}

void TemplatesItemView::addMapView()
{
    if (!m_mapHolderView)
        return;
    kit::view::setAutoresizingMask(m_mapHolderView, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    m_mapHolderView->setGeometry(rect());
    kit::view::addSubview(this, m_mapHolderView);
    m_mapHolderView->raise();
    // The layer has missed every layout made while it was detached, so it is laid out at once. No
    // request exists yet at this point, as resetView cleared it, so this call queues nothing.
    layoutMapLayer();
}

void TemplatesItemView::configureLabels()
{
    const QString type = m_cellModel && m_cellModel->metaDataColumn() ? m_cellModel->metaDataColumn()->columnType() : QString();
    // These types show a picture instead of a value, so their title is centred over the full
    // height. Exactly one of the two title labels is visible after this, and a missing model or
    // column counts as an ordinary row.
    const bool centred = type == QLatin1String("KPI") || type == QLatin1String("Icon") || type == QLatin1String("FontIcon");
    if (m_title)
        m_title->setHidden(centred);
    if (m_centerTitleLabel)
        m_centerTitleLabel->setHidden(!centred);
}

// Needs a model with a column, which rebuildOneLayerView has checked before calling. With content
// "True" and an empty value there is no arrow; with content "True" and the value "5", or with
// other content and no value, the arrow is shown. A column without navigation keeps the blank
// arrow left by resetView.
void TemplatesItemView::navigationArrow(const QString &value)
{
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    if (!column->navigation())
        return;
    if (column->content().toLower() == QLatin1String("true") && value.isEmpty()) {
        setImage(m_navImageView, {});
        return;
    }
    setImage(m_navImageView, setImageByElement(QStringLiteral("Navigation")));
}

// Resets the view, sets the texts common to all types, then lets the column type choose the rest.
// A type matches a branch in at most one of the two chains, and an unknown type keeps just its
// title and raw value. Every matching branch also records the type in the model, which renderText
// may later replace with a narrower one.
void TemplatesItemView::rebuildOneLayerView()
{
    resetView();
    if (!m_cellModel || !m_cellModel->metaDataColumn())
        return;
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    const ZLDICell *cell = m_cellModel->diCell().get();
    // A missing cell is treated exactly like a cell with an empty value.
    QString value = cell ? cell->value() : QString();
    const QString type = column->columnType();
    setText(m_title, column->columnFriendlyName());
    setText(m_centerTitleLabel, column->columnFriendlyName());
    setText(m_textLabel, value);
    configureLabels();

    // Captures the value by reference, so it must be used before the URL step at the end, which
    // overwrites the value.
    const auto elementOrDisabled = [&](const QString &element) {
        return value.isEmpty() ? disabledImageByElement(element) : setImageByElement(element);
    };

    // First chain.
    if (type == QLatin1String("Address")) {
        m_cellModel->setColumnType(type);
        if (column->showMapIfAddress())
            renderMap(value);
        else
            setImage(m_imageView, elementOrDisabled(QStringLiteral("Address")));
    } else if (type == QLatin1String("KPI")) {
        m_cellModel->setColumnType(type);
        setImage(m_kpiImageView, NSStringFormats::kpiImage(value));
        m_textLabel->setHidden(true);
        navigationArrow(value);
    } else if (type == QLatin1String("URL")) {
        m_cellModel->setColumnType(type);
        if (value.isEmpty())
            setImage(m_imageView, elementOrDisabled(QStringLiteral("URL")));
        else
            renderLinkIcon(value);
    } else if (type == QLatin1String("Icon")) {
        m_cellModel->setColumnType(type);
        if (!value.isEmpty())
            setImage(m_imageView, bundleIconNamed(value));
        m_textLabel->setHidden(true);
        m_title->setHidden(true);
        navigationArrow(value);
    } else if (type == QLatin1String("FontIcon")) {
        m_cellModel->setColumnType(type);
        if (!value.isEmpty()) {
            const platform::store::Ref<ZLAppIcon> icon = column->fontIcon();
            const QString fontName = icon ? icon->fontName() : QString();
            // If the skin has no font of that name, a plain QFont with the name is tried. The size
            // is then set on whichever font was chosen, so both come out alike.
            QFont font = SkinFonts::fontWithName(fontName, FontIconPointSize).value_or(QFont(fontName));
            kit::setFontSize(font, FontIconPointSize);
            m_fontIconLabel->setFont(font);
            if (icon && icon->fontColor().isValid())
                m_fontIconLabel->setTextColor(icon->fontColor());
            m_fontIconLabel->setText(ZLFormats::unicodeForValue(value));
            m_fontIconLabel->setHidden(false);
        }
        m_textLabel->setHidden(true);
        m_title->setHidden(true);
        navigationArrow(value);
    }

    // Second chain.
    if (type == QLatin1String("SparkChart")) {
        m_cellModel->setColumnType(type);
        renderSparkChart();
    } else if (type == QLatin1String("Email")) {
        m_cellModel->setColumnType(type);
        setImage(m_imageView, elementOrDisabled(QStringLiteral("EmailColumn")));
    } else if (type == QLatin1String("Phone")) {
        m_cellModel->setColumnType(type);
        setImage(m_imageView, elementOrDisabled(QStringLiteral("PhoneColumn")));
    } else if (type == QLatin1String("DeepLink")) {
        m_cellModel->setColumnType(type);
        if (column->content().toLower() == QLatin1String("salesforce")) {
            setImage(m_imageView, setImageByElement(QStringLiteral("Salesforce")));
            setText(m_textLabel, QStringLiteral("Salesforce"));
        }
    } else if (type == QLatin1String("Text")) {
        m_cellModel->setColumnType(type);
        renderText(value);
    }

    // Comes after the chains because renderLinkIcon needs the raw value, while the label is to
    // show the host name instead of the raw text set at the start.
    if (type == QLatin1String("URL")) {
        value = ZLService::hrefLinkTitle(value);
        setText(m_textLabel, ZLDetector::hostNameForUrl(value));
    }
}

// Works by precedence: formatting first, then navigation, then an action, then the length test. A
// column with both navigation and an action is therefore treated as navigation and shows no status
// icon.
void TemplatesItemView::renderText(const QString &raw)
{
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    QString value = raw;
    if (column->format()) {
        value = NSStringFormats::formatForGridColumn(value, column);
        setText(m_textLabel, value);
    }
    if (column->navigation()) {
        setText(m_textLabel, value);
        // Tests the formatted value, so a format that turns an empty value into text brings the
        // arrow back. When this returns, the model's column type stays "Text" rather than
        // "Navigation".
        if (column->content().toLower() == QLatin1String("true") && value.isEmpty()) {
            setImage(m_navImageView, {});
            return;
        }
        m_cellModel->setColumnType(QStringLiteral("Navigation"));
        setImage(m_navImageView, setImageByElement(QStringLiteral("Navigation")));
        return;
    }
    if (!column->actionID().isEmpty()) {
        m_cellModel->setColumnType(QStringLiteral("Action"));
        setText(m_textLabel, value);
        static const QString statusIcons[] = {QStringLiteral("action_icon_orange"), QStringLiteral("action_icon_green"),
                                              QStringLiteral("action_icon_red"), QStringLiteral("action_icon_sent")};
        const ZLDICell *cell = m_cellModel->diCell().get();
        const int status = cell ? cell->status() : 0;
        // Status 1 to 4 picks the entry one below it: 1 is orange, 2 green, 3 red and 4 sent. Any
        // other status, such as the 0 used for a missing cell, shows no icon, and the range test
        // also keeps the index inside the array.
        setImage(m_imageView, status >= 1 && status <= 4 ? setImageByElement(statusIcons[status - 1]) : QImage());
        setImage(m_navImageView, setImageByElement(QStringLiteral("arrow_icon")));
        return;
    }
    // The formatted value counts here.
    if (value.size() > LongTextLength)
        m_cellModel->setColumnType(QStringLiteral("Long text"));
}

// Attaches the map layer, then takes one of three ways: an empty address gets the empty-state
// picture at once, a cached picture is shown directly, and otherwise the spinner starts and a
// request is queued.
void TemplatesItemView::renderMap(const QString &address)
{
    addMapView();
    const PageCacheKey key = mapKey(*m_cellModel);
    const PageCacheRef cache = m_cellModel->sharedCache();
    if (address.isEmpty()) {
        m_mapActivityIndicator->stopAnimating();
        m_mapActivityIndicator->setHidden(true);
        const QImage empty = ZLMapImageFactory::emptyStatePicture();
        kit::view::setBackgroundColor(m_emptyStateBackgroundView, ZLFormats::colorFromHexString(QStringLiteral("#F5F5F5")));
        m_mapImageView->setContentMode(kit::ImageView::ContentMode::Center);
        m_mapImageView->setImage(empty);
        // An empty address keeps a half-faded marker and blank map labels, as resetMapView left
        // them. No request is made, so later layouts ask for nothing.
        kit::view::setAlpha(m_mapMarkerImageView, 0.5);
        if (cache && !empty.isNull())
            cache->setObject(key, empty);
        return;
    }
    kit::view::setAlpha(m_mapMarkerImageView, 1.0);
    m_mapTitleLabel->setText(m_cellModel->metaDataColumn()->columnFriendlyName());
    m_mapSubtitleLabel->setText(address);
    m_mapImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
    if (cache) {
        if (std::optional<QImage> cached = cache->object(key)) {
            m_mapActivityIndicator->setHidden(true);
            // The cache holds only pictures, with no note of whether the address was found, so
            // that is worked out again by comparing with the empty-state picture. A not-found
            // picture gets no request and is therefore not asked for again on layout.
            const bool isMap = !isNoPlacePicture(*cached);
            showMapPicture(*cached, isMap);
            // A map drawn for a map of another height is drawn again once this one is laid out.
            if (isMap)
                m_mapRequest = MapRequest{address, key, int(std::lround(cached->deviceIndependentSize().height())), false};
            return;
        }
    }
    m_mapActivityIndicator->setHidden(false);
    m_mapActivityIndicator->startAnimating();
    // The row is filled before its table gives it its frame (and a card beside the centre of a
    // cover flow may be laid out later still): the map's height is read once the row is laid
    // out, and read again whenever a layout gives the map another height. Read too early, it is
    // the height of a row not laid out yet, and a picture of that thin strip is stretched to
    // fill the map, its pin with it. A view reused meanwhile still asks for the earlier row's
    // picture, for the page's cache.
    m_mapRequest = MapRequest{address, key, -1, false};
    // The request must be stored before this call, which does nothing without one.
    queueMapRequest();
}

// Makes the picture on the model's map queue and returns to the main queue to store and show it.
// The key and address come from the caller, since the view may hold another row by now, while
// queue, cache and cancel token come from the model it has at this moment.
void TemplatesItemView::requestMapPicture(const QString &address, const PageCacheKey &key)
{
    const PageWorkQueueRef queue = m_cellModel->mapTaskQ();
    if (!queue)
        return;
    const PageCacheRef cache = m_cellModel->sharedCache();
    // As wide as the device's longer side, so one picture serves both orientations (and every
    // width of a split screen).
    const QSize screen = kit::Screen::main().profile().portraitSize;
    // On a 390 by 844 screen the picture is 844 wide whichever way the device is held, and as high
    // as the map is now.
    const QSize size(std::max(screen.width(), screen.height()), m_mapImageView->height());
    // Recorded even when the height is zero: a later layout at 151 then differs from 0 and asks
    // again.
    if (m_mapRequest && m_mapRequest->key.name == key.name)
        m_mapRequest->height = size.height();
    // Not laid out yet: the layout that gives the map its height asks.
    if (size.height() <= 0)
        return;
    // View and cache are held weakly, so a slow map keeps neither alive. The view pointer is read
    // only on the main queue.
    const QPointer<TemplatesItemView> weak(this);
    const std::weak_ptr<PageCache> weakCache = cache;
    const CancelToken token = m_cellModel->mapCancelToken();
    queue->async([weak, weakCache, token, address, key, size] {
        ZLMapImageFactory::mapImageWithAddress(address, true, size, [weak, weakCache, token, address, key, size](const QImage &image, bool isMap) {
            platform::dispatch::Queue::main()->async([weak, weakCache, token, address, key, size, image, isMap] {
                TemplatesItemView *view = weak.data();
                if (!view || isCancelled(token) || !view->m_cellModel || view->m_cellModel->mapTaskQCancelled())
                    return;
                // A picture for a map of another height (asked before a layout changed it) is
                // neither kept nor shown: the request at the new height follows it.
                if (view->m_mapRequest && view->m_mapRequest->key.name == key.name && view->m_mapRequest->height != size.height())
                    return;
                // Stored before the check on the view's present cell, so a picture that arrives
                // after the view was reused still serves its own row the next time.
                if (const PageCacheRef cache = weakCache.lock())
                    cache->setObject(key, image);
                // A view reused for another cell keeps that cell's picture.
                if (!view->m_textLabel || view->m_textLabel->text() != address || !view->m_cellModel->metaDataColumn()
                    || mapKey(*view->m_cellModel).name != key.name)
                    return;
                // By here the value label still holds this address, which rebuildOneLayerView put
                // there unformatted, and the model still gives the same key. Changing how the
                // Address type fills that label would stop finished maps from being shown.
                view->showMapPicture(image, isMap);
                view->m_mapActivityIndicator->stopAnimating();
                view->m_mapActivityIndicator->setHidden(true);
            });
        });
    });
}

// An address the geocoder did not find has no place to mark: its picture is the empty state, as
// an empty address's is, and no marker stands over it.
void TemplatesItemView::showMapPicture(const QImage &image, bool isMap)
{
    if (isMap) {
        m_mapImageView->setContentMode(kit::ImageView::ContentMode::ScaleAspectFill);
        kit::view::setAlpha(m_mapMarkerImageView, 1.0);
    } else {
        kit::view::setBackgroundColor(m_emptyStateBackgroundView, ZLFormats::colorFromHexString(QStringLiteral("#F5F5F5")));
        m_mapImageView->setContentMode(kit::ImageView::ContentMode::Center);
        kit::view::setAlpha(m_mapMarkerImageView, 0.0);
    }
    m_mapImageView->setImage(image);
    // On a card beside the centre of a cover flow, the card's picture shows the map from now on.
    kit::Carousel::itemViewDidChange(this);
}

// The sizes are compared first, so a map of another size is told apart without looking at its
// pixels. A null image never counts as the empty state.
bool TemplatesItemView::isNoPlacePicture(const QImage &image)
{
    const QImage empty = ZLMapImageFactory::emptyStatePicture();
    return !image.isNull() && image.size() == empty.size() && image == empty;
}

void TemplatesItemView::renderLinkIcon(const QString &value)
{
    // On the page's own strand: a rendering starts no queue of its own.
    const PageWorkQueueRef queue = m_cellModel->mapTaskQ();
    if (!queue)
        return;
    const QPointer<TemplatesItemView> weak(this);
    const std::shared_ptr<std::atomic<quint64>> rendering = m_rendering;
    // The counter's value now stands for this filling of the view. Each resetView raises it, so a
    // different value later means the view has been filled again or destroyed.
    const quint64 mine = rendering->load();
    queue->async<QImage>(
        [rendering, mine, value]() -> QImage {
            // Checked before the lookup so that rows scrolled past cost no fetch, and again on
            // delivery because the view may be reset while the lookup runs.
            if (rendering->load() != mine)
                return {};
            return ZLDetector::companyIconForUrl(value);
        },
        [weak, rendering, mine](QImage icon) {
            TemplatesItemView *view = weak.data();
            if (!view || icon.isNull() || rendering->load() != mine)
                return;
            setImage(view->m_imageView,
                     ZLFormats::maskedIcon(icon, SkinManager::defaultManager().colors().cellGeneralActionColor()));
        });
}

// Shows the cached chart if there is one, otherwise draws it on the image queue. Everything the
// drawing needs is copied into the closure beforehand, so the work never touches the view or the
// model.
void TemplatesItemView::renderSparkChart()
{
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    const SparkSeries series = SparkSeries::forCellModel(*m_cellModel);
    const PageCacheKey key = m_cellModel->cacheKey(QStringLiteral("spark"), series.sourceCellPointers());
    const PageCacheRef cache = m_cellModel->sharedCache();
    if (cache) {
        if (std::optional<QImage> cached = cache->object(key)) {
            setImage(m_sparkImageView, *cached);
            return;
        }
    }
    const PageWorkQueueRef queue = m_cellModel->imageTaskQ();
    if (!queue)
        return;
    const platform::store::Ref<ZLSparkChart> spark = column->sparkChart();
    const QString kind = spark ? spark->type() : QString();
    const QColor color = spark ? spark->color() : QColor();
    const QSize size = this->size();
    const QList<double> values = series.values;
    const double yMax = series.yMax;
    const double yMin = series.yMin;
    const QPointer<TemplatesItemView> weak(this);
    const std::weak_ptr<PageCache> weakCache = cache;
    const CancelToken token = m_cellModel->imageCancelToken();
    queue->async<QImage>(
        [kind, color, size, values, yMax, yMin]() -> QImage {
            const ZLChartImagesFactory::Gaps gaps{1.0, 2.5, 0.75};
            if (kind == QLatin1String("Bar"))
                return ZLChartImagesFactory::sparkBarChartImageOfSize(size, {values}, {color}, yMax, yMin, gaps);
            if (kind == QLatin1String("Line"))
                return ZLChartImagesFactory::sparkLineChartImageOfSize(size, {values}, {color}, yMax, yMin, gaps, 2.0);
            // A column with no spark settings or an unknown chart kind gives a null image. The
            // closure below drops it before the cache, so the chart view stays blank.
            return {};
        },
        [weak, weakCache, token, key](QImage image) {
            TemplatesItemView *view = weak.data();
            if (!view || image.isNull() || isCancelled(token) || !view->m_cellModel || view->m_cellModel->imageTaskQCancelled())
                return;
            // Cached before the row check below, so a chart finished for an earlier row is kept
            // for that row although this view does not show it.
            if (const PageCacheRef cache = weakCache.lock())
                cache->setObject(key, image);
            // A view reused for another row never shows this row's chart.
            if (!view->m_cellModel->metaDataColumn() || view->m_cellModel->cacheKey(QStringLiteral("spark")).name != key.name)
                return;
            setImage(view->m_sparkImageView, image);
        });
}

// Fills only the labels: no icon, arrow, chart or map, and nothing is queued. The column type
// recorded in the model is left alone.
void TemplatesItemView::rebuildTwoLayerView()
{
    resetView();
    if (!m_cellModel || !m_cellModel->metaDataColumn())
        return;
    const ZLGridColumn *column = m_cellModel->metaDataColumn().get();
    const ZLDICell *cell = m_cellModel->diCell().get();
    QString value = cell ? cell->value() : QString();
    setText(m_title, column->columnFriendlyName());
    setText(m_centerTitleLabel, column->columnFriendlyName());
    setText(m_textLabel, value);
    configureLabels();
    if (column->format())
        setText(m_textLabel, NSStringFormats::formatForGridColumn(value, column));
    // Runs after the formatting above and replaces its text, so a URL column shows the host name
    // even when it also has a format.
    if (column->columnType() == QLatin1String("URL")) {
        value = ZLService::hrefLinkTitle(value);
        setText(m_textLabel, ZLDetector::hostNameForUrl(value));
    }
}

// Safe to call repeatedly: the static's initialiser runs once, so the nib is registered and the
// chart factory prepared a single time.
void registerItemViews()
{
    static const bool registered = [] {
        // Each instantiation makes a new view without a parent and leaves the owner argument
        // unused.
        kit::Nib::registerNib(TemplatesItemView::NibName, [](const kit::NibOwner &) {
            return QList<QWidget *>{new TemplatesItemView};
        });
        // The spark pictures read the spark colour and the pixel scale here, on the main thread,
        // before any work queue asks for one; never below two pixels a point, so they stay sharp
        // when the window moves to a denser screen.
        ZLChartImagesFactory::prepare(std::max(2.0, kit::Screen::main().scale()));
        return true;
    }();
    (void)registered;
}
