#include "parameters/form/views/FormDateOpenCell.h"

#include "parameters/form/views/FormLooks.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"

#include <cmath>

void FormDateOpenCell::setSeparatorViews(const QList<QPointer<QWidget>> &views)
{
    m_separatorViews = views;
    for (const QPointer<QWidget> &view : views)
        formlooks::setBackground(view, SkinManager::defaultManager().colors().cellSeparatorColor());
}

void FormDateOpenCell::setSeperatorHeights(const QList<std::shared_ptr<kit::LayoutConstraint>> &constraints)
{
    m_seperatorHeights = constraints;
    for (const auto &constraint : constraints)
        formlooks::styleSeparatorHeight(constraint);
}

void FormDateOpenCell::setCellDatePicker(kit::DatePicker *picker)
{
    m_cellDatePicker = picker;
    if (!picker)
        return;
    picker->setLocaleIdentifier(QStringLiteral("en"));
    QPointer<FormDateOpenCell> self(this);
    picker->setValueChangedHandler([self](kit::DatePicker &changed) {
        if (self)
            self->dateDidCange(changed);
    });
}

void FormDateOpenCell::changeDate(const QDateTime &date, const QString &dateStr, bool isAnimated)
{
    FormDateClosedCell::changeDate(date, dateStr, isAnimated);
    if (!isAnimated && m_cellDatePicker)
        m_cellDatePicker->setDate(date, false);
}

void FormDateOpenCell::dateDidCange(kit::DatePicker &picker)
{
    const QDateTime date = picker.date();
    if (const ParameterViewModel::Ref &m = model())
        m->setSelectedDate(date);
    changeDate(date, cellDateFormatter().stringFromDate(date), true);
}

void FormDateOpenCell::layoutSubviews()
{
    FormDateClosedCell::layoutSubviews();
    QWidget *content = contentView();
    if (!content)
        return;
    const double pixel = m_seperatorHeights.isEmpty() || !m_seperatorHeights.first() ? 1 : m_seperatorHeights.first()->constant();
    const int line = std::max(1, int(std::ceil(pixel)));
    const int tops[] = {54, content->height() - line};
    for (int i = 0; i < m_separatorViews.size() && i < 2; ++i)
        if (m_separatorViews.at(i))
            m_separatorViews.at(i)->setGeometry(20, tops[i], std::max(0, content->width() - 20), line);
    if (m_cellDatePicker)
        m_cellDatePicker->setGeometry(20, 54 + line, std::max(0, content->width() - 40), std::max(0, content->height() - 56 - 2 * line));
}
