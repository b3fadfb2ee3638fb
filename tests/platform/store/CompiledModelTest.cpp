#include "ModelComparison.h"
#include "StoreTestSupport.h"

#include "EdgeModelEntities.h"

using namespace storetest;
using platform::Error;

// The compiled form of a description is what the program starts from; it must build the very
// model that reading the JSON builds, or a store written by one would not open with the other.
TEST(CompiledModel, BuildsTheSameModelAsItsDescription)
{
    struct Case
    {
        const char *json;
        const CompiledModel &compiled;
    };
    const Case cases[] = {
        {TEST_MODEL_PATH, compiledTestModel()},
        {EDGE_MODEL_PATH, compiledEdgeModel()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        Error error;
        const std::shared_ptr<const Model> fromJson = Model::load(QString::fromUtf8(c.json), &error);
        ASSERT_TRUE(fromJson) << error.localizedDescription().toStdString();
        const std::shared_ptr<const Model> fromCompiled = Model::fromCompiled(c.compiled, &error);
        ASSERT_TRUE(fromCompiled) << error.localizedDescription().toStdString();
        EXPECT_EQ(modelDifference(*fromJson, *fromCompiled), QString());
    }
}

// Defaults keep the value types the JSON reader gives (a whole number is an integer, even
// written 4.0, unless it is too large for one), text
// keeps its characters, and the options the JSON leaves out take the same defaults.
TEST(CompiledModel, KeepsDefaultsTextAndOptions)
{
    Error error;
    const std::shared_ptr<const Model> model = Model::fromCompiled(compiledEdgeModel(), &error);
    ASSERT_TRUE(model) << error.localizedDescription().toStdString();
    EXPECT_EQ(model->version(), QStringLiteral("2"));
    const EntityDescription *base = model->entity(QStringLiteral("EdgeBase"));
    ASSERT_TRUE(base);
    EXPECT_EQ(base->className(), QStringLiteral("EdgeBaseObject"));
    EXPECT_TRUE(base->isAbstract());
    struct Expected
    {
        const char *attribute;
        QVariant value;
    };
    const Expected expected[] = {
        {"label", QVariant(QStringLiteral(u"Caf\u00e9 \"quoted\" \\ ?? end"))},
        {"flag", QVariant(true)},
        {"count", QVariant(qlonglong(-3))},
        {"big", QVariant(qlonglong(9007199254740993LL))},
        {"ratio", QVariant(2.5)},
        {"small", QVariant(0.001)},
        {"whole", QVariant(qlonglong(4))},
        {"large", QVariant(qlonglong(1000000000000000000LL))},
        {"huge", QVariant(1e20)},
        {"when", QVariant()},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.attribute);
        const AttributeDescription *a = base->attribute(QString::fromLatin1(e.attribute));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->defaultValue.typeId(), e.value.typeId());
        EXPECT_EQ(a->defaultValue, e.value);
    }
    EXPECT_FALSE(base->attribute(QStringLiteral("label"))->optional);
    EXPECT_TRUE(base->attribute(QStringLiteral("flag"))->optional);
    EXPECT_TRUE(base->attribute(QStringLiteral("extras"))->transformer);
    EXPECT_EQ(base->relationship(QStringLiteral("owner"))->deleteRule, DeleteRule::NoAction);
    EXPECT_EQ(model->entity(QStringLiteral("EdgeOwner"))->relationship(QStringLiteral("items"))->deleteRule, DeleteRule::Cascade);
    EXPECT_EQ(model->entity(QStringLiteral("EdgeEmpty"))->attributes().size(), 0u);
}

// A compiled table is checked as the JSON is: what cannot work is refused with an error.
TEST(CompiledModel, RejectsTablesThatCannotWork)
{
    const CompiledModel::Relationship noInverse[] = {{"b", "A", "", true, DeleteRule::Nullify}};
    const CompiledModel::Entity orphan[] = {{"A", "A", "Missing", false, nullptr, 0, nullptr, 0}};
    const CompiledModel::Entity twice[] = {{"A", "A", "", false, nullptr, 0, nullptr, 0}, {"A", "A", "", false, nullptr, 0, nullptr, 0}};
    const CompiledModel::Entity toManyAlone[] = {{"A", "A", "", false, nullptr, 0, noInverse, 1}};
    const CompiledModel bad[] = {{"1", orphan, 1}, {"1", twice, 2}, {"1", toManyAlone, 1}};
    for (const CompiledModel &model : bad) {
        Error error;
        EXPECT_FALSE(Model::fromCompiled(model, &error));
        EXPECT_TRUE(error);
    }
}
