#include "parameters/form/views/FormDateClosedCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"

#include "platform/kit/View.h"

namespace {

std::unique_ptr<ZLDateFormatter> &sharedFormatter()
{
    static std::unique_ptr<ZLDateFormatter> formatter;
    return formatter;
}

} // namespace

ZLDateFormatter &FormDateClosedCell::cellDateFormatter()
{
    std::unique_ptr<ZLDateFormatter> &formatter = sharedFormatter();
    if (!formatter) {
        formatter = std::make_unique<ZLDateFormatter>();
        formatter->setLocale(QStringLiteral("en"));
        formatter->setDateFormat(QStringLiteral("MMM-dd-yyyy"));
    }
    return *formatter;
}

void FormDateClosedCell::setCellDateFormatter(std::unique_ptr<ZLDateFormatter> formatter)
{
    sharedFormatter() = std::move(formatter);
}

void FormDateClosedCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellTitleColor(), false);
}

void FormDateClosedCell::setDateLabel(kit::Label *label)
{
    m_dateLabel = label;
    formlooks::styleLabel(label, SkinManager::defaultManager().colors().cellSelectedColor(), false);
}

void FormDateClosedCell::changeDate(const QDateTime &, const QString &dateStr, bool isAnimated)
{
    if (!m_dateLabel)
        return;
    if (!isAnimated) {
        m_dateLabel->setText(dateStr);
        return;
    }
    // The label turns over from the top to the new date.
    QPointer<FormDateClosedCell> self(this);
    kit::transition(m_dateLabel, FlipDuration, kit::AnimationOptionTransitionFlipFromTop, [self, dateStr] {
        if (self && self->m_dateLabel)
            self->m_dateLabel->setText(dateStr);
    });
}

void FormDateClosedCell::draw()
{
    FormBaseTableViewCell::draw();
    const ParameterViewModel::Ref &m = model();
    if (!m)
        return;
    if (m_titleLabel)
        m_titleLabel->setText(m->parameterName());
    // Without a date the open row's picker stands at the current moment, and nothing is written
    // to the model until the user moves it.
    if (m->selectedDate())
        changeDate(*m->selectedDate(), cellDateFormatter().stringFromDate(*m->selectedDate()), false);
    else
        changeDate(QDateTime::currentDateTime(), QStringLiteral(""), false);
}

void FormDateClosedCell::prepareForReuse()
{
    FormBaseTableViewCell::prepareForReuse();
    if (m_dateLabel)
        m_dateLabel->setText(QStringLiteral(""));
    if (m_titleLabel)
        m_titleLabel->setText(QStringLiteral(""));
}

void FormDateClosedCell::layoutSubviews()
{
    FormBaseTableViewCell::layoutSubviews();
    QWidget *content = contentView();
    if (!content)
        return;
    const int width = std::max(0, content->width() - 40);
    if (m_titleLabel)
        m_titleLabel->setGeometry(20, 8, width / 2, 39);
    if (m_dateLabel) {
        m_dateLabel->setGeometry(20 + width / 2, 8, width - width / 2, 39);
        m_dateLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}
