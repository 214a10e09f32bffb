/*
 * Parses and writes the one-line preferences file. parse_preferences reads only the first line and
 * marks it damaged when it holds a NUL or bytes that do not survive a UTF-8 round trip. It then
 * splits the line on '|' into key~value items and takes the three keys it knows, ignoring case.
 * preferences_line writes the same form back. The file functions read the whole content, and write
 * through QSaveFile so that a failed write leaves the old file in place.
 */
#include "shell/preferences.h"

#include "foundation/module1.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace shell {

namespace {

// With no CR or LF, find_first_of gives npos and substr keeps the whole content; "a~1\r\nb" gives
// "a~1".
std::string first_line(const std::string& content) {
    return content.substr(0, content.find_first_of("\r\n"));
}

bool is_text(const std::string& line) {
    if (line.find('\0') != std::string::npos) return false;
    const QByteArray bytes(line.data(), static_cast<qsizetype>(line.size()));
    // Invalid UTF-8 decodes to replacement characters, so the re-encoded bytes differ from the
    // input and the line counts as not text.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

preferences parse_preferences(const std::string& content) {
    preferences prefs;
    const std::string line = first_line(content);
    if (!is_text(line)) {
        prefs.damaged = true;
        return prefs;
    }
    bool known_key = false;
    std::size_t start = 0;
    // The <= visits an empty item too; for "a|b" the items are "a" (start becomes 2) and "b" (bar
    // is 3, start becomes 4, and the loop ends).
    while (start <= line.size()) {
        std::size_t bar = line.find('|', start);
        if (bar == std::string::npos) bar = line.size();
        const std::string item = line.substr(start, bar - start);
        start = bar + 1;

        const std::size_t tilde = item.find('~');
        const std::string key = item.substr(0, tilde);
        std::string value;
        if (tilde != std::string::npos) {
            const std::size_t second = item.find('~', tilde + 1);
            // The value stops at a second '~' if there is one, so "tolerance~0.5~x" gives "0.5".
            value =
                item.substr(tilde + 1, second == std::string::npos ? std::string::npos : second - tilde - 1);
        }
        if (Module1::equals_ci(key, "view_imposed")) {
            known_key = true;
            // A key that appears twice takes its later value.
            prefs.view_imposed = Module1::true_false(value);
        } else if (Module1::equals_ci(key, "pref_unit")) {
            known_key = true;
            // A value that is not a unit keeps the default, but the key still counts as known.
            if (Module1::is_unit(value)) prefs.unit = value;
        } else if (Module1::equals_ci(key, "tolerance")) {
            known_key = true;
            if (!value.empty()) prefs.tolerance = value;
        }
    }
    // A file the program wrote always names its items; anything else (an empty
    // or cut-off file) is not trusted.
    prefs.damaged = !known_key;
    return prefs;
}

std::string preferences_line(const std::string& unit, const std::string& tolerance, bool view_imposed) {
    return "pref_unit~" + unit + "|tolerance~" + tolerance + "|view_imposed~" +
           Module1::one_zero(view_imposed);
}

pref_read read_preferences_file(const std::string& path, std::string& content) {
    QFile file(QString::fromStdString(path));
    // A missing file and one that cannot be read return different values.
    if (!file.exists()) return pref_read::missing;
    if (!file.open(QIODevice::ReadOnly)) return pref_read::unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return pref_read::unreadable;
    content.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return pref_read::read;
}

bool write_preferences_file(const std::string& path, const std::string& line) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string text = line + "\n";
    // A short write cancels, so an existing file at path stays as it was; commit replaces it only
    // after every byte has gone out.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace shell
