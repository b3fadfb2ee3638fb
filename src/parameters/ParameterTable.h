#pragma once

#include "parameters/DataCellModel.h"

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/store/Ref.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <vector>

class PickerBaseViewController;
class QDateTime;
class ZLActivityIndicatorViewController;
class ZLDataEntryHeaderView;
class ZLParameter;
class ZLReportParameter;

// The table of parameters that the parameter screen and the action form both show, one section
// a parameter: its cells and their heights, the section headers with their mandatory marks, the
// taps that choose a list row or expand a row, and the count of list replies still being stored
// (Submit waits for them). Each screen keeps its own parameters and what it does with them.
namespace kit {
class NavigationController;
class ViewController;
}

class ParameterTable
{
public:
    static inline const QString ListCellIdentifier = QStringLiteral("listCell");
    static inline const QString PlaceHolderCellIdentifier = QStringLiteral("placeHolderCell");

    // A list whose values are rows of the table.
    static bool isInlineList(const ZLParameter &parameter);
    // The list of a section that has a header: inline lists, signatures and photos.
    static bool hasHeader(const ZLParameter &parameter);

    // The wait screen of a submit: its Cancel stops every request of the server client.
    static kit::Ref<ZLActivityIndicatorViewController> waitScreen();

    // The table's look and the cells it makes; the screen answers as its data source and delegate.
    static void configure(kit::TableView *table, kit::TableViewDataSource *source, kit::TableViewDelegate *delegate);

    // The row model of a parameter, told to `delegate`; free text that other values follow is
    // chosen in a picker (`followed`). None when the parameter has no row model.
    static kit::Ref<DataCellModel> rowModel(const platform::store::Ref<ZLParameter> &parameter, bool followed,
                                            DataCellModelDelegate *delegate);
    // The section of `parameter` by identity; -1 when it is not in `parameters`.
    template <class List>
    static int sectionOf(const List &parameters, const ZLParameter *parameter)
    {
        for (int i = 0; parameter && i < int(parameters.size()); ++i)
            if (parameters[i].get() == parameter)
                return i;
        return -1;
    }
    // The section drawn again from its parameter's values.
    static void refreshSection(kit::TableView *table, int section, const kit::Ref<DataCellModel> &model);
    static void reloadSection(kit::TableView *table, int section);

    static int rowHeight(const ZLParameter &parameter, const DataCellModel *model);
    static double headerHeight(const ZLParameter &parameter);

    // The section's header, kept for later recolouring; none for a parameter without one.
    QWidget *header(int section, const ZLParameter &parameter, const kit::Ref<DataCellModel> &model);
    // The header's mandatory star and its colour: red once a submit found it empty.
    void updateMandatoryHeader(int section, const ZLParameter &parameter, const kit::Ref<DataCellModel> &model);
    void forgetHeaders() { m_headers.clear(); }

    // The row of an inline list: the value at `row`, shown chosen or not; `placeholder` when the
    // list has no values. A table without the list cell registered gets a plain cell.
    static kit::TableViewCell *listCell(kit::TableView *table, const kit::IndexPath &indexPath, const QStringList &values,
                                        const DataCellModel *model, const QString &placeholder);
    // The entry cell of a parameter edited in its row (or opened from it).
    static kit::TableViewCell *entryCell(kit::TableView *table, const kit::IndexPath &indexPath, const ZLParameter &parameter,
                                         const kit::Ref<DataCellModel> &model);

    // What a tap on a row asks of the screen once the table has done its part.
    enum class Tap {
        Nothing,   // nothing more (a row that takes no tap, an expansion, a tap waiting for a store)
        Picker,    // open the parameter's picker
        ListValue, // a list value was chosen or let go: the header and the dependents follow
    };
    // A tap on the row at `indexPath` of `parameter` (none outside the table). A tap on a list
    // shown ahead of the store runs `again` once the store has its rows.
    Tap tap(kit::TableView *table, const kit::IndexPath &indexPath, const platform::store::Ref<ZLParameter> &parameter,
            const std::vector<kit::Ref<DataCellModel>> &models, std::function<void()> again);

    // A tap on a value row of an inline list: the value is chosen or let go, a single-select
    // list letting go of the one it held. False when the row names no value.
    static bool toggleListValue(kit::TableView *table, int section, int row, const platform::store::Ref<ZLParameter> &parameter,
                                const kit::Ref<DataCellModel> &model);
    // A tap on an expandable row: it opens, or closes when open; every other open row closes.
    static void toggleExpansion(kit::TableView *table, const std::vector<kit::Ref<DataCellModel>> &models, int section);

    // Replaces the parameter's photos by `images`, newest last.
    static void replacePhotos(const platform::store::Ref<ZLParameter> &parameter, const QList<QImage> &images);
    // Replaces the parameter's signature by `image`; false when no photo could be made.
    static bool replaceSignature(const platform::store::Ref<ZLParameter> &parameter, const QImage &image);

    // --- Pickers ---
    // A popover picker points at the tapped row (at its value, for an entry row).
    static void anchorPopover(kit::NavigationController &navigation, const kit::Ref<PickerBaseViewController> &picker, QWidget *anchor);
    // Dismisses a picker shown over `screen`; once it has gone the screen forgets its transition
    // and `then` runs (nothing when the screen has gone too).
    static void dismissPicker(kit::ViewController &screen, kit::ViewController *picker, std::function<void()> then);
    // A picked date or time as the parameter shows and sends it.
    static QString pickedDateText(const ZLParameter &parameter, const QDateTime &date);
    static QString pickedTimeText(const QDateTime &time);

    // --- Lists received and still being stored ---
    // The server client's word on list requests in flight ("operationsPost"); false when it says
    // nothing of them.
    bool noteListActivity(const QVariantMap &userInfo);
    void listImportStarted() { ++m_listImports; }
    void listImportEnded();
    int listImports() const { return m_listImports; }
    // Whether Submit may be used: no list request in flight, and every list still being stored
    // shown from its reply.
    bool listsSettled() const { return !m_listRequestsActive && m_listImports <= int(m_ahead.size()); }
    // A section whose list shows the reply's rows while they are stored: a tap on it, or a
    // submit, waits for the store (`whenStored`).
    // `reply` tells one reply's rows from those of a later one for the same section.
    void showListAhead(int section, quint64 reply, const kit::Ref<DataCellModel> &model, const QStringList &values);
    // The reply's rows are stored (or failed): the section reads them from the store again.
    // Nothing for a reply whose rows a later one's replaced.
    void endListAhead(int section, quint64 reply, const kit::Ref<DataCellModel> &model);
    bool isAhead(int section) const { return m_ahead.contains(section); }
    bool anyAhead() const { return !m_ahead.isEmpty(); }
    // Runs `work` once no list is shown ahead of the store (`runStoredWork`, which the screen
    // calls once it has taken in what a write stored); dropped when a list fails to be stored.
    void whenStored(std::function<void()> work);
    void runStoredWork();
    void dropWaitingWork() { m_waitingWork.clear(); }

private:
    QHash<int, QPointer<ZLDataEntryHeaderView>> m_headers;
    int m_listImports = 0;
    bool m_listRequestsActive = false;
    // The sections shown ahead of the store, with the reply each shows.
    QHash<int, quint64> m_ahead;
    std::vector<std::function<void()>> m_waitingWork;
};

// The table's data source and delegate for what both screens answer alike: the number of
// sections, the row and header heights and the headers. A screen names its parameter and row
// model of a section and answers the rest itself.
class ParameterTableSource : public kit::TableViewDataSource, public kit::TableViewDelegate
{
public:
    int numberOfSectionsInTableView(kit::TableView *table) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void updateMandatoryHeaderForSection(int section);

protected:
    // The parameter of a section, none outside the table; the number of parameters and models.
    virtual ZLParameter *tableParameter(int section) const = 0;
    virtual kit::Ref<DataCellModel> tableModel(int section) const = 0;
    virtual int tableParameterCount() const = 0;
    virtual int tableModelCount() const = 0;

    // The table, with the lists asked for and those received and still being stored: Submit
    // waits for both.
    ParameterTable m_table;
};

// The value a navigation carries over into a report parameter, written as the parameter shows it
// (a date and time keeps its time). False when the parameter is of a kind that takes none.
bool fillCarriedValue(const QString &value, const platform::store::Ref<ZLReportParameter> &parameter);
