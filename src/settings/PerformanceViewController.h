#pragma once

// Complete for the inline members of the shell's headers.
#include "platform/kit/Label.h"
#include "shell/MainScreenViewController.h"

#include "Model/CoreData/ZLPerformance.h"

#include "platform/kit/GestureRecognizer.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <vector>

class CollapsableHeaderView;

// The performance log viewer. As the grouped list (`isPrimary`) it shows one collapsible
// section per execution, newest first, each with its execution row and numbered events; as the
// details list it shows the twelve values of one record. It only reads the log.
class PerformanceViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public PerformanceViewerMode
{
public:
    using Record = platform::store::Ref<ZLPerformance>;
    static inline const QString Identifier = QStringLiteral("PerformanceViewController");
    static inline const QString DetailsIdentifier = QStringLiteral("PerformanceDetails");
    static constexpr double HeaderHeight = 40;
    static constexpr int GroupedRowHeight = 44;
    static constexpr int DetailsRowHeight = 42;

    PerformanceViewController();
    ~PerformanceViewController() override;

    bool isPrimary() const { return m_isPrimary; }
    void setIsPrimary(bool isPrimary) override { m_isPrimary = isPrimary; }
    const QList<int> &hidenSectionsArray() const { return m_hidenSectionsArray; }
    const QList<QList<Record>> &groups() const { return m_groups; }
    const QStringList &detailNames() const { return m_detailNames; }
    const Record &PerformanceItem() const { return m_PerformanceItem; }
    void setPerformanceItem(const Record &record) { m_PerformanceItem = record; }
    kit::TableView *itemsTableView() const { return m_itemsTableView; }

    void viewDidLoad() override;
    void done();
    // Expands or collapses the section whose header view carries the recognizer.
    void didSelectHeader(kit::GestureRecognizer &recognizer);
    void toggleSection(int section);

    // What the details list shows for a row name of a record.
    static QString detailValue(const ZLPerformance &record, const QString &rowName);
    // The header's title, total and date of a group.
    static QString sectionTitle(const QList<Record> &group);
    static double totalTime(const QList<Record> &group);
    static QString timeText(double seconds);
    static QString qualityText(std::optional<int> quality);

    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    QWidget *viewForHeaderInSection(kit::TableView *table, int section) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    static void registerInterfaceFile();

protected:
    void loadView() override;

private:
    // The table asks for every section at each reload: the look-up does not walk the list.
    bool isCollapsed(int section) const
    {
        return section >= 0 && size_t(section) < m_collapsed.size() && m_collapsed[size_t(section)];
    }
    const QList<Record> *group(int section) const;

    bool m_isPrimary = false;
    QList<int> m_hidenSectionsArray;
    // One entry per section: whether its index is in m_hidenSectionsArray.
    std::vector<char> m_collapsed;
    QList<QList<Record>> m_groups;
    QStringList m_detailNames;
    Record m_PerformanceItem;
    QPointer<kit::TableView> m_itemsTableView;
};
