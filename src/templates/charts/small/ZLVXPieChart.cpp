/*
 * Draws a small ring chart with a scrolling legend beside it. The factory stores the data, makes
 * the two child views, places them and only then loads the legend. The ring holds no values of its
 * own: at each paint it reads data, colours and growth back from the chart. The legend asks the
 * chart, as its data source and delegate, for its rows and spacing. Slices and legend rows meet
 * only through their index into one colour list, so values and labels must come in the same order.
 */
#include "templates/charts/small/ZLVXPieChart.h"

#include "Model/GeneralHelpers.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/camera/CaptureDevice.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLegendRowHeight = 22;
constexpr int kSwatchSide = 10;

// The ring, filling its own bounds.
class MiniRingView : public QWidget
{
public:
    MiniRingView(const ZLVXPieChart *owner, QWidget *parent)
        : QWidget(parent)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double outer = std::max(0.0, std::min(width(), height()) / 2.0 - 2);
        // A ring whose shorter side is 4 pixels or less has no room inside the 2 pixel margin and
        // paints nothing.
        if (outer <= 0)
            return;
        const double thickness = outer * (1 - ZLVXPieChart::InnerRadius);
        const QPointF centre = QRectF(rect()).center();
        // The pen straddles its path, so the path runs through the middle of the band. For a 100
        // by 80 view the outer radius is 38, the thickness 3.8 and the path radius 36.1, which
        // puts the band between 34.2 and 38.
        const double radius = outer - thickness / 2;
        const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        const QList<double> values = ZLVXPieChart::drawnValues(m_owner->dataArray());
        double total = 0;
        for (double value : values)
            total += value;
        // Keeps the division below away from a zero total. The track for empty or all-zero data is
        // a full circle at once, without regard to the growth.
        if (!(total > 0)) {
            painter.setPen(QPen(SkinManager::defaultManager().colors().dashboardPlaceholderColor(), thickness));
            painter.drawEllipse(ring);
            return;
        }
        // From 12 o'clock, clockwise (QPainter counts counter-clockwise from 3 o'clock), as far
        // round as the ring has swept in.
        double start = 90;
        // The degrees still to be shown, used up slice by slice. With values 1 and 3 at growth 0.5
        // it starts at 180: the first slice takes its full 90, the second is cut from 270 to the
        // remaining 90.
        double left = 360.0 * m_owner->growth();
        for (qsizetype i = 0; i < values.size() && left > 0; ++i) {
            const double span = std::min(left, values.at(i) / total * 360.0);
            if (span <= 0)
                continue;
            left -= span;
            // A value with no colour at its index is drawn grey. The flat cap ends each arc
            // exactly at its angle; a square or round one would reach into the neighbouring slice.
            painter.setPen(QPen(m_owner->colors().value(i, Qt::gray), thickness, Qt::SolidLine, Qt::FlatCap));
            // Angles are in sixteenths of a degree and a negative span runs clockwise: a first
            // slice of a quarter turn is start 1440, span -1440.
            painter.drawArc(ring, int(std::lround(start * 16)), -int(std::lround(span * 16)));
            start -= span;
        }
    }

private:
    // Not owned: the chart is also the ring's parent and deletes the ring along with itself.
    const ZLVXPieChart *m_owner;
};

} // namespace

SmallLegendItemView::SmallLegendItemView(QWidget *parent)
    : QWidget(parent)
    , m_colorView(new QWidget(this))
    , m_titleLabel(new QLabel(this))
{
    const SkinManager &skin = SkinManager::defaultManager();
    // A QLabel otherwise guesses the format, and a label that looks like markup would be rendered
    // instead of shown as written.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(skin.fonts().dashboardMiniChart().value_or(QFont()));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, skin.colors().dashboardChartTextColor());
    m_titleLabel->setPalette(palette);
    // A plain QWidget paints its palette's window colour only with this on; setColor relies on it.
    m_colorView->setAutoFillBackground(true);
    resize(100, kLegendRowHeight);
}

void SmallLegendItemView::setColor(const QColor &color)
{
    QPalette palette = m_colorView->palette();
    palette.setColor(QPalette::Window, color);
    m_colorView->setPalette(palette);
}

void SmallLegendItemView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In a row 22 high the swatch stands at y 6; the label starts at x 18 and ends 2 short of the
    // right edge.
    m_colorView->setGeometry(2, (height() - kSwatchSide) / 2, kSwatchSide, kSwatchSide);
    m_titleLabel->setGeometry(kSwatchSide + 8, 0, std::max(0, width() - kSwatchSide - 10), height());
}

ZLVXPieChart::ZLVXPieChart(bool animates)
    : m_growth(this, animates)
{
}

void ZLVXPieChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_growth.shown();
}

ZLVXPieChart *ZLVXPieChart::initWithSize(const QSize &size, const QStringList &labelsArray, const QList<double> &dataArray,
                                         const QString &startColorHex, bool, bool animates)
{
    auto *view = new ZLVXPieChart(animates);
    view->setGeometry(0, 0, size.width(), size.height());
    view->m_startColor = startColorHex;
    view->m_labelsArray = labelsArray;
    view->m_dataArray = dataArray;
    view->setAttribute(Qt::WA_TranslucentBackground);
    kit::view::setAutoresizingMask(view, kit::view::FlexibleWidth | kit::view::FlexibleHeight);
    view->m_colors = GeneralHelpers::colorsForPieChart({}, int(labelsArray.size()));
    view->m_chart = new MiniRingView(view, view);
    auto *legend = new kit::Carousel(view);
    legend->setType(kit::Carousel::Type::Linear);
    legend->setVertical(true);
    legend->setDataSource(static_cast<kit::CarouselDataSource *>(view));
    legend->setDelegate(static_cast<kit::CarouselDelegate *>(view));
    view->m_legendView = legend;
    // Placed by hand because Qt holds back a hidden widget's resize event until it is shown. It
    // must come before the reload, since new rows take their width from the legend.
    view->layoutParts();
    legend->reloadData();
    return view;
}

// Keeps one entry per input, so the indices still match the colours: 3, -1, NaN, 1 becomes 3, 0,
// 0, 1, with slices of 270, 0, 0 and 90 degrees.
QList<double> ZLVXPieChart::drawnValues(const QList<double> &values)
{
    QList<double> drawn;
    drawn.reserve(values.size());
    for (double value : values)
        drawn.append(std::isfinite(value) && value > 0 ? value : 0);
    return drawn;
}

// At 200 by 80 the ring is 80 square and the legend starts at 84, 116 wide. At 100 by 80 half the
// width is the limit: the ring is 50 square, centred at y 15.
void ZLVXPieChart::layoutParts()
{
    // The ring on the left in a square, the legend in the rest.
    const int side = std::min(width() / 2, height());
    if (m_chart)
        m_chart->setGeometry(0, (height() - side) / 2, side, side);
    if (m_legendView)
        m_legendView->setGeometry(side + 4, 0, std::max(0, width() - side - 4), height());
}

void ZLVXPieChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int before = m_legendView ? m_legendView->width() : 0;
    layoutParts();
    // Rows depend on the legend's width, so a change of height alone needs no reload.
    if (m_legendView && m_legendView->width() != before)
        m_legendView->reloadData();
}

int ZLVXPieChart::numberOfItemsInCarousel(kit::Carousel *)
{
    return int(m_labelsArray.size());
}

QWidget *ZLVXPieChart::viewForItemAtIndex(kit::Carousel *carousel, int index, QWidget *reusingView)
{
    // Null both when there is nothing to reuse and when the view is of another type; either way a
    // new row is made.
    auto *row = dynamic_cast<SmallLegendItemView *>(reusingView);
    if (!row) {
        row = new SmallLegendItemView;
        row->resize(carousel->width(), kLegendRowHeight);
    }
    row->setColor(m_colors.value(index));
    // A row is never wider than the chart, and shows about one character a pixel at most: the
    // rest of a longer label is cut before the label lays it out.
    QString label = m_labelsArray.value(index).left(std::max(1, width()) + 1);
    // The cut counts UTF-16 units and may split a surrogate pair; the lone first half is dropped.
    // At least two units are kept before this, so a leading pair survives even at width 0.
    if (!label.isEmpty() && label.back().isHighSurrogate())
        label.chop(1);
    row->titleLabel()->setText(label);
    return row;
}

std::optional<double> ZLVXPieChart::carouselItemWidth(kit::Carousel *carousel)
{
    // Rows follow each other by their height: the spacing below is a share of this width.
    return carousel ? std::optional<double>(carousel->width()) : std::nullopt;
}

double ZLVXPieChart::valueForOption(kit::Carousel *, kit::CarouselOption option, double value)
{
    switch (option) {
    case kit::CarouselOption::Wrap:
        return 1.0;
    case kit::CarouselOption::Tilt:
        return 1.0;
    case kit::CarouselOption::Spacing:
        // By how the device is held: lying flat (or not known) the carousel keeps its own.
        switch (platform::camera::currentDeviceOrientation()) {
        // On a legend 200 points wide the two shares come to 16 and 24 points.
        case platform::camera::DeviceOrientation::LandscapeLeft:
        case platform::camera::DeviceOrientation::LandscapeRight:
            return 0.08;
        case platform::camera::DeviceOrientation::Portrait:
        case platform::camera::DeviceOrientation::PortraitUpsideDown:
            return 0.12;
        default:
            return value;
        }
    default:
        return value;
    }
}
