// What a piece of content leaves open or changed for the content after it,
// read a chunk at a time: whether a part of a page's /Contents array can be
// drawn as a form of its own (the form's Do saves and restores the graphics
// state and ends nothing that is open), and what state a form drawn where
// the content read so far ends would be drawn in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pdf_detail {

class content_balance {
public:
    // a b c d e f, as cm takes them: a point (x, y) goes to
    // (a x + c y + e, b x + d y + f).
    struct matrix {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        bool operator==(const matrix& o) const {
            return a == o.a && b == o.b && c == o.c && d == o.d && e == o.e && f == o.f;
        }
        bool operator!=(const matrix& o) const { return !(*this == o); }
    };

    // Reads the next bytes of the content; tokens may run across calls.
    void feed(std::string_view data);
    // The end of a part, which joining ends with a newline.
    void end_part() { feed("\n"); }

    // Content read from its start (the start of a part) that leaves nothing
    // behind: every token whole, no operand waiting for an operator, q, BT,
    // marked content and BX each closed, no path open, and no state operator
    // (colour, line, text state, cm, gs, clip ...) outside q ... Q. False for
    // anything it cannot read with certainty (an inline image, an unknown
    // operator, a stray token, a number glued to letters).
    bool self_contained() const;
    // The same for content nothing follows on its page, drawn as a form:
    // state it leaves changed and q it leaves open end with the form, as
    // they end with the page. Still false where it closes what it did not
    // open, or leaves text, a path, marked content or BX open.
    bool ends_alike() const;
    // Where the content read so far ends, a form may be drawn: every token
    // whole, no operand waiting, no text object or path open. What state it
    // is drawn in the caller judges by what follows.
    bool form_may_follow() const;

    // The matrix in force there, relative to the content's start; null where
    // a cm in force could not be read (an operand that is no number).
    const matrix* ctm() const;
    // The names of the ExtGStates set by a gs still in force (not undone by
    // a Q), as they are keys, without the slash; an empty one for a gs whose
    // operand is not a name the reader of this content can look up.
    std::vector<std::string> states() const;
    // A pattern chosen as a colour so far (a name for scn or SCN, or the
    // Pattern colour space): a pattern paints in the space of the content
    // that chose it.
    bool pattern_colour() const { return pattern_; }
    // Whether the text render mode in force adds the text shown to the clip
    // (4 to 7, or a mode that cannot be read).
    bool text_clip_mode() const { return !clip_modes_.empty() && clip_modes_.back().clips; }
    // Text shown outside q ... Q: under a render mode that clips, set
    // before, it leaves the clip changed for what follows.
    bool shows_text() const { return shows_text_; }
    // The names of the form /Part<digits> followed by underscores, the names
    // the copier gives the forms of shared parts: 0 when there are none,
    // otherwise one more than the most underscores any of them has. A name
    // with at least as many underscores is none of the content's.
    std::size_t part_marks() const { return part_marks_; }

private:
    void token_end();
    void operand(bool number = false, double value = 0);
    void op(std::string_view word);
    void name_char(char c);
    void named(char c); // a character of a name, its # escapes decoded
    void name_end();
    void set_matrix();
    void set_state();
    void set_render_mode();

    enum lex { top, comment, word, name, string, hex, open_angle, close_angle };
    lex lex_ = top;
    int parens_ = 0;       // in a string: its open parentheses
    bool escaped_ = false; // in a string: after a backslash
    // The token being read: an operator's start, or a number's text.
    char word_[32] = {};
    std::size_t word_size_ = 0;
    bool numeric_ = false;                                   // the token starts as a number does
    bool number_ok_ = false, digit_ = false, point_ = false; // what it holds so far
    // A name being read: its text, # escapes decoded, while it is short
    // enough to be looked up.
    std::string name_;
    bool name_ok_ = true;
    int escape_ = 0, escaped_value_ = 0; // # and the hex digits after it read
    int part_state_ = 0;                 // how much of /Part<digits>_… the name matches
    std::size_t underscores_ = 0;

    int nesting_ = 0; // open arrays and dictionaries
    std::size_t operands_ = 0;
    // The last operands, newest last: numbers with their values, and whether
    // the last one was a name (name_ then holds it).
    struct value {
        bool number;
        double x;
    };
    value last_[6] = {};
    bool last_is_name_ = false;
    std::string last_name_;

    int saves_ = 0, marked_ = 0, compat_ = 0;
    bool text_ = false, path_ = false;
    bool changed_ = false;    // a state operator outside q ... Q
    bool unbalanced_ = false; // a Q, ET, EMC or EX closing what it did not open
    bool lost_ = false;       // read no further: it cannot be read with certainty

    // The matrices set at each q depth still open, innermost last.
    struct frame {
        int depth;
        matrix m;
        bool known;
    };
    std::vector<frame> frames_;
    struct state {
        int depth;
        std::string name;
    };
    std::vector<state> states_;
    bool pattern_ = false;
    std::size_t part_marks_ = 0;
    // The render modes set at each q depth still open, innermost last.
    struct clip_mode {
        int depth;
        bool clips;
    };
    std::vector<clip_mode> clip_modes_;
    bool shown_ = false; // text shown in the open text object
    bool shows_text_ = false;
};

} // namespace pdf_detail
