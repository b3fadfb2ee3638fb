#include "forms/cells/ShortDateTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"

#include "platform/kit/View.h"

#include <QDateTime>

ShortDateTableViewCell::ShortDateTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void ShortDateTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    formcells::styleQuestionLabel(label);
}

void ShortDateTableViewCell::setDateLabel(kit::Label *label)
{
    m_dateLabel = label;
    formcells::styleAnswerLabel(label, SkinManager::defaultManager().colors().formAnswerColor());
}

void ShortDateTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
}

void ShortDateTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    if (m_questionLabel)
        m_questionLabel->setText(QString());
    if (m_dateLabel)
        m_dateLabel->setText(QString());
}

void ShortDateTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    if (m_questionLabel)
        m_questionLabel->setText(model()->questionText());
    const QVariant value = model()->value();
    if (m_dateLabel && value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        m_dateLabel->setText(cellDateFormatter().stringFromDate(value.toDateTime()));
    layoutSubviews();
    updateGeometry();
}

int ShortDateTableViewCell::cardContentHeightForWidth(int width) const
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(width) : 0;
    const int date = m_dateLabel ? m_dateLabel->heightForWidth(width) : 0;
    return question + formcells::LineSpacing + date;
}

void ShortDateTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(bounds.width()) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), bounds.width(), question);
    if (m_dateLabel)
        m_dateLabel->setGeometry(bounds.x(), bounds.y() + question + formcells::LineSpacing, bounds.width(),
                                 m_dateLabel->heightForWidth(bounds.width()));
}

ShortDateTableViewCell *ShortDateTableViewCell::build()
{
    auto *cell = new ShortDateTableViewCell;
    QWidget *content = formcells::buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *date = new kit::Label(QString(), content);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(date, QStringLiteral("question.date"));
    cell->setQuestionLabel(question);
    cell->setDateLabel(date);
    return cell;
}
