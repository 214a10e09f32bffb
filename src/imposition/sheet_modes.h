// The grid's orientation (`pmode`) and the side of the sheet being drawn
// (`fb`), with the letters the engines have always used for them.
#pragma once

#include <ostream>
#include <string>

namespace tessarin::imposition {

// "p" upright, "l" turned a quarter; work and turn/tumble spell them "P" and
// "L". Readers ignore the case; the letter is kept as the engine wrote it.
class page_mode {
public:
    constexpr page_mode(char letter = 'p') : letter_(letter) {}
    constexpr bool upright() const { return letter_ == 'p' || letter_ == 'P'; }
    constexpr char letter() const { return letter_; }
    std::string text() const { return std::string(1, letter_); }

    friend bool operator==(page_mode a, page_mode b) { return a.letter_ == b.letter_; }
    friend bool operator==(page_mode a, const std::string& text) { return text == a.text(); }
    friend bool operator==(page_mode a, const char* text) { return a.text() == text; }
    friend std::ostream& operator<<(std::ostream& out, page_mode m) { return out << m.letter_; }

private:
    char letter_;
};

// The side being drawn: a duplex back is laid out mirrored.
enum class sheet_side : char { front = 'f', back = 'b' };

inline std::ostream& operator<<(std::ostream& out, sheet_side s) { return out << static_cast<char>(s); }

} // namespace tessarin::imposition
