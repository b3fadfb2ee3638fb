#pragma once

#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>

// The header of a detail pane's row card: a strip with a rounded, bordered panel and a close mark
// whose button the table wires to its own header action. It only styles what its interface file
// lays out; each outlet is styled as it is connected.
class DetailedListHeaderView : public kit::TableViewHeaderFooterView, public kit::Awakable
{
public:
    static inline const QString NibName = QStringLiteral("DetailedListHeaderView");

    explicit DetailedListHeaderView(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *glyphLabel() const { return m_glyphLabel; }
    void setGlyphLabel(QLabel *label);
    QPushButton *selectionButton() const { return m_selectionButton; }
    void setSelectionButton(QPushButton *button) { m_selectionButton = button; }
    kit::LayoutConstraint *separatorHeight() const { return m_separatorHeight.lock().get(); }
    void setSeparatorHeight(const kit::Ref<kit::LayoutConstraint> &constraint);
    QWidget *separatorView() const { return m_separatorView; }
    void setSeparatorView(QWidget *view);
    QWidget *roundedView() const { return m_roundedView; }
    void setRoundedView(QWidget *view);
    QWidget *backView() const { return m_backView; }
    void setBackView(QWidget *view);

    // The panel's corner radius and border, as styled.
    double roundedCornerRadius() const { return m_cornerRadius; }
    double roundedBorderWidth() const { return m_borderWidth; }
    QColor roundedBorderColor() const { return m_borderColor; }
    bool masksToBounds() const { return m_masksToBounds; }

    void awakeFromNib() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The separator's height is one device pixel once both it and its constraint are connected.
    void applySeparatorHeight();
    void layOut();

    QPointer<QLabel> m_glyphLabel;
    QPointer<QPushButton> m_selectionButton;
    std::weak_ptr<kit::LayoutConstraint> m_separatorHeight;
    QPointer<QWidget> m_separatorView;
    QPointer<QWidget> m_roundedView;
    QPointer<QWidget> m_backView;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    QColor m_borderColor;
    bool m_masksToBounds = false;
};
