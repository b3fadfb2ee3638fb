/*
 * Holds the drawing, measuring and answer rules that the text and choice cells share, as free
 * functions over the labels and model passed in. Text edits go through a length check and are then
 * captured into the model; choices are worked out from the model's indexes and custom answer,
 * shown, and written back as its value. Each content height function has a layout function that
 * must add up the same parts. Views may be null and are then skipped.
 */
#include "forms/cells/FormQuestionParts.h"

#include "forms/base/BaseFormTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/TextBounds.h"
#include "platform/kit/TextView.h"

#include <QFont>
#include <QPushButton>
#include <QRect>

#include <algorithm>

namespace formcells {

void styleQuestionLabel(kit::Label *label)
{
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formGeneralText())
        label->setFont(*font);
    label->setTextColor(skin.colors().generalTextColor());
    label->setNumberOfLines(0);
}

// The colour is only the first one; showChoiceAnswer replaces it according to the answer.
void styleAnswerLabel(kit::Label *label, const QColor &color)
{
    if (!label)
        return;
    if (const std::optional<QFont> font = SkinManager::defaultManager().fonts().formGeneralText())
        label->setFont(*font);
    label->setTextColor(color);
    label->setNumberOfLines(1);
}

void styleAnswerTextView(kit::TextView *view)
{
    if (!view)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formGeneralText())
        view->setFont(*font);
    view->setTextColor(skin.colors().formAnswerColor());
    view->setPlaceholderColor(skin.colors().formPlaceholderColor());
    view->setLineBreakMode(kit::LineBreakMode::ByTruncatingTail);
}

// The names must match exactly, case included; any other name gets the default keyboard. This only
// picks the keys offered and does not check the text entered.
kit::KeyboardType keyboardTypeForValidationType(const QString &validationType)
{
    if (validationType == QLatin1String("Decimal"))
        return kit::KeyboardType::DecimalPad;
    if (validationType == QLatin1String("Integer"))
        return kit::KeyboardType::NumberPad;
    return kit::KeyboardType::Default;
}

void drawQuestionAndAnswerText(const FormViewModel &model, kit::Label *questionLabel, kit::TextView *answer)
{
    if (questionLabel)
        questionLabel->setText(model.questionText());
    if (!answer)
        return;
    answer->setPlaceholder(model.placeholder());
    // Only a text answer is shown; anything else leaves what the editor holds.
    const QVariant value = model.value();
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
        answer->setText(value.toString());
}

// Must run after drawQuestionAndAnswerText, which sets the model's own placeholder and would
// overwrite the prompt. Without a highlight only the colour is put back, and the placeholder text
// set earlier stays.
void drawAnswerPrompt(const FormViewModel &model, kit::TextView *answer)
{
    if (!answer)
        return;
    SkinColors &colors = SkinManager::defaultManager().colors();
    if (model.shouldHighlighMandatory()) {
        answer->setPlaceholderColor(colors.formMandatoryColor());
        answer->setPlaceholder(MandatoryPrompt);
    } else {
        answer->setPlaceholderColor(colors.formPlaceholderColor());
    }
}

// Tells whether an edit keeps the answer within its limit, by the length after the edit. With a
// limit of 10 and 8 units of text, replacing 2 units by 5 gives 8 + 5 - 2 = 11, which is refused
// when counting code units. Counted in characters it may still pass, since one emoji can take two
// or more code units.
bool allowsTextChange(int maxAnswerLength, const QString &current, kit::TextRange range, const QString &replacement,
                      AnswerLength unit)
{
    // Zero, the model's default, means no limit; the range is then not checked either.
    if (maxAnswerLength <= 0)
        return true;
    // Counted in 64 bits, so that adding location and length cannot overflow an int.
    const qint64 count = current.size();
    if (range.location < 0 || range.length < 0 || qint64(range.location) + range.length > count)
        return false;
    if (unit == AnswerLength::CodeUnits)
        return count + replacement.size() - range.length <= maxAnswerLength;
    // Within the limit already: no text that fits in code units has more characters.
    if (count + replacement.size() - range.length <= maxAnswerLength)
        return true;
    // The characters are counted on an edited copy, as joining two pieces of text can merge
    // characters and a sum of separate counts would be off.
    const QString after = QString(current).replace(range.location, range.length, replacement);
    return kit::characterCount(after) <= maxAnswerLength;
}

void captureTextAnswer(BaseFormTableViewCell &cell, FormViewModel &model, const QString &text)
{
    // Empty text is stored as an invalid QVariant, the model's sign for no answer.
    model.setValue(text.isEmpty() ? QVariant() : QVariant(text));
    if (!model.value().isValid())
        return;
    // Reached only with an answer, so emptying the editor leaves the highlight as it was.
    model.setShouldHighlighMandatory(false);
    cell.showMandatoryHighlight(model.shouldHighlighMandatory(), true);
}

void clearTextAnswer(kit::Label *questionLabel, kit::TextView *answer)
{
    if (questionLabel)
        questionLabel->setText(QString());
    if (answer) {
        answer->setText(QString());
        answer->setPlaceholder(QStringLiteral(""));
    }
}

// The model and the editor are updated independently, so either may be missing.
void applyValidationType(FormViewModel *model, kit::TextView *answer, const QString &validationType)
{
    if (model)
        model->setValidationType(validationType);
    if (answer)
        answer->setKeyboardType(keyboardTypeForValidationType(validationType));
}

void textAnswerDidChange(BaseFormTableViewCell &cell, FormViewModel *model, kit::TextView *answer)
{
    if (model && answer)
        captureTextAnswer(cell, *model, answer->text());
}

bool textAnswerShouldChange(const FormViewModel *model, kit::TextView *answer, kit::TextRange range, const QString &replacement,
                            AnswerLength unit)
{
    // With no model there is no limit to apply, so the edit is let through.
    if (!model || !answer)
        return true;
    return allowsTextChange(model->maxAnswerLength(), answer->text(), range, replacement, unit);
}

int textAnswerContentHeight(const TextAnswerRow &row, const kit::Label *questionLabel, int width)
{
    // The question is measured at the full width, exactly as layoutTextAnswer does; a change to
    // one sum must be made in the other, or the row would cut off its last part or leave a gap.
    const int question = questionLabel ? questionLabel->heightForWidth(width) : 0;
    return question + LineSpacing + row.answerHeight + (row.takesPhotos ? AttachmentRowHeight : 0);
}

void layoutTextAnswer(const TextAnswerRow &row, const QRect &bounds, kit::Label *questionLabel, kit::TextView *answer,
                      QPushButton *addImages, kit::Label *addImagesGlyph)
{
    const int question = questionLabel ? questionLabel->heightForWidth(bounds.width()) : 0;
    if (questionLabel)
        questionLabel->setGeometry(bounds.x(), bounds.y(), bounds.width(), question);
    const int answerTop = bounds.y() + question + LineSpacing;
    if (answer)
        answer->setGeometry(bounds.x(), answerTop, bounds.width(), row.answerHeight);
    if (row.takesPhotos)
        layoutAddImagesButton(addImages, addImagesGlyph, QRect(bounds.x(), answerTop + row.answerHeight, bounds.width(), AttachmentRowHeight));
}

// Turns chosen positions into texts, in the order of the indexes, with the custom answer last. For
// options A, B, C, indexes 2, 7, 0 and the custom answer D, position 7 is dropped, leaving indexes
// 2, 0 and values C, A, D.
ChoiceAnswer choiceAnswer(const QVariantList &options, const QList<int> &indexes, const QString &customValue)
{
    ChoiceAnswer answer;
    for (const int index : indexes) {
        // The range tests come first, because QList::at must not be called with a position outside
        // the list.
        if (index < 0 || index >= options.size() || options.at(index).typeId() != QMetaType::QString)
            continue;
        answer.indexes << index;
        answer.values << options.at(index).toString();
    }
    // Only a null string means that there is no custom answer. It adds a value but no index, so
    // the two lists can differ in length.
    if (!customValue.isNull())
        answer.values << customValue;
    answer.answered = !answer.values.isEmpty();
    return answer;
}

QString choiceSummary(const ChoiceAnswer &answer, const QString &placeholder)
{
    return answer.answered ? answer.values.join(QStringLiteral(", ")) : placeholder;
}

void clearChoiceAnswer(kit::Label *questionLabel, kit::Label *selectionLabel, ChoiceCellState &state)
{
    if (questionLabel)
        questionLabel->setText(QString());
    if (selectionLabel)
        selectionLabel->setText(QString());
    state.isSingleSelect = false;
    // Needed before reuse: showChoiceAnswer replaces these indexes only when the model has some,
    // so leftovers would be taken as choices of the next question.
    state.selectedIndexes.clear();
    state.allOptions.clear();
}

void drawChoiceAnswer(BaseFormTableViewCell &cell, FormViewModel &model, kit::Label *questionLabel, kit::Label *selectionLabel,
                      ChoiceCellState &state)
{
    if (questionLabel)
        questionLabel->setText(model.questionText());
    const QString type = model.questionType();
    // Any other type leaves the flag as it was.
    if (type == QLatin1String("MultipleChoice"))
        state.isSingleSelect = false;
    else if (type == QLatin1String("SingleChoice"))
        state.isSingleSelect = true;
    // Must be set before showChoiceAnswer, which looks the indexes up in these options.
    state.allOptions = model.questionOptions();
    showChoiceAnswer(cell, &model, selectionLabel, state);
    // Checked after showChoiceAnswer, which clears the flag when there is an answer; the prompt
    // therefore replaces only the placeholder, never a chosen answer.
    if (model.shouldHighlighMandatory() && selectionLabel) {
        selectionLabel->setTextColor(SkinManager::defaultManager().colors().formMandatoryColor());
        selectionLabel->setText(MandatoryPrompt);
    }
}

// Works out the answer, shows it and stores it in the model. It uses the options already in the
// state, so drawChoiceAnswer must have loaded them for this question.
void showChoiceAnswer(BaseFormTableViewCell &cell, FormViewModel *model, kit::Label *selectionLabel, ChoiceCellState &state)
{
    state.selectedValues.clear();
    if (!model)
        return;
    if (const std::optional<QList<int>> &indexes = model->selectedIndexes())
        state.selectedIndexes = *indexes;
    const ChoiceAnswer answer = choiceAnswer(state.allOptions, state.selectedIndexes, model->customValue());
    // Only positions that name an option stay: an index from elsewhere never reads past the list.
    state.selectedIndexes = answer.indexes;
    SkinColors &colors = SkinManager::defaultManager().colors();
    if (selectionLabel) {
        selectionLabel->setText(choiceSummary(answer, model->placeholder()));
        selectionLabel->setTextColor(answer.answered ? colors.formAnswerColor() : colors.formPlaceholderColor());
    }
    state.selectedValues = answer.values;
    if (!answer.answered) {
        // No answer clears the stored value but leaves the mandatory highlight alone.
        model->setValue(QVariant());
        return;
    }
    model->setValue(QVariant(state.selectedValues));
    model->setShouldHighlighMandatory(false);
    cell.showMandatoryHighlight(model->shouldHighlighMandatory(), true);
}

namespace {

// The width the question and the summary share, the glyph's column left aside.
int choiceTextWidth(int width)
{
    // Clamped, so a row narrower than the glyph's column gives 0 rather than a negative width.
    return std::max(0, width - NavigationGlyphSize - LineSpacing);
}

} // namespace

int choiceAnswerContentHeight(bool takesPhotos, const kit::Label *questionLabel, const kit::Label *selectionLabel, int width)
{
    // Measured at the narrowed width that layoutChoiceAnswer also uses; at the full width the text
    // could wrap into fewer lines and the row would come out too low.
    const int textWidth = choiceTextWidth(width);
    const int question = questionLabel ? questionLabel->heightForWidth(textWidth) : 0;
    const int summary = selectionLabel ? selectionLabel->heightForWidth(textWidth) : 0;
    return question + LineSpacing + summary + (takesPhotos ? AttachmentRowHeight : 0);
}

void layoutChoiceAnswer(bool takesPhotos, const QRect &bounds, kit::Label *questionLabel, kit::Label *selectionLabel,
                        kit::Label *navigationIconLabel, QPushButton *addImages, kit::Label *addImagesGlyph)
{
    const int textWidth = choiceTextWidth(bounds.width());
    const int question = questionLabel ? questionLabel->heightForWidth(textWidth) : 0;
    if (questionLabel)
        questionLabel->setGeometry(bounds.x(), bounds.y(), textWidth, question);
    const int summaryTop = bounds.y() + question + LineSpacing;
    const int summary = selectionLabel ? selectionLabel->heightForWidth(textWidth) : 0;
    if (selectionLabel)
        selectionLabel->setGeometry(bounds.x(), summaryTop, textWidth, summary);
    if (navigationIconLabel) {
        const int glyph = NavigationGlyphSize + 6;
        // The glyph's box ends at the right edge; the 1 is added because QRect::right() is x +
        // width - 1. It is centred on the question and summary together, without the photo row: a
        // box of 30 beside 90 of text starts 30 below the top.
        navigationIconLabel->setGeometry(bounds.right() + 1 - glyph, bounds.y() + (question + LineSpacing + summary - glyph) / 2, glyph, glyph);
    }
    if (takesPhotos)
        layoutAddImagesButton(addImages, addImagesGlyph, QRect(bounds.x(), summaryTop + summary, bounds.width(), AttachmentRowHeight));
}

void styleNavigationIconLabel(kit::Label *label)
{
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const ZLSymbolsFont &symbols = skin.fonts().ZLSymbols();
    // The symbol is a character of the skin's symbol font, so the font must be set along with the
    // text.
    QFont font(symbols.fontName());
    kit::setFontSize(font, NavigationGlyphSize);
    label->setFont(font);
    label->setText(symbols.goToSquare());
    label->setTextColor(skin.colors().formArrowIconColor());
    label->setTextAlignment(Qt::AlignCenter);
}

// The parent owns the button and the button owns the glyph label. The label is returned through
// glyphLabel, which may be null, and has no text yet; its symbol is left to the caller.
QPushButton *makeAddImagesButton(QWidget *parent, kit::Label **glyphLabel)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(QStringLiteral("Add photos"));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *glyph = new kit::Label(QString(), button);
    // Lets clicks on the glyph reach the button beneath it, which the label would otherwise cover.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (glyphLabel)
        *glyphLabel = glyph;
    return button;
}

void layoutAddImagesButton(QPushButton *button, kit::Label *glyphLabel, const QRect &row)
{
    // The button covers only the left part of a wide row, so a tap further right does not hit it.
    if (button)
        button->setGeometry(row.x(), row.y(), std::min(row.width(), AttachmentRowHeight + 10), row.height());
    // The rectangle is in the button's own coordinates, so it fits only a label that is the
    // button's direct child.
    if (glyphLabel && button && glyphLabel->parentWidget() == button)
        glyphLabel->setGeometry(button->rect());
}

} // namespace formcells
