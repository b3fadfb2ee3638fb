#pragma once

#include "templates/lists/LongTextPopupView.h"

#include "ui/PopupViewController.h"

#include <QPointer>
#include <QString>

// A floating popup with a text its place cuts short (a cell of a "Long text" column, a chart's
// header title): shown at its originating view, closed by a tap on it or by any size change.
class PopupLongTextViewController : public PopupViewController, public PopupViewDelegate
{
public:
    static inline const QString ClassName = QStringLiteral("Long text");
    static constexpr double AnimationDuration = 0.4;
    // The measuring box is the view's bounds less this on every side.
    static constexpr int AreaInset = 30;
    // What the wanted size adds to the measured text, in width and in height.
    static constexpr int SizePadding = 6;

    // The popup of the model's cell: its value is the text.
    explicit PopupLongTextViewController(const CellActionModel &model);
    explicit PopupLongTextViewController(const QString &text);

    QString longText() const { return m_longText; }
    // The card, made as the view loads.
    LongTextPopupView *popupView() const { return m_popupView; }

    QSize sizeForTraitCollection(const kit::TraitCollection &traits) const override;
    void popupViewSelectedPopupAction(BasePopupView *view, unsigned action) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;
    void viewDidLoad() override;

    // The measured size of `text` in the popup font within `area`, plus the padding.
    static QSize wantedSize(const QString &text, const QSize &area);

private:
    void setUp();
    void close();

    QString m_longText;
    QPointer<LongTextPopupView> m_popupView;
};
