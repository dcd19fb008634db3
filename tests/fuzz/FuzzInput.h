#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Shared by the fuzz harnesses: reading the input bytes as values, and the
// check that stops the run on a broken property (libFuzzer then keeps the
// input as a crash file; the replay fails its test).
namespace tarvo::fuzz {

[[noreturn]] inline void fail(const char *what, const QString &detail = QString())
{
    fprintf(stderr, "fuzz property broken: %s\n%s\n", what, detail.toUtf8().constData());
    fflush(stderr);
    abort();
}

#define TARVO_FUZZ_CHECK(condition, detail)                                                        \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::tarvo::fuzz::fail(#condition, (detail));                                             \
    } while (false)

// Takes values off the front of the input; past its end every value is 0
// and every text empty.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    size_t left() const { return m_size - m_pos; }

    uint8_t byte()
    {
        return m_pos < m_size ? m_data[m_pos++] : 0;
    }
    template<typename T>
    T value()
    {
        T v{};
        const size_t n = sizeof(T) < left() ? sizeof(T) : left();
        memcpy(&v, m_data + m_pos, n);
        m_pos += n;
        return v;
    }
    // A number in [0, count).
    int pick(int count) { return count <= 1 ? 0 : int(byte() % unsigned(count)); }
    // Text up to the next NUL byte (or the end), read as UTF-8.
    QString text()
    {
        size_t end = m_pos;
        while (end < m_size && m_data[end] != 0)
            ++end;
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(end - m_pos));
        m_pos = end < m_size ? end + 1 : end;
        return t;
    }
    // The rest of the input as UTF-8 text.
    QString rest()
    {
        const QString t = QString::fromUtf8(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(left()));
        m_pos = m_size;
        return t;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace tarvo::fuzz
