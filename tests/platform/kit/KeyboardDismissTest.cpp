// A drag of a scroll view and the keyboard: by the view's dismiss mode, the field being edited
// above the list keeps its focus or gives it up when the drag begins.

#include "platform/kit/Keyboard.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace kit;

namespace {

struct DismissCase
{
    const char *name;
    ScrollView::KeyboardDismissMode mode;
    bool keepsFocus;
};

// Test lines name a case by its name.
void PrintTo(const DismissCase &value, std::ostream *os)
{
    *os << (value.name ? value.name : "");
}

class KeyboardDismissTest : public ::testing::TestWithParam<DismissCase>
{
};

TEST_P(KeyboardDismissTest, DragOfTheList_EndsEditingByItsMode)
{
    test::Harness harness;
    auto screen = std::make_shared<ViewController>();
    harness.setRootViewController(screen);
    auto *field = new QLineEdit(screen->view());
    field->setGeometry(10, 30, 300, 30);
    field->show();
    auto *list = new ScrollView(screen->view());
    list->setGeometry(0, 80, 375, 500);
    list->setContentSize(QSize(375, 3000));
    list->setKeyboardDismissMode(GetParam().mode);
    list->show();
    harness.flush();
    ASSERT_TRUE(keyboard::becomeFirstResponder(field));
    harness.flush();
    ASSERT_TRUE(field->hasFocus());

    harness.pan(QPoint(180, 450), QPoint(180, 200), 0.3, 10);

    EXPECT_GT(list->contentOffset().y(), 0) << "the drag scrolled the list";
    EXPECT_EQ(field->hasFocus(), GetParam().keepsFocus);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyboardDismissTest,
                         ::testing::Values(DismissCase{"None", ScrollView::KeyboardDismissMode::None, true},
                                           DismissCase{"OnDrag", ScrollView::KeyboardDismissMode::OnDrag, false},
                                           DismissCase{"Interactive", ScrollView::KeyboardDismissMode::Interactive, false}),
                         [](const ::testing::TestParamInfo<DismissCase> &info) { return std::string(info.param.name); });

} // namespace
