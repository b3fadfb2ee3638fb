#pragma once

#include "templates/lists/news/NewsCellModel.h"

#include "platform/kit/CollectionView.h"
#include "platform/kit/Ref.h"

#include <QPointer>

class QAbstractButton;
class NewCollectionViewCell;

namespace kit {
class Label;
}

class NewCollectionViewCellDelegate
{
public:
    virtual ~NewCollectionViewCellDelegate() = default;
    virtual void newsCellDidSelectLink(NewCollectionViewCell *card, const QString &link) = 0;
};

// One news card: the category's icon glyph, the short date, the title, the description and the
// link line, over a separator. It holds no page logic: a tap on the link goes to its delegate.
class NewCollectionViewCell : public kit::CollectionViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("newsCell");
    static constexpr double DefaultIconPointSize = 27;

    explicit NewCollectionViewCell(QWidget *parent = nullptr);

    // Each styled from the skin once, as it is connected.
    kit::Label *iconLabel() const { return m_iconLabel; }
    void setIconLabel(kit::Label *label);
    kit::Label *dateLabel() const { return m_dateLabel; }
    void setDateLabel(kit::Label *label);
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::Label *descriptionLabel() const { return m_descriptionLabel; }
    void setDescriptionLabel(kit::Label *label);
    kit::Label *linkLabel() const { return m_linkLabel; }
    void setLinkLabel(kit::Label *label);
    QWidget *seperatorView() const { return m_seperatorView; }
    void setSeperatorView(QWidget *view);
    // The link's tap target, which sends openLink.
    void setLinkButton(QAbstractButton *button);
    QAbstractButton *linkButton() const { return m_linkButton; }

    const NewsCellModelRef &cellModel() const { return m_cellModel; }
    // Draws the card at once.
    void setCellModel(const NewsCellModelRef &model);
    NewCollectionViewCellDelegate *delegate() const { return m_delegate.get(); }
    // Held weakly (see DelegateRef).
    void setDelegate(NewCollectionViewCellDelegate *delegate) { m_delegate.set(delegate); }

    void openLink();
    void awakeFromNib();
    void prepareForReuse() override;

    // "MMM dd" of a date written "MMM-dd-yyyy HH:mm:ss" (English months); empty otherwise.
    static QString cellFormattedDate(const QString &text);

private:
    void drawForModel(const NewsCellModel &model);

    QPointer<kit::Label> m_iconLabel;
    QPointer<kit::Label> m_dateLabel;
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Label> m_descriptionLabel;
    QPointer<kit::Label> m_linkLabel;
    QPointer<QWidget> m_seperatorView;
    QPointer<QAbstractButton> m_linkButton;
    NewsCellModelRef m_cellModel;
    kit::DelegateRef<NewCollectionViewCellDelegate> m_delegate;
};
