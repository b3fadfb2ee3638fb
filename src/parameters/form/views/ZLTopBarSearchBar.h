#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/SearchBar.h"

#include <QColor>

// The search field of the form's pickers, made inside a top bar's interface file: minimal (no
// background of its own, so the bar's colour shows through) with a white tint. Pickers build it
// with their page; once built, it takes its look in awakeFromNib.
class ZLTopBarSearchBar : public kit::SearchBar, public kit::Awakable
{
public:
    explicit ZLTopBarSearchBar(QWidget *parent = nullptr) : kit::SearchBar(parent) {}

    bool isMinimal() const { return m_minimal; }
    QColor tintColor() const { return m_tint; }

    void awakeFromNib() override { setup(); }

private:
    void setup();

    bool m_minimal = false;
    QColor m_tint;
};
