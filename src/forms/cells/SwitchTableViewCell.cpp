#include "forms/cells/SwitchTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <algorithm>

namespace {
constexpr int SwitchWidth = 51;
constexpr int SwitchHeight = 31;
} // namespace

SwitchTableViewCell::SwitchTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void SwitchTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    formcells::styleQuestionLabel(label);
}

void SwitchTableViewCell::setSelectionLabel(kit::Label *label)
{
    m_selectionLabel = label;
    formcells::styleAnswerLabel(label, SkinManager::defaultManager().colors().formPlaceholderColor());
}

void SwitchTableViewCell::setSwitchView(kit::Switch *view)
{
    m_switchView = view;
    if (view)
        view->setOnTintColor(SkinManager::defaultManager().colors().formAnswerColor());
}

void SwitchTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
}

void SwitchTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    if (m_questionLabel)
        m_questionLabel->setText(QString());
    if (m_selectionLabel)
        m_selectionLabel->setText(QString());
    if (m_switchView)
        m_switchView->setOn(false, false);
    if (m_selectionLabel)
        m_selectionLabel->setTextColor(SkinManager::defaultManager().colors().formPlaceholderColor());
}

void SwitchTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    if (m_questionLabel)
        m_questionLabel->setText(model()->questionText());
    if (m_switchView)
        m_switchView->setOn(false, false);
    if (m_selectionLabel)
        m_selectionLabel->setText(NoText);
    const QVariant value = model()->value();
    if (value.typeId() == QMetaType::Bool) {
        if (m_switchView)
            m_switchView->setOn(value.toBool(), false);
        if (value.toBool() && m_selectionLabel) {
            m_selectionLabel->setTextColor(SkinManager::defaultManager().colors().formAnswerColor());
            m_selectionLabel->setText(YesText);
        }
    }
    layoutSubviews();
    updateGeometry();
}

void SwitchTableViewCell::switchValueDidChange(kit::Switch *sender)
{
    if (!sender || !model())
        return;
    const bool on = sender->isOn();
    model()->setValue(QVariant(on));
    SkinColors &colors = SkinManager::defaultManager().colors();
    if (m_selectionLabel) {
        m_selectionLabel->setTextColor(on ? colors.formAnswerColor() : colors.formPlaceholderColor());
        m_selectionLabel->setText(on ? YesText : NoText);
    }
    model()->setShouldHighlighMandatory(false);
    showMandatoryHighlight(model()->shouldHighlighMandatory(), true);
}

int SwitchTableViewCell::cardContentHeightForWidth(int width) const
{
    const int textWidth = std::max(0, width - SwitchWidth - formcells::LineSpacing);
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(textWidth) : 0;
    const int answer = m_selectionLabel ? m_selectionLabel->heightForWidth(textWidth) : 0;
    return std::max(question + formcells::LineSpacing + answer, SwitchHeight);
}

void SwitchTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int textWidth = std::max(0, bounds.width() - SwitchWidth - formcells::LineSpacing);
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(textWidth) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), textWidth, question);
    if (m_selectionLabel)
        m_selectionLabel->setGeometry(bounds.x(), bounds.y() + question + formcells::LineSpacing, textWidth,
                                      m_selectionLabel->heightForWidth(textWidth));
    if (m_switchView)
        m_switchView->setGeometry(bounds.right() + 1 - SwitchWidth, bounds.y() + std::max(0, (bounds.height() - SwitchHeight) / 2),
                                  SwitchWidth, SwitchHeight);
}

SwitchTableViewCell *SwitchTableViewCell::build()
{
    auto *cell = new SwitchTableViewCell;
    QWidget *content = formcells::buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *answer = new kit::Label(QString(), content);
    auto *toggle = new kit::Switch(content);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(answer, QStringLiteral("question.selection"));
    kit::view::setAccessibilityIdentifier(toggle, QStringLiteral("question.switch"));
    cell->setQuestionLabel(question);
    cell->setSelectionLabel(answer);
    cell->setSwitchView(toggle);
    // The file connects the switch's action.
    QPointer<SwitchTableViewCell> owner(cell);
    QPointer<kit::Switch> sender(toggle);
    toggle->setAction([owner, sender](bool) {
        if (owner && sender)
            owner->switchValueDidChange(sender);
    });
    return cell;
}
