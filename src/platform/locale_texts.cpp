/*
 * Reduces a locale's short date and time patterns to a few settings, then writes dates and times
 * from those alone. Reading and writing share scanPattern, which hands each run of one letter to a
 * field callback and other characters to a literal callback. In the stored date pattern '/' stands
 * for the separator, and dateText puts the real one back.
 */
#include "platform/locale_texts.h"

#include <QString>
#include <cctype>

#include "core/number_text.h"

namespace zellupo {
namespace {

// Letters outside quoted text, in order; quoted text and other characters are literals.
template <typename OnField, typename OnLiteral>
void scanPattern(const std::string& pattern, OnField onField, OnLiteral onLiteral) {
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // The quote marks reach neither callback; an unclosed one leaves the rest literal.
        if (c == '\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        // The cast is needed because isalpha is undefined for negative char values, which UTF-8
        // bytes can have.
        if (quoted || !std::isalpha(static_cast<unsigned char>(c))) {
            onLiteral(c);
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        onField(c, run);
        i += run;
    }
}

}  // namespace

LocaleSettings readLocaleSettings(const QLocale& locale) {
    LocaleSettings settings;
    if (locale.language() == QLocale::C) return settings;

    const std::string date = locale.dateFormat(QLocale::ShortFormat).toStdString();
    std::string separator;
    scanPattern(
        date, [](char, std::size_t) {},
        [&](char c) {
            // The first literal that is not a space becomes the separator: "dd.MM.yyyy" gives ".",
            // and the second scan stores "dd/MM/yyyy". With none found, the default date settings
            // stay.
            if (separator.empty() && c != ' ') separator = std::string(1, c);
        });
    if (!separator.empty()) {
        settings.dateSeparator = separator;
        settings.shortDatePattern.clear();
        scanPattern(
            date,
            [&](char c, std::size_t run) { settings.shortDatePattern += std::string(run, c); },
            [&](char c) { settings.shortDatePattern += std::string(1, c) == separator ? '/' : c; });
    }

    const std::string time = locale.timeFormat(QLocale::ShortFormat).toStdString();
    bool afterHour = false;
    bool separatorFound = false;
    // The scan only ever turns this flag on, so it has to start false.
    settings.twelveHourClock = false;
    settings.hourLeadingZero = false;
    scanPattern(
        time,
        [&](char c, std::size_t run) {
            if (c == 'h' || c == 'H') {
                settings.hourLeadingZero = run >= 2;
                afterHour = true;
            } else {
                afterHour = false;
            }
            if (c == 'a' || c == 'A') settings.twelveHourClock = true;
        },
        [&](char c) {
            // Only the literal right after the hour counts: "HH:mm" gives ":", and its run of two
            // asks for a leading zero.
            if (afterHour && !separatorFound && c != ' ') {
                settings.timeSeparator = std::string(1, c);
                separatorFound = true;
            }
            afterHour = false;
        });

    if (!locale.amText().isEmpty()) settings.amDesignator = locale.amText().toStdString();
    if (!locale.pmText().isEmpty()) settings.pmDesignator = locale.pmText().toStdString();
    return settings;
}

std::string dateText(const LocaleSettings& settings, const QDate& date) {
    std::string text;
    scanPattern(
        settings.shortDatePattern,
        [&](char c, std::size_t run) {
            if (c == 'd') {
                text += run >= 2 ? twoDigitText(date.day()) : decimalText(date.day());
            } else if (c == 'M') {
                text += run >= 2 ? twoDigitText(date.month()) : decimalText(date.month());
            } else if (c == 'y') {
                // Three or more letters give the full year, fewer the last two digits: 1997
                // becomes 97.
                text += run >= 3 ? decimalText(date.year()) : twoDigitText(date.year() % 100);
            } else {
                text += std::string(run, c);
            }
        },
        [&](char c) { text += c == '/' ? settings.dateSeparator : std::string(1, c); });
    return text;
}

std::string longTimeText(const LocaleSettings& settings, const QTime& time) {
    int hour = time.hour();
    if (settings.twelveHourClock) {
        // Hours 0 and 12 both end as 12, and 13 becomes 1.
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    std::string text = settings.hourLeadingZero ? twoDigitText(hour) : decimalText(hour);
    text += settings.timeSeparator + twoDigitText(time.minute()) + settings.timeSeparator +
            twoDigitText(time.second());
    if (settings.twelveHourClock) {
        // Chosen from the unreduced hour, since midnight and noon both read 12 by now.
        text += " " + (time.hour() < 12 ? settings.amDesignator : settings.pmDesignator);
    }
    return text;
}

}  // namespace zellupo
