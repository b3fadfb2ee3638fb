#pragma once

#include "templates/base/CellViewModel.h"
#include "templates/lists/ZLListCellSelectable.h"
#include "templates/lists/ZLTemplatesBaseTableViewCellDelegate.h"

#include "platform/kit/Nib.h"
#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"

#include <QColor>
#include <QImage>
#include <QRect>

// The base of every list row cell that shows one column of a data row: the state its owner sets
// (owner, first use, card inset, separator, title colour, cell model), the selection look and
// icon recolouring. Drawing and shaping are hooks the rows fill in; assigning a cell model is
// what makes a row draw.
class ZLTemplatesBaseTableViewCell : public kit::TableViewCell, public ZLListCellSelectable, public kit::Awakable
{
public:
    explicit ZLTemplatesBaseTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // Held without ownership; one that has gone is never called.
    ZLTemplatesBaseTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ZLTemplatesBaseTableViewCellDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<ZLTemplatesBaseTableViewCellDelegate> &delegate) { m_delegate.set(delegate); }
    bool isInitial() const { return m_isInitial; }
    void setIsInitial(bool isInitial) { m_isInitial = isInitial; }
    double gap() const { return m_gap; }
    void setGap(double gap) { m_gap = gap; }
    bool needSeparator() const { return m_needSeparator; }
    void setNeedSeparator(bool needSeparator) { m_needSeparator = needSeparator; }
    bool isPresentingSelection() const override { return m_isPresentingSelection; }
    void setIsPresentingSelection(bool presenting) override { m_isPresentingSelection = presenting; }
    QColor titleTextColor() const { return m_titleTextColor; }
    void setTitleTextColor(const QColor &color) { m_titleTextColor = color; }
    const CellViewModelRef &cellModel() const { return m_cellModel; }
    // Every assignment (also of none, also of the model held) draws, then ends the first use.
    void setCellModel(CellViewModelRef model);

    virtual void draw() {}
    virtual void configureForList() {}
    // Where a popover opened for this row points, in the cell's coordinates.
    virtual QRect popUpSourceRect() const { return {}; }
    void selectCell(bool select, bool animated) override;
    virtual void configureFirst() {}
    virtual void configureMiddle() {}
    virtual void configureLast() {}
    virtual void configureSingle() {}
    // The package image of that name, or the image, recoloured with the skin's selected cell
    // colour, or its disabled one when `isEmpty`; a null image when there is none.
    virtual QImage maskedImage(const QString &imageName, bool isEmpty) const;
    virtual QImage maskedImage(const QImage &image, bool isEmpty) const;

    void awakeFromNib() override;

protected:
    // The owner, for the rows' own events.
    kit::DelegateLock<ZLTemplatesBaseTableViewCellDelegate> lockDelegate() const { return m_delegate.lock(); }

private:
    kit::DelegateRef<ZLTemplatesBaseTableViewCellDelegate> m_delegate;
    bool m_isInitial = true;
    double m_gap = 0;
    bool m_needSeparator = false;
    bool m_isPresentingSelection = false;
    QColor m_titleTextColor;
    CellViewModelRef m_cellModel;
};
