#include "Model/Face/ZLColorFlowLayout.h"

#include "platform/foundation/Log.h"

#include <QPainter>

#include <algorithm>
#include <set>

namespace {

int bottomOf(const QRect &frame)
{
    return frame.y() + frame.height();
}

} // namespace

ZLColorFlowLayouAttributes ZLColorFlowLayouAttributes::layoutAttributesForDecorationViewOfKind(const QString &kind,
                                                                                             const kit::IndexPath &indexPath)
{
    ZLColorFlowLayouAttributes attributes;
    attributes.category = Category::DecorationView;
    attributes.kind = kind;
    attributes.indexPath = indexPath;
    attributes.zIndex -= 1;
    return attributes;
}

ZLColorFlowLayouAttributes ZLColorFlowLayouAttributes::copy() const
{
    ZLColorFlowLayouAttributes copied;
    static_cast<kit::CollectionViewLayoutAttributes &>(copied) = *this;
    copied.color = color;
    return copied;
}

ZLColorFlowLayout::ZLColorFlowLayout()
    : m_decorationsAttributes(std::make_shared<std::vector<ZLColorFlowLayouAttributes>>())
{
}

void ZLColorFlowLayout::setSectionInset(const QMargins &inset)
{
    m_sectionInset = inset;
    kit::FlowLayout::setSectionInset(inset);
}

void ZLColorFlowLayout::setHeaderReferenceSize(const QSize &size)
{
    m_headerReferenceSize = size;
    kit::FlowLayout::setHeaderReferenceSize(size);
}

QMargins ZLColorFlowLayout::insetForSection(int section) const
{
    if (const auto answering = delegate.lock())
        if (const std::optional<QMargins> inset = answering->insetForSectionAtIndex(collectionView(), const_cast<ZLColorFlowLayout *>(this), section))
            return *inset;
    return m_sectionInset;
}

int ZLColorFlowLayout::headerHeightForSection(int section) const
{
    if (const auto answering = delegate.lock()) {
        const QSize size = answering->referenceSizeForHeaderInSection(collectionView(), const_cast<ZLColorFlowLayout *>(this), section);
        if (size.isValid())
            return size.height();
    }
    return m_headerReferenceSize.height();
}

void ZLColorFlowLayout::prepareLayout()
{
    kit::FlowLayout::prepareLayout();
    kit::CollectionView *view = collectionView();
    m_preparedWidth = view ? view->width() : 0;
    if (!hasColors())
        return;
    m_decorationsAttributes->clear();
    std::weak_ptr<const std::vector<ZLColorFlowLayouAttributes>> bands = m_decorationsAttributes;
    registerDecorationView(kDecorationKind, [bands] { return new ZLColorFlowLayoutReusableView(bands); });
    if (!view)
        return;
    for (int s = 0; s < view->numberOfSections(); ++s) {
        ZLColorFlowLayouAttributes band = layoutAttributesForDecorationView(kDecorationKind, kit::IndexPath::forItem(0, s));
        const int n = view->numberOfItemsInSection(s);
        int top = 0;
        int bottom = 0;
        bool first = true;
        for (int i = 0; i < n; ++i) {
            const std::optional<kit::CollectionViewLayoutAttributes> item = layoutAttributesForItem(kit::IndexPath::forItem(i, s));
            if (!item)
                continue;
            if (first) {
                top = item->frame.y();
                bottom = bottomOf(item->frame);
                first = false;
            } else {
                top = std::min(item->frame.y(), top);
                bottom = std::max(bottomOf(item->frame), bottom);
            }
        }
        const QMargins insets = insetForSection(s);
        int height = (bottom - top) + insets.top() + insets.bottom();
        int y = top - insets.top();
        if (decorationCoversHeader) {
            const int headerHeight = headerHeightForSection(s);
            y -= headerHeight;
            height += headerHeight;
        }
        band.frame = QRect(0, y, view->width(), height);
        m_decorationsAttributes->push_back(band);
    }
    // Views placed at unchanged frames keep their band; their colour may be new.
    for (kit::CollectionReusableView *shown : view->visibleDecorationViews())
        if (auto *bandView = dynamic_cast<ZLColorFlowLayoutReusableView *>(shown))
            bandView->update();
}

ZLColorFlowLayouAttributes ZLColorFlowLayout::layoutAttributesForDecorationView(const QString &kind, const kit::IndexPath &indexPath) const
{
    ZLColorFlowLayouAttributes attributes = ZLColorFlowLayouAttributes::layoutAttributesForDecorationViewOfKind(kind, indexPath);
    // An empty list has no colour to give: the modulo would divide by zero.
    if (hasColors()) {
        const qsizetype count = decorationColors->size();
        const qsizetype index = ((indexPath.section % count) + count) % count;
        attributes.color = decorationColors->at(index);
    }
    attributes.zIndex -= 1;
    return attributes;
}

std::vector<kit::CollectionViewLayoutAttributes> ZLColorFlowLayout::layoutAttributesForElementsInRect(const QRect &rect) const
{
    std::vector<kit::CollectionViewLayoutAttributes> result = kit::FlowLayout::layoutAttributesForElementsInRect(rect);
    if (result.empty())
        return result;
    if (hasColors())
        for (const ZLColorFlowLayouAttributes &band : *m_decorationsAttributes)
            if (band.frame.intersects(rect))
                result.push_back(band);
    kit::CollectionView *view = collectionView();
    if (!stickyHeaders || !view)
        return result;

    using Category = kit::CollectionViewLayoutAttributes::Category;
    const int offsetY = view->contentOffset().y();
    auto isHeader = [](const kit::CollectionViewLayoutAttributes &a) {
        return a.category == Category::SupplementaryView && a.kind == kit::CollectionElementKindSectionHeader;
    };
    std::set<int> missing;
    for (const auto &a : result)
        if (a.category == Category::Cell)
            missing.insert(a.indexPath.section);
    for (const auto &a : result)
        if (isHeader(a))
            missing.erase(a.indexPath.section);
    for (int section : missing)
        if (auto header = layoutAttributesForSupplementaryView(kit::CollectionElementKindSectionHeader, kit::IndexPath::forItem(0, section)))
            result.push_back(*header);

    for (auto &h : result) {
        if (!isHeader(h))
            continue;
        const int s = h.indexPath.section;
        const int n = view->numberOfItemsInSection(s);
        const kit::IndexPath first = kit::IndexPath::forItem(0, s);
        const kit::IndexPath last = kit::IndexPath::forItem(std::max(0, n - 1), s);
        std::optional<kit::CollectionViewLayoutAttributes> a, b;
        if (n > 0) {
            a = layoutAttributesForItem(first);
            b = layoutAttributesForItem(last);
        } else {
            a = layoutAttributesForSupplementaryView(kit::CollectionElementKindSectionHeader, first);
            b = layoutAttributesForSupplementaryView(kit::CollectionElementKindSectionFooter, last);
        }
        h.zIndex = 1024;
        // A section without items and without a header or footer has nothing to pin against:
        // its header stays where the flow put it.
        if (!a || !b)
            continue;
        const int headerHeight = h.frame.height();
        const QMargins insets = insetForSection(s);
        const int y = std::min(std::max(offsetY, a->frame.y() - headerHeight), bottomOf(b->frame) - (insets.top() + insets.bottom()));
        h.frame.moveTop(y);
    }
    return result;
}

bool ZLColorFlowLayout::shouldInvalidateLayoutForBoundsChange(const QRect &newBounds) const
{
    if (stickyHeaders)
        return true;
    // The width the bands were made for: the collection already has its new size when it asks.
    return newBounds.width() != m_preparedWidth;
}

// ---------------------------------------------------------------------------------------------

ZLColorFlowLayoutReusableView::ZLColorFlowLayoutReusableView(std::weak_ptr<const std::vector<ZLColorFlowLayouAttributes>> bands,
                                                             QWidget *parent)
    : kit::CollectionReusableView(parent), m_bands(std::move(bands))
{
}

void ZLColorFlowLayoutReusableView::apply(const ZLColorFlowLayouAttributes &attributes)
{
    if (m_color == attributes.color)
        return;
    m_color = attributes.color;
    update();
}

const ZLColorFlowLayouAttributes *ZLColorFlowLayoutReusableView::bandHere() const
{
    const auto bands = m_bands.lock();
    if (!bands)
        return nullptr;
    const QRect here = geometry();
    for (const ZLColorFlowLayouAttributes &band : *bands)
        if (band.frame == here)
            return &band;
    return nullptr;
}

void ZLColorFlowLayoutReusableView::findBand()
{
    if (const ZLColorFlowLayouAttributes *band = bandHere())
        apply(*band);
}

void ZLColorFlowLayoutReusableView::moveEvent(QMoveEvent *event)
{
    kit::CollectionReusableView::moveEvent(event);
    findBand();
}

void ZLColorFlowLayoutReusableView::resizeEvent(QResizeEvent *event)
{
    kit::CollectionReusableView::resizeEvent(event);
    findBand();
}

void ZLColorFlowLayoutReusableView::paintEvent(QPaintEvent *)
{
    // Drawing asks for no further drawing: the colour is taken as it is now.
    if (const ZLColorFlowLayouAttributes *band = bandHere())
        m_color = band->color;
    if (!m_color)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), *m_color);
}

void ZLHeaderFlowLayoutReusableView::apply(const kit::CollectionViewLayoutAttributes &)
{
    // Plain attributes carry no pinning state.
}

void ZLHeaderFlowLayoutReusableView::apply(const ZLColorFlowLayouAttributes &attributes)
{
    if (!attributes.isInOrigin)
        return;
    const QString where = *attributes.isInOrigin ? QStringLiteral("at top ") : QStringLiteral("over section ");
    ZLOG_DEBUG(where + QString::number(attributes.indexPath.section));
}
