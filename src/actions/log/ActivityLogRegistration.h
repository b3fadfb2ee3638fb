#pragma once

#include "platform/kit/Ref.h"

namespace kit {
class ViewController;
}

// Registers the activity log's scenes and interface files in "Settings".
void registerActivityLog();

// The activity center as the main and report screens present it: a tab container over the kept
// actions and the publisher's activity history, each in an opaque navigation container. None
// while either scene is missing.
kit::Ref<kit::ViewController> makeActivityCenter();
