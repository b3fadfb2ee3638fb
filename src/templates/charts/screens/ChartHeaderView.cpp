/*
 * Builds, styles and places a chart page's top bar, and paints its button's title by hand. build()
 * creates the child views, hands them over through the setters and then calls awakeFromNib(),
 * which applies the skin's font and text colour and lays the bar out. After that, layoutViews()
 * runs again at every resize. The child pointers are tested before use, so a header that lacks one
 * of its views still works.
 */
#include "templates/charts/screens/ChartHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/View.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kIconSize = 22;
constexpr int kMargin = 12;

// The header's chart icon: three bars, drawn once (masked in the text colour when shown).
QImage chartIcon()
{
    // Twice the point size with a pixel ratio of 2: the drawing below stays in 22-point
    // coordinates and is sharp on dense screens.
    QImage image(kIconSize * 2, kIconSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(3, 11, 4, 8), 1, 1);
    painter.drawRoundedRect(QRectF(9, 5, 4, 14), 1, 1);
    painter.drawRoundedRect(QRectF(15, 8, 4, 11), 1, 1);
    painter.drawRect(QRectF(2, 19.5, 18, 1));
    return image;
}

} // namespace

ChartHeaderButton::ChartHeaderButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
}

void ChartHeaderButton::setTitle(const QString &title)
{
    m_title = title;
    setAccessibleName(title);
    update();
}

double ChartHeaderButton::titleWidth(const QFont &font) const
{
    return QFontMetricsF(font).horizontalAdvance(m_title);
}

// The base class's painting is not called, so the title gets no mnemonic handling, and the
// half-opaque text is the only sign that the button is pressed.
void ChartHeaderButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    QColor color = palette().color(QPalette::ButtonText);
    if (isDown())
        color.setAlphaF(0.5f);
    painter.setPen(color);
    const QFontMetricsF metrics(font());
    // One line: a line break in a category reads as a space here.
    QString line = m_title;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(line, Qt::ElideRight, width()));
}

ChartHeaderView::ChartHeaderView(QWidget *parent) : QWidget(parent) {}

// The header is returned without a parent, so the caller takes it over; the three child views
// belong to the header.
ChartHeaderView *ChartHeaderView::build()
{
    auto *header = new ChartHeaderView;
    header->resize(768, 44);
    auto *left = new kit::ImageView(chartIcon(), header);
    left->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    auto *button = new ChartHeaderButton(header);
    kit::view::setAccessibilityIdentifier(button, QStringLiteral("chart.header.button"));
    auto *arrow = new kit::ImageView(ZLFormats::imageNamed(QStringLiteral("navigation_icon_arrow")), header);
    arrow->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    // The arrow takes no clicks itself; they go on to the widget beneath it.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->setLeftImageView(left);
    header->setTextButton(button);
    header->setNavigationImageView(arrow);
    header->awakeFromNib();
    return header;
}

void ChartHeaderView::awakeFromNib()
{
    const SkinManager &skin = SkinManager::defaultManager();
    const QColor text = skin.colors().generalTextColor();
    if (m_textButton) {
        m_textButton->setFont(skin.fonts().chartText().value_or(QFont()));
        QPalette palette = m_textButton->palette();
        palette.setColor(QPalette::ButtonText, text);
        m_textButton->setPalette(palette);
    }
    if (m_navigationImageView) {
        // The mask is made from the image the view already holds, so the image has to be set
        // before this runs.
        m_navigationImageView->setImage(ZLFormats::maskedIcon(m_navigationImageView->image(), text));
        kit::view::setAccessibilityIdentifier(m_navigationImageView, NavigationAccessibilityIdentifier);
    }
    kit::view::setBackgroundColor(this, Qt::white);
    if (m_leftImageView)
        m_leftImageView->setImage(ZLFormats::maskedIcon(m_leftImageView->image(), text));
    layoutViews();
}

void ChartHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ChartHeaderView::layoutViews()
{
    const int h = height();
    const int y = (h - kIconSize) / 2;
    if (m_leftImageView)
        m_leftImageView->setGeometry(kMargin, y, kIconSize, kIconSize);
    // isHidden() tells only whether the arrow itself was hidden; isVisible() would also be false
    // while the page is not yet on screen. After hiding or showing the arrow, call layoutViews()
    // to give the title its new width.
    const bool arrow = m_navigationImageView && !m_navigationImageView->isHidden();
    if (m_navigationImageView)
        m_navigationImageView->setGeometry(width() - kMargin - 16, (h - 16) / 2, 16, 16);
    if (m_textButton) {
        const int left = kMargin + kIconSize + 10;
        // At width 768 the title starts at 44 and ends at 732 with the arrow, or at 756 without
        // it.
        const int right = width() - kMargin - (arrow ? 16 + 8 : 0);
        m_textButton->setGeometry(left, 0, std::max(0, right - left), h);
    }
}
