/*
 * Reads a date in the usual HTTP forms by cutting it into tokens and sorting each token by its
 * shape into day, month, year, time or zone. The first fitting token fills each field. The date is
 * then checked and counted in days from 1899-12-30, with the time of day as the fraction, and
 * moved to UTC by the zone offset. Text that lacks a day, month or year, has a bad first time, or
 * names a date outside the calendar gives 0.
 */
#include "net/HttpDate.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/AsciiText.h"

namespace skimby {

namespace {

struct TToken {
    std::string_view Text;
    char SignBefore = 0;  // '+' or '-' written directly before the token
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool AllLetters(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsLetter(c)) return false;
    return true;
}

// Digits only, at most `maxDigits` of them.
std::optional<int> SmallNumber(std::string_view text, std::size_t maxDigits) {
    // The digit limit keeps the value far from int overflow.
    if (!AllDigits(text) || text.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

// Cuts the text at blanks, commas, "-" and "+"; a "-" or "+" is remembered
// as the sign of the token it stands before.
template <std::size_t N>
std::size_t Tokenize(std::string_view text, std::array<TToken, N>& tokens) {
    std::size_t count = 0;
    char sign = 0;
    std::size_t i = 0;
    // Tokens past N are dropped together with the rest of the text.
    while (i < text.size() && count < N) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == ',' || c == '-' || c == '+') {
            // A sign survives only when the token follows it directly, so in "+ 0100" the blank
            // clears it. The dashes in "06-Nov-94" also mark "Nov" and "94" with '-', which only
            // matters for a four-digit number after the time.
            sign = (c == '-' || c == '+') ? c : 0;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != ',' &&
               text[end] != '-' && text[end] != '+')
            ++end;
        tokens[count++] = TToken{text.substr(i, end - i), sign};
        sign = 0;
        i = end;
    }
    return count;
}

std::optional<int> MonthOf(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    // Only the first three letters are compared, so "November" and "Nov" both give 11.
    if (name.size() < 3) return std::nullopt;
    for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (EqualIgnoringCase(name.substr(0, 3), kMonths[m])) return static_cast<int>(m) + 1;
    return std::nullopt;
}

// Offset from UTC in minutes of a zone name, if it is one.
std::optional<int> ZoneOffsetOf(std::string_view name) {
    struct TZone {
        std::string_view Name;
        int Minutes;
    };
    static constexpr std::array<TZone, 12> kZones = {{{"GMT", 0},
                                                      {"UT", 0},
                                                      {"UTC", 0},
                                                      {"Z", 0},
                                                      {"EST", -300},
                                                      {"EDT", -240},
                                                      {"CST", -360},
                                                      {"CDT", -300},
                                                      {"MST", -420},
                                                      {"MDT", -360},
                                                      {"PST", -480},
                                                      {"PDT", -420}}};
    for (const TZone& zone : kZones)
        if (EqualIgnoringCase(name, zone.Name)) return zone.Minutes;
    return std::nullopt;
}

// "hh:mm" or "hh:mm:ss" as seconds of the day.
std::optional<int> TimeOfDay(std::string_view text) {
    int fields[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        const std::size_t colon = text.find(':');
        // Each field is one or two digits, and anything after a third field is ignored.
        const std::optional<int> value = SmallNumber(text.substr(0, colon), 2);
        if (!value) return std::nullopt;
        fields[count++] = *value;
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    // Hours and minutes are required, and a leap second of 60 is read as 59.
    if (count < 2 || fields[0] > 23 || fields[1] > 59 || fields[2] > 60) return std::nullopt;
    const int seconds = fields[2] == 60 ? 59 : fields[2];  // a leap second
    return fields[0] * 3600 + fields[1] * 60 + seconds;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so February 29 falls at the end of a year, and dates then fall
    // into 400-year eras of 146097 days. 719468 is the day number of 1970-01-01 counted from
    // 0000-03-01. For 1970-01-01 this gives year 1969, era 4, yearOfEra 369, dayOfYear 306 and
    // dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = static_cast<int>(year - era * 400);
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct TDateFields {
    std::optional<int> Day, Month, Year, Seconds, ZoneMinutes;
    bool BadTime = false;
};

void ReadNumber(const TToken& token, TDateFields& date) {
    // "+hhmm" / "-hhmm" after the time is a zone offset.
    if (token.SignBefore && date.Seconds && token.Text.size() == 4 && !date.ZoneMinutes) {
        const std::optional<int> hhmm = SmallNumber(token.Text, 4);
        if (hhmm && *hhmm % 100 < 60) {
            const int minutes = *hhmm / 100 * 60 + *hhmm % 100;
            date.ZoneMinutes = token.SignBefore == '-' ? -minutes : minutes;
            return;
        }
    }
    // The first number of one or two digits is the day.
    if (!date.Day && token.Text.size() <= 2) {
        date.Day = SmallNumber(token.Text, 2);
        return;
    }
    if (!date.Year) {
        const std::optional<int> year = SmallNumber(token.Text, 4);
        if (!year) return;
        // Two-digit years below 50 are 20xx and the rest 19xx ("07" is 2007, "94" is 1994), and
        // three digits add 1900. Numbers after the day and year are ignored.
        if (token.Text.size() <= 2)
            date.Year = *year < 50 ? 2000 + *year : 1900 + *year;
        else if (token.Text.size() == 3)
            date.Year = 1900 + *year;
        else
            date.Year = year;
    }
}

void ReadToken(const TToken& token, TDateFields& date) {
    const std::string_view text = token.Text;
    if (text.find(':') != std::string_view::npos) {
        // Only the first time-like token counts, and if it fails to parse, BadTime makes the whole
        // date 0.
        if (!date.Seconds && !date.BadTime) {
            date.Seconds = TimeOfDay(text);
            date.BadTime = !date.Seconds;
        }
    } else if (AllDigits(text)) {
        ReadNumber(token, date);
    } else if (AllLetters(text)) {
        // Other words, weekdays included, are tried as zone names; a word that is not one leaves
        // the zone open for a later token.
        if (!date.Month && text.size() >= 3 && MonthOf(text)) {
            date.Month = MonthOf(text);
        } else if (!date.ZoneMinutes) {
            date.ZoneMinutes = ZoneOffsetOf(text);
        }
    }
}

}  // namespace

TDateTime ParseHttpDate(std::string_view text) {
    std::array<TToken, 16> tokens;
    const std::size_t count = Tokenize(text, tokens);
    TDateFields date;
    for (std::size_t i = 0; i < count; ++i) ReadToken(tokens[i], date);

    if (!date.Day || !date.Month || !date.Year || date.BadTime) return 0;
    // Days beyond the month's length, such as February 29 of 1900, are refused.
    if (*date.Year < 1601 || *date.Day < 1 || *date.Day > DaysInMonth(*date.Year, *date.Month))
        return 0;

    // 1899-12-30 is day -25569 counted from 1970-01-01.
    constexpr std::int64_t kEpochOffset = 25569;
    // For example, 1970-01-01 gives 0 + 25569 = 25569.
    const std::int64_t days = DaysFromCivil(*date.Year, *date.Month, *date.Day) + kEpochOffset;
    // Subtracting the offset moves the time to UTC: 10:00 with -0500 is 36000 + 18000 = 54000
    // seconds, which is 15:00. A sum outside one day simply shifts the day count.
    const int seconds = date.Seconds.value_or(0) - date.ZoneMinutes.value_or(0) * 60;
    return static_cast<double>(days) + seconds / 86400.0;
}

}  // namespace skimby
