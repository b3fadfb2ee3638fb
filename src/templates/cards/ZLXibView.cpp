/*
 * Shows one row of a grid as a card. It builds the view tree from the layout's document once and,
 * for each new view model, fills the tagged views with values, action names, icons, pictures and
 * charts. setViewModel starts this, and populateData walks the mappings and hands each view to a
 * method chosen by its type. Slow pictures arrive later; a key of kind, row and column is then
 * compared with the row now shown, so a reused card does not take another row's picture. Images
 * and charts are shared through the model's weakly held cache, and taps reach the delegate through
 * reportTap.
 */
#include "templates/cards/ZLXibView.h"

#include "templates/cards/CardMiniChart.h"
#include "templates/cards/ZLXibContainer.h"

#include "templates/base/ZLChartImagesFactory.h"
#include "templates/base/ZLMapImageFactory.h"

#include "ui/ZLCustomImageView.h"
#include "ui/ZLCustomLabel.h"
#include "ui/ZLSpinnerView.h"

#include "Model/CoreData/ZLAction.h"
#include "Model/CoreData/ZLConditionUIFormat.h"
#include "Model/CoreData/ZLDICell.h"
#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLDataItem.h"
#include "Model/CoreData/ZLNavigation.h"
#include "Model/CoreData/ZLSparkChart.h"
#include "Model/CoreData/ZLXib.h"
#include "Model/GridFormatting/NSStringFormats.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"
#include "Model/ZLNumberFormatter.h"
#include "Model/ZLService.h"

#include "platform/foundation/Dispatch.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QUrl>

#include <algorithm>

#include <cmath>

namespace {

// Marks a view that already carries the card's tap handling: a button's one click target, or
// the one tap recognizer of any other view.
const char *const TapWiredProperty = "_zlCardTapWired";
// The chart view a container shows.
const char *const ChartViewProperty = "_zlCardChart";

// Image bytes of a card cell beyond this are not decoded: far above any photo a card shows.
constexpr qsizetype MaximumImageHexLength = 16 * 1024 * 1024;

// The two overloads let populateLabelColor take a format's colour either as a QColor or wrapped in
// a QVariant; the one that is not needed stays without a warning.
QColor toColor(const QColor &color)
{
    return color;
}
[[maybe_unused]] QColor toColor(const QVariant &value)
{
    return qvariant_cast<QColor>(value);
}

// The kit's tags are ints while mappings and lists hold 64-bit values. A tag outside the int range
// is refused, since cutting it down could match an unrelated view.
QWidget *findTagged(QWidget *root, qint64 tag)
{
    if (!root || tag < std::numeric_limits<int>::min() || tag > std::numeric_limits<int>::max())
        return nullptr;
    return kit::view::viewWithTag(root, int(tag));
}

ZLXibElementsContainer *asElements(QWidget *view)
{
    return qobject_cast<ZLXibElementsContainer *>(view);
}

// The place-holder, when the view names one, and the spinner with the view's own image, axis,
// direction and size, while a picture is on its way.
void startCardSpinner(ZLCustomImageView *view)
{
    if (!view->placeHolderImageName().isEmpty())
        view->setImage(view->placeHolderImage());
    view->animateImageAroundAxisIsColckWiseImageSize(ZLFormats::imageNamed(view->spinnerImageNameToUse()), view->spinnerAxis(),
                                                     !view->isSpinnerCounterClockWise(), view->spinnerSizeToUse());
}

// The two spinner-capable classes stop in their own ways; for another image view this does
// nothing.
void stopCardSpinner(kit::ImageView *view)
{
    if (auto *custom = qobject_cast<ZLCustomImageView *>(view))
        custom->endAnimate();
    else if (auto *spinner = dynamic_cast<ZLSpinnerView *>(view))
        spinner->stopRotationAnimation();
}

// Web images load over http and https only; any other address (a file, a custom scheme) does not.
bool isWebImageAddress(const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// A missing row, column or cell and an empty cell all give an empty text, so a caller that has to
// tell them apart looks the cell up itself, as the KPI case does.
QString cellValue(const ZLDIRow *row, const ZLGridColumn *column)
{
    if (!row || !column)
        return {};
    const auto cell = row->DIcellForDIcolumnID(column->dataItemColumnID());
    return cell ? cell->value() : QString();
}

} // namespace

ZLXibView::ZLXibView(QWidget *parent) : QWidget(parent) {}

// Models are compared by identity: passing the same object again does not refresh the card, even
// if its fields changed. A null model is ignored and the card keeps what it shows.
void ZLXibView::setViewModel(const ZLXibViewModelRef &model)
{
    if (!model || model == m_viewModel)
        return;
    m_viewModel = model;
    // Later models reuse the tree. If the build failed there is still no content, so the next new
    // model tries again.
    if (!m_content)
        buildView();
    populateData();
}

// Loads a fresh tree from the document in the grid's layout record. The result is null without a
// model, a grid, a record of that ID or any document data; the caller owns it otherwise.
std::unique_ptr<QWidget> ZLXibView::xibView() const
{
    if (!m_viewModel || !m_viewModel->modelManagedObject)
        return nullptr;
    const auto xib = m_viewModel->modelManagedObject->xibWithID(m_viewModel->xibID);
    if (!xib)
        return nullptr;
    const QByteArray data = xib->nibData();
    if (data.isEmpty())
        return nullptr;
    // Must come before the load, which can only create the card classes by name once they are
    // registered.
    registerCardLayoutClasses();
    return kit::InterfaceDocumentLoader::load(data);
}

void ZLXibView::buildView()
{
    std::unique_ptr<QWidget> root = xibView();
    if (!root)
        return;
    // Counts successful builds only.
    ++m_buildCount;
    // Ownership passes from the unique_ptr to Qt's parent link, which deletes the tree together
    // with this view.
    m_content = root.release();
    m_content->setParent(this);
    m_content->setGeometry(rect());
    kit::view::setAutoresizingMask(m_content, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    m_content->show();
    // Wired with the tree and not in populateData, because the detail trigger needs no mapping.
    registerDetailedTrigger();
}

// A view tagged DetailTriggerTag is optional in a layout. It gets tap handling but no text or
// picture here.
void ZLXibView::registerDetailedTrigger()
{
    QWidget *trigger = findTagged(m_content, qint64(DetailTriggerTag));
    if (!trigger)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(trigger))
        connectButton(button);
    else
        addTapRecognizer(trigger);
}

// Fills the card for the current model. It runs again on the same views for each new row, so the
// methods it calls have to replace what the former row left behind.
void ZLXibView::populateData()
{
    if (!m_viewModel)
        return;
    const ZLGrid *grid = m_viewModel->modelManagedObject.get();
    // Read once and kept for the life of the view, so later models have to use the same grid and
    // layout as the first.
    if (!m_mappingsLoaded && grid) {
        m_xibMappingsArray = grid->xibMappingsArrayForXibID(m_viewModel->xibID);
        m_mappingsLoaded = true;
    }
    if (m_content && grid) {
        for (const auto &mapping : std::as_const(m_xibMappingsArray)) {
            const qint64 tag = mapping->viewTag();
            // Compared unsigned, as the layouts' tags are: a negative tag counts as a high one.
            if (quint64(tag) < FirstMappedTag)
                continue;
            QWidget *view = findTagged(m_content, tag);
            if (!view)
                continue;
            // An action takes precedence over a column in the same mapping. On an elements
            // container it fills nothing, as the group is meant for a column's sub-views.
            if (!mapping->actionID().isEmpty()) {
                if (!asElements(view))
                    populateViewForActionID(view, mapping->actionID());
                continue;
            }
            // May be null for an unknown column ID; the views are still visited, and a label or
            // button then gets an empty text.
            const auto column = grid->columnWithID(mapping->gridColumnID());
            if (ZLXibElementsContainer *elements = asElements(view)) {
                for (qint64 subTag : elements->mappToViewsTags()) {
                    QWidget *subView = findTagged(elements, subTag);
                    if (!subView)
                        continue;
                    // The signed tag is widened for comparison with the unsigned tags of the
                    // container. Below FirstElementsTag a sub-view is still filled, but as plain
                    // data: neither the title nor the map exception applies to it.
                    const quint64 unsignedTag = quint64(subTag);
                    const bool isTitle = unsignedTag >= FirstElementsTag && unsignedTag == elements->titleTag();
                    const bool noMap = unsignedTag >= FirstElementsTag && unsignedTag == elements->disableMapTag();
                    populateViewWithGridColumn(subView, column.get(), !isTitle, noMap, elements->disablesPin());
                }
            } else {
                // Outside a group the mapping itself says whether the view shows the value or the
                // column's title.
                populateViewWithGridColumn(view, column.get(), mapping->showsData(), false, false);
            }
        }
    }
    // Comes after the texts are set, so that the labels are measured with the new row's content.
    fixLabels();
}

// An unknown action leaves the view as it is and adds no tap handling. Buttons and labels take the
// action's name; other views keep their look and only become tappable.
void ZLXibView::populateViewForActionID(QWidget *view, const QString &actionID)
{
    const auto action = m_viewModel->modelManagedObject->actionWithID(actionID);
    if (!action)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(view)) {
        button->setText(action->name());
        connectButton(button);
        return;
    }
    if (auto *label = qobject_cast<QLabel *>(view))
        label->setText(action->name());
    addTapRecognizer(view);
}

// Works out the text first, either the formatted cell value or the column's title, and then lets
// the view's type decide how to show it.
void ZLXibView::populateViewWithGridColumn(QWidget *view, const ZLGridColumn *column, bool showsData,
                                           bool disablesMap, bool disablesPin)
{
    QString text;
    if (showsData) {
        text = cellValue(m_viewModel->row.get(), column);
        if (column && column->format())
            text = formatTextAtColumn(text, column);
    } else if (column) {
        text = column->columnFriendlyName();
    }

    // Buttons leave early because they report through their click signal and need no tap
    // recognizer.
    if (auto *button = qobject_cast<QAbstractButton *>(view)) {
        button->setText(text);
        connectButton(button);
        return;
    }
    // The order of the casts matters: a ZLCustomImageView is also a kit::ImageView, and tested
    // after it would lose its source types and its spinner.
    if (auto *glyph = qobject_cast<ZLCustomLabel *>(view)) {
        populateSmartColumnCustomLabel(glyph, !text.isEmpty());
    } else if (auto *label = qobject_cast<QLabel *>(view)) {
        // Data is shown literally; in its automatic mode a QLabel would render text that looks
        // like markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        populateLabelColor(label, column);
    } else if (auto *custom = qobject_cast<ZLCustomImageView *>(view)) {
        populateZLImageView(custom, column, text, disablesMap, disablesPin);
    } else if (auto *image = dynamic_cast<kit::ImageView *>(view)) {
        populateImageView(image, column, text, disablesMap, disablesPin);
    } else {
        drawViewForGridColumn(view, column, text);
    }
    addTapRecognizer(view);
}

// The label shows one of two symbols, given as hex text, depending on whether the column has a
// value. If the layout names no symbol for that state, text and colour stay unchanged.
void ZLXibView::populateSmartColumnCustomLabel(ZLCustomLabel *label, bool isEnabled)
{
    const QString value = isEnabled ? label->enabledFontValue() : label->disabledFontValue();
    if (value.isEmpty())
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(ZLFormats::unicodeStringFromHex(value));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     isEnabled ? label->enabledFontColorOrDefault() : label->disabledFontColorOrDefault());
    label->setPalette(palette);
}

void ZLXibView::populateLabelColor(QLabel *label, const ZLGridColumn *column)
{
    const qint64 tag = kit::view::tag(label);
    QPalette palette = label->palette();
    // Saved on the first fill, before a format can change it. Each later fill starts from this
    // colour, so the colour of a former row's format does not stay on a reused label.
    if (!m_originalColorsDict.contains(tag))
        m_originalColorsDict.insert(tag, palette.color(QPalette::WindowText));
    palette.setColor(QPalette::WindowText, m_originalColorsDict.value(tag));
    if (column && m_viewModel->row) {
        if (const auto format = column->evaluatedUIFormatForRow(m_viewModel->row.get())) {
            const QColor color = toColor(format->foregroundColor());
            // A format without a valid foreground colour leaves the label's original one.
            if (color.isValid())
                palette.setColor(QPalette::WindowText, color);
        }
    }
    label->setPalette(palette);
}

// Picks the picture by the column's type. The order is part of the rule: KPI comes before
// navigation, and a column with navigation shows that icon even if its type is URL or Address.
// Without a column, or with a type not listed here, the image is not touched.
void ZLXibView::populateImageView(kit::ImageView *view, const ZLGridColumn *column, const QString &value,
                                  bool disablesMap, bool disablesPin)
{
    if (!column)
        return;
    auto *custom = qobject_cast<ZLCustomImageView *>(view);
    SkinColors &colors = SkinManager::defaultManager().colors();
    // An empty value gives the disabled look. A custom view's own image for that state comes
    // first; if it has none, or the name yields no image, the built-in icon is tinted with the
    // skin's colour.
    const auto kindIcon = [&](const QString &kind) {
        const bool enabled = !value.isEmpty();
        if (custom) {
            const QString name = enabled ? custom->enabledSmartImageName() : custom->disabledSmartImageName();
            const QImage own = name.isEmpty() ? QImage() : ZLFormats::imageNamed(name);
            if (!own.isNull()) {
                view->setImage(ZLFormats::maskedIcon(own, enabled ? custom->enabledSmartImageColorOrDefault()
                                                                  : custom->disabledSmartImageColorOrDefault()));
                return;
            }
        }
        static const QHash<QString, QString> names{
            {QStringLiteral("Navigation"), QStringLiteral("navigation_icon")},
            {QStringLiteral("URL"), QStringLiteral("url_icon")},
            {QStringLiteral("Address"), QStringLiteral("address_icon")},
            {QStringLiteral("EmailColumn"), QStringLiteral("email_icon")},
            {QStringLiteral("PhoneColumn"), QStringLiteral("phone_icon")},
        };
        view->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(names.value(kind)),
                                             enabled ? colors.cellSelectedColor() : colors.cellDisabledColor()));
    };
    const QString type = column->columnType();
    if (type == QLatin1String("KPI")) {
        // Looked up here because the empty text does not tell a missing cell from an empty one:
        // without a cell the image is cleared, with one kpiImage decides.
        const auto cell = m_viewModel->row ? m_viewModel->row->DIcellForDIcolumnID(column->dataItemColumnID()) : nullptr;
        view->setImage(cell ? NSStringFormats::kpiImage(value) : QImage());
    } else if (column->navigation()) {
        // A column whose content is "true", in any case of letters, hides the icon when there is
        // no value; other navigation columns show it in the disabled look.
        if (column->content().toLower() == QLatin1String("true") && value.isEmpty())
            view->setImage(QImage());
        else
            kindIcon(QStringLiteral("Navigation"));
    } else if (type == QLatin1String("URL")) {
        kindIcon(QStringLiteral("URL"));
    } else if (type == QLatin1String("Address")) {
        // A map needs both the column's consent and a view that is not marked as map-free.
        if (!column->showMapIfAddress() || disablesMap)
            kindIcon(QStringLiteral("Address"));
        else
            populateMapSnapshot(view, column, value, disablesPin);
    } else if (type == QLatin1String("Email")) {
        kindIcon(QStringLiteral("EmailColumn"));
    } else if (type == QLatin1String("Phone")) {
        kindIcon(QStringLiteral("PhoneColumn"));
    } else if (type == QLatin1String("Icon")) {
        // A name that yields no image falls back to the view's place-holder, if it names one.
        const QImage named = value.isEmpty() ? QImage() : ZLFormats::imageNamed(value);
        if (!named.isNull())
            view->setImage(named);
        else if (custom && !custom->placeHolderImageName().isEmpty())
            view->setImage(custom->placeHolderImage());
    } else if (type == QLatin1String("SparkChart")) {
        populateSparkChart(view, column);
    }
}

// Chooses where the picture comes from: 0 goes by the column's type, 1 loads a web address, 2
// decodes hex text held in the cell, and 3 shows the view's static image. Sources 1 and 2 look in
// the cache first.
void ZLXibView::populateZLImageView(ZLCustomImageView *view, const ZLGridColumn *column, const QString &value,
                                    bool disablesMap, bool disablesPin)
{
    // Stops a spinner still running for the row this view showed before.
    view->endAnimate();
    const uint source = ZLCustomImageView::resolvedSourceType(view->sourceType(), value);
    const qint64 rowID = m_viewModel->row ? m_viewModel->row->rowID() : 0;
    // Has to be built from the same parts as in populateWebImage, which stores its result under
    // this key for the next lookup here.
    const QString key = PageCacheKey::nameFor(QStringLiteral("zlimage"), rowID, column ? column->columnID() : QString());
    const CardSharedCacheRef cache = sharedCache();
    const auto cached = [&]() -> bool {
        if (!cache)
            return false;
        if (const auto image = cache->images.object(PageCacheKey{key, {}})) {
            view->setImage(*image);
            return true;
        }
        return false;
    };
    switch (source) {
    case 0:
        populateImageView(view, column, value, disablesMap, disablesPin);
        break;
    case 3:
        view->populateStaticImage();
        break;
    case 1:
        if (!cached())
            populateWebImage(view, column, value);
        break;
    // The limit of 16 * 1024 * 1024 characters, at two per byte, allows up to 8 MiB of image data.
    case 2: {
        if (cached())
            break;
        startCardSpinner(view);
        // Beyond the limit the text is not decoded at all: the place-holder stays.
        const QByteArray bytes = value.size() > MaximumImageHexLength ? QByteArray() : ZLFormats::hexStringToData(value);
        QImage image;
        if (!bytes.isEmpty())
            image.loadFromData(bytes);
        if (image.isNull()) {
            // Nothing to wait for: the place-holder stays, the spinner stops.
            view->endAnimate();
            break;
        }
        // Only a decoded image is stored, so a value that failed is tried again the next time it
        // is shown.
        if (cache)
            cache->images.setObject(PageCacheKey{key, {}}, image);
        view->setImage(image);
        view->endAnimate();
        break;
    }
    default:
        break;
    }
}

// Builds the key again from the row shown now and compares it with the key a request started with.
// If the card has moved from row 7 to row 9 in the meantime, the keys differ and the late picture
// is not shown.
bool ZLXibView::showsKey(const QString &prefix, const QString &columnID, const QString &key) const
{
    return m_viewModel && m_viewModel->row && PageCacheKey::nameFor(prefix, m_viewModel->row->rowID(), columnID) == key;
}

// Shows the map of an address from the cache, or asks for one and shows it when it arrives. The
// request goes from the main thread to the page's map queue and back to the main thread.
void ZLXibView::populateMapSnapshot(kit::ImageView *view, const ZLGridColumn *column, const QString &value, bool disablesPin)
{
    const CardSharedCacheRef cache = sharedCache();
    const qint64 rowID = m_viewModel->row ? m_viewModel->row->rowID() : 0;
    const QString key = PageCacheKey::nameFor(QStringLiteral("map"), rowID, column->columnID());
    // No address needs no request: the empty-state picture is stored and shown at once.
    if (value.isEmpty()) {
        const QImage empty = ZLMapImageFactory::emptyStateImage();
        if (cache)
            cache->images.setObject(PageCacheKey{key, {}}, empty);
        view->setImage(empty);
        return;
    }
    if (cache) {
        if (const auto image = cache->images.object(PageCacheKey{key, {}})) {
            view->setImage(*image);
            return;
        }
    }
    if (auto *custom = qobject_cast<ZLCustomImageView *>(view))
        startCardSpinner(custom);
    // Work off the main thread holds no entity: only the view weakly, the cache weakly and the
    // page's cancel flag.
    const QPointer<ZLXibView> self(this);
    const QPointer<kit::ImageView> target(view);
    const QString columnID = column->columnID();
    const std::weak_ptr<PageWorkQueue> weakQueue = m_viewModel->mapTaskQ;
    const std::weak_ptr<CardSharedCache> weakCache = m_viewModel->sharedCache;
    const CancelToken cancelled = m_viewModel->mapTaskQCancelled;
    platform::dispatch::Queue::main()->after(PictureRequestDelayMilliseconds, [=] {
        // After the delay each party may be gone: this card, the image view, the page's queue or
        // the page itself. The request is then dropped before any work begins.
        const std::shared_ptr<PageWorkQueue> queue = weakQueue.lock();
        if (!self || !target || !queue || isCancelled(cancelled))
            return;
        const QRect screen = kit::Screen::main().bounds();
        // Uses the screen's longer side, so the cached picture is wide enough in either
        // orientation: a screen of 390 by 844 and a view 120 high ask for 844 by 120.
        const QSize size(std::max(screen.width(), screen.height()), target->height());
        queue->async([=] {
            ZLMapImageFactory::mapImageWithAddress(value, !disablesPin, size, [=](const QImage &image, bool) {
                // Widgets may be used on the main thread only, so the answer returns there before
                // it touches the card.
                platform::dispatch::Queue::main()->async([=] {
                    // A page that went, or a card view that went, keeps nothing.
                    if (isCancelled(cancelled) || !self)
                        return;
                    // Stored before the check below, so the picture is kept for its own row even
                    // if this card now shows another.
                    if (const CardSharedCacheRef cache = weakCache.lock())
                        cache->images.setObject(PageCacheKey{key, {}}, image);
                    if (!target || !self->showsKey(QStringLiteral("map"), columnID, key))
                        return;
                    stopCardSpinner(target);
                    target->setImage(image);
                });
            });
        });
    });
}

// Draws a small chart from several cells of the row. Cells are read on the main thread, the image
// is drawn on the page's image queue from copied values, and the result is cached under the row
// and column.
void ZLXibView::populateSparkChart(kit::ImageView *view, const ZLGridColumn *column)
{
    const CardSharedCacheRef cache = sharedCache();
    const platform::store::Ref<ZLDIRow> row = m_viewModel->row;
    const QString key = PageCacheKey::nameFor(QStringLiteral("spark"), row ? row->rowID() : 0, column->columnID());
    if (cache) {
        if (const auto image = cache->images.object(PageCacheKey{key, {}})) {
            view->setImage(*image);
            return;
        }
    }
    const platform::store::Ref<ZLSparkChart> spark = column->sparkChart();
    const QPointer<ZLXibView> self(this);
    const QPointer<kit::ImageView> target(view);
    const QString columnID = column->columnID();
    const std::weak_ptr<PageWorkQueue> weakQueue = m_viewModel->imageTaskQ;
    const std::weak_ptr<CardSharedCache> weakCache = m_viewModel->sharedCache;
    const CancelToken cancelled = m_viewModel->imageTaskQCancelled;
    platform::dispatch::Queue::main()->after(PictureRequestDelayMilliseconds, [=] {
        const std::shared_ptr<PageWorkQueue> queue = weakQueue.lock();
        if (!self || !target || !queue || isCancelled(cancelled))
            return;
        // The values of the row the request was made for, even when the view shows another now.
        QList<double> values;
        const platform::store::Ref<ZLDataItem> item = row ? row->dataItem() : nullptr;
        const QStringList sources = spark ? spark->dataSourceIds() : QStringList();
        for (const QString &source : sources) {
            const auto cell = item ? item->DIcellForDIColumnID(source, row->rowID()) : nullptr;
            const QString text = cell ? cell->value() : QString();
            // A missing or non-numeric cell counts as 0, so there is one point per source and the
            // positions stay in step. Numbers pass through float and have its precision: 0.1
            // becomes about 0.100000001.
            values.append(!text.isEmpty() && CardMiniChart::isServerNumber(text) ? double(float(QLocale::c().toDouble(text))) : 0.0);
        }
        // The check for an empty list is needed, as max_element then returns the end iterator,
        // which must not be read.
        const double top = values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend());
        const double bottom = values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend());
        const QSize size = target->size();
        const QString type = spark ? spark->type() : QString();
        const QColor color = spark ? spark->color() : QColor();
        // The drawing job captures plain values only, no row, view or cache. Types other than Bar
        // and Line give a null image.
        queue->async(std::function<QImage()>([values, top, bottom, size, type, color] {
                         const ZLChartImagesFactory::Series series{values};
                         if (type == QLatin1String("Bar"))
                             return ZLChartImagesFactory::sparkBarChartImageOfSize(size, series, {color}, top, bottom, {});
                         if (type == QLatin1String("Line"))
                             return ZLChartImagesFactory::sparkLineChartImageOfSize(size, series, {color}, top, bottom, {}, 6);
                         return QImage();
                     }),
                     std::function<void(QImage)>([self, target, weakCache, cancelled, key, columnID](QImage image) {
                         // A null image is neither cached nor shown, so the view keeps the picture
                         // it had.
                         if (image.isNull() || isCancelled(cancelled) || !self)
                             return;
                         if (const CardSharedCacheRef cache = weakCache.lock())
                             cache->images.setObject(PageCacheKey{key, {}}, image);
                         if (target && self->showsKey(QStringLiteral("spark"), columnID, key))
                             target->setImage(image);
                     }));
    });
}

// Shows the photo icon at once and replaces it when the service delivers an image.
void ZLXibView::populateWebImage(ZLCustomImageView *view, const ZLGridColumn *column, const QString &value)
{
    const QImage photo = ZLFormats::imageNamed(QStringLiteral("icon_photo"));
    view->setImage(photo);
    // Only web addresses load; any other address keeps the photo icon.
    if (!isWebImageAddress(value))
        return;
    const qint64 rowID = m_viewModel->row ? m_viewModel->row->rowID() : 0;
    const QString columnID = column ? column->columnID() : QString();
    const QString key = PageCacheKey::nameFor(QStringLiteral("zlimage"), rowID, columnID);
    const QPointer<ZLXibView> self(this);
    const QPointer<ZLCustomImageView> target(view);
    const std::weak_ptr<CardSharedCache> weakCache = m_viewModel->sharedCache;
    // The callback holds the card, the image view and the cache weakly, so a slow download keeps
    // none of them alive.
    ZLService::imageForModelType(QStringLiteral("URL"), value, photo, [self, target, weakCache, key, columnID](const QImage &image) {
        if (image.isNull() || !self)
            return;
        // The image is cached for its row first; whether it is also shown depends on the row the
        // card has now.
        if (const CardSharedCacheRef cache = weakCache.lock())
            cache->images.setObject(PageCacheKey{key, {}}, image);
        if (target && self->showsKey(QStringLiteral("zlimage"), columnID, key))
            target->setImage(image);
    });
}

// Puts a chart into a plain container view. Charts are live widgets kept in the cache, so they
// move between containers as cards are reused instead of being built again.
void ZLXibView::drawViewForGridColumn(QWidget *view, const ZLGridColumn *column, const QString &value)
{
    // The container remembers its chart in a property. The chart of the former row leaves first,
    // but only if it still sits here: another card may have taken the cached widget since.
    if (auto *previous = view->property(ChartViewProperty).value<QWidget *>()) {
        // The chart belongs to the cache: only taken out of this container.
        if (previous->parentWidget() == view)
            previous->setParent(nullptr);
        view->setProperty(ChartViewProperty, QVariant());
    }
    // Checked after the clean-up above, so a row without a chart leaves the container empty.
    if (!column || column->columnType() != QLatin1String("MiniChart") || value.isEmpty() || !m_viewModel->row)
        return;
    const QString key = chartKey(column->columnID(), m_viewModel->row->rowID());
    const CardSharedCacheRef cache = sharedCache();
    // One widget per column and row. As a widget has a single parent, setting it below takes it
    // out of the container that showed it last.
    QWidget *chart = cache ? cache->charts.object(key) : nullptr;
    if (!chart) {
        const auto parsed = CardMiniChart::fromValue(value);
        if (!parsed)
            return;
        chart = CardChartFactory::chartView(*parsed, view->size());
        if (!chart)
            return;
        // From here on the cache owns the chart. Text that cannot be parsed returned earlier and
        // stored nothing.
        if (cache)
            cache->charts.setObject(key, chart);
    }
    chart->setParent(view);
    chart->setGeometry(view->rect());
    kit::view::setAutoresizingMask(chart, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    // Needed on each move, because setParent hides a widget.
    chart->show();
    view->setProperty(ChartViewProperty, QVariant::fromValue(chart));
    if (!cache)
        chart->setParent(view); // owned by the container then
}

// Column "A1" and row 7 give "chartA1-7".
QString ZLXibView::chartKey(const QString &columnID, qint64 rowID)
{
    return QStringLiteral("chart") + columnID + QLatin1Char('-') + QString::number(rowID);
}

// Called on each fill, while the tree lives on; without the mark, a button filled for three rows
// would report one click three times.
void ZLXibView::connectButton(QAbstractButton *button)
{
    if (button->property(TapWiredProperty).toBool())
        return;
    button->setProperty(TapWiredProperty, true);
    QPointer<ZLXibView> self(this);
    QObject::connect(button, &QAbstractButton::clicked, this, [self, button] {
        if (self)
            self->reportTap(button, true);
    });
}

void ZLXibView::addTapRecognizer(QWidget *view)
{
    // A view that already has a gesture recognizer of its own keeps it and gets none from the
    // card. The mark covers repeated fills of the same view.
    if (!kit::gestureRecognizers(view).empty() || view->property(TapWiredProperty).toBool())
        return;
    view->setProperty(TapWiredProperty, true);
    QPointer<ZLXibView> self(this);
    QPointer<QWidget> target(view);
    kit::addGestureRecognizer(view, std::make_shared<kit::TapGestureRecognizer>([self, target](kit::GestureRecognizer &) {
        if (self && target)
            self->reportTap(target, false);
    }));
    // A view that lets mouse events through would pass the press to what lies behind it, and the
    // recognizer would not see it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Reports the tag that has the mapping, together with the view that was tapped. Inside an elements
// container that is the container's tag: a tap on sub-view 201 of container 105 is reported as
// 105. Views other than buttons may also sit one level deeper in the group.
void ZLXibView::reportTap(QWidget *view, bool isButton)
{
    QWidget *tagged = view;
    QWidget *parent = view->parentWidget();
    if (parent && asElements(parent))
        tagged = parent;
    else if (!isButton && parent && parent->parentWidget() && asElements(parent->parentWidget()))
        tagged = parent->parentWidget();
    // Widening through qint64 keeps the sign, so a negative tag becomes the same high unsigned
    // value that populateData compares.
    if (const std::shared_ptr<ZLXibViewDelegate> target = delegate())
        target->xibViewDidselectTagForSubView(this, quint64(qint64(kit::view::tag(tagged))), view);
}

void ZLXibView::fixLabels()
{
    // Only a ZLXibContainer at the root carries a list of labels; with another root there is
    // nothing to do.
    auto *root = qobject_cast<ZLXibContainer *>(m_content.data());
    if (!root)
        return;
    for (qint64 tag : root->labelsToFix()) {
        if (auto *label = qobject_cast<QLabel *>(findTagged(root, tag))) {
            // Measures the text again at the width the label has now.
            label->updateGeometry();
            label->update();
        }
    }
}

void ZLXibView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Set here as well so that the labels below are measured against the card's new size.
    if (m_content)
        m_content->setGeometry(rect());
    fixLabels();
}

// Null without a model, or once the page's cache is gone; callers then work without a cache.
CardSharedCacheRef ZLXibView::sharedCache() const
{
    return m_viewModel ? m_viewModel->sharedCache.lock() : nullptr;
}

// Applies the column's pattern first and then the percentage or currency form. Whatever cannot be
// parsed or formatted falls back to the text as it came, so a value is not lost.
QString ZLXibView::formatTextAtColumn(const QString &text, const ZLGridColumn *column)
{
    const auto format = column ? column->format() : nullptr;
    if (!format)
        return text;
    const QString pattern = format->formatString();
    const QString dataType = column->dataType();
    // Numbers are read in the C locale with a point as decimal sign, whatever the user's language
    // is.
    const bool numeric = CardMiniChart::isServerNumber(text);
    const double number = numeric ? QLocale::c().toDouble(text) : 0;
    // The formatter is shared, so a pattern set elsewhere may still be in it; each use below sets
    // its own first.
    ZLNumberFormatter &formatter = ZLFormats::defaultNumberFormatter();
    QString result = text;
    if (!pattern.isEmpty()) {
        const bool isDate = dataType == QLatin1String("System.DateTime");
        const bool isTime = dataType == QLatin1String("System.TimeSpan");
        if (isDate || isTime) {
            const QDateTime date = ZLFormats::dateFromCformatIsOnlyTime(isTime, text);
            // A date or time that cannot be read keeps its original text.
            if (!ZLFormats::isInvalidDate(date)) {
                ZLDateFormatter &dates = ZLFormats::defaultDateFormatter();
                dates.setDateFormat(pattern);
                result = dates.stringFromDate(date);
            }
        } else if (numeric) {
            formatter.setPositiveFormat(pattern);
            const QString written = formatter.stringFromNumber(number);
            if (!written.isNull())
                result = written;
        }
    }
    // The percentage and currency forms need a number; a date or other text is finished here.
    if (!numeric)
        return result;
    const QString type = format->type();
    if (type == QLatin1String("Percentage")) {
        // Double precision: 1234567.89 is 123456789 per cent, exactly.
        const double percent = std::round(number * 100.0 * 1e6) / 1e6;
        // Formats the number times 100, not the result from above: 0.256 goes in as 25.6. The
        // rounding before it removes binary noise beyond six decimals.
        formatter.setPositiveFormat(pattern.isEmpty() ? QStringLiteral("#,##0.#") : pattern);
        const QString written = formatter.stringFromNumber(percent);
        if (written.isNull())
            return result;
        return pattern.isEmpty() ? written : written + QStringLiteral(" %");
    }
    // The sign stands in front with a space. An empty pattern result gives way to the raw text.
    if (type == QLatin1String("Currency"))
        return format->currencySign() + QLatin1Char(' ') + (result.isEmpty() ? text : result);
    return result;
}

// Takes ownership of the view and deletes a different one stored under the same key. Storing the
// same view again must not delete it, hence the comparison.
void CardChartViews::setObject(const QString &key, QWidget *view)
{
    if (QWidget *old = m_views.value(key); old && old != view)
        delete old;
    m_views.insert(key, view);
}

CardChartViews::~CardChartViews()
{
    // A chart may still sit in a card that Qt deleted first; its QPointer is then null, and
    // deleting null does nothing. A chart still alive detaches from its parent as it is deleted.
    for (const QPointer<QWidget> &view : std::as_const(m_views))
        delete view.data();
}
