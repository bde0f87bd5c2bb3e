/*
 * Declares a scoped recorder for the toolkit log: constructing it starts the recording and
 * destroying it ends it. Queries work on the lines gathered so far, and clearing them leaves the
 * recording running.
 */
#pragma once

#include "game/toolkit/core/KorrinGamesLoger.h"

#include <string>
#include <string_view>
#include <vector>

namespace Korrin::KorrinToolKit::Runtime
{
// Collects the toolkit's debug lines while alive (tests), then puts the
// previous sink back.
class KorrinGamesLogCapture
{
public:
    struct Line
    {
        KorrinGamesLoger::Level level;
        std::string text;
    };

    KorrinGamesLogCapture();
    ~KorrinGamesLogCapture();
    // The installed sink holds this object's address, so a copy would not be the one recording,
    // and its destructor would replace the sink a second time.
    KorrinGamesLogCapture(const KorrinGamesLogCapture&) = delete;
    KorrinGamesLogCapture& operator=(const KorrinGamesLogCapture&) = delete;

    // Refers to the live list: later log lines and Clear change it, while Texts and Errors return
    // copies.
    const std::vector<Line>& Lines() const { return _lines; }
    std::vector<std::string> Texts(KorrinGamesLoger::Level level) const;
    std::vector<std::string> Errors() const { return Texts(KorrinGamesLoger::Level::Error); }
    bool Contains(std::string_view fragment) const;
    bool ContainsLine(std::string_view text) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    // Empty if no sink was installed before; putting it back then discards lines again.
    KorrinGamesLoger::Sink _previous;
};
} // namespace Korrin::KorrinToolKit::Runtime
