/*
 * Builds, lays out and paints row cells, and keeps a section header or footer's content view at
 * the full size of its widget. Whatever can change the room for content ends in layoutSubviews(),
 * which first takes the accessory's width off the right edge and then places image and labels by
 * style. Selection and highlight only set a flag and ask for a repaint. paintEvent() draws the
 * selection fill and the built-in accessory marks on the cell itself, behind its child widgets.
 */
#include "platform/kit/TableView.h"

#include "platform/kit/TableView_p.h"

#include <QPainter>

#include <algorithm>

namespace kit {

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(new QWidget(this))
{
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect());
}

TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_style(style), m_reuseIdentifier(reuseIdentifier), m_contentView(new QWidget(this)),
      m_separatorInset(tableview::CellMargin, 0, 0, 0), m_layoutMargins(tableview::CellMargin, 0, tableview::CellMargin, 0)
{
    m_contentView->setObjectName(QStringLiteral("kit.cell.content"));
    m_imageView = tableview::plainLabel(m_contentView, QStringLiteral("kit.cell.image"));
    m_imageView->hide();
    m_textLabel = tableview::plainLabel(m_contentView, QStringLiteral("kit.cell.text"));
    m_detailLabel = tableview::plainLabel(m_contentView, QStringLiteral("kit.cell.detail"));
    // The default style hides this label because its branch of layoutSubviews() never places it.
    m_detailLabel->setVisible(style != Style::Default);
    QPalette palette = m_detailLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(142, 142, 147));
    m_detailLabel->setPalette(palette);
    setAutoFillBackground(false);
}

// Only the highlight is cleared here. Text, image and accessory still hold the previous row's
// values, so whoever fills the cell must set them again, even when they are empty.
void TableViewCell::prepareForReuse()
{
    setHighlighted(false);
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    m_accessory = type;
    // A layout is needed besides the repaint, as the content view gets narrower or wider when a
    // mark comes or goes.
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(QWidget *view)
{
    if (m_accessoryView == view)
        return;
    // The cell owns its accessory view, so a replaced one is deleted and must not be used
    // afterwards. The equality test above keeps a view that is set twice from being deleted. Null
    // just removes the view.
    delete m_accessoryView;
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setSelected(bool selected, bool)
{
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setEditing(bool editing, bool)
{
    m_editing = editing;
    // The base layout does not read the flag; the call gives an overriding layoutSubviews() the
    // chance to react to it.
    layoutSubviews();
}

int TableViewCell::heightForWidth(int width) const
{
    int height = 44;
    // Replaces the 44 instead of raising it: labels 20 and 16 high give 52, labels 12 and 10 high
    // give 38.
    if (m_style == Style::Subtitle)
        height = 8 + m_textLabel->sizeHint().height() + m_detailLabel->sizeHint().height() + 8;
    if (m_textLabel->wordWrap())
        height = std::max(height, m_textLabel->heightForWidth(width - 2 * tableview::CellMargin) + 22);
    return height;
}

void TableViewCell::resizeEvent(QResizeEvent *)
{
    layoutSubviews();
}

void TableViewCell::layoutSubviews()
{
    int right = width();
    // A custom view takes precedence over the accessory type when room is reserved.
    if (m_accessoryView) {
        const QSize size = m_accessoryView->sizeHint();
        m_accessoryView->setGeometry(right - tableview::CellMargin - size.width(), (height() - size.height()) / 2, size.width(),
                                     size.height());
        right -= tableview::CellMargin + size.width();
    } else if (m_accessory != AccessoryType::None) {
        // Room for the painted mark: in a cell 320 wide the content view ends at 287.
        right -= 33;
    }
    m_contentView->setGeometry(0, 0, right, height());
    int left = tableview::CellMargin;
    if (m_imageView->pixmap().isNull()) {
        m_imageView->hide();
    } else {
        // Points, not pixels: a 60-pixel image at device ratio 2 takes up 30.
        const QSize size = m_imageView->pixmap().deviceIndependentSize().toSize();
        m_imageView->setGeometry(left, (height() - size.height()) / 2, size.width(), size.height());
        m_imageView->show();
        left += size.width() + tableview::CellMargin;
    }
    const int available = std::max(0, m_contentView->width() - left - tableview::CellMargin);
    if (m_style == Style::Subtitle) {
        const int h1 = m_textLabel->sizeHint().height(), h2 = m_detailLabel->sizeHint().height();
        // Centres the two labels as one block: in a height of 60, labels 20 and 16 high start at
        // 12 and 32.
        const int top = (height() - h1 - h2) / 2;
        m_textLabel->setGeometry(left, top, available, h1);
        m_detailLabel->setGeometry(left, top + h1, available, h2);
    } else if (m_style == Style::Value1 || m_style == Style::Value2) {
        // The detail gets its wish up to half the room, the text the rest less a gap of 4. With
        // 200 available, a detail wanting 140 gets 100 and the text 96.
        const int detail = std::min(available / 2, m_detailLabel->sizeHint().width());
        m_textLabel->setGeometry(left, 0, available - detail - 4, height());
        m_detailLabel->setGeometry(left + available - detail, 0, detail, height());
        m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        m_textLabel->setGeometry(left, 0, available, height());
    }
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if ((m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None)
        painter.fillRect(rect(), m_selectedColor);
    painter.setRenderHint(QPainter::Antialiasing);
    // The anchor the marks are drawn around, at the right edge and half the height.
    const int x = width() - tableview::CellMargin - 8, y = height() / 2;
    if (m_accessory == AccessoryType::DisclosureIndicator || m_accessory == AccessoryType::DetailDisclosureButton) {
        painter.setPen(QPen(QColor(199, 199, 204), 2));
        painter.drawPolyline(QPolygon({QPoint(x, y - 6), QPoint(x + 6, y), QPoint(x, y + 6)}));
    } else if (m_accessory == AccessoryType::Checkmark) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPolyline(QPolygon({QPoint(x - 6, y), QPoint(x - 2, y + 5), QPoint(x + 7, y - 6)}));
    } else if (m_accessory == AccessoryType::DetailButton) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.drawEllipse(QPoint(x, y), 9, 9);
        painter.drawText(QRect(x - 9, y - 9, 18, 18), Qt::AlignCenter, QStringLiteral("i"));
    }
}

void TableViewCell::setSeparatorInset(const QMargins &inset)
{
    m_separatorInset = inset;
    // The cell paints no separator itself, so its parent is repainted. A cell without a parent
    // just stores the value.
    if (QWidget *table = parentWidget())
        table->update();
}

} // namespace kit
