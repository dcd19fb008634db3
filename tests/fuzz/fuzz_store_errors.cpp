// The texts the user reads when the store refuses a statement.
//
// Input: a result code (4 bytes) and the store's message. Properties: every
// text is Russian and never empty; a message of SQLite's own (no Cyrillic)
// is kept for support, whole, in brackets at the end; the store's own
// Russian refusals pass unchanged.

#include "data/StoreErrorText.h"
#include "tests/fuzz/FuzzInput.h"

using tarvo::fuzz::Input;

namespace {

bool hasCyrillic(const QString &text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const int code = in.value<int>();
    const QString message = in.rest();
    const QString text = tarvo::storeErrorText(message, code);
    TARVO_FUZZ_CHECK(!text.isEmpty() && hasCyrillic(text), message + QStringLiteral(" -> ") + text);
    const QString original = message.trimmed();
    if (original.isEmpty())
        return 0;
    if (hasCyrillic(original))
        TARVO_FUZZ_CHECK(text == original, message + QStringLiteral(" -> ") + text);
    else
        TARVO_FUZZ_CHECK(text.endsWith(QStringLiteral(" (") + original + QLatin1Char(')')),
                         message + QStringLiteral(" -> ") + text);
    return 0;
}
