#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/PageControl.h"

// Page dots drawn from the package images "page_control_icon" (the current page) and
// "page_control_icon_unpressed" (the others), each tinted when a colour is set; the kit's own
// dots never show.
class ZLPageControl : public kit::PageControl, public kit::Awakable
{
public:
    explicit ZLPageControl(QWidget *parent = nullptr);
    ZLPageControl(const QRect &frame, const QColor &pageIndicatorTintColor, const QColor &currentPageIndicatorTintColor,
                  QWidget *parent = nullptr);

    void awakeFromNib() override;
    // Other dots' colour first, then the current dot's.
    void resetColorspageIndicatorTintColor(const QColor &pageIndicatorTintColor, const QColor &currentPageIndicatorTintColor);

    QColor pageIndicatorTintColor() const { return m_pageIndicatorTintColor; }
    QColor currentPageIndicatorTintColor() const { return m_currentPageIndicatorTintColor; }

    void setCurrentPage(int page);
    void setNumberOfPages(int pages);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    // With one page the control then draws only its background.
    void setHidesForSinglePage(bool hides);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initilizePageControl();

    QColor m_pageIndicatorTintColor;
    QColor m_currentPageIndicatorTintColor;
    bool m_hidesForSinglePage = false;
};
