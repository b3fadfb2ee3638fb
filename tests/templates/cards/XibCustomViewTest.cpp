/*
 * Checks how the card frame view turns a border width in device pixels into points, how it keeps
 * its shadow, and that a .ui document can set both. The scale comes from the one main screen, so
 * the fixture copies that screen's profile on construction, tests change it through setScale, and
 * TearDown puts it back.
 */
#include "templates/cards/ZLXibContainer.h"
#include "templates/cards/ZLXibCustomView.h"

#include "platform/kit/InterfaceDocumentLoader.h"
#include "platform/kit/Screen.h"

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>

namespace {

class XibCustomViewTest : public ::testing::Test
{
protected:
    kit::DeviceProfile saved = kit::Screen::main().profile();
    void TearDown() override { kit::Screen::main().setProfile(saved); }
    void setScale(double scale)
    {
        kit::DeviceProfile profile = kit::DeviceProfile::phone();
        profile.scale = scale;
        kit::Screen::main().setProfile(profile);
    }
};

TEST_F(XibCustomViewTest, TheBorderWidthIsInDevicePixels)
{
    const struct
    {
        // Points are pixels divided by scale: 2 px at 3x is 2/3 point. A negative width ends at 0
        // and a huge one at 32 points.
        double scale, pixels, points;
    } cases[] = {{2, 2, 1}, {3, 2, 2.0 / 3}, {2, 1, 0.5}, {3, 3, 1}, {2, -4, 0}, {2, 1e9, 32}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 px at %2x").arg(c.pixels).arg(c.scale).toStdString());
        setScale(c.scale);
        ZLXibCustomView view;
        view.setBorderCornerScaleWidth(c.pixels);
        EXPECT_DOUBLE_EQ(view.borderWidth(), c.points);
    }
}

TEST_F(XibCustomViewTest, AShadowOnceSetStays)
{
    ZLXibCustomView view;
    view.setHasShadow(false);
    EXPECT_FALSE(view.graphicsEffect());
    view.setHasShadow(true);
    auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(view.graphicsEffect());
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->offset(), QPointF(0, 1));
    // 51 of 255 is an alpha of 20 percent.
    EXPECT_EQ(shadow->color().alpha(), 51);
    view.setHasShadow(false);
    // Clearing the flag keeps the same effect object, and setting it again makes no second one.
    EXPECT_EQ(view.graphicsEffect(), shadow);
    view.setHasShadow(true);
    EXPECT_EQ(view.graphicsEffect(), shadow);
}

TEST_F(XibCustomViewTest, CardDocumentsSetItsPropertiesByName)
{
    setScale(2);
    // The document names its classes as text, so they are registered before it is loaded.
    registerCardLayoutClasses();
    const QByteArray document = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="ZLXibContainer" name="card">
  <widget class="ZLXibCustomView" name="frame">
   <property name="borderColor"><color><red>255</red><green>0</green><blue>0</blue></color></property>
   <property name="borderCornerScaleWidth"><double>2</double></property>
   <property name="hasShadow"><bool>true</bool></property>
  </widget>
 </widget>
</ui>)";
    std::unique_ptr<QWidget> root = kit::InterfaceDocumentLoader::load(document);
    ASSERT_TRUE(root);
    auto *frame = root->findChild<ZLXibCustomView *>(QStringLiteral("frame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->borderColor(), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(frame->borderWidth(), 1);
    EXPECT_TRUE(frame->graphicsEffect());
}

} // namespace
