#pragma once

#include "ui/BasePopupView.h"

#include "platform/kit/TableView.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class PlainTablePopupView;

// Told of the rows a plain table popup's user picked.
class PlainTablePopupViewDelegate : public PopupViewDelegate
{
public:
    virtual void popupPlainTableViewSelectedResultsArray(PlainTablePopupView * /*view*/, const QList<int> & /*rows*/) {}
};

// A plain single-choice table of strings in a popup: a tap picks its row and reports it at once.
class PlainTablePopupView : public BasePopupView, public kit::TableViewDataSource, public kit::TableViewDelegate
{
public:
    static inline const QString NibName = QStringLiteral("PlainTablePopupView");
    static inline const QString CellIdentifier = QStringLiteral("cell");
    static constexpr int PreferredWidth = 280;
    static constexpr double SelectionSeparatorInset = 15;

    explicit PlainTablePopupView(QWidget *parent = nullptr);

    kit::TableView *displayTableView() const { return m_displayTableView; }
    void setDisplayTableView(kit::TableView *table) { m_displayTableView = table; }
    const QStringList &stringsDataSourceArray() const { return m_strings; }
    const QList<int> &selectedIndexes() const { return m_selectedIndexes; }
    PlainTablePopupViewDelegate *tableDelegate() const { return m_tableDelegate.get(); }
    // Held weakly.
    void setTableDelegate(PlainTablePopupViewDelegate *delegate) { m_tableDelegate.set(delegate); }
    void setTableDelegate(const kit::Ref<PlainTablePopupViewDelegate> &delegate) { m_tableDelegate.set(delegate); }

    void setDataSourceArray(const QStringList &strings);
    // Keeps the rows as given and selects the first one's row (row 0 for an empty array). A
    // row the table does not have (no strings, a stale or negative number) selects none.
    void setSelectedArray(const QList<int> &rows);
    // 280 points wide, one standard row height per string.
    QSize popupPrefferedSize() const;
    void submit();

    void awakeFromNib() override;

    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    static PlainTablePopupView *build(const kit::NibOwner &owner);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<kit::TableView> m_displayTableView;
    QStringList m_strings;
    QList<int> m_selectedIndexes;
    WeakDelegate<PlainTablePopupViewDelegate> m_tableDelegate;
};
