#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

#include <vector>

namespace tarvo::ui {

// The texts a grid draws, measured and laid out once per font: the cells of
// a grid show the same few texts over and over (every repaint, every
// re-read of a few rows), and shaping a text is most of what drawing and
// measuring it costs. A font's entries are dropped as a whole once there
// are more of them than a grid shows in many screens.
class TextCache
{
public:
    // The exact advance of `text` in `font`, rounded up to the whole pixel.
    int width(const QFont &font, const QString &text);
    // `text` cut with an ellipsis to `width` pixels in `font` (the font's
    // metrics decide, as QFontMetrics::elidedText does).
    QString elided(const QFont &font, const QString &text, int width);
    // `text` laid out in `font` on one line, ready to draw.
    const QStaticText &laidOut(const QFont &font, const QString &text);

private:
    struct Entry
    {
        int width = -1;
        int elidedTo = -1;
        QString elided;
        QStaticText laid;
        bool hasLaid = false;
    };
    struct PerFont
    {
        QFont font;
        QHash<QString, Entry> entries;
    };
    Entry &entry(const QFont &font, const QString &text);

    static constexpr qsizetype MaxEntries = 4096;
    static constexpr std::size_t MaxFonts = 8;
    std::vector<PerFont> m_fonts;
};

} // namespace tarvo::ui
