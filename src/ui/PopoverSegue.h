#pragma once

#include "platform/kit/Storyboard.h"

class PopoverSegueBackgroundView;

// A segue that shows its destination as a rounded panel of the destination's preferred size,
// grown out of the key window's centre over a dimmed overlay that closes it on a tap. A
// registered segue names it as its class (segueClass()).
class PopoverSegue : public kit::StoryboardSegue
{
public:
    using kit::StoryboardSegue::StoryboardSegue;

    static decltype(kit::SegueSpec::segueClass) segueClass();

    void perform() override;

protected:
    virtual void configureBackgroundView(PopoverSegueBackgroundView *view);
};

// A segue that shows its destination as the kit's popover, pointing at the top-left corner of
// the source screen.
class PopOverCustomSegue : public kit::StoryboardSegue
{
public:
    using kit::StoryboardSegue::StoryboardSegue;

    static decltype(kit::SegueSpec::segueClass) segueClass();

    void perform() override;
};
