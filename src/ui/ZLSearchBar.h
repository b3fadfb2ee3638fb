#pragma once

#include "platform/kit/SearchBar.h"

#include <QColor>

class QLineEdit;
class QPushButton;

// A search bar whose button reads "Done" in the search-box font and a chosen colour, and whose
// text field takes that font and a Done return key. Views added to it later are styled the same
// way as they come.
class ZLSearchBar : public kit::SearchBar
{
public:
    // The return key a field shows, kept on it as the property "returnKeyType".
    static constexpr int ReturnKeyDone = 9;
    static constexpr const char *ReturnKeyTypeProperty = "returnKeyType";

    // As an interface file makes it: tint and button as they are, no colour yet.
    explicit ZLSearchBar(QWidget *parent = nullptr);
    // Light grey tint, the button hidden.
    ZLSearchBar(const QRect &frame, const QColor &cancelButtonColor, QWidget *parent = nullptr);

    // White when none was given; the first read keeps it.
    QColor cancelButtonColor();
    // Buttons already titled keep their colour.
    void setCancelButtonColor(const QColor &color) { m_cancelButtonColor = color; }
    QColor barTintColor() const { return m_barTintColor; }
    void setBarTintColor(const QColor &color);

    // Adds a view on top of the bar's own, styled as said above.
    void addSubview(QWidget *view);

protected:
    // Views made with the bar as their parent are complete only once polished, which happens
    // before they are first shown; views moved into the bar are complete when they arrive.
    void childEvent(QChildEvent *event) override;

private:
    void styleAddedView(QWidget *view);

    QColor m_cancelButtonColor;
    QColor m_barTintColor;
};
