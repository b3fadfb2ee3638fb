// The picker kind of every disclosure type with each camera and permission state, the
// undecided permission answered later on the main queue, and the source kinds read from
// stored dynamic-collection and parameterized-list parameters.

#include "tests/parameters/form/FormTestSupport.h"

#include "parameters/form/ParameterSourceType.h"

#include "Model/CoreData/ZLActionDynamicCollectionParameter.h"
#include "Model/CoreData/ZLActionDynamicCollectionSource.h"
#include "Model/CoreData/ZLActionParameterizedParameter.h"
#include "Model/CoreData/ZLActionParameterizedSource.h"
#include "Model/CoreData/ZLReportDynamicCollectionParameter.h"
#include "Model/CoreData/ZLReportDynamicCollectionSource.h"
#include "Model/CoreData/ZLReportListParameter.h"
#include "Model/CoreData/ZLReportParameterizedParameter.h"
#include "Model/CoreData/ZLReportParameterizedSource.h"

#include <limits>

namespace formtest {
namespace {

using Kind = ParameterPickerType;
using Source = ParameterSourceType;

// Joins the presence of a camera and the permission in one value. The order matters: both name
// tables in this file are indexed by it.
enum class Camera { Absent, Granted, Denied, Restricted };

void PrintTo(Camera camera, std::ostream *os)
{
    static const char *const names[] = {"no camera", "granted", "denied", "restricted"};
    *os << names[int(camera)];
}

struct DisclosureCase
{
    qint32 disclosure;
    Kind expected;
};

// Type 4 is left out because its kind depends on the camera; it has a test of its own. The last
// four rows lie outside the known types, down to the smallest qint32, and must give none.
const DisclosureCase kDisclosures[] = {
    {0, Kind::date},          {1, Kind::time},      {2, Kind::tableViewList}, {3, Kind::text},
    {5, Kind::parametersCompose}, {6, Kind::signature}, {7, Kind::photos},    {8, Kind::parameterizedSearch},
    {9, Kind::none},          {-1, Kind::none},     {1000, Kind::none},       {std::numeric_limits<qint32>::min(), Kind::none},
};

// FormModelTest is already a fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class DisclosureKinds : public FormModelTest, public ::testing::WithParamInterface<Camera>
{
protected:
    // The base fixture is set up first, and the camera state of the case is put on top of it.
    void SetUp() override
    {
        FormModelTest::SetUp();
        setCamera(GetParam() != Camera::Absent);
        // Absent ends up as Authorized too. That case therefore shows that permission without a
        // camera is not enough for the qr kind.
        setCameraStatus(GetParam() == Camera::Denied       ? AuthorizationStatus::Denied
                        : GetParam() == Camera::Restricted ? AuthorizationStatus::Restricted
                                                           : AuthorizationStatus::Authorized);
        // A question would be a fault here: every state is known.
        Privacy::setPrompt([this](Resource, Privacy::Answer answer) {
            // Counts the question and still answers it, so a wrongly asked one shows up as a
            // failed count and not as a completion that never comes.
            ++questions;
            answer(false);
        });
    }

    // The kinds the completion gave before the call returned.
    QList<Kind> kindsFor(qint32 disclosure)
    {
        // The completion writes to this local list by reference, so the helper suits only calls
        // that complete before they return.
        QList<Kind> kinds;
        ParameterPickerType::typeForParameterDisclosure(disclosure, [&kinds](Kind kind) { kinds.append(kind); });
        return kinds;
    }

    int questions = 0;
};

// Comparing with a list of one kind checks the kind and also that the completion ran exactly once,
// before the call returned.
TEST_P(DisclosureKinds, EveryTypeButTheScanner_SameKindOnEveryDevice_BeforeTheCallReturns)
{
    for (const DisclosureCase &c : kDisclosures)
        EXPECT_EQ(kindsFor(c.disclosure), QList<Kind>{c.expected}) << c.disclosure;
    // Lets the main queue run for a moment, so that a question posted there late would still be
    // counted.
    platform::dispatch::runMainFor(20);
    EXPECT_EQ(questions, 0);
}

TEST_P(DisclosureKinds, Scanner_QrOnlyWithACameraAndAccess_ElseText_BeforeTheCallReturns)
{
    const Kind expected = GetParam() == Camera::Granted ? Kind::qr : Kind::text;
    EXPECT_EQ(kindsFor(4), QList<Kind>{expected});
    // Also from a queue of its own: the camera is looked for on the main thread meanwhile.
    auto fromQueue = std::make_shared<QList<Kind>>();
    // Set after the call has returned on the queue. The atomic store and load also make the
    // appended kind visible to this thread, so the list may be read without a lock.
    auto returned = std::make_shared<std::atomic<bool>>(false);
    // The shared pointers captured below keep list and flag alive for the block, even if this test
    // ends early at the ASSERT.
    const platform::dispatch::QueueRef queue = platform::dispatch::Queue::createSerial(QStringLiteral("Kinds"));
    queue->async([fromQueue, returned] {
        ParameterPickerType::typeForParameterDisclosure(4, [fromQueue](Kind kind) { fromQueue->append(kind); });
        *returned = true;
    });
    // The main queue has to keep running during the wait, as the call on the other queue needs the
    // main thread to look for the camera. A blocking wait here would hold up both.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return returned->load(); }, 20000));
    EXPECT_EQ(*fromQueue, QList<Kind>{expected});
    platform::dispatch::runMainFor(20);
    EXPECT_EQ(questions, 0);
}

// Test names allow no blanks, so these differ from the readable names used for printing.
std::string cameraName(const ::testing::TestParamInfo<Camera> &info)
{
    static const char *const names[] = {"NoCamera", "Granted", "Denied", "Restricted"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Cameras, DisclosureKinds, ::testing::Values(Camera::Absent, Camera::Granted, Camera::Denied, Camera::Restricted),
                         cameraName);

// Uses no fixture and therefore sets camera and permission itself. The sweep from -3 to 12 covers
// the known types with some values on either side.
TEST(DisclosureKindsAll, NoTypeGivesCollectionViewList_OnlyFourGivesQr)
{
    ParameterPickerType::setCameraAvailability([] { return true; });
    ASSERT_TRUE(Privacy::setAuthorizationStatus(Resource::Camera, AuthorizationStatus::Authorized));
    for (qint32 d = -3; d <= 12; ++d) {
        ParameterPickerType::typeForParameterDisclosure(d, [d](Kind kind) {
            EXPECT_NE(kind, Kind::collectionViewList) << d;
            EXPECT_EQ(kind == Kind::qr, d == 4) << d;
        });
    }
    // The availability is static and would outlive this test, so the lambda set above is replaced
    // by an empty function.
    ParameterPickerType::setCameraAvailability({});
}

// The parameter is the answer given to the permission question, true for allowed.
class UndecidedCamera : public FormModelTest, public ::testing::WithParamInterface<bool>
{
};

// Goes through three stages: nothing is given when the call returns, nothing while the question is
// open, and one kind after the answer, qr if allowed and text if refused.
TEST_P(UndecidedCamera, Scanner_AsksOnce_AnswerArrivesLaterOnTheMainQueue)
{
    setCameraStatus(AuthorizationStatus::NotDetermined);
    int questions = 0;
    Privacy::Answer pending;
    Privacy::setPrompt([&](Resource resource, Privacy::Answer answer) {
        EXPECT_EQ(resource, Resource::Camera);
        ++questions;
        // Keeps the answer callback without calling it, which leaves the question open until the
        // test decides to answer.
        pending = std::move(answer);
    });
    QList<Kind> kinds;
    bool onMain = false;
    ParameterPickerType::typeForParameterDisclosure(4, [&](Kind kind) {
        kinds.append(kind);
        onMain = onMainThread();
    });
    EXPECT_TRUE(kinds.isEmpty());
    // The question need not have been asked when the call returns, so the main queue runs until
    // the callback has arrived.
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return bool(pending); }, 20000));
    platform::dispatch::runMainFor(20);
    EXPECT_TRUE(kinds.isEmpty());
    pending(GetParam());
    ASSERT_TRUE(platform::dispatch::runMainUntil([&] { return !kinds.isEmpty(); }, 20000));
    // Runs on after the first kind, so that a second completion or a repeated question would be
    // noticed by the checks below.
    platform::dispatch::runMainFor(20);
    EXPECT_EQ(kinds, QList<Kind>{GetParam() ? Kind::qr : Kind::text});
    EXPECT_TRUE(onMain);
    EXPECT_EQ(questions, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, UndecidedCamera, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Allowed" : "Refused"; });

TEST(ParameterPickerTypeValue, EqualByCase_HashByCase)
{
    EXPECT_EQ(ParameterPickerType(Kind::qr), Kind::qr);
    EXPECT_NE(ParameterPickerType(Kind::qr), Kind::text);
    // Equal values must have equal hashes, or lookups in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(ParameterPickerType(Kind::photos)), qHash(ParameterPickerType(Kind::photos)));
    EXPECT_EQ(ParameterPickerType(), Kind::none);
}

// ---- Source kinds ----

class SourceKinds : public FormModelTest
{
protected:
    // A null QString passed for one of the texts stands for a field without a value; the tests
    // below use this to leave out the type, the ID or the name.
    static Ref<ZLReportParameterizedSource> reportSource(const QString &type, const QString &sourceID, const QString &mapTo)
    {
        Ref<ZLReportParameterizedSource> source = main()->insert<ZLReportParameterizedSource>();
        source->setSourceType(type);
        source->setSourceID(sourceID);
        source->setMapToParameterName(mapTo);
        return source;
    }

    // The kinds of a report parameterized list with one source record.
    static QList<Source> ofOneSource(const QString &type, const QString &sourceID, const QString &mapTo)
    {
        Ref<ZLReportParameterizedParameter> parameter = main()->insert<ZLReportParameterizedParameter>();
        // The temporary Ref lives until the end of this statement, so the raw pointer is valid
        // throughout the call.
        parameter->addSourcesObject(reportSource(type, sourceID, mapTo).get());
        return Source::sourcesForParameter(*parameter);
    }
};

TEST_F(SourceKinds, TypeText_ComparedWholeIgnoringCase_NotTrimmed)
{
    const QString name = QStringLiteral("User");
    struct Case
    {
        QString type;
        QList<Source> expected;
    };
    // The ID S1 is present in all rows, but only column and parameter carry it into the result. An
    // empty expected list means the type was not recognised, as for "Param", which is only the
    // beginning of a known type, or for texts with a blank at either end.
    const QList<Case> cases = {
        {QStringLiteral("Login"), {Source::login(name)}},
        {QStringLiteral("login"), {Source::login(name)}},
        {QStringLiteral("LOGIN"), {Source::login(name)}},
        {QStringLiteral(" Login"), {}},
        {QStringLiteral("Login "), {}},
        {QStringLiteral("gpslocation"), {Source::gpsCoords(name)}},
        {QStringLiteral("MOBILEDATETIME"), {Source::dateTime(name)}},
        {QStringLiteral("column"), {Source::column(QStringLiteral("S1"), name)}},
        {QStringLiteral("PARAMETER"), {Source::parameter(QStringLiteral("S1"), name)}},
        {QStringLiteral("Param"), {}},
        {QStringLiteral(""), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ofOneSource(c.type, QStringLiteral("S1"), name), c.expected) << c.type.toStdString();
}

TEST_F(SourceKinds, SourceID_NeededByColumnAndParameterOnly_MapToNameOptional)
{
    EXPECT_EQ(ofOneSource(QStringLiteral("Parameter"), QStringLiteral("P_SITE"), QStringLiteral("Site")),
              QList<Source>{Source::parameter(QStringLiteral("P_SITE"), QStringLiteral("Site"))});
    // A missing name does not drop the record: the kind is still built, with its name absent.
    const QList<Source> unnamed = ofOneSource(QStringLiteral("Parameter"), QStringLiteral("P_SITE"), QString());
    ASSERT_EQ(unnamed.size(), 1);
    EXPECT_EQ(unnamed.first().kind(), Source::Kind::parameter);
    EXPECT_EQ(unnamed.first().parameterID(), QStringLiteral("P_SITE"));
    EXPECT_FALSE(unnamed.first().mapToParameterName());
    // With a null ID, column and parameter have nothing to refer to, so the record gives no kind.
    // The GPS kind further down needs no ID and is kept.
    EXPECT_TRUE(ofOneSource(QStringLiteral("Parameter"), QString(), QStringLiteral("Site")).isEmpty());
    EXPECT_TRUE(ofOneSource(QStringLiteral("Column"), QString(), QStringLiteral("Site")).isEmpty());
    // An empty source ID is still one.
    EXPECT_EQ(ofOneSource(QStringLiteral("Column"), QStringLiteral(""), QString()), QList<Source>{Source::column(QStringLiteral(""))});
    EXPECT_EQ(ofOneSource(QStringLiteral("GPSLocation"), QString(), QString()), QList<Source>{Source::gpsCoords()});
    // A record without a type is left out.
    EXPECT_TRUE(ofOneSource(QString(), QStringLiteral("P_SITE"), QStringLiteral("Site")).isEmpty());
}

TEST_F(SourceKinds, ParameterizedList_ThreeRecordsOneUnknown_GivesTwo)
{
    Ref<ZLActionParameterizedParameter> parameter = main()->insert<ZLActionParameterizedParameter>();
    // "Sensor" is no known type. It must be skipped without stopping the others, which leaves two
    // kinds from three records.
    for (const char *type : {"Login", "Sensor", "Column"}) {
        Ref<ZLActionParameterizedSource> source = main()->insert<ZLActionParameterizedSource>();
        source->setSourceType(QString::fromLatin1(type));
        source->setSourceID(QStringLiteral("C4"));
        source->setMapToParameterName(QStringLiteral("Name"));
        parameter->addSourcesObject(source.get());
    }
    const QList<Source> sources = Source::sourcesForParameter(*parameter);
    ASSERT_EQ(sources.size(), 2);
    // Membership is checked and not the order. Together with the size of two, this still fixes the
    // content completely.
    EXPECT_TRUE(sources.contains(Source::login(QStringLiteral("Name"))));
    EXPECT_TRUE(sources.contains(Source::column(QStringLiteral("C4"), QStringLiteral("Name"))));
}

TEST_F(SourceKinds, DynamicCollection_OneKindWithoutAName_NoneWithoutARecord)
{
    // A new parameter has no source record, and that gives an empty list.
    Ref<ZLReportDynamicCollectionParameter> report = main()->insert<ZLReportDynamicCollectionParameter>();
    EXPECT_TRUE(Source::sourcesForParameter(*report).isEmpty());
    Ref<ZLReportDynamicCollectionSource> source = main()->insert<ZLReportDynamicCollectionSource>();
    source->setSourceType(QStringLiteral("MobileDateTime"));
    report->setSource(source);
    // This parameter holds a single record set with setSource, so at most one kind comes out, and
    // it carries no name.
    EXPECT_EQ(Source::sourcesForParameter(*report), QList<Source>{Source::dateTime()});

    // The action classes go through the same steps as the report ones, here with a type that needs
    // an ID.
    Ref<ZLActionDynamicCollectionParameter> action = main()->insert<ZLActionDynamicCollectionParameter>();
    Ref<ZLActionDynamicCollectionSource> parent = main()->insert<ZLActionDynamicCollectionSource>();
    parent->setSourceType(QStringLiteral("Parameter"));
    parent->setSourceID(QStringLiteral("AP_REGION"));
    action->setSource(parent);
    EXPECT_EQ(Source::sourcesForParameter(*action), QList<Source>{Source::parameter(QStringLiteral("AP_REGION"))});
    // Without a source ID the one record gives nothing.
    parent->setSourceID(QString());
    EXPECT_TRUE(Source::sourcesForParameter(*action).isEmpty());
}

TEST_F(SourceKinds, OtherKinds_GiveTheEmptyList)
{
    EXPECT_TRUE(Source::sourcesForParameter(*main()->insert<ZLReportListParameter>()).isEmpty());
    EXPECT_TRUE(Source::sourcesForParameter(*main()->insert<ZLReportParameter>()).isEmpty());
    EXPECT_TRUE(Source::sourcesForParameter(*main()->insert<ZLActionParameter>()).isEmpty());
    // A parameterized list does support sources, but without any record it gives the same empty
    // result as the kinds that have none.
    EXPECT_TRUE(Source::sourcesForParameter(*main()->insert<ZLReportParameterizedParameter>()).isEmpty());
}

} // namespace
} // namespace formtest
