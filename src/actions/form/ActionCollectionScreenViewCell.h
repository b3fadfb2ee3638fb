#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/Nib.h"

#include <QPointer>

class QLabel;

namespace kit {
class ImageView;
}

// A row of the actions page: the action's name and an arrow, grey for an action without any
// parameter.
class ActionCollectionScreenViewCell : public kit::CollectionViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ActionCollectionScreenViewCell");

    explicit ActionCollectionScreenViewCell(QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_textLabel; }
    void setTextLabel(QLabel *label) { m_textLabel = label; }
    kit::ImageView *iconImageView() const { return m_iconImageView; }
    void setIconImageView(kit::ImageView *view) { m_iconImageView = view; }

    void awakeFromNib() override;
    void prepareForReuse() override;
    void setButtonDisable();
    // Whether the arrow shows the disabled colour.
    bool isShowingDisabledArrow() const { return m_disabledArrow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showEnabledArrow();

    QPointer<QLabel> m_textLabel;
    QPointer<kit::ImageView> m_iconImageView;
    bool m_disabledArrow = false;
};
