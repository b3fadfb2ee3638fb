/*
 * Shows a title over a picture that may have to be loaded first. draw() looks in the shared cache
 * and, on a miss, puts up the placeholder and calls fillImageForModel(). The load's callback
 * writes to the cache first and then touches the view only if the cell's current key still equals
 * the one the load began with.
 */
#include "templates/lists/ZLTemplatesImageTableViewCell.h"

#include "Model/ZLFormats.h"
#include "Model/ZLService.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <algorithm>

namespace {

// Both parts must agree: the same name with another stamp counts as a different picture.
bool sameKey(const PageCacheKey &a, const PageCacheKey &b)
{
    return a.name == b.name && a.stamp == b.stamp;
}

} // namespace

ZLTemplatesImageTableViewCell::ZLTemplatesImageTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : ZLGroupedFrameTableViewCell(reuseIdentifier, parent)
{
}

QImage ZLTemplatesImageTableViewCell::placeholder()
{
    // Looked up on the first call only; later calls return the same image.
    static const QImage image = ZLFormats::imageNamed(PlaceholderName);
    return image;
}

void ZLTemplatesImageTableViewCell::draw()
{
    adjustSeparator();
    const CellViewModelRef model = cellModel();
    if (!model)
        return;
    model->setColumnType(QStringLiteral("Image"));
    const PageCacheKey key = model->cacheKey(QString());
    std::optional<QImage> cached;
    if (const PageCacheRef cache = model->sharedCache())
        cached = cache->object(key);
    // A null image in the cache counts as a miss and starts a new load.
    if (cached && !cached->isNull()) {
        if (m_listImageView)
            m_listImageView->setImage(*cached);
    } else {
        // Set before the load starts, so that it cannot cover a picture the load delivers.
        if (m_listImageView)
            m_listImageView->setImage(placeholder());
        fillImageForModel(model, m_listImageView, key);
    }
    const ZLGridColumn *column = model->metaDataColumn().get();
    if (kit::Label *title = titleLabel())
        title->setText(column ? column->columnFriendlyName() : QString());
    setNeedsContentLayout();
}

void ZLTemplatesImageTableViewCell::fillImageForModel(const CellViewModelRef &model, kit::ImageView *imageView,
                                                      const PageCacheKey &key)
{
    if (!model)
        return;
    const ZLDICell *cell = model->diCell().get();
    const QString content = cell && !cell->value().isNull() ? cell->value() : QString(QLatin1String(""));
    const ZLGridColumn *column = model->metaDataColumn().get();
    // A column without a model type loads with none, which the service answers with the
    // placeholder: the row shows and caches it like any other picture that cannot be made.
    const QString modelType = column ? column->content() : QString();
    // Both pointers turn null when their widget is destroyed. The model and key are copied into
    // the callback, so the cache can still be filled when the cell is gone.
    QPointer<ZLTemplatesImageTableViewCell> self(this);
    QPointer<kit::ImageView> view(imageView);
    ZLService::imageForModelType(modelType, content, placeholder(), [self, view, model, key](const QImage &image) {
        const PageCacheRef cache = model->sharedCache();
        // Caching the placeholder makes a failed load a hit at the next draw, so the row does not
        // ask the service again while the entry lasts.
        if (image.isNull()) {
            // The view keeps what it shows: the placeholder draw() put there, or a later row's.
            if (cache)
                cache->setObject(key, placeholder());
            return;
        }
        if (cache)
            cache->setObject(key, image);
        if (!self || !self->cellModel())
            return;
        // If the load began for row 3 and the cell now shows row 8, the keys differ and the view
        // is left alone; row 3 finds its picture in the cache when it is next drawn.
        if (sameKey(self->cellModel()->cacheKey(QString()), key) && view)
            view->setImage(image);
    });
}

void ZLTemplatesImageTableViewCell::prepareForReuse()
{
    ZLGroupedFrameTableViewCell::prepareForReuse();
    if (kit::Label *title = titleLabel())
        title->setText(QLatin1String(""));
    if (m_listImageView)
        m_listImageView->setImage(placeholder());
}

void ZLTemplatesImageTableViewCell::layOutContainer(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int top = 10;
    const int title = titleHeight();
    if (kit::Label *label = titleLabel())
        kit::view::setFrame(label, QRect(TextInset, top, std::max(1, w - 2 * TextInset), title));
    // With a title 20 high in a container 130 high, the picture starts at 10 + 20 + 6 = 36 and is
    // 130 - 36 - 10 = 84 high.
    const int imageTop = top + title + 6;
    if (m_listImageView)
        kit::view::setFrame(m_listImageView,
                            QRect(TextInset, imageTop, std::max(1, w - 2 * TextInset), std::max(1, h - imageTop - 10)));
}
