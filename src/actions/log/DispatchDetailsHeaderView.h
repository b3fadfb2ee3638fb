#pragma once

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

class QLabel;

// The header of a dispatch details section: its title on a band of its own.
class DispatchDetailsHeaderView : public kit::TableViewHeaderFooterView
{
public:
    static inline const QString NibName = QStringLiteral("DispatchDetailsHeaderView");
    static inline const QString ReuseIdentifier = QStringLiteral("dispatchDetailsHeader");

    explicit DispatchDetailsHeaderView(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // Styled with the skin's font and colour as it is connected.
    QLabel *sectionTitleLabel() const { return m_sectionTitleLabel; }
    void setSectionTitleLabel(QLabel *label);
    QWidget *sectionBackgroundHelper() const { return m_sectionBackgroundHelper; }
    void setSectionBackgroundHelper(QWidget *view) { m_sectionBackgroundHelper = view; }

    static void registerInterfaceFile();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QLabel> m_sectionTitleLabel;
    QPointer<QWidget> m_sectionBackgroundHelper;
};
