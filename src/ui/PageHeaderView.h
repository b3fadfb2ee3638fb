#pragma once

#include "platform/kit/Nib.h"

#include "platform/kit/Label.h"

#include <QPointer>
#include <QWidget>


// The strip above a survey page's questions: the page's title and its position in the survey,
// styled from the skin's form colours and fonts. Loaded from the interface file
// "PageHeaderView"; the survey fills both texts for each page it shows.
class PageHeaderView : public QWidget, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("PageHeaderView");
    static constexpr int Height = 60;

    explicit PageHeaderView(QWidget *parent = nullptr);

    kit::Label *pageTitleLabel() const { return m_pageTitleLabel; }
    void setPageTitleLabel(kit::Label *label);
    kit::Label *pageIndexLabel() const { return m_pageIndexLabel; }
    void setPageIndexLabel(kit::Label *label);

    void awakeFromNib() override;

    // "3 of 5": the 1-based position among the pages and their number.
    static QString pageIndexText(qulonglong position, qulonglong count);
    // A table header for one page, as the survey installs it: a clear container of `width` ×
    // 60 holding a freshly loaded header with the page's title and position.
    static QWidget *makeTableHeader(int width, const QString &title, qulonglong position, qulonglong count);

    static PageHeaderView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_pageTitleLabel;
    QPointer<kit::Label> m_pageIndexLabel;
};
