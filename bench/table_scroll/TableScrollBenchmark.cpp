// Table reload, jump and scroll costs: 100,000 rows of fixed height and 10,000 rows of automatic
// height, scrolled one screen at a time, painted each frame as the window would be.
// Goal, that of every frame: a scroll frame at most 8 ms.

#include "platform/kit/TableView.h"

#include <QApplication>
#include <QLabel>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Makes up each row's text from its number on request, so 100,000 rows need no stored data.
class Rows : public kit::TableViewDataSource
{
public:
    Rows(int count, bool automatic) : m_count(count), m_automatic(automatic) {}
    int numberOfRowsInSection(kit::TableView *, int) override { return m_count; }
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &p) override
    {
        // Relies on Setup having registered a cell class under the same identifier. A reused cell
        // still carries its former row's text, so both labels are set every time.
        kit::TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"), p);
        if (m_automatic) {
            cell->textLabel()->setWordWrap(true);
            // Evaluated as 1 + ((row % 6) * 4), giving 1, 5, 9, 13, 17 or 21 repeats. Row 7 gets 5
            // repeats, or 65 characters, so wrapped heights differ from row to row.
            cell->textLabel()->setText(QString(QStringLiteral("Line of text ")).repeated(1 + p.row % 6 * 4));
        } else {
            cell->textLabel()->setText(QStringLiteral("Row %1").arg(p.row));
        }
        cell->detailTextLabel()->setText(QStringLiteral("Detail %1").arg(p.row));
        return cell;
    }

private:
    int m_count;
    bool m_automatic;
};

// The table keeps a pointer to the rows. They are declared first, so the table is destroyed before
// its data source.
struct Setup
{
    std::unique_ptr<Rows> rows;
    std::unique_ptr<kit::TableView> table;

    Setup(int count, bool automatic) : rows(std::make_unique<Rows>(count, automatic)), table(std::make_unique<kit::TableView>())
    {
        table->resize(375, 667);
        table->registerCellClass(QStringLiteral("row"), [] {
            return new kit::TableViewCell(kit::TableViewCell::Style::Subtitle, QStringLiteral("row"));
        });
        if (automatic) {
            table->setRowHeight(kit::TableView::AutomaticDimension);
            table->setEstimatedRowHeight(60);
        }
        table->setDataSource(rows.get());
        table->show();
        table->reloadData();
        // Handles the events left by showing and loading, so the first timed pass does not pay for
        // them.
        QApplication::processEvents();
    }
};

void reloadAndJump(benchmark::State &state)
{
    // The first argument is the number of rows, the second chooses automatic height.
    const bool automatic = state.range(1) != 0;
    Setup setup(int(state.range(0)), automatic);
    for (auto _ : state) {
        // Starts each pass from the top, so every jump covers the same way: to row 50,000 of
        // 100,000 or row 5,000 of 10,000.
        setup.table->setContentOffset(QPoint(0, 0));
        setup.table->reloadData();
        setup.table->scrollToRow({0, int(state.range(0) / 2)}, kit::TableView::ScrollPosition::Middle, false);
        // repaint() paints at once, whereas update() would leave the painting to the event loop,
        // outside the pass.
        setup.table->repaint();
    }
    state.counters["liveCells"] = setup.table->liveCellCount();
}

void scrollFrame(benchmark::State &state)
{
    const bool automatic = state.range(1) != 0;
    Setup setup(int(state.range(0)), automatic);
    kit::TableView *table = setup.table.get();
    int screen = 0;
    int mostLive = 0;
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(table, [&] {
            // 200 screens down, then back to the top and again.
            if (++screen > 200) {
                screen = 0;
                table->setContentOffset(QPoint(0, 0));
            }
            table->setContentOffset(QPoint(0, std::min(table->contentOffset().y() + table->height(), table->maximumOffset().y())));
        });
        // The peak over all frames, since a count taken only at the end could miss a moment when
        // more cells were alive.
        mostLive = std::max(mostLive, table->liveCellCount());
    }
    state.counters["liveCells"] = mostLive;
    state.counters["visibleRows"] = double(table->indexPathsForVisibleRows().size());
}

} // namespace

// Each benchmark runs twice, with fixed and with automatic heights.
BENCHMARK(reloadAndJump)->Args({100000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(scrollFrame)->Args({100000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Only the scroll is held to a goal; reloadAndJump is measured without one.
    bench::runAgainstGoals({bench::frameGoal("scrollFrame", 8)});
    benchmark::Shutdown();
    return 0;
}
