#pragma once

// The sign-in pop-ups shown over a screen: a stand-in the screen's maker hands out, and what
// every one owes its user (it covers the view it is shown over and fades in over 0.3 s).

#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace tests {

// A plain widget in place of the web sign-in: `maker()` goes to the screen's pop-up maker, which
// then hands this out and leaves its answer here. `made` runs when the screen asks for it.
struct SignInStandIn
{
    QPointer<QWidget> popUp;
    std::function<void(int)> answer;
    std::function<void()> made;

    std::function<QWidget *(std::function<void(int)>)> maker()
    {
        return [this](std::function<void(int)> completion) {
            answer = std::move(completion);
            popUp = new QWidget;
            popUp->setObjectName(QStringLiteral("signInStandIn"));
            if (made)
                made();
            return popUp.data();
        };
    }
};

// With the animation clock stepped: `popUp` is a shown child of `over` that covers it, starts
// transparent, is partly there at 0.15 s and whole after 0.35 s.
inline void expectFadesInOver(kit::test::Harness &harness, QWidget *popUp, QWidget *over)
{
    ASSERT_NE(popUp, nullptr);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(popUp->parentWidget(), over);
    EXPECT_EQ(popUp->geometry(), over->rect());
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_LT(kit::view::presentationAlpha(popUp), 0.01) << "it starts transparent";
    harness.advance(0.15);
    EXPECT_GT(kit::view::presentationAlpha(popUp), 0.05);
    EXPECT_LT(kit::view::presentationAlpha(popUp), 0.95);
    harness.advance(0.2);
    harness.flush();
    EXPECT_DOUBLE_EQ(kit::view::alpha(popUp), 1.0) << "faded in over 0.3 s";
}

} // namespace tests
