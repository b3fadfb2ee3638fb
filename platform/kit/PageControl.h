/*
 * Declares a dot indicator whose page is changed either by code, silently, or by a tap, which
 * hands the new zero-based page to one stored callback.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace kit {

// Page dots: a tap left or right of the current dot moves one page and runs the action.
class PageControl : public QWidget
{
public:
    explicit PageControl(QWidget *parent = nullptr);
    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Clamps a page out of range and does not run the action, so an action may call it without
    // recursion.
    void setCurrentPage(int page);
    // While set, each change of the page count overrides an earlier setVisible().
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const QColor &color);
    void setCurrentPageIndicatorTintColor(const QColor &color);
    void setAction(std::function<void(int)> action) { m_action = std::move(action); }
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateVisibility();
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_tint = QColor(255, 255, 255, 90);
    QColor m_currentTint = QColor(Qt::white);
    std::function<void(int)> m_action;
};

} // namespace kit
