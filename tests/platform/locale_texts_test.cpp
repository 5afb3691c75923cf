#include "platform/locale_texts.h"

#include <gtest/gtest.h>

namespace zellupo {
namespace {

TEST(LocaleTexts, FollowTheLocaleOfTheUser) {
    struct Case {
        const char* locale;
        const char* date;   // of 31 December 1997
        const char* late;   // 23:58:07
        const char* early;  // 09:05:07
        const char* midnight;
    };
    const Case cases[] = {
        // No locale set: m/d/yy, a 24-hour clock with leading zeros.
        {"C", "12/31/97", "23:58:07", "09:05:07", "00:00:01"},
        // 12-hour clock without leading zeros, designators from the locale.
        {"en_US", "12/31/97", "11:58:07 PM", "9:05:07 AM", "12:00:01 AM"},
        // 24-hour clock with leading zeros and another date order and separator.
        {"de_DE", "31.12.97", "23:58:07", "09:05:07", "00:00:01"},
        // 24-hour clock without leading zeros, another time separator.
        {"fi_FI", "31.12.1997", "23.58.07", "9.05.07", "0.00.01"},
    };
    for (const auto& c : cases) {
        const LocaleSettings settings = readLocaleSettings(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(dateText(settings, QDate(1997, 12, 31)), c.date) << c.locale;
        EXPECT_EQ(longTimeText(settings, QTime(23, 58, 7)), c.late) << c.locale;
        EXPECT_EQ(longTimeText(settings, QTime(9, 5, 7)), c.early) << c.locale;
        EXPECT_EQ(longTimeText(settings, QTime(0, 0, 1)), c.midnight) << c.locale;
    }
}

TEST(LocaleTexts, DefaultsWhereTheLocaleGivesNone) {
    LocaleSettings settings;
    settings.twelveHourClock = true;
    settings.hourLeadingZero = false;
    EXPECT_EQ(longTimeText(settings, QTime(12, 0, 0)), "12:00:00 pm");
    EXPECT_EQ(longTimeText(settings, QTime(11, 59, 59)), "11:59:59 am");
    EXPECT_EQ(dateText(settings, QDate(2026, 1, 5)), "1/5/26");
    settings.dateSeparator = '-';
    settings.shortDatePattern = "yyyy/MM/dd";
    EXPECT_EQ(dateText(settings, QDate(2026, 1, 5)), "2026-01-05");
}

}  // namespace
}  // namespace zellupo
