/*
 * Builds the strip with a page's title on the left and its position on the right. build() creates
 * the two labels and hands them to the label setters, which apply the skin's font and colour and
 * then lay the strip out. makeTableHeader() loads a strip by its nib name, places it in a clear
 * container and fills in the texts. All layout is in resizeEvent, which the setters also call
 * directly with a null event.
 */
#include "ui/PageHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

namespace {
constexpr int PageHeaderMargin = 15;
constexpr int PageIndexWidth = 90;
} // namespace

PageHeaderView::PageHeaderView(QWidget *parent) : QWidget(parent) {}

PageHeaderView *PageHeaderView::build()
{
    // The header has no parent, so whoever receives it owns it; both labels are its children and
    // are deleted with it.
    auto *header = new PageHeaderView;
    header->resize(375, Height);
    auto *title = new kit::Label(QString(), header);
    title->setNumberOfLines(2);
    title->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    kit::view::setAccessibilityIdentifier(title, QStringLiteral("pageTitleLabel"));
    auto *index = new kit::Label(QString(), header);
    index->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kit::view::setAccessibilityIdentifier(index, QStringLiteral("pageIndexLabel"));
    header->setPageTitleLabel(title);
    header->setPageIndexLabel(index);
    return header;
}

void PageHeaderView::setPageTitleLabel(kit::Label *label)
{
    m_pageTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // The skin may have no font for this text, in which case the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().formHeaderText())
        label->setFont(*font);
    label->setTextColor(skin.colors().formGeneralHeadersTextColor());
    // A label that arrives after the strip got its size would otherwise wait for the next resize
    // to be placed.
    resizeEvent(nullptr);
}

void PageHeaderView::setPageIndexLabel(kit::Label *label)
{
    m_pageIndexLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formIndicatorsText())
        label->setFont(*font);
    label->setTextColor(skin.colors().formPageNumberColor());
    resizeEvent(nullptr);
}

void PageHeaderView::awakeFromNib()
{
    // The background is set here and not in build(), so a strip has no skin background until this
    // has run.
    kit::view::setBackgroundColor(this, SkinManager::defaultManager().colors().formPageHeaderBackgroundColor());
}

QString PageHeaderView::pageIndexText(qulonglong position, qulonglong count)
{
    return QStringLiteral("%1 of %2").arg(position).arg(count);
}

QWidget *PageHeaderView::makeTableHeader(int width, const QString &title, qulonglong position, qulonglong count)
{
    auto *container = new QWidget;
    kit::view::setFrame(container, QRect(0, 0, width, Height));
    kit::view::setBackgroundColor(container, Qt::transparent);
    // When the load fails the caller still gets a container of the full size, only with nothing in
    // it.
    PageHeaderView *header = kit::Nib::loadFirst<PageHeaderView>(NibName);
    if (!header)
        return container;
    header->setParent(container);
    kit::view::setFrame(header, QRect(0, 0, width, Height));
    // QWidget::setParent leaves a widget hidden, so it is shown again under its new parent.
    header->show();
    if (header->pageTitleLabel())
        header->pageTitleLabel()->setText(title);
    if (header->pageIndexLabel())
        header->pageIndexLabel()->setText(pageIndexText(position, count));
    return container;
}

void PageHeaderView::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    // At a width of 375 the index starts at 375 - 15 - 90 = 270 and the title is 270 - 30 = 240
    // wide, which leaves a gap of 15 between them. A narrow strip keeps the index at the left
    // margin and no width below zero: at 100 the index starts at 15 and is 70 wide, and the title
    // has width 0.
    const int indexLeft = std::max(PageHeaderMargin, width() - PageHeaderMargin - PageIndexWidth);
    if (m_pageTitleLabel)
        m_pageTitleLabel->setGeometry(PageHeaderMargin, 0, std::max(0, indexLeft - 2 * PageHeaderMargin), height());
    if (m_pageIndexLabel)
        m_pageIndexLabel->setGeometry(indexLeft, 0, std::max(0, width() - PageHeaderMargin - indexLeft), height());
}
