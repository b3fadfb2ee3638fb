// The person model read from the directory template and one data row: names, department
// colours, phone and mail with their grid columns, picture and links.

#include "DirectoryTestSupport.h"

#include "templates/lists/directory/ContactViewModel.h"

#include <gtest/gtest.h>

namespace directorytest {
namespace {

// Tests the model without showing a page: settings go on the persons template, values go in a row,
// and build() reads both.
class ContactModel : public DirectoryTest
{
protected:
    ContactViewModelRef build(const Ref<ZLDIRow> &r) { return ContactViewModel::modelForPersons(persons.get(), r.get()); }
};

// The default row identifier is 1, not 0, so the identifier alone can't tell a default model from
// that of row 1.
TEST_F(ContactModel, Defaults_AreEmptyTransparentAndRowOne)
{
    const ContactViewModel model;
    EXPECT_TRUE(model.fullName().isEmpty());
    EXPECT_EQ(model.departmentColor().alpha(), 0);
    EXPECT_EQ(model.rowID(), 1);
    EXPECT_FALSE(model.sharedCache());
    EXPECT_FALSE(model.phoneGridColumn());
    EXPECT_TRUE(model.socialNetworks().isEmpty());
}

// Names are tested for emptiness without trimming, and a separator goes only between names that
// are kept. "Ann", "", "Lee" gets one space, not two; " ", "", "Lee" gives the blank, the
// separator and "Lee", so two leading spaces. Markup passes through unchanged.
TEST_F(ContactModel, FullName_JoinsTheNonEmptyNamesWithOneSpace)
{
    const struct
    {
        const char *first;
        const char *middle;
        const char *last;
        const char *fullName;
    } cases[] = {
        {"Ann", "", "Lee", "Ann Lee"},
        {"", "", "Lee", "Lee"},
        {"", "", "", ""},
        {"Ann", "Marie", "Lee", "Ann Marie Lee"},
        // One blank is a name.
        {" ", "", "Lee", "  Lee"},
        {"<b>Ann</b>", "", "", "<b>Ann</b>"},
    };
    // Starting at 10 keeps the identifiers away from the default 1, so a model that never read its
    // row would fail.
    qint64 id = 10;
    for (const auto &c : cases) {
        const Ref<ZLDIRow> r = row(id++, {{QStringLiteral("C1"), QString::fromUtf8(c.first)},
                                          {QStringLiteral("C2"), QString::fromUtf8(c.middle)},
                                          {QStringLiteral("C3"), QString::fromUtf8(c.last)}});
        const ContactViewModelRef model = build(r);
        EXPECT_EQ(model->fullName(), QString::fromUtf8(c.fullName)) << c.fullName;
        // The identifier was already advanced when the row was made: the first pass uses 10 and
        // leaves 11, hence the subtraction.
        EXPECT_EQ(model->rowID(), id - 1);
    }
}

// A match decides the colour only if the department has one; a matched title without a colour ends
// at the template's default, just as an unknown title does.
TEST_F(ContactModel, DepartmentColour_MatchesTitlesIgnoringCaseElseTheDefault)
{
    persons->setDepartmentDefaultColor(QColor(Qt::gray));
    department(QStringLiteral("SALES"), QColor(Qt::red));
    department(QStringLiteral("Stores"), QColor());
    // Two titles without text, one empty and one null, carry different colours. The "" case
    // expects green, so picking the null title would show up as blue.
    department(QStringLiteral(""), QColor(Qt::green));
    department(QString(), QColor(Qt::blue));
    const struct
    {
        const char *department;
        QColor expected;
    } cases[] = {
        {"Sales", QColor(Qt::red)},
        {"sales", QColor(Qt::red)},
        {"Stores", QColor(Qt::gray)},   // matched, no colour: the default
        {"Marketing", QColor(Qt::gray)}, // no match
        {"", QColor(Qt::green)},        // an empty title matches an empty department
    };
    qint64 id = 1;
    for (const auto &c : cases) {
        const ContactViewModelRef model = build(row(id++, {{QStringLiteral("C5"), QString::fromUtf8(c.department)}}));
        EXPECT_EQ(model->departmentColor(), c.expected) << c.department;
    }
}

// With neither a department colour nor a default, the result must be transparent. An unset QColor
// reports alpha 255, so handing it on unchanged would fail here.
TEST_F(ContactModel, DepartmentColour_WithoutDefaultIsTransparent)
{
    persons->setDepartmentDefaultColor(QColor());
    department(QStringLiteral("Sales"), QColor());
    const ContactViewModelRef model = build(row(1, {{QStringLiteral("C5"), QStringLiteral("Sales")}}));
    EXPECT_EQ(model->departmentColor().alpha(), 0);
}

// The number and the address are not passed in; they are what person() fills in by itself. The
// grid columns are checked by identifier, to show that each value came with its own column.
TEST_F(ContactModel, PhoneAndMail_ComeWithTheirGridColumns)
{
    standardColumns();
    const ContactViewModelRef model = build(person(1, QStringLiteral("Ann"), QStringLiteral("Lee")));
    EXPECT_EQ(model->phoneNumber(), QStringLiteral("+1 206 555 0100"));
    EXPECT_EQ(model->email(), QStringLiteral("someone@zenlark.example"));
    ASSERT_TRUE(model->phoneGridColumn());
    EXPECT_EQ(model->phoneGridColumn()->columnID(), QStringLiteral("GC_PHONE"));
    ASSERT_TRUE(model->emailGridColumn());
    EXPECT_EQ(model->emailGridColumn()->columnID(), QStringLiteral("GC_MAIL"));
}

// The column is found by its identifier, whatever the cell holds. Code that uses the model
// therefore can't take a grid column as a sign that there is a number to call.
TEST_F(ContactModel, PhoneColumn_MatchedWithoutValueIsKeptWithAnEmptyNumber)
{
    standardColumns();
    const ContactViewModelRef model = build(person(1, QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}, QString(""), QString("")));
    EXPECT_TRUE(model->phoneNumber().isEmpty());
    EXPECT_TRUE(model->phoneGridColumn());
    EXPECT_TRUE(model->email().isEmpty());
    EXPECT_TRUE(model->emailGridColumn());
}

// Covers two ways to miss: an identifier that differs only in case, and a null one. Unlike
// department titles, these identifiers must match exactly, and a miss leaves the value empty
// although the row has one.
TEST_F(ContactModel, PhoneAndMailIdentifiers_ThatMatchNothingGiveNoColumn)
{
    standardColumns();
    persons->setPhoneGridColumnID(QStringLiteral("gc_phone")); // case counts
    persons->setEmailGridColumnID(QString());
    const ContactViewModelRef model = build(person(1, QStringLiteral("Ann"), QStringLiteral("Lee")));
    EXPECT_TRUE(model->phoneNumber().isEmpty());
    EXPECT_FALSE(model->phoneGridColumn());
    EXPECT_TRUE(model->email().isEmpty());
    EXPECT_FALSE(model->emailGridColumn());
}

// The same person as above, but standardColumns() is not called. The row's values are reached only
// through a grid column, so the number stays empty too.
TEST_F(ContactModel, NoGridColumns_LooksUpNeitherPhoneNorMail)
{
    const ContactViewModelRef model = build(person(1, QStringLiteral("Ann"), QStringLiteral("Lee")));
    EXPECT_TRUE(model->phoneNumber().isEmpty());
    EXPECT_FALSE(model->phoneGridColumn());
    EXPECT_FALSE(model->emailGridColumn());
}

// Of three networks one survives: Facebook has a link, LinkedIn's cell is empty and Twitter names
// no column. Comparing the whole hash also catches a key kept with an empty value.
TEST_F(ContactModel, SocialNetworks_KeepTypesAsGivenAndSkipEmptyLinks)
{
    network(QStringLiteral("Facebook"), QStringLiteral("C9"));
    network(QStringLiteral("LinkedIn"), QStringLiteral("C10"));
    network(QStringLiteral("Twitter"), QString());
    const ContactViewModelRef model = build(row(1, {{QStringLiteral("C9"), QStringLiteral("https://facebook.example/ann")},
                                                    {QStringLiteral("C10"), QString("")}}));
    const QHash<QString, QString> expected{{QStringLiteral("Facebook"), QStringLiteral("https://facebook.example/ann")}};
    EXPECT_EQ(model->socialNetworks(), expected);
}

// The content stays the text of the C8 cell; the model neither loads nor converts it.
TEST_F(ContactModel, ImageType_IsCopiedAsTheTemplateHasIt)
{
    persons->setImageType(QStringLiteral("URL"));
    const ContactViewModelRef model = build(row(1, {{QStringLiteral("C8"), QStringLiteral("http://host/p.png")}}));
    EXPECT_EQ(model->imageType(), QStringLiteral("URL"));
    EXPECT_EQ(model->imageContent(), QStringLiteral("http://host/p.png"));
}

// Row identifiers may repeat within a data item. A key built from the identifier alone would be
// equal for both rows, and one person's picture could then appear for the other.
TEST_F(ContactModel, RowsSharingAnIdentifier_GetDifferentPictureKeys)
{
    const Ref<ZLDIRow> a = person(7, QStringLiteral("Ann"), QStringLiteral("Lee"));
    const Ref<ZLDIRow> b = person(7, QStringLiteral("Bo"), QStringLiteral("Lee"));
    save();
    const ContactViewModelRef first = build(a);
    const ContactViewModelRef second = build(b);
    EXPECT_EQ(first->rowID(), 7);
    EXPECT_EQ(second->rowID(), 7);
    EXPECT_FALSE(first->pictureKey().isEmpty());
    EXPECT_NE(first->pictureKey(), second->pictureKey());
}

// Null input still gives a model, so callers need no null check on the result. Its picture key is
// empty, unlike the key of a model built from a saved row.
TEST_F(ContactModel, MissingTemplateOrRow_GivesTheDefaults)
{
    const ContactViewModelRef model = ContactViewModel::modelForPersons(nullptr, nullptr);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->rowID(), 1);
    EXPECT_TRUE(model->pictureKey().isEmpty());
}

} // namespace
} // namespace directorytest
