#pragma once

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FormQuestionParts.h"

#include "platform/kit/Label.h"
#include "platform/kit/TextView.h"
#include "platform/kit/View.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

// The views every question cell's interface file makes for the base: the card with its content
// area, separator and thumbnails, the highlight and the mandatory patch, each connected.
namespace formcells {

// Returns the card's content view, where the question cell puts its own views.
QWidget *buildBaseViews(BaseFormTableViewCell &cell);

// The interface file of a text question's cell: the question label and the answer editor, and
// the add-photo button under them when the cell takes photos (it has `setAddImages`).
template <class Cell>
Cell *buildTextAnswerCell()
{
    constexpr bool takesPhotos = requires(Cell &cell) { cell.setAddImages(nullptr); };
    auto *cell = new Cell;
    QWidget *content = buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *answer = new kit::TextView(content);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(answer, QStringLiteral("question.answer"));
    [[maybe_unused]] QPushButton *addImages = nullptr;
    if constexpr (takesPhotos) {
        kit::Label *glyph = nullptr;
        addImages = makeAddImagesButton(content, &glyph);
        kit::view::setAccessibilityIdentifier(addImages, QStringLiteral("question.addImages"));
        cell->setAddImageIconLabel(glyph);
    }
    cell->setQuestionLabel(question);
    cell->setAnswerTextView(answer);
    if constexpr (takesPhotos)
        cell->setAddImages(addImages);
    return cell;
}

// The interface file of a choice question's cell: the question label, the summary and the
// picker's glyph, and the add-photo button when the cell takes photos (it has `setAddImages`).
template <class Cell>
Cell *buildChoiceAnswerCell()
{
    constexpr bool takesPhotos = requires(Cell &cell) { cell.setAddImages(nullptr); };
    auto *cell = new Cell;
    QWidget *content = buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *summary = new kit::Label(QString(), content);
    auto *glyph = new kit::Label(QString(), content);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(summary, QStringLiteral("question.selection"));
    if constexpr (takesPhotos) {
        kit::Label *photoGlyph = nullptr;
        QPushButton *addImages = makeAddImagesButton(content, &photoGlyph);
        kit::view::setAccessibilityIdentifier(addImages, QStringLiteral("question.addImages"));
        cell->setAddImageIconLabel(photoGlyph);
        cell->setAddImages(addImages);
    }
    cell->setQuestionLabel(question);
    cell->setSelectionLabel(summary);
    cell->setNavigationIconLabel(glyph);
    return cell;
}

} // namespace formcells
