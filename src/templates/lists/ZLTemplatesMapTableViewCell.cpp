/*
 * Shows a title, an address and a map picture that is made away from the main thread. draw()
 * writes the texts at once, then takes the picture from the cache, shows the empty state for an
 * empty address, or queues a request. The answer returns through the main queue to applyAnswer(),
 * which compares the request's key with that of the row now shown before it touches any view.
 * Requests and answers must build their keys with the same CachePrefix, or no answer would match.
 */
#include "templates/lists/ZLTemplatesMapTableViewCell.h"

#include "templates/base/ZLMapImageFactory.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// An answer belongs to the shown row only if both name and stamp agree.
bool sameMapKey(const PageCacheKey &a, const PageCacheKey &b)
{
    return a.name == b.name && a.stamp == b.stamp;
}

} // namespace

ZLTemplatesMapTableViewCell::ZLTemplatesMapTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedFrameTableViewCell(reuseIdentifier, parent)
{
}

void ZLTemplatesMapTableViewCell::setMapImageView(kit::ImageView *view)
{
    m_mapImageView = view;
    if (view)
        view->setCornerRadius(MapCornerRadius);
}

void ZLTemplatesMapTableViewCell::setAddressIcon(kit::ImageView *view)
{
    m_addressIcon = view;
    if (view)
        view->setImage(ZLFormats::maskedIcon(ZLFormats::imageNamed(QStringLiteral("address_icon")),
                                             SkinManager::defaultManager().colors().cellSelectedColor()));
}

void ZLTemplatesMapTableViewCell::setSubTitleLabel(kit::Label *label)
{
    m_subTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // Without a skin font the label keeps its own; the colour is set either way.
    if (const std::optional<QFont> font = skin.fonts().templatesCellSubtitle())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
}

QSizeF ZLTemplatesMapTableViewCell::requestSize()
{
    // The device's own screen, not the window a person may have dragged to another size.
    kit::Screen &screen = kit::Screen::main();
    // A profile with an empty portrait size falls back to the screen's current size. A screen of
    // 390 by 844 gives a request of 844 by 145, and so does the same screen turned on its side.
    const QSize device = screen.profile().portraitSize.isEmpty() ? screen.size() : screen.profile().portraitSize;
    return QSizeF(std::max(device.width(), device.height()), MapHeight);
}

void ZLTemplatesMapTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef model = cellModel();
    if (!model)
        return;
    const ZLDICell *cell = model->diCell().get();
    const QString address = cell && !cell->value().isNull() ? cell->value() : QString(QLatin1String(""));
    const ZLGridColumn *column = model->metaDataColumn().get();
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    if (m_subTitleLabel)
        m_subTitleLabel->setText(address);
    // The texts and the layout request come before the type check, so a column of another type
    // still shows its name and value, only without a map.
    setNeedsContentLayout();
    if (!column || column->columnType() != QLatin1String("Address"))
        return;
    model->setColumnType(QStringLiteral("Address"));
    const PageCacheKey key = model->cacheKey(CachePrefix);
    const PageCacheRef cache = model->sharedCache();
    // A hit returns before the indicator starts and before anything is queued. A null cached image
    // is treated as a miss.
    if (const std::optional<QImage> cached = cache ? cache->object(key) : std::nullopt; cached && !cached->isNull()) {
        if (m_mapImageView)
            m_mapImageView->setImage(*cached);
        return;
    }
    // An empty address never reaches the queue: its picture is available at once, so no indicator
    // is needed.
    if (address.isEmpty()) {
        showEmptyState(model, key);
        return;
    }
    if (m_mapActivityIndicator) {
        m_mapActivityIndicator->show();
        m_mapActivityIndicator->startAnimating();
    }
    const PageWorkQueueRef queue = model->mapTaskQ();
    if (!queue)
        return;
    // Read here, on the calling thread, because it asks the screen; the queued work gets a copy.
    const QSizeF size = requestSize();
    QPointer<ZLTemplatesMapTableViewCell> self(this);
    queue->async([address, size, key, self] {
        ZLMapImageFactory::mapImageWithAddress(address, true, size, [key, self](const QImage &picture, bool isMap) {
            // The views may be touched only on the main thread, so the answer hops there first.
            // The cell is tested inside this second step, since it can be destroyed while the step
            // waits.
            platform::dispatch::Queue::main()->async([key, self, picture, isMap] {
                if (self)
                    self->applyAnswer(picture, isMap, key);
            });
        });
    });
}

void ZLTemplatesMapTableViewCell::applyAnswer(const QImage &picture, bool isMap, const PageCacheKey &key)
{
    const CellViewModelRef model = cellModel();
    // This is the model the cell has now, which may not be the one that asked. With no model, or
    // with the map queue cancelled, the answer is dropped and not even cached.
    if (!model || model->mapTaskQCancelled())
        return;
    // For a cell that has moved on, the indicator and the picture belong to the new row and must
    // stay as they are.
    if (sameMapKey(model->cacheKey(CachePrefix), key)) {
        if (m_mapActivityIndicator) {
            m_mapActivityIndicator->stopAnimating();
            m_mapActivityIndicator->hide();
        }
        if (m_mapImageView)
            m_mapImageView->setImage(picture);
        if (isMap && m_addressIcon)
            kit::view::setAlpha(m_addressIcon, 1.0);
    }
    // Stored under the request's key, whichever row is shown. A null picture is not stored, so the
    // next draw of that row asks again.
    if (const PageCacheRef cache = model->sharedCache(); cache && !picture.isNull())
        cache->setObject(key, picture);
}

void ZLTemplatesMapTableViewCell::showEmptyState(const CellViewModelRef &model, const PageCacheKey &key)
{
    const QImage picture = ZLMapImageFactory::emptyStatePicture();
    if (m_mapImageView)
        m_mapImageView->setImage(picture);
    // Once stored, the next draw of this row finds the picture in the cache and does not come
    // here.
    if (const PageCacheRef cache = model->sharedCache(); cache && !picture.isNull())
        cache->setObject(key, picture);
    if (m_emptyStateBackgroundView)
        kit::view::setBackgroundColor(m_emptyStateBackgroundView, ZLFormats::colorFromHexString(QStringLiteral("#F5F5F5")));
}

QRect ZLTemplatesMapTableViewCell::popUpSourceRect() const
{
    // Without an icon the rectangle is null. mapTo() needs the icon to be a descendant of this
    // cell.
    if (!m_addressIcon)
        return {};
    // The owner anchors at this rectangle with the cell as the origin view.
    return QRect(m_addressIcon->mapTo(this, QPoint(0, 0)), m_addressIcon->size());
}

void ZLTemplatesMapTableViewCell::prepareForReuse()
{
    ZLGroupedFrameTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    if (m_subTitleLabel)
        m_subTitleLabel->setText(QLatin1String(""));
    // Emptied so that the old address's map does not stay up while the next one is being made.
    if (m_mapImageView)
        m_mapImageView->setImage(QImage());
    // The old row's answer will no longer match the key and so will not stop the indicator, and a
    // cache hit in draw() does not touch it either.
    if (m_mapActivityIndicator) {
        m_mapActivityIndicator->stopAnimating();
        m_mapActivityIndicator->hide();
    }
    if (m_addressIcon)
        kit::view::setAlpha(m_addressIcon, 1.0);
}

void ZLTemplatesMapTableViewCell::layOutContainer(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int top = 10;
    const int iconX = w - TextInset - IconSize;
    if (m_addressIcon)
        kit::view::setFrame(m_addressIcon, QRect(iconX, top + 4, IconSize, IconSize));
    const int textWidth = std::max(1, iconX - 8 - TextInset);
    const int title = titleHeight();
    // The address gets the height of a single line, or none when there is no label.
    const int subtitle = m_subTitleLabel ? QFontMetrics(m_subTitleLabel->font()).lineSpacing() : 0;
    if (kit::Label *label = titleLabel())
        kit::view::setFrame(label, QRect(TextInset, top, textWidth, title));
    if (m_subTitleLabel)
        kit::view::setFrame(m_subTitleLabel, QRect(TextInset, top + title + 2, textWidth, subtitle));
    // The map sits at the bottom unless the texts need the room. With a title of 20 and an address
    // line of 16 the texts end, gap included, at 56: a container 224 high puts the map at 69 with
    // its full 145, while one 200 high puts it at 56 with 134.
    const int mapTop = std::max(top + title + 2 + subtitle + 8, h - MapHeight - 10);
    const QRect map(TextInset, mapTop, std::max(1, w - 2 * TextInset), std::max(1, h - mapTop - 10));
    if (m_emptyStateBackgroundView)
        kit::view::setFrame(m_emptyStateBackgroundView, map);
    if (m_mapImageView)
        kit::view::setFrame(m_mapImageView, map);
    if (m_mapActivityIndicator) {
        // The indicator keeps its own preferred size, centred on the map's rectangle.
        const QSize indicator = m_mapActivityIndicator->sizeHint();
        kit::view::setFrame(m_mapActivityIndicator, QRect(map.center() - QPoint(indicator.width() / 2, indicator.height() / 2), indicator));
    }
}
