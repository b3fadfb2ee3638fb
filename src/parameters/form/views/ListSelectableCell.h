#pragma once

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

#include <functional>
#include <memory>

// The value row of the parameters form's list picker: the value's text and, while it is
// chosen, a check mark. It keeps no selection of its own; the picker tells it which look to
// show and learns from the completion when the look has faded in.
class ListSelectableCell : public kit::TableViewCell, public kit::Awakable
{
public:
    using Completion = std::function<void(bool finished)>;
    static constexpr double FadeDuration = 0.2;

    static QString nibName() { return QStringLiteral("ListSelectableCell"); }

    explicit ListSelectableCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    kit::Label *valueLabel() const { return m_valueLabel; }
    void setValueLabel(kit::Label *label);
    kit::ImageView *selectionMarkImageView() const { return m_selectionMarkImageView; }
    void setSelectionMarkImageView(kit::ImageView *view) { m_selectionMarkImageView = view; }
    const std::shared_ptr<kit::LayoutConstraint> &imageViewTop() const { return m_imageViewTop; }
    void setImageViewTop(std::shared_ptr<kit::LayoutConstraint> constraint);
    const std::shared_ptr<kit::LayoutConstraint> &imageViewBottom() const { return m_imageViewBottom; }
    void setImageViewBottom(std::shared_ptr<kit::LayoutConstraint> constraint);

    // The mark in the selected colour and the text in it, faded in 0.2 s (at once unanimated).
    // `compeltion` runs exactly once, on a later turn of the main queue: when the text's fade
    // ends, or, should the row be reused, scrolled away or deleted mid-fade, when the fade would
    // have ended (finished false). A single-choice picker that waits for it is never stuck.
    void selectCellAnimated(bool animated, Completion compeltion = {});
    // No mark, the general text colour; the completion as above.
    void deSelectCellAnimated(bool animated, Completion compeltion = {});

    void awakeFromNib() override;
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void showLook(bool selected, bool animated, Completion completion);

    QPointer<kit::Label> m_valueLabel;
    QPointer<kit::ImageView> m_selectionMarkImageView;
    std::shared_ptr<kit::LayoutConstraint> m_imageViewTop;
    std::shared_ptr<kit::LayoutConstraint> m_imageViewBottom;
};
