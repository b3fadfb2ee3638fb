/*
 * Builds and lays out a card-shaped table row: a painted shadow, the painted card over it, an
 * ordinal on the left and three stacked name-value pairs. registerItemsTableViewCell() ties
 * buildItemsCard() to the nib name; that factory creates the views and hands them to setOutlets(),
 * on which the other methods depend. awakeFromNib() takes colours and fonts from the skin, and
 * resizeEvent() places everything from the size of contentView(). Both reach the texts through
 * nameLabel() and valueLabel(), which give null for a missing label.
 */
#include "actions/form/ItemsTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kOrdinalWidth = 64;
constexpr int kTextTop = 20;
constexpr int kNameHeight = 20;
constexpr int kValueHeight = 26;

// A rounded layer of the card, painted: the shadow layer under the card, or the card itself.
class CardLayerView : public QWidget
{
public:
    CardLayerView(bool shadow, QWidget *parent) : QWidget(parent), m_shadow(shadow) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setFill(const QColor &fill)
    {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        constexpr qreal radius = 4;
        // resizeEvent() makes the shadow's frame 2 taller than the card, so taking 2 off the
        // bottom gives body the card's own size: a widget 97 high yields 95. The strip below is
        // where the offset shadow shows.
        const QRectF body = QRectF(rect()).adjusted(0, 0, 0, m_shadow ? -2 : 0);
        if (m_shadow) {
            // Shadow offset (0, 2), radius 1, opacity 0.3: a soft edge one point wide.
            painter.setBrush(QColor(0, 0, 0, 38));
            painter.drawRoundedRect(body.translated(0, 2).adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5, radius + 0.5);
            // 77 of 255 is the opacity of 0.3; the pass before it, half a point outside the
            // shadow's edge at about half that alpha, makes the soft rim.
            painter.setBrush(QColor(0, 0, 0, 77));
            painter.drawRoundedRect(body.translated(0, 2).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        painter.setBrush(m_fill);
        painter.drawRoundedRect(body, radius, radius);
    }

private:
    bool m_shadow;
    QColor m_fill = Qt::white;
};

QLabel *plainLabel(QWidget *parent, const QString &identifier, int tag)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    kit::view::setAccessibilityIdentifier(label, identifier);
    kit::view::setTag(label, tag);
    return label;
}

void styleLabel(QLabel *label, const std::optional<QFont> &font, const QColor &colour)
{
    if (!label)
        return;
    if (font)
        label->setFont(*font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QList<QWidget *> buildItemsCard(const kit::NibOwner &)
{
    auto *cell = new ItemsTableViewCell;
    cell->resize(375, 107);
    QWidget *content = cell->contentView();
    // Sibling widgets stack in creation order, so the shadow must be made before the holder to lie
    // under it.
    auto *shadow = new CardLayerView(true, content);
    kit::view::setAccessibilityIdentifier(shadow, QStringLiteral("itemCard.shadow"));
    auto *holder = new CardLayerView(false, content);
    kit::view::setAccessibilityIdentifier(holder, QStringLiteral("itemCard.holder"));
    auto *back = new QWidget(holder);
    back->setAttribute(Qt::WA_TransparentForMouseEvents);
    kit::view::setAccessibilityIdentifier(back, QStringLiteral("itemCard.content"));
    QLabel *ordinal = plainLabel(back, QStringLiteral("itemCard.ordinal"), 0);
    ordinal->setAlignment(Qt::AlignCenter);
    std::vector<QLabel *> labels;
    // Pushed as name, value, name, value: the order nameLabel() and valueLabel() count on. The
    // tags are 1000 and 1001 for the first pair, up to 3000 and 3001 for the third.
    for (int i = 0; i < 3; ++i) {
        labels.push_back(plainLabel(back, QStringLiteral("itemCard.H%1").arg(i + 1), 1000 * (i + 1)));
        labels.push_back(plainLabel(back, QStringLiteral("itemCard.V%1").arg(i + 1), 1000 * (i + 1) + 1));
    }
    cell->setOutlets(shadow, holder, back, ordinal, labels);
    return {cell};
}

} // namespace

ItemsTableViewCell::ItemsTableViewCell(QWidget *parent) : kit::TableViewCell(kit::TableViewCell::Style::Default, ReuseIdentifier, parent)
{
}

void ItemsTableViewCell::setOutlets(QWidget *shadow, QWidget *holder, QWidget *content, QLabel *ordinal, const std::vector<QLabel *> &labels)
{
    m_backGroundMaskView = shadow;
    m_holderView = holder;
    m_contectBackView = content;
    m_ordinalLabel = ordinal;
    m_labels.assign(labels.begin(), labels.end());
}

// Names sit at the even places, so i = 1 reads entry 2. With six labels, i = 3 would need entry 6
// and gives null; a negative i is refused before the cast to size_t could turn it into a huge
// index.
QLabel *ItemsTableViewCell::nameLabel(int i) const
{
    return i >= 0 && size_t(2 * i) < m_labels.size() ? m_labels[size_t(2 * i)].data() : nullptr;
}

QLabel *ItemsTableViewCell::valueLabel(int i) const
{
    return i >= 0 && size_t(2 * i + 1) < m_labels.size() ? m_labels[size_t(2 * i + 1)].data() : nullptr;
}

void ItemsTableViewCell::triggerRightButton(int index)
{
    if (const std::shared_ptr<ItemsTableViewCellDelegate> delegate = m_delegate.lock())
        delegate->swipeTableCellDidTriggerRightButtonWithIndex(this, index);
}

void ItemsTableViewCell::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    SkinColors &colors = skin.colors();
    SkinFonts &fonts = skin.fonts();
    // The card floats on the screen's background: the row itself shows nothing.
    setAutoFillBackground(false);
    kit::view::setBackgroundColor(this, Qt::transparent);
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
    // The outlet is held as a plain QWidget, so the cast checks that it can take a fill; null or
    // another kind of widget is passed over.
    if (auto *shadow = dynamic_cast<CardLayerView *>(m_backGroundMaskView.data()))
        shadow->setFill(colors.containerBackgroundColor());
    if (auto *holder = dynamic_cast<CardLayerView *>(m_holderView.data()))
        holder->setFill(colors.cellBackgroundColor());
    styleLabel(m_ordinalLabel, fonts.cellBig(), colors.cellTitleColor());
    for (int i = 0; i < 3; ++i) {
        styleLabel(nameLabel(i), fonts.cellTitle(), colors.cellTitleColor());
        styleLabel(valueLabel(i), fonts.cellSubTitle(), colors.cellSubTitleColor());
    }
}

void ItemsTableViewCell::resizeEvent(QResizeEvent *event)
{
    kit::TableViewCell::resizeEvent(event);
    const QRect bounds = contentView()->rect();
    const QRect card = bounds.adjusted(CardInsetX, CardInsetY, -CardInsetX, -CardInsetY);
    if (m_backGroundMaskView)
        kit::view::setFrame(m_backGroundMaskView, card.adjusted(0, 0, 0, 2));
    if (m_holderView)
        kit::view::setFrame(m_holderView, card);
    // This view is a child of the holder, so its frame starts at (0, 0) and not at the card's
    // corner.
    if (m_contectBackView)
        kit::view::setFrame(m_contectBackView, QRect(QPoint(0, 0), card.size()));
    if (m_ordinalLabel)
        kit::view::setFrame(m_ordinalLabel, QRect(0, kTextTop - 8, kOrdinalWidth, 56));
    // A row 375 wide gives a card of 355 and 355 - 64 - 12 = 279 for the text, 12 staying free on
    // the right. A very narrow card gives 0, not a negative width.
    const int textWidth = std::max(0, card.width() - kOrdinalWidth - 12);
    for (int i = 0; i < 3; ++i) {
        // The pairs start at 20, 75 and 130. Name and value fill 46 of each 55, which leaves 9
        // before the next pair.
        const int top = kTextTop + PairHeight * i;
        if (QLabel *name = nameLabel(i))
            kit::view::setFrame(name, QRect(kOrdinalWidth, top, textWidth, kNameHeight));
        if (QLabel *value = valueLabel(i))
            kit::view::setFrame(value, QRect(kOrdinalWidth, top + kNameHeight, textWidth, kValueHeight));
    }
}

void registerItemsTableViewCell()
{
    if (kit::Nib::isRegistered(ItemsTableViewCell::NibName))
        return;
    kit::Nib::registerNib(ItemsTableViewCell::NibName, buildItemsCard);
}
