/*
 * Swaps its own sink into the toolkit log on construction and restores the earlier one on
 * destruction. In between, each line is stored in order and the queries scan that list. Nested
 * captures must end in reverse order, or a finished capture's sink would be put back.
 */
#include "game/toolkit/core/KorrinGamesLogCapture.h"

namespace Korrin::KorrinToolKit::Runtime
{
KorrinGamesLogCapture::KorrinGamesLogCapture()
{
    _previous = KorrinGamesLoger::SetSink(
        [this](KorrinGamesLoger::Level level, std::string_view text) {
            // The text arrives as a view, so it is copied to stay valid after the logging call
            // returns.
            _lines.push_back({level, std::string(text)});
        });
}

KorrinGamesLogCapture::~KorrinGamesLogCapture()
{
    KorrinGamesLoger::SetSink(std::move(_previous));
}

std::vector<std::string> KorrinGamesLogCapture::Texts(KorrinGamesLoger::Level level) const
{
    std::vector<std::string> texts;
    for (const auto& line : _lines)
        if (line.level == level)
            texts.push_back(line.text);
    return texts;
}

bool KorrinGamesLogCapture::Contains(std::string_view fragment) const
{
    return Count(fragment) > 0;
}

// Needs the whole line to be equal, whereas Contains accepts a part of it.
bool KorrinGamesLogCapture::ContainsLine(std::string_view text) const
{
    for (const auto& line : _lines)
        if (line.text == text)
            return true;
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one. An empty fragment
// matches every line.
std::size_t KorrinGamesLogCapture::Count(std::string_view fragment) const
{
    std::size_t n = 0;
    for (const auto& line : _lines)
        n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}
} // namespace Korrin::KorrinToolKit::Runtime
