#include "Model/SkinImages.h"

SkinImages &SkinImages::defaultHandler()
{
    static SkinImages images;
    return images;
}
