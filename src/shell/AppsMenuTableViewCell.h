#pragma once

#include "platform/kit/TableView.h"

#include <QPointer>

#include <functional>

class QPushButton;
namespace kit {
class Label;
}

// One row of the applications menu: the application's icon glyph and name and, when the
// application has a description, an info glyph with a button that opens it. The current
// application's name is drawn in the selected font; a change of selection cross-fades the font.
// The row keeps no state beyond its views.
class AppsMenuTableViewCell : public kit::TableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("AppsMenuTableViewCell");
    static inline const QString InfoButtonIdentifier = QStringLiteral("Icon_i");
    static constexpr double SelectionFadeDuration = 0.07;

    explicit AppsMenuTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                                   QWidget *parent = nullptr);

    kit::Label *iconLabel() const { return m_iconLabel; }
    void setIconLabel(kit::Label *label) { m_iconLabel = label; }
    kit::Label *appNameLabel() const { return m_appNameLabel; }
    void setAppNameLabel(kit::Label *label);
    QPushButton *infoButton() const { return m_infoButton; }
    void setInfoButton(QPushButton *button);
    kit::Label *infoLabel() const { return m_infoLabel; }
    void setInfoLabel(kit::Label *label);

    void showInfo();
    void hideInfo();
    // The completion, when given, runs once when the font change has ended, also when it was
    // interrupted.
    void showSelected(bool animated, std::function<void()> completion = {});
    void showUnselected(bool animated, std::function<void()> completion = {});

    void prepareForReuse() override;

    // The interface file's builder: the row with its four parts connected.
    static AppsMenuTableViewCell *build();

protected:
    void layoutSubviews() override;

private:
    void showNameFont(bool selected, bool animated, std::function<void()> completion);

    QPointer<kit::Label> m_iconLabel;
    QPointer<kit::Label> m_appNameLabel;
    QPointer<QPushButton> m_infoButton;
    QPointer<kit::Label> m_infoLabel;
};
