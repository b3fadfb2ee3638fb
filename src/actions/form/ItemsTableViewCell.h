#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class ItemsTableViewCell;
class QLabel;

// Who hears a card's swipe buttons: which side, which button.
class ItemsTableViewCellDelegate
{
public:
    virtual ~ItemsTableViewCellDelegate() = default;
    virtual void swipeTableCellDidTriggerRightButtonWithIndex(ItemsTableViewCell * /*cell*/, int /*index*/) {}
    virtual void swipeTableCellDidTriggerLeftButtonWithIndex(ItemsTableViewCell * /*cell*/, int /*index*/) {}
};

// One item of a table parameter as a card: its number on the left, then up to three names with
// their values; swiped from the right it offers the buttons it was given.
class ItemsTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ItemsTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("cell");
    // The card's inset inside its row and the room of one name-value pair, in points.
    static constexpr int CardInsetX = 10;
    static constexpr int CardInsetY = 6;
    static constexpr int PairHeight = 55;

    explicit ItemsTableViewCell(QWidget *parent = nullptr);

    QWidget *backGroundMaskView() const { return m_backGroundMaskView; }
    QWidget *holderView() const { return m_holderView; }
    QWidget *contectBackView() const { return m_contectBackView; }
    QLabel *ordinalLabel() const { return m_ordinalLabel; }
    // The name (H) and value (V) labels of the item's parameter i, for i of 0 to 2.
    QLabel *nameLabel(int i) const;
    QLabel *valueLabel(int i) const;
    void setOutlets(QWidget *shadow, QWidget *holder, QWidget *content, QLabel *ordinal, const std::vector<QLabel *> &labels);

    // Held weakly.
    std::shared_ptr<ItemsTableViewCellDelegate> swipeDelegate() const { return m_delegate.lock(); }
    void setSwipeDelegate(const std::shared_ptr<ItemsTableViewCellDelegate> &delegate) { m_delegate = delegate; }
    const std::vector<kit::TableViewRowAction> &rightButtons() const { return m_rightButtons; }
    void setRightButtons(std::vector<kit::TableViewRowAction> buttons) { m_rightButtons = std::move(buttons); }
    // Button `index` of the right side was triggered: the delegate hears it.
    void triggerRightButton(int index);

    void awakeFromNib() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_backGroundMaskView;
    QPointer<QWidget> m_holderView;
    QPointer<QWidget> m_contectBackView;
    QPointer<QLabel> m_ordinalLabel;
    std::vector<QPointer<QLabel>> m_labels; // H1, V1, H2, V2, H3, V3
    std::weak_ptr<ItemsTableViewCellDelegate> m_delegate;
    std::vector<kit::TableViewRowAction> m_rightButtons;
};

// The card nib "ItemsTableViewCell". Calling it again does nothing more.
void registerItemsTableViewCell();
