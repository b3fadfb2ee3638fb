/*
 * Fills a grid with the pictures of a folder without decoding on the main queue. load() lists the
 * folder and reads the headers on worker queues, then hands a sorted list to the main queue, where
 * it replaces m_items. The collection view then asks for cells; a cell without a cached thumbnail
 * starts a decode, whose result returns through thumbnailArrived() to be cached and shown. Workers
 * hold copies and the shared m_cancelled flag, and use the weak pointer to the view once back on
 * the main queue. m_generation tells results of an earlier load from current ones.
 */
#include "platform/imagepicker/PhotoLibraryGridView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <climits>

namespace platform::imagepicker {

namespace {

// One thumbnail, drawn to fill the square; a grey square until it has come.
class PhotoLibraryCell : public kit::CollectionViewCell
{
public:
    void setThumbnail(const QImage &image)
    {
        m_image = image;
        update();
    }
    const QImage &thumbnail() const { return m_image; }
    // A recycled cell still holds another item's picture and name; without this it would show them
    // until its own thumbnail comes.
    void prepareForReuse() override
    {
        m_image = QImage();
        setAccessibleName(QString());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_image.isNull()) {
            painter.fillRect(rect(), QColor(230, 230, 230));
            return;
        }
        // The thumbnail came at about the cell's pixel size: centre it and cut what overhangs.
        const QSizeF size = QSizeF(m_image.size()) / m_image.devicePixelRatio();
        // A 200x100 thumbnail in a 100x100 cell keeps its size of 200x100 and is drawn from x =
        // -50, so the clip cuts 50 from each side.
        const QSizeF fill = size.scaled(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - fill.width()) / 2, (height() - fill.height()) / 2, fill.width(), fill.height());
        painter.setClipRect(rect());
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

platform::dispatch::QueueRef thumbnailQueue()
{
    static const platform::dispatch::QueueRef queue = platform::dispatch::Queue::createConcurrent(
        QStringLiteral("photo-library.thumbnails"), 4, platform::dispatch::Queue::Priority::Utility);
    return queue;
}

// The headers of a large folder are read this many at a time.
constexpr size_t ListingStrands = 4;

// Separate from the thumbnail queue, so header reads do not line up behind decodes already waiting
// there.
platform::dispatch::QueueRef listingQueue()
{
    static const platform::dispatch::QueueRef queue =
        platform::dispatch::Queue::createConcurrent(QStringLiteral("photo-library.listing"), int(ListingStrands));
    return queue;
}

} // namespace

PhotoLibraryGridView::PhotoLibraryGridView(QWidget *parent) : QWidget(parent), m_layout(std::make_shared<kit::FlowLayout>())
{
    // About 48 MB of thumbnails at most; the rest are decoded again when they come back.
    m_thumbnails.setMaxCost(48 * 1024 * 1024);
    m_layout->setDelegate(static_cast<kit::FlowLayoutDelegate *>(this));
    m_collection = new kit::CollectionView(m_layout, this);
    kit::view::setAccessibilityIdentifier(m_collection, QStringLiteral("PhotoLibraryGrid"));
    kit::view::setBackgroundColor(m_collection, Qt::white);
    m_collection->registerCellClass(CellIdentifier, [] { return new PhotoLibraryCell; });
    m_collection->setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    m_collection->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
}

PhotoLibraryGridView::~PhotoLibraryGridView()
{
    // The flag is shared with the queued blocks, so they can still read it after the view has
    // gone.
    m_cancelled->store(true);
    // QWidget deletes its children after the interface parts of this object are destroyed, so the
    // collection must let go of them here.
    m_collection->setDataSource(static_cast<kit::CollectionViewDataSource *>(nullptr));
    m_collection->setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(nullptr));
}

// The old list stays on show until the new one is ready. If another load() starts meanwhile or the
// view goes, this result is dropped and its `loaded` does not run.
void PhotoLibraryGridView::load(const QString &folder, std::function<void()> loaded)
{
    const quint64 generation = ++m_generation;
    QPointer<PhotoLibraryGridView> weak(this);
    auto cancelled = m_cancelled;
    platform::dispatch::Queue::global()->async([weak, folder, generation, cancelled, loaded = std::move(loaded)] {
        if (cancelled->load())
            return;
        // The names first, then their headers on a few threads side by side, each strand on
        // entries of its own; nothing waits for them, the last one hands the list on.
        auto candidates = std::make_shared<std::vector<PhotoLibraryItem>>(PhotoLibrary::listCandidates(folder));
        // One char for each entry, not vector<bool>: that packs neighbours into one byte, and
        // strands writing side by side would race.
        auto pictures = std::make_shared<std::vector<char>>(candidates->size(), 0);
        platform::dispatch::Group group;
        // Strands step through the list by ListingStrands: of 10 candidates, strand 1 takes 1, 5
        // and 9. With fewer than four candidates, only as many strands start as there are files.
        for (size_t strand = 0; strand < std::min(ListingStrands, candidates->size()); ++strand)
            group.async(listingQueue(), [candidates, pictures, strand, cancelled] {
                for (size_t i = strand; i < candidates->size() && !cancelled->load(); i += ListingStrands)
                    (*pictures)[i] = PhotoLibrary::inspect((*candidates)[i]) ? 1 : 0;
            });
        group.notify(platform::dispatch::Queue::global(), [weak, generation, candidates, pictures, cancelled, loaded] {
            // After a cancel the strands may have stopped early, leaving `pictures` incomplete.
            if (cancelled->load())
                return;
            std::vector<PhotoLibraryItem> items;
            items.reserve(candidates->size());
            for (size_t i = 0; i < candidates->size(); ++i)
                if ((*pictures)[i])
                    items.push_back(std::move((*candidates)[i]));
            PhotoLibrary::sortItems(items);
            platform::dispatch::Queue::main()->async([weak, generation, items = std::move(items), loaded] {
                // Tested on the main queue, where the widget lives, so it cannot be deleted
                // between this test and its use below.
                if (!weak || weak->m_generation != generation)
                    return;
                weak->m_items = items;
                weak->m_loaded = true;
                weak->m_collection->reloadData();
                if (loaded)
                    loaded();
            });
        });
    });
}

int PhotoLibraryGridView::columnsForWidth(int width)
{
    return width >= 600 ? 6 : 4;
}

QSize PhotoLibraryGridView::thumbnailPixelSize() const
{
    const int columns = columnsForWidth(m_collection->width());
    // At width 600 there are 6 columns and 7 gaps of 2, so a side is (600 - 14) / 6 = 97, or 194
    // pixels at scale 2. Before the first layout the width may be too small for the gaps; the
    // lower bound of 1 keeps the size valid.
    const int side = std::max(1, (m_collection->width() - (columns + 1) * Spacing) / columns);
    const double scale = std::max(1.0, kit::Screen::main().scale());
    return QSize(int(side * scale), int(side * scale));
}

int PhotoLibraryGridView::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(m_items.size());
}

kit::CollectionViewCell *PhotoLibraryGridView::cellForItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    auto *cell = static_cast<PhotoLibraryCell *>(collection->dequeueReusableCell(CellIdentifier, indexPath));
    if (indexPath.row < 0 || size_t(indexPath.row) >= m_items.size())
        return cell;
    const PhotoLibraryItem &item = m_items[size_t(indexPath.row)];
    cell->setAccessibleName(item.fileName);
    // The pointer belongs to the cache and may die at the next insert, so the cell takes its own
    // QImage at once.
    if (const QImage *thumbnail = m_thumbnails.object(item.path))
        cell->setThumbnail(*thumbnail);
    else
        requestThumbnail(item);
    return cell;
}

void PhotoLibraryGridView::didSelectItemAtIndexPath(kit::CollectionView *collection, const kit::IndexPath &indexPath)
{
    collection->deselectItem(indexPath, false);
    if (indexPath.row < 0 || size_t(indexPath.row) >= m_items.size())
        return;
    // A copy, because onPick may start another load or otherwise change m_items while it still
    // uses the item.
    const PhotoLibraryItem item = m_items[size_t(indexPath.row)];
    if (onPick)
        onPick(item);
}

QSize PhotoLibraryGridView::sizeForItemAtIndexPath(kit::CollectionView *collection, kit::FlowLayout *, const kit::IndexPath &)
{
    const int columns = columnsForWidth(collection->width());
    // Must stay the same sum as in thumbnailPixelSize(), or thumbnails are decoded at a size the
    // cells do not have.
    const int side = std::max(1, (collection->width() - (columns + 1) * Spacing) / columns);
    return QSize(side, side);
}

std::optional<QMargins> PhotoLibraryGridView::insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return QMargins(Spacing, Spacing, Spacing, Spacing);
}

std::optional<int> PhotoLibraryGridView::minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return Spacing;
}

std::optional<int> PhotoLibraryGridView::minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int)
{
    return Spacing;
}

void PhotoLibraryGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_collection->setGeometry(rect());
}

void PhotoLibraryGridView::requestThumbnail(const PhotoLibraryItem &item)
{
    // Cells are recycled while scrolling, so a path can be asked for again before its decode is
    // done; the set keeps that to one decode.
    if (m_pending.contains(item.path))
        return;
    m_pending.insert(item.path);
    const QString path = item.path;
    const QSize bound = thumbnailPixelSize();
    const quint64 generation = m_generation;
    QPointer<PhotoLibraryGridView> weak(this);
    auto cancelled = m_cancelled;
    thumbnailQueue()->async([weak, path, bound, generation, cancelled] {
        if (cancelled->load())
            return;
        const QImage image = PhotoLibrary::readThumbnail(path, bound);
        platform::dispatch::Queue::main()->async([weak, generation, path, image] {
            if (weak)
                weak->thumbnailArrived(generation, path, image);
        });
    });
}

void PhotoLibraryGridView::thumbnailArrived(quint64 generation, const QString &path, const QImage &image)
{
    m_pending.remove(path);
    if (generation != m_generation)
        return;
    // Looked up by path, since rows move up when an unreadable picture before them is removed.
    const auto it = std::find_if(m_items.begin(), m_items.end(), [&](const PhotoLibraryItem &item) { return item.path == path; });
    if (it == m_items.end())
        return;
    const int row = int(it - m_items.begin());
    if (image.isNull()) {
        // Read as a picture at listing, but its data would not decode: it leaves the grid.
        m_items.erase(it);
        // The item has left m_items by now, so the count the collection asks for already agrees
        // with the deletion.
        m_collection->deleteItems({kit::IndexPath::forItem(row, 0)});
        return;
    }
    // The cost is in bytes, the unit of setMaxCost(): 194x194 at four bytes a pixel costs 150,544,
    // so about 334 fit. The cache owns the new image and deletes it at once if it alone exceeds
    // the limit, which is why the cell below gets `image` itself.
    m_thumbnails.insert(path, new QImage(image), int(std::min<qsizetype>(image.sizeInBytes(), INT_MAX)));
    if (auto *cell = static_cast<PhotoLibraryCell *>(m_collection->cellForItemAtIndexPath(kit::IndexPath::forItem(row, 0))))
        cell->setThumbnail(image);
}

} // namespace platform::imagepicker
