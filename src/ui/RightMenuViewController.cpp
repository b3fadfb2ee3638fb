/*
 * Runs a menu shown as a plain table, with sizes, colours and fonts taken from the current skin.
 * loadView creates the table, viewDidLoad connects it to this controller as data source and
 * delegate, and viewWillAppear adjusts it when it is shown in a popover. A size change reloads the
 * table. The helpers prepare section headers, menu cells and action labels.
 */
#include "ui/RightMenuViewController.h"

#include "ui/MenuItemTableViewCell.h"
#include "ui/ZLMenuTableHeaderFooterView.h"

#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/PopoverPresentationController.h"
#include "platform/kit/View.h"

#include <QLabel>
#include <QPushButton>

int RightMenuViewController::rowHeight()
{
    // The conversion drops any fraction, so a height of 44.6 would give 44.
    return int(SkinManager::defaultManager().dimensions().listPickerRowHeight());
}

int RightMenuViewController::headerHeight()
{
    return int(SkinManager::defaultManager().dimensions().standardHeaderHeight());
}

void RightMenuViewController::done()
{
    dismiss(true);
}

void RightMenuViewController::applyiPhone6PlusFixForHeader(ZLMenuTableHeaderFooterView *header)
{
    if (!header)
        return;
    const kit::TraitCollection traits = traitCollection();
    // All three conditions must hold: compact width and compact height at scale 2 still hide the
    // button.
    const bool show = traits.horizontalSizeClass == kit::SizeClass::Compact && traits.verticalSizeClass == kit::SizeClass::Compact
                      && traits.displayScale == 3.0;
    header->showDoneButton(show);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Connected even when the button is hidden. Each call adds another connection, so call this
    // once per header, as makeHeader does. The button is also the context object, which ends the
    // connection with it, and the weak pointer makes a click after the menu is gone do nothing.
    QObject::connect(header->doneButton(), &QPushButton::clicked, header->doneButton(), [weak] {
        if (auto menu = std::static_pointer_cast<RightMenuViewController>(weak.lock()))
            menu->done();
    });
}

ZLMenuTableHeaderFooterView *RightMenuViewController::makeHeader(const QString &title)
{
    // Created without a parent, so the caller has to place the header in a widget or delete it.
    auto *header = new ZLMenuTableHeaderFooterView(HeaderIdentifier);
    header->textLabel()->setText(title.toUpper());
    applyiPhone6PlusFixForHeader(header);
    return header;
}

// The cell itself must not be null, but either label may be missing and is then skipped. The
// identifier is built from the name, so "Export" gives "menu-Export" and renaming an entry changes
// it.
void RightMenuViewController::fillMenuCell(MenuItemTableViewCell *cell, const QString &name, const QString &glyph)
{
    if (cell->itemNameLabel())
        cell->itemNameLabel()->setText(name);
    if (cell->glyphLabel())
        cell->glyphLabel()->setText(glyph);
    kit::view::setAccessibilityIdentifier(cell, QStringLiteral("menu-") + name);
}

void RightMenuViewController::styleActionLabel(QLabel *label, const QString &title)
{
    SkinManager &skin = SkinManager::defaultManager();
    // Keeps a title containing something like "<b>" as literal text instead of letting the label
    // detect it as rich text.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellGeneralTextColor());
    label->setPalette(palette);
    // When the skin has no such font, the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().generalCellTitle())
        label->setFont(*font);
    label->setText(title);
}

void RightMenuViewController::loadView()
{
    auto *table = new kit::TableView(kit::TableView::Style::Plain);
    // Must be set before viewDidLoad, which uses the pointer without a check.
    m_table = table;
    setView(table);
}

void RightMenuViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    SkinColors &colors = SkinManager::defaultManager().colors();
    kit::TableView *table = m_table;
    table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
    table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
    table->setScrollEnabled(true);
    table->setBounces(false);
    table->setSeparatorColor(colors.cellSeparatorColor());
    kit::view::setBackgroundColor(table, colors.containerBackgroundColor());
    // No separators below the last row.
    table->setTableFooterView(new QWidget);
}

void RightMenuViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // The rest concerns popovers only; in other presentation styles the preferred size is left
    // alone.
    if (modalPresentationStyle() != kit::ModalPresentationStyle::Popover)
        return;
    if (m_table)
        m_table->setBounces(false);
    if (kit::PopoverPresentationController *popover = popoverPresentationController())
        popover->setBackgroundColor(SkinManager::defaultManager().colors().containerBackgroundColor());
    // Without a height the earlier preferred size stays; the width is the same for every popover
    // menu.
    if (const std::optional<int> height = popoverHeight())
        setPreferredContentSize(QSize(PopoverWidth, *height));
}

void RightMenuViewController::viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator)
{
    kit::ViewController::viewWillTransitionToSize(size, coordinator);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The first callback is empty and the reload goes in the second, so nothing is animated
    // alongside. The menu may be gone by then, hence the weak pointer.
    coordinator.animateAlongsideTransition({}, [weak](kit::TransitionContext &) {
        if (auto menu = std::static_pointer_cast<RightMenuViewController>(weak.lock()))
            if (menu->m_table)
                menu->m_table->reloadData();
    });
}

int RightMenuViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    // All rows share one height, read from the skin at each request, so a reload picks up a
    // changed skin.
    return rowHeight();
}

double RightMenuViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return headerHeight();
}
