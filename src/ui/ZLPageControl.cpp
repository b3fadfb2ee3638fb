/*
 * Paints the page dots itself from two named images, in place of the base control's own
 * indicators. The base still holds the page count and the current page, which painting reads back,
 * while the two tints and the single-page rule are kept here. Every setter ends by asking for a
 * repaint. The constructor without a frame leaves the base's indicators as they are until
 * awakeFromNib or a change of colours runs the set-up.
 */
#include "ui/ZLPageControl.h"

#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr float DotGap = 10;
} // namespace

ZLPageControl::ZLPageControl(QWidget *parent) : kit::PageControl(parent)
{
}

ZLPageControl::ZLPageControl(const QRect &frame, const QColor &pageIndicatorTintColor,
                             const QColor &currentPageIndicatorTintColor, QWidget *parent)
    : kit::PageControl(parent)
    , m_pageIndicatorTintColor(pageIndicatorTintColor)
    , m_currentPageIndicatorTintColor(currentPageIndicatorTintColor)
{
    kit::view::setFrame(this, frame);
    initilizePageControl();
}

void ZLPageControl::awakeFromNib()
{
    initilizePageControl();
}

void ZLPageControl::resetColorspageIndicatorTintColor(const QColor &pageIndicatorTintColor,
                                                      const QColor &currentPageIndicatorTintColor)
{
    m_pageIndicatorTintColor = pageIndicatorTintColor;
    m_currentPageIndicatorTintColor = currentPageIndicatorTintColor;
    initilizePageControl();
}

void ZLPageControl::initilizePageControl()
{
    // The qualified calls clear the base's own tints; the ones used for painting stay in the
    // members.
    kit::PageControl::setPageIndicatorTintColor(Qt::transparent);
    kit::PageControl::setCurrentPageIndicatorTintColor(Qt::transparent);
    // The list is a copy, so deleting while looping is sound, and each child takes its own
    // descendants with it.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    update();
}

void ZLPageControl::setCurrentPage(int page)
{
    kit::PageControl::setCurrentPage(page);
    update();
}

void ZLPageControl::setNumberOfPages(int pages)
{
    kit::PageControl::setNumberOfPages(pages);
    update();
}

void ZLPageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    update();
}

void ZLPageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const QColor background = kit::view::backgroundColor(this);
    // A translucent background is not painted at all.
    if (background.isValid() && background.alpha() == 255)
        painter.fillRect(r, background);
    const int n = numberOfPages();
    // Tested after the fill, so a single page still shows the background.
    if (m_hidesForSinglePage && n == 1)
        return;

    auto dotImage = [](const QString &name, const QColor &tint) {
        const QImage image = ZLFormats::imageNamed(name);
        return tint.isValid() ? ZLFormats::maskedIcon(image, tint) : image;
    };
    const QImage other = dotImage(QStringLiteral("page_control_icon_unpressed"), m_pageIndicatorTintColor);
    const QImage current = dotImage(QStringLiteral("page_control_icon"), m_currentPageIndicatorTintColor);
    // Both kinds of dot take the current dot's size, so without that image no dot is drawn.
    const QSizeF size = current.isNull() ? QSizeF() : current.deviceIndependentSize();
    const float w = float(size.width());
    const float h = float(size.height());
    // Five dots 8 wide take 5 * 8 + 4 * 10 = 80; in a view 200 wide the first starts at 60.
    const float row = float(n) * w + float(std::max(0, n - 1)) * DotGap;
    float x = std::floor((float(r.width()) - row) / 2);
    const float y = std::floor((float(r.height()) - h) / 2);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < n; ++i) {
        const QImage &image = i == currentPage() ? current : other;
        if (!image.isNull() && w > 0 && h > 0)
            painter.drawImage(QRectF(x, y, w, h), image);
        x += w + DotGap;
    }
}
