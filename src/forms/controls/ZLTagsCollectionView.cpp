/*
 * Shows a list of tags as tappable chips and keeps which of them are selected; separate functions
 * at the end pin widgets to each other by their edges. The view is its own data source, delegate
 * and size source: the collection counts the tags, has chipSize measure them for the layout and
 * fetches cells, which selectCell colours. A tap changes the stored selection first, then
 * recolours the chip, and the tag delegate is told from the animation's completion. A chip clips
 * itself with a mask and paints its border in a child widget on top, both taken from caches shared
 * between chips.
 */
#include "forms/controls/ZLTagsCollectionView.h"

#include "platform/kit/Font.h"
#include "platform/kit/KeptImages.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// A chip's border drawn on a clear ground, for one size, width, colour, radius and pixel ratio.
struct BorderKey
{
    QSize size;
    double width = 0;
    QRgb colour = 0;
    double radius = 0;
    qreal ratio = 1;
    friend bool operator==(const BorderKey &, const BorderKey &) = default;
};

// Has to cover the same fields as the comparison: a field added to the key belongs in both, or
// borders that differ could be taken for one another.
size_t qHash(const BorderKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.width, key.colour, key.radius, key.ratio);
}

// Stroking a rounded outline with smooth edges cost a quarter of a scrolling cloud's frame, for
// chips of a few sizes drawn again and again: each outline is drawn once and copied after. A few
// hundred at most, four megabytes; widgets live on the main thread.
QCache<BorderKey, QImage> &drawnBorders()
{
    static QCache<BorderKey, QImage> borders(4 * 1024);
    return borders;
}

QImage drawBorder(const BorderKey &key)
{
    // Sized in device pixels and rounded up, so a fractional ratio cuts nothing off: 33 wide at a
    // ratio of 1.5 is 49.5, hence 50.
    QImage drawn(QSize(int(std::ceil(key.size.width() * key.ratio)), int(std::ceil(key.size.height() * key.ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(key.ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the path is drawn in by half the width to keep the whole
    // stroke inside the image.
    const double half = key.width / 2;
    painter.setPen(QPen(QColor::fromRgba(key.colour), key.width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(key.size)).adjusted(half, half, -half, -half), key.radius, key.radius);
    return drawn;
}

// The border kept for `key`, drawn now where none is; `made` holds one too large to keep.
const QImage &keptBorder(const BorderKey &key, QImage &made)
{
    // The reference points into the cache or at `made`, so the caller keeps `made` alive and draws
    // before asking for another border.
    return kit::keptImage(drawnBorders(), key, made, [&key] { return drawBorder(key); });
}

} // namespace

// The border over the chip's content, as a layer's border is drawn over its sublayers.
class ZLTagsCollectionViewCell::Border : public QWidget
{
public:
    explicit Border(ZLTagsCollectionViewCell *cell) : QWidget(cell), m_cell(cell)
    {
        // The border covers the whole cell and would otherwise take the taps meant for it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Width 0 has to stop here, because Qt draws a pen of width 0 as a one-pixel line.
        if (m_cell->m_borderWidth <= 0 || width() <= 0 || height() <= 0)
            return;
        // The radius is that of the stroke's middle line: a corner of 5 with a border of 1 gives
        // 4.5, and the outer edge then comes back to 5, where the mask cuts.
        const BorderKey key{size(), m_cell->m_borderWidth, m_cell->m_borderColor.rgba(),
                            std::max(0.0, m_cell->m_cornerRadius - m_cell->m_borderWidth / 2), devicePixelRatioF()};
        QImage made;
        QPainter(this).drawImage(QPointF(0, 0), keptBorder(key, made));
    }

private:
    ZLTagsCollectionViewCell *m_cell;
};

ZLTagsCollectionViewCell::ZLTagsCollectionViewCell(QWidget *parent) : kit::CollectionViewCell(parent), m_border(new Border(this))
{
    m_border->raise();
}

void ZLTagsCollectionViewCell::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    updateShape();
}

void ZLTagsCollectionViewCell::setClipsToBounds(bool clips)
{
    m_clipsToBounds = clips;
    updateShape();
}

void ZLTagsCollectionViewCell::setBorderWidth(double width)
{
    m_borderWidth = width;
    m_border->update();
}

void ZLTagsCollectionViewCell::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    m_border->update();
}

void ZLTagsCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the content view's rect read below is the one it leaves.
    kit::CollectionViewCell::resizeEvent(event);
    if (m_tagLabel)
        m_tagLabel->setGeometry(contentView()->rect());
    m_border->setGeometry(rect());
    m_border->raise();
    updateShape();
}

void ZLTagsCollectionViewCell::updateShape()
{
    if (!m_clipsToBounds || m_cornerRadius <= 0 || width() <= 0 || height() <= 0) {
        // An earlier mask has to go, or the cell would stay cut to its former outline.
        clearMask();
        return;
    }
    // The outline's region, for a size and radius: a chip taken back for another tag of another
    // width is given the region again, made once for that width.
    static QCache<std::pair<QSize, double>, QRegion> regions(256);
    const std::pair<QSize, double> key{size(), m_cornerRadius};
    if (const QRegion *region = regions.object(key)) {
        setMask(*region);
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    const QRegion region(path.toFillPolygon().toPolygon());
    // The cache owns the copy and may drop it on a later insert, so the mask is set from the local
    // region and no pointer is kept.
    regions.insert(key, new QRegion(region));
    setMask(region);
}

ZLTagsCollectionViewCell *ZLTagsCollectionViewCell::build()
{
    // The cell has no parent yet, so it belongs to the caller; the label belongs to the cell's
    // content view. Without setTagLabel neither resizeEvent nor the tag view would reach the
    // label.
    auto *cell = new ZLTagsCollectionViewCell;
    auto *label = new kit::Label(QString(), cell->contentView());
    label->setTextAlignment(Qt::AlignCenter);
    label->setNumberOfLines(1);
    kit::view::setAccessibilityIdentifier(label, QStringLiteral("tag.label"));
    cell->setTagLabel(label);
    return cell;
}

ZLTagsCollectionView::ZLTagsCollectionView(QWidget *parent)
    : kit::CollectionView(std::make_shared<ZLTagCollectionLayout>(), parent)
{
    m_tagFont = font();
    kit::setFontSize(m_tagFont, 17);
    commonInit();
}

void ZLTagsCollectionView::commonInit()
{
    // The registration is made under one name for the whole class, so only the first view to get
    // here has to do it.
    if (!kit::Nib::isRegistered(ZLTagsCollectionViewCell::NibName))
        kit::Nib::registerNib(ZLTagsCollectionViewCell::NibName,
                              [](const kit::NibOwner &) { return QList<QWidget *>{ZLTagsCollectionViewCell::build()}; });
    registerNib(ZLTagsCollectionViewCell::NibName, ReuseIdentifier);
    kit::view::setBackgroundColor(this, Qt::transparent);
    // The kit's scroll view draws no scroll indicators.
    auto layout = std::make_shared<ZLTagCollectionLayout>();
    // Only recorded: prepareLayout never reads the direction, and the rows still wrap downwards.
    layout->setScrollDirection(ZLTagCollectionLayout::ScrollDirection::Horizontal);
    layout->setMinimumInteritemSpacing(5);
    layout->setMinimumLineSpacing(5);
    layout->setSectionInset(QMarginsF(5, 5, 5, 5));
    setCollectionViewLayout(layout, false);
    setAllowsMultipleSelection(false);
    // This also supplies the chip sizes: the layout's collDelegate casts this same object to
    // ZLTagCollectionLayoutDelegate and so reaches sizeForItemAt.
    setCollectionDelegate(static_cast<kit::CollectionViewDelegate *>(this));
    setDataSource(static_cast<kit::CollectionViewDataSource *>(this));
    // Loaded at once, as a collection loads on its first layout: an empty cloud is laid out too.
    reloadData();
}

ZLTagsCollectionViewDeleagte *ZLTagsCollectionView::tagDelegate() const
{
    // The flag tells a QObject delegate that was destroyed from one that never was a QObject; the
    // tracking pointer is null for both.
    if (m_tagDelegateIsObject && !m_tagDelegateObject)
        return nullptr;
    return m_tagDelegate.lock().get();
}

void ZLTagsCollectionView::setTagDelegate(ZLTagsCollectionViewDeleagte *delegate)
{
    m_tagDelegate.set(delegate);
    m_tagDelegateObject = dynamic_cast<QObject *>(delegate);
    m_tagDelegateIsObject = m_tagDelegateObject != nullptr;
}

void ZLTagsCollectionView::setTags(const QStringList &tags)
{
    m_tags = tags;
    std::vector<TagEntry> data;
    data.reserve(size_t(tags.size()));
    for (int i = 0; i < tags.size(); ++i)
        data.push_back({i, tags.at(i)});
    setTagsData(std::move(data));
}

void ZLTagsCollectionView::setTagsData(std::vector<TagEntry> data)
{
    m_tagsData = std::move(data);
    // Selected indexes are positions in the list just replaced. They are cleared before the
    // reload, since cells read them while being filled.
    m_selectedIndexes.clear();
    reloadData();
}

void ZLTagsCollectionView::selectIndexes(const QList<int> &indexes)
{
    m_selectedIndexes.clear();
    m_selectedIndexes = indexes;
    reloadData();
}

const ZLTagsCollectionView::TagEntry *ZLTagsCollectionView::entryAt(const kit::IndexPath &indexPath) const
{
    const int item = indexPath.item();
    if (item < 0 || item >= int(m_tagsData.size()))
        return nullptr;
    // Points into m_tagsData, so it is good only until setTagsData replaces the list.
    return &m_tagsData[size_t(item)];
}

int ZLTagsCollectionView::numberOfItemsInSection(kit::CollectionView *, int)
{
    return int(m_tagsData.size());
}

kit::CollectionViewCell *ZLTagsCollectionView::cellForItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    kit::CollectionViewCell *dequeued = dequeueReusableCell(ReuseIdentifier, indexPath);
    auto *cell = dynamic_cast<ZLTagsCollectionViewCell *>(dequeued);
    const TagEntry *entry = entryAt(indexPath);
    if (!cell || !entry)
        return dequeued;
    // A reused cell may still show another tag, so its shape, font, text and colours are all set
    // again each time.
    cell->setCornerRadius(m_tagCornerRadius);
    cell->setClipsToBounds(true);
    cell->setBorderWidth(1);
    if (kit::Label *label = cell->tagLabel()) {
        label->setFont(m_tagFont);
        label->setText(entry->tag);
    }
    selectCell(cell, m_selectedIndexes.contains(entry->index), false);
    return cell;
}

void ZLTagsCollectionView::didSelectItemAtIndexPath(kit::CollectionView *, const kit::IndexPath &indexPath)
{
    const TagEntry *entry = entryAt(indexPath);
    if (!entry)
        return;
    // Copied because the completion runs later, when the entry may be gone.
    const int index = entry->index;
    const bool wasSelected = m_selectedIndexes.contains(index);
    if (wasSelected)
        m_selectedIndexes.removeOne(index);
    else
        m_selectedIndexes.append(index);
    QPointer<ZLTagsCollectionView> self(this);
    // `selected` is fixed at the tap, so two quick taps on an unselected tag report a select and a
    // deselect. The delegate is looked up only when the animation ends, so one set in the meantime
    // is the one told.
    const auto completion = [self, index, selected = !wasSelected](bool) {
        if (!self)
            return;
        ZLTagsCollectionViewDeleagte *delegate = self->tagDelegate();
        if (!delegate)
            return;
        if (selected)
            delegate->tagCollectionViewDidSelectTagIndex(self, index);
        else
            delegate->tagCollectionViewDidDeSelectTagIndex(self, index);
    };
    // A cell that is not on screen has nothing to animate; the delegate still hears of the change.
    auto *cell = dynamic_cast<ZLTagsCollectionViewCell *>(kit::CollectionView::cellForItemAtIndexPath(indexPath));
    if (cell)
        selectCell(cell, !wasSelected, true, completion);
    else
        kit::animate(0, 0, kit::AnimationOptionNone, [] {}, completion);
}

void ZLTagsCollectionView::selectCell(ZLTagsCollectionViewCell *cell, bool isSelected, bool isAnimated,
                                      std::function<void(bool)> completion)
{
    // Weak pointers, because the view or the chip may be destroyed before the animation block
    // runs.
    QPointer<ZLTagsCollectionView> self(this);
    QPointer<ZLTagsCollectionViewCell> chip(cell);
    kit::animate(
        isAnimated ? SelectionDuration : 0.0, 0, kit::AnimationOptionNone,
        [self, chip, isSelected] {
            if (!self || !chip)
                return;
            kit::view::setBackgroundColor(chip->contentView(),
                                          isSelected ? self->m_tagSelectedBackgroundColor : self->m_tagBackgroundColor);
            if (kit::Label *label = chip->tagLabel())
                label->setTextColor(isSelected ? self->m_tagTextSelectedColor : self->m_tagTextColor);
            // The border matches the fill when selected and the text otherwise; with the default
            // colours that is a black outline on white, then plain blue.
            chip->setBorderColor(isSelected ? self->m_tagSelectedBackgroundColor : self->m_tagTextColor);
        },
        std::move(completion));
}

QSizeF ZLTagsCollectionView::chipSize(const QString &tag) const
{
    const QSizeF text = QFontMetricsF(m_tagFont).size(Qt::TextSingleLine, tag);
    double width = text.width() + ChipPadding;
    // In a view 300 wide, text of 60 gives 70 and text of 400 is cut to 290, which still fits a
    // row with the insets of 5. The minimum comes last so that it wins in a view narrower than 30,
    // even one of width 0.
    width = std::min(width, double(this->width()) - ChipPadding);
    width = std::max(width, MinimumChipWidth);
    return QSizeF(width, text.height() + ChipPadding);
}

std::optional<QSizeF> ZLTagsCollectionView::sizeForItemAt(kit::CollectionView *, ZLTagCollectionLayout *,
                                                          const kit::IndexPath &indexPath)
{
    const TagEntry *entry = entryAt(indexPath);
    // The layout then falls back on its own itemSize.
    if (!entry)
        return std::nullopt;
    return chipSize(entry->tag);
}

namespace {

// The edge constraints a view keeps, as a hidden child object.
class EdgeConstraintStore : public QObject
{
public:
    // The class has no Q_OBJECT, so findChild tells it from other children by this name alone. The
    // parent view owns the store, and the constraints go with it.
    explicit EdgeConstraintStore(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("zl.edgeConstraints")); }
    std::vector<ZLEdgeConstraint> constraints;
};

EdgeConstraintStore *storeOf(const QWidget *view, bool create)
{
    // Direct children only, or the store of a nested view could be taken for this one's.
    auto *store = view->findChild<EdgeConstraintStore *>(QStringLiteral("zl.edgeConstraints"), Qt::FindDirectChildrenOnly);
    if (!store && create)
        store = new EdgeConstraintStore(const_cast<QWidget *>(view));
    return store;
}

} // namespace

void contraintToView(QWidget *receiver, QWidget *view, const QMarginsF &equalToInsets, QWidget *superView)
{
    if (!receiver || !view || !superView)
        return;
    EdgeConstraintStore *store = storeOf(superView, true);
    using A = ZLEdgeConstraint::Attribute;
    // Constants are added as they are, so insets shrink the view only with negative right and
    // bottom: 5, 5, -5, -5 in a receiver of 100 by 40 gives 90 by 30 at (5, 5). A second call for
    // the same pair appends four more, which are applied later and win.
    store->constraints.push_back({view, receiver, A::top, equalToInsets.top()});
    store->constraints.push_back({view, receiver, A::bottom, equalToInsets.bottom()});
    store->constraints.push_back({view, receiver, A::leading, equalToInsets.left()});
    store->constraints.push_back({view, receiver, A::trailing, equalToInsets.right()});
}

std::vector<ZLEdgeConstraint> edgeConstraints(const QWidget *superView)
{
    const EdgeConstraintStore *store = superView ? storeOf(superView, false) : nullptr;
    return store ? store->constraints : std::vector<ZLEdgeConstraint>{};
}

void applyEdgeConstraints(QWidget *superView)
{
    // The loop runs over a copy, so a resize handler that adds constraints does not disturb it.
    for (const ZLEdgeConstraint &c : edgeConstraints(superView)) {
        // Either widget may have been destroyed since; its constraints stay stored and are passed
        // over.
        if (!c.item || !c.toItem)
            continue;
        QWidget *itemParent = c.item->parentWidget();
        // The receiver's edges in the pinned view's parent's coordinates.
        QRectF to(c.toItem->rect());
        // Both origins are taken in the window of the item's parent and subtracted: a receiver at
        // (30, 40) and a parent at (10, 10) give (20, 30). mapTo needs an ancestor, so the
        // receiver has to be in that same window.
        if (c.toItem != itemParent && itemParent)
            to.moveTopLeft(QPointF(c.toItem->mapTo(itemParent->window(), QPoint()) - itemParent->mapTo(itemParent->window(), QPoint())));
        // Read anew for each constraint, because one moves a single edge and the next has to build
        // on the geometry it left.
        QRectF frame = QRectF(c.item->geometry());
        switch (c.attribute) {
        case ZLEdgeConstraint::Attribute::top: frame.setTop(to.top() + c.constant); break;
        case ZLEdgeConstraint::Attribute::bottom: frame.setBottom(to.bottom() + c.constant); break;
        case ZLEdgeConstraint::Attribute::leading: frame.setLeft(to.left() + c.constant); break;
        case ZLEdgeConstraint::Attribute::trailing: frame.setRight(to.right() + c.constant); break;
        }
        c.item->setGeometry(frame.toRect());
    }
}
