// Finishing a survey of 2,000 answered questions on 20 pages, 30 of them with a photo of 12
// megapixels: the answers and the photo assets converted and the submission body built, as Done
// does before the confirmation sheet opens. Goal: at most 50 ms.
//
// Then the 30 photos uploaded to the sample publisher on loopback: the time until the upload's
// completion, and the longest main-thread stall meanwhile (a 1 ms timer's longest gap; the
// photos are encoded off the main thread), after one unmeasured small upload that loads what a
// signed-in app has loaded. Goal: no stall over 16 ms.

#include "forms/FormsRegistration.h"
#include "forms/ZLFormViewController.h"

#include "Model/CoreData/StoreStack.h"
#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/CoreData/ZLFormModelPage.h"
#include "Model/CoreData/ZLFormModelQuestion.h"
#include "Model/CoreData/ZLFormModelSection.h"
#include "Model/SkinFonts.h"

#include "Model/SkinManager.h"
#include "Model/SkinUrls.h"
#include "bench/support/BenchEnvironment.h"
#include "server/ServerManager.h"
#include "tests/tools/sample-publisher/PublisherProcess.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/FileLocations.h"
#include "platform/kit/AnimationClock.h"
#include "platform/kit/Screen.h"

#include <cstdio>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QImage>
#include <QTemporaryDir>

#include "bench/support/Goals.h"

#include <benchmark/benchmark.h>

using platform::store::Ref;

namespace {

// These sizes hang together: 20 pages of 100 questions give the 2,000 from which the benchmark
// works out its photo stride, and kPhotos is also the number of photos uploaded afterwards.
constexpr int kPages = 20;
constexpr int kQuestionsPerPage = 100;
constexpr int kPhotos = 30;
// Question n takes entry n % 7, and the 7 is written out in fillStore(), so adding or dropping a
// type here means changing that divisor too.
const char *const kTypes[] = {"ShortText", "Paragraph", "Date", "Rating", "SingleChoice", "MultipleChoice", "Boolean"};

// Builds one form in the main context and saves it once at the end. main() calls this after
// setting the shared StoreStack and before the benchmark fetches the form.
void fillStore()
{
    const ZLCoreData::ContextRef main = ZLCoreData::mainContext();
    Ref<ZLFormModel> form = main->insert<ZLFormModel>();
    form->setTemplateID(QStringLiteral("T_SUBMIT"));
    form->setType(QStringLiteral("Survey"));
    form->setName(QStringLiteral("Large survey"));
    // Runs on across the pages, so question IDs stay unique in the whole form: page P1 starts at
    // Q100. The ordinal, by contrast, restarts at 0 on each page.
    int number = 0;
    for (int p = 0; p < kPages; ++p) {
        Ref<ZLFormModelPage> page = main->insert<ZLFormModelPage>();
        page->setPageID(QStringLiteral("P%1").arg(p));
        page->setPageTitle(QStringLiteral("Page %1").arg(p + 1));
        page->setOrdinal(p);
        page->setForm(form);
        QStringList ids;
        for (int q = 0; q < kQuestionsPerPage; ++q) {
            const QString id = QStringLiteral("Q%1").arg(number);
            Ref<ZLFormModelQuestion> question = main->insert<ZLFormModelQuestion>();
            question->setQuestionID(id);
            question->setQuestionType(QString::fromLatin1(kTypes[number % 7]));
            question->setQuestionText(QStringLiteral("Question %1: how did the visit go at this point?").arg(number));
            question->setOrdinal(q);
            question->setAllowAttachments(true);
            question->setQuestionOptions(QVariantList{QStringLiteral("Yes"), QStringLiteral("No")});
            question->setForm(form);
            ids << id;
            ++number;
        }
        // A question has no direct link to its page here. The page's single section lists the
        // question IDs, in the order they were made, and the section points to the page.
        Ref<ZLFormModelSection> section = main->insert<ZLFormModelSection>();
        section->setSectionID(QStringLiteral("S%1").arg(p));
        section->setSectionTitle(QStringLiteral("Section"));
        section->setOrdinal(0);
        section->setDisplayQuestionIDs(ids);
        section->setPage(page);
    }
    // A question outside the pages: it is tied to the form but listed in no section, and its
    // options are a map of name to value where the others hold a list.
    Ref<ZLFormModelQuestion> parameter = main->insert<ZLFormModelQuestion>();
    parameter->setQuestionID(QStringLiteral("RP"));
    parameter->setQuestionType(QStringLiteral("ReportParam"));
    parameter->setQuestionOptions(QVariantMap{{QStringLiteral("Region"), QStringLiteral("EU")}});
    parameter->setForm(form);
    if (!main->save())
        qFatal("save failed");
}

// Picks the kind of value by question type, so that the conversion meets dates, numbers, booleans,
// lists and text. The number only varies the content: question 10 is a Rating and gets 10 % 5 = 0,
// question 13 is a Boolean and gets false.
QVariant answerFor(const QString &type, int number)
{
    if (type == QLatin1String("Date"))
        return QDateTime::currentDateTime();
    if (type == QLatin1String("Rating"))
        return number % 5;
    if (type == QLatin1String("Boolean"))
        return number % 2 == 0;
    // The suffix matches both SingleChoice and MultipleChoice; each gets a list holding one of the
    // two options that fillStore() offers.
    if (type.endsWith(QLatin1String("Choice")))
        return QVariantList{QStringLiteral("Yes")};
    // ShortText and Paragraph end here, as does a type not named above.
    return QStringLiteral("An answer of a few words, number %1").arg(number);
}

void BM_ConvertAnswersAssetsAndBody(benchmark::State &state)
{
    const QList<Ref<ZLFormModel>> forms = ZLCoreData::mainContext()->fetch<ZLFormModel>(ZLFormModel::fetchRequest());
    // value(0) gives an empty reference instead of asserting when the fetch finds no form.
    kit::Ref<ZLFormViewController> screen = ZLFormViewController::initWithModelObject(forms.value(0));
    if (!screen) {
        state.SkipWithError("no survey screen");
        return;
    }
    screen->view();
    // The constructor leaves the pixels unset, hence the fill. QImage shares its data implicitly,
    // so handing over the same photo 30 times does not by itself multiply its 48 MB.
    QImage photo(4000, 3000, QImage::Format_RGB32); // 12 megapixels
    photo.fill(Qt::darkCyan);
    int number = 0;
    for (const FormViewModelRef &model : screen->formViewModels()) {
        model->setValue(answerFor(model->questionType(), number));
        // The stride is 2000 / 30 + 1 = 67 in whole numbers, so models 0, 67, 134 and so on up to
        // 1943 get the photo: exactly 30. Without the + 1 a stride of 66 would give 31.
        if (number % (kPages * kQuestionsPerPage / kPhotos + 1) == 0)
            model->setSelectedImages(QList<QImage>{photo});
        ++number;
    }
    for (auto _ : state) {
        // Only this loop is timed; the screen, the answers and the photo are made once before it.
        // The body is built from the answers and just the number of assets, so both conversions
        // come first.
        const QList<ZLFormAnswer> answers = screen->convertModelsToAnswers(screen->formViewModels());
        const QList<ZLImageAsset> assets = screen->convertModelsToImagesDict(screen->formViewModels());
        const QJsonObject body = screen->submissionBody(answers, assets.size());
        benchmark::DoNotOptimize(body);
        state.counters["answers"] = double(answers.size());
        state.counters["photos"] = double(assets.size());
    }
}
BENCHMARK(BM_ConvertAnswersAssetsAndBody)->Unit(benchmark::kMillisecond);

// A 12-megapixel photo with detail, so its encoding costs what a camera's does.
QImage cameraPhoto(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < 3000; y += 50)
        for (int x = 0; x < 4000; x += 50)
            painter.fillRect(x, y, 50, 50, QColor::fromHsv((x / 50 * 7 + y / 50 * 13 + seed * 31) % 360, 120 + (x + y) % 100, 200));
    return image;
}

// Seconds until the upload's completion and the longest main-thread gap in milliseconds.
int uploadAgainstThePublisher(bench::Runs &runs)
{
    tests::PublisherProcess publisher;
    if (!bench::startPublisher(publisher))
        return 1;
    if (const platform::Error error = ZLCoreData::setOrganizationWithName(QStringLiteral("Sample"), QStringLiteral("1"), publisher.baseUrl().toString())) {
        std::fprintf(stderr, "the organization could not be stored: %s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    SkinManager::defaultManager().urls().setUseGateway(false);
    // The first upload of a process also loads the network module and makes its first session,
    // which the app has done since its sign-in, long before a survey is sent: one small photo
    // goes first, unmeasured.
    bool warmedUp = false;
    // The completion hands over the photos that did not arrive; an empty optional counts as no
    // failures, here and in the measured upload.
    qsizetype warmUpFailed = 0;
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::gray);
    ServerManager::defaultManager().uploadImagesAssets(
        {ZLImageAsset(small, QStringLiteral("T_SUBMIT_WARMUP"), QStringLiteral("Survey ID:T_SUBMIT"))},
        [](qint64, qint64) {},
        [&](const std::optional<QList<ZLImageAsset>> &notArrived) {
            warmUpFailed = notArrived ? notArrived->size() : 0;
            warmedUp = true;
        });
    if (!platform::dispatch::runMainUntil([&] { return warmedUp; }, 60000) || warmUpFailed != 0) {
        std::fprintf(stderr, "the warm-up photo did not arrive\n");
        return 1;
    }
    // Painted before any timer starts, so making the photos is not counted. Together they hold
    // about 1.44 GB of pixels, which grows with kPhotos.
    QList<ZLImageAsset> assets;
    for (int i = 0; i < kPhotos; ++i)
        assets.append(ZLImageAsset(cameraPhoto(i), QStringLiteral("T_SUBMIT_Q%1_RUN_0").arg(i), QStringLiteral("Survey ID:T_SUBMIT")));
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    // Declared after the values its handler changes, so it is destroyed first and cannot fire into
    // them. A tick needs the main event loop: if something blocks it for 25 ms, the next tick sees
    // a gap of about 25 and the goal of 16 is missed.
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    bool done = false;
    qsizetype failed = 0;
    QElapsedTimer total;
    total.start();
    // Has to be running before the first tick, since restart() on a QElapsedTimer that was never
    // started is undefined.
    sinceTick.start();
    ticker.start();
    ServerManager::defaultManager().uploadImagesAssets(
        assets, [](qint64, qint64) {},
        [&](const std::optional<QList<ZLImageAsset>> &notArrived) {
            failed = notArrived ? notArrived->size() : 0;
            done = true;
        });
    // The call itself runs on the main thread too: its own time counts as a stall.
    const qint64 callTime = sinceTick.restart();
    longestGap = std::max(longestGap, callTime);
    // The result is not needed: if the wait gives up, done is still false and the function returns
    // 1 after reporting.
    platform::dispatch::runMainUntil([&] { return done; }, 600000);
    ticker.stop();
    runs.add("upload main-thread stall", double(longestGap), 16);
    std::printf("upload of %d photos of 12 megapixels: %.2f s, %lld not arrived, longest main-thread stall %lld ms (the call %lld ms)\n",
                kPhotos, double(total.elapsed()) / 1000.0, qlonglong(failed), qlonglong(longestGap), qlonglong(callTime));
    return done && failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name while QApplication is constructed, so it has to be in the
    // environment before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZENLARK_SECURE_STORE", "file");
    // Declared before the application and the store, so the directory is removed only after both
    // are gone.
    QTemporaryDir dir;
    qputenv("ZENLARK_HOME", dir.path().toUtf8());
    qputenv("ZENLARK_MANAGED_CONFIG", (dir.path() + QStringLiteral("/Managed/managed.plist")).toUtf8());
    platform::FileLocations::setRoot(dir.path());
    QApplication application(argc, argv);
    platform::Bundle::setMainPath(QStringLiteral(ZENLARK_RESOURCES_DIR));
    SkinFonts::registerFonts();
    kit::AnimationClock::shared().setMode(kit::AnimationClock::Mode::Instant);
    kit::Screen::main().setProfile(kit::DeviceProfile::tablet());
    registerFormsPages();
    StoreStack stack;
    StoreStack::setShared(&stack);
    fillStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The goal is in milliseconds. The collected runs are kept so that the upload, which is not a
    // registered benchmark, can add its line before everything is printed together.
    bench::Runs runs = bench::collectAgainstGoals({{"BM_ConvertAnswersAssetsAndBody", 50}});
    benchmark::Shutdown();
    const int uploaded = uploadAgainstThePublisher(runs);
    runs.print();
    // The context is reset while the stack is still shared, and the shared pointer is cleared
    // before the local stack goes out of scope.
    ZLCoreData::mainContext()->reset();
    StoreStack::setShared(nullptr);
    return uploaded;
}
