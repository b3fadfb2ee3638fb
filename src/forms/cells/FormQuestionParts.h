#pragma once

#include "forms/base/FormViewModel.h"

#include "platform/kit/TextField.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>

class BaseFormTableViewCell;
class QPushButton;
class QWidget;

namespace kit {
class Label;
class TextView;
} // namespace kit

// What the survey's question cells share without sharing a base beyond the question cell's:
// the styling of their views, the text answer's rules and the choice answer's summary.
namespace formcells {

// Shown instead of the placeholder while the survey's mandatory check flags the question.
inline const QString MandatoryPrompt = QStringLiteral("Please add your answer");

constexpr int LineSpacing = 10;
constexpr int ShortAnswerHeight = 36;
constexpr int LongAnswerHeight = 100;
constexpr int AttachmentRowHeight = 45;
constexpr int NavigationGlyphSize = 18;

// The question's text: the form font, the general text colour, as many lines as it takes.
void styleQuestionLabel(kit::Label *label);
// An answer shown in a label: the form font in the placeholder colour until an answer colours it.
void styleAnswerLabel(kit::Label *label, const QColor &color);
// The answer editor: the form font, the answer colour, the placeholder colour, tail truncation.
void styleAnswerTextView(kit::TextView *view);

// The keyboard a validation type asks for, compared exactly: "Decimal" and "Integer" only.
kit::KeyboardType keyboardTypeForValidationType(const QString &validationType);

// Fills the question label and the answer editor from the model, the highlight's prompt
// included; the cell's `checkValidationType` runs in between, where the keyboard is chosen.
template <class CheckValidationType>
void drawTextAnswer(FormViewModel &model, kit::Label *questionLabel, kit::TextView *answer, CheckValidationType checkValidationType);
// Before the keyboard: the question, the placeholder and a text answer.
void drawQuestionAndAnswerText(const FormViewModel &model, kit::Label *questionLabel, kit::TextView *answer);
// After it: "Please add your answer" in the mandatory colour while flagged, else the
// placeholder's own colour.
void drawAnswerPrompt(const FormViewModel &model, kit::TextView *answer);

// The length rule of a text answer. Every length is in UTF-16 units, the unit of the range, so
// a range inside the text is never refused for its own sake. A limit of 0 or below is none: a
// negative limit from the server would otherwise refuse every change, deletions included.
bool allowsTextChange(int maxAnswerLength, const QString &current, kit::TextRange range, const QString &replacement);

// Stores the text as the answer (absent when empty); an answer clears the highlight, faded.
void captureTextAnswer(BaseFormTableViewCell &cell, FormViewModel &model, const QString &text);

// The answer of a choice question as its summary shows it and `value` holds it.
struct ChoiceAnswer
{
    // The positions that name a text of the options, in stored order, repeats kept.
    QList<int> indexes;
    // The chosen option texts in that order, then the custom answer when there is one.
    QStringList values;
    bool answered = false;
};
// Positions outside the options and options that are not texts are skipped; a custom answer
// counts when present, even empty.
ChoiceAnswer choiceAnswer(const QVariantList &options, const QList<int> &indexes, const QString &customValue);
// The summary label's text: the values joined by ", ", or the placeholder when none.
QString choiceSummary(const ChoiceAnswer &answer, const QString &placeholder);

// The glyph label that tells a choice row opens a picker.
void styleNavigationIconLabel(kit::Label *label);

// The attachment row of the cells that take photos: the add-photo button with the base's glyph
// label inside it.
QPushButton *makeAddImagesButton(QWidget *parent, kit::Label **glyphLabel);
void layoutAddImagesButton(QPushButton *button, kit::Label *glyphLabel, const QRect &row);

template <class CheckValidationType>
void drawTextAnswer(FormViewModel &model, kit::Label *questionLabel, kit::TextView *answer, CheckValidationType checkValidationType)
{
    drawQuestionAndAnswerText(model, questionLabel, answer);
    checkValidationType(model.validationType());
    drawAnswerPrompt(model, answer);
}

} // namespace formcells
