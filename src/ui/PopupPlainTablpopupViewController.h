#pragma once

#include "ui/PlainTablePopupView.h"
#include "ui/PopupViewController.h"

#include <QPointer>
#include <QStringList>

// The popup of a plain single-choice table of strings, placed below the top of the screen: a
// tap reports the picked row to the delegate, a cancel of its view reports a cancel.
class PopupPlainTablpopupViewController : public PopupViewController, public PlainTablePopupViewDelegate
{
public:
    static constexpr double AnimationDuration = 0.4;

    // The popup with `strings` as rows and `selectedIndexes` as the current choice.
    static kit::Ref<PopupPlainTablpopupViewController> withDataSourceArray(const QStringList &strings,
                                                                           const QList<int> &selectedIndexes);
    PopupPlainTablpopupViewController();

    PlainTablePopupView *popupView() const { return m_popupView; }

    void popupPlainTableViewSelectedResultsArray(PlainTablePopupView *view, const QList<int> &rows) override;
    void popupViewSelectedPopupAction(BasePopupView *view, unsigned action) override;
    // The table's size when its view exists, else contentSize; the traits change nothing.
    QSize sizeForTraitCollection(const kit::TraitCollection &traits) const override;

private:
    void setUp(const QStringList &strings, const QList<int> &selectedIndexes);

    QPointer<PlainTablePopupView> m_popupView;
};
