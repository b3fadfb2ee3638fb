// The parameter values as they go to the publisher: the two texts of each rule, in the rules'
// order, and the report and action dictionaries made from them.

#include "tests/parameters/form/FormTestSupport.h"

#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/ZLLocationHandler.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace formtest {
namespace {

using Pair = ParameterViewModel::ValuesAndIds;

// Sets a type word, a picker kind and a selected value on a view model and checks the pair of
// texts, labels and IDs, that it gives. Some type words decide the pair by themselves, such as
// List or Table; otherwise the picker kind does, and a date picker comes before the type
// MobileDateTime. Other values come from outside the model: the stored user name, the device's
// position and the clock. Most tests go through expectPair, and the last one with the fixture
// checks the dictionaries that carry these texts.
class ValueSerialisation : public FormModelTest
{
protected:
    void TearDown() override
    {
        // The permission and the default handler's position outlive a test, so they are put back
        // here; a later test would otherwise start with them.
        ZLLocationHandler::setPermissionForTesting(false);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        FormModelTest::TearDown();
    }

    static std::shared_ptr<TestViewModel> model(const QString &type, ParameterPickerType picker = ParameterPickerType::none)
    {
        auto m = newModel();
        m->setParameterType(type);
        m->setPickerType(picker);
        return m;
    }

    // With withImage false the photo has no image at all, and the two sizes are ignored.
    static Ref<ZLPhoto> photo(int width, int height, bool withImage = true)
    {
        Ref<ZLPhoto> p = main()->insert<ZLPhoto>();
        if (withImage) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            p->setImage(image);
        }
        return p;
    }

    // The size of the JPEG a value text holds.
    static QSize jpegSize(const QString &hex)
    {
        QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        return reader.size();
    }

    // Qt compares a null QString and an empty one as equal, so callers may pass QString() for an
    // empty text. The last two checks then insist that the pair itself holds empty texts and not
    // null ones.
    static void expectPair(const ParameterViewModel &m, const QString &labels, const QString &ids)
    {
        const Pair pair = m.parameterModelValuesAndIds();
        EXPECT_EQ(pair.valueLabels, labels);
        EXPECT_EQ(pair.valueIDs, ids);
        EXPECT_FALSE(pair.valueLabels.isNull());
        EXPECT_FALSE(pair.valueIDs.isNull());
    }
};

// For these types the type word decides before the picker kind: the selected text is ignored
// although the kind is text. A list that was never set and an empty one give the same empty pair.
TEST_F(ValueSerialisation, ListTypes_JoinIDsAndNamesInListOrder_WhateverThePickerKind)
{
    for (const char *type : {"DataItemSimpleList", "DataItemColorSimpleList", "DynamicCollection", "ParameterizedList", "List"}) {
        SCOPED_TRACE(type);
        auto m = model(QString::fromLatin1(type), ParameterPickerType::text);
        m->setSelectedText(QStringLiteral("ignored"));
        expectPair(*m, QString(), QString());
        m->setSelectedValuesList(QList<ParameterListValue>{});
        expectPair(*m, QString(), QString());
        // The texts follow the list, not the leading numbers 4, 1 and 9. Sorted by those numbers
        // the IDs would read 12,7,3 instead of 7,12,3.
        m->setSelectedValuesList(QList<ParameterListValue>{{4, QStringLiteral("7"), QStringLiteral("North"), false},
                                                           {1, QStringLiteral("12"), QStringLiteral("South"), true},
                                                           {9, QStringLiteral("3"), QStringLiteral("A,\"{b}\""), false}});
        // The server's own format: nothing quoted or escaped.
        expectPair(*m, QStringLiteral("North,South,A,\"{b}\""), QStringLiteral("7,12,3"));
    }
}

TEST_F(ValueSerialisation, TypeWords_AreComparedExactly)
{
    // The lower-case word is not the type List, so the selected list is passed over and the text
    // picker supplies both texts.
    auto m = model(QStringLiteral("list"), ParameterPickerType::text);
    m->setSelectedValuesList(QList<ParameterListValue>{listValue(0, QStringLiteral("7"))});
    m->setSelectedText(QStringLiteral("typed"));
    expectPair(*m, QStringLiteral("typed"), QStringLiteral("typed"));
}

TEST_F(ValueSerialisation, Table_WrapsEachCellInQuotesAndEachRowInBraces)
{
    auto cell = [](const QString &text) {
        auto c = model(QStringLiteral("FreeText"), ParameterPickerType::text);
        c->setSelectedText(text);
        return ParameterViewModel::Ref(c);
    };
    auto table = model(QStringLiteral("Table"), ParameterPickerType::parametersCompose);
    expectPair(*table, QString(), QString());
    table->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{});
    expectPair(*table, QString(), QString());

    table->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{{cell(QStringLiteral("a")), cell(QStringLiteral("b"))},
                                                                           {cell(QStringLiteral("c")), cell(QStringLiteral("d\",}"))}});
    // Commas join the cells inside the braces and the rows outside them. The quote, comma and
    // brace of the last cell go through as they are, so d",} becomes "d",}" in the row.
    expectPair(*table, QStringLiteral("{\"a\",\"b\"},{\"c\",\"d\",}\"}"), QStringLiteral("{\"a\",\"b\"},{\"c\",\"d\",}\"}"));

    // One cell holding a list of two values: one quoted text with both, not one per value.
    auto list = model(QStringLiteral("List"), ParameterPickerType::tableViewList);
    list->setSelectedValuesList(QList<ParameterListValue>{{0, QStringLiteral("7"), QStringLiteral("North"), false},
                                                          {1, QStringLiteral("12"), QStringLiteral("South"), false}});
    table->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{{list}});
    expectPair(*table, QStringLiteral("{\"North,South\"}"), QStringLiteral("{\"7,12\"}"));

    // A row without cells keeps its place as {}, so the rows after it do not move up.
    table->setSelectedComposedModels(QList<QList<ParameterViewModel::Ref>>{{}, {cell(QStringLiteral("x"))}});
    expectPair(*table, QStringLiteral("{},{\"x\"}"), QStringLiteral("{},{\"x\"}"));
}

TEST_F(ValueSerialisation, Table_OfAThousandRows_KeepsEveryRowInOrder)
{
    QList<QList<ParameterViewModel::Ref>> rows;
    for (int i = 0; i < 1000; ++i) {
        auto c = model(QStringLiteral("FreeText"), ParameterPickerType::text);
        c->setSelectedText(QString::number(i));
        rows.append({c});
    }
    // The picker kind stays none here: the type word Table is enough to reach the composed rows.
    auto table = model(QStringLiteral("Table"));
    table->setSelectedComposedModels(rows);
    // Each row is a single cell of digits, so the commas are exactly the row separators and the
    // split gives one piece per row. With two cells in each row it would give 2000.
    const QStringList groups = table->parameterModelValuesAndIds().valueIDs.split(QLatin1Char(','));
    ASSERT_EQ(groups.size(), 1000);
    EXPECT_EQ(groups.first(), QStringLiteral("{\"0\"}"));
    EXPECT_EQ(groups.last(), QStringLiteral("{\"999\"}"));
}

TEST_F(ValueSerialisation, Date_IsWrittenWithEnglishMonthsInTheDeviceZone)
{
    auto m = model(QStringLiteral("Date"), ParameterPickerType::date);
    expectPair(*m, QString(), QString());
    // The moment is made in the system's zone, so the expected digits hold whatever zone the
    // machine is in.
    m->setSelectedDate(QDateTime(QDate(2018, 3, 5), QTime(14, 7, 9), QTimeZone::systemTimeZone()));
    expectPair(*m, QStringLiteral("Mar-05-2018 14:07:09"), QStringLiteral("Mar-05-2018 14:07:09"));
    // A date picker wins over the hidden types.
    m->setParameterType(QStringLiteral("MobileDateTime"));
    expectPair(*m, QStringLiteral("Mar-05-2018 14:07:09"), QStringLiteral("Mar-05-2018 14:07:09"));
}

TEST_F(ValueSerialisation, TextAndQR_SendTheTextAsItIs)
{
    for (ParameterPickerType picker : {ParameterPickerType::text, ParameterPickerType::qr}) {
        // The type Login with kind none sends the stored user name; with a text or QR picker the
        // selected text is sent instead.
        auto m = model(QStringLiteral("Login"), picker);
        m->setSelectedText(QStringLiteral("abc"));
        expectPair(*m, QStringLiteral("abc"), QStringLiteral("abc"));
    }
}

TEST_F(ValueSerialisation, KindsWithoutAValue_GiveEmptyTexts)
{
    for (ParameterPickerType picker : {ParameterPickerType::time, ParameterPickerType::none, ParameterPickerType::collectionViewList,
                                       ParameterPickerType::parameterizedSearch, ParameterPickerType::parametersCompose,
                                       ParameterPickerType::signature, ParameterPickerType::photos}) {
        auto m = model(QStringLiteral("Time"), picker);
        // A text and a date are both set, so the empty pair shows that these kinds read neither.
        m->setSelectedText(QStringLiteral("x"));
        m->setSelectedDate(QDateTime::currentDateTime());
        expectPair(*m, QString(), QString());
    }
}

TEST_F(ValueSerialisation, Login_SendsTheStoredUserName_OrNothingWithoutOne)
{
    auto m = model(QStringLiteral("Login"));
    expectPair(*m, QString(), QString());
    Ref<ZLUser> user = main()->insert<ZLUser>();
    user->setUserName(QStringLiteral("demo@zenlark.example"));
    save();
    // The same model gave empty texts before the user existed, so the name is looked up on each
    // call.
    expectPair(*m, QStringLiteral("demo@zenlark.example"), QStringLiteral("demo@zenlark.example"));
}

TEST_F(ValueSerialisation, Position_LatitudeFirst_InTheShortestExactForm)
{
    auto m = model(QStringLiteral("GPSLocation"));
    ZLLocationHandler &handler = ZLLocationHandler::defaultHandler();
    // A known position is withheld while the permission is missing, and in the next step the
    // permission alone gives nothing without a position. Both are needed.
    handler.setLastKnownLocationForTesting(ZLLocation{32.5, -117.25});
    ZLLocationHandler::setPermissionForTesting(false);
    expectPair(*m, QString(), QString());

    ZLLocationHandler::setPermissionForTesting(true);
    handler.setLastKnownLocationForTesting(std::nullopt);
    expectPair(*m, QString(), QString());

    // Whole degrees keep one decimal, as in 35.0. The long latitude comes down to 15 significant
    // digits, 51.1234567890123, and a small number takes an exponent of two digits, 1e-05.
    const struct
    {
        double latitude, longitude;
        const char *text;
    } cases[] = {
        {32.5, -117.25, "32.5,-117.25"},
        {35.0, 139.75, "35.0,139.75"},
        {0.0, -180.0, "0.0,-180.0"},
        {51.123456789012345, 0.00001, "51.1234567890123,1e-05"},
    };
    for (const auto &c : cases) {
        handler.setLastKnownLocationForTesting(ZLLocation{c.latitude, c.longitude});
        expectPair(*m, QString::fromLatin1(c.text), QString::fromLatin1(c.text));
    }
    // A latitude without a finite value empties the whole pair; the valid longitude 10.0 is not
    // sent alone.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        handler.setLastKnownLocationForTesting(ZLLocation{bad, 10.0});
        expectPair(*m, QString(), QString());
    }
}

TEST_F(ValueSerialisation, MobileDateTime_IsTheMomentOfTheCall)
{
    auto m = model(QStringLiteral("MobileDateTime"));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const Pair pair = m->parameterModelValuesAndIds();
    const QDateTime read = ParameterViewModel::dateFromString(pair.valueIDs);
    ASSERT_TRUE(read.isValid()) << pair.valueIDs.toStdString();
    // The text holds whole seconds, so the value read back can lie just before the call. A call at
    // 14:07:09.800 reads back as 14:07:09, while the lower bound, a second earlier and without its
    // milliseconds, is 14:07:08.
    EXPECT_GE(read, before.addMSecs(-before.time().msec()));
    EXPECT_LE(read, QDateTime::currentDateTime().addSecs(1));
    EXPECT_EQ(pair.valueLabels, pair.valueIDs);
}

// For an Image the photo sizes 1, 2 and 3 give boxes 100, 200 and 300 wide, and 0 and -4 get the
// largest. A Signature has the 300 by 150 box for both sizes tried.
TEST_F(ValueSerialisation, Photos_OnlyTheFirst_InItsBox)
{
    const struct
    {
        const char *type;
        qint64 photoSize;
        QSize expected;
    } cases[] = {
        {"Image", 1, {100, 50}}, {"Image", 2, {200, 100}}, {"Image", 3, {300, 150}},
        {"Image", 0, {300, 150}}, {"Image", -4, {300, 150}}, {"Signature", 1, {300, 150}},
        {"Signature", 2, {300, 150}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.photoSize));
        auto m = model(QString::fromLatin1(c.type), ParameterPickerType::photos);
        m->setPhotoSize(c.photoSize);
        // The first photo has the 2 to 1 shape of the boxes. The others are 1 to 9 and 1 to 1, so
        // either of them scaled in proportion would fail the ratio check below.
        m->setSelectedPhotos(QList<Ref<ZLPhoto>>{photo(40, 20), photo(10, 90), photo(5, 5)});
        const Pair pair = m->parameterModelValuesAndIds();
        // A JPEG begins with the bytes ff d8 ff, here as lower-case hexadecimal text.
        EXPECT_TRUE(pair.valueIDs.startsWith(QStringLiteral("ffd8ff")));
        EXPECT_EQ(pair.valueIDs, pair.valueLabels);
        // At the screen's scale.
        const QSize size = jpegSize(pair.valueIDs);
        // Multiplying crosswise compares the ratios without rounding. At a scale of 2 the 100 by
        // 50 box gives 200 by 100, and 200 * 50 equals 100 * 100. The width check then rules out
        // an image smaller than its box.
        EXPECT_EQ(size.width() * c.expected.height(), size.height() * c.expected.width());
        EXPECT_GE(size.width(), c.expected.width());
    }
}

TEST_F(ValueSerialisation, Photos_WithoutAFirstImage_GiveEmptyTexts)
{
    auto m = model(QStringLiteral("Signature"), ParameterPickerType::signature);
    expectPair(*m, QString(), QString());
    m->setSelectedPhotos(QList<Ref<ZLPhoto>>{});
    expectPair(*m, QString(), QString());
    // The first photo has no image and the second does, yet nothing is sent: the second does not
    // stand in for the first.
    m->setSelectedPhotos(QList<Ref<ZLPhoto>>{photo(0, 0, false), photo(30, 30)});
    expectPair(*m, QString(), QString());
}

TEST_F(ValueSerialisation, Dictionaries_HaveExactlyTheirKeys)
{
    auto m = model(QStringLiteral("List"), ParameterPickerType::tableViewList);
    m->setParameterName(QStringLiteral("Region"));
    m->setActionID(QStringLiteral("A9"));
    m->setStudioDataType(QStringLiteral("System.Int32"));
    m->setDefaultTextValue(QStringLiteral("7"));
    // Whole maps are compared, so an extra key fails as much as a missing one. The two value keys
    // are present before anything is selected, with empty texts.
    EXPECT_EQ(m->reportParameterValues(), (QVariantMap{{QStringLiteral("ParameterID"), QStringLiteral("P")},
                                                       {QStringLiteral("ParameterLabel"), QStringLiteral("Region")},
                                                       {QStringLiteral("ValueID"), QStringLiteral("")},
                                                       {QStringLiteral("ValueLabel"), QStringLiteral("")}}));
    m->setSelectedValuesList(QList<ParameterListValue>{{0, QStringLiteral("7"), QStringLiteral("North"), false},
                                                       {1, QStringLiteral("12"), QStringLiteral("South"), false},
                                                       {2, QStringLiteral("15"), QStringLiteral("East"), false}});
    EXPECT_EQ(m->reportParameterValues().value(QStringLiteral("ValueID")), QStringLiteral("7,12,15"));
    EXPECT_EQ(m->reportParameterValues().value(QStringLiteral("ValueLabel")), QStringLiteral("North,South,East"));
    // The action's dictionary has no label for the value: SelectedValue carries the IDs 7,12,15,
    // and the names North, South and East are left out.
    EXPECT_EQ(m->actionParameterValues(), (QVariantMap{{QStringLiteral("DataType"), QStringLiteral("System.Int32")},
                                                       {QStringLiteral("DefaultValue"), QStringLiteral("7")},
                                                       {QStringLiteral("Type"), QStringLiteral("List")},
                                                       {QStringLiteral("ParameterID"), QStringLiteral("P")},
                                                       {QStringLiteral("ParameterText"), QStringLiteral("Region")},
                                                       {QStringLiteral("ActionID"), QStringLiteral("A9")},
                                                       {QStringLiteral("SelectedValue"), QStringLiteral("7,12,15")}}));
}

// Minus zero keeps its sign and one decimal, and 0.1 comes out short, without the further digits
// of its binary value.
TEST(PositionText, MatchesTheNumberForms)
{
    EXPECT_EQ(ParameterViewModel::positionText(-0.0), QStringLiteral("-0.0"));
    EXPECT_EQ(ParameterViewModel::positionText(1e-5), QStringLiteral("1e-05"));
    EXPECT_EQ(ParameterViewModel::positionText(-117.25), QStringLiteral("-117.25"));
    EXPECT_EQ(ParameterViewModel::positionText(0.1), QStringLiteral("0.1"));
}

} // namespace
} // namespace formtest
