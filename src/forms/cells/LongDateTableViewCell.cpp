/*
 * Shows a date question with its picker open and writes each turn of the picker into the model.
 * `build` creates the views and hands them to the setters, which style them; `draw` carries the
 * model's value to the label and picker, and `datePickerValueChanged` carries the picker's date
 * back to the label and model. The height and layout methods repeat the same sums and have to
 * change together.
 */
#include "forms/cells/LongDateTableViewCell.h"

#include "forms/cells/FormCellBuilder.h"
#include "forms/cells/FormQuestionParts.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"

#include "platform/kit/View.h"

#include <algorithm>

#include <QDateTime>

namespace {
// Only a valid QDateTime counts as an answer; a date held as text or as a bare QDate is treated as
// none.
bool holdsDate(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid();
}
} // namespace

LongDateTableViewCell::LongDateTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : BaseFormTableViewCell(reuseIdentifier, parent)
{
}

void LongDateTableViewCell::setQuestionLabel(kit::Label *label)
{
    m_questionLabel = label;
    formcells::styleQuestionLabel(label);
}

void LongDateTableViewCell::setDateLabel(kit::Label *label)
{
    m_dateLabel = label;
    formcells::styleAnswerLabel(label, SkinManager::defaultManager().colors().formAnswerColor());
}

void LongDateTableViewCell::setDatePicker(kit::DatePicker *picker)
{
    m_datePicker = picker;
    if (picker)
        picker->setLocaleIdentifier(QStringLiteral("en"));
}

void LongDateTableViewCell::awakeFromNib()
{
    BaseFormTableViewCell::awakeFromNib();
}

void LongDateTableViewCell::prepareForReuse()
{
    BaseFormTableViewCell::prepareForReuse();
    // The picker keeps its old date here; the next `draw` with a model sets it.
    if (m_questionLabel)
        m_questionLabel->setText(QString());
    if (m_dateLabel)
        m_dateLabel->setText(QString());
}

void LongDateTableViewCell::draw()
{
    BaseFormTableViewCell::draw();
    if (!model())
        return;
    if (m_questionLabel)
        m_questionLabel->setText(model()->questionText());
    const ZLDateFormatter &formatter = cellDateFormatter();
    // The fallback to the present moment is only displayed, never stored: the question stays
    // unanswered until the picker reports a change.
    const QVariant value = model()->value();
    // Without an answer the label shows today, and so does the picker: a reused cell would
    // otherwise offer the date of the question it showed before.
    const QDateTime shown = holdsDate(value) ? value.toDateTime() : QDateTime::currentDateTime();
    if (m_datePicker)
        m_datePicker->setDate(shown, false);
    if (m_dateLabel)
        m_dateLabel->setText(formatter.stringFromDate(shown));
    // The new texts may wrap to a different number of lines, so the views are placed again and the
    // parent layout is told that the size may have changed.
    layoutSubviews();
    updateGeometry();
}

void LongDateTableViewCell::datePickerValueChanged(kit::DatePicker *picker)
{
    if (!picker || !model())
        return;
    const QDateTime date = picker->date();
    if (m_dateLabel)
        m_dateLabel->setText(cellDateFormatter().stringFromDate(date));
    model()->setValue(date);
    // The value is read back from the model, so the highlight goes only if the model really holds
    // something.
    if (model()->value().isValid()) {
        // The flag has to be cleared first, because the next line passes its current state on to
        // the view.
        model()->setShouldHighlighMandatory(false);
        showMandatoryHighlight(model()->shouldHighlighMandatory(), true);
    }
}

// With a question of 40 and a date of 20 the height is 40 + 10 + 20 + 10 + 230 = 310. A missing
// label counts as 0, but the gaps and the picker's height are always included.
int LongDateTableViewCell::cardContentHeightForWidth(int width) const
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(width) : 0;
    const int date = m_dateLabel ? m_dateLabel->heightForWidth(width) : 0;
    return question + formcells::LineSpacing + date + formcells::LineSpacing + PickerHeight;
}

void LongDateTableViewCell::layoutCardContent(const QRect &bounds)
{
    const int question = m_questionLabel ? m_questionLabel->heightForWidth(bounds.width()) : 0;
    if (m_questionLabel)
        m_questionLabel->setGeometry(bounds.x(), bounds.y(), bounds.width(), question);
    const int dateTop = bounds.y() + question + formcells::LineSpacing;
    const int date = m_dateLabel ? m_dateLabel->heightForWidth(bounds.width()) : 0;
    if (m_dateLabel)
        m_dateLabel->setGeometry(bounds.x(), dateTop, bounds.width(), date);
    if (m_datePicker) {
        // The picker is at most 360 wide and centred: in bounds 400 wide it starts 20 from the
        // left, in bounds 300 wide it fills the row.
        const int width = std::min(bounds.width(), 360);
        m_datePicker->setGeometry(bounds.x() + (bounds.width() - width) / 2, dateTop + date + formcells::LineSpacing, width,
                                  PickerHeight);
    }
}

LongDateTableViewCell *LongDateTableViewCell::build()
{
    // The cell is created without a parent, so the caller has to take ownership of it; the views
    // belong to their parent widget.
    auto *cell = new LongDateTableViewCell;
    QWidget *content = formcells::buildBaseViews(*cell);
    auto *question = new kit::Label(QString(), content);
    auto *date = new kit::Label(QString(), content);
    auto *picker = new kit::DatePicker(content);
    picker->setDatePickerMode(kit::DatePicker::Mode::Date);
    kit::view::setAccessibilityIdentifier(question, QStringLiteral("question.text"));
    kit::view::setAccessibilityIdentifier(date, QStringLiteral("question.date"));
    kit::view::setAccessibilityIdentifier(picker, QStringLiteral("question.datePicker"));
    cell->setQuestionLabel(question);
    cell->setDateLabel(date);
    cell->setDatePicker(picker);
    // The file connects the picker's value-changed action.
    QPointer<LongDateTableViewCell> owner(cell);
    // The handler holds a QPointer, which turns null when the cell is destroyed, so a late call
    // does nothing instead of reaching a deleted cell.
    picker->setValueChangedHandler([owner](kit::DatePicker &changed) {
        if (owner)
            owner->datePickerValueChanged(&changed);
    });
    return cell;
}
