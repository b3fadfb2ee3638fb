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
// the styling of their views, the text and choice rows (with or without photos) and their rules.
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

// What a text answer's length is measured in: the editor's UTF-16 units (short answers), or the
// characters a person sees (paragraphs).
enum class AnswerLength
{
    CodeUnits,
    Characters,
};

// The length rule of a text answer. The range is always in UTF-16 units, the editor's unit, and
// is tested against the text in that unit, so a range inside the text is never refused for its
// own sake; the limit is compared with the length of the text the change would leave, in
// `unit`. A limit of 0 or below is none: a negative limit from the server would otherwise refuse
// every change, deletions included.
bool allowsTextChange(int maxAnswerLength, const QString &current, kit::TextRange range, const QString &replacement,
                      AnswerLength unit = AnswerLength::CodeUnits);

// Stores the text as the answer (absent when empty); an answer clears the highlight, faded.
void captureTextAnswer(BaseFormTableViewCell &cell, FormViewModel &model, const QString &text);

// The text question's row, short or long, with or without the photo row: the question label
// over the answer editor, the add-photo button under it when the row takes photos.
struct TextAnswerRow
{
    // The answer editor's height: `ShortAnswerHeight` or `LongAnswerHeight`.
    int answerHeight = ShortAnswerHeight;
    bool takesPhotos = false;
    AnswerLength lengthUnit = AnswerLength::CodeUnits;
};

// Empties the question and the answer, placeholder included, for the next question.
void clearTextAnswer(kit::Label *questionLabel, kit::TextView *answer);
// Writes the validation type back into the model and picks the editor's keyboard for it.
void applyValidationType(FormViewModel *model, kit::TextView *answer, const QString &validationType);
// Stores the editor's text as the answer after an edit; nothing without a model or editor.
void textAnswerDidChange(BaseFormTableViewCell &cell, FormViewModel *model, kit::TextView *answer);
// The question's length rule for an edit; every edit passes without a model or editor.
bool textAnswerShouldChange(const FormViewModel *model, kit::TextView *answer, kit::TextRange range, const QString &replacement,
                            AnswerLength unit = AnswerLength::CodeUnits);
int textAnswerContentHeight(const TextAnswerRow &row, const kit::Label *questionLabel, int width);
void layoutTextAnswer(const TextAnswerRow &row, const QRect &bounds, kit::Label *questionLabel, kit::TextView *answer,
                      QPushButton *addImages, kit::Label *addImagesGlyph);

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

// What a choice question's cell keeps between draws, read through the cell's accessors.
struct ChoiceCellState
{
    bool isSingleSelect = false;
    QVariantList allOptions;
    // Never kept here: the custom answer is read from the model.
    QString customValue;
    QList<int> selectedIndexes;
    // The answer the last draw built: the chosen option texts, then the custom answer.
    QStringList selectedValues;
};

// Empties the question and the summary and forgets the options and the chosen positions.
void clearChoiceAnswer(kit::Label *questionLabel, kit::Label *selectionLabel, ChoiceCellState &state);
// The question, the kind of choice and the options from the model, then the summary; the
// mandatory prompt in the mandatory colour over the summary while the question is flagged.
void drawChoiceAnswer(BaseFormTableViewCell &cell, FormViewModel &model, kit::Label *questionLabel, kit::Label *selectionLabel,
                      ChoiceCellState &state);
// The summary's text and colour and the model's `value` from the chosen positions and the
// custom answer; an answer clears the mandatory highlight, faded.
void showChoiceAnswer(BaseFormTableViewCell &cell, FormViewModel *model, kit::Label *selectionLabel, ChoiceCellState &state);
// The question over the summary, the glyph at the right, the photo row under them when the row
// takes photos.
int choiceAnswerContentHeight(bool takesPhotos, const kit::Label *questionLabel, const kit::Label *selectionLabel, int width);
void layoutChoiceAnswer(bool takesPhotos, const QRect &bounds, kit::Label *questionLabel, kit::Label *selectionLabel,
                        kit::Label *navigationIconLabel, QPushButton *addImages, kit::Label *addImagesGlyph);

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
