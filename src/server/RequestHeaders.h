#pragma once

#include <QString>

// Header names and values that the client's request builders share.
struct RequestHeaders
{
    static inline const QString kAcceptHeader = QStringLiteral("Accept");
    static inline const QString kContentTypeHeader = QStringLiteral("Content-Type");
    static inline const QString kJsonValue = QStringLiteral("application/json");
    static inline const QString kUrlEncodedValue = QStringLiteral("application/x-www-form-urlencoded");
    static inline const QString kJpegValue = QStringLiteral("image/jpeg");
    static inline const QString kPngValue = QStringLiteral("image/png");
    static inline const QString kPostType = QStringLiteral("POST");
    static inline const QString kHeadType = QStringLiteral("HEAD");
    static inline const QString kRequestID = QStringLiteral("RequestID");
    static inline const QString kFilename = QStringLiteral("FileName");
};
