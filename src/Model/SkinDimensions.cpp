/*
 * Holds the one shared SkinDimensions, built at the first call.
 */
#include "Model/SkinDimensions.h"

SkinDimensions &SkinDimensions::defaultHandler()
{
    static SkinDimensions dimensions;
    return dimensions;
}
