#pragma once

#include <QList>
#include <QString>

// One row of the dispatch details: a title over a subtitle.
struct TextPair
{
    QString title;
    QString subTitle;

    bool operator==(const TextPair &other) const = default;
};

using TextPairs = QList<TextPair>;
