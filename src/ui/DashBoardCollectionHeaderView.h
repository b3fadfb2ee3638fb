#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/Nib.h"

#include "platform/kit/Label.h"

#include <QPointer>
#include <QVariant>


// The title over a dashboard section, from the interface file "DashBoardCollectionHeaderView";
// a long title shrinks to 70 % of the skin's size before it is cut.
class DashBoardCollectionHeaderView : public kit::CollectionReusableView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("DashBoardCollectionHeaderView");
    static inline const QString ReuseIdentifier = QStringLiteral("headerDashView");
    // The dashboard layout's own kind of header, registered beside the section-header kind.
    static inline const QString LayoutHeaderKind = QStringLiteral("KDashboardCollectionViewLayoutHeader");
    static constexpr double MinimumScaleFactor = 0.7;

    explicit DashBoardCollectionHeaderView(QWidget *parent = nullptr);

    kit::Label *textLabel() const { return m_textLabel; }
    void setTextLabel(kit::Label *label) { m_textLabel = label; }

    void awakeFromNib() override;

    // A section's title from the section-source value of its row: the value when it is text,
    // else empty.
    static QString titleForSectionValue(const QVariant &value);
    // Registers the interface file for both kinds of header under "headerDashView".
    static void registerOn(kit::CollectionView &collection);

    static DashBoardCollectionHeaderView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_textLabel;
};
