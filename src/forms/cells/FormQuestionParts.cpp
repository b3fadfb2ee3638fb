#include "forms/cells/FormQuestionParts.h"

#include "forms/base/BaseFormTableViewCell.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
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

bool allowsTextChange(int maxAnswerLength, const QString &current, kit::TextRange range, const QString &replacement)
{
    if (maxAnswerLength <= 0)
        return true;
    const qint64 count = current.size();
    if (range.location < 0 || range.length < 0 || qint64(range.location) + range.length > count)
        return false;
    return count + replacement.size() - range.length <= maxAnswerLength;
}

void captureTextAnswer(BaseFormTableViewCell &cell, FormViewModel &model, const QString &text)
{
    model.setValue(text.isEmpty() ? QVariant() : QVariant(text));
    if (!model.value().isValid())
        return;
    model.setShouldHighlighMandatory(false);
    cell.showMandatoryHighlight(model.shouldHighlighMandatory(), true);
}

ChoiceAnswer choiceAnswer(const QVariantList &options, const QList<int> &indexes, const QString &customValue)
{
    ChoiceAnswer answer;
    for (const int index : indexes) {
        if (index < 0 || index >= options.size() || options.at(index).typeId() != QMetaType::QString)
            continue;
        answer.indexes << index;
        answer.values << options.at(index).toString();
    }
    if (!customValue.isNull())
        answer.values << customValue;
    answer.answered = !answer.values.isEmpty();
    return answer;
}

QString choiceSummary(const ChoiceAnswer &answer, const QString &placeholder)
{
    return answer.answered ? answer.values.join(QStringLiteral(", ")) : placeholder;
}

void styleNavigationIconLabel(kit::Label *label)
{
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    const ZLSymbolsFont &symbols = skin.fonts().ZLSymbols();
    QFont font(symbols.fontName());
    font.setPointSizeF(NavigationGlyphSize);
    label->setFont(font);
    label->setText(symbols.goToSquare());
    label->setTextColor(skin.colors().formArrowIconColor());
    label->setTextAlignment(Qt::AlignCenter);
}

QPushButton *makeAddImagesButton(QWidget *parent, kit::Label **glyphLabel)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(QStringLiteral("Add photos"));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *glyph = new kit::Label(QString(), button);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (glyphLabel)
        *glyphLabel = glyph;
    return button;
}

void layoutAddImagesButton(QPushButton *button, kit::Label *glyphLabel, const QRect &row)
{
    if (button)
        button->setGeometry(row.x(), row.y(), std::min(row.width(), AttachmentRowHeight + 10), row.height());
    if (glyphLabel && button && glyphLabel->parentWidget() == button)
        glyphLabel->setGeometry(button->rect());
}

} // namespace formcells
