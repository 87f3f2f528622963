// Skimby's own options: each is off, or at its default, until the operator
// changes it in the spot grid's menu, so that with all of them untouched
// the program behaves as it always has. They live in the settings file
// under [Options] (and the radio's under [Radio]), read at start and
// written at close with the other settings.
#pragma once

#include <string>

namespace skimby {

struct TOptions {
    // Connect again after a connection ends without the operator asking.
    bool Reconnect = false;
    // With Reconnect: a connection without a byte for this long is stalled.
    int StallMinutes = 5;
    // One row per call and band, for spots within FoldMinutes of each other.
    bool Fold = false;
    int FoldMinutes = 10;
    // Comma-separated band and mode names as the menu shows them; empty
    // lets every band and mode through. Read as written; the spot filter
    // decides what a list means and reads a damaged one as "all".
    std::string Bands;
    std::string Modes;
    // Tune the radio to a spot on a double click.
    bool Tune = false;
    // The radio, as Hamlib knows it: model number, port (a serial device
    // or host:port) and serial speed (0: the model's own).
    int RadioModel = 2;  // Hamlib's "NET rigctl", talking to a rigctld
    std::string RadioPort = "localhost:4532";
    int RadioSpeed = 0;

    bool operator==(const TOptions&) const = default;
};

// Bounds of the minute counts; a value outside them reads as the default.
constexpr int MinOptionMinutes = 1;
constexpr int MaxOptionMinutes = 24 * 60;
// Bounds of the radio values; a value outside them reads as the default.
constexpr int MaxRadioModel = 999999;
constexpr int MaxRadioSpeed = 4000000;
constexpr std::size_t MaxRadioPortLength = 255;

// Every option from the settings file; a missing, damaged or out-of-range
// value gives that option's default.
TOptions LoadOptions(const std::string& settingsFile);

// Writes the options that differ from their defaults, and those the file
// already holds (so an option switched back off is remembered as off); a
// file that never held an option gets none. Raises EIniFileException as
// SaveSettings does.
void SaveOptions(const TOptions& options, const std::string& settingsFile);

}  // namespace skimby
