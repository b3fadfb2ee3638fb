#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace platform::store {

// Turns a transformable attribute's value into the bytes the store keeps, and back.
class ValueTransformer
{
public:
    virtual ~ValueTransformer() = default;
    static bool allowsReverseTransformation() { return true; }
    // The stored form; a null QByteArray for no value.
    virtual QByteArray transformedValue(const QVariant &value) const = 0;
    virtual QVariant reverseTransformedValue(const QByteArray &data) const = 0;

    // Transformers known by name; the three below are always registered.
    static const ValueTransformer *named(const QString &name);
    static void registerTransformer(const QString &name, const ValueTransformer *transformer);
};

// Colours as the UTF-8 text "r,g,b,a", six decimals each, independent of the locale.
class ColorTransformer final : public ValueTransformer
{
public:
    QByteArray transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QByteArray &data) const override;
};

// Images as PNG data; data given instead of an image is kept byte for byte.
class ImageTransformer final : public ValueTransformer
{
public:
    QByteArray transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QByteArray &data) const override;
};

// Lists, dictionaries and other plain values, kept with their types.
class ArchivedValueTransformer final : public ValueTransformer
{
public:
    QByteArray transformedValue(const QVariant &value) const override;
    QVariant reverseTransformedValue(const QByteArray &data) const override;
};

} // namespace platform::store
