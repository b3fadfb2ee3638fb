#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QLabel>
#include <QPointer>

// The value row of an inline list: the value and a check image, in a selected or an unselected
// look. The flag of the look follows the look once its short fade has ended, so a tap during
// the fade still reads the earlier look.
class ZLDataListTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("ZLDataListTableViewCell");
    static constexpr int FadeMilliseconds = 300;

    explicit ZLDataListTableViewCell(const QString &reuseIdentifier = QStringLiteral("listCell"), QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_valueLabel; }
    void setValueLabel(QLabel *label) { m_valueLabel = label; }
    kit::ImageView *checkMarkImageView() const { return m_checkMarkImageView; }
    void setCheckMarkImageView(kit::ImageView *view) { m_checkMarkImageView = view; }
    bool showsSelection() const { return m_showsSelection; }

    void showSelectedAnimated(bool animated);
    void showUnselectedAnimated(bool animated);

    void awakeFromNib() override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void showLook(bool selected, bool animated);

    QPointer<QLabel> m_valueLabel;
    QPointer<kit::ImageView> m_checkMarkImageView;
    bool m_showsSelection = false;
    quint64 m_look = 0;
};
