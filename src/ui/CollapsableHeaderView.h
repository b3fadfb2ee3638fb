#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QPointer>
#include <QWidget>

// A section header that opens and closes its section: an arrow, a title, a second value and a
// date. It styles nothing itself; the screen that shows it fills and colours it.
class CollapsableHeaderView : public QWidget
{
public:
    static inline const QString NibName = QStringLiteral("CollapsableHeaderView");

    explicit CollapsableHeaderView(QWidget *parent = nullptr);

    kit::ImageView *image() const { return m_image; }
    void setImage(kit::ImageView *view) { m_image = view; }
    kit::Label *mainLabel() const { return m_mainLabel; }
    void setMainLabel(kit::Label *label) { m_mainLabel = label; }
    kit::Label *secondaryLabel() const { return m_secondaryLabel; }
    void setSecondaryLabel(kit::Label *label) { m_secondaryLabel = label; }
    kit::Label *dateLabel() const { return m_dateLabel; }
    void setDateLabel(kit::Label *label) { m_dateLabel = label; }

    static CollapsableHeaderView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::ImageView> m_image;
    QPointer<kit::Label> m_mainLabel;
    QPointer<kit::Label> m_secondaryLabel;
    QPointer<kit::Label> m_dateLabel;
};
