/*
 * Caches, per font and text, a measured width, a right-elided string and a prepared static text,
 * each computed on its first request; both the font list and each font's entry map are bounded, by
 * dropping the earliest added font or by clearing the map.
 */
#include "ui/TextCache.h"

#include <QFontMetricsF>

#include <cmath>

namespace tarvo::ui {

TextCache::Entry &TextCache::entry(const QFont &font, const QString &text)
{
    PerFont *cache = nullptr;
    for (PerFont &f : m_fonts) {
        // Fonts that compare equal can differ in which properties were set explicitly, so the
        // resolve mask must match as well.
        if (f.font == font && f.font.resolveMask() == font.resolveMask()) {
            cache = &f;
            break;
        }
    }
    if (!cache) {
        if (m_fonts.size() >= MaxFonts)
            m_fonts.erase(m_fonts.begin());
        m_fonts.push_back(PerFont{font, {}});
        cache = &m_fonts.back();
    }
    // A full map is cleared only for a text it lacks, so a lookup that hits keeps every cached
    // result.
    if (cache->entries.size() >= MaxEntries && !cache->entries.contains(text))
        cache->entries.clear();
    return cache->entries[text];
}

int TextCache::width(const QFont &font, const QString &text)
{
    Entry &e = entry(font, text);
    if (e.width < 0)
        e.width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    return e.width;
}

QString TextCache::elided(const QFont &font, const QString &text, int width)
{
    Entry &e = entry(font, text);
    if (e.elidedTo != width) {
        e.elided = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
        e.elidedTo = width;
    }
    return e.elided;
}

const QStaticText &TextCache::laidOut(const QFont &font, const QString &text)
{
    Entry &e = entry(font, text);
    if (!e.hasLaid) {
        e.laid = QStaticText(text);
        e.laid.setTextFormat(Qt::PlainText);
        e.laid.setPerformanceHint(QStaticText::AggressiveCaching);
        e.laid.prepare(QTransform(), font);
        e.hasLaid = true;
    }
    return e.laid;
}

} // namespace tarvo::ui
