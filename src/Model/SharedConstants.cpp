/*
 * Reads the main screen's scale once and answers it ever after.
 */
#include "Model/SharedConstants.h"

#include "platform/kit/Screen.h"

double SW_SCREEN_SCALE_FACTOR()
{
    static const double scale = kit::Screen::main().scale();
    return scale;
}
