/*
 * Feeds single report summaries through the catalogue import and checks which record each JSON
 * shape produces. The summary text is wrapped in a catalogue of one application and one folder,
 * imported, and the report with ID R1 is then looked up in the store. The tests cover defaults for
 * missing keys, conversion of loosely typed values, a second import over an existing report, and
 * entries without a usable ID.
 */
#include "tests/import/ImportTestSupport.h"

#include "Model/CoreData/ZLReport.h"
#include "Model/CoreData/ZLReportAppearance.h"
#include "Model/ZLFormats.h"

namespace importtest {
namespace {

class ReportSummaryImportTest : public ImportTest
{
protected:
    // The text is pasted into the Reports list as it stands, so a caller may pass several
    // comma-separated entries. The result is null if no report R1 is in the store afterwards,
    // which is why callers assert it before use.
    static Ref<ZLReport> importSummary(const char *summary)
    {
        importCatalogue(json((QByteArray(R"({"Applications": [{"ApplicationID": "A1", "Folders": [{"FolderName": "F", "Reports": [)")
                              + summary + "]}]}]}")
                                 .constData()));
        return ZLCoreData::reportWithID(QStringLiteral("R1"));
    }
};

TEST_F(ReportSummaryImportTest, Summary_WithoutOptionalKeys_TakesTheDefaults)
{
    const Ref<ZLReport> report = importSummary(R"({"ReportID": "R1"})");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->name(), QStringLiteral(""));
    EXPECT_EQ(report->type(), QStringLiteral(""));
    EXPECT_EQ(report->ordinal(), 0);
    EXPECT_FALSE(report->isDefault());
    EXPECT_FALSE(report->isHidden());
    EXPECT_FALSE(report->requireAnyParamFilled());
    EXPECT_EQ(report->cardsNames(), QStringList());
    EXPECT_EQ(report->externalCredentialsCount(), 0);
    const Ref<ZLReportAppearance> look = report->appearance();
    ASSERT_TRUE(look);
    EXPECT_EQ(look->shape(), 0);
    EXPECT_EQ(look->fontName(), QStringLiteral("IcoMoon-Free"));
    EXPECT_EQ(look->fontValue(), QStringLiteral("e92d"));
    EXPECT_EQ(look->fontColor(), QColor(255, 255, 255));
    EXPECT_EQ(look->backgroundColor(), ZLFormats::colorWithHexString(QStringLiteral("#474759")));
    // Alpha 0 makes the default content background fully transparent, whereas a missing text
    // colour is left as an invalid QColor.
    EXPECT_EQ(look->contentbackgroundColor(), QColor(255, 255, 255, 0));
    EXPECT_FALSE(look->textColor().isValid());
    EXPECT_EQ(report->reportUpdateID().size(), 36);
}

TEST_F(ReportSummaryImportTest, Summary_KeysOfEveryJsonType)
{
    // Numbers can stand in for booleans here: 1 and 1.0 both read as true, and the ordinal 3.7
    // loses its fraction and becomes 3.
    const Ref<ZLReport> report = importSummary(R"({"ReportID": "R1", "ReportName": "Sales", "ReportType": "Parameterized",
        "ReportOrdinal": 3.7, "IsDefault": 1, "IsHidden": true, "AtLeastOneParameterIsMandatory": 1.0,
        "CardsNames": ["card1", "card2"], "ReportIcon": {"Shape": "RoundedRect", "FontName": "F", "Value": "e001",
        "FontColor": "#F00", "BackgroundColor": "#00FF00", "TextColor": "#80000000"}})");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->name(), QStringLiteral("Sales"));
    EXPECT_EQ(report->type(), QStringLiteral("Parameterized"));
    EXPECT_EQ(report->ordinal(), 3);
    EXPECT_TRUE(report->isDefault());
    EXPECT_TRUE(report->isHidden());
    EXPECT_TRUE(report->requireAnyParamFilled());
    EXPECT_EQ(report->cardsNames(), (QStringList{QStringLiteral("card1"), QStringLiteral("card2")}));
    // A hidden report stays in its folder.
    ASSERT_TRUE(report->folder());
    const Ref<ZLReportAppearance> look = report->appearance();
    EXPECT_EQ(look->shape(), 1);
    EXPECT_EQ(look->fontName(), QStringLiteral("F"));
    EXPECT_EQ(look->fontValue(), QStringLiteral("e001"));
    EXPECT_EQ(look->fontColor(), QColor(255, 0, 0));
    EXPECT_EQ(look->backgroundColor(), QColor(0, 255, 0));
    // The eight-digit form puts alpha first: 0x80 is 128, followed by black.
    EXPECT_EQ(look->textColor(), QColor(0, 0, 0, 128));
}

TEST_F(ReportSummaryImportTest, SecondSummary_KeepsUpdateIDAndTextColour_ResetsTheRest)
{
    const Ref<ZLReport> first = importSummary(R"({"ReportID": "R1", "ReportIcon": {"Shape": "RoundedRect", "TextColor": "#123456"}})");
    ASSERT_TRUE(first);
    // Taken as a string before the second import, which updates the same record instead of adding
    // one.
    const QString updateID = first->reportUpdateID();
    const Ref<ZLReport> second = importSummary(R"({"ReportID": "R1", "ReportIcon": {"Shape": "Square"}})");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->reportUpdateID(), updateID);
    EXPECT_EQ(second->appearance()->shape(), 0);
    EXPECT_EQ(second->appearance()->textColor(), ZLFormats::colorWithHexString(QStringLiteral("#123456")));
    EXPECT_EQ(countOf<ZLReportAppearance>(), 1);
    EXPECT_EQ(countOf<ZLReport>(), 1);
}

TEST_F(ReportSummaryImportTest, EntriesWithoutAReportID_AreSkipped)
{
    // Just the third entry counts: the first has no ReportID and the second has a number where
    // text is needed.
    const Ref<ZLReport> report = importSummary(R"({"ReportName": "no id"}, {"ReportID": 5}, {"ReportID": "R1"})");
    ASSERT_TRUE(report);
    EXPECT_EQ(countOf<ZLReport>(), 1);
}

} // namespace
} // namespace importtest
