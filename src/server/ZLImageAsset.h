#pragma once

#include <QImage>
#include <QString>

#include <optional>

// A photo to upload: the picture with the name it travels under and the comment and
// description that go into its metadata.
class ZLImageAsset
{
public:
    // No picture; every text empty.
    ZLImageAsset() = default;
    ZLImageAsset(const QImage &image, const QString &imageName, const std::optional<QString> &imageComment = std::nullopt,
                 const std::optional<QString> &imageDescription = std::nullopt)
        : m_image(image)
        , m_imageName(imageName.isNull() ? QStringLiteral("") : imageName)
        , m_imageComment(imageComment.value_or(QStringLiteral("")))
        , m_imageDescription(imageDescription.value_or(QStringLiteral("")))
    {
    }

    // Null when the asset has no picture.
    const QImage &image() const { return m_image; }
    const QString &imageName() const { return m_imageName; }
    const QString &imageComment() const { return m_imageComment; }
    const QString &imageDescription() const { return m_imageDescription; }

    bool operator==(const ZLImageAsset &other) const = default;

private:
    QImage m_image;
    QString m_imageName = QStringLiteral("");
    QString m_imageComment = QStringLiteral("");
    QString m_imageDescription = QStringLiteral("");
};
