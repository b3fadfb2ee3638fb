#include "platform/net/Response.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cctype>

namespace platform::net {

QString Response::valueForHTTPHeaderField(const QString &name) const
{
    const QByteArray wanted = name.toLatin1();
    for (const auto &[key, value] : headers) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(value);
    }
    return QString();
}

std::optional<QString> percentDecoded(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            out.append(bytes[i]);
            continue;
        }
        if (i + 2 >= bytes.size() || !isxdigit(uchar(bytes[i + 1])) || !isxdigit(uchar(bytes[i + 2])))
            return std::nullopt;
        out.append(char(QByteArray(bytes.constData() + i + 1, 2).toInt(nullptr, 16)));
        i += 2;
    }
    // Stateless: a sequence the end cuts short is an error of this text, not one kept for a next
    // call; a leading byte order mark is a character of the name.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder(out);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

namespace {

// "filename*=UTF-8''a%20b.pdf" before "filename="a b.pdf"" before "filename=a.pdf"; an
// extended name whose escapes cannot be read is refused whole and gives way to the plain one
// (RFC 6266, 4.3).
QString contentDispositionName(const QString &header)
{
    static const QRegularExpression extended(QStringLiteral("filename\\*\\s*=\\s*([^']*)'[^']*'([^;]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(QStringLiteral("filename\\s*=\\s*\"((?:[^\"\\\\]|\\\\.)*)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression token(QStringLiteral("filename\\s*=\\s*([^;\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = extended.match(header); m.hasMatch()) {
        if (const std::optional<QString> name = percentDecoded(m.captured(2).trimmed()))
            return *name;
    }
    if (const QRegularExpressionMatch m = quoted.match(header); m.hasMatch())
        return m.captured(1).replace(QRegularExpression(QStringLiteral("\\\\(.)")), QStringLiteral("\\1"));
    if (const QRegularExpressionMatch m = token.match(header); m.hasMatch())
        return m.captured(1);
    return {};
}

} // namespace

QString Response::suggestedFilename() const
{
    const QString disposition = valueForHTTPHeaderField(QStringLiteral("Content-Disposition"));
    if (!disposition.isEmpty()) {
        const QString name = contentDispositionName(disposition);
        if (!name.isEmpty())
            return name;
    }
    return url.path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1);
}

} // namespace platform::net
