#pragma once

#include "platform/imagepicker/PhotoLibrary.h"
#include "platform/kit/CollectionView.h"

#include <QCache>
#include <QSet>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

namespace platform::imagepicker {

// The photo library as a grid of square thumbnails, newest names last. The folder is listed and
// every thumbnail decoded on a work queue; the grid shows a thumbnail once it has come and drops
// an item whose picture turns out unreadable. A tap hands the item to `onPick`.
class PhotoLibraryGridView : public QWidget, public kit::CollectionViewDataSource, public kit::CollectionViewDelegate,
                             public kit::FlowLayoutDelegate
{
public:
    static constexpr int Spacing = 2;
    static inline const QString CellIdentifier = QStringLiteral("photo");

    explicit PhotoLibraryGridView(QWidget *parent = nullptr);
    ~PhotoLibraryGridView() override;

    // Lists `folder` on a work queue; `loaded` runs on the main queue once the grid shows it.
    void load(const QString &folder, std::function<void()> loaded = {});
    std::function<void(const PhotoLibraryItem &item)> onPick;

    kit::CollectionView *collectionView() const { return m_collection; }
    const std::vector<PhotoLibraryItem> &items() const { return m_items; }
    bool isLoaded() const { return m_loaded; }
    // Thumbnails asked for and not yet come.
    int pendingThumbnailCount() const { return int(m_pending.size()); }
    bool hasThumbnail(const QString &path) const { return m_thumbnails.contains(path); }

    static int columnsForWidth(int width);

    int numberOfItemsInSection(kit::CollectionView *, int section) override;
    kit::CollectionViewCell *cellForItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath) override;
    QSize sizeForItemAtIndexPath(kit::CollectionView *, kit::FlowLayout *, const kit::IndexPath &) override;
    std::optional<QMargins> insetForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;
    std::optional<int> minimumLineSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;
    std::optional<int> minimumInteritemSpacingForSectionAtIndex(kit::CollectionView *, kit::FlowLayout *, int) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void requestThumbnail(const PhotoLibraryItem &item);
    void thumbnailArrived(quint64 generation, const QString &path, const QImage &image);
    QSize thumbnailPixelSize() const;

    kit::CollectionView *m_collection = nullptr;
    std::shared_ptr<kit::FlowLayout> m_layout;
    std::vector<PhotoLibraryItem> m_items;
    bool m_loaded = false;
    quint64 m_generation = 0;
    QCache<QString, QImage> m_thumbnails;
    QSet<QString> m_pending;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
};

} // namespace platform::imagepicker
