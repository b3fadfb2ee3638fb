#include "Model/CoreData/ZLDIRowDC.h"

QString ZLDIRowDC::parentID() const { return fixedColumnValue(QStringLiteral("C1")); }
QString ZLDIRowDC::parentName() const { return fixedColumnValue(QStringLiteral("C2")); }
QString ZLDIRowDC::itemID() const { return fixedColumnValue(QStringLiteral("C3")); }
QString ZLDIRowDC::itemName() const { return fixedColumnValue(QStringLiteral("C4")); }
bool ZLDIRowDC::isDefault() const { return fixedColumnValue(QStringLiteral("C5")) == QLatin1String("1"); }
