#pragma once

namespace kit {
class AnimatedTransitioning;
}

// Told by a side-sliding animator at the end of each transition it animated, after the
// transition context heard whether it completed; `didComplete` is the slide's finished flag.
// Declared here, below the side panels, so that the panel base can adopt it.
class SidePresentationAnimationControllerDelegate
{
public:
    virtual ~SidePresentationAnimationControllerDelegate() = default;
    virtual void sidePresentationAnimationControllerDidFinishTransition(kit::AnimatedTransitioning *animator,
                                                                         bool didComplete) = 0;
};
