#pragma once

#include "ui/CellActionModel.h"

#include "platform/kit/Ref.h"
#include "platform/kit/Traits.h"
#include "platform/kit/ViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class PopupViewController;

// Where the presenting screen places a popup; the popup only carries the value.
enum PopupAnchor : unsigned {
    PopupAnchorCentered = 0,
    PopupAnchorTop = 1,
    PopupAnchorAtOriginatingView = 2,
    PopupAnchorAlongOriginatingView = 3,
};

// What a popup asks of the screen that shows it, and what it reports back. Every answer is
// optional: the defaults stand for a screen that does not implement it.
class PopupViewControllerDelegate
{
public:
    virtual ~PopupViewControllerDelegate() = default;
    // The popup's frame in key-window coordinates; nothing when the screen does not place popups.
    virtual std::optional<QRect> frameForPopupViewController(PopupViewController * /*popup*/,
                                                             const kit::TraitCollection & /*traits*/)
    {
        return std::nullopt;
    }
    virtual void popupViewControllerDidCancel(PopupViewController * /*popup*/) {}
    virtual void popupViewControllerDidSelectResultsArray(PopupViewController * /*popup*/, const QList<int> & /*results*/) {}
    // The plain single-choice table's result: the picked row numbers.
    virtual void popupPlaneTableViewControllerDidSelectResultsArray(PopupViewController * /*popup*/,
                                                                    const QList<int> & /*results*/)
    {
    }
};

// The base of the small controllers shown over a report page through
// PopupViewControllerTransitioning. Concrete popups give their size for a trait collection and
// set how they want to appear (anchor, dimming colour, duration). Popup classes register under a
// column type ("Long text"), and a cell model of that type makes one through popupWithModel.
class PopupViewController : public kit::ViewController, public CellActionProtocol
{
public:
    // Makes a popup of one class for the cell a model names.
    using Factory = std::function<kit::Ref<PopupViewController>(const CellActionModel &model)>;

    PopupViewController();
    // The cell-model initializer: cellModel becomes a new model with the given model's cell,
    // row and column type (its column is not taken). Subclasses call it first.
    explicit PopupViewController(const CellActionModel &model);
    ~PopupViewController() override;

    // The registry of popup classes by column type; a later registration under a name
    // replaces the earlier one, and an empty factory takes the name out.
    static void setClassForClassName(Factory factory, const QString &className);
    // Popup made with `T(const CellActionModel &)`.
    template <class T>
    static void setClassForClassName(const QString &className)
    {
        setClassForClassName([](const CellActionModel &model) -> kit::Ref<PopupViewController> {
            return std::make_shared<T>(model);
        }, className);
    }
    static bool isClassRegistered(const QString &className);
    // The popup of the class registered under the model's column type; none without a model,
    // when the model's cell or its value is missing or empty, or when no class has that type.
    static kit::Ref<PopupViewController> popupWithModel(const CellActionModel *model);
    template <class Model>
        requires requires(const Model &model) {
            model.diCell();
            model.diRow();
            model.columnType();
        }
    static kit::Ref<PopupViewController> popupWithModel(const Model *model)
    {
        if (!model)
            return nullptr;
        CellActionModel action;
        action.setDiCell(model->diCell());
        action.setDiRow(model->diRow());
        action.setColumnType(model->columnType());
        return popupWithModel(&action);
    }

    CellActionModelRef cellModel() const override { return m_cellModel; }
    void setCellModel(CellActionModelRef model) override { m_cellModel = std::move(model); }

    PopupViewControllerDelegate *delegate() const { return m_delegate.get(); }
    // Held weakly.
    void setDelegate(PopupViewControllerDelegate *delegate) { m_delegate.set(delegate); }
    void setDelegate(const kit::Ref<PopupViewControllerDelegate> &delegate) { m_delegate.set(delegate); }

    unsigned anchorType() const { return m_anchorType; }
    void setAnchorType(unsigned anchor) { m_anchorType = anchor; }
    // Nothing means no colour: the dimming is then fully transparent.
    std::optional<QColor> preferredBackgroundColor() const { return m_preferredBackgroundColor; }
    void setPreferredBackgroundColor(std::optional<QColor> colour) { m_preferredBackgroundColor = colour; }
    double preferredAnimationDuration() const { return m_preferredAnimationDuration; }
    void setPreferredAnimationDuration(double seconds) { m_preferredAnimationDuration = seconds; }
    QSize contentSize() const { return m_contentSize; }
    void setContentSize(const QSize &size) { m_contentSize = size; }
    // The view the popup belongs to (a cell or a button); held weakly.
    QWidget *originatingView() const { return m_originatingView; }
    void setOriginatingView(QWidget *view) { m_originatingView = view; }
    bool wasMoveByKeyBoard() const { return m_wasMoveByKeyBoard; }
    void setWasMoveByKeyBoard(bool moved) { m_wasMoveByKeyBoard = moved; }

    // Moves the popup's view to `rect` from wherever it stands now.
    void animateChangeToRect(const QRect &rect, double duration);
    // The screen's frame for this popup at its own traits; the zero rectangle without an answer.
    QRect originalRectForView();
    // The size the popup wants; every concrete popup gives its own.
    virtual QSize sizeForTraitCollection(const kit::TraitCollection &traits) const;

private:
    CellActionModelRef m_cellModel;
    kit::DelegateRef<PopupViewControllerDelegate> m_delegate;
    unsigned m_anchorType = PopupAnchorCentered;
    std::optional<QColor> m_preferredBackgroundColor;
    double m_preferredAnimationDuration = 0;
    QSize m_contentSize;
    QPointer<QWidget> m_originatingView;
    bool m_wasMoveByKeyBoard = false;
};
