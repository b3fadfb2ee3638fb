/*
 * Clears an object's properties through Qt's meta-object system, so the caller needs no knowledge
 * of its class.
 */
#include "Model/ZLObjectExtensions.h"

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace ZLObjectExtensions {

void resetObject(QObject *object)
{
    if (!object)
        return;
    const QMetaObject *meta = object->metaObject();
    // Starting at the offset leaves inherited properties such as objectName alone.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isResettable())
            property.reset(object);
        else if (property.isWritable())
            property.write(object, QVariant(property.metaType()));
    }
}

} // namespace ZLObjectExtensions
