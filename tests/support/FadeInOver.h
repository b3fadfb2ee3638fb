#pragma once

// What every sign-in pop-up shown over a screen owes its user: it covers the view it is shown
// over and fades in over 0.3 s from transparent.

#include "platform/kit/View.h"
#include "platform/kit/test/Harness.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tests {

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
