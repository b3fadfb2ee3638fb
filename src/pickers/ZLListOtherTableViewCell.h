#pragma once

#include "pickers/ZLListSelectionTableViewCell.h"

// The survey list picker's row for a value of the user's own: "Other (Please specify)" while
// there is none, "Other: " and the text once typed, with the navigation glyph that announces the
// text picker. Loaded from the interface file of its name.
class ZLListOtherTableViewCell : public ZLListSelectionTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLListOtherTableViewCell");
    static constexpr int NavigationIconPointSize = 18;

    explicit ZLListOtherTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString otherText() const { return m_otherText; }
    // Rebuilds the label on every assignment, also of an equal text.
    void setOtherText(const QString &text);

    QLabel *otherLabel() const { return m_otherLabel; }
    void setOtherLabel(QLabel *label);
    QLabel *navigationIconLabel() const { return m_navigationIconLabel; }
    void setNavigationIconLabel(QLabel *label);

    void setCellSelected(bool selected, bool animated, std::function<void(bool)> completion = {}) override;
    void prepareForReuse() override;

    int heightForWidth(int width) const override;

    static ZLListOtherTableViewCell *build();

protected:
    void layoutSubviews() override;

private:
    QString m_emptyStateText;
    QString m_otherText;
    QPointer<QLabel> m_otherLabel;
    QPointer<QLabel> m_navigationIconLabel;
};
