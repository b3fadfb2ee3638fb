#pragma once

#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QString>

#include <optional>

class MenuItemTableViewCell;
class QLabel;
class ZLMenuTableHeaderFooterView;

// What the right-hand menus share: a plain table in the skin's colours without separators below
// its last row, section headers whose Done button shows on a compact phone of scale 3, and a
// popover in the skin's container colour. A size change reloads the rows.
class RightMenuViewController : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate
{
public:
    static constexpr int PopoverWidth = 300;
    static inline const QString HeaderIdentifier = QStringLiteral("headerview");

    void done();
    void applyiPhone6PlusFixForHeader(ZLMenuTableHeaderFooterView *header);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillTransitionToSize(const QSize &size, kit::TransitionCoordinator &coordinator) override;

    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;

    // The skin's list-picker row and standard header heights.
    static int rowHeight();
    static int headerHeight();

protected:
    kit::TableView *menuTable() const { return m_table; }
    // The popover's height once it is about to show; none keeps the size it has.
    virtual std::optional<int> popoverHeight() const = 0;
    // A header of `title` in capitals, with the Done button set up.
    ZLMenuTableHeaderFooterView *makeHeader(const QString &title);
    // A menu entry's row: its name and glyph, named "menu-" and the name for tests.
    static void fillMenuCell(MenuItemTableViewCell *cell, const QString &name, const QString &glyph);
    // An action row's title: plain text in the skin's cell text colour and title font.
    static void styleActionLabel(QLabel *label, const QString &title);

private:
    QPointer<kit::TableView> m_table;
};
