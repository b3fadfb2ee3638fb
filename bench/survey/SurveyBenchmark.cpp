// A dynamic survey of 2,000 questions on 20 pages (two sections of 50 questions each), read from
// the store. Measured: the view models built and the first page's first frame, a page change
// (the page's models swapped in, header and table rebuilt, one frame), and a scroll frame of
// one screen down the first page. Goals: first frame at most 150 ms, a scroll frame at most 8 ms,
// and a page change at most one 16 ms frame past the screen's own 100 ms pause between the fades:
// the pause is the screen's design, not work, so the change's goal is the pause plus a frame.
//
// Also a page of 300 questions of every kind, half of them answered (text, paragraphs, dates
// collapsed and expanded, choices with photos, yes/no, ratings): a scroll frame of half a screen
// with cells made and reused; and a keystroke at the end of a paragraph answer of 10,000
// characters, the length rule asked, the answer stored and the row drawn. Goals: 8 ms each.

#include "forms/FormsRegistration.h"
#include "forms/ZLFormViewController.h"
#include "forms/base/FormViewModelPage.h"
#include "forms/base/FormViewModelSection.h"
#include "forms/cells/FormCellsRegistration.h"
#include "forms/cells/LongTextTableViewCell.h"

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
#include "platform/kit/TextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTemporaryDir>

#include "bench/support/Frame.h"
#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <memory>

using platform::store::Ref;

namespace {

// Also tells pageChange at which index to turn back.
constexpr int kPages = 20;
// One frame at 60 Hz: what a page change may take past its pause.
constexpr int kFrameMilliseconds = 16;
constexpr int kSectionsPerPage = 2;
constexpr int kQuestionsPerSection = 50;
// The survey store picks from these with number % 7, a literal that has to follow the length of
// this list. Numbers run on across sections, and 50 % 7 is 1, so each section starts one type
// further on than the section before it.
const char *const kTypes[] = {"ShortText", "Paragraph", "Date", "Rating", "SingleChoice", "MultipleChoice", "Boolean"};

// Writes the T_SURVEY form into the main context: pages, their questions, then the sections that
// name those questions. Question numbers run over the whole form, so the IDs go from Q0 to Q1999
// without a repeat, while the ordinals start again at 0 in each section. A failed save ends the
// process, since no benchmark here could run without the data.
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
            // The section refers to its questions by ID and not by object, so it is made once the
            // list of IDs is complete.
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
    // Lets go of the objects just made, so that the benchmarks work from what was saved and not
    // from what this function left in memory.
    main->reset();
}

constexpr int kKindsSections = 3;
constexpr int kKindsPerSection = 100;

// One entry in the mix of the T_KINDS page: a question type, and whether its questions take
// photos.
struct QuestionKind
{
    const char *type;
    bool attachments;
};
// Ten entries over 300 questions, so each entry comes up 30 times. answerHalf decides by the
// parity of a running number, and ten is even, so the place of an entry here also decides whether
// its questions get an answer; reordering the list or giving it an odd length changes what the
// scroll benchmark draws.
const QuestionKind kKinds[] = {{"ShortText", false}, {"ShortText", true},     {"Paragraph", false}, {"Paragraph", true},
                               {"Date", false},      {"SingleChoice", false}, {"MultipleChoice", true}, {"Boolean", false},
                               {"Rating", false},    {"Date", false}};

// One page of 300 questions, every kind in turn.
void fillKindsStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLFormModel> form = main->insert<ZLFormModel>();
    form->setTemplateID(QStringLiteral("T_KINDS"));
    form->setType(QStringLiteral("Survey"));
    form->setName(QStringLiteral("Every kind"));
    Ref<ZLFormModelPage> page = main->insert<ZLFormModelPage>();
    page->setPageID(QStringLiteral("K"));
    page->setPageTitle(QStringLiteral("Every kind"));
    page->setOrdinal(0);
    page->setForm(form);
    int number = 0;
    for (int s = 0; s < kKindsSections; ++s) {
        QStringList ids;
        for (int q = 0; q < kKindsPerSection; ++q) {
            const QuestionKind &kind = kKinds[number % std::size(kKinds)];
            const QString id = QStringLiteral("K%1").arg(number);
            Ref<ZLFormModelQuestion> question = main->insert<ZLFormModelQuestion>();
            question->setQuestionID(id);
            question->setQuestionType(QString::fromLatin1(kind.type));
            question->setAllowAttachments(kind.attachments);
            question->setQuestionText(QStringLiteral("Question %1: what did you see at this point of the visit?").arg(number));
            question->setPlaceholder(QStringLiteral("Your answer"));
            question->setValidationType(QStringLiteral("none"));
            // Every fourth question has a limit of 200. The sample text answerHalf fills in is 49
            // characters, well under it.
            question->setMaxAnswerLength(number % 4 == 0 ? 200 : 0);
            question->setOrdinal(q);
            question->setIsMandatory(number % 3 == 0);
            question->setQuestionOptions(QVariantList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
            question->setForm(form);
            ids << id;
            ++number;
        }
        Ref<ZLFormModelSection> section = main->insert<ZLFormModelSection>();
        section->setSectionID(QStringLiteral("KS%1").arg(s));
        section->setSectionTitle(QStringLiteral("Kinds %1").arg(s + 1));
        section->setOrdinal(s);
        section->setDisplayQuestionIDs(ids);
        section->setPage(page);
    }
    if (!main->save())
        qFatal("save failed");
    main->reset();
}

// Looks through all stored forms for the template ID, as the store holds both the T_SURVEY and the
// T_KINDS form. The result is a null reference when none matches.
Ref<ZLFormModel> storedForm(const QString &templateID = QStringLiteral("T_SURVEY"))
{
    const QList<Ref<ZLFormModel>> forms = ZLCoreData::mainContext()->fetch<ZLFormModel>(ZLFormModel::fetchRequest());
    for (const Ref<ZLFormModel> &form : forms)
        if (form->templateID() == templateID)
            return form;
    return {};
}

// The screen at the tablet's size in the screen's window, its view models built and the first
// page laid out and drawn.
kit::Ref<ZLFormViewController> showSurvey(const Ref<ZLFormModel> &form)
{
    kit::Ref<ZLFormViewController> screen = ZLFormViewController::initWithModelObject(form);
    if (!screen)
        qFatal("no survey screen");
    QWidget *view = screen->view();
    // Qt hides a widget when its parent changes, so show() has to come after this.
    view->setParent(kit::Screen::main().widget());
    view->setGeometry(0, 0, 768, 1024);
    view->show();
    // Delivers the first paint and all it posts before returning. firstFrame counts this as part
    // of its time; the other benchmarks call showSurvey ahead of their loops, so there it stays
    // out of the figures.
    bench::frame(view);
    return screen;
}

// Times the building of the screen together with its first frame. Its goal is on wall time, so
// whatever lies between ResumeTiming and PauseTiming counts, and nothing else does.
void firstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Resetting on each iteration keeps later ones from finding objects an earlier one had
        // loaded. The fetch of the form itself is outside the timing.
        ZLCoreData::mainContext()->reset();
        const Ref<ZLFormModel> form = storedForm();
        state.ResumeTiming();
        kit::Ref<ZLFormViewController> screen = showSurvey(form);
        benchmark::DoNotOptimize(screen->formViewModels().size());
        state.PauseTiming();
        // The screen is torn down off the clock, and before the next iteration resets the context
        // its form came from.
        screen.reset();
        state.ResumeTiming();
    }
}

// Times whole page changes on one screen, walking through the pages and back. It uses bench::frame
// rather than bench::Frames, because its goal is the wall time of an iteration and not a frame
// percentile.
void pageChange(benchmark::State &state)
{
    kit::Ref<ZLFormViewController> screen = showSurvey(storedForm());
    bool forward = true;
    for (auto _ : state) {
        // The direction turns at either end and holds in between. From page index 0, nineteen
        // changes forward reach index 19, and the twentieth iteration is the first to go back, to
        // index 18.
        if (screen->currentPageIndex() == kPages - 1)
            forward = false;
        else if (screen->currentPageIndex() == 0)
            forward = true;
        forward ? screen->next() : screen->back();
        // The fade and the pause are timed steps of their own; what is measured is the work.
        platform::dispatch::runMainUntil([&screen] { return !screen->isChangingPage(); }, 5000);
        // Run after the change has ended, so that the new page's layout and paint fall inside the
        // iteration too.
        bench::frame(screen->view());
    }
    state.counters["liveCells"] = screen->tableView()->liveCellCount();
}

// Each iteration is one frame timed by bench::Frames, whose destructor sets the p95Frame and
// worstFrame counters when this function returns. The frame goal in main is read from those
// counters, so a loop without `frames` would be reported as not measured.
void scrollFrame(benchmark::State &state)
{
    kit::Ref<ZLFormViewController> screen = showSurvey(storedForm());
    kit::TableView *table = screen->tableView();
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(screen->view(), [&] {
            // Moves down by the table's full height, so the rows on screen are replaced. A step
            // that would reach or pass the end goes to the top instead, and that jump is timed
            // like any other frame.
            const int next = table->contentOffset().y() + table->height();
            table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        });
    }
    state.counters["liveCells"] = table->liveCellCount();
}

// Half the questions answered, every second date expanded, a highlight on every fifth.
void answerHalf(const kit::Ref<ZLFormViewController> &screen)
{
    // Counts the questions over all sections of the page, so the patterns below do not start again
    // at a section.
    int number = 0;
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    for (const FormViewModelSectionRef &section : screen->currentPage()->sections()) {
        for (const FormViewModelRef &model : section->questions()) {
            const bool answered = number % 2 == 0;
            const QString type = model->questionType();
            model->setShouldHighlighMandatory(number % 5 == 0);
            if (type == QLatin1String("Date"))
                model->setIsExpanded(number % 4 == 0);
            if (answered) {
                // Index 2 needs a third option. fillKindsStore gives each question three, whereas
                // the T_SURVEY questions have two, so this function suits the T_KINDS page only.
                if (type == QLatin1String("ShortText") || type == QLatin1String("Paragraph"))
                    model->setValue(QStringLiteral("An answer typed at the site, a line or two of it."));
                else if (type == QLatin1String("SingleChoice") || type == QLatin1String("MultipleChoice"))
                    model->setSelectedIndexes(QList<int>{0, 2});
                else if (type == QLatin1String("Boolean"))
                    model->setValue(true);
                else if (type == QLatin1String("Rating"))
                    model->setValue(4);
                if (model->allowAttachments())
                    model->setSelectedImages(QList<QImage>{photo, photo});
            }
            ++number;
        }
    }
    // The models were changed behind the table's back, so it is told to read them again.
    screen->tableView()->reloadData();
}

void questionKindsScrollFrame(benchmark::State &state)
{
    kit::Ref<ZLFormViewController> screen = showSurvey(storedForm(QStringLiteral("T_KINDS")));
    answerHalf(screen);
    kit::TableView *table = screen->tableView();
    // Takes the layout and paint caused by the reload before timing starts; otherwise the first
    // scroll frame would carry them.
    bench::frame(screen->view());
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(screen->view(), [&] {
            // Half a height per step leaves part of the rows in place, so a frame mixes cells that
            // stay with cells that come in.
            const int next = table->contentOffset().y() + table->height() / 2;
            table->setContentOffset(QPoint(0, next >= table->maximumOffset().y() ? 0 : next));
        });
    }
    state.counters["liveCells"] = table->liveCellCount();
    // The farthest offset plus the visible height, a figure that shows whether two runs scrolled
    // over the same amount of content.
    state.counters["contentHeight"] = table->maximumOffset().y() + table->height();
}

// sendEvent hands the event straight to the widget and returns once it is handled, so both events
// can live on the stack. By the time this returns the key has been processed, and only posted work
// such as the paint is left for the frame.
void sendKey(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Drives one paragraph cell without a survey screen around it. Each iteration times an "x" typed
// at the end of the answer, then takes it away again, so every timed keystroke meets a text of the
// same length.
void paragraphKeystroke(benchmark::State &state)
{
    registerFormCellsInterfaceFiles();
    std::unique_ptr<LongTextTableViewCell> cell(LongTextTableViewCell::build());
    cell->awakeFromNib();
    // The cell has two owners from here on, the unique_ptr and its Qt parent. The unique_ptr
    // deletes it first, when the function returns, and a deleted child removes itself from its
    // parent.
    cell->setParent(kit::Screen::main().widget());
    cell->setGeometry(0, 0, 768, 220);
    cell->show();
    auto model = std::make_shared<FormViewModel>();
    model->setQuestionType(QStringLiteral("Paragraph"));
    model->setQuestionText(QStringLiteral("Describe each hazard and where it is"));
    model->setValidationType(QStringLiteral("none"));
    // Well above the 10,001 characters the answer reaches, so the limit does not stand in the way
    // of the typed key.
    model->setMaxAnswerLength(20000);
    QString answer;
    // The sentence has 56 characters, so the loop stops after 179 copies at 10,024, and truncate
    // cuts that to exactly 10,000. The check at the end of the function relies on this length.
    while (answer.size() < 10000)
        answer += QStringLiteral("Wet floor by bay four, loose cabling along aisle seven. ");
    answer.truncate(10000);
    model->setValue(answer);
    cell->setModel(model);
    kit::TextView *view = cell->answerTextView();
    view->setFocus();
    // textCursor() returns a copy, so the moved cursor has to be set back on the view to take
    // effect.
    QTextCursor cursor = view->textCursor();
    cursor.movePosition(QTextCursor::End);
    view->setTextCursor(cursor);
    bench::frame(cell.get());
    bench::Frames frames(state);
    for (auto _ : state) {
        frames(cell.get(), [&] { sendKey(view, Qt::Key_X, QStringLiteral("x")); });
        state.PauseTiming();
        // Restores the answer and draws it while the library's timer is paused. bench::Frames has
        // its own clock, which runs only inside its call, but without this extra frame the paint
        // asked for by the backspace would be left for the next timed one.
        sendKey(view, Qt::Key_Backspace, QString());
        bench::frame(cell.get());
        state.ResumeTiming();
    }
    // Each "x" must have been matched by its backspace. A run that ends at another length is
    // marked as failed, and the goals' reporter leaves failed runs out, so its frame times do not
    // count.
    if (model->value().toString().size() != 10000)
        state.SkipWithError("the answer did not follow the keys");
}

} // namespace

// A fixed iteration count makes the library call the function once per repetition, without trial
// calls to find a count, so the setup before a loop is not repeated either.
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
// Each change waits out the real 0.1 s pause between the fades; its goal holds that pause and
// one frame of work past it.
BENCHMARK(pageChange)->Unit(benchmark::kMillisecond)->Iterations(20);
// With 200 frames the 95th percentile is the 190th when sorted by time, as 0.95 * 200 = 190. The
// ten slower ones can show only in the worst frame.
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(questionKindsScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(paragraphKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the QApplication is built, so this has to be set before
    // that. It replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the store stack, so it is destroyed after them and the
    // folder outlives whatever uses it. The root is set before the stack is made for the same
    // reason.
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
    fillKindsStore();
    // Initialize takes the arguments it knows out of argv. Whatever is left over is reported as
    // unrecognized, and the program ends before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("pageChange holds the screen's %d ms pause between the fades: its goal is that pause and one %d ms frame\n",
                ZLFormViewController::PagePauseMilliseconds, kFrameMilliseconds);
    // The names are matched up to a '/', so "firstFrame" also picks the run the library calls
    // "firstFrame/iterations:5". The first two goals use the default measure, wall time; with a
    // 100 ms pause the limit for pageChange comes to 100 + 16 = 116 ms.
    bench::runAgainstGoals({{"firstFrame", 150},
                            {"pageChange", ZLFormViewController::PagePauseMilliseconds + kFrameMilliseconds},
                            bench::frameGoal("scrollFrame", 8),
                            bench::frameGoal("questionKindsScrollFrame", 8),
                            bench::frameGoal("paragraphKeystroke", 8)});
    benchmark::Shutdown();
    // The context is emptied and the shared pointer cleared while `stack` still exists. It is a
    // local of main and goes on return, so the shared pointer must not be left pointing at it.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return 0;
}
