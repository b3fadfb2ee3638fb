#pragma once

#include "platform/kit/CollectionView.h"
#include "platform/kit/Nib.h"

#include "platform/kit/Label.h"

#include <QPointer>
#include <QVariant>


// The title over a section of a card collection, from the interface file "CollectionHeaderView".
class CollectionHeaderView : public kit::CollectionReusableView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("CollectionHeaderView");
    static inline const QString ReuseIdentifier = QStringLiteral("xibHeaderCell");

    explicit CollectionHeaderView(QWidget *parent = nullptr);

    kit::Label *textLabel() const { return m_textLabel; }
    void setTextLabel(kit::Label *label) { m_textLabel = label; }

    void awakeFromNib() override;

    // A section's title from its key: the key when it is text, else empty.
    static QString titleForSectionKey(const QVariant &key);

    static CollectionHeaderView *build();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::Label> m_textLabel;
};
