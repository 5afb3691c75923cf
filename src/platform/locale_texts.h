// The date text and the long time text, built from locale settings that are read once at
// start-up: the short date pattern with its separator, the time separator, whether hours
// take a leading zero, 12- or 24-hour clock and the two designators.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <string>

namespace zellupo {

struct LocaleSettings {
    // Day, month and year fields (d, dd, M, MM, yy, yyyy) with '/' standing for the
    // date separator.
    std::string shortDatePattern = "M/d/yy";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    bool hourLeadingZero = true;
    bool twelveHourClock = false;
    std::string amDesignator = "am";
    std::string pmDesignator = "pm";
};

// What a locale says; the C/POSIX locale gives none, so it keeps the defaults above.
[[nodiscard]] LocaleSettings readLocaleSettings(const QLocale& locale);

// 12/31/97 under US English.
[[nodiscard]] std::string dateText(const LocaleSettings& settings, const QDate& date);
// 11:58:07 PM under US English; 23:58:07 under a 24-hour clock with leading zeros.
[[nodiscard]] std::string longTimeText(const LocaleSettings& settings, const QTime& time);

}  // namespace zellupo
