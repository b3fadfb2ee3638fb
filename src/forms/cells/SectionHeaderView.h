#pragma once

#include "platform/kit/Label.h"
#include "platform/kit/TableView.h"

#include <QPointer>

// The header over one section of a survey page: the section's title, which the survey shows in
// capitals. Loaded from the interface file "SectionHeaderView"; the view styles itself.
class SectionHeaderView : public kit::TableViewHeaderFooterView
{
public:
    static inline const QString NibName = QStringLiteral("SectionHeaderView");
    static inline const QString ReuseIdentifier = QStringLiteral("sectionHeader");

    explicit SectionHeaderView(QWidget *parent = nullptr);

    kit::Label *sectionTitleLabel() const { return m_sectionTitleLabel; }
    void setSectionTitleLabel(kit::Label *label);
    // The view behind the title, in the skin's section header colour.
    QWidget *sectionBackgroundHelper() const { return m_sectionBackgroundHelper; }
    void setSectionBackgroundHelper(QWidget *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_sectionTitleLabel;
    QPointer<QWidget> m_sectionBackgroundHelper;
};
