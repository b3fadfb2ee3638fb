#include "Model/CoreData/ZLDIRowSL.h"

QString ZLDIRowSL::itemID() const { return fixedColumnValue(QStringLiteral("C1")); }
QString ZLDIRowSL::itemName() const { return fixedColumnValue(QStringLiteral("C2")); }
bool ZLDIRowSL::isDefault() const { return fixedColumnValue(QStringLiteral("C3")) == QLatin1String("1"); }
