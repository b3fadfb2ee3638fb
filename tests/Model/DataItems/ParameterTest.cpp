/*
 * Checks how a report parameter becomes the map that is sent for it. The value is taken from the
 * selection, the stored user, the last known location, the current time or the photos, depending
 * on the parameter's type, and for dates on its data type too. The fixture's parameter() inserts
 * an object into the main context and valueID() reads back the entry that the tests compare.
 * Location permission and the last known location are shared settings, which the fixture clears
 * after a test. Values worked out while encoding must not be written back to the selected value.
 */
#include "DataItemsTestSupport.h"

#include "Model/CoreData/ZLParameter.h"
#include "Model/CoreData/ZLPhoto.h"
#include "Model/CoreData/ZLReportParameter.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/GeneralHelpers.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLLocationHandler.h"

#include <QImage>
#include <QRegularExpression>

namespace dataitems {
namespace {

class ParameterTest : public DataItemStoreTest
{
protected:
    void TearDown() override
    {
        // Both settings outlive the fixture. With a permission and a position left over, a later
        // test that expects an empty location would get coordinates.
        ZLLocationHandler::setPermissionForTesting(false);
        ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
        DataItemStoreTest::TearDown();
    }

    // The object is inserted but not saved. An omitted selected value stays a null string, which
    // the location and date tests rely on to show that encoding stored nothing.
    static Ref<ZLReportParameter> parameter(const QString &type, const QString &selectedValue = {}, int typePriority = 0,
                                            const QString &dataType = {}, const QString &name = QStringLiteral("Label"))
    {
        Ref<ZLReportParameter> p = main()->insert<ZLReportParameter>();
        p->setParameterID(QStringLiteral("P1"));
        p->setName(name);
        p->setType(type);
        p->setDataType(dataType);
        p->setTypePriority(typePriority);
        p->setSelectedValue(selectedValue);
        return p;
    }

    // A missing ValueID would read as empty text here as well; the encoding table below therefore
    // also checks that the map has its four entries.
    static QString valueID(const Ref<ZLReportParameter> &p) { return p->parameterValuesAndIds().value("ValueID").toString(); }
};

TEST_F(ParameterTest, AutomaticParameters_RecognisedByNameOrType)
{
    // Names are matched with their brackets and by case, so "[login]" is an ordinary parameter.
    // The date and time kind is recognised by its type and not by its name: "MobileDateTime" as a
    // name has no effect.
    struct Case
    {
        const char *name;
        const char *type;
        bool login, location, dateTime;
    } cases[] = {
        {"[Login]", "FreeText", true, false, false},
        {"Anything", "Login", true, false, false},
        {"[login]", "FreeText", false, false, false},
        {"[GPSLocation]", "FreeText", false, true, false},
        {"Where", "GPSLocation", false, true, false},
        {"MobileDateTime", "FreeText", false, false, false},
        {"When", "MobileDateTime", false, false, true},
    };
    for (const Case &c : cases) {
        Ref<ZLReportParameter> p = parameter(c.type, {}, 0, {}, c.name);
        EXPECT_EQ(p->isLoginParameter(), c.login) << c.name << " " << c.type;
        EXPECT_EQ(p->isGPSLocationParameter(), c.location) << c.name << " " << c.type;
        EXPECT_EQ(p->isMobileDateTime(), c.dateTime) << c.name << " " << c.type;
    }
}

TEST_F(ParameterTest, Encoding_PlainValuesAndDatesByDataTypeAndPriority)
{
    // A System.DateTime selection is read and written out in full: "Jan-05-2017" gains midnight
    // and "Jan-05-2017 14:30" gains its seconds. "2017-01-05" is not in a form it reads and gives
    // empty text, while the same text under "datetime" is passed on untouched. A priority of 7
    // gives empty text even for a plain string.
    struct Case
    {
        const char *type;
        const char *dataType;
        int priority;
        const char *selected;
        const char *expected;
    } cases[] = {
        {"FreeText", "System.String", 0, "hello", "hello"},
        {"DateTimePicker", "System.DateTime", 0, "Jan-05-2017", "Jan-05-2017 00:00:00"},
        {"DateTimePicker", "System.DateTime", 0, "Jan-05-2017 14:30", "Jan-05-2017 14:30:00"},
        {"DateTimePicker", "System.DateTime", 0, "2017-01-05", ""},
        {"DateTimePicker", "datetime", 0, "2017-01-05", "2017-01-05"},
        {"DateTimePicker", "System.TimeSpan", 0, "14:30", "14:30"},
        {"FreeText", "System.String", 0, "", ""},
        {"FreeText", "System.String", 7, "hello", ""},
        {"DataItemSimpleList", "", 1, "Paris", ""}, // no chosen rows on a plain parameter
        {"Image", "", 0, "photo", "photo"},         // no photos: the plain value
    };
    for (const Case &c : cases) {
        Ref<ZLReportParameter> p = parameter(c.type, c.selected, c.priority, c.dataType);
        const QVariantMap encoded = p->parameterValuesAndIds();
        EXPECT_EQ(encoded.value("ValueID").toString(), c.expected) << c.type << " " << c.selected;
        EXPECT_EQ(encoded.value("ValueLabel").toString(), c.expected) << c.type << " " << c.selected;
        EXPECT_EQ(encoded.value("ParameterID").toString(), "P1");
        EXPECT_EQ(encoded.value("ParameterLabel").toString(), "Label");
        // Exactly the four keys checked above, with no extra entry for any kind.
        EXPECT_EQ(encoded.size(), 4);
        EXPECT_EQ(p->parameterValuesCount(), 0u);
    }
    // Null ID, name and value must still give four real strings. isNull() tells a null string from
    // an empty one, and a missing key would read as null too.
    Ref<ZLReportParameter> unnamed = parameter("FreeText", {}, 0, {}, QString());
    unnamed->setParameterID(QString());
    const QVariantMap empty = unnamed->parameterValuesAndIds();
    for (const char *key : {"ParameterID", "ParameterLabel", "ValueID", "ValueLabel"}) {
        EXPECT_TRUE(empty.value(key).canConvert<QString>());
        EXPECT_FALSE(empty.value(key).toString().isNull()) << key;
    }
}

TEST_F(ParameterTest, Encoding_LoginSendsStoredUserNameAndIsNeverStored)
{
    Ref<ZLReportParameter> p = parameter("Login", "typed");
    // With no user stored the value is empty; the typed selection is not used in its place.
    EXPECT_EQ(valueID(p), "");
    Ref<ZLUser> user = main()->insert<ZLUser>();
    user->setUserName("maria");
    // Saves the parameter as well as the user, so that hasChanges() at the end can be true only
    // through a write made by the encoding.
    ASSERT_TRUE(main()->save());
    EXPECT_EQ(valueID(p), "maria");
    EXPECT_EQ(p->parameterValuesAndIds().value("ValueLabel").toString(), "maria");
    EXPECT_EQ(p->selectedValue(), "typed");
    EXPECT_FALSE(main()->hasChanges());
}

TEST_F(ParameterTest, Encoding_LocationNeedsPermissionAndAFix)
{
    Ref<ZLReportParameter> p = parameter("GPSLocation");
    // A known position alone is not enough: without permission the value stays empty.
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(ZLLocation{32.0853, 34.7818});
    EXPECT_EQ(valueID(p), "");
    ZLLocationHandler::setPermissionForTesting(true);
    // Latitude, a comma, then longitude, with six decimals: 32.0853 becomes 32.085300.
    EXPECT_EQ(valueID(p), "32.085300,34.781800");
    ZLLocationHandler::defaultHandler().setLastKnownLocationForTesting(std::nullopt);
    EXPECT_EQ(valueID(p), "");
    EXPECT_TRUE(p->selectedValue().isNull());
}

TEST_F(ParameterTest, Encoding_DeviceDateTimeIsNowInServerForm)
{
    Ref<ZLReportParameter> p = parameter("MobileDateTime");
    // The sent text has whole seconds, so it may lie before the moment the test began. At
    // 12:00:05.700 it reads 12:00:05; the lower bound is 12:00:04.700 less its 700 ms, which is
    // 12:00:04.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString text = valueID(p);
    // Reading with the exact expected form makes a value in any other form invalid, which the
    // ASSERT reports along with the text.
    ZLDateFormatter reader;
    reader.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    const QDateTime sent = reader.dateFromString(text);
    ASSERT_TRUE(sent.isValid()) << text.toStdString();
    EXPECT_GE(sent, before.addMSecs(-before.time().msec()));
    EXPECT_LE(sent, QDateTime::currentDateTime());
    EXPECT_TRUE(p->selectedValue().isNull());
}

TEST_F(ParameterTest, Encoding_ImagesAsLowerCaseHexJpegScaledIntoTheirBox)
{
    // The expected sizes are pixels of a device of scale 1.
    const DeviceScaleOne scaleOne;
    // The picture is twice as wide as high and smaller than any expected result, so it must be
    // enlarged with its ratio kept: 50 by 25 doubles to 100 by 50 for size 1, and grows six times
    // to 300 by 150 for size 3. Size 0 gives the same as 3, and a signature is sent at that size
    // even when its image size is 1.
    QImage picture(50, 25, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case
    {
        const char *type;
        int imageSize;
        QSize expected;
    } cases[] = {
        {"Image", 1, {100, 50}}, {"Image", 2, {200, 100}}, {"Image", 3, {300, 150}}, {"Image", 0, {300, 150}}, {"Signature", 1, {300, 150}},
    };
    for (const Case &c : cases) {
        Ref<ZLReportParameter> p = parameter(c.type, "x");
        p->setImageSize(c.imageSize);
        // A new photo belongs to nothing yet, so the test links it: a signature has a link of its
        // own, apart from the list of photos.
        Ref<ZLPhoto> photo = p->newPhoto();
        photo->setImage(picture);
        if (QLatin1String(c.type) == QLatin1String("Signature"))
            p->setSignaturePhoto(photo);
        else
            p->addPhotosObject(photo.get());
        const QString hex = valueID(p);
        // QByteArray::fromHex skips characters that are not hex digits, so the decoding below
        // would not notice stray ones. This pattern does, and it also rejects capitals and empty
        // text.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(hex).hasMatch());
        EXPECT_TRUE(hex.startsWith("ffd8")); // JPEG start of image
        const QImage sent = QImage::fromData(QByteArray::fromHex(hex.toLatin1()), "JPEG");
        EXPECT_EQ(sent.size(), c.expected) << c.type << " " << c.imageSize;
    }
    // A null image gives empty text and not the hex of an empty file.
    EXPECT_EQ(GeneralHelpers::dataStringForImage(QImage(), QSizeF(100, 100)), "");
}

TEST_F(ParameterTest, NewPhoto_IsDatedAndLinkedToNothing)
{
    Ref<ZLReportParameter> p = parameter("Image");
    Ref<ZLPhoto> photo = p->newPhoto();
    ASSERT_TRUE(photo);
    EXPECT_TRUE(photo->date().isValid());
    // It is for the caller to make the photo one of the list or the signature, so until then it
    // must count as neither.
    EXPECT_EQ(p->photosCount(), 0);
    EXPECT_FALSE(p->signaturePhoto());
    EXPECT_TRUE(p->photosArray().isEmpty());
}

TEST_F(ParameterTest, SourcesCheck_IsNoForKindsWithoutParameterizedSources)
{
    // Both are plain report parameters. Even the type text "ParameterizedList" gives such an
    // object no sources to look through, so the answer is no.
    EXPECT_FALSE(parameter("ParameterizedList")->hasNoneTrigerSourceInSources());
    EXPECT_FALSE(parameter("FreeText")->hasNoneTrigerSourceInSources());
}

} // namespace
} // namespace dataitems
