// A dynamic survey of 2,000 questions on 20 pages (two sections of 50 questions each), read from
// the store. Measured: the view models built and the first page's first frame, a page change
// (the page's models swapped in, header and table rebuilt, one frame), and a scroll frame of
// one screen down the first page. Goals: first frame at most 150 ms, a page change at most
// 100 ms, a scroll frame at most 8 ms.

#include "forms/FormsRegistration.h"
#include "forms/ZLFormViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"
#include "Model/SkinFonts.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Layout.h"
#include "platform/kit/Screen.h"
#include "platform/kit/TableView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

constexpr int kPages = 20;
constexpr int kSectionsPerPage = 2;
constexpr int kQuestionsPerSection = 50;
const char *const kTypes[] = {"ShortText", "Paragraph", "Date", "Rating", "SingleChoice", "MultipleChoice", "Boolean"};

void fillSurveyStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLFormModel> form = main->insert<ZLFormModel>();
    form->setTemplateID(QStringLiteral("T_SURVEY"));
    form->setType(QStringLiteral("DynamicSurvey"));
    form->setName(QStringLiteral("Large survey"));
    int number = 0;
    for (int p = 0; p < kPages; ++p) {
        Ref<ZLFormModelPage> page = main->insert<ZLFormModelPage>();
        page->setPageID(QStringLiteral("P%1").arg(p));
        page->setPageTitle(QStringLiteral("Page %1").arg(p + 1));
        page->setOrdinal(p);
        page->setForm(form);
        for (int s = 0; s < kSectionsPerPage; ++s) {
            QStringList ids;
            for (int q = 0; q < kQuestionsPerSection; ++q) {
                const QString id = QStringLiteral("Q%1").arg(number);
                Ref<ZLFormModelQuestion> question = main->insert<ZLFormModelQuestion>();
                question->setQuestionID(id);
                question->setQuestionType(QString::fromLatin1(kTypes[number % 7]));
                question->setQuestionText(QStringLiteral("Question %1: how did the visit go at this point?").arg(number));
                question->setOrdinal(q);
                question->setIsMandatory(number % 3 == 0);
                question->setQuestionOptions(QVariantList{QStringLiteral("Yes"), QStringLiteral("No")});
                question->setForm(form);
                ids << id;
                ++number;
            }
            Ref<ZLFormModelSection> section = main->insert<ZLFormModelSection>();
            section->setSectionID(QStringLiteral("S%1-%2").arg(p).arg(s));
            section->setSectionTitle(QStringLiteral("Section %1").arg(s + 1));
            section->setOrdinal(s);
            section->setDisplayQuestionIDs(ids);
            section->setPage(page);
        }
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

Ref<ZLFormModel> storedForm()
{
    const QList<Ref<ZLFormModel>> forms = ZLCoreData::mainContext()->fetch<ZLFormModel>(ZLFormModel::fetchRequest());
    return forms.value(0);
}

void flushFrame(QWidget *view)
{
    kit::layoutIfNeeded(view);
    view->repaint();
}

// The screen at the tablet's size in the screen's window, its view models built and the first
// page laid out and drawn.
kit::Ref<ZLFormViewController> showSurvey(const Ref<ZLFormModel> &form)
{
    kit::Ref<ZLFormViewController> screen = ZLFormViewController::initWithModelObject(form);
    if (!screen)
        qFatal("no survey screen");
    QWidget *view = screen->view();
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    flushFrame(view);
    return screen;
}

void firstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ZLCoreData::mainContext()->reset();
        const Ref<ZLFormModel> form = storedForm();
        state.ResumeTiming();
        kit::Ref<ZLFormViewController> screen = showSurvey(form);
        benchmark::DoNotOptimize(screen->formViewModels().size());
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

void pageChange(benchmark::State &state)
{
    kit::Ref<ZLFormViewController> screen = showSurvey(storedForm());
    bool forward = true;
    for (auto _ : state) {
        if (screen->currentPageIndex() == kPages - 1)
            forward = false;
        else if (screen->currentPageIndex() == 0)
            forward = true;
        forward ? screen->next() : screen->back();
        // The fade and the pause are timed steps of their own; what is measured is the work.
        platform::dispatch::runMainUntil([&screen] { return !screen->isChangingPage(); }, 5000);
        flushFrame(screen->view());
    }
    state.counters["liveCells"] = screen->tableView()->liveCellCount();
}

void scrollFrame(benchmark::State &state)
{
    kit::Ref<ZLFormViewController> screen = showSurvey(storedForm());
    kit::TableView *table = screen->tableView();
    for (auto _ : state) {
        const int next = table->contentOffset().y() + table->height();
        table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        flushFrame(screen->view());
    }
    state.counters["liveCells"] = table->liveCellCount();
}

} // namespace

BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
// Each change waits out the real 0.1 s pause between the fades; subtract it (about 100 ms).
BENCHMARK(pageChange)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    kit::Screen::main().show();
    registerFormsPages();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillSurveyStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
